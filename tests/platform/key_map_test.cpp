// The SDL key to virtual-key table.
#include "platform/key_map.h"

#include <SDL.h>
#include <gtest/gtest.h>

// Checks the translation in both directions: a table of SDL keys goes to virtual keys, then a few
// virtual keys go back to scan codes, which name positions rather than key codes.
TEST(KeyMap, TranslatesKeysBothWays) {
    struct Case {
        SDL_Keycode sdl;
        int vk;
    };
    // Several SDL keys may share one virtual key: Return and keypad Enter both give 13. F13 has to
    // give 0.
    for (Case c : {Case{SDLK_a, 'A'},
                   {SDLK_z, 'Z'},
                   {SDLK_0, '0'},
                   {SDLK_9, '9'},
                   {SDLK_ESCAPE, 27},
                   {SDLK_RETURN, 13},
                   {SDLK_KP_ENTER, 13},
                   {SDLK_BACKSPACE, 8},
                   {SDLK_SPACE, 0x20},
                   {SDLK_LEFT, 0x25},
                   {SDLK_F1, 0x70},
                   {SDLK_F12, 0x7B},
                   {SDLK_LSHIFT, 0x10},
                   {SDLK_RCTRL, 0x11},
                   {SDLK_KP_5, 0x65},
                   {SDLK_SEMICOLON, 0xBA},
                   {SDLK_QUOTE, 0xDE},
                   {SDLK_F13, 0}})
        EXPECT_EQ(platform::VirtualKeyFromSdlKey(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
    EXPECT_EQ(platform::SdlScancodeFromVirtualKey('A'), SDL_SCANCODE_A);
    EXPECT_EQ(platform::SdlScancodeFromVirtualKey('0'), SDL_SCANCODE_0);
    EXPECT_EQ(platform::SdlScancodeFromVirtualKey(0x1B), SDL_SCANCODE_ESCAPE);
    // 0 is SDL_SCANCODE_UNKNOWN, the answer for a code without a key.
    EXPECT_EQ(platform::SdlScancodeFromVirtualKey(0x07), 0);
}
