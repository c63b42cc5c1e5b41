// The game flow's services the shell installs: what the profiles, the world objects, the media and the
// effects see of the play, and the world objects' view taking the shell's view transform.
#include "fixtures/engine_fixture.h"

#include "app/game_flow_adapters.h"
#include "app/shell.h"
#include "controller/game_controller.h"
#include "controller/hint_behavior_manager.h"
#include "controller/mini_game_windows.h"
#include "controller/null_adventure_game.h"
#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "fixtures/play_state_reset.h"
#include "games/base_game.h"
#include "games/game_adapter.h"
#include "gui/base_gui.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/multi_element.h"
#include "media/game_services.h"
#include "media/movie_player.h"
#include "media/particle_view.h"
#include "media/sprite_effect.h"
#include "profiles/player_progress.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "profiles/profile_services.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "support/draw_helpers.h"
#include "support/pointer_input.h"
#include "support/shell_state.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/sprite_world_object.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

namespace {

// A running game as the controller and the progress recorder see it.
class FakeGame final : public NullAdventureGame, public IRecordedGame {
public:
    CBaseGame* WorldKey() override { return nullptr; }
    float GetRemainingTime() override { return remaining; }
    bool IsMatch3Game() override { return match3; }

    std::set<std::string> GetAchievementNames() const override { return {}; }
    int GetPointsA() const override { return 7; }
    int GetPointsB() const override { return 3; }
    int GetCurrentCounter() const override { return 0; }
    void SetCurrentCounter(int) override {}
    int GetSecondCounter() const override { return 0; }
    std::map<int, int> GetCounterTableA() const override { return {}; }
    std::map<int, int> GetCounterTableB() const override { return {}; }
    std::map<int, int> GetCounterTableC() const override { return {}; }
    std::map<std::string, int> GetObjectTable() const override { return {}; }
    std::map<std::string, int> GetFoundCounts() const override { return {}; }
    bool IsCompleted() const override { return false; }
    std::string GetProgressText() const override { return "progress"; }
    bool RendersWorldObjectsAfter() const override { return false; }
    bool SaveState(TSavedGameState& state) override {
        state.state_text = "saved by the game";
        return true;
    }
    void SaveProgress(TSavedGameState&) override {}
    bool SaveSecondState(TSavedGameState&) override { return false; }

    float remaining = 42.0f;
    bool match3 = false;
};

// A game class that is never over, keeps no state and answers no results: the base of the games below.
class InertGame : public CBaseGame {
public:
    bool IsFinished() override { return false; }
    bool IsCompleted() override { return false; }
    bool HasResults() override { return false; }
    bool LoadInitialState(TGame*) override { return true; }
    bool SaveState(TSavedGameState&) override { return false; }
    bool LoadSavedState(TSavedGameState*, bool) override { return false; }
};

// A game class that notes the objects whose close-up it was asked to show.
class CloseUpGame final : public InertGame {
public:
    void ApplyObjectState(CWorldObject* object) override { closeUps.push_back(object); }

    std::vector<CWorldObject*> closeUps;
};

class GameFlowAdapters : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayState();
        InstallGameFlowAdapters();
    }
    void TearDown() override {
        RemoveGameFlowAdapters();
        ResetPlayState();
    }
};

// Whether a flight fading into the strip ends at once because the running game is match-3: the effects
// learn that only from the services installed for them.
bool FadeIntoAMatch3StripEndsAtOnce() {
    FakeGame game;
    game.match3 = true;
    g_PlayState.currentGame = &game;
    CSpriteEffectCurveFly flight(nullptr, qelVector(), qelVector(), 10.0f, "");
    flight.mode = 3;
    flight.alpha = 255.0f;
    flight.Update(0.0f);
    g_PlayState.currentGame = nullptr;
    return flight.IsFinished();
}

TEST_F(GameFlowAdapters, InstalledIntoEveryLayerAndRemovedAgain) {
    EXPECT_EQ(GetProfileGameFlow(), &ShellProfileGameFlow());
    EXPECT_EQ(&WorldGame(), &ShellWorldGame());
    EXPECT_EQ(GetGameServices(), &ShellGameServices());
    EXPECT_TRUE(FadeIntoAMatch3StripEndsAtOnce());
    EXPECT_EQ(&EffectView(), &ShellEffectView());
    RemoveGameFlowAdapters();
    EXPECT_EQ(GetProfileGameFlow(), nullptr);
    EXPECT_NE(&WorldGame(), &ShellWorldGame());
    EXPECT_EQ(GetGameServices(), nullptr);
    EXPECT_FALSE(FadeIntoAMatch3StripEndsAtOnce());
    EXPECT_NE(&EffectView(), &ShellEffectView());
}

