// The controller's frame services with scripted fake games: the time display's segments, the after-level
// state, mini-game windows finishing and opening from the update, the global-object counters reaching the
// profile, the tutorial gating buttons and the release carrying the play time into the profile.
#include "controller_fixture.h"

#include "controller/controller_adapters.h"
#include "controller/controller_callbacks.h"
#include "controller/game_preloader.h"
#include "controller/global_object_counters.h"
#include "controller/hint_behavior_manager.h"
#include "controller/mini_game_windows.h"
#include "engine/qel_sprite.h"
#include "fixtures/controller_state.h"
#include "gui/button.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_interface.h"
#include "gui/inventory.h"
#include "gui/level_end_window.h"
#include "gui/xdialog.h"
#include "profiles/achievements.h"
#include "schemas/scene_layout.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/sprite_world_object.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>

namespace {

class ControllerFrameTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        g_GuiManager.Reset();
        ResetTutorialNotes();
    }
    void TearDown() override {
        controller.reset();
        g_MiniGameWindows.Reset();
        g_HintBehaviorManager.Reset();
        g_GamePreloader.Reset();
        SetSceneLayoutReader(nullptr);
        ResetTutorialNotes();
        g_GuiManager.Reset();
        ControllerTest::TearDown();
    }
    // A widget of the play screen's layer, owned by the GUI manager from here on.
    template <class W> W* AddWidget(const char* name) {
        auto* widget = new W();
        widget->name = name;
        g_GuiManager.layers[2]->controls.push_back(widget);
        return widget;
    }
    // The profile's saved state of sub-location 0 (made here: the profile's own storing needs the games).
    TSavedGameState& SubLocationState() { return Profile().progress.sub_location_states[0]; }

    // The right-hand menu's children (outlives the menu, which the GUI manager deletes).
    CInterface menuChildren;
};

