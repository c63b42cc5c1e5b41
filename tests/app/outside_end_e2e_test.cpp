// The game ended from outside while the player is in a room, through the real program: a termination
// signal (SIGTERM, as a session's logout sends; SIGINT, as Ctrl+C in a terminal does) and the X server
// going away under the window end it as its own Quit does. The program ends by itself with exit code 0 and
// a clean shutdown, logs what ended it, and the saved game holds the time played up to the end, not only
// up to the last find; the next start continues the room with the money of the finds and without them.
#include "fixtures/screen_text.h"
#include "fixtures/x_server_run.h"
#include "profiles/profile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new player, Play, the attic's spot and its title card, the apple and the blue book (money 100).
const char* const kIntoTheAtticWithTwoFinds = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                                              "470 click 512 322\n560 click 512 364\n606 click 512 364\n"
                                              "750 click 164 324\n770 click 732 442\n";
// The in-game menu's button, the menu's Quit and the question's Quit.
const char* const kQuitThroughTheMenu = "+1 click 992 680\n+40 click 432 304\n+40 click 437 462\n+200 wait\n";
// Play and Continue at the next start.
const char* const kContinue = "470 click 512 322\n490 click 387 471\n";
const TTextBox kCounters(4, 664, 134, 58);
const TTextBox kSearchList(164, 668, 606, 88);
// The frames played in the room after the finds before the end comes.
constexpr int kFramesAfterTheFinds = 300;

enum class EEnd { Quit, Terminate, Interrupt, DisplayGone };

struct TEndCase {
    const char* name;
    EEnd end;
    // What the log says ended the run; empty for the game's own Quit, which logs no such line.
    const char* logLine;
};

// The case's name in the test's name and messages.
inline void PrintTo(const TEndCase& c, std::ostream* out) {
    *out << c.name;
}

class OutsideEndRun : public XServerRunTest {
protected:
    fs::path GameFolder() const { return home / "data" / "QelWorks" / "Qel" / "QelAdventure"; }
    fs::path SavedGame() const { return GameFolder() / "Profiles" / "Anna" / "Anna.save"; }

    // The play time of the saved game on disk; -1 when it cannot be read.
    float SavedPlayTime() const {
        TProfile anna;
        if (!anna.DecodeSavedGame(ReadTextFile(SavedGame())))
            return -1.0f;
        return anna.progress.play_time;
    }

    int LogLines(const std::string& text) const {
        std::istringstream lines(ReadTextFile(GameFolder() / "qel.log"));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find(text) != std::string::npos;
        return count;
    }

    // Plays into the attic, makes the two finds and plays on; then ends the run the case's way and waits
    // for the program to end. Checks how it ended, its log and the saved game.
    void PlayAndEnd(const TEndCase& c) {
        std::string environment;
        if (c.end == EEnd::DisplayGone) {
            ASSERT_TRUE(StartXServer("1024x768")) << "Xvfb (scripts/setup installs it) did not start";
            environment = OnServer();
        }
        ASSERT_TRUE(Start(kIntoTheAtticWithTwoFinds, environment)) << output;
        const long found = WaitForLine("money 100", 770, 600);
        ASSERT_NE(found, -1) << "the two finds paid\n" << output;
        // The finds saved the game; the end saves it again, with the time played since.
        ASSERT_GE(WaitForFrame(found + 10), found + 10) << output;
        const float atTheFinds = SavedPlayTime();
        ASSERT_GE(atTheFinds, 0.0f) << "the finds saved the game";
        const long before = WaitForFrame(found + 10 + kFramesAfterTheFinds);
        ASSERT_GE(before, found + 10 + kFramesAfterTheFinds) << output;
        ASSERT_EQ(LastLineBeforeRead("dialog "), "dialog none") << "the room plays\n" << output;

        switch (c.end) {
        case EEnd::Quit:
            Send(kQuitThroughTheMenu);
            break;
        case EEnd::Terminate:
        case EEnd::Interrupt:
            // Sent while the program stands between two frames waiting for the test's next lines.
            // Only the test's own running child: a pid of -1 would signal every process there is.
            ASSERT_GT(Pid(), 0) << "the program ended before the signal\n" << output;
            ASSERT_EQ(::kill(Pid(), c.end == EEnd::Terminate ? SIGTERM : SIGINT), 0);
            Send("+200 wait\n");
            break;
        case EEnd::DisplayGone:
            WhileStopped([this] {
                if (server_ > 0) {
                    ::kill(server_, SIGKILL);
                    ::waitpid(server_, nullptr, 0);
                }
                server_ = -1;
            });
            // The program finds the server gone at its next call to it, in the next frame.
            Send("+200 wait\n");
            break;
        }
        // It ended by itself, before it played the frames it was given.
        for (int look = 0; look < 3 && Running(); ++look)
            Send("+1 wait\n");
        ASSERT_FALSE(Running()) << "the program ended\n" << output;
        EXPECT_EQ(EndedHow(), "exit code 0") << output;
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
        if (*c.logLine) {
            EXPECT_EQ(LogLines(c.logLine), 1) << ReadTextFile(GameFolder() / "qel.log");
        }
        EXPECT_EQ(LogLines("the game ends as at a Quit"), *c.logLine ? 1 : 0)
            << ReadTextFile(GameFolder() / "qel.log");
        // The saved game holds the room's time up to the end.
        EXPECT_GE(SavedPlayTime(), atTheFinds + 0.9f * 0.02f * static_cast<float>(before - found))
            << "saved at the finds with " << atTheFinds << " s played";
    }
};

