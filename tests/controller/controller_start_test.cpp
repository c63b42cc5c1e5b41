// The game start's outcomes beyond the plain start: a game that cannot build its starting state, default
// games that lead back to themselves, the inventory a fresh start gives, the wind of the started game,
// a saved game of a location the sequence lacks, the sub-location request of a running game, the play
// screen's buttons a start sets up, and what the game and the profile take over from the saved progress.
#include "controller_fixture.h"

#include "controller/controller_adapters.h"
#include "controller/controller_callbacks.h"
#include "engine/qel_sprite.h"
#include "fixtures/game_screen.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_interface.h"
#include "gui/hint_button.h"
#include "gui/text.h"
#include "media/rt_list.h"
#include "media/wind.h"
#include "schemas/scene_layout.h"
#include "support/draw_helpers.h"
#include "support/player_notice.h"

#include <algorithm>
#include <set>

namespace {

struct RecordingNotices : IPlayerNoticeSink {
    std::vector<std::string> texts;
    void ShowNotice(const std::string& text) override { texts.push_back(text); }
};

class ControllerStartTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        SetPlayerNoticeSink(&notices);
    }
    void TearDown() override {
        SetPlayerNoticeSink(nullptr);
        SetControllerUiServices(nullptr);
        g_windManager.Reset();
        ControllerTest::TearDown();
    }
    RecordingNotices notices;
};

TEST_F(ControllerStartTest, AGameWithoutItsStartingStateIsNeitherPlayedNorStored) {
    MakeProfile();
    // Fresh, and restored from a saved state that refuses: both fall back on the starting state.
    for (const bool withSavedState : {false, true}) {
        SCOPED_TRACE(withSavedState ? "saved state refused" : "no saved state");
        UseLocation({Game(0), Game(1)});
        Profile().progress.sub_location_states.clear();
        if (withSavedState) {
            TSavedGameState state;
            state.game_by_player[0] = 1;
            Profile().progress.sub_location_states[0] = state;
        }
        const auto statesBefore = Profile().progress.sub_location_states;
        notices.texts.clear();
        FakeGame::onCreate = [](FakeGame& g) { g.initialAnswer = false; };
        EXPECT_EQ(controller->StartGame(0, 1, false, false, false, false), 0);
        EXPECT_TRUE(Logged("initial game1"));
        // The game is gone, nothing of it reached the profile and the map's stage runs again.
        EXPECT_EQ(g_PlayState.currentGame, nullptr);
        EXPECT_EQ(g_PlayState.currentGameDesc, nullptr);
        EXPECT_EQ(g_PlayState.currentLocation.Location[0].Games[1].running_game, nullptr);
        EXPECT_EQ(Profile().progress.sub_location_states, statesBefore);
        EXPECT_EQ(notices.texts.size(), 1u);
        EXPECT_EQ(g_PlayState.currentGameN, -1);
        // Frames after it never see a won level.
        Step(0.1f, 3);
        EXPECT_NE(controller->state, StateLevelEnd);
        EXPECT_NE(controller->state, StateAfterLevel);
        controller.reset();
    }
}

// A start records in the player's inventory state the sub-location played and the map's room whose spots
// hold it, so the map opens on the room of the game; a sub-location on no room leaves the room as it was.
TEST_F(ControllerStartTest, AStartRecordsTheSubLocationAndTheMapRoomThatHoldsIt) {
    MakeProfile();
    UseLocation({Game(0)}, 2);
    TGlobalMapDesc hall, garden;
    TGlobalMapSub spot;
    spot.sub_location = 0;
    hall.location.push_back(spot);
    spot.sub_location = 1;
    garden.location.push_back(spot);
    g_PlayState.currentLocation.Players_Desc_Blocks[0].rooms = std::make_shared<TGlobalRoomDesc>();
    g_PlayState.currentLocation.Players_Desc_Blocks[0].rooms->Rooms = {hall, garden};
    auto inventory = [&]() -> TInventoryState& { return Profile().progress.GetInventoryState(0); };
    struct Case {
        int sub, room;
    } cases[] = {{1, 1}, {0, 0}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        controller->StartGame(c.sub, 0, false, false, false, false);
        ASSERT_NE(g_PlayState.currentGame, nullptr);
        EXPECT_EQ(inventory().return_sub_location, c.sub);
        EXPECT_EQ(inventory().value_a, c.room);
    }
    inventory().value_a = 1;
    controller->StartGame(2, 0, false, false, false, false);
    EXPECT_EQ(inventory().value_a, 1) << "sub-location 2 lies on no room";
}