// A match-3 level's end opens the level-end window with the whole seconds left of the time limit as its
// bonus (none once the limit is used up or without one), the level's points and the time played; the bonus
// also goes to the score counter's second total.
TEST_F(ControllerFrameTest, TheLevelEndWindowShowsTheBonusLeftOfTheTimeLimitTheScoreAndTheTimePlayed) {
    MakeProfile();
    g_GameParams.no_end_dialog = false;
    struct Case {
        const char* what;
        float limit, elapsed;
        int bonus;
    } cases[] = {
        {"time left", 300.0f, 100.6f, 199},
        {"under a second left", 300.0f, 299.5f, 0},
        {"the limit just used up", 300.0f, 300.0f, 0},
        {"over the limit", 300.0f, 420.25f, 0},
        {"no limit", 0.0f, 42.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_GuiManager.Reset();
        auto* splash = AddWidget<LevelEndWindow>("exit_splash");
        splash->visible = false;
        UseLocation({Game(0), Game(1)});
        controller->StartGame(0, 0, false, false, false, false);
        Current()->match3 = true;
        Current()->timeLimit = c.limit;
        Current()->elapsed = c.elapsed;
        g_ScoreCounter.AddPoints(1234, true);
        g_ScoreCounter.total = 10;
        controller->ShowLevelEndSplash();
        EXPECT_TRUE(splash->visible);
        EXPECT_EQ(splash->bonus, c.bonus);
        EXPECT_EQ(splash->score, 1234);
        EXPECT_FLOAT_EQ(splash->time, c.elapsed);
        EXPECT_EQ(g_ScoreCounter.total, 10 + c.bonus);
    }
}

// A game left with its results pending opens the level-end window with neither bonus nor score, only the
// time played; a window of another class is opened as it is.
TEST_F(ControllerFrameTest, ResultsPendingShowTheTimePlayedAlone) {
    MakeProfile();
    UseLocation({Game(0), Game(1)});
    controller->StartGame(0, 0, false, false, false, false);
    auto* splash = AddWidget<LevelEndWindow>("exit_splash");
    splash->visible = false;
    Current()->timeLimit = 300.0f;
    Current()->elapsed = 75.5f;
    g_ScoreCounter.AddPoints(500, true);
    controller->state = StateLevelEnd;
    controller->resultsPending = true;
    Step(0.0f);
    EXPECT_EQ(controller->state, StateExitSplash);
    EXPECT_TRUE(splash->visible);
    EXPECT_EQ(splash->bonus, 0);
    EXPECT_EQ(splash->score, 0);
    EXPECT_FLOAT_EQ(splash->time, 75.5f);
}

// A scene object whose conversation shows waits for the conversation dialog to close; then the running
// game shows its close-up and the object moves on by one state, once. An object gone meanwhile is forgotten.
TEST_F(ControllerFrameTest, ATalkingObjectMovesOnOnceItsConversationHasClosed) {
    UseLocation({Game(0)});
    controller->StartGame(0, 0, false, false, false, false);
    ASSERT_NE(Current(), nullptr);
    auto* conversation = AddWidget<CXDialog>("dialog_dialogs_obj");
    auto* talker = new CSpriteWorldObject();
    g_worldObjectManager.fields[0].objects.insert(talker);
    auto closeUps = [] { return std::count(FakeGame::log.begin(), FakeGame::log.end(), "close-up game0"); };

    conversation->SetEnabled(true);
    g_PlayState.pendingCloseUpObject = talker;
    Step(0.1f, 3);
    EXPECT_EQ(talker->state_index, 0) << "the conversation still shows";
    EXPECT_EQ(closeUps(), 0);
    conversation->SetEnabled(false);
    Step(0.1f);
    EXPECT_EQ(talker->state_index, 1);
    EXPECT_EQ(closeUps(), 1);
    EXPECT_EQ(g_PlayState.pendingCloseUpObject, nullptr);
    Step(0.1f, 3);
    EXPECT_EQ(talker->state_index, 1) << "once";

    // Deleted while its conversation showed: nothing is asked of it.
    g_worldObjectManager.fields[0].objects.erase(talker);
    delete talker;
    g_PlayState.pendingCloseUpObject = talker;
    Step(0.1f);
    EXPECT_EQ(g_PlayState.pendingCloseUpObject, nullptr);
    EXPECT_EQ(closeUps(), 1);
}

TEST_F(ControllerFrameTest, TimerSegmentsFadeOnceTheFillPassesThemAndAreRemoved) {
    MakeProfile();
    g_GameParams.time_pos = qelVector(0.0f, 100.0f);
    qelSprite sprite(0, 0.0f, 0.0f, 10.0f, 50.0f);
    TGame timed = Game(0);
    timed.level_time = 100;
    UseLocation({timed});
    controller->spriteTimeGreen = &sprite;
    // Without a game the display is full: its fill limit is the top of the sprite (y 100).
    TTimerSegment above;
    above.y = 90.0f;
    above.alpha = 255.0f;
    above.target = qelVector(0.0f, 90.0f);
    TTimerSegment below = above;
    below.y = 120.0f;
    below.target = qelVector(0.0f, 120.0f);
    below.alpha = 0.0f;
    controller->timerSegments = {above, below};
    Step(0.1f);
    ASSERT_EQ(controller->timerSegments.size(), 2u);
    EXPECT_EQ(controller->timerSegments[0].phase, 1);
    EXPECT_NEAR(controller->timerSegments[0].alpha, 255.0f - 85.0f, 0.5f);
    EXPECT_EQ(controller->timerSegments[1].phase, 0);
    EXPECT_NEAR(controller->timerSegments[1].alpha, 70.0f, 0.5f);
    Step(0.1f, 3);
    ASSERT_EQ(controller->timerSegments.size(), 1u) << "the faded segment is removed";
    EXPECT_FLOAT_EQ(controller->timerSegments[0].y, 120.0f);
    EXPECT_NEAR(controller->timerSegments[0].alpha, 255.0f, 0.5f);

    // Half the level time used: the limit moves down to 125 and the lower segment fades as well.
    controller->StartGame(0, 0, false, false, false, false);
    Current()->elapsed = 50.0f;
    Step(0.1f, 4);
    EXPECT_TRUE(controller->timerSegments.empty());

    // The relax mode keeps the display full.
    Profile().settings.relax_mode = true;
    controller->timerSegments = {below};
    Step(0.1f);
    EXPECT_EQ(controller->timerSegments[0].phase, 0);
}

TEST_F(ControllerFrameTest, TheAfterLevelStateWaitsThenShowsTheSplashAtOnceOrBehindTheFade) {
    MakeProfile();
    struct Case {
        const char* returnBackground;
        bool throughFade;
    };
    // The game returns to game 1; the splash (taken as OK for a game that is not match-3) starts it.
    const Case cases[] = {{"hall", false}, {"garden", true}};
    for (const Case& c : cases) {
        TGame finished = Game(0);
        finished.Backgrounds = {"hall"};
        finished.return_to_game_n = 1;
        TGame back = Game(1);
        back.Backgrounds = {c.returnBackground};
        UseLocation({finished, back});
        controller->WireWidgets();
        controller->StartGame(0, 0, false, false, false, false);
        ASSERT_EQ(g_PlayState.currentGameN, 0);
        SubLocationState().number_set.clear();
        controller->state = StateAfterLevel;

        // An open dialog and objects still flying hold the state.
        CXDialog dialog;
        dialog.name = "menu_dialog";
        AddOpenDialog(&dialog);
        Step(0.01f);
        EXPECT_EQ(controller->state, StateAfterLevel);
        RemoveOpenDialog(&dialog);
        Current()->inFlight = 1;
        Step(0.01f);
        EXPECT_EQ(controller->state, StateAfterLevel);
        EXPECT_EQ(g_PlayState.currentGameN, 0);
        Current()->inFlight = 0;

        Step(0.01f);
        EXPECT_TRUE(SubLocationState().number_set.count(0)) << "the finished game is recorded";
        if (!c.throughFade) {
            EXPECT_EQ(g_PlayState.currentGameN, 1) << c.returnBackground;
            continue;
        }
        EXPECT_EQ(g_PlayState.pendingEndAction, 6);
        EXPECT_EQ(g_PlayState.currentGameN, 0);
        Step(0.1f, 2);
        EXPECT_EQ(g_PlayState.currentGameN, 0) << "still fading";
        Step(0.1f, 30);
        EXPECT_EQ(g_PlayState.currentGameN, 1);
        EXPECT_FALSE(controller->afterDialogStarted);
    }
}

// The end of a game marked "in_lab" opens the laboratory, once in a loaded location and only for a player;
// the mark is the ending game's, also when the end moves on to another game; without the dialog the once is
// used up all the same, and a cancelled end that leads nowhere stops before the step.
TEST_F(ControllerFrameTest, AGameMarkedForTheLaboratoryOpensItAtItsEndOncePerLocation) {
    struct Case {
        const char* what;
        bool profile;
        bool firstInLab, secondInLab;
        bool finishes; // the end moves on to the next game
        bool ok;       // the level end closed with OK, else cancelled
        int translate; // the game a cancelled end goes to
        bool dialog;
        int endsIn; // the game playing afterwards
        bool opened, onceUsed;
    };
    const Case cases[] = {
        {"marked", true, true, false, false, true, -1, true, 0, true, true},
        {"not marked", true, false, false, false, true, -1, true, 0, false, false},
        {"marked, moving on to an unmarked game", true, true, false, true, true, -1, true, 1, true, true},
        {"unmarked, moving on to a marked game", true, false, true, true, true, -1, true, 1, false, false},
        {"no player", false, true, false, false, true, -1, true, 0, false, false},
        {"no laboratory dialog", true, true, false, false, true, -1, false, 0, false, true},
        {"cancelled, going to another game", true, true, false, false, false, 1, true, 1, true, true},
        {"cancelled without a game to go to", true, true, false, false, false, -1, true, 0, false, false},
    };
    // Play goes on in the won game unless it leads to another one (a room of the demo's kind).
    g_GameParams.global_map = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller.reset();
        g_ProfileManager.Reset();
        g_GuiManager.Reset();
        if (c.profile)
            MakeProfile();
        TGame first = Game(0), second = Game(1);
        first.in_lab = c.firstInLab;
        first.sub_game_translate = c.translate;
        second.in_lab = c.secondInLab;
        // A game before the sub-location's last one is done when it ends: play moves on. The last one stays.
        if (c.finishes || c.translate != -1)
            UseLocation({first, second});
        else
            UseLocation({first});
        CXDialog* laboratory = c.dialog ? AddWidget<CXDialog>("laboratory_dialog") : nullptr;
        if (laboratory)
            laboratory->visible = false;
        controller->StartGame(0, 0, false, false, false, false);
        ASSERT_EQ(g_PlayState.currentGameN, 0);
        controller->OnLevelEndSplashClosed(c.ok);
        EXPECT_EQ(g_PlayState.currentGameN, c.endsIn);
        if (laboratory) {
            EXPECT_EQ(laboratory->visible, c.opened);
        }
        EXPECT_EQ(g_PlayState.currentLocation.laboratory_opened, c.onceUsed);
        if (!c.opened)
            continue;
        // Once: a later end of a marked game leaves the closed laboratory closed.
        laboratory->Close(true);
        g_PlayState.currentGameDesc->in_lab = true;
        controller->OnLevelEndSplashClosed(true);
        EXPECT_FALSE(laboratory->visible);
    }
}