// A state event that activates waiting scene objects reaches the running game first, through the world's
// services the shell installed and the controller's game; without a running game nothing is asked.
TEST_F(GameFlowAdapters, StateEventsOpenTheCloseUpOfTheRunningGame) {
    auto owned = std::make_unique<CloseUpGame>();
    CloseUpGame* game = owned.get();
    CGameAdapter adapter(std::move(owned));
    CSpriteWorldObject first, second, late;
    for (CSpriteWorldObject* object : {&first, &second})
        g_worldObjectManager.RegisterStateEvent("END_MOVIE", "door_movie", object);
    g_worldObjectManager.RegisterStateEvent("END_MOVIE", "other_movie", &late);

    g_PlayState.currentGame = &adapter;
    ShellGameServices().FireStateEvent(1, "door_movie", "");
    ASSERT_EQ(game->closeUps.size(), 2u);
    EXPECT_TRUE((game->closeUps[0] == &first && game->closeUps[1] == &second) ||
                (game->closeUps[0] == &second && game->closeUps[1] == &first));
    // Each waiting object fires once.
    ShellGameServices().FireStateEvent(1, "door_movie", "");
    EXPECT_EQ(game->closeUps.size(), 2u);

    g_PlayState.currentGame = nullptr;
    ShellGameServices().FireStateEvent(1, "other_movie", "");
    EXPECT_EQ(game->closeUps.size(), 2u) << "no running game, no close-up";
    g_worldObjectManager.UnregisterStateEvents(&late);
}

// A click over an open window prefers an object that opens one of the current game's sub-games: the world's
// services tell whether the object, by its description's type and its current state, is such an opener.
TEST_F(GameFlowAdapters, AnObjectOpensASubGameOnlyInTheStateTheGamesListNames) {
    TSubLocation sub;
    sub.n = 3;
    sub.Games.resize(2);
    sub.Games[0].n = 7;
    TSubGameDesc chest;
    chest.clk_object = "chest";
    chest.game = 1;
    chest.state = 1;
    sub.Games[0].subgames = {chest};
    sub.Games[1].n = 8;
    g_PlayState.currentLocation.Location.push_back(sub);
    g_PlayState.currentSubLocationN = 3;
    g_PlayState.currentGameN = 7;

    TObjectDesc chestDesc, capitalDesc;
    chestDesc.type = "chest";
    capitalDesc.type = "Chest";
    CSpriteWorldObject object;
    struct Case {
        TObjectDesc* desc;
        int state;
        int gameN;
        bool opens;
    } cases[] = {
        {&chestDesc, 1, 7, true},
        // another state of the same object
        {&chestDesc, 0, 7, false},
        // the type is matched exactly, case included
        {&capitalDesc, 1, 7, false},
        // a game without a sub-game list
        {&chestDesc, 1, 8, false},
        // no such game in the sub-location
        {&chestDesc, 1, 9, false},
        // an object without a description
        {nullptr, 1, 7, false},
    };
    for (const Case& c : cases) {
        object.desc = c.desc;
        object.state_index = c.state;
        g_PlayState.currentGameN = c.gameN;
        EXPECT_EQ(ShellWorldGame().IsSubGameObject(&object), c.opens)
            << (c.desc ? c.desc->type : "none") << " state " << c.state << " game " << c.gameN;
    }
    EXPECT_FALSE(ShellWorldGame().IsSubGameObject(nullptr));
    object.desc = nullptr;
}

// A game class that may ask for the mini-window background itself (it has no record, so that answer alone
// decides whether it draws one).
class WindowedGame final : public InertGame {
public:
    bool ForcesMiniWindowBackground() override { return forcesBackground; }

    bool forcesBackground = false;
};