TEST_F(ControllerStartTest, DefaultGamesThatLeadBackAreSkipped) {
    struct Case {
        const char* what;
        std::vector<int> defaults; // starting_default_game_n of games 0, 1, 2
        int expectedGame;
        size_t expectedLive;
    };
    const Case cases[] = {
        // The second game takes over the fields of the first, which goes.
        {"a game naming itself", {0, -1, -1}, 0, 1},
        {"two games naming each other", {1, 0, -1}, 1, 1},
        // The last game plays; the one before it fades out.
        {"a cycle of three", {1, 2, 0}, 2, 2},
        {"a plain chain", {1, 2, -1}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TGame> games;
        for (int n = 0; n < 3; ++n) {
            games.push_back(Game(n));
            games.back().starting_default_game_n = c.defaults[n];
        }
        UseLocation(games);
        ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
        ASSERT_NE(g_PlayState.currentGameDesc, nullptr);
        EXPECT_EQ(g_PlayState.currentGameDesc->n, c.expectedGame);
        EXPECT_EQ(FakeGame::live.size(), c.expectedLive);
        controller.reset();
    }
}

TEST_F(ControllerStartTest, AFreshStartGivesTheStartingInventory) {
    MakeProfile();
    g_GameParams.inventory_per_create = {"lamp"};
    TGame game = Game(0);
    game.inventory_start = {"key", "rope"};
    struct Case {
        int inventoryType;
        bool restored;
        std::vector<std::string> expected;
    };
    // The per-start items always come; with inventory type 2 a fresh start then drops the items of no
    // special game kind (only the map piece stays) and adds the record's starting items.
    const Case cases[] = {
        {2, false, {"map piece", "key", "rope"}},
        {2, true, {"coin", "map piece", "lamp"}},
        {0, false, {"coin", "map piece", "lamp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inventoryType * 10 + c.restored);
        UseLocation({game});
        g_GameParams.inventory_type = c.inventoryType;
        TInventoryItemList& items = Profile().progress.GetInventoryState(0).items;
        items.clear();
        items.AddItem("coin", -1, 1, 0, -1);
        items.AddItem("map piece", -1, 1, 3, -1);
        Profile().progress.sub_location_states.clear();
        if (c.restored)
            Profile().progress.sub_location_states[0] = TSavedGameState();
        FakeGame::onCreate = [&c](FakeGame& g) { g.restoreAnswer = c.restored; };
        ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
        std::vector<std::string> names;
        for (const TInventoryItem& item : Profile().progress.GetInventoryState(0).items)
            names.push_back(item.name);
        EXPECT_EQ(names, c.expected);
        controller.reset();
    }
}

TEST_F(ControllerStartTest, TheStartedGameBringsItsWindAndReleaseTakesItAway) {
    WriteFile("winds.xml", "<Declarations><declaration_array><declaration><Name>breeze</Name>"
                           "<Dir>breeze.xml</Dir></declaration></declaration_array></Declarations>");
    WriteFile("breeze.xml", "<Wind><Sprites><action>leaf.png</action></Sprites><density>2</density>"
                            "<coeff_speed>10</coeff_speed><gravity><x>0</x><y>1</y></gravity>"
                            "<max_alpha>230</max_alpha></Wind>");
    ASSERT_TRUE(g_windManager.LoadDeclarations("winds.xml"));
    ASSERT_EQ(g_windManager.Declarations().count("breeze"), 1u);
    TGame windy = Game(0);
    windy.wind_name = "breeze";
    TGame undeclared = Game(2);
    undeclared.wind_name = "storm";
    UseLocation({windy, Game(1), undeclared});
    struct Step {
        int game;
        bool wind;
    };
    // A game without a wind, or with an undeclared one, takes the wind away.
    for (const Step& step : {Step{0, true}, Step{1, false}, Step{0, true}, Step{2, false}, Step{0, true}}) {
        SCOPED_TRACE(step.game);
        controller->StartGame(0, step.game, false, false, false, false);
        EXPECT_EQ(controller->locationWind.wind != nullptr, step.wind);
        EXPECT_EQ(g_DeferredDraws.backdrop.wind, step.wind ? &controller->locationWind : nullptr);
    }
    controller->Release();
    EXPECT_EQ(controller->locationWind.wind, nullptr);
    EXPECT_EQ(g_DeferredDraws.backdrop.wind, nullptr);
}

TEST_F(ControllerStartTest, ASavedGameOfALocationOutsideTheSequenceStartsAfresh) {
    MakeProfile();
    WriteFile("data/Maps/x/main.xml", R"(<Location><TechName>x</TechName><Resources>r.res</Resources>
  <Players_Desc_Blocks size="1"><block><Name>Anna</Name><player_index>0</player_index></block></Players_Desc_Blocks>
  <Location size="1"><SubLocation><n>0</n><Games size="1"><Game><n>0</n>
  <starting_default_game_n>-1</starting_default_game_n><return_to_game_n>-1</return_to_game_n><path>s.xml</path>
  <back_width>1024</back_width><back_height>768</back_height><game_behavior size="1"><action>game</action></game_behavior></Game></Games></SubLocation></Location></Location>)");
    ASSERT_TRUE(g_LocationSequence.ParseText("<Levels><Level><name>x</name></Level></Levels>"));
    struct Case {
        const char* saved;
        bool kept;
    };
    // The progress of a location of the sequence is resumed; that of another location is not carried into
    // the first one.
    for (const Case& c : {Case{"x", true}, Case{"Elsewhere", false}}) {
        SCOPED_TRACE(c.saved);
        TPlayerProgress& progress = Profile().progress;
        progress.location_name = c.saved;
        progress.sub_location_states.clear();
        progress.sub_location_states[0].game_by_player[0] = 0;
        progress.sub_location_states[0].score_counter = 77;
        Profile().SaveGame();
        notices.texts.clear();
        controller = std::make_unique<CGameController>();
        g_PlayState.adventureReady = true;
        controller->Init();
        ASSERT_TRUE(controller->locationLoaded);
        EXPECT_EQ(Profile().progress.location_name, "x");
        const auto found = Profile().progress.sub_location_states.find(0);
        const bool kept =
            found != Profile().progress.sub_location_states.end() && found->second.score_counter == 77;
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(notices.texts.size(), c.kept ? 0u : 1u);
        controller.reset();
    }
}

// Answers which sub-locations may be entered.
struct SubLocationGate : IControllerUiServices {
    std::set<int> enabled;
    bool IsSubLocationEnabled(int n) override { return enabled.count(n) > 0; }
};

TEST_F(ControllerStartTest, ARequestedSubLocationOpensOnlyWhenItIsEnabled) {
    MakeProfile();
    SubLocationGate gate;
    SetControllerUiServices(&gate);
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        gate.enabled = enabled ? std::set<int>{0, 1} : std::set<int>{0};
        UseLocation({Game(0)}, 1);
        ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
        ASSERT_EQ(controller->state, StatePlaying);
        Current()->requestedSub = 1;
        Step(0.01f);
        ASSERT_EQ(controller->state, StateOpenClickedSubLocation);
        Step(0.01f);
        EXPECT_EQ(g_PlayState.currentSubLocationN, enabled ? 1 : 0);
        EXPECT_EQ(controller->clickedSubLocationN, -1);
        controller.reset();
    }
}

// A won scene that plays on does not end its level again nor show its results again, but its ways out still
// lead on: a door to another sub-location, a game it opens. While the level is not yet won, a completed game
// ends it first and results come before a door.
TEST_F(ControllerStartTest, AWonSceneThatPlaysOnStillLeadsThroughItsWaysOut) {
    MakeProfile();
    SubLocationGate gate;
    gate.enabled = {0, 1};
    SetControllerUiServices(&gate);
    const struct Case {
        const char* name;
        EControllerState from;
        bool completed, results;
        int sub, game;
        EControllerState expected;
    } cases[] = {
        {"won, a door", StateKeepPlaying, true, false, 1, -1, StateOpenClickedSubLocation},
        {"won, a game", StateKeepPlaying, true, false, -1, 1, StateOpenClickedGame},
        {"won, its results and a door", StateKeepPlaying, true, true, 1, -1, StateOpenClickedSubLocation},
        {"won, nothing asked", StateKeepPlaying, true, true, -1, -1, StateKeepPlaying},
        {"just completed, a door", StatePlaying, true, false, 1, -1, StateLevelEnd},
        {"playing, its results", StatePlaying, false, true, 1, -1, StateResults},
        {"playing, a door", StatePlaying, false, false, 1, -1, StateOpenClickedSubLocation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLocation({Game(0), Game(1)}, 1);
        ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
        controller->state = c.from;
        Current()->completed = c.completed;
        Current()->results = c.results;
        Current()->requestedSub = c.sub;
        Current()->requestedGame = c.game;
        Step(0.01f);
        EXPECT_EQ(controller->state, c.expected);
        if (c.expected == StateOpenClickedSubLocation) {
            Step(0.01f);
            EXPECT_EQ(g_PlayState.currentSubLocationN, 1) << "the door leads into the other sub-location";
        }
        controller.reset();
    }
    SetControllerUiServices(nullptr);
}

// A game the progress keeps as won, started again by its number (the location map's spot names it so),
// plays on: its completion neither ends the level a second time nor pays again. The sub-location's state
// speaks only for the game it was stored by, and a replay starts the level over.
TEST_F(ControllerStartTest, AGameStoredAsWonPlaysOnWhenStartedAgainByNumber) {
    MakeProfile();
    // Outside the map mode, where a won level plays on.
    g_GameParams.global_map = false;
    const struct Case {
        const char* name;
        bool completed;
        int storedGame;
        bool restart;
        EControllerState expected;
        int money;
    } cases[] = {
        // The saved points (50) are paid when the level ends; a replay starts from none.
        {"won, started again", true, 0, false, StateKeepPlaying, 200},
        {"another game of the sub-location won", true, 1, false, StateLevelEnd, 250},
        {"stored unfinished", false, 0, false, StateLevelEnd, 250},
        {"won, replayed", true, 0, true, StateLevelEnd, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLocation({Game(0), Game(1)});
        TSavedGameState saved;
        saved.game_by_player[0] = c.storedGame;
        saved.completed = c.completed;
        saved.score_counter = 50;
        Profile().progress.sub_location_states.clear();
        Profile().progress.sub_location_states[0] = saved;
        Profile().progress.money = 200;
        FakeGame::onCreate = [](FakeGame& g) { g.restoreAnswer = true; };
        ASSERT_EQ(controller->StartGame(0, 0, false, c.restart, false, false), 1);
        // The restored game is complete, as the won game it was stored by.
        Current()->completed = true;
        Step(0.01f);
        EXPECT_EQ(controller->state, c.expected);
        EXPECT_EQ(Profile().progress.money, c.money);
        FakeGame::onCreate = nullptr;
        controller.reset();
    }
}

TEST_F(ControllerStartTest, InitTakesTheSwitchAndCounterRenderTargets) {
    // Without a drawing device no target can be made: the switch target stays empty, and so does the
    // counters' target the list does not declare.
    controller = std::make_unique<CGameController>();
    controller->Init();
    EXPECT_EQ(controller->switchTarget, nullptr);
    EXPECT_EQ(controller->counterTarget, nullptr);
    // Targets the list holds are taken; the counters' sprite draws with blend mode 2.
    g_RenderTargetList.targets[CGameController::kSwitchTargetName].width = 1024;
    TRenderTargetEntry& counters = g_RenderTargetList.targets["StandartCounter"];
    counters.sprite = std::make_unique<qelSprite>(nullptr, 0.0f, 0.0f, 32.0f, 32.0f);
    controller = std::make_unique<CGameController>();
    controller->Init();
    EXPECT_EQ(controller->switchTarget, g_RenderTargetList.FindTarget(CGameController::kSwitchTargetName));
    EXPECT_EQ(controller->counterTarget, &counters);
    EXPECT_EQ(counters.sprite->quad.blend, 2);
    controller.reset();
    g_RenderTargetList.Reset();
}

THOScene g_layout;
bool ReadTestLayout(const TGame& record, THOScene& layout) {
    if (record.path != "scene.xml")
        return false;
    layout = g_layout;
    return true;
}

TEST_F(ControllerStartTest, TheEffectsSubLocationZeroCanStillShowAreNamedOnce) {
    auto object = [](const std::string& name, const std::vector<std::string>& particles) {
        std::string states;
        for (const std::string& particle : particles)
            states += "<state><particle>" + particle + "</particle></state>";
        return "<Object><name>" + name + "</name><name_desc>" + name + "</name_desc><type>" + name +
               "</type><states>" + states +
               "</states><sprite>pic.png</sprite><layer>1</layer>"
               "<hide_alpha>255</hide_alpha></Object>";
    };
    WriteFile("loc/lamp.xml", object("lamp", {"smoke", "glow", "sparks"}));
    WriteFile("loc/cup.xml", object("cup", {"glow", "steam"}));
    WriteFile("loc/Objects.xml",
              "<Objects><Object>loc/lamp.xml</Object><Object>loc/cup.xml</Object></Objects>");
    WriteFile("loc/Objects.res", "");
    g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    ASSERT_NE(g_worldObjectManager.GetDesc("lamp"), nullptr);
    g_layout = THOScene();
    TWorldField field;
    THOObject lamp;
    lamp.name = "lamp";
    lamp.current_state = 1;
    THOObject cup;
    cup.name = "cup";
    THOObject unknown;
    unknown.name = "ghost";
    field.objects = {lamp, cup, unknown};
    g_layout.fields = {field};
    SetSceneLayoutReader(&ReadTestLayout);
    TGame other = Game(1);
    other.path = "other.xml";
    UseLocation({Game(0), other}, 1);
    // The lamp starts past its smoke; the cup's glow is named once; the second sub-location is not read.
    g_PlayState.currentLocation.Location[1].Games.clear();
    EXPECT_EQ(controller->SubLocationEffectNames(), (std::vector<std::string>{"glow", "sparks", "steam"}));
    SetSceneLayoutReader(nullptr);
    EXPECT_TRUE(controller->SubLocationEffectNames().empty()) << "no reader, no layout";
}

} // namespace

namespace {

// What the shell answers the controller, noted.
struct RecordingUiServices : IControllerUiServices {
    std::vector<std::string> notepadFiles;
    std::map<std::pair<int, int>, std::string> locationTexts;
    std::wstring caption = L"Level 3";
    std::wstring MapLevelCaption() override { return caption; }
    void LoadNotepadPages(const char* file) override { notepadFiles.push_back(file); }
    bool GetLocationText(int n, int key, std::string& text) override {
        auto it = locationTexts.find({n, key});
        text = it != locationTexts.end() ? it->second : std::string();
        return it != locationTexts.end();
    }
};

class ControllerStartScreenTest : public ControllerStartTest {
protected:
    void SetUp() override {
        ControllerStartTest::SetUp();
        g_GuiManager.Reset();
        ResetHintButton();
        SetControllerUiServices(&ui);
        menu = AddWidget<CBaseGui>("right_menu");
        for (const char* name : {"ButtonSkip", "NotepadBtn", "ButtonSwitchToHelperGame",
                                 "ButtonSwitchToHelperMatch3", "MapLevelsBtn"})
            menuChildren.controls.push_back(Make<CButton>(name));
        for (const char* name : {"ButtonPlayer1", "ButtonPlayer2"})
            menuChildren.controls.push_back(Make<CCheckBox>(name));
        menuChildren.controls.push_back(Make<CText>("place_desc"));
        menu->AttachChildInterface(98, &menuChildren);
        for (const char* name : {"clicks_text", "template_btn", "gun_btn", "Image"})
            AddWidget<CButton>(name);
        AddWidget<CText>("level_name");
    }
    void TearDown() override {
        controller.reset();
        ResetHintButton();
        g_GuiManager.Reset();
        ControllerStartTest::TearDown();
    }
    template <class W> static W* Make(const char* name) {
        auto* widget = new W();
        widget->name = name;
        return widget;
    }
    // A widget of the play screen's layer, owned by the GUI manager from here on.
    template <class W> W* AddWidget(const char* name) {
        W* widget = Make<W>(name);
        g_GuiManager.layers[2]->controls.push_back(widget);
        return widget;
    }
    template <class W = CBaseGui> W* MenuChild(const char* name) {
        return dynamic_cast<W*>(menu->FindChild(name));
    }
    template <class W = CBaseGui> W* Play(const char* name) {
        return dynamic_cast<W*>(g_GuiManager.FindWidget(2, name));
    }
    void Start(int gameN) {
        UseLocationKeepingScreen();
        ASSERT_EQ(controller->StartGame(0, gameN, false, false, false, false), 1);
    }
    void UseLocationKeepingScreen() { controller->rightMenu = menu; }

    RecordingUiServices ui;
    CBaseGui* menu = nullptr;
    // The right-hand menu's children (outlives the menu, which the GUI manager deletes).
    CInterface menuChildren;
};

} // namespace

TEST_F(ControllerStartScreenTest, TheStartSetsThePlayScreensButtonsUpForTheGame) {
    MakeProfile();
    struct Case {
        const char* what;
        bool hiddenObject;
        int helperType; // type of game 2, the helper the scene names
        bool skipQuery;
        bool disableHint;
        bool freeSearch;
        const char* shownHelper; // null: no helper switch shows
    };
    const Case cases[] = {
        {"a scene with a helper game", true, 64, false, false, false, "ButtonSwitchToHelperGame"},
        {"a scene with a helper match-3", true, 65, false, false, false, "ButtonSwitchToHelperMatch3"},
        {"a helper of another type", true, 7, false, false, false, nullptr},
        {"a game that is no scene", false, 64, true, true, false, nullptr},
        {"free search", true, 64, true, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGame scene = Game(0);
        scene.helper_game_number = "2";
        scene.disable_hint = c.disableHint;
        UseLocation({scene, Game(1), Game(2, c.helperType)});
        g_PlayState.freeSearchMode = c.freeSearch;
        FakeGame::onCreate = [&c](FakeGame& g) {
            g.hiddenObjectScene = c.hiddenObject;
            g.skipQuery = c.skipQuery;
        };
        // What the last game left on the screen.
        MenuChild<CText>("place_desc")->SetText(L"the cellar");
        for (const char* name : {"ButtonSwitchToHelperGame", "ButtonSwitchToHelperMatch3"})
            MenuChild(name)->SetVisible(true);
        for (const char* name : {"clicks_text", "template_btn", "gun_btn", "Image"}) {
            Play(name)->SetVisible(true);
            Play(name)->SetEnabled(true);
        }
        MenuChild<CCheckBox>("ButtonPlayer1")->checked = false;
        MenuChild("NotepadBtn")->SetVisible(false);
        Start(0);

        for (const char* name : {"ButtonSwitchToHelperGame", "ButtonSwitchToHelperMatch3"})
            EXPECT_EQ(MenuChild(name)->visible, c.shownHelper && std::string(name) == c.shownHelper) << name;
        EXPECT_EQ(MenuChild("MapLevelsBtn")->enabled, !c.freeSearch);
        EXPECT_EQ(MenuChild("ButtonSkip")->visible, c.skipQuery);
        EXPECT_EQ(MenuChild("ButtonSkip")->enabled, !c.freeSearch);
        EXPECT_TRUE(MenuChild("NotepadBtn")->visible);
        EXPECT_EQ(MenuChild("NotepadBtn")->enabled, !c.freeSearch);
        EXPECT_EQ(GetHintButtonMode(), c.disableHint ? HINT_BUTTON_HIDDEN_DISABLED : HINT_BUTTON_NORMAL);
        EXPECT_EQ(MenuChild<CText>("place_desc")->text, L"");
        for (const char* name : {"clicks_text", "template_btn", "gun_btn", "Image"}) {
            EXPECT_FALSE(Play(name)->visible) << name;
            EXPECT_FALSE(Play(name)->enabled) << name;
        }
        // The active player's button is checked, the other one left alone.
        EXPECT_TRUE(MenuChild<CCheckBox>("ButtonPlayer1")->checked);
        EXPECT_FALSE(MenuChild<CCheckBox>("ButtonPlayer2")->checked);
        EXPECT_EQ(Play<CText>("level_name")->text, L"Level 3");
        g_PlayState.freeSearchMode = false;
        FakeGame::onCreate = nullptr;
        controller.reset();
    }
}

TEST_F(ControllerStartScreenTest, TheGameTakesOverItsRecordAndTheSavedProgressOfItsSubLocation) {
    MakeProfile();
    TGame timed = Game(0);
    timed.level_time = 300;
    timed.hint_path_name = "Data/Tutorial/steps.xml";
    timed.hint_path_res = "Data/Tutorial/steps.res";
    UseLocation({timed, Game(1)});
    TPromt first;
    first.token = "hello";
    TPromt second;
    second.token = "found_all";
    g_PlayState.currentLocation.Players_Desc_Blocks[0].promts = {first, second};
    TSavedGameState saved;
    saved.game_by_player[0] = 0;
    saved.counters_a = {{0, 3}, {5, 7}};
    saved.counters_b = {{5, 12}};
    saved.counters_c = {{5, 40}};
    saved.points_by_game[0] = qelVector(100.0f, 0.0f);
    // Another game of the sub-location stored its scene last; this game's own text is kept under its number.
    saved.scene_text = "the other game's scene";
    Profile().progress.sub_location_states[0] = saved;
    ui.locationTexts[{0, 0}] = "this game's scene";
    FakeGame::onCreate = [](FakeGame& g) { g.restoreAnswer = true; };
    Start(0);

    FakeGame* game = Current();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->startValues.timeLimit, 300);
    EXPECT_FALSE(game->startValues.subGame);
    EXPECT_EQ(game->promptTokens, (std::vector<std::string>{"hello", "found_all"}));
    EXPECT_EQ(game->skipWaits, (std::map<int, int>{{5, 12}}));
    EXPECT_EQ(game->skipCharges, (std::map<int, int>{{5, 40}}));
    EXPECT_EQ(game->windowCounters, (std::map<int, int>{{0, 3}, {5, 7}}));
    EXPECT_EQ(game->gameState, 3);
    EXPECT_EQ(game->tutorialPaths, "Data/Tutorial/steps.xml|Data/Tutorial/steps.res");
    EXPECT_EQ(game->restoredText, "this game's scene");
    EXPECT_EQ(qelVector(g_PlayState.drawOffset).x, 100.0f);
    // The window code reads the skip values of window game 5 back while the game runs.
    ASSERT_EQ(controller->windowSkipValues.count(5), 1u);
    EXPECT_EQ(controller->windowSkipValues[5], std::make_pair(12, 40));

    // Game 1 left no text and no entry: the state the sub-location holds is tried, it refuses and the game
    // starts afresh with no state value.
    FakeGame::onCreate = nullptr;
    Start(1);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->gameState, -1);
    EXPECT_EQ(Current()->restoredText, "the other game's scene");
    EXPECT_EQ(Current()->startValues.timeLimit, 0);
}

TEST_F(ControllerStartScreenTest, ASceneOfItsOwnThatLeftNoTextStartsFromItsLayout) {
    MakeProfile();
    TGame own = Game(1);
    own.alone_game = true;
    UseLocation({Game(0), own});
    TSavedGameState saved;
    saved.game_by_player[0] = 0;
    // The sub-location's state holds the scene the other game stored last.
    saved.scene_text = saved.start_scene_text = "the other game's scene";
    Profile().progress.sub_location_states[0] = saved;
    FakeGame::onCreate = [](FakeGame& g) { g.restoreAnswer = true; };
    Start(1);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->restoredText, "");
    // With a text of its own, that text comes back.
    ui.locationTexts[{0, 1}] = "its own scene";
    Start(1);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->restoredText, "its own scene");
    FakeGame::onCreate = nullptr;
}

