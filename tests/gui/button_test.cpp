// Buttons and check boxes driven by engine input events: the transition tables, events, sounds, tutorial
// notes, frame flags, shapes of the hit test, and the radio rule of check boxes.
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui_fixture.h"
#include "layout_text.h"

namespace {

// A 40 x 40 button at (x, 0) with five tracks (normal, hover, pressed, spare, disabled). Check boxes are hit
// by the pixels of their sprites, which need a drawing device; here their tracks name sprites that do not
// exist, so they are hit by their second rectangle.
std::string ButtonCtrl(const char* type, const char* name, float x, const std::string& extra = "") {
    // Only the exact type "Button" gets the track names a to e; any other type string gets n0 to
    // n4, so the choice between them also decides how the control is hit.
    const bool sprites = std::string(type) == "Button";
    // The extra markup goes in last, after the sprites. The plain name is what the event log shows
    // ("btn:0"), while the "u_" name is what tutorial notes and the owner of a click show
    // ("u_btn").
    return Ctrl(
        std::string("<type>") + type + "</type><name>" + name + "</name><unique_name>u_" + name +
        "</unique_name><pos x=\"" + std::to_string(x) + "\" y=\"0\"/><width>40</width><height>40</height>" +
        (sprites ? "<sprites><spt>a</spt><spt>b</spt><spt>c</spt><spt>d</spt><spt>e</spt></sprites>"
                 : "<sprites><spt>n0</spt><spt>n1</spt><spt>n2</spt><spt>n3</spt><spt>n4</spt></sprites>") +
        extra);
}

// One step of a scripted gesture: where the pointer is and what the left button does in that frame.
enum Action { None, Down, Up, Tap };
// A step holds no y, because Run keeps the pointer at one height.
struct Step {
    float x;
    Action action;
};

class Buttons : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseSoundTable();
    }
    // Each step is exactly one frame: the pointer moves first, then the button events are queued,
    // then the frame handles them together. A Tap therefore gives the widget its press and release
    // in the same update, while Down and Up as separate steps are seen a frame apart.
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            // 20 is the vertical middle of the 40 high controls, so x alone decides whether the
            // pointer is on one. For a button at 0, x = 20 is its centre and 200 is well off it.
            MoveMouse(s.x, 20);
            if (s.action == Down)
                Button(true);
            if (s.action == Up)
                Button(false);
            if (s.action == Tap) {
                Button(true);
                Button(false);
            }
            Frame();
        }
    }
};

} // namespace

