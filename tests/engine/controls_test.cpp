// Control manager: focus navigation, hover and mouse routing, key delivery and enter/leave transitions.
#include "engine/qel_control_manager.h"
#include "fixtures/engine_fixture.h"

#include <string>
#include <vector>

namespace {

// Drives qelControlManager with made-up input and checks the order in which it calls its controls.
// Frame writes mouse, key and wheel state into the engine, Update reads it and returns a result,
// and each TestCtrl appends its calls to this shared log as its id followed by the event. The log
// is global, so a control can still write to it while being deleted. Tests clear it just before
// the step they compare, since adding focus or moving the mouse leaves entries too.
std::vector<std::string> g_calls;

class TestCtrl : public qelGUIObject {
public:
    TestCtrl(int ctrlId, float x, float y, float w, float h) {
        id = ctrlId;
        rect = qelRect(x, y, x + w, y + h);
    }
    ~TestCtrl() override { Log("delete"); }
    void Render() override { Log("render"); }
    // Counted instead of logged, because it is called on every frame and would clutter the exact
    // comparisons of the log.
    void Update(float) override { ++updates; }
    void Enter() override { Log("enter"); }
    void Leave() override { Log("leave"); }
    // True by default, so enter and leave transitions end at once unless a test holds them open.
    bool IsDone() override { return done; }
    void Focus(bool gained) override { Log(gained ? "focus+" : "focus-"); }
    void MouseOver(bool entered) override { Log(entered ? "over+" : "over-"); }
    // The position is stored for the test to read, and the return value is chosen by it: true
    // makes the manager's Update return this control's id.
    bool MouseMove(float x, float y) override {
        lastX = x;
        lastY = y;
        return reportMove;
    }
    bool MouseLButton(bool down) override {
        Log(down ? "ldown" : "lup");
        return reportClick;
    }
    bool MouseWheel(int notches) override {
        Log("wheel" + std::to_string(notches));
        return false;
    }
    bool KeyClick(int key, int chr) override {
        Log("key" + std::to_string(key) + ":" + std::to_string(chr));
        return true;
    }
    void SetColor(uint32_t c) override { color = c; }

    void Log(const std::string& what) { g_calls.push_back(std::to_string(id) + what); }

    bool done = true;
    bool reportMove = false;
    bool reportClick = false;
    int updates = 0;
    float lastX = -1.0f, lastY = -1.0f;
};

class ControlManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
    // One frame's input as the engine presents it.
    void Frame(float mx, float my, int key = 0, bool leftPressed = false, bool leftReleased = false,
               int wheel = 0) {
        // The whole table is cleared so that button flags from the previous frame don't count as a
        // new press or release.
        std::fill(std::begin(engine->keyTable), std::end(engine->keyTable), 0);
        engine->mouseX = mx;
        engine->mouseY = my;
        engine->lastKey = key;
        // Only 'A' carries a character, so other keys reach a control with 0, as in "3key40:0".
        engine->lastChar = key == 'A' ? 'a' : 0;
        // Entry 1 is the left button: bit 1 means pressed in this frame and bit 2 released, and
        // both can be set together.
        engine->keyTable[1] = static_cast<unsigned char>((leftPressed ? 1 : 0) | (leftReleased ? 2 : 0));
        engine->wheel = wheel;
    }
    // The manager takes over the new control and deletes it in DelCtrl, so the returned pointer is
    // good only until then.
    TestCtrl* Add(qelControlManager& gui, int id, float x = 0, float y = 0) {
        auto* c = new TestCtrl(id, x, y, 10, 10);
        gui.AddCtrl(c);
        return c;
    }
};

} // namespace

TEST_F(ControlManagerTest, EmptyManagerReportsNothing) {
    qelControlManager gui;
    gui.SetFocus(0);
    gui.Enter();
    for (int i = 0; i < 3; ++i) {
        Frame(5, 5, 40, true);
        EXPECT_EQ(gui.Update(0.1f), 0);
    }
    EXPECT_EQ(gui.GetFocus(), 0);
    gui.Render(); // no controls, no cursor
}

