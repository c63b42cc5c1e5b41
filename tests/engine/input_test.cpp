// Input: window messages become queued events, key-table bits, mouse, wheel, last key and character.
#include "fixtures/engine_fixture.h"

#include <vector>

namespace {

using platform::WindowEvent;
using platform::WindowEventType;

// Builds a key message as the platform layer would deliver it. The character is whatever the test
// passes, not derived from vk, and the modifiers keep their defaults until a test sets e.keys.
WindowEvent Key(WindowEventType type, int vk, bool repeat = false, uint32_t chr = 0) {
    WindowEvent e;
    e.type = type;
    e.vk = vk;
    e.repeat = repeat;
    e.chr = chr;
    return e;
}

// Button 0 stands for no button and suits moves and the wheel, whose events the tests expect with
// key 0.
WindowEvent Mouse(WindowEventType type, int x, int y, int button = 0) {
    WindowEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

// The exit function takes no arguments, so it counts its calls and reads its answer here; SetUp
// resets both so that no test sees another's count.
int g_exitAsked = 0;
bool g_exitAllows = false;
bool AskExit() {
    ++g_exitAsked;
    return g_exitAllows;
}

class Input : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, as engine is used right after it. The engine must then
        // be made active, because an inactive one queues no messages.
        EngineTest::SetUp();
        engine->active = true;
        g_exitAsked = 0;
        g_exitAllows = false;
    }
    // Takes events oldest first until the queue is empty, so a second call returns only what
    // arrived in between. The key-table bits survive it, and tests check them afterwards.
    std::vector<qelInputEvent> Drain() {
        std::vector<qelInputEvent> events;
        qelInputEvent e;
        while (engine->Input_PopEvent(&e))
            events.push_back(e);
        return events;
    }
};

} // namespace

TEST_F(Input, HeldKeyRepeatsWithoutNewTableBits) {
    engine->WindowProc(Key(WindowEventType::KeyDown, 'A', false, 'a'));
    // Wipes the bit set by the first press, so that a bit found later could only come from a
    // repeat. The queue is not touched, hence three events below.
    engine->Input_ClearKeys();
    engine->WindowProc(Key(WindowEventType::KeyDown, 'A', true, 'a'));
    engine->WindowProc(Key(WindowEventType::KeyDown, 'A', true, 'a'));
    EXPECT_FALSE(engine->Input_KeyPressed('A')); // repeats set no table bit
    auto events = Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].flags & INPUT_FLAG_REPEAT, 0);
    for (int i : {1, 2}) {
        EXPECT_EQ(events[i].type, INPUT_KEYDOWN);
        EXPECT_EQ(events[i].key, 'A');
        EXPECT_EQ(events[i].chr, 'a');
        EXPECT_EQ(events[i].flags & INPUT_FLAG_REPEAT, INPUT_FLAG_REPEAT);
    }
    EXPECT_EQ(engine->Input_GetLastKey(), 'A');
    EXPECT_EQ(engine->Input_GetLastChar(), 'a');
    EXPECT_FALSE(engine->Input_PopEvent(nullptr));
}

TEST_F(Input, KeyboardEventsTakeTheMousePositionAndModifierFlags) {
    // The position is planted in the engine and not in the message, so finding 12 and 34 in the
    // event proves where it was taken from.
    engine->mouseX = 12.0f;
    engine->mouseY = 34.0f;
    WindowEvent e = Key(WindowEventType::KeyUp, 'Q');
    e.keys.shift = true;
    e.keys.ctrl = true;
    e.keys.capsLock = true;
    e.keys.numLock = true;
    engine->WindowProc(e);
    auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, INPUT_KEYUP);
    // Compared as a whole and not masked, so an extra flag such as alt or repeat would fail as
    // well.
    EXPECT_EQ(events[0].flags, INPUT_FLAG_SHIFT | INPUT_FLAG_CTRL | INPUT_FLAG_CAPSLOCK | INPUT_FLAG_NUMLOCK);
    EXPECT_EQ(events[0].x, 12.0f);
    EXPECT_EQ(events[0].y, 34.0f);
    EXPECT_TRUE(engine->Input_KeyReleased('Q'));
    EXPECT_FALSE(engine->Input_KeyPressed('Q'));
}

// The second press of a double click arrives as its own message type in place of a button down. It
// is queued as an ordinary press with the repeat flag, so presses and releases still pair up.
TEST_F(Input, DoubleClickSequence) {
    engine->WindowProc(Mouse(WindowEventType::ButtonDown, 10, 10, 1));
    engine->WindowProc(Mouse(WindowEventType::ButtonUp, 10, 10, 1));
    engine->WindowProc(Mouse(WindowEventType::DoubleClick, 10, 10, 1));
    engine->WindowProc(Mouse(WindowEventType::ButtonUp, 10, 10, 1));
    auto events = Drain();
    ASSERT_EQ(events.size(), 4u);
    int types[] = {INPUT_MBUTTONDOWN, INPUT_MBUTTONUP, INPUT_MBUTTONDOWN, INPUT_MBUTTONUP};
    int repeat[] = {0, 0, INPUT_FLAG_REPEAT, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].type, types[i]);
        EXPECT_EQ(events[i].key, 1);
        EXPECT_EQ(events[i].flags & INPUT_FLAG_REPEAT, repeat[i]);
    }
    // Nothing clears the table between the messages, so the pressed and the released bit are both
    // set at the end.
    EXPECT_TRUE(engine->Input_KeyPressed(1));
    EXPECT_TRUE(engine->Input_KeyReleased(1));
    EXPECT_FALSE(engine->mouseCaptured);
}

