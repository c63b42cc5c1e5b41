// The real program run headless on the demo data: the splash hands over to the main menu, whose layer
// shows its panel and buttons, and the run ends in order at its frame limit.
#include "engine/image_codec.h"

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

struct TShot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    void Pixel(int x, int y, int* r, int* g, int* b) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        *r = p[0];
        *g = p[1];
        *b = p[2];
    }
};

bool ReadShot(const fs::path& path, TShot* shot) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    shot->width = static_cast<int>(info.output_width);
    shot->height = static_cast<int>(info.output_height);
    shot->rgb.resize(static_cast<size_t>(shot->width) * shot->height * 3);
    while (info.output_scanline < info.output_height) {
        unsigned char* row = &shot->rgb[static_cast<size_t>(info.output_scanline) * shot->width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
        output = ReadText(home / "stdout.txt");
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
    const std::string bytes = ReadText(strip);
    qelimage::Image buttons;
    ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &buttons));

    TShot splash, menu;
    ASSERT_TRUE(ReadShot(home / "shots" / "frame100.jpg", &splash));
    ASSERT_TRUE(ReadShot(home / "shots" / "frame800.jpg", &menu));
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
        int r, g, b, sr, sg, sb;
        menu.Pixel(p[0], p[1], &r, &g, &b);
        EXPECT_NEAR(r, er, 10) << p[0] << "," << p[1];
        EXPECT_NEAR(g, eg, 10) << p[0] << "," << p[1];
        EXPECT_NEAR(b, eb, 10) << p[0] << "," << p[1];
        splash.Pixel(p[0], p[1], &sr, &sg, &sb);
        EXPECT_GT(std::abs(sr - r) + std::abs(sg - g) + std::abs(sb - b), 30) << "the splash still showing";
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
