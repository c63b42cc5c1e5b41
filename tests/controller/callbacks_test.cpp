// The play screen's remaining callbacks on a loaded layer: the difficulty offer as check boxes and as
// instant buttons, the custom-difficulty dialog, the menu dialog's buttons, the return to the menu, the
// pause of the game timer by the menu dialogs, the hint button and the toolbar buttons that reach the game.
#include "controller/controller_adapters.h"
#include "controller/controller_callbacks.h"
#include "controller/controller_host.h"
#include "controller/game_controller.h"
#include "controller/hint_behavior_manager.h"
#include "controller/null_adventure_game.h"
#include "controller/play_state.h"
#include "controller/scene_editor_host.h"
#include "editor/scene_editor.h"
#include "editor/scene_editor_paths.h"
#include "fixtures/controller_state.h"
#include "fixtures/play_state_reset.h"
#include "fixtures/registry_sink.h"
#include "gui/check_box.h"
#include "gui/gui_env.h"
#include "gui/gui_fixture.h"
#include "media/animation_manager.h"
#include "media/black_blender.h"
#include "media/sound_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "schemas/game_params.h"
#include "world/world_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Stands in for the program around the controller. Scene changes are collected instead of carried
// out, so a test can compare the whole list and notice a change requested twice. Quit and error
// requests are dropped.
class RecordingHost : public IControllerHost {
public:
    std::vector<int> scenes;
    // Keeps the scene number and drops the flag, so the tests check where the controller goes and
    // how often.
    void ChangeScene(int type, bool) override { scenes.push_back(type); }
    void PostQuit() override {}
    void ShowError(const std::string&, const std::string&) override {}
};

// Writes the requests it notes into one list, so a test can check their order across different
// services, such as the menu music before the overlay.
class RecordingUi : public IControllerUiServices {
public:
    std::vector<std::string> log;
    TCustomDifficulty dialogValues;
    void StartDialogs(const char* name) override { log.push_back(std::string("start:") + name); }
    void ShowPlayMode() override { log.push_back("play_mode"); }
    // Reports success whatever the values are, so the caller gets dialogValues exactly as the test
    // left them.
    bool GetCustomDifficulty(TCustomDifficulty& values) override {
        values = dialogValues;
        return true;
    }
    void SetCustomDifficulty(const TCustomDifficulty& values) override {
        // The seconds are cut to a whole number to keep the text simple: 12.0f becomes
        // "custom_in:12".
        log.push_back("custom_in:" + std::to_string(static_cast<int>(values.hintSeconds)));
    }
    void SetRenderOverlay(int alpha) override { log.push_back("overlay:" + std::to_string(alpha)); }
    void RequestMenuMusic() override { log.push_back("menu_music"); }
    void ToggleSceneDebug() override { log.push_back("scene_debug"); }
};

// A game that notes the toolbar actions it receives.
class ActionGame : public NullAdventureGame, public IToolbarGameActions {
public:
    std::vector<std::string> log;
    // The cast keeps this object's address and changes only the type, which gives the game a
    // non-null identity.
    CBaseGame* WorldKey() override { return reinterpret_cast<CBaseGame*>(this); }
    void Restart() override { log.push_back("restart"); }
    void RotateField(bool left) override { log.push_back(left ? "rotate:left" : "rotate:right"); }
    void ShowMoveLocations() override { log.push_back("moves"); }
    void UseTemplate() override { log.push_back("template"); }
    void UpdateHintButtons() override { log.push_back("hint"); }
    // The start point of the flight is ignored; the object type is what gets noted.
    void FlyObjectToInventory(const std::string& type, const qelVector&) override {
        log.push_back("fly:" + type);
    }
};

