// The shell's game-screen wiring: the class registration that layout files rely on, the services it
// installs, and the demo render-target list holding every target the demo layouts name.
#include "app/game_screen_adapter.h"
#include "controller/hint_behavior_manager.h"
#include "controller/null_adventure_game.h"
#include "controller/play_state.h"

#include "fixtures/game_screen.h"
#include "fixtures/gui_classes.h"
#include "games/game_adapter.h"
#include "gui/base_gui.h"
#include "gui/game_screen.h"
#include "gui/gui_factory.h"
#include "match3/match3_game.h"
#include "minigame_core/mini_game_env.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

class GameScreenInstall : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGuiClassTables();
        ResetGameScreen();
    }
    void TearDown() override {
        ResetGuiClassTables();
        ResetGameScreen();
    }
};

TEST_F(GameScreenInstall, LayoutClassesExistOnlyAfterStartUpRegistersThem) {
    const char* classes[] = {"CToolbarPanel", "CMultiElement", "CInventory", "CStaticInventory"};
    for (const char* name : classes)
        EXPECT_EQ(std::unique_ptr<CBaseGui>(CreateWidgetByClassName(name)), nullptr) << name;
    EXPECT_EQ(std::unique_ptr<CBaseGui>(CreateWidgetByType("MultiElement")), nullptr);
    EXPECT_EQ(std::unique_ptr<CBaseGui>(CreateWidgetByType("Palette")), nullptr);

    InstallGameScreen();

    for (const char* name : classes)
        EXPECT_NE(std::unique_ptr<CBaseGui>(CreateWidgetByClassName(name)), nullptr) << name;
    EXPECT_NE(std::unique_ptr<CBaseGui>(CreateWidgetByType("MultiElement")), nullptr);
    EXPECT_NE(std::unique_ptr<CBaseGui>(CreateWidgetByType("Palette")), nullptr);
}

TEST_F(GameScreenInstall, ServicesAnswerFromTheManagersWithoutAGame) {
    InstallGameScreen();
    ASSERT_EQ(g_GameScreenServices, &ShellGameScreenServices());
    IGameScreenServices& services = GameScreen();
    // No location loaded: no descriptions, no resources; an unknown animation counts as finished.
    EXPECT_EQ(services.GetDescByType("key"), nullptr);
    EXPECT_EQ(services.GetDesc("key"), nullptr);
    EXPECT_EQ(services.GetLocationResources(), nullptr);
    EXPECT_TRUE(services.GetLocationObjectDescs().empty());
    EXPECT_FALSE(services.IsSoundPlaying(nullptr));
    EXPECT_FALSE(services.IsSoundPlaying("button_click"));
    EXPECT_TRUE(services.IsAnimationFinished(12345));
    services.RewindAnimation(12345);
    // The running game's questions keep the "no game" answers.
    EXPECT_FALSE(services.HasCurrentGame());
    EXPECT_EQ(services.GetGameNumber(), -1);
    EXPECT_EQ(services.GetCurrentGameRecord(), nullptr);
}

TEST_F(GameScreenInstall, TheItemACombinationMadeIsNotedForTheTutorial) {
    InstallGameScreen();
    g_TutorialNotes = TTutorialNotes();
    GameScreen().NoteUsedInventoryItem("grapple");
    EXPECT_EQ(g_TutorialNotes.usedInventoryItem, "grapple");
    g_TutorialNotes = TTutorialNotes();
}

// A running game of the play as the controller holds it.
class PlayedGame final : public NullAdventureGame {
public:
    CBaseGame* WorldKey() override { return nullptr; }
    bool IsMatch3Game() override { return match3; }
    bool match3 = false;
};

