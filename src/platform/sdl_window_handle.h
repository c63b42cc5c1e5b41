// The platform layer hands its window around as an opaque handle; the SDL calls take it as the SDL window
// it is.
#pragma once

#include <SDL.h>

namespace platform {

inline SDL_Window* SdlWindowOf(void* handle) {
    return static_cast<SDL_Window*>(handle);
}

} // namespace platform