// Gives each test a fresh profile, play state and set of callbacks. These are globals that outlive
// a test, so SetUp resets them and TearDown puts them back.
class CallbacksTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The data home and the game's names are set before ResetGamePath and before the profile
        // is created, so both work with the test's values. The final 1 replaces a value already in
        // the environment.
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        // The parameters are global: the copy is taken before the first change, and TearDown
        // restores it.
        savedParams = g_GameParams;
        g_GameParams = TGameParams();
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Callbacks";
        g_GameParams.hint_charge_time = 30.0f;
        g_GameParams.first_hint_charge_time = 5.0f;
        ResetGamePath();
        g_ProfileManager.Reset();
        ResetPlayState();
        ResetControllerCallbacks();
        g_AnimationManager.Reset();
        g_worldDebugHighlight = false;
        // Both objects are members of this fixture and are installed by address, so TearDown has
        // to take them out again before the fixture dies.
        SetControllerHost(&host);
        SetControllerUiServices(&ui);
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Tester", "Recruit"));
        // Creating and selecting are separate steps. The assertion below confirms that there is a
        // current profile, which the tests then use without checking.
        g_ProfileManager.SelectProfile(L"Tester");
        ASSERT_NE(Profile(), nullptr);
    }
    // The controller is destroyed first, while the host and the services are still installed. The
    // globals are reset after that, and the base fixture goes last because the engine is still
    // needed for the timer.
    void TearDown() override {
        controller.reset();
        SetControllerHost(nullptr);
        SetControllerUiServices(nullptr);
        ResetControllerCallbacks();
        ResetPlayState();
        g_ProfileManager.Reset();
        g_AnimationManager.Reset();
        g_GameParams = savedParams;
        // Comes after the parameters are restored, so the path is reset under the original names
        // and not under the test's.
        ResetGamePath();
        // A test that stops halfway through an open dialog can leave timer 0 paused. Resuming
        // depends on the check, so a running timer is left alone.
        if (engine->Timer_IsPaused(0))
            engine->Timer_Resume(0);
        GuiTest::TearDown();
    }

    // Asks the manager each time instead of keeping a pointer, since a test may reset the
    // profiles; the result is then null.
    static TProfile* Profile() { return g_ProfileManager.GetCurrentProfile(); }

    // The type is a parameter so that the same names can be built as "Button" or as "CheckBox",
    // which is what switches the difficulty offer between its two ways of working.
    std::string ButtonCtrl(const char* type, const char* name, int x = 0) {
        return Ctrl(std::string("<type>") + type + "</type><name>" + name + "</name><pos x=\"" +
                    std::to_string(x) + "\" y=\"0\"/><width>20</width><height>20</height>");
    }
    static std::string Ctrl(const std::string& body) { return "<ctrl>" + body + "</ctrl>"; }
    static std::string Ctrls(const std::string& body) { return "<ctrls>" + body + "</ctrls>"; }
    // The children go into a layout file of their own, named after the dialog, and the dialog
    // refers to it by ext_path. Dialog("menu_dialog", ...) writes menu_dialog.xml. With visible
    // set to 0 the dialog starts closed.
    std::string Dialog(const char* name, const std::string& children) {
        const std::string child = WriteFile(std::string(name) + ".xml", Layout(Ctrls(children)));
        return Ctrl(std::string("<type>Dialog</type><name>") + name +
                    "</name><width>100</width><height>40</height><visible>0</visible><ext_path>" + child +
                    "</ext_path>");
    }

    // The play screen: the menu, settings, exit and confirmation dialogs, the difficulty offer with its
    // level buttons of the given type, the custom-difficulty dialog and a few toolbar buttons.
    void LoadScreen(const char* levelType) {
        // The type applies to the four level buttons. The OK button is a plain button in both
        // variants, so the instant variant has one too, although its test does not press it.
        const std::string offer =
            ButtonCtrl(levelType, "button_easy", 0) + ButtonCtrl(levelType, "button_norm", 30) +
            ButtonCtrl(levelType, "button_hard", 60) + ButtonCtrl(levelType, "button_custom_difficulty", 90) +
            ButtonCtrl("Button", "button_ok", 120);
        std::string menu;
        // Raised before each use, so the eight buttons stand at 25, 50 and so on up to 200.
        int x = 0;
        for (const char* name : {"button_settings", "button_resume", "button_level", "button_exit",
                                 "button_scenes", "button_active", "button_next_location", "button_menu"})
            menu += ButtonCtrl("Button", name, x += 25);
        // The registrations of an earlier screen go with it, as when the real scene is replaced: a new
        // widget at a freed one's address must not receive its handlers.
        g_GuiEventRegistry.ClearAll();
        // A failed assertion leaves LoadScreen but not the calling test, and the controller is
        // then not replaced.
        ASSERT_TRUE(LoadLayout(Ctrls(
            Dialog("menu_dialog", menu) + Dialog("setting_dialog", ButtonCtrl("Button", "button_play_mode")) +
            Dialog("exit_dialog", "") + Dialog("offer_dialog", offer) + Dialog("CustomDifficlutyDialog", "") +
            Dialog("return_to_menu_confirm_dialog", "") + Dialog("shop_dialog", "") +
            Dialog("restart_splash", "") + ButtonCtrl("Button", "left_rotate_btn", 300) +
            ButtonCtrl("Button", "right_rotate_btn", 330) + ButtonCtrl("Button", "ShowMoveLocation", 360) +
            ButtonCtrl("Button", "template_btn", 390) + ButtonCtrl("Button", "shop_btn", 420) +
            ButtonCtrl("Button", "global_obj_btn", 450))));
        // The controller is made and wired after the layout is loaded, because the handlers are
        // attached to widgets that must already exist. The assignment also destroys the controller
        // of an earlier screen.
        controller = std::make_unique<CGameController>();
        WireControllerCallbacks(*controller);
    }

    // Fires the click straight into the event registry, with no pointer position or mouse state. A
    // button can therefore be clicked while its dialog is closed, as one test does with the
    // settings dialog.
    void Click(CBaseGui* widget) {
        ASSERT_NE(widget, nullptr);
        g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, widget);
    }
    // Returns null when the dialog is not in the layout, which Click reports as a failure instead
    // of firing an event for no widget.
    CBaseGui* Child(const char* dialog, const char* name) {
        CBaseGui* d = Find(dialog);
        return d ? d->FindChild(name) : nullptr;
    }
    CXDialog* DialogOf(const char* name) { return FindAs<CXDialog>(name); }
    // Open means both visible and enabled, because a hidden dialog may still be enabled. A dialog
    // that is not in the layout counts as closed.
    bool IsOpen(const char* name) {
        CXDialog* d = DialogOf(name);
        return d && d->visible && d->enabled;
    }

    TGameParams savedParams;
    RecordingHost host;
    RecordingUi ui;
    std::unique_ptr<CGameController> controller;
};