// The world objects see the game last opened in a window and whether it draws its background; an object is
// in the window's newest field only while that window is the last one opened and the field holds an object
// of its name.
TEST_F(GameFlowAdapters, WorldObjectsSeeTheLastWindowGameAndItsNewestField) {
    auto owned = std::make_unique<WindowedGame>();
    WindowedGame* game = owned.get();
    CGameAdapter window(std::move(owned));
    IWorldGame& world = ShellWorldGame();

    TObjectDesc chestDesc, lampDesc;
    chestDesc.name = "demo_chest";
    lampDesc.name = "demo_lamp";
    CSpriteWorldObject inField, sameName, outside;
    inField.desc = &chestDesc;
    sameName.desc = &chestDesc;
    outside.desc = &lampDesc;
    TWorldField layout;
    layout.rect = {312, 150, 712, 550};
    g_worldObjectManager.AddField(layout, nullptr);
    TActiveWorldField* field = g_worldObjectManager.AddField(layout, game);
    field->objects.insert(&inField);

    struct Case {
        IAdventureGame* last;
        bool forcesBackground;
        CBaseGame* seen;
        bool background;
    } cases[] = {
        {nullptr, true, nullptr, false},
        {&window, false, game, false},
        {&window, true, game, true},
    };
    for (const Case& c : cases) {
        g_MiniGameWindows.lastWindowGame = c.last;
        game->forcesBackground = c.forcesBackground;
        EXPECT_EQ(world.LastWindowGame(), c.seen) << (c.last ? "window" : "no window");
        EXPECT_EQ(world.UsesMiniWindowBackground(), c.background) << (c.last ? "window" : "no window");
        const bool open = c.last != nullptr;
        EXPECT_EQ(inField.IsInNewestWindowField(), open);
        EXPECT_EQ(sameName.IsInNewestWindowField(), open) << "found by name";
        EXPECT_FALSE(outside.IsInNewestWindowField());
    }

    // A field added after the window's belongs to no window: nothing is in the window's newest field.
    g_MiniGameWindows.lastWindowGame = &window;
    g_worldObjectManager.AddField(layout, nullptr)->objects.insert(&inField);
    EXPECT_FALSE(inField.IsInNewestWindowField());

    g_MiniGameWindows.lastWindowGame = nullptr;
    // The objects are this test's own: the fields let go of them before they go.
    for (auto& [index, added] : g_worldObjectManager.fields)
        added.objects.clear();
    g_worldObjectManager.DeleteAllObjects();
    for (CSpriteWorldObject* object : {&inField, &sameName, &outside})
        object->desc = nullptr;
}

TEST_F(GameFlowAdapters, ProfilesSeeTheControllersSwitchesAndPlayer) {
    IProfileGameFlow& flow = ShellProfileGameFlow();
    struct Case {
        bool freeSearch, achievements, window, keepViews, returning, switching;
        int player;
    };
    const Case cases[] = {
        {false, false, false, true, false, false, 0},
        {true, true, true, false, true, true, 1},
        {false, true, false, false, false, true, 1},
    };
    for (const Case& c : cases) {
        g_PlayState.freeSearchMode = c.freeSearch;
        g_PlayState.recordAchievements = c.achievements;
        g_PlayState.windowOpen = c.window;
        g_PlayState.keepSubGameViews = c.keepViews;
        g_PlayState.returningFromSubGame = c.returning;
        g_PlayState.switchingGames = c.switching;
        g_PlayState.currentPlayer = c.player;
        EXPECT_EQ(flow.IsFreeSearchMode(), c.freeSearch);
        EXPECT_EQ(flow.IsAchievementsSwitchOn(), c.achievements);
        EXPECT_EQ(flow.IsMiniWindowSwitchOn(), c.window);
        // A game end clears the keep flag: that is when the game-end switch is on.
        EXPECT_EQ(flow.IsGameEndSwitchOn(), !c.keepViews);
        EXPECT_EQ(flow.IsFirstRestoreSwitchOn(), c.returning);
        EXPECT_EQ(flow.IsSecondRestoreSwitchOn(), c.switching);
        EXPECT_EQ(flow.GetCurrentPlayerIndex(), c.player);
        EXPECT_EQ(IsFreeSearchModeOn(), c.freeSearch);
    }
}

TEST_F(GameFlowAdapters, OnlyTheCurrentRecordHasARunningGameAndATime) {
    IProfileGameFlow& flow = ShellProfileGameFlow();
    TGame current, other;
    current.n = 1;
    other.n = 2;
    int seconds = -1;
    EXPECT_FALSE(flow.GetCurrentGameRemainingTime(seconds)) << "no game runs";
    EXPECT_EQ(flow.GetRecordedGame(current), nullptr);

    FakeGame game;
    g_PlayState.currentGame = &game;
    g_PlayState.currentGameDesc = &current;
    EXPECT_EQ(flow.GetRecordedGame(current), static_cast<IRecordedGame*>(&game));
    EXPECT_EQ(flow.GetRecordedGame(other), nullptr);
    ASSERT_TRUE(flow.GetCurrentGameRemainingTime(seconds));
    EXPECT_EQ(seconds, 42);
    g_PlayState.currentGame = nullptr;
    g_PlayState.currentGameDesc = nullptr;
}

// A game's state reaches the profile's progress and its saved game only through the installed flow.
class SavedGameThroughTheFlow : public GameFlowAdapters {
protected:
    void SetUp() override {
        GameFlowAdapters::SetUp();
        home = std::filesystem::temp_directory_path() / ("qel_flow_" + std::to_string(::getpid()));
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        const char* old = std::getenv("XDG_DATA_HOME");
        savedHome = old ? old : "";
        hadHome = old != nullptr;
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        ResetGamePath();
    }
    void TearDown() override {
        if (hadHome)
            ::setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ResetGamePath();
        std::filesystem::remove_all(home);
        GameFlowAdapters::TearDown();
    }
    std::filesystem::path home;
    std::string savedHome;
    bool hadHome = false;
};

