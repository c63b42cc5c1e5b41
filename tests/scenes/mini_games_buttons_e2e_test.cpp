// The mini-games mode's own buttons pressed in the real program: Stop ends a run before its pieces reach
// their places and rewinds to the prepared line, and Again sets the level out anew from its own layout,
// undoing what the player prepared.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A new player, the menu's Mini-games button, the first slot (the mill of the first mini-game).
const char* const kToTheMill = "430 click 512 366\n440 text Anna\n450 click 437 462\n480 click 870 490\n"
                               "520 click 327 276\n";
// The piece list's first row dragged onto the second: the millstone goes to the first place.
const char* const kDragFirstOntoSecond = "560 down 100 152\n562 move 100 166\n564 move 100 184\n"
                                         "566 up 100 184\n";
// Go and Stop share the place at the right; Again is below them.
const char* const kGo = "600 click 945 98\n";
const char* const kStop = "612 click 945 98\n";
const char* const kAgain = "620 click 945 158\n";

const TTextBox kLevelName(16, 16, 300, 28);
const TTextBox kPieceRows(16, 136, 308, 70);
const TTextBox kLevelEndTitle(312, 200, 400, 36);

class MiniGamesButtonsRun : public GameRunTest {};

TEST_F(MiniGamesButtonsRun, StopEndsTheRunBeforeTheLevelEndsAndRewindsToThePreparedLine) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kDragFirstOntoSecond + kGo + kStop) +
                  "QEL_SCREENSHOTS=590,700,760 QEL_MAX_FRAMES=770"),
              0)
        << output;
    ASSERT_GT(TraceFrame("scene 2"), 520) << output;
    EXPECT_TRUE(ShowsText(Shot(590), kPieceRows, {"Millstone Wheel"}));
    // Left running, this line reaches its places and ends the level before frame 700; stopped, it
    // never ends, and the line the player prepared stands again.
    EXPECT_EQ(TraceFrame("dialog exit_splash"), -1) << output;
    for (int frame : {700, 760}) {
        const TScreenshot shot = Shot(frame);
        EXPECT_FALSE(ShowsText(shot, kLevelEndTitle, {"Level complete"})) << frame;
        EXPECT_TRUE(ShowsText(shot, kPieceRows, {"Millstone Wheel"})) << frame;
        EXPECT_TRUE(ShowsText(shot, kLevelName, {"Old mill"})) << frame;
    }
}

TEST_F(MiniGamesButtonsRun, AgainSetsTheLevelOutAnewFromItsOwnLayout) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kDragFirstOntoSecond + kAgain) +
                  "QEL_SCREENSHOTS=590,660 QEL_MAX_FRAMES=670"),
              0)
        << output;
    ASSERT_GT(TraceFrame("scene 2"), 520) << output;
    EXPECT_TRUE(ShowsText(Shot(590), kPieceRows, {"Millstone Wheel"}));
    // The level's own order again: the wheel first, as the mill sets its pieces out.
    const TScreenshot after = Shot(660);
    EXPECT_TRUE(ShowsText(after, kPieceRows, {"Wheel Millstone"}));
    EXPECT_TRUE(ShowsText(after, kLevelName, {"Old mill"}));
}

} // namespace
