// The mini-games mode played through the real program: a new player chooses the first mini-game of the
// mini-games menu, drags the level's pieces into the order of their places, presses Go and watches the
// run carry them there; the level ends with the level-end window, its score and its run's bonus, and
// Continue sets out the next level of the same mini-game, whose score goes on from the last level's end, the
// mode's scene having found every file it names. A line left out of order fails its run instead, which
// rewinds to it.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// A new player, the menu's Mini-games button, the first slot (the mill of the first mini-game).
const char* const kToTheMill = "430 click 512 366\n440 text Anna\n450 click 437 462\n480 click 870 490\n"
                               "520 click 327 276\n";
// The help window the level opens with, closed.
const char* const kCloseHelp = "545 click 727 582\n";
// The piece list's first two rows (32 apart from 140 down) and the Go button.
const char* const kDragFirstOntoSecond = "560 down 100 152\n562 move 100 166\n564 move 100 184\n"
                                         "566 up 100 184\n";
const char* const kGo = "600 click 945 98\n";

// The mode's texts: the level's name, and the piece list's rows.
const TTextBox kLevelName(16, 16, 300, 28);
const TTextBox kPieceRows(16, 136, 308, 70);
// The level-end window (400 x 300 at 312, 184): its title and its values.
const TTextBox kLevelEndTitle(312, 200, 400, 36);
const TTextBox kLevelEndValues(340, 246, 340, 120);

// The mode's score text (the level's name above it).
const TTextBox kScore(16, 40, 300, 26);

// A number as the game writes it, its thousands set apart by commas.
std::string Thousands(int n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// The number read after the first word `word` of a text (its thousands' commas skipped); -1 when none is.
int NumberAfter(const std::string& text, const std::string& word) {
    const size_t at = text.find(word);
    if (at == std::string::npos)
        return -1;
    size_t i = at + word.size();
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i])) && text[i] != '\n')
        ++i;
    int n = -1;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i)
        if (text[i] != ',')
            n = (n < 0 ? 0 : n * 10) + (text[i] - '0');
    return n;
}

class MiniGamesLevelRun : public GameRunTest {};

TEST_F(MiniGamesLevelRun, PiecesPutInOrderEndTheLevelAndContinueSetsOutTheNext) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kCloseHelp + kDragFirstOntoSecond + kGo +
                         "740 click 512 444\n760 click 727 582\n") +
                  "QEL_SCREENSHOTS=555,590,700,780 QEL_MAX_FRAMES=790"),
              0)
        << output;
    const int mode = TraceFrame("scene 2");
    ASSERT_GT(mode, 520) << output;
    ASSERT_LT(mode, 545) << output;

    // The mill sets its pieces out wheel first (seen once its help is closed); the drag puts the millstone
    // at the first place.
    const TScreenshot start = Shot(555);
    EXPECT_TRUE(ShowsText(start, kLevelName, {"Old mill"}));
    EXPECT_TRUE(ShowsText(start, kPieceRows, {"Wheel Millstone"}));
    EXPECT_TRUE(ShowsText(Shot(590), kPieceRows, {"Millstone Wheel"}));

    // The run takes a piece every 0.4 s; the level ends half a second after the bonus is counted.
    const int end = TraceFrame("dialog exit_splash");
    ASSERT_GT(end, 600 + 40) << output;
    ASSERT_LT(end, 700) << output;
    const TScreenshot splash = Shot(700);
    EXPECT_TRUE(ShowsText(splash, kLevelEndTitle, {"Level complete"}));
    // The first level's score, the bonus of the time left when its run reached the goal, and their sum.
    const int bonus = NumberAfter(ReadScreenText(splash, kLevelEndValues), "bonus");
    EXPECT_GT(bonus, 0) << ReadScreenText(splash, kLevelEndValues);
    EXPECT_TRUE(
        ShowsText(splash, kLevelEndValues,
                  {"Score 100", "Time bonus " + Thousands(bonus), "Total " + Thousands(100 + bonus)}));
    EXPECT_FALSE(ShowsText(start, kLevelEndTitle, {"Level complete"})) << "not before the end";

    // Continue: the next level of the first mini-game, opening with its help; closed, its pieces set out
    // anew.
    const int help = TraceFrameFrom("dialog help_dialog", end);
    ASSERT_GT(help, 740) << output;
    ASSERT_LT(help, 760) << output;
    ASSERT_GT(TraceFrameFrom("dialog none", help), 760) << output;
    const TScreenshot next = Shot(780);
    EXPECT_TRUE(ShowsText(next, kLevelName, {"Stone bridge"}));
    // The mode's scene finds every file it names in the demo's data.
    const std::string log = ReadTextFile(home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "qel.log");
    ASSERT_FALSE(log.empty());
    for (const char* lacking : {"BaseGameScene.res", "GrayBG"})
        EXPECT_EQ(log.find(lacking), std::string::npos) << lacking << "\n" << log;
    EXPECT_TRUE(ShowsText(next, kPieceRows, {"Arch Keystone"}));
    EXPECT_FALSE(ShowsText(next, kLevelEndTitle, {"Level complete"}));
}