// A tap (a press with its release taken in the same message) gives both events and both table bits, and
// leaves the button up and the mouse free.
TEST_F(Input, TapQueuesThePressAndTheRelease) {
    WindowEvent tap = Mouse(WindowEventType::ButtonDown, 10, 12, 1);
    tap.releasedToo = true;
    engine->WindowProc(tap);
    auto events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, INPUT_MBUTTONDOWN);
    EXPECT_EQ(events[1].type, INPUT_MBUTTONUP);
    for (const qelInputEvent& e : events)
        EXPECT_EQ(e.key, 1);
    EXPECT_TRUE(engine->Input_KeyPressed(1));
    EXPECT_TRUE(engine->Input_KeyReleased(1));
    EXPECT_FALSE(engine->mouseCaptured);
}

// A quick key (its release taken in the same message as its press) gives both events with the press's
// character and modifiers, and both table bits; Alt+Enter's press stays out of the queue, its release not.
TEST_F(Input, QuickKeyQueuesThePressAndTheRelease) {
    struct Case {
        WindowEventType type;
        int vk;
        uint32_t chr;
        bool alt;
        // The event types expected in the queue, in order. Its length also tells whether the press
        // was let through.
        std::vector<int> types;
    };
    const Case cases[] = {
        {WindowEventType::KeyDown, 'A', 'a', false, {INPUT_KEYDOWN, INPUT_KEYUP}},
        {WindowEventType::SysKeyDown, 'F', 0, true, {INPUT_KEYDOWN, INPUT_KEYUP}},
        {WindowEventType::SysKeyDown, 0x0D, 13, true, {INPUT_KEYUP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        // Each case starts from an empty table, so its bits come from its own message.
        engine->Input_ClearKeys();
        WindowEvent quick = Key(c.type, c.vk, false, c.chr);
        quick.keys.alt = c.alt;
        quick.releasedToo = true;
        engine->WindowProc(quick);
        auto events = Drain();
        ASSERT_EQ(events.size(), c.types.size());
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].type, c.types[i]);
            EXPECT_EQ(events[i].key, c.vk);
            EXPECT_EQ(events[i].chr, static_cast<int>(c.chr));
            EXPECT_EQ(events[i].flags & INPUT_FLAG_ALT, c.alt ? INPUT_FLAG_ALT : 0);
        }
        // The pressed bit goes with the queued press: two events mean it is set, while Alt+Enter
        // has one event and leaves it clear. The released bit is set in all three cases.
        EXPECT_EQ(engine->Input_KeyPressed(c.vk), c.types.size() == 2);
        EXPECT_TRUE(engine->Input_KeyReleased(c.vk));
    }
}

TEST_F(Input, MousePositionIsClampedAndScaled) {
    struct Case {
        int x, y;
        float ex, ey;
    };
    // The last valid position is 799, 599, one less than the 800 x 600 size: -5 becomes 0, 900
    // becomes 599 and 800 becomes 799.
    for (Case c : {Case{-5, 900, 0, 599}, {800, 600, 799, 599}, {100, 50, 100, 50}}) {
        engine->WindowProc(Mouse(WindowEventType::MouseMove, c.x, c.y));
        auto events = Drain();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].x, c.ex);
        EXPECT_EQ(events[0].y, c.ey);
        EXPECT_EQ(events[0].key, 0);
    }
    // The scale applies to the distance from the current position, so that is set first: 140 is 40
    // to the right of 100, half of it is 20, and x ends at 120. Without a vertical move, y stays
    // at 100.
    engine->mouseX = 100.0f;
    engine->mouseY = 100.0f;
    engine->Input_SetMouseScale(0.5f);
    engine->WindowProc(Mouse(WindowEventType::MouseMove, 140, 100));
    float x = 0, y = 0;
    engine->Input_GetMousePos(&x, &y);
    EXPECT_EQ(x, 120.0f);
    EXPECT_EQ(y, 100.0f);
}

TEST_F(Input, WheelSumsNotchesOverTheFrame) {
    WindowEvent e = Mouse(WindowEventType::Wheel, 10, 10);
    // One notch is 120 units, so 240 is two notches and -120 is one back. Each event carries its
    // own notches, while Input_GetWheel gives their sum, 2 - 1 = 1.
    e.wheelDelta = 240;
    engine->WindowProc(e);
    e.wheelDelta = -120;
    engine->WindowProc(e);
    EXPECT_EQ(engine->Input_GetWheel(), 1);
    auto events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, INPUT_MOUSEWHEEL);
    EXPECT_EQ(events[0].wheel, 2);
    EXPECT_EQ(events[1].wheel, -1);
    EXPECT_EQ(events[0].key, 0);
}