// A world object's state that changes the player's open tasks ("game|task" texts) reaches the current
// profile through the installed world services: the removal first, then the addition.
TEST_F(SavedGameThroughTheFlow, AStatesTaskTextsChangeThePlayersOpenTasks) {
    IWorldGame& world = ShellWorldGame();
    const TGameParams params = g_GameParams;
    g_GameParams.publisher = "Pub";
    g_GameParams.company = "Co";
    g_GameParams.game_tech_name = "Game";
    g_ProfileManager.Reset();
    world.ChangeGameTasks("", "3|7");
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Tester", "Newcomer"));
    TPlayerProgress& progress = g_ProfileManager.GetCurrentProfile()->progress;
    EXPECT_TRUE(progress.game_pairs.empty()) << "nothing was kept without a player";
    world.ChangeGameTasks("", "3|7");
    world.ChangeGameTasks("", "3|8");
    EXPECT_EQ(progress.game_pairs, (std::map<int, std::set<int>>{{3, {7, 8}}}));
    world.ChangeGameTasks("3|7", "4|1");
    EXPECT_EQ(progress.game_pairs, (std::map<int, std::set<int>>{{3, {8}}, {4, {1}}}));
    // The same pair removed and added again stays.
    world.ChangeGameTasks("4|1", "4|1");
    EXPECT_EQ(progress.game_pairs, (std::map<int, std::set<int>>{{3, {8}}, {4, {1}}}));
    g_ProfileManager.Reset();
    g_GameParams = params;
}

// A state's notebook page goes to the current player's notepad; the first page beyond those every game
// starts with tells the tutorial that the player wrote his first entry, and while a window draws its objects
// they fade with it.
TEST_F(SavedGameThroughTheFlow, ANotebookPageOfThePlayersOwnIsNotedForTheTutorial) {
    IWorldGame& world = ShellWorldGame();
    const TGameParams params = g_GameParams;
    g_GameParams.publisher = "Pub";
    g_GameParams.company = "Co";
    g_GameParams.game_tech_name = "Game";
    g_GameParams.pages_notebook_first = {0};
    g_ProfileManager.Reset();
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Tester", "Newcomer"));
    std::vector<int>& pages = g_ProfileManager.GetCurrentProfile()->progress.notepad_pages[0];
    struct Case {
        std::vector<int> held;
        bool noted;
    };
    for (const Case& c : {Case{{0}, true}, Case{{}, true}, Case{{0, 1}, false}}) {
        pages = c.held;
        g_TutorialNotes.firstNotebookEntry = false;
        world.AddNotebookPage(2);
        EXPECT_EQ(pages.size(), c.held.size() + 1);
        EXPECT_EQ(pages.back(), 2);
        EXPECT_EQ(g_TutorialNotes.firstNotebookEntry, c.noted) << "pages held: " << c.held.size();
    }
    g_TutorialNotes.firstNotebookEntry = false;
    g_ProfileManager.Reset();
    g_GameParams = params;

    g_PlayState.windowAlpha = 120.0f;
    EXPECT_FALSE(world.RenderingInWindow());
    g_PlayState.renderingInWindow = true;
    EXPECT_TRUE(world.RenderingInWindow());
    EXPECT_EQ(world.WindowAlpha(), 120.0f);
    g_PlayState.renderingInWindow = false;
}

TEST_F(SavedGameThroughTheFlow, TheCurrentGamesStateIsRecordedAndWritten) {
    TLocation location;
    location.TechName = "Demo";
    TSubLocation sub;
    sub.n = 3;
    TGame record;
    record.n = 5;
    FakeGame game;
    g_PlayState.currentGame = &game;
    g_PlayState.currentGameDesc = &record;
    g_PlayState.currentPlayer = 0;

    TProfile profile;
    profile.name = L"Tester";

    RemoveGameFlowAdapters();
    profile.StoreGameState(&location, &sub, &record, false);
    EXPECT_EQ(profile.progress.FindGameState(3), nullptr) << "without the flow there is no game to record";

    InstallGameFlowAdapters();
    profile.StoreGameState(&location, &sub, &record, false);
    const TSavedGameState* saved = profile.progress.FindGameState(3);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->game_by_player.at(0), 5);
    EXPECT_EQ(saved->points_a, 7);
    EXPECT_EQ(saved->state_text, "saved by the game");
    EXPECT_EQ(profile.progress.location_name, "Demo");
    EXPECT_TRUE(std::filesystem::exists(GetPlayerFile(L"Tester", ".save")));
    EXPECT_FALSE(saved->sub_location_flag_a);
    EXPECT_FALSE(saved->sub_location_flag_b);

    // A finished sub-location's flags, each on its own, reach its saved state (the location map's mark).
    for (const auto& [a, b] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        sub.finished_flag_a = static_cast<unsigned char>(a);
        sub.finished_flag_b = static_cast<unsigned char>(b);
        profile.StoreGameState(&location, &sub, &record, false);
        saved = profile.progress.FindGameState(3);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->sub_location_flag_a, a == 1) << a << b;
        EXPECT_EQ(saved->sub_location_flag_b, b == 1) << a << b;
    }

    // Free search records nothing.
    TSubLocation second;
    second.n = 4;
    g_PlayState.freeSearchMode = true;
    profile.StoreGameState(&location, &second, &record, false);
    EXPECT_EQ(profile.progress.FindGameState(4), nullptr);
    g_PlayState.currentGame = nullptr;
    g_PlayState.currentGameDesc = nullptr;
}

