// The real program run headless on the demo data: in the attic, a click turns the hourglass over (its click
// state), and its next state runs by itself: three seconds later, without a click, the sand has run down.
// Other objects keep answering their own clicks before the hourglass is touched.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The script that reaches the attic from a new profile: Play, the name, OK, the location map's spot and
// the title card's button.
const char* const kToTheAttic = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                "560 click 512 364\n606 click 512 364\n";

class ActionsRun : public GameRunTest {
protected:
    // How many pixels of a bulb of the hourglass (drawn with its corner at 180, 188) show sand in the
    // screenshot of the frame: the upper bulb's sand lies in rows 7 to 19 of the picture, the lower one's
    // in rows 26 to 39, both 16 pixels wide. Colour classes rather than exact values: the screenshots are
    // JPEG pictures, whose colours bleed near the wooden frame.
    int SandIn(int frame, bool upper) {
        TScreenshot shot;
        EXPECT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(frame) + ".jpg"), &shot))
            << frame;
        const int top = 188 + (upper ? 9 : 28);
        int n = 0, r = 0, g = 0, b = 0;
        for (int y = top; y < top + 10; ++y)
            for (int x = 180 + 6; x < 180 + 18; ++x)
                n += shot.Pixel(x, y, &r, &g, &b) && r > 190 && g > 150 && b < 150 ? 1 : 0;
        return n;
    }
};

TEST_F(ActionsRun, TheTurnedHourglassRunsDownByItself) {
    // The lamp's click still switches it before the hourglass is turned at 660.
    const std::string lines =
        std::string(kToTheAttic) + "640 click 557 400\n660 click 191 200\n680 move 600 700\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=860 QEL_SCREENSHOTS=650,700,840"), 0) << output;
    const int lamp = TraceFrame("state demo_lamp 1");
    EXPECT_GE(lamp, 640) << output;
    EXPECT_LE(lamp, 642) << output;

    const int turned = TraceFrame("state demo_hourglass 1");
    EXPECT_GE(turned, 660) << output;
    EXPECT_LE(turned, 662) << output;
    // Three seconds of 20 ms frames later the hourglass moves on, with no click since.
    const int ran = TraceFrame("state demo_hourglass 2");
    EXPECT_GE(ran, turned + 149) << output;
    EXPECT_LE(ran, turned + 152) << output;
    EXPECT_EQ(TraceFrame("state demo_hourglass 3"), -1) << "it stays run down\n" << output;

    // The sand in the upper bulb (120 pixels looked at in each bulb), then running, then all below.
    EXPECT_GT(SandIn(650, true), 100) << "standing";
    EXPECT_LT(SandIn(650, false), 5) << "standing";
    EXPECT_GT(SandIn(700, true), 20) << "running";
    EXPECT_GT(SandIn(700, false), 20) << "running";
    EXPECT_LT(SandIn(840, true), 5) << "run down";
    EXPECT_GT(SandIn(840, false), 100) << "run down";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
