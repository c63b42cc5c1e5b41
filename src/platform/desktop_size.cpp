// Desktop size through SDL's video subsystem.
#include "platform/desktop_size.h"

#include <SDL.h>

namespace platform {

void QueryDesktopSize(int* width, int* height) {
    *width = 1024;
    *height = 768;
    const bool wasRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasRunning && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        *width = mode.w;
        *height = mode.h;
    }
    if (!wasRunning)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace platform
