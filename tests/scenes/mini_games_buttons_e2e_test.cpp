// The mini-games mode's own buttons pressed in the real program: Stop ends a run before its pieces reach
// their places and rewinds to the prepared line, Again sets the level out anew from its own layout, undoing
// what the player prepared, and Continue after a mini-game's last level leads back to the main menu.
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
// The main menu's greeting and its Mini-games button.
const TTextBox kWelcome(400, 190, 224, 80);
const TTextBox kMiniGamesButton(760, 470, 220, 40);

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

// The first mini-game has two levels: Continue after the second leaves the mode for the main menu, and
// the mode's place goes back to the list's first level.
TEST_F(MiniGamesButtonsRun, ContinueAfterTheMiniGamesLastLevelLeadsBackToTheMainMenu) {
    // The bridge's two rows swapped and Go, then Continue on its level-end window.
    const std::string bridge = "800 down 100 152\n802 move 100 166\n804 move 100 184\n806 up 100 184\n"
                               "840 click 945 98\n";
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kDragFirstOntoSecond + kGo + "740 click 512 444\n" + bridge +
                         "980 click 512 444\n") +
                  "QEL_SCREENSHOTS=970,1040 QEL_MAX_FRAMES=1050"),
              0)
        << output;
    const int mode = TraceFrame("scene 2");
    ASSERT_GT(mode, 520) << output;
    const TScreenshot last = Shot(970);
    EXPECT_TRUE(ShowsText(last, kLevelName, {"Stone bridge"}));
    EXPECT_TRUE(ShowsText(last, kLevelEndTitle, {"Level complete"}));

    const int menu = TraceFrameFrom("scene 1", mode);
    ASSERT_GT(menu, 980) << output;
    ASSERT_LT(menu, 1040) << output;
    const TScreenshot after = Shot(1040);
    EXPECT_TRUE(ShowsText(after, kWelcome, {"Welcome, Anna"}));
    EXPECT_TRUE(ShowsText(after, kMiniGamesButton, {"Mini-games"}));
    EXPECT_FALSE(ShowsText(after, kLevelName, {"Stone bridge"}));
    EXPECT_FALSE(ShowsText(after, kLevelEndTitle, {"Level complete"}));
}

} // namespace
