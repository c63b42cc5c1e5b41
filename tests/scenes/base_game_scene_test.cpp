// The mini-games-mode scene on a loaded layer 0 with levels of its own: the first level at Init, Go with
// the start layout written to the user folder, Stop and the rewind back to it, a won level's end splash
// leading to the next level, the end of the list going back to the main menu, and the release; the piece
// list dragged into order, a run that ends the level, and a failed run rewound to the line it began with.
#include "controller/controller_host.h"
#include "controller/location_sequence.h"
#include "gui/button.h"
#include "gui/gui_factory.h"
#include "gui/gui_fixture.h"
#include "gui/level_end_window.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "profiles/profile_paths.h"
#include "scenes/adventure_scenes.h"
#include "scenes/base_game_scene.h"
#include "scenes/scene_host.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"
#include "support/shell_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The shell's GUI service: layer 0 is the test's layout.
class LayerGui : public ISceneGui {
public:
    std::function<void(int)> load;
    void ClearEvents() override {}
    void ForgetEditedWidget() override {}
    void LoadLayer(int layer) override {
        if (load)
            load(layer);
    }
    void DestroyCurrentLayer() override {}
    void SetWidgetShown(int, const char*, bool, bool) override {}
};

class BaseGameSceneTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        savedParams = g_GameParams;
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "MiniGames";
        ResetGamePath();
        g_MiniGameLevelList = CMiniGameLevelList();
        g_currentMiniGameLevel = nullptr;
        g_miniGamesChoice = -1;
        g_miniGamesChosenLevel = nullptr;
        WriteFile("scene.res", "Sprite spt_back_default { rect = 0, 0, 16, 16 }\n");
        for (int i = 0; i < 2; ++i) {
            TMiniGameLevel level;
            level.title = "Level " + std::to_string(i + 1);
            level.time_limit = 65.0f + static_cast<float>(i);
            level.scene_path = Path("level" + std::to_string(i) + ".xml");
            level.resource_script = Path("scene.res");
            // Set out B, C, A: their places are 1, 2 and 0.
            level.pieces = {{"B" + std::to_string(i + 1), 1},
                            {"C" + std::to_string(i + 1), 2},
                            {"A" + std::to_string(i + 1), 0}};
            g_MiniGameLevelList.levels.push_back(std::move(level));
        }
        // The level-end window's class name, served here by the test's own window.
        RegisterGuiClass("CLevelEndDialog", [] { return static_cast<CBaseGui*>(new LevelEndWindow); });
        gui.load = [this](int layer) { ASSERT_TRUE(LoadLayout(Screen(), layer)); };
        g_sceneServices.gui = &gui;
    }
    void TearDown() override {
        scene.reset();
        g_sceneServices.gui = nullptr;
        g_SceneManager.Reset();
        g_MiniGameLevelList = CMiniGameLevelList();
        g_currentMiniGameLevel = nullptr;
        g_GameParams = savedParams;
        ResetGamePath();
        GuiTest::TearDown();
    }

    static std::string Ctrl(const std::string& body) { return "<ctrl>" + body + "</ctrl>"; }
    static std::string Button(const char* name, int x) {
        return Ctrl(std::string("<type>Button</type><name>") + name + "</name><pos x=\"" + std::to_string(x) +
                    "\" y=\"0\"/><width>20</width><height>20</height>");
    }
    static std::string Text(const char* name) {
        return Ctrl(std::string("<type>Text</type><name>") + name + "</name><font_name>main</font_name>");
    }
    std::string Screen() {
        const std::string splash = WriteFile("exit_splash.xml", Layout("<ctrls></ctrls>"));
        std::string body;
        int x = 0;
        for (const char* name : {"ButtonGo", "ButtonStop", "ButtonPause", "ButtonMenu", "ButtonRefresh"})
            body += Button(name, x += 30);
        for (const char* name : {"left_time", "score", "level"})
            body += Text(name);
        const std::string rows = WriteFile(
            "rows.xml", Layout("<ctrls>" +
                               Ctrl("<type>Text</type><name>row_text</name><id>1</id><width>100</width>"
                                    "<height>20</height><font_name>main</font_name>") +
                               "</ctrls>"));
        body += Ctrl("<type>ListBox</type><name>list_comp</name><pos x=\"0\" y=\"100\"/><width>100</width>"
                     "<height>100</height><height_step>20</height_step><text_id>1</text_id><ext_path>" +
                     rows + "</ext_path>");
        body += Ctrl("<class_name>CLevelEndDialog</class_name><type>Dialog</type><name>exit_splash</"
                     "name><width>100</width><height>40</height>"
                     "<visible>0</visible><ext_path>" +
                     splash + "</ext_path>");
        return "<ctrls>" + body + "</ctrls>";
    }

    void Init() {
        scene = std::make_unique<CBaseGameScene>();
        ASSERT_TRUE(scene->Init(Path("scene.res").c_str()));
    }
    void Click(const char* name) {
        CBaseGui* w = Find(name, 0);
        ASSERT_NE(w, nullptr) << name;
        g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, w);
    }
    // The rows of the piece list, top down.
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> out;
        if (auto* list = FindAs<CBaseListBox>("list_comp", 0))
            for (int i = 0; list->GetRow(i); ++i)
                out.push_back(list->GetRow(i)->text);
        return out;
    }
    // Frames of the scene until the play state is `state` (at most `frames`); false when it never was.
    bool UpdateUntil(int state, int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            if (scene->play.state == state)
                return true;
            scene->Update(0.05f, input);
        }
        return scene->play.state == state;
    }
    std::wstring TextOf(const char* name) {
        auto* t = FindAs<CText>(name, 0);
        return t ? t->text : L"?";
    }

    TGameParams savedParams;
    LayerGui gui;
    std::unique_ptr<CBaseGameScene> scene;
};