TEST_F(GameFlowAdapters, MediaAndEffectsSeeTheToolbarLockAndTheGame) {
    IGameServices& services = ShellGameServices();
    ISpriteEffectServices& effects = ShellSpriteEffectServices();
    unsigned volume = 0;
    EXPECT_FALSE(services.GetMusicVolume(&volume)) << "no current profile";
    // Without an adventure there is no toolbar to lock; the effects read the controller's lock.
    services.LockToolbar(true);
    EXPECT_FALSE(g_PlayState.toolbarLocked);
    g_PlayState.toolbarLocked = true;
    EXPECT_TRUE(effects.IsToolbarLocked());
    g_PlayState.toolbarLocked = false;
    EXPECT_FALSE(effects.IsToolbarLocked());

    EXPECT_FALSE(effects.IsCurrentGameMatch3());
    FakeGame game;
    game.match3 = true;
    g_PlayState.currentGame = &game;
    EXPECT_TRUE(effects.IsCurrentGameMatch3());
    g_PlayState.currentGame = nullptr;
    EXPECT_EQ(effects.GetInventoryIcon("no such type"), nullptr);
}

// The effects' view of the toolbar's strip of items: nothing outside a room; in one, the size of the strip's
// places, its alpha and where it draws a place now, moved with the strip and its scroll.
class InventoryStripServices : public ::testing::Test {
protected:
    void SetUp() override {
        g_GuiManager.Reset();
        InstallGameFlowAdapters();
    }
    void TearDown() override {
        if (panel)
            panel->AttachChildInterface(-1, nullptr);
        g_GuiManager.Reset();
        RemoveGameFlowAdapters();
    }
    // The play screen's toolbar panel holding a horizontal strip of 64 x 56 places whose first place lies
    // 80, 20 from the strip's corner at 140, 664.
    CMultiElement* AddStrip() {
        panel = new CBaseGui;
        panel->name = "toolbar_panel";
        g_GuiManager.layers[GUI_LAYER_ADVENTURE]->controls.push_back(panel);
        auto* strip = new CMultiElement;
        strip->name = "inventory";
        strip->position = qelVector(140.0f, 664.0f);
        strip->segmentWidth = 64.0f;
        strip->segmentHeight = 56.0f;
        strip->hotSpot = qelVector(80.0f, 20.0f);
        strip->horizontal = true;
        strip->maxVisible = 7;
        strip->alpha = 200;
        panelChildren.controls.push_back(strip);
        panel->AttachChildInterface(79, &panelChildren);
        return strip;
    }
    CBaseGui* panel = nullptr;
    CInterface panelChildren;
};

TEST_F(InventoryStripServices, NoStripOutsideARoom) {
    ISpriteEffectServices& effects = ShellSpriteEffectServices();
    float w = -1.0f, h = -1.0f, alpha = -1.0f;
    qelVector at(-1.0f, -1.0f);
    EXPECT_FALSE(effects.GetInventoryStrip(&w, &h, &alpha));
    EXPECT_FALSE(effects.GetInventorySlotPosition(0, &at));
    // A panel whose "inventory" is no strip of places has none either.
    panel = new CBaseGui;
    panel->name = "toolbar_panel";
    g_GuiManager.layers[GUI_LAYER_ADVENTURE]->controls.push_back(panel);
    auto* plain = new CBaseGui;
    plain->name = "inventory";
    panelChildren.controls.push_back(plain);
    panel->AttachChildInterface(79, &panelChildren);
    EXPECT_FALSE(effects.GetInventoryStrip(&w, &h, &alpha));
    EXPECT_FALSE(effects.GetInventorySlotPosition(0, &at));
    EXPECT_EQ(w, -1.0f);
    EXPECT_EQ(at.x, -1.0f);
}

