// What the X window system itself says about a window, where SDL keeps only its own idea of it.
#pragma once

namespace platform {

// For a window (an SDL window) on an X server: 1 when a window manager runs there, 0 when none does, -1
// when the window is not on X.
int X11WindowManagerRunning(void* sdlWindow);
// The window's size as the X server has it once every request sent so far was handled; false when the
// window is not on X.
bool X11WindowSize(void* sdlWindow, int* width, int* height);
// Takes a broken connection to any X server, and an error reported about a request, from the X library's
// defaults (which end the process from inside the call); see outside_end.h. Called on the main thread
// before anything connects to a server.
void X11WatchConnections();
// Notes a broken connection of the window's display instead of letting the X library end the process;
// nothing for a window that is not on X.
void X11WatchDisplay(void* sdlWindow);
// From now on the frame loop runs: a break of the window's display is only noted, and the loop ends the run.
void X11NoteFramesRunning();
// True once a watched display's connection broke.
bool X11DisplayLost();
// The end run on the main thread when a connection breaks before the frames run, or a connection the window
// does not use breaks (see outside_end.h).
void X11SetLostDisplayEnd(void (*end)());

} // namespace platform
