// Two buttons of the play screen in the running program, at the places the demo's files give
// (tools/guigen/play_screen_gui.py, tools/porchgen/porchgen.py). The pause button in the top right corner
// holds the room: a click on the rope is not taken while it shows the play sign, and a second press plays on.
// The porch's padlock opens its dials in a mini-game window that waits for its check button: the button reads
// Check under the dials, a press with the dials wrong or before they are turned solves nothing, the dials
// set right solve nothing by themselves, and the press then opens the padlock.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The hidden-object card's button, shown in the first such room of a profile.
const int kCardOk[2] = {600, 146};
// The pause button (56 x 56 at 964, 472) and the line of its name under its picture.
const int kPause[2] = {992, 36};
const TTextBox kPauseName(966, 40, 52, 20);

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

class PlayButtonsRun : public GameRunTest {};

TEST_F(PlayButtonsRun, ThePauseButtonHoldsTheRoomUntilPressedAgain) {
    // The boathouse's spot and its rope's coil (48 x 48 at 200, 320, clicked on its ring).
    const int spot[2] = {479 + 32, 168 + 32};
    const int rope[2] = {234, 344};
    const std::string script = std::string(kOntoTheMap) + Click(560, spot) + Click(720, kCardOk) +
                               Click(760, kPause) + Click(800, rope) + Click(840, kPause) + Click(880, rope);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=750,820,900 QEL_MAX_FRAMES=920"), 0) << output;
    ASSERT_NE(TraceFrame("list bh_crate"), -1) << output;
    ASSERT_GE(TraceFrame("hidden tutorial_splash"), 720) << output;

    // Held, the room takes the click on the rope neither as a find nor as a miss; played on, it does.
    const int taken = TraceFrame("inventory bh_rope 1");
    EXPECT_GE(taken, 880) << output;
    EXPECT_LE(taken, 882) << output;
    EXPECT_EQ(output.find("mark 234 344"), std::string::npos) << output;
    EXPECT_EQ(output.find("misclick"), std::string::npos) << output;

    // The button reads Pause, then Play while the room is held, then Pause again.
    const TScreenshot before = Shot(750), held = Shot(820), after = Shot(900);
    EXPECT_TRUE(ShowsText(before, kPauseName, {"Pause"}));
    EXPECT_TRUE(ShowsText(held, kPauseName, {"Play"}));
    EXPECT_FALSE(ShowsText(held, kPauseName, {"Pause"}));
    EXPECT_TRUE(ShowsText(after, kPauseName, {"Pause"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PlayButtonsRun, ThePadlocksDialsWaitForTheCheckButton) {
    // The porch's spot, the padlock on its door (40 x 48 at 560, 360), the three dials of its window (80 x
    // 80 at 352, 472 and 592, 270) and the check button (56 x 56 at 484, 410) with its name's line.
    const int spot[2] = {917 + 32, 574 + 32};
    const int padlock[2] = {580, 384};
    const int dial[3][2] = {{392, 310}, {512, 310}, {632, 310}};
    const int check[2] = {512, 438};
    const TTextBox checkName(486, 442, 52, 20);
    // Checked at once, then the first dial once (right), the second once (wrong), Check, the second once
    // more and the third twice (all right), and Check.
    const std::string script = std::string(kOntoTheMap) + Click(560, spot) + Click(720, kCardOk) +
                               Click(760, padlock) + Click(800, check) + Click(820, dial[0]) +
                               Click(830, dial[1]) + Click(850, check) + Click(870, dial[1]) +
                               Click(880, dial[2]) + Click(890, dial[2]) + Click(960, check);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=790,940,1040 QEL_MAX_FRAMES=1060"), 0) << output;

    const int opened = TraceFrame("window 1 open");
    ASSERT_GE(opened, 760) << output;
    ASSERT_LE(opened, 762) << output;
    EXPECT_EQ(TraceFrame("safe 1 0 0 0"), opened) << output;
    EXPECT_NE(TraceFrame("safe 1 1 1 0"), -1) << output;
    const int right = TraceFrame("safe 1 1 2 2");
    EXPECT_GE(right, 890) << output;
    // Neither press before, nor the dials set right, solve it: the press after them does.
    const int solved = TraceFrame("mini-game 1 solved");
    EXPECT_GE(solved, 960) << output;
    EXPECT_LE(solved, 963) << output;
    EXPECT_EQ(TraceFrame("state porch_padlock 1"), solved) << output;
    EXPECT_GT(TraceFrame("window 1 closed"), solved) << output;

    // The check button under the dials reads Check while the window is open, and is gone with it.
    EXPECT_TRUE(ShowsText(Shot(790), checkName, {"Check"}));
    EXPECT_TRUE(ShowsText(Shot(940), checkName, {"Check"}));
    EXPECT_FALSE(ShowsText(Shot(1040), checkName, {"Check"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
