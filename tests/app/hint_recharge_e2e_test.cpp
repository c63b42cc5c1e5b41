// The hint button's charge, as a player meets it: in the room of the two desks a press on Hint spends the
// charge, and the button shows the charge filling it while it charges again; after the charge time of the
// player's settings (30 seconds, and the first charge's 2 more) the button is back as it was before the
// press, and a second press hints again.
#include "fixtures/game_run.h"
#include "fixtures/region_likeness.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The room's spot on the location map (64 x 64 at 917, 676) and the hidden-object card's button.
const int kSpot[2] = {917 + 32, 676 + 32};
const int kCardOk[2] = {600, 146};
// The hint button of the play screen (56 x 56 at 784, 652).
const int kHint[2] = {812, 680};

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

class HintRechargeRun : public GameRunTest {};

TEST_F(HintRechargeRun, TheSpentHintButtonComesBackAfterTheChargeTime) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                               Click(760, kHint) + "780 move 600 146\n" + Click(2460, kHint);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=740,800,2000,2440 QEL_MAX_FRAMES=2500"), 0) << output;

    const int spent = TraceFrame("sound get_hint");
    ASSERT_GE(spent, 760) << output;
    ASSERT_LE(spent, 765) << output;
    const int again = TraceFrame("sound get_hint", 1);
    ASSERT_GE(again, 2460) << "the charged button did not hint\n" << output;
    EXPECT_LE(again, 2465) << output;

    // The button's face, the pointer away from it: the same before the press and once charged again;
    // another (the charge filling it) while it charges.
    const auto face = [this](int frame) { return Brightness(Shot(frame), 786, 654, 52, 52); };
    const TLikeness before = Compare(face(2440), face(740));
    EXPECT_LT(before.difference, 8.0);
    EXPECT_GT(before.correlation, 0.95);
    for (int charging : {800, 2000}) {
        const TLikeness greyed = Compare(face(charging), face(740));
        EXPECT_GT(greyed.difference, 20.0) << charging;
    }
    EXPECT_TRUE(ShowsText(Shot(2440), TTextBox(786, 684, 52, 22), {"Hint"}));
}

} // namespace
