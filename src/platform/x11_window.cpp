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
std::atomic<bool> g_framesRunning{false};
std::thread::id g_mainThread;

void OnDisplayBrokenExit(Display*, void*);

// Called by the X library on the thread whose call found the connection broken. The library has marked
// the connection dead by then; this connection's later calls return at once instead of ending the process.
// Once the frames run, a break of the window's own display is only noted: the frame loop ends the run in
// order. Before that (the window, its drawing context and the first frame being made, where SDL and the
// OpenGL driver go on calling into the dead connection and crash or wait for ever), and for any other
// connection (SDL keeps a second one of its own), the end the shell installed runs on the main thread: the
// game ended as at a quit, from inside this call; it does not return. On another thread the break is noted.
int OnDisplayBroken(Display* display) {
    g_displayLost = true;
    XSetIOErrorExitHandler(display, &OnDisplayBrokenExit, nullptr);
    void (*end)() = g_lostEnd.load();
    const bool noted = g_framesRunning.load() && display == g_watched.load();
    if (!noted && end && std::this_thread::get_id() == g_mainThread && !g_ending.exchange(true))
        end();
    return 0;
}

// The library's own exit handler ends the process; returning from this one leaves the connection marked
// broken, and the library's calls on it return without waiting for the server.
void OnDisplayBrokenExit(Display*, void*) {
    g_displayLost = true;
}

// The library's default for an error the server (or the OpenGL driver, on a connection gone) reports about
// a request is to end the process from inside the call; the request's failure is its caller's to handle.
int OnRequestError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

void X11WatchConnections() {
    g_mainThread = std::this_thread::get_id();
    XSetIOErrorHandler(&OnDisplayBroken);
    XSetErrorHandler(&OnRequestError);
}

void X11WatchDisplay(void* sdlWindow) {
    Display* display = nullptr;
    ::Window window = 0;
    if (!X11Handles(sdlWindow, &display, &window))
        return;
    g_watched = display;
    XSetIOErrorExitHandler(display, &OnDisplayBrokenExit, nullptr);
}

void X11NoteFramesRunning() {
    g_framesRunning = true;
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
