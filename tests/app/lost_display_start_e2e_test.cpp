// The X server going away while the real program starts on it (Xvfb, started by the test): at each moment
// of the start-up the test sees (the program not yet connected, connected while it measures the desktop,
// its window made, shown, its drawing context made, its engine started, its first frame), the server is
// killed and the program ends by itself, never by a signal, never hanging. A run whose window was made ends
// as at a Quit: exit code 0, a clean shutdown and the log's line once. Before its window could be made, a
// run either cannot start (exit code 3, the log names why) or, when it lost the server while measuring the
// desktop (before its log exists), ends with exit code 0 and the line on its error stream.
#include "fixtures/x_server_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kLostLine = "The display went away: the game ends as at a Quit";

enum class EMoment {
    BeforeStart,
    Connected,
    WindowMade,
    WindowShown,
    DrawingReady,
    EngineStarted,
    FirstFrame
};

struct TMomentCase {
    const char* name;
    EMoment moment;
};

inline void PrintTo(const TMomentCase& c, std::ostream* out) {
    *out << c.name;
}

class LostDisplayAtStart : public XServerRunTest, public ::testing::WithParamInterface<TMomentCase> {
protected:
    void TearDown() override {
        if (game_ > 0) {
            ::kill(game_, SIGKILL);
            ::waitpid(game_, nullptr, 0);
        }
        XServerRunTest::TearDown();
    }

    fs::path LogFile() const { return home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "qel.log"; }

    int Count(const std::string& text, const std::string& what) const {
        std::istringstream lines(text);
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find(what) != std::string::npos;
        return count;
    }

    // Starts the program on the server with the trace on, in the background.
    void StartGame() {
        const std::string command = Command("QEL_TRACE=1 QEL_MAX_FRAMES=400 " + OnServer());
        game_ = ::fork();
        if (game_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    // The processor time the program has spent, in seconds; 0 when it cannot be read.
    double CpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(game_) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t after = stat.rfind(')');
        if (after == std::string::npos)
            return 0.0;
        std::istringstream fields(stat.substr(after + 2));
        std::string skip;
        for (int i = 0; i < 11; ++i)
            fields >> skip;
        long user = 0, system = 0;
        fields >> user >> system;
        return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    // Whether the program holds a socket (its connection to the server: it opens no other at start-up).
    bool Connected() const {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(game_) + "/fd", error)) {
            const fs::path target = fs::read_symlink(entry.path(), error);
            if (!error && target.string().rfind("socket:", 0) == 0)
                return true;
        }
        return false;
    }

    bool Reached(EMoment moment) {
        switch (moment) {
        case EMoment::BeforeStart:
            return true;
        case EMoment::Connected:
            return Connected();
        case EMoment::WindowMade:
            return !Xdo("search --pid " + std::to_string(game_)).empty();
        case EMoment::WindowShown:
            return !Xdo("search --onlyvisible --pid " + std::to_string(game_)).empty();
        case EMoment::DrawingReady:
            return Count(ReadTextFile(LogFile()), "Render device:") > 0;
        case EMoment::EngineStarted:
            return Count(ReadTextFile(LogFile()), "Init done.") > 0;
        case EMoment::FirstFrame:
            return ReadTextFile(home / "stdout.txt").find(" (frame ") != std::string::npos;
        }
        return false;
    }

