// Game lookups of the current location: by number, sub-game objects, the view test, the rule that
// enables the button to the other location views, the window background rule and the current game's
// scroll snap.
#include "controller/game_lookup.h"
#include "controller/null_adventure_game.h"
#include "controller/play_state.h"
#include "fixtures/play_state_reset.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

namespace {

class ForcingGame : public NullAdventureGame {
public:
    bool forces = false;
    // The tests with this game never place objects in the world, so no key is needed.
    CBaseGame* WorldKey() override { return nullptr; }
    bool ForcesMiniWindowBackground() override { return forces; }
};

// A game that offers a fixed correction, or none.
class SnappingGame : public NullAdventureGame {
public:
    bool offers = false;
    qelVector correction;
    CBaseGame* WorldKey() override { return nullptr; }
    // On false the output stays untouched, which lets the snap test tell an absent correction from
    // a zero one.
    bool GetScrollSnap(qelVector* out) override {
        if (offers)
            *out = correction;
        return offers;
    }
};

class GameLookupTest : public ::testing::Test {
protected:
    // Builds sub-locations 0 and 1 with games 0 to 2 each. In sub-location 0 the types equal the
    // numbers; in sub-location 1 games 0 and 1 get types 10 and 11 and game 2 keeps type 2, so the
    // search for a hidden-object game has something to skip there.
    void SetUp() override {
        ResetPlayState();
        for (int s : {0, 1}) {
            TSubLocation sub;
            sub.n = s;
            for (int n = 0; n < 3; ++n) {
                TGame game;
                game.n = n;
                game.game_type = s == 1 && n < 2 ? 10 + n : n;
                sub.Games.push_back(game);
            }
            g_PlayState.currentLocation.Location.push_back(sub);
        }
        // Only game 0 of sub-location 0 has an entry, so any other current game must fail the
        // sub-game object test.
        TSubGameDesc entry;
        entry.clk_object = "chest";
        entry.state = 1;
        entry.game = 2;
        g_PlayState.currentLocation.Location[0].Games[0].subgames.push_back(entry);
    }
    void TearDown() override { ResetPlayState(); }
};

TEST_F(GameLookupTest, GamesBySubLocationAndNumber) {
    g_PlayState.currentSubLocationN = 1;
    EXPECT_EQ(FindGameInCurrentSubLocation(2), &g_PlayState.currentLocation.Location[1].Games[2]);
    EXPECT_EQ(FindGameInCurrentSubLocation(3), nullptr);
    // No sub-location has the number 5. Game 0 exists in both real ones, so a null result shows
    // that the lookup does not fall back to another sub-location.
    g_PlayState.currentSubLocationN = 5;
    EXPECT_EQ(FindGameInCurrentSubLocation(0), nullptr);
    EXPECT_EQ(FindSubGamesOfGame(0), nullptr);
    // Type 0 is accepted at once in sub-location 0. In sub-location 1 the types 10 and 11 are
    // passed over and game 2 is the answer.
    EXPECT_EQ(FindFirstHiddenObjectGame(g_PlayState.currentLocation.Location[0]),
              &g_PlayState.currentLocation.Location[0].Games[0]);
    EXPECT_EQ(FindFirstHiddenObjectGame(g_PlayState.currentLocation.Location[1]),
              &g_PlayState.currentLocation.Location[1].Games[2]);
    TSubLocation empty;
    EXPECT_EQ(FindFirstHiddenObjectGame(empty), nullptr);
}

// The chest entry asks for state 1. State 0, another letter case and a null type each fail on
// their own while the right game is current.
TEST_F(GameLookupTest, SubGameObjectsMatchTypeExactlyAndState) {
    g_PlayState.currentSubLocationN = 0;
    g_PlayState.currentGameN = 0;
    const std::string chest = "chest", upper = "Chest";
    EXPECT_TRUE(IsSubGameObject(&chest, 1));
    EXPECT_FALSE(IsSubGameObject(&chest, 0));
    EXPECT_FALSE(IsSubGameObject(&upper, 1));
    EXPECT_FALSE(IsSubGameObject(nullptr, 1));
    // The same object and state now fail because game 1 has no entries: only the current game's
    // list counts.
    g_PlayState.currentGameN = 1;
    EXPECT_FALSE(IsSubGameObject(&chest, 1));
}

// Both ends of the span count as inside. With a 1024 window the full width of 1024 is visible, so
// 1024 passes and 1025 fails. With an 800 window half of it is, so 512 passes and 600 fails; from
// offset 200 the span reaches 200 + 512 = 712, which lets 700 in.
TEST_F(GameLookupTest, ViewSpanHalvesOnANarrowWindow) {
    const std::vector<std::tuple<float, float, float, float, bool>> table = {
        {100, 0, 1024, 1024, true},  {1024, 0, 1024, 1024, true}, {1025, 0, 1024, 1024, false},
        {600, 0, 1024, 800, false},  {512, 0, 1024, 800, true},   {99, 100, 1024, 1024, false},
        {700, 200, 1024, 800, true},
    };
    for (const auto& [x, offset, width, window, inside] : table)
        EXPECT_EQ(IsXInView(x, offset, width, window), inside) << x << " " << offset << " " << window;
}

class SceneGame : public NullAdventureGame {
public:
    bool hiddenObjectScene = false;
    // The address serves as a key that differs for each game, so objects of two games land in
    // separate world fields.
    CBaseGame* WorldKey() override { return reinterpret_cast<CBaseGame*>(this); }
    bool IsHiddenObjectScene() override { return hiddenObjectScene; }
};

// A scene object with nothing of its own to draw or hit.
class PlainObject final : public CWorldObject {
public:
    void Render() override {}
    bool HitTest(float, float) override { return false; }
};

// The button to the other location views is usable only outside a mini-game window, in a running game
// that is not a hidden-object scene, when an entry of that game leads to a location view of the
// sub-location and the entry's object of the game stands in the entry's state with its arrow place in
// the view (the view 2048 wide on a 1024 window shows 1024 pixels from its offset).
TEST_F(GameLookupTest, MoveLocationButtonRule) {
    struct Case {
        const char* name;
        bool windowOpen, running, hiddenObjectScene;
        int objectState;
        float arrowX, viewOffset;
        bool targetIsView, objectOfOtherGame, expected;
    };
    // The first row passes, and each failing row changes one value of it, so a wrong result points
    // at one condition. The scrolled row that passes changes two: offset 0 shows 0 to 1024, which
    // holds 300 but not 1500, and offset 1024 shows 1024 to 2048, which holds 1500 but not 300.
    const Case cases[] = {
        {"the way is open and in view", false, true, false, 1, 300, 0, true, false, true},
        {"a mini-game window is open", true, true, false, 1, 300, 0, true, false, false},
        {"no game runs", false, false, false, 1, 300, 0, true, false, false},
        {"a hidden-object scene", false, true, true, 1, 300, 0, true, false, false},
        {"the object stands in another state", false, true, false, 0, 300, 0, true, false, false},
        {"the way lies beyond the view", false, true, false, 1, 1500, 0, true, false, false},
        {"the view has scrolled to it", false, true, false, 1, 1500, 1024, true, false, true},
        {"the view has scrolled away from it", false, true, false, 1, 300, 1024, true, false, false},
        {"the entry leads to a game that is no view", false, true, false, 1, 300, 0, false, false, false},
        {"the object belongs to another game", false, true, false, 1, 300, 0, true, true, false},
    };
    g_PlayState.currentSubLocationN = 0;
    TGame& scene = g_PlayState.currentLocation.Location[0].Games[0];
    TSubGameDesc way;
    way.clk_object = "door";
    way.state = 1;
    way.game = 1;
    // Replaces the chest entry from SetUp, so the door is the only way out of this game.
    scene.subgames = {way};
    g_GameParams.default_window_width = 1024;
    g_viewTransform.scrollWidth = 2048;

    TObjectDesc desc;
    desc.type = "door";
    desc.states.resize(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGame game, other;
        game.hiddenObjectScene = c.hiddenObjectScene;
        g_PlayState.currentGame = c.running ? &game : nullptr;
        // Stays set even in the row without a running game, so that row fails for the missing game
        // and not for a missing record.
        g_PlayState.currentGameDesc = &scene;
        g_PlayState.windowOpen = c.windowOpen;
        // Game 1 is the target of the entry; this flag decides whether it counts as a location
        // view.
        g_PlayState.currentLocation.Location[0].Games[1].Location = c.targetIsView;
        g_viewTransform.offsetX = c.viewOffset;
        // Both states get the same arrow place, so the row with the wrong state cannot fail
        // because of the arrow.
        for (TStateHidingObjDesc& state : desc.states)
            state.arrow_hint_pos = {c.arrowX, 200};
        PlainObject door;
        ASSERT_TRUE(door.InitFromDesc(&desc));
        // Set after InitFromDesc, so the row's state holds whatever initialisation chose.
        door.state_index = c.objectState;
        // In the last row the door is filed under the other game's key. It exists in the world,
        // yet it must not count for the running game.
        TActiveWorldField* field =
            g_worldObjectManager.AddField(TWorldField(), (c.objectOfOtherGame ? other : game).WorldKey());
        field->objects.insert(&door);
        EXPECT_EQ(CanShowMoveLocations(), c.expected);
        // The field points at this round's local door, so it has to go before the door leaves
        // scope; it would also be found by the next row.
        g_worldObjectManager.fields.clear();
    }
    // Both globals outlive the test, so they return to default values for the tests that follow.
    g_viewTransform = TViewTransform();
    g_GameParams = TGameParams();
}

TEST_F(GameLookupTest, WindowBackgroundRule) {
    ForcingGame game;
    TGame record;
    struct Case {
        std::string top, inside;
        int progress;
        bool forces, expected;
    };
    // At progress 0 a top path gives false even for a forcing game, and so does an inside path at
    // progress 2. The other way round, a top path at progress 1 or an inside path at progress 0
    // gives true without forcing. With both paths empty at progress 1 the game's own answer
    // decides.
    const std::vector<Case> cases = {
        {"top", "", 0, true, false}, {"", "in", 2, true, false}, {"top", "", 1, false, true},
        {"", "in", 0, false, true},  {"", "", 1, true, true},    {"", "", 1, false, false},
    };
    for (const Case& c : cases) {
        record.path_top = c.top;
        record.path_inside = c.inside;
        game.forces = c.forces;
        EXPECT_EQ(UsesMiniWindowBackground(&game, &record, c.progress), c.expected)
            << c.top << "|" << c.inside << "|" << c.progress;
    }
    // Without a game the answer is false, whatever the record holds.
    EXPECT_FALSE(UsesMiniWindowBackground(nullptr, &record, 1));
}

TEST_F(GameLookupTest, TheScrollSnapIsTheCurrentGamesAnswer) {
    SnappingGame game;
    struct Case {
        bool running, offers;
        bool expected;
        float x, y; // 7 means untouched
    } cases[] = {
        {false, true, false, 7, 7},
        {true, false, false, 7, 7},
        {true, true, true, -12, 30},
    };
    // The correction is filled in for every row, so a copy made when no game runs or none is
    // offered would show up as -12 and 30 in place of the 7s.
    for (const Case& c : cases) {
        g_PlayState.currentGame = c.running ? &game : nullptr;
        game.offers = c.offers;
        game.correction = qelVector(-12.0f, 30.0f);
        qelVector out(7.0f, 7.0f);
        EXPECT_EQ(GetCurrentGameScrollSnap(&out), c.expected) << c.running << c.offers;
        EXPECT_FLOAT_EQ(out.x, c.x) << c.running << c.offers;
        EXPECT_FLOAT_EQ(out.y, c.y) << c.running << c.offers;
    }
    // The game is a local of this test, so the global must not keep pointing at it.
    g_PlayState.currentGame = nullptr;
}

} // namespace
