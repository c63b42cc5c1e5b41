// The game start's outcomes beyond the plain start: a game that cannot build its starting state, default
// games that lead back to themselves, the inventory a fresh start gives, the wind of the started game,
// a saved game of a location the sequence lacks, and the sub-location request of a running game.
#include "controller_fixture.h"

#include "controller/controller_adapters.h"
#include "controller/controller_callbacks.h"
#include "engine/qel_sprite.h"
#include "media/rt_list.h"
#include "media/wind.h"
#include "schemas/scene_layout.h"
#include "support/draw_helpers.h"
#include "support/player_notice.h"

#include <algorithm>
#include <set>

namespace {

bool Logged(const std::string& line) {
    return std::find(FakeGame::log.begin(), FakeGame::log.end(), line) != FakeGame::log.end();
}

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
        EXPECT_EQ(currentGame, nullptr);
        EXPECT_EQ(currentGameDesc, nullptr);
        EXPECT_EQ(currentLocation.Location[0].Games[1].running_game, nullptr);
        EXPECT_EQ(Profile().progress.sub_location_states, statesBefore);
        EXPECT_EQ(notices.texts.size(), 1u);
        EXPECT_EQ(currentGameN, -1);
        // Frames after it never see a won level.
        Step(0.1f, 3);
        EXPECT_NE(controller->state, StateLevelEnd);
        EXPECT_NE(controller->state, StateAfterLevel);
        controller.reset();
    }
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
        ASSERT_NE(currentGameDesc, nullptr);
        EXPECT_EQ(currentGameDesc->n, c.expectedGame);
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
        adventureReady = true;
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
        EXPECT_EQ(currentSubLocationN, enabled ? 1 : 0);
        EXPECT_EQ(controller->clickedSubLocationN, -1);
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
    currentLocation.Location[1].Games.clear();
    EXPECT_EQ(controller->SubLocationEffectNames(), (std::vector<std::string>{"glow", "sparks", "steam"}));
    SetSceneLayoutReader(nullptr);
    EXPECT_TRUE(controller->SubLocationEffectNames().empty()) << "no reader, no layout";
}

} // namespace
