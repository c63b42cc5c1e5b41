// The one translation table between SDL keys and virtual-key numbers.
#include "platform/key_map.h"

#include <SDL.h>

namespace platform {
namespace {

// Translates SDL key codes and scan codes to virtual-key numbers, and those numbers back to scan
// codes. Letters and digits are worked out from their ranges; the other keys go through one
// constant table, searched from the top, so the first matching row wins. The three lookups share
// that table and answer 0 when nothing matches. They change no state, so they can be called in any
// order.
struct KeyPair {
    SDL_Keycode sdl;
    SDL_Scancode scan;
    int vk;
};

// Row order matters where a number is listed twice: 0x0D, 0x10, 0x11 and 0x12 each have two rows,
// and the reverse lookup returns the first. Main Enter and the left Shift, Ctrl and Alt therefore
// stand before their twins.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0x08},
    {SDLK_TAB, SDL_SCANCODE_TAB, 0x09},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0x10},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0x11},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0x11},
    {SDLK_LALT, SDL_SCANCODE_LALT, 0x12},
    {SDLK_RALT, SDL_SCANCODE_RALT, 0x12},
    {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0x13},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDLK_END, SDL_SCANCODE_END, 0x23},
    {SDLK_HOME, SDL_SCANCODE_HOME, 0x24},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
    {SDLK_UP, SDL_SCANCODE_UP, 0x26},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
    {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, 0x2D},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
    {SDLK_LGUI, SDL_SCANCODE_LGUI, 0x5B},
    {SDLK_RGUI, SDL_SCANCODE_RGUI, 0x5C},
    {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0x5D},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},
    {SDLK_KP_1, SDL_SCANCODE_KP_1, 0x61},
    {SDLK_KP_2, SDL_SCANCODE_KP_2, 0x62},
    {SDLK_KP_3, SDL_SCANCODE_KP_3, 0x63},
    {SDLK_KP_4, SDL_SCANCODE_KP_4, 0x64},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
    {SDLK_KP_6, SDL_SCANCODE_KP_6, 0x66},
    {SDLK_KP_7, SDL_SCANCODE_KP_7, 0x67},
    {SDLK_KP_8, SDL_SCANCODE_KP_8, 0x68},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDLK_F1, SDL_SCANCODE_F1, 0x70},
    {SDLK_F2, SDL_SCANCODE_F2, 0x71},
    {SDLK_F3, SDL_SCANCODE_F3, 0x72},
    {SDLK_F4, SDL_SCANCODE_F4, 0x73},
    {SDLK_F5, SDL_SCANCODE_F5, 0x74},
    {SDLK_F6, SDL_SCANCODE_F6, 0x75},
    {SDLK_F7, SDL_SCANCODE_F7, 0x76},
    {SDLK_F8, SDL_SCANCODE_F8, 0x77},
    {SDLK_F9, SDL_SCANCODE_F9, 0x78},
    {SDLK_F10, SDL_SCANCODE_F10, 0x79},
    {SDLK_F11, SDL_SCANCODE_F11, 0x7A},
    {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
    {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0xBB},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, 0xBC},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0xBE},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0xC0},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0xDE},
    // No symbol of its own on most layouts: found by its scan code only.
    {SDLK_UNKNOWN, SDL_SCANCODE_NONUSBACKSLASH, kVirtualKeyOem102},
};

} // namespace

int VirtualKeyFromSdlKey(int sdlKey) {
    // SDL's letter codes are lowercase characters while the virtual keys are uppercase: SDLK_c
    // gives 'A' + 2 = 'C' (0x43).
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return 'A' + (sdlKey - SDLK_a);
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return '0' + (sdlKey - SDLK_0);
    // The table's last row has SDLK_UNKNOWN as its key code, so without this exit an unknown key
    // would come out as kVirtualKeyOem102.
    if (sdlKey == SDLK_UNKNOWN)
        return 0;
    for (const KeyPair& pair : kKeys)
        if (pair.sdl == sdlKey)
            return pair.vk;
    return 0;
}

int VirtualKeyFromSdlScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL orders the digit scan codes 1 to 9 and then 0, so 0 needs its own case below.
    // SDL_SCANCODE_3 gives '1' + 2 = '3'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return '0';
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return 0;
    for (const KeyPair& pair : kKeys)
        if (pair.scan == scancode)
            return pair.vk;
    return 0;
}

// Reverses VirtualKeyFromSdlScancode except for the shared numbers: right Shift becomes 0x10, and
// 0x10 comes back as left Shift.
int SdlScancodeFromVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z')
        return SDL_SCANCODE_A + (vk - 'A');
    if (vk >= '1' && vk <= '9')
        return SDL_SCANCODE_1 + (vk - '1');
    if (vk == '0')
        return SDL_SCANCODE_0;
    for (const KeyPair& pair : kKeys)
        if (pair.vk == vk)
            return pair.scan;
    // 0 is also SDL_SCANCODE_UNKNOWN, so it cannot be mistaken for a real key. kVirtualKeyPacket
    // has no row and ends here.
    return 0;
}

} // namespace platform