TEST_F(ControllerFrameTest, AFinishedWindowGameClosesAfterItsWaitAndTheQueuedWindowOpens) {
    MakeProfile();
    UseLocation({Game(0), Game(1, 5), Game(2, 7)});
    controller->StartGame(0, 0, false, false, false, false);
    ASSERT_EQ(controller->state, StatePlaying);
    SubLocationState();
    ASSERT_TRUE(controller->OpenMiniGameWindow(1, nullptr, false));
    EXPECT_TRUE(controller->HasOpenGameWindows());
    // Opened for the first time without a top view: its progress value is "in progress".
    EXPECT_EQ(controller->GetGameStateInProfile(1), 1);
    FakeGame* window = FakeGame::live.back();
    ASSERT_EQ(window->record->n, 1);

    Step(0.1f);
    EXPECT_GT(window->updates, 0) << "the window game runs with the scene";
    EXPECT_GT(controller->windowDimAlpha, 0.0f);
    EXPECT_EQ(controller->state, StatePlaying);

    // Finished (a progress value of 3): the window pass hands it to the waiting state.
    window->completed = true;
    SubLocationState().counters_a[1] = 3;
    Step(0.1f);
    EXPECT_EQ(controller->state, StateWindowFinishing);
    EXPECT_EQ(controller->windowGame, window);
    EXPECT_TRUE(Logged("subgame finished 1"));

    // A request while the window finishes waits in the queue and opens when the window has closed.
    EXPECT_FALSE(controller->OpenMiniGameWindow(2, nullptr, false));
    EXPECT_TRUE(g_MiniGameWindows.windowQueued);
    Step(0.1f);
    EXPECT_EQ(controller->state, StatePlaying);
    EXPECT_TRUE(Logged("delete game1"));
    EXPECT_EQ(g_MiniGameWindows.LiveGame(1), nullptr);
    ASSERT_NE(g_MiniGameWindows.LiveGame(2), nullptr);
    EXPECT_FALSE(g_MiniGameWindows.windowQueued);
    EXPECT_EQ(controller->windowGame, nullptr);

    // The release stores the open window and takes it down with the games.
    controller->Release();
    EXPECT_FALSE(controller->HasOpenGameWindows());
    EXPECT_TRUE(Logged("delete game2"));
}

