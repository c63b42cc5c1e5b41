// The main menu on a menu layer written by the test: the player is asked for a name on the first start,
// the greeting shows the current profile, the intro's skip button appears after its delay, the outro
// ends on a click only when allowed, the extras open on the tab of the play that just ended, a new
// adventure asks for a difficulty, and Play over a saved game asks whether to continue or start again.
#include "gui/gui_fixture.h"

#include "controller/play_state.h"
#include "fixtures/play_state_reset.h"
#include "gui/check_box.h"
#include "gui/text.h"
#include "media/movie_manager.h"
#include "media/movie_player.h"
#include "media/sound_manager.h"
#include "profiles/achievements.h"
#include "profiles/profile.h"
#include "profiles/profile_fixture.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_services.h"
#include "scenes/authorize_scene.h"
#include "scenes/scene_host.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Loads the test's layout as the requested layer.
class LayerGui : public ISceneGui {
public:
    // Path of the file LoadLayer reads. It has to be set before a scene's Init; SetUp points it at
    // the plain menu, and a test that needs more controls assigns the result of its own WriteLayer
    // call.
    std::string layoutPath;
    void ClearEvents() override { g_GuiEventRegistry.ClearAll(); }
    void ForgetEditedWidget() override {}
    // The same file is loaded whatever the layer number, so the menu, the intro and the outro show
    // the same controls here. The number is kept in currentLayer, where the tests read it back: 1
    // for the menu, 4 during the intro, 5 during the outro.
    void LoadLayer(int layer) override {
        g_GuiManager.currentLayer = layer;
        g_GuiManager.LoadLayerFile(layer, layoutPath.c_str());
    }
    void DestroyCurrentLayer() override { g_GuiManager.DestroyCurrentLayer(); }
    void SetWidgetShown(int, const char*, bool, bool) override {}
};

// Picture names the resources lack: the controls get their tracks and are hit by their rectangles.
const std::string kNoSprites =
    "<sprites><spt>n0</spt><spt>n1</spt><spt>n2</spt><spt>n3</spt><spt>n4</spt></sprites>";

// The body goes in as it is, without escaping, so callers must pass well-formed markup.
std::string Ctrl(const std::string& body) {
    return "<ctrl>" + body + "</ctrl>";
}

// Runs the menu scene against the global managers, which outlive a test: SetUp and TearDown both
// reset them, and tests that loop over cases reset some of them again on each pass. A test
// prepares the parameters, profile and layout first and calls Init afterwards, because Init
// already picks the mode, fills in the greeting and may open a dialog.
class AuthorizeSceneTest : public guitest::GuiTest {
protected:
    // The base SetUp comes first because the folder it provides is used right below. The layout is
    // written before the scene services learn of the gui, so a scene finds a loadable layer from
    // the start.
    void SetUp() override {
        GuiTest::SetUp();
        // The final 1 overwrites a value already in the environment, so data kept under
        // XDG_DATA_HOME lands in this test's folder and not in the user's own.
        setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
        g_GameParams = TGameParams();
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Game";
        g_GameParams.default_player_name = "Player";
        g_ProfileManager.Reset();
        g_SceneManager.Reset();
        ResetPlayState();
        // With the intro marked as shown, Init goes straight to the menu. Tests about the intro
        // set this back to false before they call Init.
        g_introShown = true;
        gui.layoutPath = WriteLayer("");
        g_sceneServices.gui = &gui;
    }
    // The scene services are emptied first since they hold a pointer to this fixture's gui member.
    // The base TearDown runs last, after the managers have let go of what they hold.
    void TearDown() override {
        g_sceneServices = TSceneServices();
        g_VarlinMovieManager.Reset();
        g_SceneManager.Reset();
        g_ProfileManager.Reset();
        // Creating a profile loads the achievements, whose resources refer to this test's engine: they go
        // with it, or the next test's engine would be let go of in their place.
        g_AchievementManager.Clear();
        ResetPlayState();
        g_GameParams = TGameParams();
        GuiTest::TearDown();
    }

