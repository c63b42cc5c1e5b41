// Small things a new player meets, through the real program and read from its screenshots: the laboratory's
// Buy word is the button the player clicks (a click on the word buys the chosen element).
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A new player, Play: the location map.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The attic from the map, its title card closed and four of its five finds (50 money each).
const char* const kAtticFinds = "560 click 512 364\n606 click 512 364\n"
                                "750 click 164 324\n770 click 732 442\n810 click 444 542\n870 click 846 356\n";

class NewcomerFixesRun : public GameRunTest {};

// The laboratory (the play screen's button at 872, 620) with 200 to spend: the lamp chosen in its strip, then
// a click on the word "Buy" as the player reads it buys the lamp.
TEST_F(NewcomerFixesRun, AClickOnTheLaboratorysBuyWordBuysTheChosenElement) {
    const int kBuy[2] = {760, 660};
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + kAtticFinds + "920 click 872 620\n935 click 300 660\n" +
                         "955 click " + std::to_string(kBuy[0]) + " " + std::to_string(kBuy[1]) + "\n") +
                  "QEL_MAX_FRAMES=980 QEL_SCREENSHOTS=950"),
              0)
        << output;
    ASSERT_GE(TraceFrame("money 200"), 870) << output;
    ASSERT_GE(TraceFrame("dialog laboratory_dialog"), 920) << output;
    const TScreenshot shot = Shot(950);
    // The laboratory is shown, and the word "Buy" is where the click goes (not under it).
    EXPECT_TRUE(ShowsText(shot, {0, 20, 1024, 36}, {"Laboratory"}));
    EXPECT_TRUE(ShowsText(shot, {kBuy[0] - 60, kBuy[1] - 16, 120, 32}, {"Buy"}));
    EXPECT_FALSE(ShowsText(shot, {kBuy[0] - 60, kBuy[1] + 20, 120, 32}, {"Buy"}))
        << "no second word Buy under the button";
    // The click bought the lamp.
    EXPECT_GE(TraceFrame("laboratory animates lamp"), 955) << output;
}

}  // namespace