    // Waits (looking every few milliseconds) for the program to reach the moment or to end; false when it
    // ended first. A program that spins instead fails on its processor time.
    bool WaitFor(EMoment moment) {
        for (;;) {
            if (Reached(moment))
                return true;
            if (Ended())
                return false;
            EXPECT_LT(CpuSeconds(), 120.0) << "the program spins at start-up";
            if (CpuSeconds() >= 120.0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    bool Ended() {
        if (game_ <= 0)
            return true;
        if (::waitpid(game_, &status_, WNOHANG) == game_) {
            game_ = -1;
            return true;
        }
        return false;
    }

    void KillServer() {
        if (server_ > 0) {
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
        }
        server_ = -1;
    }

    pid_t game_ = -1;
    int status_ = 0;
};

// Holds an X display number as a running server's lock file does, naming this process, so that no server
// started meanwhile takes it; the file goes with the holder.
class DisplayNumberHeld {
public:
    explicit DisplayNumberHeld(const std::string& display) : lock_("/tmp/.X" + display.substr(1) + "-lock") {
        char pid[16];
        std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getpid()));
        std::ofstream(lock_, std::ios::trunc) << pid;
    }
    ~DisplayNumberHeld() {
        std::error_code error;
        fs::remove(lock_, error);
    }
    DisplayNumberHeld(const DisplayNumberHeld&) = delete;
    DisplayNumberHeld& operator=(const DisplayNumberHeld&) = delete;

private:
    fs::path lock_;
};

TEST_P(LostDisplayAtStart, EndsTheRunCleanly) {
    const TMomentCase& c = GetParam();
    ASSERT_TRUE(StartXServer("1024x768")) << "Xvfb (scripts/setup installs it) did not start";
    if (c.moment == EMoment::BeforeStart) {
        KillServer();
        // The number of the server just killed is free again, and a server another test starts meanwhile
        // would take it: the program would start on that one (and crash in the driver when it goes). The
        // lock file of a live process (this test) keeps the number taken until the run has ended.
        const DisplayNumberHeld held(display_);
        StartGame();
        while (!Ended()) {
            ASSERT_LT(CpuSeconds(), 120.0) << "the program spins with no display";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        StartGame();
        ASSERT_TRUE(WaitFor(c.moment)) << "the program ended before the moment\n"
                                       << ReadTextFile(home / "stdout.txt");
        KillServer();
    }
    // It ends by itself (a program that hangs still is ended with the test by the suite's time limit).
    while (!Ended()) {
        ASSERT_LT(CpuSeconds(), 120.0) << "the program spins after the display went away";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string out = ReadTextFile(home / "stdout.txt");
    const std::string log = ReadTextFile(LogFile());
    ASSERT_TRUE(WIFEXITED(status_)) << "ended by signal " << WTERMSIG(status_) << "\n" << out << log;
    const int code = WEXITSTATUS(status_);
    const bool windowMade = c.moment != EMoment::BeforeStart && c.moment != EMoment::Connected;
    if (code == 0 && Count(log, kLostLine) == 1) {
        // Ended as at a Quit, with the whole shutdown.
        EXPECT_NE(out.find("shutdown report: clean"), std::string::npos) << out << log;
        EXPECT_NE(Count(log, "The End."), 0) << log;
    } else if (!windowMade && code == 3) {
        EXPECT_EQ(Count(log, "The game could not start"), 1) << out << log;
        EXPECT_NE(out.find("shutdown report: clean"), std::string::npos) << out << log;
    } else if (c.moment == EMoment::Connected && code == 0) {
        // Lost while the desktop was measured: nothing had started, not even the log.
        EXPECT_EQ(Count(out, kLostLine), 1) << out << log;
        EXPECT_FALSE(fs::exists(LogFile())) << log;
    } else {
        ADD_FAILURE() << "exit code " << code << "\n" << out << log;
    }
    EXPECT_EQ(Count(out, "XIO:"), 0) << out;
    EXPECT_EQ(Count(out, "X Error"), 0) << out;
}

INSTANTIATE_TEST_SUITE_P(Moments, LostDisplayAtStart,
                         ::testing::Values(TMomentCase{"BeforeTheProgramStarts", EMoment::BeforeStart},
                                           TMomentCase{"ConnectedToMeasureTheDesktop", EMoment::Connected},
                                           TMomentCase{"WindowMade", EMoment::WindowMade},
                                           TMomentCase{"WindowShown", EMoment::WindowShown},
                                           TMomentCase{"DrawingContextMade", EMoment::DrawingReady},
                                           TMomentCase{"EngineStarted", EMoment::EngineStarted},
                                           TMomentCase{"FirstFrame", EMoment::FirstFrame}),
                         [](const ::testing::TestParamInfo<TMomentCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