// The mode's score reads as the score, and the level end tells how long the level was played: about
// twenty seconds of setting the pieces out before Go, and the run.
TEST_F(MiniGamesLevelRun, TheScoreIsNamedAndTheLevelEndTellsTheTimePlayed) {
    ASSERT_EQ(
        Run(Script(std::string(kToTheMill) + kCloseHelp + kDragFirstOntoSecond + "1600 click 945 98\n") +
            "QEL_SCREENSHOTS=590,1750 QEL_MAX_FRAMES=1760"),
        0)
        << output;
    const int mode = TraceFrame("scene 2");
    ASSERT_GT(mode, 520) << output;
    const int end = TraceFrame("dialog exit_splash");
    ASSERT_GT(end, 1600) << output;
    ASSERT_LT(end, 1750) << output;
    EXPECT_TRUE(ShowsText(Shot(590), {16, 40, 300, 26}, {"Score: 0"}));
    // The level was set out a frame or so after the mode came in: its time is whole seconds of that.
    const TScreenshot splash = Shot(1750);
    const int most = (end - mode) / 50;
    bool read = false;
    for (int seconds = most - 1; seconds <= most && !read; ++seconds) {
        char shown[16];
        std::snprintf(shown, sizeof shown, "00:%02d", seconds);
        read = ShowsText(splash, {340, 376, 340, 30}, {std::string("Time ") + shown});
    }
    EXPECT_TRUE(read) << "the level end's time, about " << most
                      << " s: " << ReadScreenText(splash, {340, 376, 340, 30});
}

TEST_F(MiniGamesLevelRun, ALineLeftOutOfOrderFailsItsRunAndRewinds) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kCloseHelp + kGo) +
                  "QEL_SCREENSHOTS=628,700 QEL_MAX_FRAMES=710"),
              0)
        << output;
    ASSERT_GT(TraceFrame("scene 2"), 520) << output;
    // The wheel arrives first, at the millstone's place: the run fails there, shown on its row.
    EXPECT_TRUE(ShowsText(Shot(628), kPieceRows, {"Wheel: wrong place", "Millstone"}));
    // No level end; the rewind brings the line back as the run began it.
    EXPECT_EQ(TraceFrame("dialog exit_splash"), -1) << output;
    const TScreenshot after = Shot(700);
    EXPECT_TRUE(ShowsText(after, kPieceRows, {"Wheel Millstone"}));
    EXPECT_FALSE(ShowsText(after, kPieceRows, {"wrong place"}));
    EXPECT_TRUE(ShowsText(after, kLevelName, {"Old mill"}));
}

// One mini-game chosen in the menu: its first level won, the score text has counted the run's bonus, and the
// level-end window shows the level's score and that bonus. Continue sets out the next level, whose score
// text goes on from there with the level's score added, never lower than the last level ended.
TEST_F(MiniGamesLevelRun, TheNextLevelsScoreGoesOnFromTheLastLevelsEnd) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kCloseHelp + kDragFirstOntoSecond + kGo +
                         "740 click 512 444\n") +
                  "QEL_SCREENSHOTS=590,700,780 QEL_MAX_FRAMES=790"),
              0)
        << output;
    ASSERT_GT(TraceFrame("scene 2"), 520) << output;
    const int end = TraceFrame("dialog exit_splash");
    ASSERT_GT(end, 640) << output;
    ASSERT_LT(end, 700) << output;
    EXPECT_TRUE(ShowsText(Shot(590), kScore, {"Score: 0"}));
    // The level ends on the bonus its run counted into the score text; its window shows that bonus.
    const TScreenshot splash = Shot(700);
    const int bonus = NumberAfter(ReadScreenText(splash, kScore), "Score");
    ASSERT_GT(bonus, 0) << ReadScreenText(splash, kScore);
    EXPECT_TRUE(
        ShowsText(splash, kLevelEndValues,
                  {"Score 100", "Time bonus " + Thousands(bonus), "Total " + Thousands(100 + bonus)}));
    // The next level starts from it and the level's score.
    const TScreenshot next = Shot(780);
    EXPECT_TRUE(ShowsText(next, kLevelName, {"Stone bridge"}));
    EXPECT_TRUE(ShowsText(next, kScore, {"Score: " + Thousands(100 + bonus)}));
}

} // namespace