// The index is the difficulty number stored in the profile: 0 for button_easy up to 3 for
// button_custom_difficulty.
const char* const kLevelButtons[] = {"button_easy", "button_norm", "button_hard", "button_custom_difficulty"};

// Runs three levels with two button types, six passes in all. Both types must end with the same
// profile; they differ in whether the level click or the OK click gets it there.
TEST_F(CallbacksTest, CheckBoxLevelsWaitForOkAndInstantLevelsApplyAtOnce) {
    struct Row {
        int d;
        bool sparkles, hint, skip;
        float recharge;
    };
    // The recharge of 30 matches the fixture's hint_charge_time. The 7 of level 2 is the value put
    // into the profile before the click, so that row checks that the level leaves the recharge
    // alone.
    const Row rows[] = {
        {0, true, true, true, 30.0f}, {1, false, true, true, 60.0f}, {2, false, false, false, 7.0f}};
    for (const char* type : {"CheckBox", "Button"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(type) + " " + std::to_string(row.d));
            LoadScreen(type);
            TProfileSettings& s = Profile()->settings;
            // The reference points into the live profile, so this clears what the previous pass
            // applied.
            s = TProfileSettings{};
            s.difficulty = 3;
            s.hint_recharge = 7.0f;
            // Sparkles and hint button start as the opposite of what the row expects, so a level
            // that fails to write them is noticed. Starting at difficulty 3 does the same for the
            // number.
            s.sparkles_on_active_areas = !row.sparkles;
            s.hint_button = !row.hint;
            // The working copy is set separately, since wiring has already copied the profile's
            // earlier value into it.
            g_controllerCallbacks.difficulty = 3;
            OpenDifficultyOffer();
            ASSERT_TRUE(IsOpen("offer_dialog"));
            Click(Child("offer_dialog", kLevelButtons[row.d]));
            const bool checkBoxes = std::string(type) == "CheckBox";
            if (checkBoxes) {
                // Nothing reaches the profile before OK.
                EXPECT_EQ(s.difficulty, 3);
                EXPECT_EQ(s.hint_button, !row.hint);
                EXPECT_TRUE(dynamic_cast<CCheckBox*>(Child("offer_dialog", kLevelButtons[row.d]))->checked);
                EXPECT_TRUE(IsOpen("offer_dialog"));
                // Emptied so that the comparison after OK sees just what OK itself caused.
                ui.log.clear();
                Click(Child("offer_dialog", "button_ok"));
                EXPECT_EQ(ui.log, std::vector<std::string>{"play_mode"});
            }
            // From here on both types are checked alike: the check boxes arrive after OK, the
            // instant buttons directly after the level click.
            EXPECT_FALSE(IsOpen("offer_dialog"));
            EXPECT_EQ(s.difficulty, row.d);
            EXPECT_EQ(s.sparkles_on_active_areas, row.sparkles);
            EXPECT_EQ(s.hint_button, row.hint);
            EXPECT_EQ(s.skip_puzzle_button, row.skip);
            EXPECT_FLOAT_EQ(s.hint_recharge, row.recharge);
            // Level 2 is the one that leaves a hint animation owed. The flag is cleared afterwards
            // so that it cannot carry over into the next pass.
            EXPECT_EQ(g_controllerCallbacks.hintAnimPending, row.d == 2);
            g_controllerCallbacks.hintAnimPending = false;
        }
    }
}

TEST_F(CallbacksTest, OfferChecksTheCurrentLevelAndClosesTheMenu) {
    LoadScreen("CheckBox");
    DialogOf("menu_dialog")->Open();
    // Has to follow LoadScreen, because wiring overwrites this copy with the profile's difficulty.
    g_controllerCallbacks.difficulty = 1;
    Click(Child("menu_dialog", "button_level"));
    EXPECT_FALSE(IsOpen("menu_dialog"));
    EXPECT_TRUE(IsOpen("offer_dialog"));
    // All four boxes are looked at, so a box left checked beside the right one fails too.
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(dynamic_cast<CCheckBox*>(Child("offer_dialog", kLevelButtons[level]))->checked, level == 1)
            << level;
    // The settings dialog's play-mode button opens the same offer.
    DialogOf("offer_dialog")->Close(false);
    // The settings dialog was not opened here; Click reaches its button all the same.
    Click(Child("setting_dialog", "button_play_mode"));
    EXPECT_TRUE(IsOpen("offer_dialog"));

    // Without a profile the offer stays closed.
    DialogOf("offer_dialog")->Close(false);
    // Drops the current profile while the screen stays loaded, which leaves the offer without
    // settings to change.
    g_ProfileManager.Reset();
    OpenDifficultyOffer();
    EXPECT_FALSE(IsOpen("offer_dialog"));
}

