// The workshop's picture puzzle in the running program (the places tools/helpergen/helpergen.py gives): the
// strip's arrows beside the window scroll its waiting pieces a row at a time and back, as the player sees
// the pieces move in the strip's slots; the help button under them shows the whole picture in a dialog,
// which its OK button closes.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const int kSpot[2] = {917 + 32, 168 + 32};
// The switch to the puzzle, in the right menu's dock.
const int kSwitch[2] = {784 + 28, 532 + 28};
// The strip's arrows (56 x 56 at (672, 236) and (672, 376)).
const int kUp[2] = {672 + 28, 236 + 28};
const int kDown[2] = {672 + 28, 376 + 28};
// The help button (56 x 56 at (672, 456)); its dialog at (312, 184) shows the picture (256 x 256) at (24, 22)
// in it and its OK button (40 x 40) at (320, 244).
const int kHelp[2] = {672 + 28, 456 + 28};
const int kPicture[2] = {312 + 24, 184 + 22};
const int kHelpOk[2] = {312 + 320 + 20, 184 + 244 + 20};
const char* const kWholePicture = "Data/Maps/Demo/Helper/Pictures/help_picture.png";
// The strip's first column: a piece (64 x 64) in each slot, the slots 84 apart from (470, 234).
const int kColumnX = 470;
const int kRowY[2] = {234, 234 + 84};

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

// The mean difference (0-255 a channel) of a 64 x 64 square of one screenshot from one of another.
double Difference(const TScreenshot& a, int ax, int ay, const TScreenshot& b, int bx, int by) {
    long sum = 0;
    int n = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
            if (!a.Pixel(ax + x, ay + y, &r1, &g1, &b1) || !b.Pixel(bx + x, by + y, &r2, &g2, &b2))
                return 255.0;
            sum += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2);
            n += 3;
        }
    return static_cast<double>(sum) / n;
}

// How much a 64 x 64 square varies in brightness (the mean distance of its pixels from their mean): a piece
// of the picture varies, a blank or solid square does not.
double Variation(const TScreenshot& shot, int left, int top) {
    double values[64 * 64];
    double mean = 0.0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int r = 0, g = 0, b = 0;
            shot.Pixel(left + x, top + y, &r, &g, &b);
            values[y * 64 + x] = (r + g + b) / 3.0;
            mean += values[y * 64 + x];
        }
    mean /= 64 * 64;
    double spread = 0.0;
    for (double v : values)
        spread += std::abs(v - mean);
    return spread / (64 * 64);
}

class HelperButtonsRun : public GameRunTest {
protected:
    // Whether the screenshot shows the demo picture with its corner at (left, top): a grid of 5 x 5 points
    // over it, each near the picture's colour (JPEG edges may move one or two off). The points differ in
    // colour, so a blank screen, a solid block and another picture all fail.
    ::testing::AssertionResult ShowsPicture(const TScreenshot& shot, const std::string& file, int left,
                                            int top) const {
        const std::string bytes = ReadTextFile(std::filesystem::path(program).parent_path() / file);
        qelimage::Image picture;
        if (!qelimage::Decode(bytes.data(), bytes.size(), &picture))
            return ::testing::AssertionFailure() << file << " cannot be read";
        const int w = picture.info.width, h = picture.info.height;
        int misses = 0, lightest = 0, darkest = 255 * 3;
        std::ostringstream where;
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j) {
                const int px = w * i / 6, py = h * j / 6;
                const uint32_t argb = picture.pixels[static_cast<size_t>(py) * w + px];
                const int want[3] = {static_cast<int>((argb >> 16) & 0xFF),
                                     static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
                lightest = std::max(lightest, want[0] + want[1] + want[2]);
                darkest = std::min(darkest, want[0] + want[1] + want[2]);
                int seen[3] = {0, 0, 0};
                if (!shot.Pixel(left + px, top + py, &seen[0], &seen[1], &seen[2]))
                    return ::testing::AssertionFailure() << "the picture lies outside the screenshot";
                const int distance =
                    std::abs(seen[0] - want[0]) + std::abs(seen[1] - want[1]) + std::abs(seen[2] - want[2]);
                if (distance > 48) {
                    ++misses;
                    where << " (" << left + px << "," << top + py << ": " << seen[0] << " " << seen[1] << " "
                          << seen[2] << " for " << want[0] << " " << want[1] << " " << want[2] << ")";
                }
            }
        if (lightest - darkest < 90)
            return ::testing::AssertionFailure() << file << " is too even to be told from a block";
        if (misses > 2)
            return ::testing::AssertionFailure() << misses << " of 25 points differ:" << where.str();
        return ::testing::AssertionSuccess();
    }
};