TEST_F(Input, ButtonAfterKeyLeavesNoCharacter) {
    engine->WindowProc(Key(WindowEventType::KeyDown, 'B', false, 'b'));
    EXPECT_EQ(engine->Input_GetLastChar(), 'b');
    engine->Input_ClearQueue(); // end of frame
    EXPECT_EQ(engine->Input_GetLastKey(), 0);
    // A mouse button also counts as the last key, under its own number, but carries no character,
    // so the earlier 'b' must not show again.
    engine->WindowProc(Mouse(WindowEventType::ButtonDown, 1, 1, 2));
    EXPECT_EQ(engine->Input_GetLastKey(), 2);
    EXPECT_EQ(engine->Input_GetLastChar(), 0);
}

TEST_F(Input, NothingIsQueuedWhileInactiveAndDisabledKeyboardHidesKeys) {
    engine->active = false;
    engine->WindowProc(Key(WindowEventType::KeyDown, 'C'));
    EXPECT_FALSE(engine->Input_PopEvent(nullptr));
    engine->active = true;
    // Disabling the keyboard hides the table without clearing it: pressed and held read false for
    // now, the event is still queued, and the bit shows again once the keyboard is enabled.
    engine->Input_EnableKeyboard(false);
    EXPECT_FALSE(engine->Input_IsKeyboardEnabled());
    engine->WindowProc(Key(WindowEventType::KeyDown, 'C'));
    EXPECT_FALSE(engine->Input_KeyPressed('C'));
    EXPECT_FALSE(engine->Input_KeyHeld('C'));
    EXPECT_TRUE(engine->Input_PopEvent(nullptr)); // still queued
    engine->Input_EnableKeyboard(true);
    EXPECT_TRUE(engine->Input_KeyPressed('C'));
}

// Key codes without a label and numbers outside 0 to 255 both give a question mark, so the caller
// gets a printable string even for -1 or 100000.
TEST_F(Input, KeyLabels) {
    struct Case {
        int key;
        const char* label;
    };
    for (Case c : {Case{0x41, "A"},
                   {0x07, "?"},
                   {0x01, "Left Mouse Button"},
                   {0x0D, "Enter"},
                   {0x14, "Caps Lock"},
                   {0x28, "Down Arrow"},
                   {0x39, "9"},
                   {0x5D, "Application"},
                   {0x69, "NumPad 9"},
                   {0x6C, "?"},
                   {0x7B, "F12"},
                   {0x91, "Scroll Lock"},
                   {0xC0, "Grave"},
                   {0xDE, "Apostrophe"},
                   {0xFF, "?"},
                   {-1, "?"},
                   {256, "?"},
                   {100000, "?"}})
        EXPECT_STREQ(engine->Input_GetKeyLabel(c.key), c.label) << "key " << c.key;
}

TEST_F(Input, AltEnterDoesNothingAndCloseAsksTheExitFunction) {
    // Alt is not set in the message, yet the press is swallowed: the system-key type together with
    // the Enter code decides.
    engine->WindowProc(Key(WindowEventType::SysKeyDown, 0x0D));
    EXPECT_FALSE(engine->Input_PopEvent(nullptr));

    engine->System_SetStateFunc(QEL_EXITFUNC, &AskExit);
    WindowEvent close;
    close.type = WindowEventType::Close;
    // The close message asks once, and an answer of false leaves the engine running.
    engine->WindowProc(close);
    EXPECT_EQ(g_exitAsked, 1);
    EXPECT_FALSE(engine->quit);

    engine->WindowProc(Key(WindowEventType::SysKeyDown, 0x73)); // Alt+F4 refused
    EXPECT_EQ(g_exitAsked, 2);
    EXPECT_FALSE(engine->quit);

    g_exitAllows = true;
    // The count rises by two, from 2 to 4: the key asks first, and once allowed it issues the
    // close command, which asks again. An exit function therefore has to expect two calls for one
    // Alt+F4.
    engine->WindowProc(Key(WindowEventType::SysKeyDown, 0x73)); // allowed: asked again by the close command
    EXPECT_EQ(g_exitAsked, 4);
    EXPECT_TRUE(engine->quit);
    EXPECT_FALSE(engine->active);
}

TEST_F(Input, OtherSystemKeysQueueAsKeyDowns) {
    WindowEvent e = Key(WindowEventType::SysKeyDown, 'X');
    // The alt flag in the event comes from this modifier and not from the message type, so it has
    // to be set by hand.
    e.keys.alt = true;
    engine->WindowProc(e);
    auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, INPUT_KEYDOWN);
    EXPECT_EQ(events[0].flags & INPUT_FLAG_ALT, INPUT_FLAG_ALT);
}
