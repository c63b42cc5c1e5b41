// A tutorial balloon that names its font, as a player meets it on the demo's own data: in Theo's desk
// (tools/twinsgen/twinsgen.py) the balloon asks half a second in whether his things should be pointed out,
// in the balloon's own font; after Yes the next balloon, which names the bold font of the data's resources,
// asks for his kite: still read word for word, with thicker strokes than the question's.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The room's spot on the location map, the hidden-object card's button, Theo's player button and the
// question's Yes (56 x 56 at 100, 68 in the balloon).
const int kSpot[2] = {917 + 32, 676 + 32};
const int kCardOk[2] = {600, 146};
const int kTheo[2] = {932, 36};
const int kYes[2] = {312 + 100 + 28, 470 + 68 + 28};
// The balloon's line of text (in the balloon of 400 x 140 at 312, 470).
const TTextBox kBalloonText(330, 486, 364, 40);
const int kTextBox[4] = {330, 486, 364, 40};

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

bool Light(int r, int g, int b) {
    return r > 170 && g > 170 && b > 170;
}

class BalloonFontRun : public GameRunTest {
protected:
    // The light pixels of the balloon's line, and how many of them start a run of light pixels along a row:
    // their ratio is the mean width of the strokes crossed.
    static double StrokeWidth(const TScreenshot& shot, int* light) {
        int n = 0, runs = 0, r = 0, g = 0, b = 0;
        for (int y = kTextBox[1]; y < kTextBox[1] + kTextBox[3]; ++y) {
            bool before = false;
            for (int x = kTextBox[0]; x < kTextBox[0] + kTextBox[2]; ++x) {
                const bool on = shot.Pixel(x, y, &r, &g, &b) && Light(r, g, b);
                n += on ? 1 : 0;
                runs += on && !before ? 1 : 0;
                before = on;
            }
        }
        *light = n;
        return runs ? static_cast<double>(n) / runs : 0.0;
    }
};

TEST_F(BalloonFontRun, TheKitesBalloonWritesInTheBoldFontItNames) {
    // Theo's desk from the map; the question, its Yes, and the kite's balloon.
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                               Click(760, kTheo) + Click(880, kYes);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=870,920 QEL_MAX_FRAMES=930"), 0) << output;
    ASSERT_NE(TraceFrame("playing 68 1 player 1"), -1) << output;
    const TScreenshot plain = Shot(870), bold = Shot(920);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // Each balloon is read.
    EXPECT_TRUE(ShowsText(plain, kBalloonText, {"Shall I point out", "things"}));
    EXPECT_TRUE(ShowsText(bold, kBalloonText, {"His kite hangs by the wall", "click it"}));
    // The bold one's strokes are thicker (the mean width of a stroke along a row is the font's, whatever
    // the words).
    int plainLight = 0, boldLight = 0;
    const double plainWidth = StrokeWidth(plain, &plainLight);
    const double boldWidth = StrokeWidth(bold, &boldLight);
    EXPECT_GT(plainLight, 200) << "the question is drawn";
    EXPECT_GT(boldLight, 200) << "the kite's balloon is drawn";
    EXPECT_GT(boldWidth, plainWidth * 1.2) << plainWidth << " " << boldWidth;
}

} // namespace