    // Declares the scripted movies "intro" and "outro", each running far longer than a test plays it.
    void DeclareMovies() {
        std::filesystem::create_directories(folder / "Movies");
        WriteFile("Movies/long.xml",
                  "<Scene><life_time>100</life_time><Layers><Layer><hot_spot>1</hot_spot>"
                  "<enable_time>0</enable_time><life_time>100</life_time><alpha_enable_coeff>100"
                  "</alpha_enable_coeff><alpha_disable_coeff>100</alpha_disable_coeff><max_alpha>255"
                  "</max_alpha></Layer></Layers></Scene>");
        // Both names point at the same scene file, so a test tells the two movies apart by asking
        // the movie manager for the live movie of a given name.
        WriteFile("movies.xml", "<Movies><Movies_array>"
                                "<Movie><Name>intro</Name><Dir>Movies/long.xml</Dir></Movie>"
                                "<Movie><Name>outro</Name><Dir>Movies/long.xml</Dir></Movie>"
                                "</Movies_array></Movies>");
        // A failed ASSERT here leaves this helper but not the calling test, which then goes on to
        // fail at its own check for a running movie.
        ASSERT_TRUE(g_VarlinMovieManager.LoadDeclarations("movies.xml"));
    }

    // The menu layer: greeting texts, the menu buttons, the skip buttons and the dialogs, plus extra
    // controls of a test.
    std::string WriteLayer(const std::string& extra) {
        WriteFile("gui.res", SpriteScript());
        // One child file serves all three plain dialogs. Its button has id 1, the number each
        // dialog declares as its ok_id.
        const std::string dialogChild =
            WriteFile("dialog.xml", Layout("<ctrls>" +
                                           Ctrl("<type>Button</type><name>button_ok</name>"
                                                "<id>1</id><width>20</width><height>20</height>"
                                                "<subtype>box</subtype>") +
                                           "</ctrls>"));
        // Dialogs start hidden, so a dialog found visible in a test was opened by the scene and
        // not by the layout.
        auto dialog = [&](const char* name) {
            return Ctrl(std::string("<type>Dialog</type><name>") + name +
                        "</name><width>100</width><height>50</height><visible>0</visible><ok_id>1</ok_id>"
                        "<ext_path>" +
                        dialogChild + "</ext_path>");
        };
        std::string body = Ctrl("<type>Text</type><name>name_welcome</name><font_name>main</font_name>") +
                           Ctrl("<type>Text</type><name>rank_text</name><font_name>main</font_name>");
        // The six buttons stand at x 500, 550 and so on up to 750, each 40 wide, which leaves a
        // gap of 10. At y 700 they are well clear of the row dialogs that tests place at y 100 and
        // 200.
        int x = 500;
        for (const char* button :
             {"Play", "Exit", "ch_profile", "FreePlay", "ButtonSkip", "ButtonSkipToContinue"}) {
            body += Ctrl(std::string("<type>Button</type><name>") + button + "</name><pos x=\"" +
                         std::to_string(x) +
                         "\" y=\"700\"/><subtype>box</subtype><width>40</width><height>20</height>");
            x += 50;
        }
        for (const char* name : {"new_profile_dialog", "profile_dialog", "exit_dialog"})
            body += dialog(name);
        // The file name is fixed, so a later call replaces the layout of an earlier one: a derived
        // fixture's layer overwrites the one SetUp wrote. The returned path is what layoutPath
        // expects.
        return WriteFile("menu.xml", Layout("<ctrls>" + body + extra + "</ctrls>"));
    }