TEST_F(BaseGameSceneTest, StartsTheFirstLevelWithThePauseButtonOff) {
    Init();
    EXPECT_EQ(g_currentMiniGameLevel, &g_MiniGameLevelList.levels[0]);
    EXPECT_EQ(TextOf("level"), L"Level 1");
    EXPECT_NE(TextOf("left_time").find(L"01:05"), std::wstring::npos);
    auto* pause = FindAs<CButton>("ButtonPause", 0);
    EXPECT_FALSE(pause->enabled);
    EXPECT_EQ(pause->state, 2);
    EXPECT_TRUE(Find("ButtonGo", 0)->visible);
    EXPECT_FALSE(Find("ButtonStop", 0)->visible);
}

TEST_F(BaseGameSceneTest, SceneTypeTwoMakesTheMode) {
    RegisterAdventureScenes();
    CBaseScene* made = g_SceneManager.ChangeScene(SCENE_MINI_GAMES, true);
    EXPECT_NE(dynamic_cast<CBaseGameScene*>(made), nullptr);
    EXPECT_EQ(g_currentMiniGameLevel, &g_MiniGameLevelList.levels[0]);
    SetControllerHost(nullptr);
}

TEST_F(BaseGameSceneTest, GoWritesTheStartLayoutToTheUserFolderAndStopRewindsToIt) {
    Init();
    const std::filesystem::path layout = std::filesystem::path(MiniGamesLayoutPath(GetGameFolder().string()));
    ASSERT_FALSE(layout.empty());
    EXPECT_EQ(layout.filename(), "game.xml");
    EXPECT_EQ(layout.parent_path(), GetGameFolder());
    Click("ButtonGo");
    EXPECT_TRUE(scene->play.running);
    EXPECT_TRUE(std::filesystem::exists(layout));
    EXPECT_FALSE(Find("ButtonGo", 0)->visible);
    EXPECT_TRUE(Find("ButtonStop", 0)->visible);

    Click("ButtonStop");
    EXPECT_FALSE(scene->play.running);
    EXPECT_EQ(scene->play.state, CMiniGameSession::StateRewinding);
    // The picture dims while the run is rewound.
    scene->RenderMiddle();
    // The rewind arrives at once (nothing recorded, play-back off) and the level starts again.
    scene->Update(0.016f, input);
    EXPECT_EQ(scene->play.state, CMiniGameSession::StatePlaying);
    EXPECT_EQ(g_currentMiniGameLevel, &g_MiniGameLevelList.levels[0]);
    EXPECT_TRUE(Find("ButtonGo", 0)->visible);
}

TEST_F(BaseGameSceneTest, WonLevelsLeadThroughTheSplashToTheEndOfTheList) {
    Init();
    auto* splash = FindAs<LevelEndWindow>("exit_splash", 0);
    ASSERT_NE(splash, nullptr);
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(g_currentMiniGameLevel, &g_MiniGameLevelList.levels[static_cast<std::size_t>(level)]);
        scene->play.won = true;
        scene->play.LevelEnd();
        ASSERT_TRUE(splash->visible);
        // The level's score and no time bonus, and the time the session counted for the level.
        EXPECT_EQ(splash->score, g_MiniGameLevelList.ScoreForLevel(g_currentMiniGameLevel));
        EXPECT_EQ(splash->bonus, 0);
        EXPECT_EQ(splash->time, scene->play.playedSeconds);
        splash->Close(true);
    }
    // After the last level the mode asks for the main menu and forgets the level.
    EXPECT_EQ(g_SceneManager.requestedType, SCENE_MAIN_MENU);
    EXPECT_EQ(g_currentMiniGameLevel, nullptr);
}