// While a window game runs, the scene behind it holds still, and a click outside the window closes the
// window and reaches nobody else; a click on the window, a window opened to stay open, or an open dialog
// keep it.
TEST_F(ControllerFrameTest, AClickOutsideAWindowClosesItAndTheSceneBehindHoldsStill) {
    struct Case {
        const char* what;
        bool overWindow, keepOpen, dialogOpen, openedByTheClick, closes;
    } cases[] = {
        {"outside", false, false, false, false, true},
        {"on the window", true, false, false, false, false},
        {"outside a window opened to stay open", false, true, false, false, false},
        {"outside while a dialog is open", false, false, true, false, false},
        {"the click that opened the window", false, false, false, true, false},
    };
    MakeProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_GuiManager.Reset();
        g_MiniGameWindows.Reset();
        UseLocation({Game(0), Game(1, 5)});
        controller->StartGame(0, 0, false, false, false, false);
        ASSERT_EQ(controller->state, StatePlaying);
        SubLocationState();
        FakeGame* scene = Current();
        int sceneUpdates = scene->updates;
        FakeGame* window = nullptr;
        if (!c.openedByTheClick) {
            ASSERT_TRUE(controller->OpenMiniGameWindow(1, nullptr, c.keepOpen));
            window = FakeGame::live.back();
            ASSERT_NE(scene, window);
            sceneUpdates = scene->updates;
            Step(0.1f, 3);
            EXPECT_EQ(scene->updates, sceneUpdates) << "the scene holds while the window game runs";
            EXPECT_GT(window->updates, 0);
        } else {
            // The scene opens the window as it takes the click.
            Step(0.1f);
            ASSERT_TRUE(controller->OpenMiniGameWindow(1, nullptr, c.keepOpen));
            window = FakeGame::live.back();
            sceneUpdates = scene->updates;
        }

        if (c.dialogOpen) {
            auto* dialog = AddWidget<CXDialog>("some_dialog");
            dialog->Open();
            ASSERT_NE(GetTopDialog(), nullptr);
        }
        window->overWindow = c.overWindow;
        g_PlayState.windowCloseDelay = 2.0f;
        input.click.Clear();
        engine->keyTable[1] = 1; // the left button went down this frame
        Step(0.1f);
        engine->keyTable[1] = 0;
        EXPECT_EQ(scene->updates, sceneUpdates) << "the click is no miss in the scene";
        EXPECT_EQ(g_MiniGameWindows.closeRequested, c.closes);
        EXPECT_EQ(input.click.Free(), !c.closes);
        EXPECT_EQ(g_PlayState.windowCloseDelay, c.closes ? 0.0f : 2.0f);

        // Once the window is gone the scene plays on.
        controller->CloseMiniGameWindow();
        g_MiniGameWindows.closeRequested = false;
        if (c.dialogOpen)
            g_GuiManager.Reset();
        ASSERT_FALSE(controller->HasOpenGameWindows());
        Step(0.1f);
        EXPECT_GT(scene->updates, sceneUpdates);
        controller.reset();
    }
}

// A scene object with nothing of its own to draw or hit.
class PlainObject final : public CWorldObject {
public:
    void Render() override {}
    bool HitTest(float, float) override { return false; }
};