    // A dialog at a place of its own whose children are boxes and buttons of 40 x 40 in a row.
    std::string RowDialog(const char* name, int y,
                          std::initializer_list<std::pair<const char*, const char*>> kids) {
        // Children are laid out 50 apart from x 0, the same step ClickRow uses, so the two must
        // change together. The dialog's width of 400 has room for eight of them, the eighth ending
        // at 390. Check boxes get mutex 1 and other controls 0.
        std::string children;
        int x = 0;
        for (const auto& [type, child] : kids) {
            children += Ctrl(std::string("<type>") + type + "</type><name>" + child + "</name><pos x=\"" +
                             std::to_string(x) + "\" y=\"0\"/><subtype>box</subtype><mutex>" +
                             (std::string(type) == "CheckBox" ? "1" : "0") +
                             "</mutex><width>40</width><height>40</height>" + kNoSprites);
            x += 50;
        }
        // The child file is named after the dialog, so row dialogs with different names do not
        // overwrite each other's children.
        const std::string file =
            WriteFile(std::string(name) + ".xml", Layout("<ctrls>" + children + "</ctrls>"));
        return Ctrl(
            std::string("<type>Dialog</type><name>") + name + "</name><pos x=\"0\" y=\"" + std::to_string(y) +
            "\"/><width>400</width><height>40</height><visible>0</visible><ext_path>" + file + "</ext_path>");
    }
    // The centre of the n-th child of a row dialog placed at y.
    void ClickRow(int y, int n) { ClickAt(static_cast<float>(n * 50 + 20), static_cast<float>(y + 20)); }
    // Fires the click event at the registry directly, without moving the pointer, so the button's
    // place on the screen plays no part. ClickRow, in contrast, goes through real coordinates.
    void Click(const char* name) {
        g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, Find(name, 1));
    }
    // Creates and selects a profile of rank "Newcomer". The creation is checked with EXPECT
    // because ASSERT cannot be used in a function that returns a value. The pointer belongs to the
    // profile manager and must not be used after the manager is reset or the profile is made anew.
    TProfile* MakeProfile(const wchar_t* name) {
        EXPECT_TRUE(g_ProfileManager.CreateProfile(name, "Newcomer"));
        g_ProfileManager.SelectProfile(name);
        return g_ProfileManager.GetCurrentProfile();
    }

    CXDialog* Dialog(const char* name) { return FindAs<CXDialog>(name, 1); }
    std::wstring Greeting() {
        auto* text = FindAs<CText>("name_welcome", 1);
        return text ? text->text : L"<none>";
    }

    // The scene services keep the address of this member from SetUp until TearDown clears them.
    LayerGui gui;
};

TEST_F(AuthorizeSceneTest, TheFirstStartAsksForAPlayerOverTheMenu) {
    // No profile folder, no options file: the profile manager makes the automatic profile.
    g_ProfileManager.LoadAll();
    // The rest of the test depends on this flag, which loading from an empty folder has to raise;
    // without it the dialog would have no reason to open over an existing profile.
    ASSERT_TRUE(g_FirstStartFlag);
    g_introShown = false;
    CAuthorizeScene scene;
    ASSERT_TRUE(scene.Init(""));
    // The intro (without a movie) ends at the first update; the dialog opens over the menu.
    EXPECT_EQ(scene.menuMode, 0);
    // The dialog already exists after Init but stays hidden while the intro mode lasts; the single
    // Update below both switches to the menu and opens it.
    ASSERT_NE(Dialog("new_profile_dialog"), nullptr);
    EXPECT_FALSE(Dialog("new_profile_dialog")->visible);
    scene.Update(0.02f, input);
    EXPECT_EQ(scene.menuMode, 1);
    EXPECT_EQ(g_GuiManager.currentLayer, 1);
    EXPECT_TRUE(Dialog("new_profile_dialog")->visible);
    // The automatic profile carries the default_player_name set in SetUp.
    EXPECT_EQ(Greeting(), L"Player");

    // Once the player has a name the greeting follows the new current profile.
    g_FirstStartFlag = false;
    // The test does the dialog's work by hand: it creates and selects the profile, then closes the
    // dialog as accepted. That close is what makes the scene read the current profile again for
    // the greeting.
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", ""));
    g_ProfileManager.SelectProfile(L"Ann");
    Dialog("new_profile_dialog")->Close(true);
    EXPECT_EQ(Greeting(), L"Ann");
    scene.Release();
}

// Either flag opens the dialog even though a profile exists, and a missing profile opens it with
// both flags down. Only a profile with neither flag raised leaves the menu uncovered.
TEST_F(AuthorizeSceneTest, TheDialogOpensOnlyWhileAProfileMustBeCreated) {
    struct Case {
        bool firstStart, lost, haveProfile, opens;
    } cases[] = {
        {false, false, true, false},
        {true, false, true, true},
        {false, true, true, true},
        {false, false, false, true},
    };
    for (const Case& c : cases) {
        // Each pass starts without widgets or profiles, so a dialog left open by the previous case
        // cannot satisfy this one.
        g_GuiManager.Reset();
        g_ProfileManager.Reset();
        if (c.haveProfile) {
            ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Bea", "Scout"));
            g_ProfileManager.SelectProfile(L"Bea");
        }
        g_FirstStartFlag = c.firstStart;
        g_ProfilesLostFlag = c.lost;
        CAuthorizeScene scene;
        ASSERT_TRUE(scene.Init(""));
        ASSERT_NE(Dialog("new_profile_dialog"), nullptr);
        EXPECT_EQ(Dialog("new_profile_dialog")->visible, c.opens) << c.firstStart << c.lost << c.haveProfile;
        EXPECT_EQ(Greeting(), c.haveProfile ? L"Bea" : L"");
        auto* rank = FindAs<CText>("rank_text", 1);
        ASSERT_NE(rank, nullptr);
        // Without a profile the rank is cleared together with the greeting, so the menu does not
        // show a rank that belongs to nobody.
        EXPECT_EQ(rank->text, c.haveProfile ? L"Scout" : L"");
        scene.Release();
        g_GuiEventRegistry.ClearAll();
    }
}