// The strip holds sixteen pieces in two columns, six showing. The arrows step through its entries, whose
// columns alternate: down twice brings the second row's pieces up to the first slots, up twice takes them
// back down.
TEST_F(HelperButtonsRun, TheStripsArrowsScrollItsPiecesARowDownAndBack) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(620, kSwitch) +
                               Click(660, kDown) + Click(680, kDown) + Click(730, kUp) + Click(750, kUp);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=655,720,790"), 0) << output;
    ASSERT_NE(TraceFrame("helper 1 placed 0 lamps 0 strip 16"), -1) << output;

    const TScreenshot before = Shot(655), down = Shot(720), back = Shot(790);
    // Two different pieces in the first two slots, each a part of the picture.
    ASSERT_GT(Variation(before, kColumnX, kRowY[0]), 4.0);
    ASSERT_GT(Variation(before, kColumnX, kRowY[1]), 4.0);
    ASSERT_GT(Difference(before, kColumnX, kRowY[0], before, kColumnX, kRowY[1]), 20.0);
    // Scrolled down: the first slot shows the piece of the second, and no longer its own.
    EXPECT_LT(Difference(down, kColumnX, kRowY[0], before, kColumnX, kRowY[1]), 8.0) << "scrolled down";
    EXPECT_GT(Difference(down, kColumnX, kRowY[0], before, kColumnX, kRowY[0]), 20.0) << "scrolled down";
    // Scrolled back: both slots show their first pieces again.
    EXPECT_LT(Difference(back, kColumnX, kRowY[0], before, kColumnX, kRowY[0]), 8.0) << "scrolled back";
    EXPECT_LT(Difference(back, kColumnX, kRowY[1], before, kColumnX, kRowY[1]), 8.0) << "scrolled back";
}

// The help shows the whole picture over the window, and its OK takes it away again.
TEST_F(HelperButtonsRun, TheHelpShowsTheWholePictureUntilItsOk) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(620, kSwitch) +
                               Click(660, kHelp) + Click(700, kHelpOk);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=730 QEL_SCREENSHOTS=655,690,720"), 0) << output;
    ASSERT_NE(TraceFrame("helper 1 placed 0 lamps 0 strip 16"), -1) << output;
    const int shown = TraceFrame("dialog HelperGame_Help_Dialog");
    EXPECT_GE(shown, 660) << output;
    EXPECT_LT(shown, 690) << output;
    EXPECT_FALSE(ShowsPicture(Shot(655), kWholePicture, kPicture[0], kPicture[1])) << "before the press";
    EXPECT_TRUE(ShowsPicture(Shot(690), kWholePicture, kPicture[0], kPicture[1]));
    EXPECT_FALSE(ShowsPicture(Shot(720), kWholePicture, kPicture[0], kPicture[1])) << "after its OK";
}

// The switch to the puzzle gives way to the switch back at the same place. Pressed as a click or as a tap
// (the press and the release between two frames, as a touchpad's tap or a click quicker than the frames gives
// them), it opens the window and its pieces show in the strip; the switch back shown in its place does not
// take the same press, and only its own press closes the window again, when the slots show the room.
class HelperSwitchByPress : public HelperButtonsRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(HelperSwitchByPress, TheSwitchOpensThePuzzleAndOnlyTheNextPressClosesIt) {
    const std::string verb = GetParam();
    const auto press = [&verb](int frame, const int at[2]) {
        return std::to_string(frame) + " " + verb + " " + std::to_string(at[0]) + " " +
               std::to_string(at[1]) + "\n";
    };
    // The room has faded in by frame 650.
    const std::string script =
        std::string(kOntoTheMap) + Click(560, kSpot) + press(660, kSwitch) + press(740, kSwitch);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=820 QEL_SCREENSHOTS=650,700,800"), 0) << output;
    const int opened = TraceFrame("window 1 open");
    EXPECT_GE(opened, 660) << output;
    EXPECT_LT(opened, 670) << output;
    const int closed = TraceFrame("window 1 closed");
    EXPECT_GE(closed, 740) << output;

    const TScreenshot before = Shot(650), open = Shot(700), after = Shot(800);
    // Open, the strip's first two slots show two different pieces of the picture where the room was.
    EXPECT_GT(Variation(open, kColumnX, kRowY[0]), 4.0);
    EXPECT_GT(Variation(open, kColumnX, kRowY[1]), 4.0);
    EXPECT_GT(Difference(open, kColumnX, kRowY[0], open, kColumnX, kRowY[1]), 20.0);
    EXPECT_GT(Difference(open, kColumnX, kRowY[0], before, kColumnX, kRowY[0]), 20.0);
    // Closed, the room shows there again.
    EXPECT_LT(Difference(after, kColumnX, kRowY[0], before, kColumnX, kRowY[0]), 8.0);
}

INSTANTIATE_TEST_SUITE_P(Presses, HelperSwitchByPress, ::testing::Values("click", "tap"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "tap" ? "Tap" : "Click";
                         });

} // namespace