// The button to the other location views through the controller's own window services: a scene that is
// no hidden-object scene shows it, disabled while its way to a location view is shut; the way open, a
// mini-game window disables it while it is open, and the window's end asks again and enables it.
TEST_F(ControllerFrameTest, TheMoveLocationButtonFollowsTheWaysAndTheWindows) {
    MakeProfile();
    g_GameParams.default_window_width = 1024;
    TGame scene = Game(0);
    scene.back_width = 2048;
    TSubGameDesc way;
    way.clk_object = "door";
    way.state = 1;
    way.game = 2;
    scene.subgames = {way};
    TGame view = Game(2, 7);
    view.Location = true;
    UseLocation({scene, Game(1, 5), view});
    auto* button = AddWidget<CButton>("ShowMoveLocation");
    button->visible = false;
    controller->StartGame(0, 0, false, false, false, false);
    ASSERT_EQ(controller->state, StatePlaying);
    EXPECT_TRUE(button->visible);
    EXPECT_FALSE(button->enabled) << "the scene has no door yet";

    TObjectDesc desc;
    desc.type = "door";
    desc.states.resize(2);
    desc.states[1].arrow_hint_pos = {300, 200};
    PlainObject door;
    ASSERT_TRUE(door.InitFromDesc(&desc));
    g_worldObjectManager.AddField(TWorldField(), g_PlayState.currentGame->WorldKey())->objects.insert(&door);
    controller->UpdateMoveLocationButton();
    EXPECT_FALSE(button->enabled) << "the door is shut";
    door.state_index = 1;
    controller->UpdateMoveLocationButton();
    EXPECT_TRUE(button->enabled);

    SubLocationState();
    ASSERT_TRUE(controller->OpenMiniGameWindow(1, nullptr, false));
    EXPECT_FALSE(button->enabled) << "a window is open";
    FakeGame* window = FakeGame::live.back();
    window->completed = true;
    SubLocationState().counters_a[1] = 3;
    Step(0.1f);
    ASSERT_EQ(controller->state, StateWindowFinishing);
    EXPECT_TRUE(button->enabled) << "the window's end asked again";
    g_worldObjectManager.fields.clear();
    g_viewTransform = TViewTransform();
}

TEST_F(ControllerFrameTest, GlobalObjectFindsAreCountedDuringPlayAndReachTheProfile) {
    MakeProfile();
    WriteFile(
        kGlobalObjectCountersFile,
        "<Global_Objects><Object><name>coin</name><name_render>Coins</name_render><font>f.fnt</font>"
        "<pos_x>1</pos_x><pos_y>2</pos_y></Object><Object><name>gem</name><name_render>Gems</name_render>"
        "<font>f.fnt</font></Object></Global_Objects>");
    Profile().progress.global_object_text = "2|";
    UseLocation({Game(0)});
    ASSERT_TRUE(controller->LoadGlobalObjectCounters(kGlobalObjectCountersFile));
    ASSERT_EQ(controller->globalObjectFinds.entries.size(), 2u);
    EXPECT_EQ(controller->globalObjectFinds.entries[0].count, 2);
    controller->StartGame(0, 0, false, false, false, false);

    g_PlayState.pendingGlobalObjectFind = "coin";
    Step(0.1f);
    EXPECT_TRUE(g_PlayState.pendingGlobalObjectFind.empty());
    g_PlayState.pendingGlobalObjectFind = "Gem"; // names compare exactly
    Step(0.1f);
    g_PlayState.pendingGlobalObjectFind = "gem";
    Step(0.1f);
    EXPECT_EQ(controller->globalObjectFinds.entries[0].count, 3);
    EXPECT_EQ(controller->globalObjectFinds.entries[1].count, 1);

    controller->Release();
    EXPECT_EQ(Profile().progress.global_object_text, "3|1|");
    // The entries stay listed without their fonts and names.
    ASSERT_EQ(controller->globalObjectFinds.entries.size(), 2u);
    EXPECT_EQ(controller->globalObjectFinds.entries[0].font, nullptr);
    EXPECT_TRUE(controller->globalObjectFinds.entries[0].name.empty());
}

TEST_F(ControllerFrameTest, TheGameTutorialGatesTheButtonsWhileItsStepIsShown) {
    MakeProfile();
    Profile().settings.tutorial = true;
    Profile().progress.tutorial_on = true;
    WriteFile("tut/steps.xml",
              "<hint_behavior><Blocks size=\"1\"><Block><steps size=\"1\"><step>"
              "<type_action>ET_TIME</type_action><close_type>ET_BUTTON_CLICK</close_type>"
              "<param1>0.15</param1><param2>ButtonSkip</param2>"
              "<hint_desc><allow_disabled size=\"1\"><action>ButtonPause</action>"
              "</allow_disabled></hint_desc></step></steps></Block></Blocks></hint_behavior>");
    WriteFile("tut/steps.res", "<resources></resources>");
    CXDialog* balloon = AddWidget<CXDialog>("hint_splash");
    balloon->visible = false;
    TGame taught = Game(0);
    taught.hint_path_name = "tut/steps.xml";
    taught.hint_path_res = "tut/steps.res";
    UseLocation({taught, Game(1)});
    controller->StartGame(0, 0, false, false, false, false);
    ASSERT_EQ(g_HintBehaviorManager.Blocks().size(), 1u) << "the game's tutorial is loaded by its start";

    CButton skip, menu, pause;
    skip.name = "ButtonSkip";
    menu.name = "ButtonMenu";
    pause.name = "ButtonPause";
    EXPECT_TRUE(controller->IsButtonAllowed(&menu)) << "nothing is shown yet";
    Step(0.1f, 3);
    ASSERT_NE(g_HintBehaviorManager.GetCurrentStep(), nullptr);
    ASSERT_TRUE(g_HintBehaviorManager.GetCurrentStep()->shown);
    EXPECT_TRUE(balloon->visible);
    struct Case {
        CButton* button;
        bool allowed;
    };
    const Case cases[] = {{&skip, true}, {&pause, true}, {&menu, false}};
    for (const Case& c : cases)
        EXPECT_EQ(controller->IsButtonAllowed(c.button), c.allowed) << c.button->name;

    // The awaited click ends the step; every button is usable again.
    NoteButtonPressed("ButtonSkip");
    Step(0.1f);
    EXPECT_TRUE(controller->IsButtonAllowed(&menu));
    EXPECT_FALSE(balloon->visible);

    // A game without a tutorial drops the script.
    controller->StartGame(0, 1, false, false, false, false);
    EXPECT_TRUE(g_HintBehaviorManager.Blocks().empty());
}