TEST_F(AuthorizeSceneTest, TheIntroShowsOnlyTheSkipButtonAfterItsDelay) {
    struct Case {
        float delay;
        // Number of frames of 0.25 seconds after which the button shows: 0.5 / 0.25 = 2 and 1.0 /
        // 0.25 = 4. A delay of 0 still takes one frame, because the button is shown by a frame and
        // not by Init. Quarters add up exactly in floating point, so the button appears on the
        // frame that reaches the delay.
        int framesUntilShown;
    } cases[] = {{0.0f, 1}, {0.5f, 2}, {1.0f, 4}};
    for (const Case& c : cases) {
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        g_VarlinMovieManager.Reset();
        DeclareMovies();
        g_GameParams.movie_name_first = "intro";
        g_GameParams.delay_skip = c.delay;
        g_introShown = false;
        MakeProfile(L"Dan");
        CAuthorizeScene scene;
        ASSERT_TRUE(scene.Init(""));
        ASSERT_NE(scene.menuMovie, nullptr);
        // The scene's pointer is the movie the manager holds live, not a second copy, hence the
        // live count of one.
        EXPECT_EQ(scene.menuMovie, g_VarlinMovieManager.FindLiveMovie("intro"));
        EXPECT_EQ(g_VarlinMovieManager.LiveCount(), 1u);
        EXPECT_EQ(g_GuiManager.currentLayer, 4);
        CBaseGui* skip = Find("ButtonSkip", 1);
        CBaseGui* skipToContinue = Find("ButtonSkipToContinue", 1);
        ASSERT_TRUE(skip && skipToContinue);
        // The button must be hidden before every counted frame, including the last, and visible
        // right after it. This catches a button that comes too early as well as one that comes too
        // late.
        for (int frame = 1; frame <= c.framesUntilShown; ++frame) {
            EXPECT_FALSE(skip->visible) << c.delay << " frame " << frame;
            // The engine's timer and the Update argument get the same step, so the count holds
            // whichever of them a part of the scene goes by.
            engine->timers[0].delta = 0.25f;
            scene.Update(0.25f, input);
            scene.RenderFront();
        }
        EXPECT_TRUE(skip->visible) << c.delay;
        EXPECT_TRUE(skip->enabled);
        EXPECT_FALSE(skipToContinue->visible);
        EXPECT_EQ(scene.menuMode, 0);

        // The skip ends the intro: the menu comes back and is bound.
        g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, skip);
        // The click handler raises a request, and the Update that follows ends the movie and
        // brings the menu back.
        EXPECT_TRUE(scene.skipRequested);
        scene.Update(0.25f, input);
        EXPECT_EQ(scene.menuMode, 1);
        EXPECT_EQ(g_GuiManager.currentLayer, 1);
        EXPECT_EQ(scene.menuMovie, nullptr);
        EXPECT_EQ(g_VarlinMovieManager.LiveCount(), 0u);
        EXPECT_FALSE(skip->visible);
        // The menu's buttons have to be bound again on the way back from the intro; without a
        // handler Play would be drawn but do nothing.
        EXPECT_TRUE(g_GuiEventRegistry.HasHandler(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, Find("Play", 1)));
        scene.Release();
        g_ProfileManager.Reset();
    }
}

