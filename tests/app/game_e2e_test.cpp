// The whole program run headless on the demo data: the splash's pictures fade in and out at fixed frames,
// the run ends by itself in order, logs land in the user data folder, and a second instance ends at once.
#include "fixtures/screenshot_file.h"
#include "platform/instance_lock.h"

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

class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        home = std::filesystem::temp_directory_path() /
               ("qel_e2e_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home / "data");
        std::filesystem::create_directories(home / "run");
        std::filesystem::create_directories(home / "shots");
    }
    void TearDown() override { std::filesystem::remove_all(home); }

    // Runs the game with a fixed 20 ms frame; returns its exit code and keeps its standard output.
    int Run(const std::string& extraEnvironment) {
        const std::string command =
            "cd '" + std::filesystem::path(QEL_GAME_PROGRAM).parent_path().string() +
            // The OpenGL driver leaves allocations of its own behind when it is unloaded, which a
            // sanitizer build's leak checker cannot name; the program's shutdown report checks instead
            // that shutdown freed what start-up made.
            "' && env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
            "QEL_FIXED_STEP_MS=20 "
            "QEL_SHUTDOWN_REPORT=1 XDG_DATA_HOME='" +
            (home / "data").string() + "' XDG_RUNTIME_DIR='" + (home / "run").string() +
            "' QEL_SCREENSHOT_DIR='" + (home / "shots").string() + "' " + extraEnvironment +
            " '" QEL_GAME_PROGRAM "' > '" + (home / "stdout.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        output = ReadTextFile(home / "stdout.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path LogFile() const {
        return home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "qel.log";
    }

    // Checks a pixel of a saved frame against an expected colour, within the JPEG's error.
    void ExpectPixel(int frame, int x, int y, int r, int g, int b) {
        TScreenshot picture;
        const std::string path = (home / "shots" / ("frame" + std::to_string(frame) + ".jpg")).string();
        ASSERT_TRUE(ReadScreenshot(path, &picture)) << path;
        EXPECT_EQ(picture.width, 1024);
        EXPECT_EQ(picture.height, 768);
        int pr = 0, pg = 0, pb = 0;
        ASSERT_TRUE(picture.Pixel(x, y, &pr, &pg, &pb));
        EXPECT_NEAR(pr, r, 8) << "frame " << frame << " at " << x << "," << y;
        EXPECT_NEAR(pg, g, 8) << "frame " << frame << " at " << x << "," << y;
        EXPECT_NEAR(pb, b, 8) << "frame " << frame << " at " << x << "," << y;
    }

    std::filesystem::path home;
    std::string output;
};

TEST_F(GameRun, SplashFadesItsPicturesAndTheRunEndsInOrder) {
    ASSERT_EQ(Run("QEL_MAX_FRAMES=2000 QEL_SCREENSHOTS=2,15,60,250"), 0) << output;
    // The first picture fades in from black (the disc in the middle, a corner of the gradient), stands,
    // and gives way to the second.
    struct Point {
        int frame, x, y, r, g, b;
    };
    const Point points[] = {
        {2, 512, 384, 0, 0, 0},         {2, 900, 700, 0, 0, 0},        {15, 512, 384, 123, 117, 103},
        {60, 512, 384, 240, 231, 200},  {60, 900, 700, 93, 120, 175},  {60, 10, 10, 40, 40, 40},
        {250, 512, 384, 240, 231, 200}, {250, 900, 700, 174, 107, 80},
    };
    for (const Point& p : points)
        ExpectPixel(p.frame, p.x, p.y, p.r, p.g, p.b);
    // The splash hands over to the main menu, which is part of the build: the run goes on to its frame limit.
    const std::string log = ReadTextFile(LogFile());
    EXPECT_EQ(log.find("Scene 1 is not part of this build"), std::string::npos) << log;
    EXPECT_NE(log.find("The End."), std::string::npos) << "the engine shut down in order";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(GameRun, SecondInstanceEndsAtOnceAndWritesNothing) {
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1), 0);
    ASSERT_TRUE(platform::AcquireInstanceLock("qel-adventure.lock"));
    const int code = Run("QEL_MAX_FRAMES=5");
    platform::ReleaseInstanceLock();
    EXPECT_EQ(code, 255) << "AppMain's -1 as the process's exit code";
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
    EXPECT_EQ(output.find("shutdown report"), std::string::npos);
    // Once the first instance is gone the game starts again.
    EXPECT_EQ(Run("QEL_MAX_FRAMES=5"), 0) << output;
    EXPECT_TRUE(std::filesystem::exists(LogFile()));
}

TEST_F(GameRun, BadInputScriptEndsTheRunAtOnceNamingTheLine) {
    const std::filesystem::path script = home / "script.txt";
    std::ofstream(script) << "# menu\n12 click 512 340\n13 press Escape\n";
    EXPECT_EQ(Run("QEL_MAX_FRAMES=5 QEL_INPUT_SCRIPT='" + script.string() + "'"), 2) << output;
    EXPECT_NE(output.find("line 3"), std::string::npos) << output;
    EXPECT_NE(output.find("unknown verb 'press'"), std::string::npos) << output;
    EXPECT_EQ(output.find("shutdown report"), std::string::npos) << "nothing started\n" << output;
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
    // A script that cannot be read at all ends the run the same way.
    EXPECT_EQ(Run("QEL_MAX_FRAMES=5 QEL_INPUT_SCRIPT='" + (home / "missing.txt").string() + "'"), 2)
        << output;
    EXPECT_NE(output.find("cannot be read"), std::string::npos) << output;
}

} // namespace