TEST_F(InventoryStripServices, TheStripsPlacesItsAlphaAndWhereItDrawsAPlace) {
    CMultiElement* strip = AddStrip();
    ISpriteEffectServices& effects = ShellSpriteEffectServices();
    float w = 0.0f, h = 0.0f, alpha = 0.0f;
    ASSERT_TRUE(effects.GetInventoryStrip(&w, &h, &alpha));
    EXPECT_EQ(w, 64.0f);
    EXPECT_EQ(h, 56.0f);
    EXPECT_EQ(alpha, 200.0f);

    struct Case {
        const char* what;
        int slot;
        int scroll;
        qelVector moved; // the strip's position then
        qelVector want;
    } cases[] = {
        {"the first place", 0, 0, qelVector(140.0f, 664.0f), qelVector(220.0f, 684.0f)},
        {"the third place", 2, 0, qelVector(140.0f, 664.0f), qelVector(348.0f, 684.0f)},
        {"the third place, scrolled by one", 2, 1, qelVector(140.0f, 664.0f), qelVector(284.0f, 684.0f)},
        {"the first place of a strip sliding away", 0, 0, qelVector(140.0f, 730.0f),
         qelVector(220.0f, 750.0f)},
    };
    for (const Case& c : cases) {
        strip->scrollIndex = c.scroll;
        strip->position = c.moved;
        qelVector at;
        ASSERT_TRUE(effects.GetInventorySlotPosition(c.slot, &at)) << c.what;
        EXPECT_EQ(at.x, c.want.x) << c.what;
        EXPECT_EQ(at.y, c.want.y) << c.what;
    }
}

// A world object with nothing of its own to draw or hit.
class PlainObject final : public CWorldObject {
public:
    void Render() override {}
    bool HitTest(float, float) override { return false; }
};

// A state with linked objects marks its object's row in the play screen's object list: the row showing the
// description's name takes the font that the list's "text_template" names; other rows keep theirs, and
// without the template nothing changes.
class LinkedObjectsRow : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_GuiManager.Reset();
        InstallGameFlowAdapters();
        folder = std::filesystem::temp_directory_path() / ("qel_linked_row_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "fonts.res") << "Font fnt_plain { filename = plain.fnt }\n"
                                               "Font fnt_linked { filename = linked.fnt color = FFFFD040 }\n";
        resources = std::make_unique<qelResourceManager>((folder / "fonts.res").string().c_str());
        g_pResourceManager = resources.get();

        auto* panel = new CBaseGui;
        panel->name = "toolbar_panel";
        g_GuiManager.layers[2]->controls.push_back(panel);
        list = new CBaseListBox;
        list->name = "list_game";
        panelChildren.controls.push_back(list);
        panel->AttachChildInterface(77, &panelChildren);
        textTemplate = new CBaseGui;
        textTemplate->name = "text_template";
        textTemplate->SetProperty("font_name", "fnt_linked");
        listChildren.controls.push_back(textTemplate);
        list->AttachChildInterface(78, &listChildren);
        plain = resources->GetFont("fnt_plain");
        for (const wchar_t* text : {L"Lantern", L"Boots"})
            list->AddRow(text, 0, plain);
    }
    void TearDown() override {
        list->AttachChildInterface(-1, nullptr);
        g_GuiManager.layers[2]->controls.front()->AttachChildInterface(-1, nullptr);
        g_GuiManager.Reset();
        RemoveGameFlowAdapters();
        g_pResourceManager = nullptr;
        resources.reset();
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    std::filesystem::path folder;
    std::unique_ptr<qelResourceManager> resources;
    CInterface panelChildren, listChildren;
    CBaseListBox* list = nullptr;
    CBaseGui* textTemplate = nullptr;
    qelFont* plain = nullptr;
};

TEST_F(LinkedObjectsRow, TheActivatedObjectsRowTakesTheTemplatesFont) {
    qelFont* linked = resources->GetFont("fnt_linked");
    ASSERT_NE(linked, nullptr);
    ASSERT_NE(plain, nullptr);
    WorldGame().MarkLinkedObjectsRow("Boots");
    EXPECT_EQ(list->rows[1].font, linked);
    EXPECT_EQ(list->rows[0].font, plain);

    WorldGame().MarkLinkedObjectsRow("Hat");
    EXPECT_EQ(list->rows[0].font, plain) << "no row of that name";

    listChildren.controls.clear();
    delete textTemplate;
    WorldGame().MarkLinkedObjectsRow("Lantern");
    EXPECT_EQ(list->rows[0].font, plain) << "without the template the row keeps its font";
}

// A world object's state movie shows the play screen's skip buttons; "ButtonSkip" ends the movie and
// "ButtonSkipToContinue" lets it run on, and while it plays window close requests wait.
class StateMovieButtons : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        InstallGameFlowAdapters();
    }
    void TearDown() override {
        RemoveGameFlowAdapters();
        g_GuiEventRegistry.ClearAll();
        g_GuiManager.Reset();
        g_MiniGameWindows.worldActionRunning = false;
        EngineTest::TearDown();
    }
    CBaseGui* Place(const char* name) {
        auto* widget = new CBaseGui;
        widget->name = name;
        widget->visible = false;
        widget->enabled = false;
        g_GuiManager.layers[2]->controls.push_back(widget);
        return widget;
    }
    static void ExpectShown(const CBaseGui* button, bool shown) {
        EXPECT_EQ(button->visible, shown) << button->name;
        EXPECT_EQ(button->enabled, shown) << button->name;
    }
};