TEST_F(AuthorizeSceneTest, TheOutroEndsOnALeftClickOnlyWhenTheParameterSaysSo) {
    for (bool byClick : {false, true}) {
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        g_SceneManager.Reset();
        g_VarlinMovieManager.Reset();
        DeclareMovies();
        g_GameParams.play_logo = true;
        g_GameParams.movie_name = "outro";
        // Both passes play the same outro and get the same click; this parameter is the only thing
        // that differs, so it alone must decide the outcome.
        g_GameParams.skip_logo_by_lbm = byClick;
        MakeProfile(L"Hal");
        CAuthorizeScene scene;
        ASSERT_TRUE(scene.Init(""));
        // Play without a saved game: the fade reaches black and the outro starts over a black screen.
        Click("Play");
        EXPECT_EQ(scene.pendingAction, 0);
        // Called directly in place of waiting for the fade to run. With play_logo set it starts
        // the outro and leavingToGame stays false; the scene moves on to the adventure when the
        // movie ends.
        scene.OnMenuFaded();
        ASSERT_NE(scene.menuMovie, nullptr);
        EXPECT_EQ(scene.menuMovie, g_VarlinMovieManager.FindLiveMovie("outro"));
        EXPECT_EQ(g_VarlinMovieManager.LiveCount(), 1u);
        EXPECT_TRUE(scene.moviePlaying);
        EXPECT_EQ(g_GuiManager.currentLayer, 5);
        EXPECT_FALSE(scene.leavingToGame);

        // The press lasts over one frame and is released before the scene's Update, so the scene
        // has a whole click to react to.
        Button(true);
        Frame();
        Button(false);
        scene.Update(0.02f, input);
        // With byClick false the movie keeps running, one stays live and no scene is requested.
        // With it true the movie is gone, none is live and the adventure is requested. The four
        // checks must agree, or the scene has left with its movie still alive or stopped the movie
        // without leaving.
        EXPECT_EQ(scene.leavingToGame, byClick) << byClick;
        EXPECT_EQ(scene.menuMovie == nullptr, byClick) << byClick;
        EXPECT_EQ(g_VarlinMovieManager.LiveCount(), byClick ? 0u : 1u) << byClick;
        EXPECT_EQ(g_SceneManager.requestedType == SCENE_ADVENTURE, byClick) << byClick;
        scene.Release();
        g_ProfileManager.Reset();
    }
}

// The extras dialog of a test, with the tab it was asked to show.
class ExtrasDialog : public CXDialog, public IExtraTabs {
public:
    void SelectTab(int tab) override { selectedTab = tab; }
    // The starting -1 means SelectTab was not called, which the case that must not open the dialog
    // relies on.
    int selectedTab = -1;
};

TEST_F(AuthorizeSceneTest, ComingBackFromExtraPlayOpensItsTab) {
    // The extras dialog's class name, served here by the test's own dialog.
    RegisterGuiClass("CExtraDialog", [] { return static_cast<CBaseGui*>(new ExtrasDialog); });
    const std::string child = WriteFile("extras.xml", Layout("<ctrls></ctrls>"));
    gui.layoutPath =
        WriteLayer(Ctrl("<class_name>CExtraDialog</class_name><type>Dialog</type><name>extra_dialog</name>"
                        "<width>50</width><height>50</height><visible>0</visible><ext_path>" +
                        child + "</ext_path>"));
    struct Case {
        // A mode of 5 opens tab 4 and a mode of 6 opens tab 5, so the tab is the mode less one;
        // mode 3 is not one that leads back to the extras.
        int mode, tab;
        bool opens;
    } cases[] = {{5, 4, true}, {6, 5, true}, {3, -1, false}};
    for (const Case& c : cases) {
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        // Set before Init, since Init itself decides whether to open the extras.
        g_PlayState.extraPlayMode = c.mode;
        CAuthorizeScene scene;
        ASSERT_TRUE(scene.Init(""));
        auto* extras = FindAs<ExtrasDialog>("extra_dialog", 1);
        ASSERT_NE(extras, nullptr);
        EXPECT_EQ(extras->visible, c.opens) << c.mode;
        EXPECT_EQ(extras->selectedTab, c.tab) << c.mode;
        // Opening the extras uses the mode up, so the next visit to the menu does not open them
        // again. A mode that opened nothing is left as it was.
        EXPECT_EQ(g_PlayState.extraPlayMode, c.opens ? 0 : c.mode);
        scene.Release();
    }
    g_PlayState.extraPlayMode = 0;
}

// The music request as the game flow keeps it; the first stream is the audible one while the sound
// manager says so.
class MusicRequestFlow : public QuietGameFlow {
public:
    // Read from the sound manager at each call and not stored, so a switch of stream made by the
    // menu is seen by the settings applied after it.
    bool IsBackgroundMusicOn() const override { return g_SoundManager.musicChannelActive; }
    bool IsResumeMusicRequested() const override { return requested; }
    void RequestResumeMusic() override { requested = true; }
    void ClearResumeMusicRequest() override { requested = false; }
    bool requested = false;
};

