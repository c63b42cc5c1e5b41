// SDL events queued on a real window become the window messages the engine reads: keys with their typed
// characters and modifiers, keys the symbol table does not know, composed text, merged mouse moves,
// clicks and the wheel.
#include "platform/key_map.h"
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::WindowEvent;
using platform::WindowEventType;

// Pushes SDL events by hand and compares the messages a real window makes of them with the
// expected ones. The builders down to Quit fill in SDL events, those from KeyMsg to Tap fill in
// expected messages, and Cases pairs a queue of the first with a list of the second. The fixture
// opens a window for each test and drains it, so a case starts without leftovers. A case queues
// all its events before the first PollEvent, because much of the result depends on what stands
// right behind an event.
SDL_Event KeyEvent(uint32_t type, SDL_Keycode sym, SDL_Scancode scan, uint16_t mod = KMOD_NONE,
                   bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event Down(SDL_Keycode sym, SDL_Scancode scan, uint16_t mod = KMOD_NONE, bool repeat = false) {
    return KeyEvent(SDL_KEYDOWN, sym, scan, mod, repeat);
}
SDL_Event Up(SDL_Keycode sym, SDL_Scancode scan, uint16_t mod = KMOD_NONE) {
    return KeyEvent(SDL_KEYUP, sym, scan, mod);
}
SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and one byte less than the buffer is copied, so the text ends in a
    // zero even when it had to be cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// The click count matters for a press: 2 makes the left press in the cases a double click instead
// of a button-down.
SDL_Event Button(uint32_t type, uint8_t button, int x, int y, uint8_t clicks = 1) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// The notches go in unchanged and only the direction field tells that they are flipped, so turning
// the sign is left to the window: 1 flipped must come out as -120.
SDL_Event Wheel(int notches, bool flipped, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}
SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// What one message must hold; fields not named in a case keep their zero value and must be zero.
struct Expected {
    WindowEventType type;
    int vk = 0;
    // A Unicode code point, not UTF-8 bytes: the three bytes E2 82 AC are expected as the single
    // value 0x20AC.
    uint32_t chr = 0;
    bool shift = false;
    bool ctrl = false;
    int x = 0;
    int y = 0;
    // 1 is left, 2 is right and 4 is middle, which differs from SDL's own numbering; 0 stands in
    // messages that concern no button.
    int button = 0;
    // 120 for each notch, so two notches towards the user are -240.
    int wheel = 0;
    bool repeat = false;
    // Set when the message stands for press and release together; no separate up message follows
    // then.
    bool releasedToo = false;
};

// The key and its character are separate: an unshifted A key is vk 'A' with chr 'a', and a key
// that types nothing has chr 0.
Expected KeyMsg(WindowEventType type, int vk, uint32_t chr, bool shift = false, bool ctrl = false,
                bool repeat = false) {
    Expected m{type};
    m.vk = vk;
    m.chr = chr;
    m.shift = shift;
    m.ctrl = ctrl;
    m.repeat = repeat;
    return m;
}
// A press whose release was queued right behind it, or right behind its text. It keeps the down
// type, and the flag alone tells that the key is up again.
Expected QuickKey(WindowEventType type, int vk, uint32_t chr) {
    Expected m = KeyMsg(type, vk, chr);
    m.releasedToo = true;
    return m;
}
Expected MouseMsg(WindowEventType type, int x, int y, int button = 0, int wheel = 0) {
    Expected m{type};
    m.x = x;
    m.y = y;
    m.button = button;
    m.wheel = wheel;
    return m;
}

// The mouse form of QuickKey: one ButtonDown that carries its release, as long as nothing is
// queued between the two and both are of the same button.
Expected Tap(int x, int y, int button) {
    Expected m = MouseMsg(WindowEventType::ButtonDown, x, y, button);
    m.releasedToo = true;
    return m;
}

// The events of one case are pushed together, in this order, and the messages must come out in the
// listed order with none left over.
struct Case {
    const char* name;
    std::vector<SDL_Event> queued;
    std::vector<Expected> messages;
};

const WindowEventType kDown = WindowEventType::KeyDown;
const WindowEventType kUp = WindowEventType::KeyUp;
const WindowEventType kSysDown = WindowEventType::SysKeyDown;

// Builds the table anew at each call. The virtual keys appear as letters or as Windows key
// numbers: 0x12 is Alt, 0x25 is Left and 0x73 is F4. A key the table cannot name by symbol or
// position is expected as kVirtualKeyPacket, the same key that carries composed text.
std::vector<Case> Cases() {
    using platform::kVirtualKeyOem102;
    using platform::kVirtualKeyPacket;
    // Some cases also check what must not appear. The X1 button gives no message, so four presses
    // make three, and the unknown key without text gives none either. Of "xy" behind the X key,
    // the key takes x and y comes alone as a packet. Ctrl+S gives 19, which is 'S' (83) less 64. A
    // right press followed by a left release is not a tap, so its own release later comes as a
    // message too. The moves to (1, 1), (5, 6) and (9, 9) become one, but a button event between
    // moves ends the run.
    return {
        {"a key takes the text queued right behind it, and its key-up repeats it",
         {Down(SDLK_a, SDL_SCANCODE_A), Text("a"), Down(SDLK_b, SDL_SCANCODE_B), Up(SDLK_a, SDL_SCANCODE_A)},
         {KeyMsg(kDown, 'A', 'a'), KeyMsg(kDown, 'B', 0), KeyMsg(kUp, 'A', 'a')}},
        {"a key's release queued right behind its press (and its text) comes with it: a quick key is one "
         "message, with Alt a system key",
         {Down(SDLK_a, SDL_SCANCODE_A), Text("a"), Up(SDLK_a, SDL_SCANCODE_A),
          Down(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), Down(SDLK_f, SDL_SCANCODE_F, KMOD_LALT),
          Up(SDLK_f, SDL_SCANCODE_F, KMOD_LALT), Up(SDLK_LALT, SDL_SCANCODE_LALT),
          Down(SDLK_c, SDL_SCANCODE_C), Up(SDLK_d, SDL_SCANCODE_D)},
         {QuickKey(kDown, 'A', 'a'), KeyMsg(kSysDown, 0x12, 0), QuickKey(kSysDown, 'F', 0),
          KeyMsg(kUp, 0x12, 0), KeyMsg(kDown, 'C', 0), KeyMsg(kUp, 'D', 0)}},
        {"a key without text never takes the text of a later key",
         {Down(SDLK_LEFT, SDL_SCANCODE_LEFT), Down(SDLK_b, SDL_SCANCODE_B), Text("b")},
         {KeyMsg(kDown, 0x25, 0), KeyMsg(kDown, 'B', 'b')}},
        {"modifiers come from each key event, not from the keyboard when the queue is read",
         {Down(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), Text("A"), Down(SDLK_c, SDL_SCANCODE_C), Text("c")},
         {KeyMsg(kDown, 'A', 'A', true), KeyMsg(kDown, 'C', 'c')}},
        {"keys that type nothing give control characters",
         {Down(SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL), Down(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
          Down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, true)},
         {KeyMsg(kDown, 'S', 19, false, true), KeyMsg(kDown, 0x08, 8),
          KeyMsg(kDown, 0x0D, 13, false, false, true)}},
        {"a key pressed with Alt is a system key",
         {Down(SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT)},
         {KeyMsg(kSysDown, 0x73, 0)}},
        {"keys the symbol table does not know are named by their position and keep their text",
         {Down(0xFC, SDL_SCANCODE_LEFTBRACKET), Text("\xC3\xBC"),  // u with diaeresis
          Down(0x444, SDL_SCANCODE_A), Text("\xD1\x84"),           // Cyrillic ef
          Down(SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH), Text("<"), // the ISO key
          Up(0x444, SDL_SCANCODE_A)},
         {KeyMsg(kDown, 0xDB, 0xFC), KeyMsg(kDown, 'A', 0x444), KeyMsg(kDown, kVirtualKeyOem102, '<'),
          KeyMsg(kUp, 'A', 0x444)}},
        {"a key with no position known still delivers its text",
         {Down(0x400000E9, SDL_SCANCODE_UNKNOWN), Text("\xC3\xA9"), Down(0x400000EA, SDL_SCANCODE_UNKNOWN)},
         {KeyMsg(kDown, kVirtualKeyPacket, 0xE9)}},
        {"composed text without a key arrives character by character",
         {Text("\xE2\x82\xAC"), Down(SDLK_x, SDL_SCANCODE_X), Text("xy")},
         {KeyMsg(kDown, kVirtualKeyPacket, 0x20AC), KeyMsg(kDown, 'X', 'x'),
          KeyMsg(kDown, kVirtualKeyPacket, 'y')}},
        {"mouse moves queued one behind another come as the last of them",
         {Motion(1, 1), Motion(5, 6), Motion(9, 9), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 9, 9),
          Motion(10, 10), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10), Motion(11, 12), Motion(20, 30)},
         {MouseMsg(WindowEventType::MouseMove, 9, 9), MouseMsg(WindowEventType::ButtonDown, 9, 9, 1),
          MouseMsg(WindowEventType::MouseMove, 10, 10), MouseMsg(WindowEventType::ButtonUp, 10, 10, 1),
          MouseMsg(WindowEventType::MouseMove, 20, 30)}},
        {"buttons and double clicks",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 6),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 7, 8),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2, 2)},
         {MouseMsg(WindowEventType::ButtonDown, 3, 4, 2), MouseMsg(WindowEventType::ButtonDown, 5, 6, 4),
          MouseMsg(WindowEventType::DoubleClick, 1, 2, 1)}},
        {"a release queued right behind its press comes with it: a tap is one message",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 7, 8),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 7, 8),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 8)},
         {Tap(5, 6, 1), MouseMsg(WindowEventType::ButtonDown, 7, 8, 2),
          MouseMsg(WindowEventType::ButtonUp, 7, 8, 1), MouseMsg(WindowEventType::ButtonUp, 7, 8, 2)}},
        {"the wheel counts away from the user whatever the scroll direction, where the pointer was",
         {Wheel(1, false, 7, 8), Wheel(1, true, 9, 10), Wheel(-2, false, 11, 12)},
         {MouseMsg(WindowEventType::Wheel, 7, 8, 0, 120), MouseMsg(WindowEventType::Wheel, 9, 10, 0, -120),
          MouseMsg(WindowEventType::Wheel, 11, 12, 0, -240)}},
        {"quitting closes", {Quit()}, {Expected{WindowEventType::Close}}},
    };
}