TEST_F(StateMovieButtons, ModesShowTheButtonsAndTheirClicksReachTheObject) {
    CBaseGui* skip = Place("ButtonSkip");
    CBaseGui* next = Place("ButtonSkipToContinue");
    CVarlinMovie movie;
    PlainObject object;

    // Without a playing movie the buttons stay as they are.
    object.ShowSkipButtons(3);
    ExpectShown(skip, false);
    ExpectShown(next, false);

    object.state_movie = &movie;
    const struct {
        int mode;
        bool skip, next;
    } modes[] = {{1, true, false}, {2, false, true}, {3, true, true}, {0, false, false}};
    for (const auto& m : modes) {
        object.ShowSkipButtons(m.mode);
        SCOPED_TRACE(m.mode);
        ExpectShown(skip, m.skip);
        ExpectShown(next, m.next);
    }

    object.ShowSkipButtons(3);
    WorldGame().RegisterSkipHandlers(&object);
    WorldGame().SetWorldActionRunning(true);
    EXPECT_TRUE(g_MiniGameWindows.worldActionRunning);
    ASSERT_TRUE(g_GuiEventRegistry.HasHandler(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, skip));
    ASSERT_TRUE(g_GuiEventRegistry.HasHandler(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, next));

    // Continuing leaves the movie playing.
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, next);
    EXPECT_EQ(object.state_movie, &movie);
    ExpectShown(skip, true);

    // Skipping ends it: the buttons go, the action is over and the object's handlers are removed.
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, skip);
    EXPECT_EQ(object.state_movie, nullptr);
    ExpectShown(skip, false);
    ExpectShown(next, false);
    EXPECT_FALSE(g_MiniGameWindows.worldActionRunning);
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, nullptr);
    EXPECT_FALSE(g_GuiEventRegistry.HasHandler(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, skip));
    EXPECT_FALSE(g_GuiEventRegistry.HasHandler(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, next));
}

TEST_F(StateMovieButtons, WithoutTheButtonsNothingIsRegistered) {
    CVarlinMovie movie;
    PlainObject object;
    object.state_movie = &movie;
    object.ShowSkipButtons(3);
    WorldGame().RegisterSkipHandlers(&object);
    WorldGame().RenderSkipButtons();
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, nullptr);
    EXPECT_EQ(object.state_movie, &movie);
    object.StopStateMovie();
    EXPECT_EQ(object.state_movie, nullptr);
}

// The world objects draw and pick through the shell's own view transform: there is no copy to fall behind.
class WorldViewFollowsTheShell : public EngineTest {
protected:
    void TearDown() override {
        SetFramePointer(nullptr);
        g_viewTransform = TViewTransform();
        g_screenScale = TScreenScale();
        EngineTest::TearDown();
    }
    // The frame's record, as the shell read it.
    TPointerInput frame;
};

TEST_F(WorldViewFollowsTheShell, ConversionsMouseAndZoomCentreAreTheShells) {
    struct Case {
        float scale, offsetX, offsetY;
        int width, height;        // the screen: the desktop in full screen
        float pictureW, pictureH; // the game's picture
        float mouseX, mouseY;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 1024, 768, 1024.0f, 768.0f, 10.0f, 20.0f},
        {1.0f, 300.0f, -120.0f, 1024, 768, 1024.0f, 768.0f, 512.0f, 384.0f},
        {1.25f, 40.0f, 16.0f, 1920, 1080, 1280.0f, 800.0f, 0.0f, 799.0f},
    };
    for (const Case& c : cases) {
        // Set once, read everywhere: no frame step copies the view for the world objects.
        g_viewTransform.scale = c.scale;
        g_viewTransform.offsetX = c.offsetX;
        g_viewTransform.offsetY = c.offsetY;
        g_viewTransform.width = c.width;
        g_viewTransform.height = c.height;
        g_screenScale.pictureWidth = c.pictureW;
        g_screenScale.pictureHeight = c.pictureH;
        frame.engineX = c.mouseX;
        frame.engineY = c.mouseY;
        SetFramePointer(&frame);
        for (const qelVector& point :
             {qelVector(0.0f, 0.0f), qelVector(700.0f, 500.0f), qelVector(-30.0f, 9.5f)}) {
            qelVector shell;
            g_viewTransform.ViewToScreen(&shell, &point);
            const qelVector world = WorldViewToScreen(point);
            EXPECT_FLOAT_EQ(world.x, shell.x) << c.scale << " " << c.offsetX;
            EXPECT_FLOAT_EQ(world.y, shell.y) << c.scale << " " << c.offsetY;
            // The effects convert the same way.
            const qelVector effect = ShellEffectView().ViewToScreen(point);
            EXPECT_FLOAT_EQ(effect.x, shell.x);
            EXPECT_FLOAT_EQ(effect.y, shell.y);
        }
        // The mouse in picture coordinates: back on screen it is where the pointer is.
        const qelVector mouse = WorldViewToScreen(WorldViewMouse());
        EXPECT_NEAR(mouse.x, c.mouseX, 1e-3f);
        EXPECT_NEAR(mouse.y, c.mouseY, 1e-3f);
        // A game's zoom keeps the picture's centre, not the desktop's.
        const qelVector centre = WorldPictureCentre();
        EXPECT_FLOAT_EQ(centre.x, c.pictureW / 2.0f);
        EXPECT_FLOAT_EQ(centre.y, c.pictureH / 2.0f);
    }
}

