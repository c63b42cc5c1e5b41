// The primary display's current size, readable before the engine has opened its window.
#pragma once

namespace platform {

// The desktop size of the first display; 1024 x 768 when no display can be asked. Starts the video
// subsystem for the question when it is not running yet and stops it again afterwards.
void QueryDesktopSize(int* width, int* height);

} // namespace platform