TEST_F(CallbacksTest, CustomDifficultyGoesThroughItsDialog) {
    LoadScreen("CheckBox");
    // Set after wiring, which would otherwise replace it. The 12 seconds come back below as
    // "custom_in:12", which shows that the dialog is filled from the working copy.
    g_controllerCallbacks.custom.hintSeconds = 12.0f;
    OpenDifficultyOffer();
    Click(Child("offer_dialog", "button_custom_difficulty"));
    EXPECT_FALSE(IsOpen("offer_dialog"));
    EXPECT_TRUE(IsOpen("CustomDifficlutyDialog"));
    EXPECT_TRUE(DialogOf("CustomDifficlutyDialog")->IsTopDrawPass());
    EXPECT_EQ(ui.log, std::vector<std::string>{"custom_in:12"});
    // The working copy already says 3 when the dialog opens, before anything has been confirmed.
    EXPECT_EQ(g_controllerCallbacks.difficulty, 3);

    // OK hands the dialog's values over and returns to the offer; the offer's OK applies them.
    ui.dialogValues = {false, true, false, true, false, 40.0f, false, 90.0f};
    // Closing with true stands for OK. The callback then fetches the values through
    // GetCustomDifficulty, so dialogValues had to be filled first.
    DialogOf("CustomDifficlutyDialog")->Close(true);
    EXPECT_TRUE(IsOpen("offer_dialog"));
    EXPECT_TRUE(dynamic_cast<CCheckBox*>(Child("offer_dialog", "button_custom_difficulty"))->checked);
    // The second OK is the one that carries the values into the profile: 40 and 90 seconds and the
    // cleared flags are looked for there.
    Click(Child("offer_dialog", "button_ok"));
    const TProfileSettings& s = Profile()->settings;
    EXPECT_EQ(s.difficulty, 3);
    EXPECT_FALSE(s.tutorial);
    EXPECT_FLOAT_EQ(s.hint_recharge, 40.0f);
    EXPECT_FALSE(s.skip_puzzle_button);
    EXPECT_FLOAT_EQ(s.skip_recharge, 90.0f);
}

TEST_F(CallbacksTest, InstantCustomButtonAppliesTheWorkingCopy) {
    LoadScreen("Button");
    // The fifth flag is the only false one, and hint_button is expected to be false in the
    // profile. A mix-up with a neighbouring flag would show as true.
    g_controllerCallbacks.custom = {true, true, true, true, false, 25.0f, true, 50.0f};
    OpenDifficultyOffer();
    // With plain buttons the custom level skips its dialog: the values already in the working copy
    // go to the profile on this click.
    Click(Child("offer_dialog", "button_custom_difficulty"));
    EXPECT_FALSE(IsOpen("offer_dialog"));
    EXPECT_FALSE(IsOpen("CustomDifficlutyDialog"));
    EXPECT_EQ(Profile()->settings.difficulty, 3);
    EXPECT_FALSE(Profile()->settings.hint_button);
    EXPECT_FLOAT_EQ(Profile()->settings.hint_recharge, 25.0f);
}

TEST_F(CallbacksTest, WiringTakesTheProfilesDifficultyIntoTheWorkingCopies) {
    TProfileSettings& s = Profile()->settings;
    // The profile is changed before LoadScreen, since wiring is the moment when its values are
    // copied.
    s.difficulty = 2;
    s.hint_recharge = 33.9f;
    s.skip_recharge = 61.5f;
    s.tutorial = false;
    LoadScreen("CheckBox");
    EXPECT_EQ(g_controllerCallbacks.difficulty, 2);
    // The seconds are cut and not rounded: 33.9 becomes 33, where rounding would give 34, and 61.5
    // becomes 61.
    EXPECT_FLOAT_EQ(g_controllerCallbacks.custom.hintSeconds, 33.0f);
    EXPECT_FLOAT_EQ(g_controllerCallbacks.custom.skipSeconds, 61.0f);
    EXPECT_FALSE(g_controllerCallbacks.custom.tutorial);
}