TEST_F(ControllerFrameTest, TheFrontPassChargesTheSkipButtonByDifficultyAndFocus) {
    MakeProfile();
    UseLocation({Game(0)});
    controller->StartGame(0, 0, false, false, false, false);
    qelSprite back(0, 0.0f, 0.0f, 10.0f, 10.0f);
    qelSprite line(0, 0.0f, 0.0f, 10.0f, 10.0f);
    controller->spriteSkipBack = &back;
    controller->spriteSkipLine = &line;
    CButton* skip = AddWidget<CButton>("SkipMiniWindowBtn");
    CButton* close = AddWidget<CButton>("CloseMiniWindowBtn");
    CXDialog* menu = AddWidget<CXDialog>("menu_dialog");
    Profile().settings.skip_puzzle_button = true;
    Profile().settings.skip_recharge = 10.0f;
    g_GameParams.procent_line_int = 50.0f;
    g_GameParams.norm_level_skip_coeff = 2.0f;
    struct Case {
        int difficulty;
        bool menuOpen;
        float wait;
        float charge;
        float expectedCharge;
        float expectedWait;
    };
    // Frames of half a second: custom grows by 100 per recharge time without a cap, the others move
    // towards 100 at "procent_line_int" (twice that on normal); hard, an open menu and the wait hold it.
    const Case cases[] = {{3, false, 0.0f, 0.0f, 5.0f, -0.5f},  {3, false, 0.0f, 98.0f, 103.0f, -0.5f},
                          {0, false, 0.0f, 0.0f, 25.0f, -0.5f}, {1, false, 0.0f, 0.0f, 50.0f, -0.5f},
                          {2, false, 0.0f, 0.0f, 0.0f, 0.0f},   {0, true, 0.0f, 0.0f, 0.0f, 0.0f},
                          {0, false, 1.0f, 0.0f, 0.0f, 0.5f}};
    engine->timers[0].delta = 0.5f;
    for (const Case& c : cases) {
        Profile().settings.difficulty = c.difficulty;
        menu->visible = menu->enabled = c.menuOpen;
        skip->visible = true;
        close->visible = close->enabled = true;
        g_PlayState.skipChargePercent = c.charge;
        g_PlayState.skipWaitTimer = c.wait;
        controller->Render();
        EXPECT_NEAR(g_PlayState.skipChargePercent, c.expectedCharge, 0.01f)
            << c.difficulty << " " << c.menuOpen;
        EXPECT_NEAR(g_PlayState.skipWaitTimer, c.expectedWait, 0.01f) << c.difficulty << " " << c.menuOpen;
        // With the inventory of kind 0 the visible skip button takes the close button's place.
        EXPECT_FALSE(close->visible);
    }
    // A hidden skip button charges nothing.
    skip->visible = false;
    g_PlayState.skipChargePercent = 0.0f;
    Profile().settings.difficulty = 0;
    controller->Render();
    EXPECT_EQ(g_PlayState.skipChargePercent, 0.0f);
}