// States and tracks share their numbers here: 0 normal, 1 hovered, 2 pressed. That is why
// finalState is compared with both of them at the end of each row.
TEST_F(Buttons, TransitionTableOfAPushButton) {
    struct Case {
        const char* what;
        std::string extra;
        std::vector<Step> steps;
        int finalState;
        std::vector<std::string> events;
        std::vector<std::string> sounds;
        std::vector<std::string> notes;
    };
    // In the expected logs "btn:3" marks the pointer entering and "btn:0" a click. The tutorial
    // note belongs to the press and not to the click: "press, leave, release" has the note but no
    // "btn:0", and two "btn:3" because the pointer enters twice. The toggle kind plays no click
    // sound by default.
    const std::vector<Case> cases = {
        {"hover", "<over_sound>over</over_sound>", {{20, None}}, 1, {"btn:3"}, {"over"}, {}},
        {"leave", "", {{20, None}, {200, None}}, 0, {"btn:3"}, {}, {}},
        {"click",
         "",
         {{20, None}, {20, Down}, {20, Up}},
         1,
         {"btn:3", "btn:0"},
         {"button_click"},
         {"pressed:u_btn"}},
        {"a tap (press and release within one frame) clicks in that frame",
         "",
         {{20, None}, {20, Tap}},
         1,
         {"btn:3", "btn:0"},
         {"button_click"},
         {"pressed:u_btn"}},
        {"a tap on a button not yet hovered clicks too, and the next frame is quiet",
         "",
         {{20, Tap}, {20, None}},
         1,
         {"btn:3", "btn:0"},
         {"button_click"},
         {"pressed:u_btn"}},
        {"a tap of the toggle kind stays pressed",
         "<subsubtype>pressed</subsubtype>",
         {{20, None}, {20, Tap}},
         2,
         {"btn:3", "btn:0"},
         {},
         {"pressed:u_btn"}},
        {"press sound replaces the click sound",
         "<press_sound>press</press_sound>",
         {{20, None}, {20, Down}, {20, Up}},
         1,
         {"btn:3", "btn:0"},
         {"press"},
         {"pressed:u_btn"}},
        {"press, leave, release: no click",
         "",
         {{20, None}, {20, Down}, {200, None}, {200, Up}, {20, None}},
         1,
         {"btn:3", "btn:3"},
         {},
         {"pressed:u_btn"}},
        {"press outside, release over: no click",
         "",
         {{200, Down}, {20, None}, {20, Up}},
         1,
         {"btn:3"},
         {},
         {}},
        {"toggle kind stays pressed",
         "<subsubtype>pressed</subsubtype>",
         {{20, None}, {20, Down}, {20, Up}},
         2,
         {"btn:3", "btn:0"},
         {},
         {"pressed:u_btn"}},
        {"toggle kind returns to normal when left",
         "<subsubtype>pressed</subsubtype>",
         {{20, None}, {20, Down}, {20, Up}, {200, None}},
         0,
         {"btn:3", "btn:0"},
         {},
         {"pressed:u_btn"}},
    };
    for (const Case& c : cases) {
        // Every row loads a button of the same name, so the widgets and listeners of the row
        // before are dropped first; otherwise they could mix into this row's lookup and log.
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        ASSERT_TRUE(LoadLayout(Ctrls(ButtonCtrl("Button", "btn", 0, c.extra))));
        auto* btn = FindAs<CButton>("btn");
        ASSERT_NE(btn, nullptr);
        Listen(btn, {0, 3});
        // Cleared after loading and listening, so that the comparisons below cover only what the
        // gesture itself causes.
        EventLog().clear();
        ClearMedia();
        game.notes.clear();
        // Most rows end with the pointer at 20, on the button. Parking it at 200 for one frame
        // makes the first step at 20 a real entry, which the expected "btn:3" depends on.
        MoveMouse(200, 20);
        Frame();
        Run(c.steps);
        EXPECT_EQ(btn->state, c.finalState) << c.what;
        EXPECT_EQ(btn->currentTrack, c.finalState) << c.what;
        EXPECT_EQ(EventLog(), c.events) << c.what;
        EXPECT_EQ(Sounds(), c.sounds) << c.what;
        EXPECT_EQ(game.notes, c.notes) << c.what;
        // Rest means normal, or pressed for a button of toggle kind 1. The row that ends in state
        // 2 after a toggle click is at rest, while the hover row, ending in state 1, is not.
        EXPECT_EQ(btn->IsInRestState(), c.finalState == 0 || (c.finalState == 2 && btn->toggleKind == 1))
            << c.what;
    }
}

// The press on a button and its release are the button's: the frame's click is taken by it, by name.
TEST_F(Buttons, APressAndItsReleaseAreTakenByTheButton) {
    ASSERT_TRUE(LoadLayout(Ctrls(ButtonCtrl("Button", "btn", 0))));
    MoveMouse(20, 20);
    Frame();
    // Hovering gets its own frame, and the click is cleared after it, so the owner read below can
    // come only from the press.
    input.click.Clear();
    Button(true);
    Frame();
    EXPECT_EQ(input.click.Owner(), EClickOwner::Widget);
    EXPECT_EQ(input.click.TakenBy(), "u_btn");
    // Cleared again between press and release: the owner left by the press would otherwise satisfy
    // the second pair of checks even if the release went unclaimed.
    input.click.Clear();
    Button(false);
    Frame();
    EXPECT_EQ(input.click.Owner(), EClickOwner::Widget);
    EXPECT_EQ(input.click.TakenBy(), "u_btn");
}

// A check box takes the press that toggles it, as a button does, so the room under it never takes it; a
// press beside it stays free.
TEST_F(Buttons, ACheckBoxTakesThePressThatTogglesIt) {
    ASSERT_TRUE(LoadLayout(Ctrls(ButtonCtrl("CheckBox", "box", 0))));
    auto* box = FindAs<CCheckBox>("box");
    // Both passes use the same box without reloading it, so the tap checks it and the slower press
    // and release unchecks it. The expectation is therefore a change from the value read at the
    // start of the pass, not a fixed value.
    for (const bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tap" : "press and release");
        const bool was = box->checked;
        MoveMouse(20, 20);
        Frame();
        Button(true);
        // For a tap the release is queued before the frame. Otherwise the button stays down
        // through the frame, and the owner checks that follow see the press alone.
        if (tap)
            Button(false);
        Frame();
        EXPECT_EQ(input.click.Owner(), EClickOwner::Widget);
        EXPECT_EQ(input.click.TakenBy(), "u_box");
        // The release needs a frame of its own and must be claimed too. The checked byte is
        // compared only after this, so the test does not depend on which of the two frames toggles
        // the box.
        if (!tap) {
            Button(false);
            Frame();
            EXPECT_EQ(input.click.Owner(), EClickOwner::Widget);
        }
        EXPECT_NE(box->checked, was);
        // Off the box a frame must leave the click free, first with no button event at all and
        // then with a tap.
        MoveMouse(200, 20);
        Frame();
        EXPECT_TRUE(input.click.Free());
        Button(true);
        Button(false);
        Frame();
        EXPECT_TRUE(input.click.Free()) << "a tap beside the box";
    }
}