TEST_F(CallbacksTest, MenuDialogButtons) {
    LoadScreen("CheckBox");
    struct Row {
        const char* button;
        const char* opens; // dialog open afterwards (null: none of the checked ones)
    };
    const Row rows[] = {
        {"button_settings", "setting_dialog"}, {"button_resume", nullptr}, {"button_exit", "exit_dialog"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // Both dialogs are closed first, or the settings dialog opened by the first row would
        // still be open when the next rows are checked.
        for (const char* name : {"setting_dialog", "exit_dialog"})
            DialogOf(name)->Close(false);
        DialogOf("menu_dialog")->Open();
        Click(Child("menu_dialog", row.button));
        EXPECT_FALSE(IsOpen("menu_dialog"));
        // A null entry expects both dialogs to be closed. The && stops at the null pointer, so no
        // string is built from it.
        for (const char* name : {"setting_dialog", "exit_dialog"})
            EXPECT_EQ(IsOpen(name), row.opens && std::string(row.opens) == name) << name;
    }

    // The debug switches toggle; the next location is asked for.
    Click(Child("menu_dialog", "button_active"));
    EXPECT_TRUE(g_worldDebugHighlight);
    // The second click must switch the highlight back, which also leaves the global flag as the
    // fixture set it.
    Click(Child("menu_dialog", "button_active"));
    EXPECT_FALSE(g_worldDebugHighlight);
    Click(Child("menu_dialog", "button_scenes"));
    EXPECT_EQ(ui.log.back(), "scene_debug");
    Click(Child("menu_dialog", "button_next_location"));
    // The request shows in two places: the action stored in the play state and the controller's
    // own state.
    EXPECT_EQ(g_PlayState.pendingEndAction, 4);
    EXPECT_EQ(controller->state, StateNextLocation);
}

TEST_F(CallbacksTest, ReturnToMenuAsksFirstOnlyWithTheConfirmationParameter) {
    for (const bool ask : {false, true}) {
        SCOPED_TRACE(ask);
        // Despite its name, this parameter decides here whether the confirmation dialog is shown.
        // It is set before the screen is loaded and wired.
        g_GameParams.ios_test = ask;
        LoadScreen("CheckBox");
        // The play state is kept between the two passes, so the values the click may change are
        // put back first.
        g_PlayState.pendingEndAction = 0;
        g_PlayState.mapWaitsForChoice = false;
        ui.log.clear();
        DialogOf("menu_dialog")->Open();
        Click(Child("menu_dialog", "button_menu"));
        EXPECT_EQ(IsOpen("return_to_menu_confirm_dialog"), ask);
        EXPECT_EQ(g_PlayState.pendingEndAction, ask ? 0 : 1);
        // Leaving through the menu lets the map wait for a choice when the adventure is entered again.
        EXPECT_EQ(g_PlayState.mapWaitsForChoice, !ask);
        if (!ask) {
            EXPECT_FALSE(IsOpen("menu_dialog"));
            EXPECT_EQ(ui.log, (std::vector<std::string>{"menu_music", "overlay:255"}));
            // The controller's fade runs towards black, where the pending action takes the player out.
            EXPECT_NE(controller->CBlackBlender::state, 0);
        }
        DialogOf("return_to_menu_confirm_dialog")->Close(false);
    }
}

TEST_F(CallbacksTest, MenuDialogsPauseTheGameTimerOnlyWithTheParameter) {
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        // Set before loading, so it holds both while the callbacks are wired and when the dialogs
        // open.
        g_GameParams.pause_game_on_menu = pause;
        LoadScreen("CheckBox");
        for (const char* name : {"menu_dialog", "exit_dialog", "setting_dialog", "offer_dialog"}) {
            SCOPED_TRACE(name);
            // Each dialog is opened and closed alone. The timer must run again after every close,
            // or the next dialog would start with a timer that is already paused.
            DialogOf(name)->Open();
            EXPECT_EQ(engine->Timer_IsPaused(0), pause);
            DialogOf(name)->Close(true);
            EXPECT_FALSE(engine->Timer_IsPaused(0));
        }
    }
}

TEST_F(CallbacksTest, ToolbarButtonsReachTheCurrentGame) {
    LoadScreen("CheckBox");
    // Without a game nothing happens.
    Click(Find("left_rotate_btn"));
    // Made after the first click, so the five entries expected below can come only from the later
    // clicks and the dialog.
    ActionGame game;
    // The play state holds a plain pointer to a local object, so it is set back to null before the
    // test returns.
    g_PlayState.currentGame = &game;
    Click(Find("left_rotate_btn"));
    Click(Find("right_rotate_btn"));
    Click(Find("ShowMoveLocation"));
    Click(Find("template_btn"));
    DialogOf("restart_splash")->Open();
    // Closing this dialog with false is what triggers the restart, the last entry in the game's
    // list.
    DialogOf("restart_splash")->Close(false);
    EXPECT_EQ(game.log,
              (std::vector<std::string>{"rotate:left", "rotate:right", "moves", "template", "restart"}));

    // The conversation buttons start their dialogs; cancelling the shop leaves for the main menu.
    Click(Find("shop_btn"));
    Click(Find("global_obj_btn"));
    // The second button and its dialog have different names: global_obj_btn starts glob_obj_dlg.
    EXPECT_EQ(ui.log, (std::vector<std::string>{"start:shop_dialog", "start:glob_obj_dlg"}));
    DialogOf("shop_dialog")->Open();
    DialogOf("shop_dialog")->Close(false);
    // The same action number as leaving through the menu dialog without a confirmation.
    EXPECT_EQ(g_PlayState.pendingEndAction, 1);
    g_PlayState.currentGame = nullptr;
}

TEST_F(CallbacksTest, HintButtonRechargesAndReplaysThePendingAnimationOnce) {
    LoadScreen("CheckBox");
    ActionGame game;
    g_PlayState.currentGame = &game;
    // Above the fixture's hint_charge_time of 30, so the drop to 0 below is clearly the work of
    // the hint.
    g_PlayState.hintChargeTimer = 40.0f;
    // Called directly with the controller, as the loaded screen has no hint button to click.
    OnHintButton(*controller);
    EXPECT_FLOAT_EQ(g_PlayState.hintChargeTimer, 0.0f);
    EXPECT_EQ(game.log, std::vector<std::string>{"hint"});

    // The hard difficulty leaves a replay of the hint animation owed to the next hint.
    Profile()->settings.difficulty = 0;
    // The step from level 0 to 2 sets the pending flag. The next hint must clear it, which is how
    // the replay happens once.
    ApplyDifficulty(2);
    EXPECT_EQ(g_PlayState.hintAnimation, -1);
    EXPECT_TRUE(g_controllerCallbacks.hintAnimPending);
    OnHintButton(*controller);
    EXPECT_FALSE(g_controllerCallbacks.hintAnimPending);
    EXPECT_EQ(game.log, (std::vector<std::string>{"hint", "hint"}));
    g_PlayState.currentGame = nullptr;
}

