// The real program run headless on the demo data: the splash hands over to the main menu, whose layer
// shows its panel and buttons, and the run ends in order at its frame limit.
#include "engine/image_codec.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class AdventureRun : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() / ("qel_adventure_e2e_" + std::to_string(::getpid()));
        fs::remove_all(home);
        for (const char* folder : {"data", "run", "shots"})
            fs::create_directories(home / folder);
    }
    void TearDown() override { fs::remove_all(home); }

    int Run(const std::string& environment) {
#ifdef QEL_SANITIZED
        // The OpenGL driver keeps allocations of its own at exit that the leak checker cannot name.
        const std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0 ";
#else
        const std::string sanitizer;
#endif
        const std::string command = "cd '" + fs::path(QEL_GAME_PROGRAM).parent_path().string() +
                                    "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                    "QEL_FIXED_STEP_MS=20 QEL_SHUTDOWN_REPORT=1 "
                                    "XDG_DATA_HOME='" +
                                    (home / "data").string() + "' XDG_RUNTIME_DIR='" +
                                    (home / "run").string() + "' QEL_SCREENSHOT_DIR='" +
                                    (home / "shots").string() + "' " + sanitizer + environment +
                                    " '" QEL_GAME_PROGRAM "' > '" + (home / "stdout.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        output = ReadTextFile(home / "stdout.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path home;
    std::string output;
};

TEST_F(AdventureRun, TheSplashHandsOverToTheMainMenu) {
    ASSERT_EQ(Run("QEL_MAX_FRAMES=820 QEL_SCREENSHOTS=100,800"), 0) << output;
    // The Play button of the menu layer at (492, 320): its normal picture, the first 40 x 40 cell of the
    // button strip, drawn over black.
    const fs::path strip = fs::path(QEL_GAME_PROGRAM).parent_path() / "Data/Gui/Hiding/Pictures/buttons.png";
    const std::string bytes = ReadTextFile(strip);
    qelimage::Image buttons;
    ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &buttons));

    TScreenshot splash, menu;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame100.jpg", &splash));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame800.jpg", &menu));
    ASSERT_EQ(menu.width, 1024);
    ASSERT_EQ(menu.height, 768);
    const int points[][2] = {{512, 340}, {500, 330}, {525, 352}};
    for (const auto& p : points) {
        const int bx = p[0] - 492, by = p[1] - 320;
        const uint32_t argb = buttons.pixels[static_cast<size_t>(by) * buttons.info.width + bx];
        const int a = static_cast<int>(argb >> 24);
        const int er = static_cast<int>((argb >> 16) & 0xFF) * a / 255;
        const int eg = static_cast<int>((argb >> 8) & 0xFF) * a / 255;
        const int eb = static_cast<int>(argb & 0xFF) * a / 255;
        int r = 0, g = 0, b = 0, sr = 0, sg = 0, sb = 0;
        ASSERT_TRUE(menu.Pixel(p[0], p[1], &r, &g, &b));
        EXPECT_NEAR(r, er, 10) << p[0] << "," << p[1];
        EXPECT_NEAR(g, eg, 10) << p[0] << "," << p[1];
        EXPECT_NEAR(b, eb, 10) << p[0] << "," << p[1];
        ASSERT_TRUE(splash.Pixel(p[0], p[1], &sr, &sg, &sb));
        EXPECT_GT(std::abs(sr - r) + std::abs(sg - g) + std::abs(sb - b), 30) << "the splash still showing";
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