TEST_F(ControlManagerTest, ArrowKeysMoveTheFocus) {
    qelControlManager gui;
    // Of these four only 1 and 3 can take the focus, so each arrow step has to skip 2 and 4. The
    // mouse stays at 500, 500, away from them all, so that only keys act.
    Add(gui, 1, 0);
    Add(gui, 2, 20)->bStatic = true;
    Add(gui, 3, 40);
    Add(gui, 4, 60)->bVisible = false;

    gui.SetMode(QELGUI_UPDOWN);
    Frame(500, 500, 40); // down with no focus: the first focusable control
    gui.Update(0.0f);
    EXPECT_EQ(gui.GetFocus(), 1);
    gui.SetFocus(0);
    Frame(500, 500, 38); // up with no focus: the last focusable control
    gui.Update(0.0f);
    EXPECT_EQ(gui.GetFocus(), 3);

    gui.SetMode(QELGUI_LEFTRIGHT);
    Frame(500, 500, 39); // right on the last focusable one, without wrapping
    gui.Update(0.0f);
    EXPECT_EQ(gui.GetFocus(), 3);
    Frame(500, 500, 40); // up/down are not enabled in this mode
    gui.Update(0.0f);
    EXPECT_EQ(gui.GetFocus(), 3);
    Frame(500, 500, 37);
    gui.Update(0.0f);
    EXPECT_EQ(gui.GetFocus(), 1);

    gui.SetMode(QELGUI_LEFTRIGHT | QELGUI_CYCLED);
    Frame(500, 500, 37); // left on the first one wraps to the last focusable one
    gui.Update(0.0f);
    EXPECT_EQ(gui.GetFocus(), 3);
    Frame(500, 500, 39);
    gui.Update(0.0f);
    EXPECT_EQ(gui.GetFocus(), 1);

    // A static, invisible or disabled control never takes the focus.
    gui.SetFocus(2);
    gui.SetFocus(4);
    // A refused SetFocus keeps the focus where it was and does not clear it.
    EXPECT_EQ(gui.GetFocus(), 1);

    // Nothing focusable at all: the focus stays empty.
    qelControlManager none;
    Add(none, 7)->bEnabled = false;
    none.SetMode(QELGUI_UPDOWN);
    Frame(500, 500, 40);
    // With nothing to land on, the search has to end by itself after looking at every control.
    EXPECT_EQ(none.Update(0.0f), 0);
    EXPECT_EQ(none.GetFocus(), 0);
}

TEST_F(ControlManagerTest, FocusedControlGetsKeys) {
    qelControlManager gui;
    Add(gui, 1);
    gui.SetFocus(1);
    g_calls.clear();
    Frame(500, 500, 'A');
    EXPECT_EQ(gui.Update(0.0f), 1);
    // 65 is the key code of 'A' and 97 the character 'a'. KeyClick returns true, which is why
    // Update returns the control's id.
    EXPECT_EQ(g_calls, std::vector<std::string>{"1key65:97"});
    g_calls.clear();
    Frame(500, 500, 1); // mouse-button key codes are not keys for controls
    EXPECT_EQ(gui.Update(0.0f), 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ControlManagerTest, ArrowKeysThatNavigateAreNotKeysForControls) {
    qelControlManager gui;
    Add(gui, 1, 0);
    Add(gui, 3, 40);
    gui.SetMode(QELGUI_LEFTRIGHT);
    gui.SetFocus(1);
    struct Step {
        int key;
        int focus;
        int result;
        std::vector<std::string> calls;
    };
    // The steps build on each other: each starts from the focus the previous one left. A result of
    // 0 marks a key used for navigation, and a result of 3 is the id of the control that handled
    // it.
    const Step steps[] = {
        {39, 3, 0, {"1focus-", "3focus+"}}, // moves the focus; the newly focused control sees no key
        {39, 3, 0, {}},                     // the last one without wrapping: still a navigation key
        {40, 3, 3, {"3key40:0"}},           // up and down do not navigate in this mode: an ordinary key
        {37, 1, 0, {"3focus-", "1focus+"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        g_calls.clear();
        Frame(500, 500, step.key);
        EXPECT_EQ(gui.Update(0.0f), step.result);
        EXPECT_EQ(gui.GetFocus(), step.focus);
        EXPECT_EQ(g_calls, step.calls);
    }
}

TEST_F(ControlManagerTest, MouseGoesToTheTopmostEnabledControl) {
    qelControlManager gui;
    TestCtrl* below = Add(gui, 1, 0, 0);
    TestCtrl* above = Add(gui, 2, 5, 5);
    above->bVisible = false; // invisible but enabled still takes the mouse
    above->reportMove = true;

    Frame(7, 8);
    EXPECT_EQ(gui.Update(0.0f), 2);
    // Controls get the mouse relative to their own corner: 7, 8 less the corner at 5, 5 gives 2,
    // 3.
    EXPECT_FLOAT_EQ(above->lastX, 2.0f);
    EXPECT_FLOAT_EQ(above->lastY, 3.0f);
    EXPECT_EQ(g_calls, std::vector<std::string>{"2over+"});

    // With the upper control disabled the same mouse position falls to the one below. The old
    // control is left before the new one is entered, and the press gives focus before it is
    // delivered.
    above->bEnabled = false;
    g_calls.clear();
    Frame(7, 8, 0, true);
    EXPECT_EQ(gui.Update(0.0f), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"2over-", "1over+", "1focus+", "1ldown"}));
    EXPECT_EQ(gui.GetFocus(), 1);

    below->reportClick = true;
    g_calls.clear();
    // Release and wheel come in one frame. The control reports the release, so Update returns at
    // once and the wheel turn is never delivered; the next frame shows it arriving when nothing is
    // reported.
    Frame(7, 8, 0, false, true, -2);
    EXPECT_EQ(gui.Update(0.0f), 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"1lup"}); // an event stops the rest of the frame's handlers

    below->reportClick = false;
    g_calls.clear();
    Frame(7, 8, 0, false, false, -2);
    EXPECT_EQ(gui.Update(0.0f), 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"1wheel-2"});

    g_calls.clear();
    Frame(100, 100);
    EXPECT_EQ(gui.Update(0.0f), 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"1over-"});
    // Five calls of Update, five updates: neither an early return nor the mouse being elsewhere
    // skips a control's own update.
    EXPECT_EQ(below->updates, 5);
}