TEST_F(ControllerStartScreenTest, AStartKeepsTheProfilesNotepadAndReturnGame) {
    MakeProfile();
    g_GameParams.pages_notebook_first = {2, 5};
    UseLocation({Game(0), Game(1), Game(2)});
    TSavedGameState saved;
    saved.game_by_player[0] = 0;
    Profile().progress.sub_location_states[0] = saved;
    Start(0);
    // The profile's first game puts the opening pages into both notepads, once.
    EXPECT_EQ(Profile().progress.notepad_pages[0], (std::vector<int>{2, 5}));
    EXPECT_EQ(Profile().progress.notepad_pages[1], (std::vector<int>{2, 5}));
    Start(1);
    EXPECT_EQ(Profile().progress.notepad_pages[0], (std::vector<int>{2, 5}));

    // The game left is the sub-location's return game, unless the switch asked to skip the record once.
    EXPECT_EQ(Profile().progress.sub_location_states[0].game_by_player[0], 0);
    controller->skipReturnRecord = true;
    Start(2);
    EXPECT_FALSE(controller->skipReturnRecord);
    EXPECT_EQ(Profile().progress.sub_location_states[0].game_by_player[0], 0);
    Start(0);
    EXPECT_EQ(Profile().progress.sub_location_states[0].game_by_player[0], 2);
}