// The widgets of the play screen (the toolbar panel among them) ask the shell about the game the controller
// runs: whether there is one, its record and number, and what kind of game it is.
TEST_F(GameScreenInstall, ServicesAnswerTheRunningGameOfThePlay) {
    InstallGameScreen();
    IGameScreenServices& services = GameScreen();
    PlayedGame game;
    TGame record;
    record.n = 3;
    struct Case {
        bool match3;
        int gameType;
        int kind;
    };
    // The kind follows the record, as the game's own gives it to the items it picks up: the first match-3
    // game's is 1, the second's (type 51, a match-3 game too) none.
    const Case cases[] = {{false, 0, 0}, {true, 14, 1}, {false, 43, 2}, {true, 51, 0}};
    for (const Case& c : cases) {
        game.match3 = c.match3;
        record.game_type = c.gameType;
        g_PlayState.currentGame = &game;
        g_PlayState.currentGameDesc = &record;
        EXPECT_TRUE(services.HasCurrentGame());
        EXPECT_EQ(services.GetCurrentGameRecord(), &record);
        EXPECT_EQ(services.GetGameNumber(), 3);
        EXPECT_EQ(services.IsMatch3Game(), c.match3);
        EXPECT_EQ(services.GetSpecialGameKind(), c.kind) << c.match3 << " " << c.gameType;
    }
    // Outside the adventure scene no menu dialog is open and no game has a state yet.
    EXPECT_FALSE(services.IsMenuDialogOpen());
    EXPECT_EQ(services.GetGameStateInProfile(3), 0);
    EXPECT_EQ(services.GetCurrentTutorialStep(), nullptr);
    EXPECT_FALSE(services.IsTutorialStepShown());
    g_PlayState.currentGame = nullptr;
    g_PlayState.currentGameDesc = nullptr;
    EXPECT_FALSE(services.HasCurrentGame());
    EXPECT_EQ(services.GetGameNumber(), -1);
    EXPECT_EQ(services.GetSpecialGameKind(), 0);
}

// The inventory strip asks the running game whether it keeps the mouse: a match-3 board does while the
// right button is held (and while the left one is held on its scroll arrows).
TEST_F(GameScreenInstall, TheStripAsksTheRunningGameForItsKeys) {
    InstallGameScreen();
    IGameScreenServices& services = GameScreen();
    EXPECT_FALSE(services.HandleGameKeys()) << "no game";
    CGameAdapter game(std::make_unique<CMatch3>());
    TMiniGameInput input;
    g_MiniGameInputSource = [&input] { return input; };
    g_PlayState.currentGame = &game;
    EXPECT_FALSE(services.HandleGameKeys());
    input.rightHeld = true;
    EXPECT_TRUE(services.HandleGameKeys());
    input.rightHeld = false;
    input.held = true;
    EXPECT_FALSE(services.HandleGameKeys()) << "the left button off the arrows";
    g_PlayState.currentGame = nullptr;
    g_MiniGameInputSource = nullptr;
}

void CollectTargets(const TiXmlElement* element, std::set<std::string>& names) {
    for (; element; element = element->NextSiblingElement()) {
        if (element->ValueStr() == "render_target" && element->GetText())
            names.insert(element->GetText());
        CollectTargets(element->FirstChildElement(), names);
    }
}

TEST(DemoRenderTargets, EveryTargetALayoutNamesIsInTheList) {
    const std::filesystem::path data = QEL_DEMO_DATA_DIR;
    TiXmlDocument list;
    ASSERT_TRUE(list.LoadFile((data / "Data/Scripts/System/RenderTargets/RTList.xml").string()));
    std::set<std::string> listed;
    for (const TiXmlElement* item = list.RootElement()->FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item")) {
        int width = 0, height = 0;
        item->QueryIntAttribute("Width", &width);
        item->QueryIntAttribute("Height", &height);
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        if (const char* name = item->Attribute("name"))
            listed.insert(name);
    }
    std::set<std::string> named;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "Data/Gui")) {
        if (entry.path().extension() != ".xml")
            continue;
        TiXmlDocument layout;
        ASSERT_TRUE(layout.LoadFile(entry.path().string())) << entry.path();
        CollectTargets(layout.RootElement(), named);
    }
    EXPECT_TRUE(named.count("inventory_rt"));
    for (const std::string& name : named)
        EXPECT_TRUE(listed.count(name)) << name << " is named by a layout but missing from the list";
}

} // namespace
