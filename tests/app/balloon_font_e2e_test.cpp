// A tutorial balloon that names its font, as a player meets it: in Theo's desk (tools/twinsgen/twinsgen.py)
// the balloon asks half a second in whether his things should be pointed out. On a copy of the demo data
// whose question names the bold font of the data's resources, the balloon writes the same question in bold:
// still read word for word, with thicker strokes than the demo's own balloon draws.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The room's spot on the location map, the hidden-object card's button and Theo's player button.
const int kSpot[2] = {917 + 32, 676 + 32};
const int kCardOk[2] = {600, 146};
const int kTheo[2] = {932, 36};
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
    // Theo's desk from the map; the shot while his balloon asks.
    TScreenshot AskedShot() {
        const std::string script =
            std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) + Click(760, kTheo);
        std::filesystem::remove_all(home / "data");
        std::filesystem::create_directories(home / "data");
        EXPECT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=870 QEL_MAX_FRAMES=880"), 0) << output;
        EXPECT_NE(TraceFrame("playing 68 1 player 1"), -1) << output;
        return Shot(870);
    }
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

TEST_F(BalloonFontRun, TheBalloonWritesItsQuestionInTheFontItNames) {
    const fs::path data = UseProgramCopy();
    // The demo's balloon first, in the balloon's own font.
    const TScreenshot plain = AskedShot();
    ASSERT_FALSE(HasFailure());
    // Then the question names the bold font.
    // (The balloon's elements are read in their order: the font follows the text's height.)
    ASSERT_TRUE(ReplaceInFile(data / "Maps/Demo/Twins/theo_tutorial.xml", "<text_height>24</text_height>",
                              "<text_height>24</text_height><font>fnt_list_linked</font>"));
    const TScreenshot bold = AskedShot();
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // The question is read in both.
    EXPECT_TRUE(ShowsText(plain, kBalloonText, {"Shall I point out", "things"}));
    EXPECT_TRUE(ShowsText(bold, kBalloonText, {"Shall I point out", "things"}));
    // The bold one has thicker strokes and more ink.
    int plainLight = 0, boldLight = 0;
    const double plainWidth = StrokeWidth(plain, &plainLight);
    const double boldWidth = StrokeWidth(bold, &boldLight);
    EXPECT_GT(plainLight, 200) << "the demo's question is drawn";
    EXPECT_GT(boldWidth, plainWidth * 1.2) << plainWidth << " " << boldWidth;
    EXPECT_GT(boldLight, plainLight * 6 / 5) << plainLight << " " << boldLight;
}

}  // namespace
