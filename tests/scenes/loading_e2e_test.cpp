// The real program run headless into the adventure: while the demo location loads, the loading screen's
// own thread draws the whole loading screen under its fade-in from black, and every frame it saves shows
// the bar filled up to the percentage it names, under one uniform veil.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Where the demo data puts the bar: the canvas at "loading_position" (302, 600), the line at
// "delta_status" (10, 12) from it, 400 x 20 pixels; the marker on the bar's end is 8 pixels wide.
constexpr int kLineLeft = 312;
constexpr int kLineTop = 612;
constexpr int kLineWidth = 400;
constexpr int kLineHeight = 20;
constexpr int kMarkerWidth = 8;
// The colours of the demo pictures: the line's fill below its highlight, and the empty canvas.
constexpr int kFill[3] = {240, 190, 40};
constexpr int kTrough[3] = {28, 30, 40};
// JPEG blurs colours near edges; points this far from the bar's end (besides the marker) are judged.
constexpr int kMargin = 6;
constexpr int kTolerance = 28;

class LoadingScreenRun : public GameRunTest {
protected:
};

struct TLoadingShot {
    int percent;
    fs::path path;
};

// "loading<P>.jpg" files of the folder with their P; anything else is left out.
std::vector<TLoadingShot> LoadingShots(const fs::path& folder) {
    std::vector<TLoadingShot> shots;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("loading", 0) != 0 || entry.path().extension() != ".jpg")
            continue;
        const std::string digits = name.substr(7, name.size() - 7 - 4);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        shots.push_back({std::atoi(digits.c_str()), entry.path()});
    }
    return shots;
}

bool Near(const int seen[3], const int expected[3]) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(seen[i] - expected[i]) > kTolerance)
            return false;
    return true;
}

// A colour under the fade's black veil: the share f of it that shows.
void Veiled(const int colour[3], float f, int out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<int>(colour[i] * f + 0.5f);
}

// Points of the loading backdrop (Data/Sprites/Loading/loading_back.png) away from the bar, and their
// colours.
struct TBackPoint {
    int x, y, rgb[3];
};
constexpr TBackPoint kBackdrop[] = {
    {100, 100, {43, 26, 66}}, {512, 200, {47, 29, 62}}, {900, 700, {66, 41, 43}}, {50, 600, {63, 39, 46}}};

TEST_F(LoadingScreenRun, EachSavedFrameShowsTheBarFilledToItsPercentage) {
    // Play fades the menu out before the adventure starts, about fifty frames later.
    const fs::path script = home / "script.txt";
    std::ofstream(script) << "# the first-start name dialog's OK, then Play\n"
                             "430 click 436 461\n"
                             "470 click 512 322\n";
    ASSERT_EQ(Run("QEL_INPUT_SCRIPT='" + script.string() +
                  "' QEL_TRACE=1 QEL_MAX_FRAMES=540 QEL_SCREENSHOTS=loading"),
              0)
        << output;

    std::vector<TLoadingShot> shots = LoadingShots(home / "shots");
    ASSERT_FALSE(shots.empty()) << "the loading thread saved no frame\n" << output;
    std::sort(shots.begin(), shots.end(),
              [](const TLoadingShot& a, const TLoadingShot& b) { return a.percent < b.percent; });
    const int y = kLineTop + kLineHeight / 2 + 2;
    bool first = true;
    for (const TLoadingShot& shot : shots) {
        SCOPED_TRACE(shot.path.filename().string());
        ASSERT_GE(shot.percent, 0);
        ASSERT_LE(shot.percent, 100);
        TScreenshot picture;
        ASSERT_TRUE(ReadScreenshot(shot.path, &picture));
        ASSERT_EQ(picture.width, 1024);
        ASSERT_EQ(picture.height, 768);
        // How much of the picture the fade lets through, judged on the backdrop: the loading screen's
        // first frame is drawn as its fade from black starts, so almost nothing shows.
        float shown = 0.0f, full = 0.0f;
        for (const TBackPoint& p : kBackdrop) {
            int seen[3] = {0, 0, 0};
            ASSERT_TRUE(picture.Pixel(p.x, p.y, &seen[0], &seen[1], &seen[2]));
            for (int i = 0; i < 3; ++i) {
                shown += static_cast<float>(seen[i]);
                full += static_cast<float>(p.rgb[i]);
            }
        }
        const float f = std::min(1.0f, shown / full);
        if (first) {
            EXPECT_LT(f, 0.4f) << "the first loading frame is under the fade-in's black";
        }
        first = false;
        for (const TBackPoint& p : kBackdrop) {
            int seen[3] = {0, 0, 0}, expected[3] = {0, 0, 0};
            ASSERT_TRUE(picture.Pixel(p.x, p.y, &seen[0], &seen[1], &seen[2]));
            Veiled(p.rgb, f, expected);
            EXPECT_TRUE(Near(seen, expected)) << "backdrop at " << p.x << "," << p.y;
        }
        int fill[3] = {0, 0, 0}, trough[3] = {0, 0, 0};
        Veiled(kFill, f, fill);
        Veiled(kTrough, f, trough);
        // The frame shows a whole percentage P, so the bar ends somewhere within [P, P + 1) percent; the
        // marker sits on that end and reaches at most its own width to either side.
        const int endLow = kLineLeft + kLineWidth * shot.percent / 100;
        const int endHigh = kLineLeft + (kLineWidth * (shot.percent + 1) + 99) / 100;
        const int filledUpTo = endLow - kMarkerWidth - kMargin;
        const int emptyFrom = endHigh + kMarkerWidth + kMargin;
        int judged = 0;
        for (int x = kLineLeft + kMargin; x < kLineLeft + kLineWidth - kMargin; x += 5) {
            int seen[3] = {0, 0, 0};
            ASSERT_TRUE(picture.Pixel(x, y, &seen[0], &seen[1], &seen[2]));
            if (x <= filledUpTo) {
                EXPECT_TRUE(Near(seen, fill))
                    << "filled at " << x << ": " << seen[0] << "," << seen[1] << "," << seen[2];
                ++judged;
            } else if (x >= emptyFrom) {
                EXPECT_TRUE(Near(seen, trough))
                    << "empty at " << x << ": " << seen[0] << "," << seen[1] << "," << seen[2];
                ++judged;
            }
        }
        EXPECT_GT(judged, kLineWidth / 5 - 10) << "points near the bar's end are skipped, no more";
    }
}

} // namespace
