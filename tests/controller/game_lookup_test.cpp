// Game lookups of the current location: by number, sub-game objects, the view test and the window
// background rule.
#include "controller/adventure_game.h"
#include "controller/game_controller_state.h"
#include "controller/game_lookup.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

namespace {

class ForcingGame : public IAdventureGame {
public:
    bool forces = false;
    CBaseGame* WorldKey() override { return nullptr; }
    bool ForcesMiniWindowBackground() override { return forces; }
};

class GameLookupTest : public ::testing::Test {
protected:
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
            currentLocation.Location.push_back(sub);
        }
        TSubGameDesc entry;
        entry.clk_object = "chest";
        entry.state = 1;
        entry.game = 2;
        currentLocation.Location[0].Games[0].subgames.push_back(entry);
    }
    void TearDown() override { ResetPlayState(); }
};

TEST_F(GameLookupTest, GamesBySubLocationAndNumber) {
    currentSubLocationN = 1;
    EXPECT_EQ(FindGameInCurrentSubLocation(2), &currentLocation.Location[1].Games[2]);
    EXPECT_EQ(FindGameInCurrentSubLocation(3), nullptr);
    currentSubLocationN = 5;
    EXPECT_EQ(FindGameInCurrentSubLocation(0), nullptr);
    EXPECT_EQ(FindSubGamesOfGame(0), nullptr);
    EXPECT_EQ(FindFirstHiddenObjectGame(currentLocation.Location[0]), &currentLocation.Location[0].Games[0]);
    EXPECT_EQ(FindFirstHiddenObjectGame(currentLocation.Location[1]), &currentLocation.Location[1].Games[2]);
    TSubLocation empty;
    EXPECT_EQ(FindFirstHiddenObjectGame(empty), nullptr);
}

TEST_F(GameLookupTest, SubGameObjectsMatchTypeExactlyAndState) {
    currentSubLocationN = 0;
    currentGameN = 0;
    const std::string chest = "chest", upper = "Chest";
    EXPECT_TRUE(IsSubGameObject(&chest, 1));
    EXPECT_FALSE(IsSubGameObject(&chest, 0));
    EXPECT_FALSE(IsSubGameObject(&upper, 1));
    EXPECT_FALSE(IsSubGameObject(nullptr, 1));
    currentGameN = 1;
    EXPECT_FALSE(IsSubGameObject(&chest, 1));
}

TEST_F(GameLookupTest, ViewSpanHalvesOnANarrowWindow) {
    const std::vector<std::tuple<float, float, float, float, bool>> table = {
        {100, 0, 1024, 1024, true},  {1024, 0, 1024, 1024, true}, {1025, 0, 1024, 1024, false},
        {600, 0, 1024, 800, false},  {512, 0, 1024, 800, true},   {99, 100, 1024, 1024, false},
        {700, 200, 1024, 800, true},
    };
    for (const auto& [x, offset, width, window, inside] : table)
        EXPECT_EQ(IsXInView(x, offset, width, window), inside) << x << " " << offset << " " << window;
}

TEST_F(GameLookupTest, WindowBackgroundRule) {
    ForcingGame game;
    TGame record;
    struct Case {
        std::string top, inside;
        int progress;
        bool forces, expected;
    };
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
    EXPECT_FALSE(UsesMiniWindowBackground(nullptr, &record, 1));
}

} // namespace
