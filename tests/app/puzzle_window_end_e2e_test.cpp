// The chest's puzzle won in its window, through the real program from a new player. Replayed from the
// extras, it opens over the attic in free search; once its pieces are all swapped home, the level-end
// window says the level is complete, and its Continue leads back to the extras' puzzles. Played in the
// attic's corner, a view of the attic that is a game of its own, the won puzzle hands out its reward: the
// panel shows the chest's coin and the coin goes to the player's things.
#include "fixtures/screen_text.h"
#include "fixtures/swap_puzzle_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first-start name dialog: its field, a name and OK.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
// Then Extras, the puzzles' tab and Play.
const char* const kToThePuzzleReplay = "480 click 870 322\n530 click 782 162\n545 click 512 542\n";
// Then Play, into the attic past its title card; the right menu's level map and its corner spot; the
// corner's title card and its hidden-object card put away; the chest.
const char* const kToTheCornersChest = "470 click 512 322\n560 click 512 364\n606 click 512 364\n"
                                       "650 click 932 620\n800 click 688 376\n900 click 512 364\n"
                                       "960 click 600 146\n1020 click 348 470\n";

// The windows over the puzzle (both at 312, 184, 400 by 300): the level end with its title, its rows and
// the Continue button's caption; the reward panel with its title and its description.
const TTextBox kLevelEnd(312, 184, 400, 240);
const TTextBox kRewardTitle(312, 194, 400, 34);
const TTextBox kRewardText(312, 426, 400, 34);
const int kContinue[2] = {512, 444};
// The extras dialog's title and, under its tabs, the caption of the page shown.
const TTextBox kExtrasTitle(112, 96, 800, 34);
const TTextBox kExtrasPage(112, 192, 800, 34);

class PuzzleWindowEndRun : public SwapPuzzleRun {};

TEST_F(PuzzleWindowEndRun, AReplayedPuzzleWonInItsWindowEndsWithTheLevelEndAndLeadsBackToTheExtras) {
    // The pieces as the puzzle deals them, read as its window opens; their swaps end at frame 925.
    const std::vector<int> dealt =
        OpenTheDeal(std::string(kNewPlayer) + kToThePuzzleReplay, 546, "QEL_SCREENSHOTS=880,1000,1290");
    ASSERT_EQ(dealt.size(), 9u) << output;
    ASSERT_EQ(PlayOnTo(SwapsHomeClicksEndingAt(dealt, 925) + "1010 click " + std::to_string(kContinue[0]) +
                           " " + std::to_string(kContinue[1]) + "\n",
                       1300),
              0)
        << output;

    // The puzzle was played in its window as dealt and won by the last swap.
    ASSERT_GT(TraceFrame("window 1 open"), 545) << output;
    const int solved = TraceFrame("mini-game 1 solved");
    ASSERT_GE(solved, 925) << output;
    ASSERT_LT(solved, 1000) << output;
    // The level end comes with the win, and its Continue closes the window and returns to the extras.
    EXPECT_EQ(TraceFrame("dialog exit_splash"), solved) << output;
    const int closed = TraceFrame("window 1 closed");
    EXPECT_GE(closed, 1010) << output;
    const int extras = TraceFrame("dialog extra_dialog", 1);
    EXPECT_GT(extras, closed) << output;
    EXPECT_LT(extras, 1290) << output;

    // As the player sees it: the puzzle before its last swap, no level end yet; the level end over the
    // won puzzle; then the extras' puzzles again, the level end gone.
    const TScreenshot playing = Shot(880), ended = Shot(1000), back = Shot(1290);
    EXPECT_FALSE(ShowsText(playing, kLevelEnd, {"Level complete"}));
    EXPECT_TRUE(ShowsText(ended, kLevelEnd, {"Level complete", "Score", "Total", "Continue"}));
    EXPECT_FALSE(ShowsText(back, kLevelEnd, {"Level complete"}));
    EXPECT_TRUE(ShowsText(back, kExtrasTitle, {"Extras"}));
    EXPECT_TRUE(ShowsText(back, kExtrasPage, {"Puzzles"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PuzzleWindowEndRun, ThePuzzleWonInTheAtticsCornerHandsOutItsReward) {
    // The pieces as the puzzle deals them, read as its window opens; their swaps end at frame 1295.
    const std::vector<int> dealt =
        OpenTheDeal(std::string(kNewPlayer) + kToTheCornersChest, 1020, "QEL_SCREENSHOTS=1280,1400");
    ASSERT_EQ(dealt.size(), 9u) << output;
    ASSERT_EQ(PlayOnTo(SwapsHomeClicksEndingAt(dealt, 1295), 1420), 0) << output;

    // The corner is the game played, and the chest's puzzle was played in its window there as dealt.
    const int corner = TraceFrame("playing 0 4 player 0");
    ASSERT_GT(corner, 800) << output;
    const int window = TraceFrame("window 1 open");
    ASSERT_GT(window, corner) << output;
    ASSERT_EQ(window, opened) << output;
    const int solved = TraceFrame("mini-game 1 solved");
    ASSERT_GE(solved, 1295) << output;
    ASSERT_LT(solved, 1400) << output;
    // Its win hands out the coin with the reward panel.
    EXPECT_EQ(TraceFrame("dialog Get_Object_After_Level"), solved) << output;
    EXPECT_EQ(TraceFrame("inventory coin 1"), solved) << output;

    // As the player sees it: no panel while the puzzle is played; then the panel with the chest's coin.
    const TScreenshot playing = Shot(1280), rewarded = Shot(1400);
    EXPECT_FALSE(ShowsText(playing, kRewardTitle, {"A coin in the chest"}));
    EXPECT_TRUE(ShowsText(rewarded, kRewardTitle, {"A coin in the chest"}));
    EXPECT_TRUE(ShowsText(rewarded, kRewardText, {"It goes to your things"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