TEST_F(ControllerStartScreenTest, APlayerSwitchLoadsThatPlayersNotepadAndChecksHisButton) {
    MakeProfile();
    UseLocation({Game(0), Game(1)});
    TSavedGameState saved;
    saved.game_by_player = {{0, 0}, {1, 1}};
    Profile().progress.sub_location_states[0] = saved;
    Profile().progress.player1_game = 1;
    Start(0);
    EXPECT_TRUE(ui.notepadFiles.empty());
    // The second player's button: the switch goes through the next frame's start of his game (at once,
    // without the black fade).
    g_GameParams.alpha_translate = true;
    menuChildren.currentState = 0; // the menu shows the first player's look
    controller->OnPlayerButton2();
    Step(0.0f);
    ASSERT_NE(g_PlayState.currentGameDesc, nullptr);
    EXPECT_EQ(g_PlayState.currentGameDesc->n, 1);
    EXPECT_EQ(ui.notepadFiles, (std::vector<std::string>{"Data/Scripts/Notepad2/pages.xml"}));
    EXPECT_TRUE(MenuChild<CCheckBox>("ButtonPlayer2")->checked);
    EXPECT_EQ(menuChildren.currentState, 1) << "the right menu takes the second player's look";
    EXPECT_FALSE(controller->playerSwitched);
    EXPECT_FALSE(g_PlayState.playerSwitchPending);
}

TEST_F(ControllerStartScreenTest, AGameWithAnEntryOfItsOwnDoesNotOpenItsDefaultGame) {
    MakeProfile();
    for (const bool ownEntry : {false, true}) {
        SCOPED_TRACE(ownEntry ? "own entry" : "no entry");
        TGame first = Game(0);
        first.starting_default_game_n = 1;
        UseLocation({first, Game(1)});
        TSavedGameState saved;
        saved.game_by_player[0] = 0;
        if (ownEntry)
            saved.counters_a[0] = 1;
        Profile().progress.sub_location_states[0] = saved;
        Start(0);
        ASSERT_NE(g_PlayState.currentGameDesc, nullptr);
        EXPECT_EQ(g_PlayState.currentGameDesc->n, ownEntry ? 0 : 1);
        controller.reset();
    }
}