// Both music streams exist; what the applied settings do to them is recorded.
class MusicStreams : public IProfileSettingsOutput {
public:
    // Answers true for any stream, so no volume or resume call is left out for lack of a stream.
    bool HasMusicStream(int) const override { return true; }
    void SetMusicStreamVolume(int stream, int volume) override { volumes.emplace_back(stream, volume); }
    void ResumeMusicStream(int stream) override { resumed.push_back(stream); }
    bool HasSoundTable() const override { return true; }
    void SetGroupVolumes(int, int, int, int) override {}
    void SelectCursor(int) override {}
    void SetEffectSettings(int, bool, bool, bool) override {}
    void ClearEffectSettings() override {}
    // Pairs of stream and volume in the order of the calls; the test relies on that order when it
    // reads the first two.
    std::vector<std::pair<int, int>> volumes;
    std::vector<int> resumed;
};

TEST_F(AuthorizeSceneTest, TheMenusStartMakesTheNextSettingsResumeBothMusicStreamsOnce) {
    // A game left the second stream the audible one; the menu applies the player's settings as it shows
    // the greeting: with a player at once, else once the first player is made.
    for (const bool havePlayer : {true, false}) {
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        g_ProfileManager.Reset();
        MusicRequestFlow flow;
        MusicStreams streams;
        // Installed before Init, which with a player present already applies the settings. Both
        // objects live for one pass, so the pointers are taken back at its end.
        SetProfileGameFlow(&flow);
        SetProfileSettingsOutput(&streams);
        if (havePlayer)
            MakeProfile(L"Ivy")->settings.music_volume = 55;
        // False makes the second stream the audible one. The volumes checked below, 55 for stream
        // 0 and 0 for stream 1, come out that way only if the menu switches back to the first
        // stream before the settings are applied.
        g_SoundManager.musicChannelActive = false;
        CAuthorizeScene scene;
        ASSERT_TRUE(scene.Init(""));
        if (!havePlayer) {
            // No settings applied yet: the request waits for the first player.
            EXPECT_TRUE(streams.resumed.empty());
            EXPECT_TRUE(flow.requested);
            // The volume has to be in place before the dialog closes, because closing it is what
            // applies the settings here.
            MakeProfile(L"Ivy")->settings.music_volume = 55;
            Dialog("new_profile_dialog")->Close(true);
        }
        // Comparing the whole list shows that each stream was resumed exactly once, the first
        // before the second.
        EXPECT_EQ(streams.resumed, (std::vector<int>{0, 1})) << havePlayer;
        EXPECT_FALSE(flow.requested) << havePlayer;
        // The menu's stream is the audible one when the settings are applied.
        ASSERT_GE(streams.volumes.size(), 2u) << havePlayer;
        EXPECT_EQ(streams.volumes[0], std::make_pair(0, 55)) << havePlayer;
        EXPECT_EQ(streams.volumes[1], std::make_pair(1, 0)) << havePlayer;
        // The request is spent: the next application resumes nothing.
        streams.resumed.clear();
        g_ProfileManager.GetCurrentProfile()->ApplySettings();
        EXPECT_TRUE(streams.resumed.empty()) << havePlayer;
        scene.Release();
        SetProfileGameFlow(nullptr);
        SetProfileSettingsOutput(nullptr);
    }
}

// Starts every test with an open menu, a selected profile and the difficulty offer switched on.
// The children of the offer are listed in the order of the difficulty numbers, easy 0, normal 1,
// hard 2 and custom 3, followed by OK at 4, so a difficulty can be passed to ClickRow as the
// child's index.
class DifficultyTest : public AuthorizeSceneTest {
protected:
    static constexpr int kOfferY = 100;
    void SetUp() override {
        AuthorizeSceneTest::SetUp();
        g_GameParams.hard_level_dialog = true;
        // The layout with the offer replaces the base one before Init, where the scene looks up
        // its offerDialog.
        gui.layoutPath = WriteLayer(RowDialog("offer_dialog", kOfferY,
                                              {{"CheckBox", "button_easy"},
                                               {"CheckBox", "button_norm"},
                                               {"CheckBox", "button_hard"},
                                               {"CheckBox", "button_custom_difficulty"},
                                               {"Button", "button_ok"}}));
        profile = MakeProfile(L"Eve");
        ASSERT_NE(profile, nullptr);
        ASSERT_TRUE(scene.Init(""));
        // A fatal failure in SetUp keeps the test body from running, so the tests use the dialog
        // and the profile without checking them again.
        ASSERT_NE(scene.offerDialog, nullptr);
    }
    void TearDown() override {
        // The scene is a member and outlives TearDown, so it must be released here, while the
        // widgets and managers it uses still exist.
        scene.Release();
        AuthorizeSceneTest::TearDown();
    }
    // Gives null when the child is missing or is not a check box.
    CCheckBox* Box(const char* name) { return dynamic_cast<CCheckBox*>(scene.offerDialog->FindChild(name)); }
    CAuthorizeScene scene;
    TProfile* profile = nullptr;
};