TEST_F(ControllerFrameTest, GameStartsAndFramesDriveTheAmbientSoundsAndTheNotepadButton) {
    MakeProfile();
    CBaseGui* menu = AddWidget<CBaseGui>("right_menu");
    auto* plain = new CButton();
    plain->name = "NotepadBtn";
    plain->visible = plain->enabled = false;
    auto* reading = new CButton();
    reading->name = "NotepadBtnReading";
    menuChildren.controls = {plain, reading};
    menu->AttachChildInterface(98, &menuChildren);
    TGame outdoor = Game(0);
    outdoor.Location = true;
    UseLocation({outdoor, Game(1)});
    TGame* outdoorRecord = &g_PlayState.currentLocation.Location[0].Games[0];

    // A game whose record is a location of its own brings its ambient sounds; another keeps them.
    controller->StartGame(0, 0, false, false, false, false);
    EXPECT_EQ(controller->ambient.game, outdoorRecord);
    controller->StartGame(0, 1, false, false, false, false);
    EXPECT_EQ(controller->ambient.game, outdoorRecord);

    // The first frame takes note of the notepad's pages: the plain button replaces the reading one.
    Step(0.1f);
    EXPECT_FALSE(reading->visible);
    EXPECT_TRUE(plain->visible);
    EXPECT_TRUE(plain->enabled);
    reading->visible = true;
    Step(0.1f);
    EXPECT_TRUE(reading->visible) << "no new page, nothing changes";
    Profile().progress.notepad_pages[0].push_back(3);
    Step(0.1f);
    EXPECT_FALSE(reading->visible);
    // While the toolbar is locked a new page waits.
    g_PlayState.toolbarLocked = true;
    reading->visible = true;
    Profile().progress.notepad_pages[0].push_back(4);
    Step(0.1f);
    EXPECT_TRUE(reading->visible);
    g_PlayState.toolbarLocked = false;
    Step(0.1f);
    EXPECT_FALSE(reading->visible);

    controller->Release();
    EXPECT_EQ(controller->ambient.game, nullptr);
}

bool OneFieldLayout(const TGame&, THOScene& layout) {
    layout = THOScene{};
    layout.fields.resize(1);
    return true;
}

TEST_F(ControllerFrameTest, AGameChosenOnTheMapIsPreloadedUntilAnotherGameRuns) {
    MakeProfile();
    UseLocation({Game(0), Game(1), Game(2)});
    // Without a layout reader nothing can be preloaded.
    controller->OnLocationMapChosen(1);
    EXPECT_TRUE(g_GamePreloader.preloadedGames.empty());

    SetSceneLayoutReader(&OneFieldLayout);
    controller->OnLocationMapChosen(1);
    EXPECT_EQ(g_PlayState.currentGameN, 1);
    EXPECT_EQ(g_GamePreloader.preloadedGames, std::set<int>{1});
    EXPECT_FALSE(controller->preloadOnStart);
    // A start that does not come from the map keeps only what the running game can lead to.
    controller->StartGame(0, 2, false, false, false, false);
    EXPECT_TRUE(g_GamePreloader.preloadedGames.empty());
    SetSceneLayoutReader(nullptr);
}

TEST_F(ControllerFrameTest, ReleaseCarriesThePlayAndRemainingTimeIntoTheStoredRecords) {
    MakeProfile();
    UseLocation({Game(0)});
    controller->StartGame(0, 0, false, false, false, false);
    Current()->playSeconds = 37;
    Current()->remaining = 12.0f;
    controller->Release();
    // The records the profile's state storing reads: the game's play time, the player's time left.
    EXPECT_EQ(g_PlayState.currentLocation.Location[0].Games[0].game_time, 37);
    EXPECT_EQ(g_PlayState.currentLocation.FindPlayerBlock(0)->game_time, 12);
}

TEST_F(ControllerFrameTest, AWindowsRewardItemsWaitForTheStripsRefresh) {
    MakeProfile();
    UseLocation({Game(0)});
    g_GameScreen.separateInventory = true;
    auto* inventory = AddWidget<CInventory>("inventory");
    CControllerWindowHost windows(*controller);
    windows.AddInventoryItem("coin");
    EXPECT_NE(FindNamedCounter(Profile().progress.GetInventoryState(g_PlayState.currentPlayer).items, "coin"),
              nullptr);
    EXPECT_EQ(inventory->pendingRefreshName, "coin");
    inventory->pendingRefreshName.clear();
    windows.RemoveInventoryItem("coin");
    EXPECT_EQ(FindNamedCounter(Profile().progress.GetInventoryState(g_PlayState.currentPlayer).items, "coin"),
              nullptr);
    EXPECT_EQ(inventory->pendingRefreshName, "coin");
    g_GameScreen.separateInventory = false;
}

TEST_F(ControllerFrameTest, AClickedMapSpotStartsItsSubLocationAndThePassStartsTheLastOne) {
    // Two sub-locations, 0 and 1; the player last played in 0 and the map's spot click noted 1.
    struct Case {
        bool clicked;
        bool mapMode;
        int expected;
    };
    MakeProfile();
    for (const Case& c :
         {Case{true, false, 1}, Case{false, false, 0}, Case{false, true, 1}, Case{true, true, 1}}) {
        UseLocation({Game(0), Game(1)}, 1);
        Profile().progress.sub_location = 0;
        Profile().progress.GetInventoryState(g_PlayState.currentPlayer).return_sub_location = 1;
        g_GameParams.global_map = c.mapMode;
        controller->OnLocationMapChosen(1, c.clicked);
        g_GameParams.global_map = false;
        EXPECT_EQ(g_PlayState.currentSubLocationN, c.expected)
            << (c.clicked ? "clicked" : "passed") << (c.mapMode ? " in the map mode" : "");
        EXPECT_EQ(g_PlayState.currentGameN, 1);
    }
}