TEST_F(Buttons, DisabledForbiddenOrInputlessButtonsDoNotReact) {
    ASSERT_TRUE(LoadLayout(Ctrls(ButtonCtrl("Button", "btn", 0))));
    auto* btn = FindAs<CButton>("btn");
    Listen(btn, {0, 3});
    struct Case {
        const char* what;
        bool enabled, allowed, input;
        int expectedState;
    };
    // A disabled button shows its own state and track. The other two rows stay normal even with
    // the pointer on the button, so they refuse the hover as well as the press.
    const Case cases[] = {{"disabled", false, true, true, BUTTON_DISABLED},
                          {"forbidden by the tutorial", true, false, true, BUTTON_NORMAL},
                          {"input switched off", true, true, false, BUTTON_NORMAL}};
    for (const Case& c : cases) {
        // The first row leaves the button disabled, so enabling it first gives each row the same
        // start before its own setting is applied.
        btn->SetEnabled(true);
        btn->SetEnabled(c.enabled);
        game.allowButtons = c.allowed;
        btn->inputEnabled = c.input;
        EventLog().clear();
        // Starting at 200 makes the move to 20 an entry that an active button would report, so the
        // empty log below means something.
        Run({{200, None}, {20, None}, {20, Down}, {20, Up}});
        EXPECT_EQ(btn->state, c.expectedState) << c.what;
        EXPECT_EQ(btn->currentTrack, c.expectedState) << c.what;
        EXPECT_TRUE(EventLog().empty()) << c.what;
    }
    // With all three switches back on, the button must return to normal by itself, without any
    // pointer movement or frame.
    game.allowButtons = true;
    btn->inputEnabled = true;
    btn->SetEnabled(true);
    EXPECT_EQ(btn->state, BUTTON_NORMAL);
    EXPECT_EQ(btn->currentTrack, 0);
}

