// Questions to the X server about a window (whether a window manager runs, the window's real size), and the
// watch on its connection.
#include "platform/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>

namespace platform {
namespace {

// The X display and window of an SDL window; false when it is not an X window.
bool X11Handles(void* sdlWindow, Display** display, ::Window* window) {
    if (!sdlWindow)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *window = info.info.x11.window;
    return *display != nullptr;
}

std::atomic<bool> g_displayLost{false};

// Called by the X library on the thread whose call found the connection broken (the frame's event pump,
// or the loading screen's drawing). Neither handler may do more than note it: the connection is dead and
// any other X call would come back here.
int OnDisplayBroken(Display*) {
    g_displayLost = true;
    return 0;
}

// The library's own exit handler ends the process; returning from this one leaves the connection marked
// broken, and the library's calls on it return without waiting for the server.
void OnDisplayBrokenExit(Display*, void*) {
    g_displayLost = true;
}

} // namespace

void X11WatchDisplay(void* sdlWindow) {
    Display* display = nullptr;
    ::Window window = 0;
    if (!X11Handles(sdlWindow, &display, &window))
        return;
    XSetIOErrorHandler(&OnDisplayBroken);
    XSetIOErrorExitHandler(display, &OnDisplayBrokenExit, nullptr);
}

bool X11DisplayLost() {
    return g_displayLost.load();
}

int X11WindowManagerRunning(void* sdlWindow) {
    Display* display = nullptr;
    ::Window window = 0;
    if (!X11Handles(sdlWindow, &display, &window))
        return -1;
    // A window manager of the desktop standards names its own window in this property of the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1 && data != nullptr;
    if (data)
        XFree(data);
    return found ? 1 : 0;
}

bool X11WindowSize(void* sdlWindow, int* width, int* height) {
    Display* display = nullptr;
    ::Window window = 0;
    if (!X11Handles(sdlWindow, &display, &window))
        return false;
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

} // namespace platform