TEST_F(ControlManagerTest, TransitionsHoldInputBackUntilDone) {
    qelControlManager gui;
    TestCtrl* a = Add(gui, 1);
    // Makes Update return 1 whenever mouse input reaches the control, so a 0 below means input is
    // being held back.
    a->reportMove = true;
    a->done = false;
    gui.Enter();
    EXPECT_EQ(g_calls, std::vector<std::string>{"1enter"});
    Frame(5, 5);
    EXPECT_EQ(gui.Update(0.0f), 0);
    a->done = true;
    EXPECT_EQ(gui.Update(0.0f), 1); // entering ended, input flows again

    gui.SetFocus(1);
    a->done = false;
    gui.Leave();
    // The focus is dropped as soon as leaving starts, not when it is done.
    EXPECT_EQ(gui.GetFocus(), 0);
    EXPECT_EQ(gui.Update(0.0f), 0);
    a->done = true;
    // Once every control is done leaving, Update keeps returning -1 until Enter is called again.
    EXPECT_EQ(gui.Update(0.0f), -1);
    EXPECT_EQ(gui.Update(0.0f), -1);
    gui.Enter();
    EXPECT_EQ(gui.Update(0.0f), 1);
}

TEST_F(ControlManagerTest, ControlListOperations) {
    qelControlManager gui;
    TestCtrl* a = Add(gui, 1, 0, 0);
    Add(gui, 2, 20, 0);
    EXPECT_EQ(a->gui, &gui);
    EXPECT_EQ(gui.GetCtrl(2)->prev, a);

    // MoveCtrl sets the corner and keeps the size, so y2 is 60 + 10 = 70. Move shifts every
    // control by an offset instead, taking x1 from 50 to 40.
    gui.MoveCtrl(1, 50, 60);
    EXPECT_EQ(a->rect.x1, 50.0f);
    EXPECT_EQ(a->rect.y2, 70.0f);
    gui.Move(-10, 5);
    EXPECT_EQ(a->rect.x1, 40.0f);
    EXPECT_EQ(gui.GetCtrl(2)->rect.y1, 5.0f);
    // No control has id 9, and each of these calls must do nothing instead of failing.
    gui.ShowCtrl(9, false);
    gui.EnableCtrl(9, false);
    gui.MoveCtrl(9, 1, 1);
    gui.DelCtrl(9);
    EXPECT_TRUE(a->bVisible);
    gui.ShowCtrl(1, false);
    gui.EnableCtrl(2, false);
    EXPECT_FALSE(a->bVisible);
    EXPECT_FALSE(gui.GetCtrl(2)->bEnabled);
    gui.SetColor(0x80FF0000u);
    EXPECT_EQ(a->color, 0x80FF0000u);

    g_calls.clear();
    gui.Render();
    EXPECT_EQ(g_calls,
              std::vector<std::string>{"2render"}); // hidden controls are not drawn; disabled ones are
    g_calls.clear();
    gui.ShowCtrl(1, true);
    gui.Render();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1render", "2render"}));

    gui.SetFocus(1);
    g_calls.clear();
    gui.DelCtrl(1);
    // Deleting the focused control clears the focus without telling it: no "1focus-" comes before
    // "1delete". Control 2 then becomes the head of the list, so its prev must be null and not
    // point to the deleted one.
    EXPECT_EQ(g_calls, std::vector<std::string>{"1delete"});
    EXPECT_EQ(gui.GetFocus(), 0);
    EXPECT_EQ(gui.GetCtrl(1), nullptr);
    EXPECT_EQ(gui.GetCtrl(2)->prev, nullptr);
}