TEST_F(Buttons, KeepPressedHoldsUntilTheReleaseAndThenNoClick) {
    ASSERT_TRUE(LoadLayout(Ctrls(ButtonCtrl("Button", "btn", 0))));
    auto* btn = FindAs<CButton>("btn");
    // Without this flag a held button drops back as soon as the pointer leaves it. With it, the
    // button stays pressed through both frames away from it, and the release at 300 only ends the
    // press.
    btn->keepPressed = true;
    // Only event 0 is listened to, so the hover at 20 stays out of the log and an empty log proves
    // there was no click.
    Listen(btn, {0});
    Run({{20, None}, {20, Down}, {200, None}, {300, None}});
    EXPECT_EQ(btn->state, BUTTON_PRESSED);
    Run({{300, Up}});
    EXPECT_EQ(btn->state, BUTTON_NORMAL);
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(Buttons, HitShapes) {
    ASSERT_TRUE(LoadLayout(Ctrls(
        ButtonCtrl("Button", "circle", 0) +
        Ctrl("<type>Button</type><name>box</name><pos x=\"100\" y=\"0\"/><width>40</width><height>40</height>"
             "<sprites><spt>none</spt></sprites><subtype>box</subtype><client_width>10</"
             "client_width><client_height>5</client_height>") +
        Ctrl("<type>Button</type><name>odd</name><pos x=\"200\" "
             "y=\"0\"/><width>40</width><height>40</height>"))));
    auto* circle = FindAs<CButton>("circle");
    struct Case {
        CButton* button;
        float x, y;
        bool hit;
    };
    auto* box = FindAs<CButton>("box");
    // The circle has its centre at (20, 20) and radius 20, edge included: x = 40 is at distance 20
    // and hits, 41 misses, and (2, 2) is about 25.5 away. The box is tested by its 10 x 5 client
    // rectangle from (100, 0), far edges included, so (110, 5) hits while 111 or y = 6 misses.
    const Case cases[] = {
        {circle, 20, 20, true}, {circle, 39, 20, true},  {circle, 2, 2, false},
        {circle, 40, 20, true}, {circle, 41, 20, false}, {box, 100, 0, true},
        {box, 110, 5, true},    {box, 111, 5, false},    {box, 105, 6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.button->HitTest(c.x, c.y), c.hit) << c.button->name << " " << c.x << "," << c.y;
    // A button without any track is never hit.
    auto* odd = FindAs<CButton>("odd");
    EXPECT_FALSE(odd->HitTest(220, 20));
    // A shape number the hit test does not know hits nothing, even at the centre that hit a moment
    // ago.
    circle->hitShape = 7;
    EXPECT_FALSE(circle->HitTest(20, 20));
}

TEST_F(Buttons, AFirstFrameTestHitsByTheFirstLookWhateverTheCurrentOne) {
    // Box buttons whose sprites do not exist are hit by their second rectangle once they have a look to
    // test; "first" tests its first look, "current" the look it shows.
    const std::string box = "<width>40</width><height>40</height><subtype>box</subtype>"
                            "<client_width>10</client_width><client_height>5</client_height>";
    // All three buttons lie at (0, 0), so one point can be put to each of them. HitTest is called
    // directly and no frame runs, so their overlap has no effect.
    ASSERT_TRUE(LoadLayout(
        Ctrls(Ctrl("<type>Button</type><name>current</name><pos x=\"0\" y=\"0\"/>"
                   "<sprites><spt>n0</spt><spt>n1</spt></sprites>" +
                   box) +
              Ctrl("<type>Button</type><name>first</name><pos x=\"0\" y=\"0\"/>"
                   "<sprites><spt>n0</spt><spt>n1</spt></sprites><first_frame_test>1</first_frame_test>" +
                   box) +
              Ctrl("<type>Button</type><name>bare</name><pos x=\"0\" "
                   "y=\"0\"/><first_frame_test>1</first_frame_test>" +
                   box))));
    auto* current = FindAs<CButton>("current");
    auto* first = FindAs<CButton>("first");
    ASSERT_TRUE(first->firstFrameTest);
    ASSERT_FALSE(current->firstFrameTest);
    // The last two rows separate the buttons: track 9 or frame -1 leaves nothing to test for the
    // button that uses its current look, while the first-frame button ignores both values.
    struct Case {
        const char* what;
        int track, frame;
        bool currentHit, firstHit;
    } cases[] = {
        {"the first look shown", 0, 0, true, true},
        {"another look shown", 1, 0, true, true},
        {"a look that does not exist", 9, 0, false, true},
        {"no frame of the look", 0, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CButton* button : {current, first}) {
            button->currentTrack = c.track;
            button->currentFrame = c.frame;
        }
        EXPECT_EQ(current->HitTest(5, 2), c.currentHit);
        EXPECT_EQ(first->HitTest(5, 2), c.firstHit);
        EXPECT_FALSE(first->HitTest(11, 2)) << "outside the rectangle";
    }
    EXPECT_FALSE(FindAs<CButton>("bare")->HitTest(5, 2)) << "a button without any look is never hit";
}

TEST_F(Buttons, CheckBoxesToggleAndKeepOneCheckedPerRadioSet) {
    // The values 1 and 7 still form a single set: checking r2 unchecks r1. Only the box without
    // the tag stands outside the rule.
    ASSERT_TRUE(LoadLayout(Ctrls(ButtonCtrl("CheckBox", "r1", 0, "<mutex>1</mutex>") +
                                 ButtonCtrl("CheckBox", "r2", 100, "<mutex>7</mutex>") +
                                 ButtonCtrl("CheckBox", "r3", 200, "<mutex>1</mutex>") +
                                 ButtonCtrl("CheckBox", "free", 300))));
    auto* r1 = FindAs<CCheckBox>("r1");
    auto* r2 = FindAs<CCheckBox>("r2");
    auto* r3 = FindAs<CCheckBox>("r3");
    auto* free = FindAs<CCheckBox>("free");
    for (CBaseGui* w : {static_cast<CBaseGui*>(r1), static_cast<CBaseGui*>(r2), static_cast<CBaseGui*>(r3),
                        static_cast<CBaseGui*>(free)})
        Listen(w, {0, 3});
    EXPECT_EQ(r1->hitShape, 0);
    EXPECT_EQ(r1->toggleKind, 1);

    // The free box is checked first, so the later clicks inside the set show that they leave it
    // alone.
    ClickAt(320, 20);
    ClickAt(20, 20);
    EXPECT_TRUE(free->checked);
    EXPECT_TRUE(r1->checked);
    ClickAt(120, 20);
    EXPECT_TRUE(r2->checked);
    EXPECT_FALSE(r1->checked);
    // The box unchecked by the rule also gets its normal look back, although it was not clicked
    // itself.
    EXPECT_EQ(r1->state, BUTTON_NORMAL);
    EXPECT_TRUE(free->checked);
    ClickAt(220, 20);
    EXPECT_TRUE(r3->checked);
    EXPECT_FALSE(r2->checked);
    // Events: hover and toggle of each clicked box only; no event for the boxes the radio rule unchecked.
    EXPECT_EQ(EventLog(),
              (std::vector<std::string>{"free:3", "free:0", "r1:3", "r1:0", "r2:3", "r2:0", "r3:3", "r3:0"}));

    // Unchecking never changes the others.
    EventLog().clear();
    // The pointer is already on r3, so only the toggle is logged and no new hover. The set may end
    // up with no box checked at all.
    ClickAt(220, 20);
    EXPECT_FALSE(r3->checked);
    EXPECT_FALSE(r1->checked);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"r3:0"}));

    // A disabled partner keeps its checked byte.
    r1->SetChecked(true);
    // Disabling comes after checking. While r1 is disabled the radio rule passes it by, so r1 and
    // r2 are both checked for a while, and enabling r1 again does not settle that. SetChecked
    // itself reports no event.
    r1->SetEnabled(false);
    EXPECT_EQ(r1->state, BUTTON_DISABLED);
    EventLog().clear();
    r2->SetChecked(true);
    EXPECT_TRUE(r1->checked);
    EXPECT_TRUE(EventLog().empty());
    r1->SetEnabled(true);
    EXPECT_EQ(r1->state, BUTTON_NORMAL);
    EXPECT_TRUE(r1->checked);

    // A tap (press and release within one frame) toggles a box as a click does, each time.
    for (bool checkedAfter : {false, true}) {
        // The free box has been checked since its first click, so the first tap unchecks it and
        // the second checks it. Only the last event is compared, because the first tap also brings
        // the pointer onto the box.
        EventLog().clear();
        MoveMouse(320, 20);
        Button(true);
        Button(false);
        Frame();
        EXPECT_EQ(free->checked, checkedAfter);
        EXPECT_EQ(EventLog().back(), "free:0");
    }
}

