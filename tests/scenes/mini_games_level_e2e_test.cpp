// The mini-games mode played through the real program: a new player chooses the first mini-game of the
// mini-games menu, drags the level's pieces into the order of their places, presses Go and watches the
// run carry them there; the level ends with the level-end window and its score, and Continue sets out the
// next level of the same mini-game, the mode's scene having found every file it names. A line left out of
// order fails its run instead, which rewinds to it.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A new player, the menu's Mini-games button, the first slot (the mill of the first mini-game).
const char* const kToTheMill = "430 click 512 366\n440 text Anna\n450 click 437 462\n480 click 870 490\n"
                               "520 click 327 276\n";
// The piece list's first two rows (32 apart from 140 down) and the Go button.
const char* const kDragFirstOntoSecond = "560 down 100 152\n562 move 100 166\n564 move 100 184\n"
                                         "566 up 100 184\n";
const char* const kGo = "600 click 945 98\n";

// The mode's texts: the level's name, and the piece list's rows.
const TTextBox kLevelName(16, 16, 300, 28);
const TTextBox kPieceRows(16, 136, 308, 70);
// The level-end window (400 x 300 at 312, 184): its title and its values.
const TTextBox kLevelEndTitle(312, 200, 400, 36);
const TTextBox kLevelEndValues(340, 246, 340, 120);

class MiniGamesLevelRun : public GameRunTest {};

TEST_F(MiniGamesLevelRun, PiecesPutInOrderEndTheLevelAndContinueSetsOutTheNext) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kDragFirstOntoSecond + kGo + "740 click 512 444\n") +
                  "QEL_SCREENSHOTS=545,590,700,780 QEL_MAX_FRAMES=790"),
              0)
        << output;
    const int mode = TraceFrame("scene 2");
    ASSERT_GT(mode, 520) << output;
    ASSERT_LT(mode, 545) << output;

    // The mill sets its pieces out wheel first; the drag puts the millstone at the first place.
    const TScreenshot start = Shot(545);
    EXPECT_TRUE(ShowsText(start, kLevelName, {"Old mill"}));
    EXPECT_TRUE(ShowsText(start, kPieceRows, {"Wheel Millstone"}));
    EXPECT_TRUE(ShowsText(Shot(590), kPieceRows, {"Millstone Wheel"}));

    // The run takes a piece every 0.4 s; the level ends half a second after the bonus is counted.
    const int end = TraceFrame("dialog exit_splash");
    ASSERT_GT(end, 600 + 40) << output;
    ASSERT_LT(end, 700) << output;
    const TScreenshot splash = Shot(700);
    EXPECT_TRUE(ShowsText(splash, kLevelEndTitle, {"Level complete"}));
    // The first level's score, and no time bonus in this mode.
    EXPECT_TRUE(ShowsText(splash, kLevelEndValues, {"Score 100", "Time bonus 0", "Total 100"}));
    EXPECT_FALSE(ShowsText(start, kLevelEndTitle, {"Level complete"})) << "not before the end";

    // Continue: the next level of the first mini-game, its pieces set out anew.
    const int closed = TraceFrameFrom("dialog none", end);
    ASSERT_GT(closed, 740) << output;
    const TScreenshot next = Shot(780);
    EXPECT_TRUE(ShowsText(next, kLevelName, {"Stone bridge"}));
    // The mode's scene finds every file it names in the demo's data.
    const std::string log = ReadTextFile(home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "qel.log");
    ASSERT_FALSE(log.empty());
    for (const char* lacking : {"BaseGameScene.res", "GrayBG"})
        EXPECT_EQ(log.find(lacking), std::string::npos) << lacking << "\n" << log;
    EXPECT_TRUE(ShowsText(next, kPieceRows, {"Arch Keystone"}));
    EXPECT_FALSE(ShowsText(next, kLevelEndTitle, {"Level complete"}));
}

// The mode's score reads as the score, and the level end tells how long the level was played: about
// twenty seconds of setting the pieces out before Go, and the run.
TEST_F(MiniGamesLevelRun, TheScoreIsNamedAndTheLevelEndTellsTheTimePlayed) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kDragFirstOntoSecond + "1600 click 945 98\n") +
                  "QEL_SCREENSHOTS=590,1750 QEL_MAX_FRAMES=1760"),
              0)
        << output;
    const int mode = TraceFrame("scene 2");
    ASSERT_GT(mode, 520) << output;
    const int end = TraceFrame("dialog exit_splash");
    ASSERT_GT(end, 1600) << output;
    ASSERT_LT(end, 1750) << output;
    EXPECT_TRUE(ShowsText(Shot(590), {16, 40, 300, 26}, {"Score: 0"}));
    // The level was set out a frame or so after the mode came in: its time is whole seconds of that.
    const TScreenshot splash = Shot(1750);
    const int most = (end - mode) / 50;
    bool read = false;
    for (int seconds = most - 1; seconds <= most && !read; ++seconds) {
        char shown[16];
        std::snprintf(shown, sizeof shown, "00:%02d", seconds);
        read = ShowsText(splash, {340, 376, 340, 30}, {std::string("Time ") + shown});
    }
    EXPECT_TRUE(read) << "the level end's time, about " << most
                      << " s: " << ReadScreenText(splash, {340, 376, 340, 30});
}

TEST_F(MiniGamesLevelRun, ALineLeftOutOfOrderFailsItsRunAndRewinds) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kGo) + "QEL_SCREENSHOTS=628,700 QEL_MAX_FRAMES=710"), 0)
        << output;
    ASSERT_GT(TraceFrame("scene 2"), 520) << output;
    // The wheel arrives first, at the millstone's place: the run fails there, shown on its row.
    EXPECT_TRUE(ShowsText(Shot(628), kPieceRows, {"Wheel: wrong place", "Millstone"}));
    // No level end; the rewind brings the line back as the run began it.
    EXPECT_EQ(TraceFrame("dialog exit_splash"), -1) << output;
    const TScreenshot after = Shot(700);
    EXPECT_TRUE(ShowsText(after, kPieceRows, {"Wheel Millstone"}));
    EXPECT_FALSE(ShowsText(after, kPieceRows, {"wrong place"}));
    EXPECT_TRUE(ShowsText(after, kLevelName, {"Old mill"}));
}

} // namespace
