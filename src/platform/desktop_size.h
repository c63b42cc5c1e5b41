// The primary display's current size, readable before the engine has opened its window, and the sizes an
// unattended run may give the desktop and the window instead of the system's.
#pragma once

namespace platform {

// The desktop size of the first display; 1024 x 768 when no display can be asked. Starts the video
// subsystem for the question when it is not running yet and stops it again afterwards. A desktop size
// set below is answered instead.
void QueryDesktopSize(int* width, int* height);

// The desktop has this size (0 x 0: the system's again): the desktop size questions answer it, and a
// full-screen window is a window of this size at the desktop's corner rather than the system's
// full-screen mode, which keeps the size of the display the system knows.
void SetDesktopSizeOverride(int width, int height);
// The window keeps this size (0 x 0: the asked size again), whatever its creation, a mode switch or a
// resize asks: as under a window manager that chooses the size, or with none to resize a window for full
// screen.
void SetWindowSizeOverride(int width, int height);
// The set sizes; false when none is set.
bool DesktopSizeOverride(int* width, int* height);
bool WindowSizeOverride(int* width, int* height);

} // namespace platform