// Tearing a box down releases it as a widget: it neither toggles nor reports a click, and it leaves the
// manager's list of widgets.
TEST_F(Buttons, ACheckBoxTornDownNeitherTogglesNorReportsAClick) {
    ASSERT_TRUE(LoadLayout(Ctrls(ButtonCtrl("CheckBox", "box", 0))));
    auto* box = FindAs<CCheckBox>("box");
    Listen(box, {0});
    // The number is copied before the release, because it is the key for looking the box up in the
    // manager afterwards.
    const int number = box->number;
    ASSERT_NE(g_GuiManager.widgets.find(number), g_GuiManager.widgets.end());
    static_cast<CBaseGui*>(box)->Release(); // as the manager tears its widgets down
    EXPECT_FALSE(box->checked);
    EXPECT_TRUE(EventLog().empty());
    EXPECT_EQ(g_GuiManager.widgets.find(number), g_GuiManager.widgets.end());
}

TEST_F(Buttons, AKeptBoxIgnoresClicksAndAPressLeftEarlyRestoresTheLook) {
    ASSERT_TRUE(LoadLayout(Ctrls(ButtonCtrl("CheckBox", "box", 0, "<press_sound>tick</press_sound>"))));
    auto* box = FindAs<CCheckBox>("box");
    Listen(box, {0});
    // The flag stops a checked box from being unchecked, not an unchecked one from being checked:
    // the first click works, the second changes nothing and logs nothing, which leaves one
    // "box:0".
    box->SetKeepChecked(true);
    ClickAt(20, 20);
    EXPECT_TRUE(box->checked);
    ClickAt(20, 20);
    EXPECT_TRUE(box->checked);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"box:0"}));
    box->SetKeepChecked(false);
    ClickAt(20, 20);
    EXPECT_FALSE(box->checked);

    EventLog().clear();
    ClearMedia();
    // The clicks above left the pointer on the box, so it goes out to 200 first and then enters
    // afresh before the press.
    Run({{200, None}, {20, None}, {20, Down}});
    EXPECT_EQ(box->state, BUTTON_PRESSED);
    // The box has no hover sound: hovering plays nothing, the press plays its own sound.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"tick"}));
    // Leaving with the button held restores the look at once. The release outside then neither
    // toggles the box nor logs a click.
    Run({{200, None}});
    EXPECT_EQ(box->state, BUTTON_NORMAL);
    Run({{200, Up}});
    EXPECT_FALSE(box->checked);
    EXPECT_TRUE(EventLog().empty());
}