// Owns one window per test. GoogleTest makes a new fixture object for each test, so the unique_ptr
// closes the window when the test ends.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Small and not full screen; on failure the text in error becomes the message of the
        // assertion below.
        window = platform::Window::Create("events", {0, 0, 64, 64}, false, &error);
        ASSERT_NE(window, nullptr) << error;
        // Opening a window can leave events of its own, such as activation or size, and they would
        // otherwise stand before those of the first case.
        Drain();
    }
    // Takes every message now waiting, and empties SDL's queue of anything the driver posted.
    std::vector<WindowEvent> Drain() {
        std::vector<WindowEvent> messages;
        WindowEvent e;
        // The messages go first and the raw SDL events after them: PollEvent reads the queue until
        // it has nothing more to give, and the flush then drops what is left.
        while (window->PollEvent(&e))
            messages.push_back(e);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return messages;
    }
    std::unique_ptr<platform::Window> window;
};

// Runs each case through the same window, so key state the window remembers can pass from one case
// to the next; a new case should not count on a key never pressed before.
TEST_F(WindowEvents, QueuedSdlEventsBecomeWindowMessages) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A copy for each event, since SDL_PushEvent takes a pointer to a non-const event and the
        // table is const.
        for (SDL_Event e : c.queued)
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        std::vector<WindowEvent> got;
        WindowEvent e;
        // Activation and size messages may come from the window system at any moment, so they are
        // left out of the comparison; no case can expect them.
        while (window->PollEvent(&e))
            if (e.type != WindowEventType::Activate && e.type != WindowEventType::Size)
                got.push_back(e);
        // Only an EXPECT, so that with a wrong count the messages both lists have are still
        // compared and show where they part.
        EXPECT_EQ(got.size(), c.messages.size());
        // The shorter length keeps both indexes in range when the counts differ.
        for (size_t i = 0; i < std::min(got.size(), c.messages.size()); ++i) {
            SCOPED_TRACE("message " + std::to_string(i));
            const Expected& want = c.messages[i];
            // Every field is compared, including those a message type does not use: a wheel
            // message with a button set would fail.
            EXPECT_EQ(got[i].type, want.type);
            EXPECT_EQ(got[i].vk, want.vk);
            EXPECT_EQ(got[i].chr, want.chr);
            EXPECT_EQ(got[i].keys.shift, want.shift);
            EXPECT_EQ(got[i].keys.ctrl, want.ctrl);
            EXPECT_EQ(got[i].repeat, want.repeat);
            EXPECT_EQ(got[i].x, want.x);
            EXPECT_EQ(got[i].y, want.y);
            EXPECT_EQ(got[i].button, want.button);
            EXPECT_EQ(got[i].wheelDelta, want.wheel);
            EXPECT_EQ(got[i].releasedToo, want.releasedToo);
        }
        // Leaves nothing of this case for the next one, even after a mismatch.
        Drain();
    }
}

// Asks the key tables directly, without queued events, for keys that are named by position rather
// than by symbol.
TEST_F(WindowEvents, KeysOfOtherLayoutsCanBeAskedWhetherHeld) {
    // The position-named keys have a scan code to ask the keyboard state with.
    EXPECT_EQ(platform::SdlScancodeFromVirtualKey(platform::kVirtualKeyOem102), SDL_SCANCODE_NONUSBACKSLASH);
    // The same 0xBA that the semicolon gives by its symbol, so both ways to the key agree.
    EXPECT_EQ(platform::VirtualKeyFromSdlScancode(SDL_SCANCODE_SEMICOLON), 0xBA);
    EXPECT_EQ(platform::VirtualKeyFromSdlScancode(SDL_SCANCODE_0), '0');
    // Unknown input gives 0 by position and by symbol alike, so a caller can test for 0 before it
    // uses the key.
    EXPECT_EQ(platform::VirtualKeyFromSdlScancode(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(platform::VirtualKeyFromSdlKey(SDLK_UNKNOWN), 0);
}

} // namespace