TEST_F(CallbacksTest, SceneEditorSaveDialogWritesANewLocationOnlyForPlainNames) {
    // Builds a text control whose default text plays the part of what the user typed into the save
    // dialog.
    auto text = [](const char* name, const std::string& value) {
        return Ctrl(std::string("<type>Text</type><name>") + name +
                    "</name><font_name>main</font_name><default_text>" + value + "</default_text>");
    };
    struct Row {
        std::string location;
        bool written;
    };
    // The ".." row is the one that must be refused. As a path, data/Maps/../Subs is data/Subs,
    // outside the Maps folder, and the check after the loop looks for exactly that folder.
    for (const Row& row : {Row{"Forest", true}, Row{"..", false}, Row{"a_b-c", true}}) {
        SCOPED_TRACE(row.location);
        ASSERT_TRUE(LoadLayout(Ctrls(ButtonCtrl("Button", "right_menu") +
                                     Dialog("save_scene_dialog", text("edit_template", row.location) +
                                                                     text("edit_template2", "1") +
                                                                     text("edit_template3", "2")))));
        controller = std::make_unique<CGameController>();
        WireControllerCallbacks(*controller);
        // Switched on before the editor is set up; the assertion below makes sure the editor is
        // active before its dialog is used.
        g_GuiFrame.cheatsOn = true;
        controller->sceneEditor = std::make_unique<CSceneEditor>(&g_GuiSceneEditorHost);
        controller->sceneEditor->Init();
        ASSERT_TRUE(controller->sceneEditor->IsActive());
        // The mode tells the shared save dialog what its OK is for, so it is set before the dialog
        // opens. Closing must bring it back to idle, whether or not the name was accepted.
        controller->sceneEditor->mode = CSceneEditor::ModeNewLocation;
        DialogOf("save_scene_dialog")->Open();
        DialogOf("save_scene_dialog")->Close(true);
        EXPECT_EQ(controller->sceneEditor->mode, CSceneEditor::ModeIdle);
        // The numbers come from the other two text fields: "1" gives sub1 and "2" gives game2.xml.
        const fs::path layout = EditorDataRoot() / "data/Maps" / row.location / "Subs/sub1/game2.xml";
        EXPECT_EQ(fs::exists(layout), row.written);
    }
    EXPECT_FALSE(fs::exists(EditorDataRoot() / "data/Subs"));
    // Cancelling only ends the dialog's mode.
    controller->sceneEditor->mode = CSceneEditor::ModeLoadGame;
    DialogOf("save_scene_dialog")->Open();
    DialogOf("save_scene_dialog")->Close(false);
    EXPECT_EQ(controller->sceneEditor->mode, CSceneEditor::ModeIdle);
    // The flag lives in a global that the fixture's TearDown does not reset.
    g_GuiFrame.cheatsOn = false;
}

// A balloon that notes what the tutorial asks of it.
class FakeBalloon : public ITutorialBalloon {
public:
    std::vector<std::string> log;
    bool inside = true;
    const CBaseGui* control = nullptr;
    bool Exists() override { return true; }
    void Reset() override { log.push_back("reset"); }
    // Text and flag become one entry, for example "show:tip_one:buttons", so a single comparison
    // covers both.
    void Show(const THintStep& step, const std::wstring&, bool waitsForButtons) override {
        log.push_back("show:" + step.desc.hint_desc.text + (waitsForButtons ? ":buttons" : ":any"));
    }
    void Hide() override { log.push_back("hide"); }
    bool ContainsPoint(float, float) override { return inside; }
    // Widget and name must both match, so the tests can tell whether the two arguments are passed
    // on unchanged.
    bool IsControl(const CBaseGui* widget, const std::string& name) override {
        return widget == control && name == "button_ok";
    }
};