TEST_F(BaseGameSceneTest, FailedLevelRewindsAndReleaseForgetsTheMenuChoice) {
    Init();
    scene->play.won = false;
    scene->play.LevelEnd();
    EXPECT_EQ(scene->play.state, CMiniGameSession::StateRewinding);
    EXPECT_FALSE(FindAs<CXDialog>("exit_splash", 0)->visible);

    g_miniGamesChoice = 3;
    g_miniGamesChosenLevel = &g_MiniGameLevelList.levels[1];
    scene->Release();
    EXPECT_EQ(g_miniGamesChoice, -1);
    EXPECT_EQ(g_miniGamesChosenLevel, nullptr);
}

TEST_F(BaseGameSceneTest, PiecesBroughtToTheirPlacesEndTheLevelIntoTheNextOne) {
    Init();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"B1", L"C1", L"A1"})) << "as the level sets them out";
    // A dropped piece changes places with the one under it: A to the top, then C below B.
    scene->host.DropPiece(2, 0);
    scene->host.DropPiece(1, 2);
    ASSERT_EQ(Rows(), (std::vector<std::wstring>{L"A1", L"B1", L"C1"}));
    Click("ButtonGo");
    scene->host.DropPiece(0, 1);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"A1", L"B1", L"C1"})) << "a run keeps its line";

    // A piece a step; every piece in its place counts the bonus of the time left, then the level ends.
    ASSERT_TRUE(UpdateUntil(CMiniGameSession::StateBonus));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"A1: in place", L"B1: in place", L"C1: in place"}));
    const int secondsLeft = static_cast<int>(g_MiniGameLevelList.levels[0].remaining_time);
    EXPECT_EQ(secondsLeft, 63) << "65 s less the three steps of the run";
    EXPECT_EQ(g_MiniGameLevelList.bonus, secondsLeft * CMiniGameSession::kBonusPerSecond);
    auto* splash = FindAs<LevelEndWindow>("exit_splash", 0);
    ASSERT_NE(splash, nullptr);
    for (int i = 0; i < 40 && !splash->visible; ++i)
        scene->Update(0.05f, input);
    ASSERT_TRUE(splash->visible);
    EXPECT_EQ(splash->score, g_MiniGameLevelList.ScoreForLevel(&g_MiniGameLevelList.levels[0]));
    EXPECT_TRUE(Rows().empty()) << "the level end clears the list";

    // Continue: the next level is set out, ready to be prepared.
    splash->Close(true);
    EXPECT_EQ(g_currentMiniGameLevel, &g_MiniGameLevelList.levels[1]);
    EXPECT_EQ(TextOf("level"), L"Level 2");
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"B2", L"C2", L"A2"}));
    EXPECT_TRUE(Find("ButtonGo", 0)->visible);
}

TEST_F(BaseGameSceneTest, APieceAtAnotherPlaceFailsTheRunBackToItsStartingLine) {
    Init();
    scene->host.DropPiece(0, 2); // A1, C1, B1: A in place, then C at B's place
    Click("ButtonGo");
    ASSERT_TRUE(UpdateUntil(CMiniGameSession::StateLevelEnd));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"A1: in place", L"C1: wrong place", L"B1"}));
    EXPECT_FALSE(scene->play.won);
    // The failed end rewinds to the line as the run began, not as the level sets it out.
    ASSERT_TRUE(UpdateUntil(CMiniGameSession::StateRewinding));
    EXPECT_FALSE(FindAs<CXDialog>("exit_splash", 0)->visible);
    scene->Update(0.05f, input);
    EXPECT_EQ(scene->play.state, CMiniGameSession::StatePlaying);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"A1", L"C1", L"B1"}));
    EXPECT_FLOAT_EQ(g_MiniGameLevelList.levels[0].remaining_time, 65.0f) << "the level's time starts again";
    // Again sets the level out as it came.
    Click("ButtonRefresh");
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"B1", L"C1", L"A1"}));
}

} // namespace