TEST_F(DifficultyTest, ANewAdventureOffersTheProfilesDifficulty) {
    // Changed after Init on purpose: the offer must take the profile's difficulty when Play is
    // clicked, not when the menu is loaded.
    profile->settings.difficulty = 1;
    Click("Play");
    EXPECT_TRUE(scene.playRequested);
    EXPECT_TRUE(scene.offerDialog->visible);
    EXPECT_TRUE(Box("button_norm")->checked);
    EXPECT_FALSE(Box("button_easy")->checked);
    // Nothing starts before a choice.
    EXPECT_EQ(scene.pendingAction, -1);
}

TEST_F(DifficultyTest, AChosenBoxAndOkSetTheOptionsOfThatDifficulty) {
    struct Case {
        int box;
        // Easy turns all four options on, normal keeps the hint and the skip but no sparkles, and
        // hard turns all four off.
        bool hint, skip, sparklesHidden, sparklesActive;
    } cases[] = {{0, true, true, true, true}, {1, true, true, false, false}, {2, false, false, false, false}};
    for (const Case& c : cases) {
        profile->settings = TProfileSettings();
        // Starts from a difficulty other than the one to be chosen, so the final check cannot pass
        // on the starting value: easy begins from hard, the other two from easy.
        profile->settings.difficulty = c.box == 0 ? 2 : 0;
        // The previous pass left 0 here, which would satisfy the last check even if this pass
        // started nothing.
        scene.pendingAction = -1;
        Click("Play");
        ASSERT_TRUE(scene.offerDialog->visible);
        // For box 1 the click lands at x 70, y 120, the middle of the child that spans x 50 to 90.
        ClickRow(kOfferY, c.box);
        EXPECT_EQ(scene.chosenDifficulty, c.box);
        EXPECT_TRUE(scene.offerDialog->visible) << "one click only chooses";
        ClickRow(kOfferY, 4);
        EXPECT_FALSE(scene.offerDialog->visible);
        EXPECT_EQ(profile->settings.difficulty, c.box);
        EXPECT_EQ(profile->settings.hint_button, c.hint) << c.box;
        EXPECT_EQ(profile->settings.skip_puzzle_button, c.skip) << c.box;
        EXPECT_EQ(profile->settings.sparkles_on_hidden_objects, c.sparklesHidden) << c.box;
        EXPECT_EQ(profile->settings.sparkles_on_active_areas, c.sparklesActive) << c.box;
        // Relax mode stays on for all three difficulties, hard included.
        EXPECT_TRUE(profile->settings.relax_mode);
        EXPECT_EQ(scene.pendingAction, 0);
    }
}

TEST_F(DifficultyTest, HardClickedTwiceStartsWithoutHintAndSkip) {
    Click("Play");
    ClickRow(kOfferY, 2);
    EXPECT_TRUE(Box("button_hard")->checked);
    EXPECT_FALSE(Box("button_easy")->checked);
    EXPECT_EQ(scene.pendingAction, -1);
    // The first click moves the mark from easy to hard but leaves the profile's settings alone;
    // they are written when the choice is accepted.
    EXPECT_TRUE(profile->settings.hint_button);
    // A second click on the box already chosen accepts it, as OK would.
    ClickRow(kOfferY, 2);
    EXPECT_FALSE(scene.offerDialog->visible);
    EXPECT_EQ(profile->settings.difficulty, 2);
    EXPECT_FALSE(profile->settings.hint_button);
    EXPECT_FALSE(profile->settings.skip_puzzle_button);
    EXPECT_EQ(scene.pendingAction, 0);
}