// Uses the same fixture but lets the controller wire its own widgets through WireWidgets, which
// also covers the right menu, the map and the pick-up dialog.
class WiringTest : public CallbacksTest {
protected:
    // The sink is a member of this fixture and the balloon a local of its test, so both pointers
    // are removed before the base class takes down the controller and the rest.
    void TearDown() override {
        SetBlackBlenderEventSink(nullptr);
        SetTutorialBalloon(nullptr);
        g_SoundManager.Reset();
        CallbacksTest::TearDown();
    }
    // The right menu with its menu button, the confirmation and the map; the menu dialog when asked.
    void LoadPlayScreen(bool withMenu) {
        std::string body =
            Dialog("right_menu", ButtonCtrl("Button", "ButtonMenu") + ButtonCtrl("Button", "NotepadBtn", 30) +
                                     ButtonCtrl("CheckBox", "ButtonPause", 60)) +
            Dialog("return_to_menu_confirm_dialog", "") + Dialog("global_map_dialog", "") +
            Dialog("Get_Object_After_Level", ButtonCtrl("Button", "MainImage"));
        if (withMenu)
            body += Dialog("menu_dialog", "");
        g_GuiEventRegistry.ClearAll();
        ASSERT_TRUE(LoadLayout(Ctrls(body)));
        controller = std::make_unique<CGameController>();
        // Set by hand before WireWidgets, so that the right menu is already known when its buttons
        // are wired.
        controller->rightMenu = Find("right_menu");
        controller->WireWidgets();
    }
    // A sound counts as played when the sound manager lists at least one channel for it. A missing
    // entry and an empty list both mean no.
    static bool Played(const char* sound) {
        auto it = g_SoundManager.channelsBySound.find(sound);
        return it != g_SoundManager.channelsBySound.end() && !it->second.empty();
    }
    RegistrySink sink;
};

TEST_F(WiringTest, MenuButtonAndMapCancelOpenTheMenuOnce) {
    // Without the menu dialog the button sounds and leaves for the main menu, once per click.
    LoadPlayScreen(false);
    // Registers the sound by name, so that no sound file has to be loaded for this test.
    g_SoundManager.samples["menu_btn_press"] = 0;
    Click(Child("right_menu", "ButtonMenu"));
    EXPECT_TRUE(Played("menu_btn_press"));
    // Comparing the whole list also proves the "once": a handler registered twice would give two
    // entries.
    EXPECT_EQ(host.scenes, std::vector<int>{1});

    // With it, the button and the map's cancel open it above every other dialog.
    for (const bool fromMap : {false, true}) {
        SCOPED_TRACE(fromMap);
        // The first part left its scene change in the list, and the check below expects none while
        // the menu dialog exists.
        host.scenes.clear();
        LoadPlayScreen(true);
        if (fromMap) {
            DialogOf("global_map_dialog")->Open();
            DialogOf("global_map_dialog")->Close(false);
        } else {
            Click(Child("right_menu", "ButtonMenu"));
        }
        EXPECT_TRUE(IsOpen("menu_dialog"));
        EXPECT_EQ(DialogOf("menu_dialog")->drawOrder, 100);
        EXPECT_TRUE(host.scenes.empty());
        DialogOf("menu_dialog")->Close(true);
    }
}

TEST_F(WiringTest, ConfirmedReturnFadesOutAndThenChangesToTheMainMenu) {
    LoadPlayScreen(true);
    SetBlackBlenderEventSink(&sink);
    DialogOf("menu_dialog")->Open();
    DialogOf("return_to_menu_confirm_dialog")->Open();
    // Closing with true is the player's yes. It must also close the menu dialog that was open
    // underneath.
    DialogOf("return_to_menu_confirm_dialog")->Close(true);
    EXPECT_FALSE(IsOpen("menu_dialog"));
    EXPECT_EQ(g_PlayState.pendingEndAction, 1);
    EXPECT_EQ(ui.log, (std::vector<std::string>{"menu_music", "overlay:255"}));
    // Nothing changes scene before the picture is black.
    EXPECT_TRUE(host.scenes.empty());
    // The timer's frame time is set to the same 0.05 seconds that is passed to Update. The loop
    // allows at most 200 steps, which is 10 seconds, and ends at the first scene change.
    engine->timers[0].delta = 0.05f;
    for (int i = 0; i < 200 && host.scenes.empty(); ++i)
        controller->CBlackBlender::Update(0.05f);
    EXPECT_EQ(host.scenes, std::vector<int>{1});
}

// Goes through both ways of ending the pick-up and checks after each that the click lock is gone
// and the state is still StatePlaying.
TEST_F(WiringTest, AfterLevelPickUpHoldsTheScenesClicksUntilItIsDone) {
    LoadPlayScreen(false);
    TGame record;
    CControllerWindowHost windows(*controller);
    ActionGame game;
    g_PlayState.currentGame = &game;
    struct Row {
        const char* finish; // how the pick-up ends
    };
    for (const Row& row : {Row{"image"}, Row{"outside"}}) {
        SCOPED_TRACE(row.finish);
        controller->state = StatePlaying;
        ASSERT_TRUE(windows.ShowRewardPanel(record));
        EXPECT_TRUE(IsOpen("Get_Object_After_Level"));
        EXPECT_TRUE(g_controllerCallbacks.clickLocked);
        // The click is cleared before each Update, so the owner read afterwards was set by that
        // Update and not by an earlier one.
        input.click.Clear();
        controller->Update(0.01f, input);
        EXPECT_EQ(input.click.Owner(), EClickOwner::Dialog) << "held while the pick-up is shown";

        if (std::string(row.finish) == "image")
            g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_RELEASED_IN_RECT,
                                    Child("Get_Object_After_Level", "MainImage"));
        else
            DialogOf("Get_Object_After_Level")->Close(true);
        EXPECT_FALSE(IsOpen("Get_Object_After_Level"));
        EXPECT_FALSE(g_controllerCallbacks.clickLocked);
        input.click.Clear();
        controller->Update(0.01f, input);
        EXPECT_EQ(controller->state, StatePlaying);
        EXPECT_TRUE(input.click.Free());
    }
    g_PlayState.currentGame = nullptr;
    // Without the dialog nothing is held.
    ASSERT_TRUE(LoadLayout(Ctrls(ButtonCtrl("Button", "right_menu"))));
    // The new layout has no pick-up dialog, so the call reports false and must not leave the click
    // lock set, as nothing could release it.
    EXPECT_FALSE(windows.ShowRewardPanel(record));
    EXPECT_FALSE(g_controllerCallbacks.clickLocked);
}

