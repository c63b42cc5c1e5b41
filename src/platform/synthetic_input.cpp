// Synthetic input: SDL events pushed into SDL's own queue, and the buttons and keys they hold down.
#include "platform/synthetic_input.h"

#include "platform/key_map.h"
#include "platform/sdl_window_handle.h"
#include "platform/window.h"

#include <SDL.h>

#include <cstring>
#include <set>

namespace platform {
namespace {

// Touched only by the thread that runs the frame loop and asks for held keys.
std::set<int> g_held;

uint8_t SdlButton(int button) {
    return button == 2 ? SDL_BUTTON_RIGHT : button == 4 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
}

} // namespace

void SyntheticMouseMove(const Window& window, int x, int y) {
    // The warp moves SDL's own pointer (position and focus) and reports the move as a motion event.
    SDL_WarpMouseInWindow(SdlWindowOf(window.NativeHandle()), x, y);
}

void SyntheticMouseButton(const Window& window, int button, bool down, int x, int y) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.windowID = SDL_GetWindowID(SdlWindowOf(window.NativeHandle()));
    event.button.button = SdlButton(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    if (down)
        g_held.insert(button);
    else
        g_held.erase(button);
    SDL_PushEvent(&event);
}

bool SyntheticKey(const Window& window, int vk, bool down) {
    const int scancode = SdlScancodeFromVirtualKey(vk);
    if (scancode == 0)
        return false;
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = SDL_GetWindowID(SdlWindowOf(window.NativeHandle()));
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    if (down)
        g_held.insert(vk);
    else
        g_held.erase(vk);
    // The modifiers held by synthetic input go with the key, as a keyboard's own events carry theirs.
    event.key.keysym.mod =
        static_cast<Uint16>((g_held.count(0x10) ? KMOD_LSHIFT : 0) | (g_held.count(0x11) ? KMOD_LCTRL : 0) |
                            (g_held.count(0x12) ? KMOD_LALT : 0));
    SDL_PushEvent(&event);
    return true;
}

void SyntheticText(const Window& window, const std::string& utf8) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    event.text.windowID = SDL_GetWindowID(SdlWindowOf(window.NativeHandle()));
    std::strncpy(event.text.text, utf8.c_str(), sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

bool SyntheticKeyHeld(int vk) {
    return g_held.count(vk) != 0;
}

void ResetSyntheticInput() {
    g_held.clear();
}

bool WindowEventsPending() {
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

} // namespace platform
