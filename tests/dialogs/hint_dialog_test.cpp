// The tutorial's balloon "hint_splash": the look a step hands it through the tutorial's balloon adapter,
// opening and closing, the kill-tutorial box, the first two frames and conversations that hide it.
#include "controller/hint_behavior_manager.h"
#include "dialogs/hint_dialog.h"
#include "dialogs_fixture.h"
#include "gui/check_box.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"

#include <cstdlib>

namespace {

// Records the game-channel events fired with their source.
std::vector<std::pair<int, void*>>& GameEvents() {
    // The list lives inside a function so that the plain callback below, which has no object to
    // write to, can reach it. It outlasts a single test, so SetUp empties it before the balloon is
    // touched.
    static std::vector<std::pair<int, void*>> events;
    return events;
}
// The event number arrives packed in the pointer's value. It is converted back to an integer and
// must not be dereferenced; the source is kept as a bare address for comparison only.
void NoteGameEvent(void* source, void* event) {
    GameEvents().push_back({static_cast<int>(reinterpret_cast<intptr_t>(event)), source});
}

// Gives each test a closed-over world of its own: a fresh profile, a layout holding the balloon
// and an empty conversation dialog, and a listener that records game event 7. The tests open the
// balloon through the adapter from GetTutorialBalloon() with the look from Step(), then read the
// balloon's fields, its draw records or the recorded events.
class HintDialogTest : public DialogsTest {
protected:
    // Order matters here: the dialog class is registered before the layout that names it is
    // loaded, and the data folder and game names are set before the path is reset and a profile is
    // created under them. A failed ASSERT in SetUp keeps the test body from running, so the tests
    // use balloon without checking it again.
    void SetUp() override {
        DialogsTest::SetUp();
        RegisterHintDialog();
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Balloon";
        ResetGamePath();
        g_ProfileManager.Reset();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Tester", "Recruit"));
        g_ProfileManager.SelectProfile(L"Tester");
        GameEvents().clear();
        std::string children = Ctrl("<type>Text</type><name>text_desc</name><font_name>main</font_name>") +
                               Ctrl("<type>CheckBox</type><name>ch_kill_tutorial</name><width>10</width>"
                                    "<height>10</height>");
        // All four buttons exist in the layout although Step() asks for two of them, so that a
        // test can see the other two being hidden.
        for (const char* name : {"button_ok", "button_yes", "button_no", "button_skip"})
            children += Ctrl(std::string("<type>Button</type><name>") + name +
                             "</name><sprites><spt>a</spt><spt>b</spt><spt>c</spt><spt>d</spt><spt>e</spt>"
                             "</sprites><width>10</width><height>10</height>");
        // The conversation dialog has no children; it is needed only to be opened and closed over
        // the balloon.
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CHintDialog", "hint_splash", children) +
                                     DialogCtrl("CXDialog", "dialog_dialogs", ""))));
        balloon = FindAs<CHintDialog>("hint_splash");
        ASSERT_NE(balloon, nullptr);
        ASSERT_NE(GetTutorialBalloon(), nullptr);
        // Registered for any source, because the tests want to learn who fired the event and not
        // just that it came.
        g_GuiEventRegistry.RegisterAnySource(GUI_CHANNEL_GAME, 7, reinterpret_cast<void*>(intptr_t{7}),
                                             &NoteGameEvent);
    }
    // The profile and the game path are globals, so both are dropped here and the next test builds
    // its own.
    void TearDown() override {
        g_ProfileManager.Reset();
        ResetGamePath();
        DialogsTest::TearDown();
    }

    // Every position and number differs from the others, so a value copied into the wrong field
    // shows up in the comparison. The no and skip buttons are left as the descriptor's defaults,
    // which the tests expect to mean hidden.
    THintStep Step() {
        THintStep step;
        THintDesc& d = step.desc.hint_desc;
        d.back_positions = qelVector(100, 50);
        d.image_local_pos = qelVector(7, 8);
        d.check_positions = qelVector(3, 4);
        d.text_local_pos = qelVector(20, 30);
        // The fractions are deliberate: the text's rectangle is expected to be 120 by 40, so the
        // size is cut and not rounded, which would give 121.
        d.text_width = 120.9f;
        d.text_height = 40.2f;
        d.ok_button = true;
        d.ok_button_pos = qelVector(60, 70);
        d.yes_button = true;
        d.yes_button_pos = qelVector(10, 70);
        d.array_pos = qelVector(300, 200);
        d.array_rotate = 1.5f;
        d.range_arrow_modulations = 6.0f;
        d.coeff_speed_arrow_modulations = 0.2f;
        d.upper_gui = true;
        // BackDraws() looks for this same sprite, so the two names must stay equal.
        step.backSprite = globalResources->GetSprite("select");
        return step;
    }
    // Counts how often the background was drawn since the records began. Nothing clears them
    // between frames, so the callers compare running totals.
    int BackDraws() const {
        const qelSprite* back = globalResources->GetSprite("select");
        int n = 0;
        for (const TGuiDrawRecord& r : draws.records)
            n += r.kind == TGuiDrawRecord::Sprite && r.sprite == back;
        return n;
    }

    CHintDialog* balloon = nullptr;
};

