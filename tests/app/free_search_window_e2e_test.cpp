// A puzzle replayed from the extras, through the real program from a new player: the chest's puzzle opens
// in its window over the attic in free search; once its pieces are all swapped home, the level-end window
// says the level is complete, and its Continue leads back to the extras' puzzles.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// The first-start name dialog: its field, a name and OK; then Extras, the puzzles' tab and Play.
const char* const kToThePuzzleReplay = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                                       "480 click 870 322\n530 click 782 162\n545 click 512 542\n";

// The chest's puzzle deals its nine pieces (cell by cell, row by row) as 8 2 7 4 6 1 3 0 5 in every seeded
// run; these swaps of two cells put each piece home, the last of them at frame 895.
const std::pair<int, int> kSwaps[] = {{0, 7}, {1, 5}, {2, 5}, {3, 6}, {4, 6}, {5, 8}, {7, 8}};
// The middle of a cell of the puzzle's 3 by 3 field (cells 90 pixels apart).
std::string CellClick(int frame, int cell) {
    return std::to_string(frame) + " click " + std::to_string(422 + 90 * (cell % 3)) + " " +
           std::to_string(260 + 90 * (cell / 3)) + "\n";
}

// The level-end window (at 312, 184, 400 by 300): its title, its rows and the Continue button's caption.
const TTextBox kLevelEnd(312, 184, 400, 240);
const int kContinue[2] = {512, 444};
// The extras dialog's title and, under its tabs, the caption of the page shown.
const TTextBox kExtrasTitle(112, 96, 800, 34);
const TTextBox kExtrasPage(112, 192, 800, 34);

class FreeSearchWindowRun : public GameRunTest {};

TEST_F(FreeSearchWindowRun, AReplayedPuzzleWonInItsWindowEndsWithTheLevelEndAndLeadsBackToTheExtras) {
    std::string script = kToThePuzzleReplay;
    int frame = 700;
    for (const auto& [a, b] : kSwaps) {
        script += CellClick(frame, a);
        script += CellClick(frame + 15, b);
        frame += 30;
    }
    script += std::to_string(1010) + " click " + std::to_string(kContinue[0]) + " " +
              std::to_string(kContinue[1]) + "\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1300 QEL_SCREENSHOTS=880,1000,1290"), 0) << output;

    // The puzzle was played in its window and won by the last swap.
    const int window = TraceFrame("window 1 open");
    ASSERT_GT(window, 545) << output;
    const int solved = TraceFrame("mini-game 1 solved");
    ASSERT_GE(solved, 895) << output;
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

} // namespace
