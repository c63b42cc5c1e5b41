// What the X window system itself says about a window, where SDL keeps only its own idea of it.
#pragma once

namespace platform {

// For a window (an SDL window) on an X server: 1 when a window manager runs there, 0 when none does, -1
// when the window is not on X.
int X11WindowManagerRunning(void* sdlWindow);
// The window's size as the X server has it once every request sent so far was handled; false when the
// window is not on X.
bool X11WindowSize(void* sdlWindow, int* width, int* height);
// Notes a broken connection of the window's display instead of letting the X library end the process;
// nothing for a window that is not on X.
void X11WatchDisplay(void* sdlWindow);
// True once a watched display's connection broke.
bool X11DisplayLost();
// The end run on the main thread when a connection the window does not use breaks (see outside_end.h).
void X11SetLostDisplayEnd(void (*end)());

} // namespace platform
