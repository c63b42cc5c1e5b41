// The platform's window messages, already in the engine's terms (virtual-key codes, buttons, notches).
#pragma once

#include <cstdint>

namespace platform {

enum class WindowEventType {
    None,
    Activate,   // active: focus gained and not minimised; minimized tells the minimised state
    Close,      // the close button (or the window manager) asks to close the window
    Size,       // the client area has a new size
    KeyDown,    // vk, scan, repeat, chr (a key with no code of its own: vk 0xE7, chr only)
    KeyUp,      // vk, scan, chr
    SysKeyDown, // a key pressed together with Alt
    SysKeyUp,
    MouseMove,  // x, y in window pixels
    ButtonDown, // button 1 left, 2 right, 4 middle
    ButtonUp,
    DoubleClick, // the second button-down of a double click
    Wheel,       // wheelDelta in units of 120 per notch (positive away from the user), x, y in window pixels
};

// Modifier and lock state at the time of the event, as the keyboard reported it.
struct KeyboardState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool capsLock = false;
    bool scrollLock = false;
    bool numLock = false;
};

struct WindowEvent {
    WindowEventType type = WindowEventType::None;
    int vk = 0;
    int scan = 0;
    bool repeat = false;
    uint32_t chr = 0; // the character the key produces, 0 when none
    int button = 0;
    // A button-down or key-down whose release was already queued right behind it (a tap, or a click or a
    // key struck faster than the frames): both belong to the same moment and are taken together.
    bool releasedToo = false;
    int wheelDelta = 0;
    int x = 0;
    int y = 0;
    bool active = false;
    bool minimized = false;
    int width = 0;
    int height = 0;
    KeyboardState keys;
};

} // namespace platform