class OutsideEnds : public OutsideEndRun, public ::testing::WithParamInterface<TEndCase> {};

TEST_P(OutsideEnds, EndTheGameAsItsQuitDoes) {
    const TEndCase& c = GetParam();
    PlayAndEnd(c);
    if (HasFatalFailure())
        return;
    // Started again, Play and Continue go back into the attic with the money and without the two finds.
    ASSERT_EQ(Run(Script(kContinue) + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=690"), 0) << output;
    const TScreenshot shot = Shot(690);
    EXPECT_TRUE(ShowsText(shot, kCounters, {"Money 100"}));
    EXPECT_TRUE(ShowsText(shot, kSearchList, {"Cup"}));
    EXPECT_FALSE(ShowsText(shot, kSearchList, {"Apple"}));
    EXPECT_FALSE(ShowsText(shot, kSearchList, {"Blue book"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OutsideEnds,
    ::testing::Values(TEndCase{"Quit", EEnd::Quit, ""},
                      TEndCase{"SigTerm", EEnd::Terminate, "SIGTERM came: the game ends as at a Quit"},
                      TEndCase{"SigInt", EEnd::Interrupt, "SIGINT came: the game ends as at a Quit"},
                      TEndCase{"DisplayGone", EEnd::DisplayGone,
                               "The display went away: the game ends as at a Quit"}),
    [](const ::testing::TestParamInfo<TEndCase>& info) { return std::string(info.param.name); });

// The X server goes away while the main menu greets a new player: the program ends by itself in order
// with exit code 0 and its log line, and the player it made is on disk.
TEST_F(OutsideEndRun, ADisplayGoneInTheMainMenuEndsTheGameInOrder) {
    ASSERT_TRUE(StartXServer("1024x768")) << "Xvfb (scripts/setup installs it) did not start";
    ASSERT_TRUE(Start("430 click 512 366\n440 text Anna\n450 click 437 462\n", OnServer())) << output;
    ASSERT_GE(WaitForFrame(480), 480) << output;
    ASSERT_EQ(LastLineBeforeRead("scene "), "scene 1") << output;
    WhileStopped([this] {
        if (server_ > 0) {
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
        }
        server_ = -1;
    });
    for (int look = 0; look < 4 && Running(); ++look)
        Send("+50 wait\n");
    ASSERT_FALSE(Running()) << "the program ended\n" << output;
    EXPECT_EQ(EndedHow(), "exit code 0") << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    EXPECT_EQ(LogLines("The display went away: the game ends as at a Quit"), 1)
        << ReadTextFile(GameFolder() / "qel.log");
    EXPECT_TRUE(fs::is_regular_file(GameFolder() / "Profiles" / "Anna" / "Anna.prf"));
}

} // namespace
