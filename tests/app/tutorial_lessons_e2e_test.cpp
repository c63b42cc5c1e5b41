// The tutorial's lessons of the mouse in the running program, with the places the demo's files give
// (tools/twinsgen/twinsgen.py): in Theo's desk, the tutorial kept on by the balloon's Yes and the kite found,
// the balloon comes back to teach the mouse. Its first lesson stays while the mouse button is held and goes
// when it is let go; the next goes with the OK it shows; the last stays while the mouse button is pressed
// inside it and goes as soon as it is pressed outside it.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The room's spot (64 x 64 at 917, 676), the hidden-object card's button, Theo's player button (56 x 56 at
// 904, 8) and his kite (56 x 80 at 280, 300; clicked on its sail).
const int kSpot[2] = {917 + 32, 676 + 32};
const int kCardOk[2] = {600, 146};
const int kTheo[2] = {932, 36};
const int kKite[2] = {308, 320};
// Theo's tutorial balloon (400 x 140 at 312, 470): its line of text, its Yes (56 x 56 at 100, 68 in it), its
// OK (56 x 56 at 172, 68 in it), a place on its panel clear of its buttons, and a place of the desk's floor
// outside it where nothing lies.
const int kBalloon[4] = {312, 470, 400, 140};
const TTextBox kBalloonText(330, 486, 364, 40);
const int kYes[2] = {312 + 100 + 28, 470 + 68 + 28};
const int kOk[2] = {312 + 172 + 28, 470 + 68 + 28};
const int kOnThePanel[2] = {340, 590};
const int kOutside[2] = {120, 690};

std::string At(int frame, const char* verb, const int at[2]) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(at[0]) + " " + std::to_string(at[1]) +
           "\n";
}

// The balloon's dark green.
bool BalloonGreen(int r, int g, int b) {
    return r < 40 && g > 45 && g < 80 && b > 35 && b < 65;
}

class TutorialLessonsRun : public GameRunTest {
protected:
    static int Green(const TScreenshot& shot) {
        int n = 0, r = 0, g = 0, b = 0;
        for (int y = kBalloon[1]; y < kBalloon[1] + kBalloon[3]; ++y)
            for (int x = kBalloon[0]; x < kBalloon[0] + kBalloon[2]; ++x)
                n += shot.Pixel(x, y, &r, &g, &b) && BalloonGreen(r, g, b) ? 1 : 0;
        return n;
    }
};

TEST_F(TutorialLessonsRun, TheBalloonGoesOnARelease_OnItsOk_AndOnAPressOutsideIt) {
    const std::string script =
        std::string(kOntoTheMap) + At(560, "click", kSpot) + At(720, "click", kCardOk) +
        At(760, "click", kTheo) + At(880, "click", kYes) + At(960, "click", kKite) +
        // The first lesson: held on the panel, then let go.
        At(1200, "down", kOnThePanel) + At(1220, "up", kOnThePanel) +
        // The second: its OK.
        At(1240, "click", kOk) +
        // The third: a press on the panel, then one outside it.
        At(1260, "down", kOnThePanel) + At(1280, "up", kOnThePanel) + At(1300, "down", kOutside);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=1100,1210,1230,1250,1270,1290,1310 QEL_MAX_FRAMES=1320"),
              0)
        << output;
    const int kite = TraceFrame("found twins_kite");
    ASSERT_GE(kite, 960) << output;
    ASSERT_LE(kite, 963) << output;

    const int panel = kBalloon[2] * kBalloon[3];
    // The kite found, no balloon until the lessons begin.
    EXPECT_EQ(Green(Shot(1100)), 0);
    // The first lesson stays while the button is held, even on the balloon, and goes when it is let go.
    const TScreenshot held = Shot(1210), released = Shot(1230);
    EXPECT_GT(Green(held), panel / 2);
    EXPECT_TRUE(ShowsText(held, kBalloonText, {"Click anywhere"}));
    EXPECT_FALSE(ShowsText(released, kBalloonText, {"Click anywhere"}));
    // The second lesson shows its OK and goes with it.
    EXPECT_GT(Green(released), panel / 2);
    EXPECT_TRUE(ShowsText(released, kBalloonText, {"Press OK"}));
    const TScreenshot answered = Shot(1250);
    EXPECT_FALSE(ShowsText(answered, kBalloonText, {"Press OK"}));
    // The last lesson stays through a press inside it, and goes on a press outside it.
    EXPECT_GT(Green(answered), panel / 2);
    EXPECT_TRUE(ShowsText(answered, kBalloonText, {"Press outside"}));
    const TScreenshot pressedInside = Shot(1270), after = Shot(1290), pressedOutside = Shot(1310);
    EXPECT_TRUE(ShowsText(pressedInside, kBalloonText, {"Press outside"}));
    EXPECT_TRUE(ShowsText(after, kBalloonText, {"Press outside"}));
    EXPECT_EQ(Green(pressedOutside), 0);
    EXPECT_FALSE(ShowsText(pressedOutside, kBalloonText, {"Press outside"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