// An "Earthquake" state of a world object reaches the running adventure's controller through the shell's
// world services, and the shake moves the view everything is drawn through; outside the adventure it does
// nothing.
TEST_F(WorldViewFollowsTheShell, AnEarthquakeShakesTheAdventuresView) {
    InstallGameFlowAdapters();
    auto scene = std::make_unique<CHidingObjectsScene>();
    CGameController& controller = scene->Controller();
    WorldGame().StartViewShift(2.0f);
    EXPECT_FALSE(controller.viewShift.running) << "no adventure runs";

    g_SceneManager.currentScene = std::move(scene);
    g_SceneManager.currentType = SCENE_ADVENTURE;
    WorldGame().StartViewShift(2.0f);
    EXPECT_TRUE(controller.viewShift.running);
    bool moved = false;
    for (int frame = 0; frame < 20 && !moved; ++frame) {
        controller.viewShift.Update(0.02f, nullptr);
        moved = g_viewTransform.offsetX != 0.0f || g_viewTransform.offsetY != 0.0f;
    }
    EXPECT_TRUE(moved) << "the shake moves the view";

    g_SceneManager.currentScene.reset();
    g_SceneManager.currentType = 0;
    RemoveGameFlowAdapters();
    ResetPlayState();
}

// The scene's draw offset of the game flow is the view's scroll offset: the controller's scroll, shake
// and zoom move what every drawing reads.
TEST_F(WorldViewFollowsTheShell, TheDrawOffsetIsTheViewsScrollOffset) {
    g_PlayState.drawOffset = qelVector(120.0f, -40.0f);
    EXPECT_FLOAT_EQ(g_viewTransform.offsetX, 120.0f);
    EXPECT_FLOAT_EQ(g_viewTransform.offsetY, -40.0f);
    g_viewTransform.offsetX = 7.0f;
    const qelVector seen = g_PlayState.drawOffset;
    EXPECT_FLOAT_EQ(seen.x, 7.0f);
    EXPECT_FLOAT_EQ(seen.y, -40.0f);
    EXPECT_FLOAT_EQ(ShellProfileGameFlow().GetSavedViewPoint().x, 7.0f) << "the point a saved game keeps";
    g_PlayState.drawOffset = qelVector();
}

} // namespace

namespace {

// The game is ready again once the frame callback sees that loading has finished; until then the
// backdrop keeps its sprites.
class GameReadyFlag : public EngineTest {
protected:
    void TearDown() override {
        g_shell = TShellState();
        g_gameReady = true;
        g_DeferredDraws.backdrop.mainSprite = nullptr;
        EngineTest::TearDown();
    }
};

TEST_F(GameReadyFlag, SetByTheFrameCallbackWhenLoadingHasFinished) {
    qelSprite sprite(nullptr, 0.0f, 0.0f, 16.0f, 16.0f);
    // A location starts loading.
    g_gameReady = false;
    g_shell.interfaceReady = false;
    g_shell.interfaceReadyRequest = false;
    g_DeferredDraws.backdrop.SetSprites(&sprite, nullptr, 0, nullptr);
    EXPECT_EQ(g_DeferredDraws.backdrop.mainSprite, nullptr) << "no sprite change while loading";
    EXPECT_FALSE(OnFrame());
    EXPECT_FALSE(g_gameReady) << "still loading";
    EXPECT_FALSE(g_shell.interfaceReady);
    // Loading finished: the next frame makes the game ready.
    g_shell.interfaceReadyRequest = true;
    OnFrame();
    EXPECT_TRUE(g_shell.interfaceReady);
    EXPECT_TRUE(g_gameReady);
    g_DeferredDraws.backdrop.SetSprites(&sprite, nullptr, 0, nullptr);
    EXPECT_EQ(g_DeferredDraws.backdrop.mainSprite, &sprite);
}

} // namespace
