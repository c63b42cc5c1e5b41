// The whole program run headless on the demo data: the splash's pictures fade in and out at fixed frames,
// the run ends by itself in order, logs land in the user data folder, and a second instance ends at once.
#include "fixtures/game_counters.h"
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
    void TearDown() override {
        std::filesystem::remove_all(home);
        TearDownCopy();
    }

    void TearDownCopy() {
        if (!copy.empty())
            std::filesystem::remove_all(copy);
    }

    // A copy of the program's folder that a test may break: the program hard-linked (copied where it
    // cannot be), its modules, resources and demo data copied, less the entries named.
    std::filesystem::path CopyProgram(const std::vector<std::string>& leaveOut) {
        const std::filesystem::path bin = std::filesystem::path(QEL_GAME_PROGRAM).parent_path();
        // Beside the build's own folder, so the program can be linked rather than copied.
        copy = bin.parent_path() / ("e2e-copy-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(copy);
        std::filesystem::create_directories(copy);
        const std::filesystem::path program = bin / "qelgame";
        std::error_code error;
        std::filesystem::create_hard_link(program, copy / "qelgame", error);
        if (error)
            std::filesystem::copy_file(program, copy / "qelgame");
        for (const char* entry :
             {"Data", "resources", "libqel_data_paths.so", "libqel_sound.so", "libqel_vfs.so"})
            std::filesystem::copy(bin / entry, copy / entry, std::filesystem::copy_options::recursive);
        for (const std::string& entry : leaveOut)
            std::filesystem::remove_all(copy / entry);
        return copy / "qelgame";
    }

    // Runs the game with a fixed 20 ms frame and a seeded random generator (as GameRunTest does); returns
    // its exit code and keeps its standard output.
    int Run(const std::string& extraEnvironment) { return RunProgram(QEL_GAME_PROGRAM, extraEnvironment); }
    int RunProgram(const std::filesystem::path& program, const std::string& extraEnvironment) {
        const std::string command =
            "cd '" + program.parent_path().string() +
            // The OpenGL driver leaves allocations of its own behind when it is unloaded, which a
            // sanitizer build's leak checker cannot name; the program's shutdown report checks instead
            // that shutdown freed what start-up made.
            "' && env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
            "QEL_FIXED_STEP_MS=20 QEL_RANDOM_SEED=1020 QEL_DRAW_KEPT_ONLY=1 "
            "QEL_SHUTDOWN_REPORT=1 XDG_DATA_HOME='" +
            (home / "data").string() + "' XDG_RUNTIME_DIR='" + (home / "run").string() +
            "' QEL_SCREENSHOT_DIR='" + (home / "shots").string() + "' " +
            GameCountersEnvironment(program != QEL_GAME_PROGRAM) + extraEnvironment + " '" +
            program.string() + "' > '" + (home / "stdout.txt").string() + "' 2>&1";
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
    std::filesystem::path copy;
    std::string output;
};

TEST_F(GameRun, SplashFadesItsPicturesAndTheRunEndsInOrder) {
    ASSERT_EQ(Run("QEL_MAX_FRAMES=2000 QEL_SCREENSHOTS=2,15,60,250"), 0) << output;
    // The first picture fades in from black (the disc in the middle, a corner of the gradient), stands,
    // and gives way to the second. While it fades it is drawn at alpha a under the black sprite, which
    // covers the picture, at 1 - a: a² of its colour shows (at frame 15, a is about 0.51).
    struct Point {
        int frame, x, y, r, g, b;
    };
    const Point points[] = {
        {2, 512, 384, 0, 0, 0},         {2, 900, 700, 0, 0, 0},        {15, 512, 384, 63, 60, 53},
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
    // The lock is the game's own (its technical name from the parameters): another game on this engine,
    // or the engine's old shared name, does not stop it.
    for (const char* other : {"qel-OtherGame.lock", "qel-adventure.lock"}) {
        ASSERT_TRUE(platform::AcquireInstanceLock(other));
        const int code = Run("QEL_MAX_FRAMES=5");
        platform::ReleaseInstanceLock();
        EXPECT_EQ(code, 0) << other << "\n" << output;
    }
    std::filesystem::remove_all(home / "data");
    ASSERT_TRUE(platform::AcquireInstanceLock("qel-QelAdventure.lock"));
    const int code = Run("QEL_MAX_FRAMES=5");
    platform::ReleaseInstanceLock();
    EXPECT_EQ(code, 255) << "AppMain's -1 as the process's exit code";
    EXPECT_NE(output.find("The game is running already\n"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
    EXPECT_EQ(output.find("shutdown report"), std::string::npos);
    // Once the first instance is gone the game starts again.
    EXPECT_EQ(Run("QEL_MAX_FRAMES=5"), 0) << output;
    EXPECT_TRUE(std::filesystem::exists(LogFile()));
}

TEST_F(GameRun, AFailedStartEndsNonZeroWithOneLineAndReleasesWhatItMade) {
    struct Case {
        const char* what;
        std::vector<std::string> leaveOut;
        std::string windowHeight; // empty: the demo's
        std::string reason;
    };
    const Case cases[] = {
        {"no file-system module", {"libqel_vfs.so"}, "", "the file-system module libqel_vfs.so is missing"},
        {"a window too tall to make", {}, "100000", "Can't create window"},
    };
    for (const Case& c : cases) {
        // Each case is a first start: a player left by the case before would bring its own window mode.
        std::filesystem::remove_all(home / "data");
        std::filesystem::create_directories(home / "data");
        const std::filesystem::path program = CopyProgram(c.leaveOut);
        if (!c.windowHeight.empty()) {
            const std::filesystem::path params = copy / "Data" / "Game_Param.xml";
            std::string text = ReadTextFile(params);
            const std::string from = "<default_window_height>768<";
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << text;
            text.replace(at, from.size(), "<default_window_height>" + c.windowHeight + "<");
            std::ofstream(params, std::ios::trunc) << text;
        }
        EXPECT_EQ(RunProgram(program, "QEL_MAX_FRAMES=5"), 3) << c.what << "\n" << output;
        const std::string line = "The game could not start: " + c.reason + "\n";
        EXPECT_NE(output.find(line), std::string::npos) << c.what << "\n" << output;
        EXPECT_EQ(output.find("could not start"), output.rfind("could not start")) << "one line\n" << output;
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << c.what << "\n" << output;
        EXPECT_NE(ReadTextFile(LogFile()).find("The game could not start: " + c.reason), std::string::npos)
            << c.what;
        TearDownCopy();
    }
}

TEST_F(GameRun, MissingOrDamagedDataTheGameNeedsEndsTheRunNamingTheFile) {
    struct Case {
        const char* file;    // in the copied data: removed, or replaced by the text below
        const char* damaged; // null: the file is removed
        std::string reason;  // the one line the player is shown
        std::string logLine; // a further line the log must hold (empty: none)
    };
    const Case cases[] = {
        {"Data/Gui/Authorize/AuthorizeInterface.xml", nullptr,
         "the file Data/Gui/Authorize/AuthorizeInterface.xml is missing or damaged", ""},
        {"Data/Gui/Splash/main.xml", "<gui><Resources>",
         "the file Data/Gui/Splash/main.xml is missing or damaged", ""},
        {"Data/main.res", nullptr, "the file Data/main.res is missing or damaged",
         "Script 'Data/main.res' not found."},
        {"Data/Fonts/sans16.fnt", nullptr, "the main font fnt_main of Data/main.res did not load",
         "Can't load font: Data/Fonts/sans16.fnt"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path program =
            CopyProgram(c.damaged ? std::vector<std::string>{} : std::vector<std::string>{c.file});
        if (c.damaged)
            std::ofstream(copy / c.file, std::ios::trunc) << c.damaged;
        std::filesystem::remove_all(home / "data");
        EXPECT_EQ(RunProgram(program, "QEL_MAX_FRAMES=200"), 3) << c.file << "\n" << output;
        EXPECT_NE(output.find("The game could not start: " + c.reason + "\n"), std::string::npos)
            << c.file << "\n"
            << output;
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << c.file << "\n" << output;
        const std::string log = ReadTextFile(LogFile());
        EXPECT_NE(log.find("The game could not start: " + c.reason), std::string::npos) << c.file << "\n"
                                                                                        << log;
        if (!c.logLine.empty()) {
            EXPECT_NE(log.find(c.logLine), std::string::npos) << c.file << "\n" << log;
        }
        TearDownCopy();
    }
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