// The button is a check box in this layout. Three presses show that the state alternates: paused,
// playing, paused.
TEST_F(WiringTest, ThePauseButtonHoldsTheRoomAndASecondPressPlaysOn) {
    LoadPlayScreen(false);
    ASSERT_FALSE(g_PlayState.gamePaused);
    CBaseGui* pause = Child("right_menu", "ButtonPause");
    Click(pause);
    EXPECT_TRUE(g_PlayState.gamePaused);
    Click(pause);
    EXPECT_FALSE(g_PlayState.gamePaused);
    Click(pause);
    EXPECT_TRUE(g_PlayState.gamePaused);
    g_PlayState.gamePaused = false;
}

TEST_F(WiringTest, TutorialTakesAHiddenDialogForClosed) {
    // The layouts leave hidden dialogs enabled: the tutorial's "is it open" reads them as closed until they
    // are shown, or the hidden level-end dialog holds every step of a script.
    LoadPlayScreen(false);
    CControllerTutorialHost tutorial(*controller);
    auto* dialog = DialogOf("global_map_dialog");
    ASSERT_NE(dialog, nullptr);
    // Sets up the case in question: enabled but not visible. A check of the enabled flag alone
    // would take this dialog for open.
    dialog->SetEnabled(true);
    ASSERT_FALSE(dialog->visible);
    EXPECT_FALSE(tutorial.IsWidgetEnabled("global_map_dialog"));
    dialog->Open();
    EXPECT_TRUE(tutorial.IsWidgetEnabled("global_map_dialog"));
    dialog->Close(true);
    EXPECT_FALSE(tutorial.IsWidgetEnabled("global_map_dialog"));
    // A button is asked by its enabled state alone.
    CBaseGui* notepad = Child("right_menu", "NotepadBtn");
    // The same mix of hidden and enabled gives the opposite answer for a button, so the visibility
    // rule must stay limited to dialogs.
    notepad->SetVisible(false);
    notepad->SetEnabled(true);
    EXPECT_TRUE(tutorial.IsWidgetEnabled("NotepadBtn"));
}

TEST_F(WiringTest, TutorialGoesThroughTheInstalledBalloon) {
    LoadPlayScreen(false);
    CControllerTutorialHost tutorial(*controller);
    // Without a balloon and without "hint_splash" there is nothing to show.
    EXPECT_FALSE(tutorial.HasBalloon());

    FakeBalloon balloon;
    SetTutorialBalloon(&balloon);
    EXPECT_TRUE(tutorial.HasBalloon());
    tutorial.ResetBalloon();
    THintStep step;
    step.desc.hint_desc.text = "tip_one";
    struct Row {
        int closeType;
        const char* shown;
    };
    // The close type decides the flag given to the balloon: the choice-button event makes it wait
    // for its buttons, the OK event does not.
    for (const Row& row : {Row{TutorialEventChoiceButtons, "show:tip_one:buttons"},
                           Row{TutorialEventOk, "show:tip_one:any"}}) {
        step.closeTypeIndex = row.closeType;
        tutorial.ShowBalloon(step, true);
        EXPECT_EQ(balloon.log.back(), row.shown);
    }
    CBaseGui* notepad = Child("right_menu", "NotepadBtn");
    // Disabled on purpose: showing a step with false must hide the balloon and also enable this
    // button again.
    notepad->SetEnabled(false);
    tutorial.ShowBalloon(step, false);
    EXPECT_EQ(balloon.log.back(), "hide");
    EXPECT_TRUE(notepad->enabled);
    tutorial.CloseBalloon();
    // The two "hide" entries at the end come from different calls, the step shown with false and
    // CloseBalloon.
    EXPECT_EQ(balloon.log, (std::vector<std::string>{"reset", "show:tip_one:buttons", "show:tip_one:any",
                                                     "hide", "hide"}));

    // The pointer and the controls are the balloon's answers.
    balloon.inside = false;
    // The answer is the balloon's ContainsPoint turned round, so both values are tried.
    EXPECT_TRUE(tutorial.IsPointerOutsideBalloon());
    balloon.inside = true;
    EXPECT_FALSE(tutorial.IsPointerOutsideBalloon());
    balloon.control = notepad;
    EXPECT_TRUE(tutorial.IsBalloonControl(notepad, "button_ok"));
    EXPECT_FALSE(tutorial.IsBalloonControl(notepad, "button_no"));
}

} // namespace