TEST_F(HintDialogTest, StepLookReachesTheBalloonThroughTheAdapter) {
    ITutorialBalloon& adapter = *GetTutorialBalloon();
    EXPECT_TRUE(adapter.Exists());
    // The last argument is what waitsForButtons is checked against below.
    adapter.Show(Step(), L"Open the box", true);

    EXPECT_TRUE(balloon->visible);
    EXPECT_TRUE(balloon->enabled);
    EXPECT_TRUE(balloon->IsTopDrawPass());
    EXPECT_TRUE(balloon->waitsForButtons);
    EXPECT_EQ(balloon->homePos, qelVector(100, 50));
    EXPECT_EQ(balloon->pictureOffset, qelVector(7, 8));
    EXPECT_EQ(balloon->arrowBase, qelVector(300, 200));
    EXPECT_FLOAT_EQ(balloon->arrowAngle, 1.5f);
    EXPECT_FLOAT_EQ(balloon->arrowAmplitude, 6.0f);
    EXPECT_FLOAT_EQ(balloon->arrowSpeed, 0.2f);
    auto* text = dynamic_cast<CText*>(balloon->FindChild("text_desc"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, L"Open the box");
    EXPECT_EQ(text->position, qelVector(20, 30));
    EXPECT_EQ(text->rect.width, 120);
    EXPECT_EQ(text->rect.height, 40);
    EXPECT_EQ(balloon->FindChild("ch_kill_tutorial")->position, qelVector(3, 4));
    struct Row {
        const char* name;
        bool shown;
    };
    // Visibility and enabling are checked together, since a button the step did not ask for must
    // be neither seen nor usable.
    for (const Row& row : {Row{"button_ok", true}, Row{"button_yes", true}, Row{"button_no", false},
                           Row{"button_skip", false}}) {
        CBaseGui* button = balloon->FindChild(row.name);
        EXPECT_EQ(button->visible, row.shown) << row.name;
        EXPECT_EQ(button->enabled, row.shown) << row.name;
    }
    EXPECT_EQ(balloon->FindChild("button_ok")->position, qelVector(60, 70));
    // The adapter tells controls apart by name: the same widget matches its own name and no other
    // button's.
    EXPECT_TRUE(adapter.IsControl(balloon->FindChild("button_ok"), "button_ok"));
    EXPECT_FALSE(adapter.IsControl(balloon->FindChild("button_ok"), "button_yes"));

    adapter.Hide();
    EXPECT_FALSE(balloon->visible);
    EXPECT_FALSE(balloon->enabled);
    EXPECT_TRUE(GameEvents().empty()) << "an unticked box leaves the tutorial running";
    EXPECT_TRUE(g_ProfileManager.GetCurrentProfile()->progress.tutorial_on);
}

TEST_F(HintDialogTest, ClosingWithTheKillBoxTickedStopsTheTutorial) {
    GetTutorialBalloon()->Show(Step(), L"", false);
    // The box is ticked after Show and before Close, because its state is what decides at closing
    // whether the tutorial goes on.
    dynamic_cast<CCheckBox*>(balloon->FindChild("ch_kill_tutorial"))->SetChecked(true);
    balloon->Close(true);
    EXPECT_FALSE(g_ProfileManager.GetCurrentProfile()->progress.tutorial_on);
    // The size is asserted first because the next line reads element 0; it also shows that the
    // event is fired once and not repeated.
    ASSERT_EQ(GameEvents().size(), 1u);
    EXPECT_EQ(GameEvents()[0].second, balloon);
}

TEST_F(HintDialogTest, WithoutAProfileTheBalloonStaysOpen) {
    GetTutorialBalloon()->Show(Step(), L"", false);
    // The profile goes away only after the balloon is open, so it is the closing alone that meets
    // a missing profile and leaves the balloon as it is.
    g_ProfileManager.Reset();
    GetTutorialBalloon()->Hide();
    EXPECT_TRUE(balloon->visible);
}

TEST_F(HintDialogTest, HiddenForTwoFramesAndWhileAConversationShows) {
    GetTutorialBalloon()->Show(Step(), L"", false);
    balloon->Render();
    balloon->Render();
    EXPECT_EQ(BackDraws(), 0);
    // The third render is the first to draw: the total goes from 0 to 1.
    balloon->Render();
    EXPECT_EQ(BackDraws(), 1);
    FindAs<CXDialog>("dialog_dialogs")->Open();
    balloon->Render();
    EXPECT_EQ(BackDraws(), 1);
    FindAs<CXDialog>("dialog_dialogs")->Close(true);
    // Drawing resumes on the very next frame, so a conversation does not start the two hidden
    // frames over as a new opening does.
    balloon->Render();
    EXPECT_EQ(BackDraws(), 2);
    // Opening again starts the two hidden frames over.
    balloon->Close(true);
    balloon->Open();
    balloon->Render();
    EXPECT_EQ(BackDraws(), 2);
}

TEST_F(HintDialogTest, NeverTakesTheMouseAndResetClosesIt) {
    GetTutorialBalloon()->Show(Step(), L"", false);
    // The point lies 10 units inside the balloon's home of 100, 50, so the miss is a refusal and
    // not a matter of place.
    EXPECT_FALSE(balloon->HitTest(110, 60));
    EXPECT_TRUE(balloon->IsModeless());
    // A point off the background is outside the balloon.
    EXPECT_FALSE(GetTutorialBalloon()->ContainsPoint(10, 10));
    // Both arrow fields are moved away from their resting values first; otherwise the checks after
    // Reset() could pass without it doing anything.
    balloon->arrowPos = qelVector(0, 0);
    balloon->arrowOutward = false;
    GetTutorialBalloon()->Reset();
    EXPECT_FALSE(balloon->visible);
    EXPECT_TRUE(balloon->arrowOutward);
    EXPECT_EQ(balloon->arrowPos, balloon->arrowBase);
}

// The balloon is drawn at its home place, and its shown buttons take their clicks there, from the frame it is
// first drawn on: the yes button (at 10, 70 in a balloon whose home is 100, 50) is pressed at 110, 120 and
// not at the balloon's own layout place; the play screen finds the button under the pointer, and nothing
// under the rest of the balloon or under a hidden button's place.
TEST_F(HintDialogTest, ItsButtonsTakeTheirClicksWhereTheyAreDrawn) {
    GetTutorialBalloon()->Show(Step(), L"Shall I?", true);
    CBaseGui* yes = balloon->FindChild("button_yes");
    Listen(yes, {GUI_EVENT_CLICK});
    // Two frames are hidden and the third is drawn, which is when the buttons take their home
    // places.
    Frames(3);

    // The extra 2 puts the pointer just inside the button's 10 by 10 square.
    ClickAt(10 + 2, 70 + 2);
    EXPECT_TRUE(EventLog().empty()) << "the layout's own place is not where the button is drawn";
    ClickAt(110 + 2, 120 + 2);
    ASSERT_EQ(EventLog().size(), 1u);
    EXPECT_EQ(EventLog()[0], "button_yes:" + std::to_string(GUI_EVENT_CLICK));

    CBaseGui* found = nullptr;
    ASSERT_TRUE(g_GuiManager.FindWidgetAtPointTop(112, 122, 2, &found));
    EXPECT_EQ(found, yes);
    EXPECT_FALSE(g_GuiManager.FindWidgetAtPointTop(105, 55, 2, &found))
        << "the balloon itself takes no click";
    // The ok button covers 160 to 170 across, so 210 lies well to its right at the same height.
    EXPECT_FALSE(g_GuiManager.FindWidgetAtPointTop(100 + 60 + 50, 50 + 70 + 2, 2, &found))
        << "past the ok button";
    EXPECT_FALSE(g_GuiManager.FindWidgetAtPointTop(12, 72, 2, &found));
    GetTutorialBalloon()->Hide();
    EXPECT_FALSE(g_GuiManager.FindWidgetAtPointTop(112, 122, 2, &found)) << "a closed balloon has no buttons";
}

} // namespace
