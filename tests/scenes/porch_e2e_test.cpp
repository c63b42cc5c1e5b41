// The porch in the running program, from the location map, with the places the demo's files give
// (tools/porchgen/porchgen.py): its tutorial script fills the tutorial balloon. Half a second after the
// hidden-object card has gone the balloon asks for the lantern; the lantern found, it asks for the boots at
// once; the boots found, it has gone and the room is won.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The porch's spot (64 x 64 at 917, 574), the hidden-object card's button, the lantern (40 x 64 at 640,
// 340, clicked on its glass) and the boots (80 x 64 at 150, 540, clicked on the first boot's shaft).
const int kSpot[2] = {917 + 32, 574 + 32};
const int kCardOk[2] = {600, 146};
const int kLantern[2] = {660, 380};
const int kBoots[2] = {162, 570};
// The balloon's panel (400 x 64 at 312, 40) and its line of text.
const int kBalloon[4] = {312, 40, 400, 64};
const TTextBox kBalloonText(330, 56, 364, 32);

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

// The balloon's dark blue.
bool Navy(int r, int g, int b) {
    return b > 50 && b - r > 25 && r < 60 && g < 60;
}

class PorchRun : public GameRunTest {
protected:
    static int Count(const TScreenshot& shot, const int box[4], bool (*test)(int, int, int)) {
        int n = 0, r = 0, g = 0, b = 0;
        for (int y = box[1]; y < box[1] + box[3]; ++y)
            for (int x = box[0]; x < box[0] + box[2]; ++x)
                n += shot.Pixel(x, y, &r, &g, &b) && test(r, g, b) ? 1 : 0;
        return n;
    }
};

TEST_F(PorchRun, TheTutorialBalloonAsksForEachFindInTurn) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                               Click(880, kLantern) + Click(960, kBoots);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=740,800,940,1040 QEL_MAX_FRAMES=1100"), 0) << output;

    ASSERT_NE(TraceFrame("list porch_lantern reads Lantern"), -1) << output;
    // The hidden-object card comes first; the balloon waits for it, then half a second (25 frames of 20 ms).
    const int cardGone = TraceFrame("hidden tutorial_splash");
    ASSERT_GE(cardGone, 720) << output;
    const int first = TraceFrame("sound hint_activate");
    EXPECT_GE(first - cardGone, 24) << output;
    EXPECT_LE(first - cardGone, 27) << output;
    // The lantern found, the second balloon at once; the boots found, the room is won.
    const int lantern = TraceFrame("found porch_lantern");
    EXPECT_GE(lantern, 880) << output;
    EXPECT_LE(lantern, 883) << output;
    const int second = TraceFrame("sound hint_activate", 1);
    EXPECT_GE(second, lantern) << output;
    EXPECT_LE(second, lantern + 3) << output;
    const int boots = TraceFrame("found porch_boots");
    EXPECT_GE(boots, 960) << output;
    EXPECT_LE(boots, 963) << output;
    EXPECT_EQ(TraceFrame("sound hint_activate", 2), -1) << output;
    // Won, the porch plays on as a room whose last game is won does, and tells the player so; the padlock's
    // dials, a sub-game played in its window, do not start after it.
    EXPECT_GT(TraceFrame("notice This place is done. The map button leads on to the others."), boots)
        << output;
    EXPECT_EQ(output.find("safe 1 "), std::string::npos) << output;
    // No click of the run missed.
    EXPECT_EQ(output.find("misclick"), std::string::npos) << output;

    // What the player reads: nothing before the balloon, then each request in its panel, and no panel once
    // the boots are found.
    const TScreenshot before = Shot(740), lanternShot = Shot(800), bootsShot = Shot(940), after = Shot(1040);
    const int panel = kBalloon[2] * kBalloon[3];
    EXPECT_EQ(Count(before, kBalloon, Navy), 0) << "no balloon before";
    EXPECT_GT(Count(lanternShot, kBalloon, Navy), panel * 7 / 10) << "the balloon's panel";
    EXPECT_TRUE(ShowsText(lanternShot, kBalloonText, {"Click the lantern by the door to find it"}));
    EXPECT_FALSE(ShowsText(lanternShot, kBalloonText, {"Now find the boots on the floor"}));
    EXPECT_TRUE(ShowsText(bootsShot, kBalloonText, {"Now find the boots on the floor"}));
    EXPECT_FALSE(ShowsText(bootsShot, kBalloonText, {"lantern"}));
    EXPECT_EQ(Count(after, kBalloon, Navy), 0) << "the balloon has gone";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The padlock (40 x 48 at 560, 360, clicked on its body) opens its dials' window (400 x 400 at 312, 150),
// whose close button (40 x 40 at 664, 158) wears the porch's own look: a copper disc with a white cross. The
// strip along the window's bottom edge (400 x 16 at 312, 534) is the window's way out: a click there closes
// it, though it lies over the window.
const int kPadlock[2] = {580, 395};
const int kCloseButton[4] = {664, 158, 40, 40};
const int kExitStrip[2] = {512, 542};
const int kWindowInside[4] = {340, 200, 340, 300};

bool Copper(int r, int g, int b) {
    return r > 150 && r < 220 && g > 70 && g < 125 && b > 15 && b < 75;
}

bool White(int r, int g, int b) {
    return r > 220 && g > 220 && b > 220;
}

int Changed(const TScreenshot& a, const TScreenshot& b, const int box[4]) {
    int changed = 0, ra = 0, ga = 0, ba = 0, rb = 0, gb = 0, bb = 0;
    for (int y = box[1]; y < box[1] + box[3]; ++y)
        for (int x = box[0]; x < box[0] + box[2]; ++x)
            if (a.Pixel(x, y, &ra, &ga, &ba) && b.Pixel(x, y, &rb, &gb, &bb))
                changed += std::abs(ra - rb) + std::abs(ga - gb) + std::abs(ba - bb) > 60 ? 1 : 0;
    return changed;
}

TEST_F(PorchRun, TheDialsWindowWearsItsOwnCloseButtonAndItsBottomEdgeLeadsOut) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                               Click(730, kPadlock) + Click(860, kExitStrip);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=725,840,1000 QEL_MAX_FRAMES=1010"), 0) << output;
    const int opened = TraceFrame("window 1 open");
    ASSERT_GE(opened, 730) << output;
    ASSERT_LE(opened, 733) << output;
    const int closed = TraceFrame("window 1 closed");
    EXPECT_GE(closed, 860) << "the click on the window's bottom edge closed it\n" << output;
    EXPECT_LE(closed, 960) << output;
    EXPECT_EQ(output.find("misclick"), std::string::npos) << output;

    const TScreenshot before = Shot(725), open = Shot(840), after = Shot(1000);
    // The close button: mostly the copper disc, with its white cross; the porch behind has neither.
    EXPECT_GT(Count(open, kCloseButton, Copper), 800) << "the close button's copper disc";
    EXPECT_GT(Count(open, kCloseButton, White), 60) << "the close button's cross";
    EXPECT_LT(Count(open, kCloseButton, Copper), 40 * 40 - 100) << "a disc, not a block";
    EXPECT_LT(Count(after, kCloseButton, Copper), 40) << "the button went with the window";
    // The window covered the porch while open, and the porch is back once it closed.
    const int inside = kWindowInside[2] * kWindowInside[3];
    EXPECT_GT(Changed(before, open, kWindowInside), inside / 2) << "the window over the porch";
    EXPECT_LT(Changed(before, after, kWindowInside), inside / 50) << "the porch again";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