TEST_F(ControllerFrameTest, AMapClosedWithoutAChoiceStartsNoGame) {
    MakeProfile();
    UseLocation({Game(0), Game(1)});
    controller->OnLocationMapChosen(-1);
    EXPECT_EQ(g_PlayState.currentGame, nullptr);
    EXPECT_EQ(g_PlayState.currentGameN, -1);
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(FakeGame::log.empty());
    // A real choice still starts its game.
    controller->OnLocationMapChosen(1);
    EXPECT_EQ(g_PlayState.currentGameN, 1);
    EXPECT_NE(g_PlayState.currentGame, nullptr);
}

} // namespace

TEST_F(ControllerFrameTest, AFinishedReplayInFreeSearchDeletesItsWindowGameBeforeTheMainMenu) {
    MakeProfile();
    UseLocation({Game(0), Game(1, 5), Game(2, 7)});
    controller->StartGame(0, 0, false, false, false, false);
    SubLocationState();
    ASSERT_TRUE(controller->OpenMiniGameWindow(1, nullptr, false));
    FakeGame* window = FakeGame::live.back();
    ASSERT_EQ(g_MiniGameWindows.lastWindowGame, window);
    g_PlayState.freeSearchMode = true;
    g_PlayState.extraPlayMode = 4;
    controller->OnGameFinished();
    EXPECT_EQ(g_PlayState.extraPlayMode, 6);
    EXPECT_TRUE(Logged("delete game1")) << "the replayed puzzle's window game is deleted";
    EXPECT_EQ(g_MiniGameWindows.windowGame, nullptr);
    EXPECT_EQ(g_MiniGameWindows.lastWindowGame, nullptr);
    EXPECT_EQ(g_PlayState.currentGame, nullptr);
    EXPECT_EQ(g_PlayState.pendingEndAction, 1);
    g_PlayState.freeSearchMode = false;
    g_PlayState.extraPlayMode = 0;
}

TEST_F(ControllerFrameTest, ClosingTheLocationsClosingComicsEndsTheAdventure) {
    // The comics dialog gets the player block's closing pages from the location's resources.
    struct ComicsUi : IControllerUiServices {
        bool SetComicsPages(const std::vector<std::string>& names, qelResourceManager* resources) override {
            pages = names;
            from = resources;
            return true;
        }
        std::vector<std::string> pages;
        qelResourceManager* from = nullptr;
    } ui;
    struct Installed {
        explicit Installed(IControllerUiServices* services) { SetControllerUiServices(services); }
        ~Installed() { SetControllerUiServices(nullptr); }
    } installed(&ui);
    MakeProfile();
    auto* comics = AddWidget<CXDialog>("comics_dialog");
    ASSERT_TRUE(g_LocationSequence.ParseText("<Levels><Level><name>Test</name></Level></Levels>"));
    UseLocation({Game(0)});
    g_PlayState.currentLocation.Players_Desc_Blocks[0].comics_end = {"end_page"};
    g_LocationSequence.current = g_LocationSequence.Find("Test");
    controller->WireWidgets();
    controller->StartGame(0, 0, false, false, false, false);
    controller->OnGameFinished();
    for (int i = 0; i < 10 && controller->state != StateEndComics; ++i)
        Step(0.2f);
    ASSERT_EQ(controller->state, StateEndComics);
    EXPECT_TRUE(comics->visible);
    EXPECT_EQ(ui.pages, std::vector<std::string>{"end_page"});
    EXPECT_EQ(ui.from, g_PlayState.locationResources.get());
    EXPECT_TRUE(host.scenes.empty());
    EXPECT_FALSE(Profile().progress.adventure_completed);
    // Closed by the player: the adventure is complete and the main menu follows.
    comics->Close(true);
    EXPECT_EQ(host.scenes, std::vector<int>{kSceneMainMenu});
    EXPECT_EQ(g_PlayState.pendingEndAction, 3);
    EXPECT_TRUE(Profile().progress.adventure_completed);
}

TEST_F(ControllerFrameTest, TheMenuDialogsAreDrawnInTheTopPass) {
    const char* const names[] = {"exit_dialog", "menu_dialog", "return_to_menu_confirm_dialog",
                                 "setting_dialog"};
    std::vector<CXDialog*> dialogs;
    for (const char* name : names)
        dialogs.push_back(AddWidget<CXDialog>(name));
    auto* other = AddWidget<CXDialog>("help_dialog");
    UseLocation({Game(0)});
    controller->WireWidgets();
    for (size_t i = 0; i < dialogs.size(); ++i)
        EXPECT_TRUE(dialogs[i]->topPass) << names[i];
    EXPECT_FALSE(other->topPass);
}
