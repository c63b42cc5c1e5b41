// Questions to the X server about a window (whether a window manager runs, the window's real size), and the
// watch on its connection.
#include "platform/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <thread>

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
std::atomic<Display*> g_watched{nullptr};
std::atomic<void (*)()> g_lostEnd{nullptr};
std::atomic<bool> g_ending{false};
std::thread::id g_mainThread;

// Called by the X library on the thread whose call found the connection broken (the frame's event pump,
// or the loading screen's drawing). For the window's own display it only notes it: the connection is dead
// and the library's later calls on it return at once. Another display (SDL keeps a second connection of
// its own) still has the library's exit handler, which this cannot change any more: on the main thread the
// end the shell installed runs first (the game saved and shut down as at a quit; it does not return).
int OnDisplayBroken(Display* display) {
    g_displayLost = true;
    void (*end)() = g_lostEnd.load();
    if (display != g_watched.load() && end && std::this_thread::get_id() == g_mainThread &&
        !g_ending.exchange(true))
        end();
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
    g_mainThread = std::this_thread::get_id();
    g_watched = display;
    XSetIOErrorHandler(&OnDisplayBroken);
    XSetIOErrorExitHandler(display, &OnDisplayBrokenExit, nullptr);
}

void X11SetLostDisplayEnd(void (*end)()) {
    g_lostEnd = end;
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
