// Desktop size through SDL's video subsystem, and the sizes a run sets instead.
#include "platform/desktop_size.h"

#include <SDL.h>

#include <atomic>

namespace platform {
namespace {

// Holds a forced size, with 0 x 0 meaning none. The desktop and the window each have one, written
// by the setters below; QueryDesktopSize turns to SDL only while the desktop's is unset.
struct TSizeOverride {
    std::atomic<int> width{0};
    std::atomic<int> height{0};

    void Set(int w, int h) {
        // Both sides must be positive: 800 x 0 is stored as 0 x 0 and so clears the override.
        const bool valid = w > 0 && h > 0;
        width = valid ? w : 0;
        height = valid ? h : 0;
    }
    bool Get(int* w, int* h) const {
        const int ow = width, oh = height;
        if (ow <= 0 || oh <= 0)
            return false;
        // Either pointer may be null when the caller wants one side only.
        if (w)
            *w = ow;
        if (h)
            *h = oh;
        return true;
    }
};

TSizeOverride g_desktop;
TSizeOverride g_window;

} // namespace

void QueryDesktopSize(int* width, int* height) {
    *width = 1024;
    *height = 768;
    // Get writes nothing when it returns false, so the fallback size stands until SDL gives a
    // usable one.
    if (g_desktop.Get(width, height))
        return;
    const bool wasRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasRunning && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        *width = mode.w;
        *height = mode.h;
    }
    // Balances only the start made above, leaving a subsystem that was already running untouched.
    if (!wasRunning)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SetDesktopSizeOverride(int width, int height) {
    g_desktop.Set(width, height);
}

void SetWindowSizeOverride(int width, int height) {
    g_window.Set(width, height);
}

bool DesktopSizeOverride(int* width, int* height) {
    return g_desktop.Get(width, height);
}

bool WindowSizeOverride(int* width, int* height) {
    return g_window.Get(width, height);
}

} // namespace platform
