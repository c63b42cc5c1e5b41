// Counters merged into the profile, the last game per sub-location and player, and global-object finds.
#include "controller/global_object_counters.h"
#include "controller/play_bookkeeping.h"
#include "profiles/player_progress.h"

#include <gtest/gtest.h>

namespace {

// Three independent tests check counter merging, the last game kept for each player in a
// sub-location, and the counting of global-object finds, each on local data with no shared state.
TEST(PlayBookkeepingTest, MergedCountersTakeNewNamesAndCountKnownOnes) {
    std::map<std::string, int> profile{{"keys", 10}, {"coins", 2}};
    // A known name goes up by one, not by the game's count: keys goes from 10 to 11, not 14. The
    // new name gems takes its count of 3, and coins is left alone.
    MergeGameCounters(profile, {{"keys", 4}, {"gems", 3}});
    EXPECT_EQ(profile, (std::map<std::string, int>{{"keys", 11}, {"coins", 2}, {"gems", 3}}));
}

TEST(PlayBookkeepingTest, LastGameOfTheActivePlayer) {
    TPlayerProgress progress;
    EXPECT_EQ(GetLastGameInSubLocation(progress, 2), -1);
    EXPECT_FALSE(SetLastGameInSubLocation(progress, 2, 5));
    // From here sub-location 2 has a record without player entries, so a read makes one with 0 and
    // a write succeeds.
    progress.sub_location_states[2].game_by_player.clear();
    progress.player_index = 1;
    EXPECT_EQ(GetLastGameInSubLocation(progress, 2), 0) << "an absent entry is made with 0";
    EXPECT_EQ(progress.sub_location_states[2].game_by_player.at(1), 0);
    EXPECT_TRUE(SetLastGameInSubLocation(progress, 2, 5));
    EXPECT_EQ(GetLastGameInSubLocation(progress, 2), 5);
    progress.player_index = 0;
    // Player 0 does not see the 5 stored for player 1.
    EXPECT_EQ(GetLastGameInSubLocation(progress, 2), 0);
}

TEST(PlayBookkeepingTest, GlobalObjectFindsCountByExactName) {
    CGlobalObjectCounters counters;
    counters.entries.resize(3);
    counters.entries[0].name = "coin";
    counters.entries[1].name = "Coin";
    counters.entries[2].name = "coin";
    counters.CountFind("coin");
    counters.CountFind("coin");
    // Each find counts in both entries named "coin", while "Coin" stays at 0. A bar follows each
    // number, the last one too.
    EXPECT_EQ(counters.CounterText(), "2|0|2|");
}

} // namespace