TEST_F(DifficultyTest, CancellingTheOfferStartsWithTheProfilesSettingsAndCustomTakesTheRecord) {
    Click("Play");
    // Closing without accepting still starts the adventure; it merely leaves the difficulty at the
    // 0 the profile had.
    scene.offerDialog->Close(false);
    EXPECT_EQ(scene.pendingAction, 0);
    EXPECT_EQ(profile->settings.difficulty, 0);

    scene.customDifficulty.hintButton = false;
    EXPECT_FLOAT_EQ(scene.customDifficulty.hintSeconds, 90.0f);
    scene.customDifficulty.hintSeconds = 30.0f;
    scene.customDifficulty.skipSeconds = 45.0f;
    scene.customDifficulty.tutorial = false;
    // Applied directly, without the dialog. Difficulty 3 copies the values from customDifficulty,
    // so the 30 and 45 seconds set above must turn up as the profile's recharge times.
    scene.ApplyDifficulty(3);
    EXPECT_EQ(profile->settings.difficulty, 3);
    EXPECT_FALSE(profile->settings.hint_button);
    EXPECT_FALSE(profile->settings.tutorial);
    EXPECT_FLOAT_EQ(profile->settings.hint_recharge, 30.0f);
    EXPECT_FLOAT_EQ(profile->settings.skip_recharge, 45.0f);
}

// Gives the profile a saved game before the menu opens, so Play has something to ask about. The
// children of the dialog are new game at 0, continue at 1 and cancel at 2.
class PlayConfirmTest : public AuthorizeSceneTest {
protected:
    static constexpr int kConfirmY = 200;
    void SetUp() override {
        AuthorizeSceneTest::SetUp();
        gui.layoutPath = WriteLayer(RowDialog("play_game_confirm_dialog", kConfirmY,
                                              {{"Button", "button_new_game"},
                                               {"Button", "button_continue_game"},
                                               {"Button", "button_cancel"}}));
        TProfile* profile = MakeProfile(L"Fay");
        ASSERT_NE(profile, nullptr);
        // A volume chosen by the test, by which it recognises the old settings after a new game.
        profile->settings.music_volume = 33;
        profile->progress.location_name = "Demo";
        TSavedGameState state;
        state.sub_location = 7;
        // One stored state is enough to tell kept progress from cleared progress; its key matches
        // the sub_location inside it.
        profile->progress.sub_location_states[7] = state;
        profile->SaveGame();
        // Loading the game back proves that a save exists before the menu starts, which gives
        // meaning to the later check that a new game leaves none.
        ASSERT_TRUE(profile->LoadGame());
        ASSERT_TRUE(scene.Init(""));
    }
    void TearDown() override {
        scene.Release();
        AuthorizeSceneTest::TearDown();
    }
    CAuthorizeScene scene;
};

TEST_F(PlayConfirmTest, PlayOverASavedGameAsksAndContinueGoesOn) {
    Click("Play");
    ASSERT_TRUE(Dialog("play_game_confirm_dialog")->visible);
    EXPECT_EQ(scene.pendingAction, -1);
    ClickRow(kConfirmY, 1);
    EXPECT_FALSE(Dialog("play_game_confirm_dialog")->visible);
    EXPECT_EQ(scene.pendingAction, 0);
    // Play is disabled once the choice is made, so it cannot be pressed again while the menu fades
    // out.
    EXPECT_FALSE(Find("Play", 1)->enabled);
    EXPECT_FALSE(g_ProfileManager.GetCurrentProfile()->progress.sub_location_states.empty());
}

TEST_F(PlayConfirmTest, NewGameMakesTheProfileAnewWithItsSettings) {
    Click("Play");
    // Cancelling comes first to show that it starts nothing and that Play can ask again
    // afterwards.
    ClickRow(kConfirmY, 2);
    EXPECT_FALSE(Dialog("play_game_confirm_dialog")->visible);
    EXPECT_EQ(scene.pendingAction, -1);

    Click("Play");
    ClickRow(kConfirmY, 0);
    // Fetched again because a new game replaces the profile; a pointer taken before the click
    // could be stale.
    TProfile* fresh = g_ProfileManager.GetCurrentProfile();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name, L"Fay");
    // The old profile was made with the rank "Newcomer", so "Recruit" shows that this one was
    // created anew and not merely emptied. The name and the settings are carried over.
    EXPECT_EQ(fresh->rank_name, "Recruit");
    EXPECT_EQ(fresh->settings.music_volume, 33);
    EXPECT_TRUE(fresh->progress.sub_location_states.empty());
    // The save on disk must be gone too, or the next Play would offer to continue the game just
    // given up.
    EXPECT_FALSE(fresh->LoadGame());
    EXPECT_TRUE(scene.playRequested);
    EXPECT_EQ(scene.pendingAction, 0);
}

} // namespace
