// The play screen's help button in the running program, read from its screenshots: each puzzle's help page
// shows that puzzle's own rules. A new player enters the puzzle room straight from the location map (no word
// search played before) and opens its help: the combination lock's rules, not the word search's. Then the
// room is left through the in-game menu, the study is entered from the map, and its word search's help shows
// the word search's rules, not the lock's it was opened after. Two helps in one stay, with no main menu
// between them: the lock's, then (the room's level map taking the player to its card game) the cards'. The
// attic's strongbox plays in a window over the room: its help opens over the window, which stays open
// after the help is put away.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// From a new player onto the location map (the name dialog, Play).
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The spots of the puzzle room and of the study on the location map.
const int kPuzzleSpot[2] = {219, 364};
const int kStudySpot[2] = {73, 96};
// The play screen's help button (56 square at 784, 472), the help dialog's OK (the dialog at 312, 184, its
// button 40 square at 180, 232 in it) and the box of its rules.
const int kHelpButton[2] = {812, 500};
const int kHelpOk[2] = {312 + 180 + 20, 184 + 232 + 20};
const TTextBox kHelpRules(312 + 24, 184 + 60, 352, 162);
// The in-game menu's button on the dock and the menu's way back to the main menu; the main menu's Play and
// the question's Continue.
const int kMenuButton[2] = {992, 680};
const int kMenuToMainMenu[2] = {592, 404};
const int kPlay[2] = {512, 322};
const int kContinue[2] = {387, 471};

// The room's level map (the dock's Levels button) and its second level's spot.
const int kLevelsButton[2] = {932, 620};
const int kSecondLevel[2] = {688, 376};
// The attic's spot, its title card's button, the strongbox in the room and the dials in its window.
const int kAtticSpot[2] = {512, 364};
const int kTitleCard[2] = {512, 364};
const int kStrongbox[2] = {896, 512};

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

// A room's help as the player reads it: the frame of its help button's click, of the screenshot taken with
// the help open, the phrases of the room's own rules and a phrase of the other room's.
struct THelpCase {
    const char* room;
    int click;
    int shot;
    std::vector<std::string> own;
    std::string others;
};

class MiniGameHelpRun : public GameRunTest {
protected:
    // Each help opened at its click: before the click no help is shown; with the help open, its own game's
    // rules and not the other's.
    template <size_t N> void ExpectOwnHelps(const THelpCase (&cases)[N]) {
        for (const THelpCase& c : cases) {
            const int opened = TraceFrameFrom("dialog minigame_help_dialog", c.click);
            EXPECT_GE(opened, c.click) << c.room << "\n" << output;
            EXPECT_LE(opened, c.click + 3) << c.room << "\n" << output;
            EXPECT_FALSE(ShowsText(Shot(c.click - 10), kHelpRules, {c.own.front()})) << c.room;
            const TScreenshot shot = Shot(c.shot);
            EXPECT_TRUE(ShowsText(shot, kHelpRules, c.own)) << c.room;
            EXPECT_FALSE(ShowsText(shot, kHelpRules, {c.others})) << c.room;
        }
    }
};

TEST_F(MiniGameHelpRun, EachRoomsHelpShowsItsOwnRulesAlsoAfterAnotherRoomsHelp) {
    // The puzzle room from the map: its first game, the combination lock, starts at frame 604. Its help is
    // opened and closed, the room left through the menu for the main menu, Play and Continue show the map,
    // and the study's word search starts from its spot.
    const std::string script = std::string(kOntoTheMap) + Click(560, kPuzzleSpot) + Click(660, kHelpButton) +
                               Click(720, kHelpOk) + Click(760, kMenuButton) + Click(800, kMenuToMainMenu) +
                               Click(910, kPlay) + Click(930, kContinue) + Click(1070, kStudySpot) +
                               Click(1230, kHelpButton);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1300 QEL_SCREENSHOTS=650,700,1220,1270"), 0) << output;
    const THelpCase cases[] = {
        {"the puzzle room", 660, 700, {"Press the lock", "in the order of the code"}, "listed word"},
        {"the study", 1230, 1270, {"Find every listed word", "first letter"}, "Press the lock"},
    };
    ExpectOwnHelps(cases);
}

// The lock's help, then the level map to the room's card game and its help, in one stay in the room: each
// help shows its own game's rules, the second not the first's.
TEST_F(MiniGameHelpRun, TwoHelpsInOneStayEachShowTheirOwnRules) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kPuzzleSpot) + Click(660, kHelpButton) +
                               Click(720, kHelpOk) + Click(760, kLevelsButton) + Click(800, kSecondLevel) +
                               Click(900, kHelpButton);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=960 QEL_SCREENSHOTS=650,700,890,950"), 0) << output;
    EXPECT_EQ(TraceFrame("scene 1", 1), -1) << "no main menu between the helps\n" << output;
    const int cards = TraceFrameFrom("playing 31 4 player 0", 800);
    ASSERT_GE(cards, 800) << output;
    ASSERT_LT(cards, 890) << output;
    const THelpCase cases[] = {
        {"the lock", 660, 700, {"Press the lock", "in the order of the code"}, "Turn two cards"},
        {"the cards", 900, 950, {"Turn two cards at a time", "find every pair"}, "Press the lock"},
    };
    ExpectOwnHelps(cases);
}

// The mean difference (0-255 a channel) of a region of one screenshot from the same region of another, and
// how much the region varies in brightness (a blank or a solid block does not).
double RegionDifference(const TScreenshot& a, const TScreenshot& b, int left, int top, int w, int h) {
    long sum = 0;
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x) {
            int r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
            if (!a.Pixel(x, y, &r1, &g1, &b1) || !b.Pixel(x, y, &r2, &g2, &b2))
                return 255.0;
            sum += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2);
        }
    return static_cast<double>(sum) / (3.0 * w * h);
}
double RegionVariation(const TScreenshot& shot, int left, int top, int w, int h) {
    std::vector<double> values;
    double mean = 0.0;
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x) {
            int r = 0, g = 0, b = 0;
            shot.Pixel(x, y, &r, &g, &b);
            values.push_back((r + g + b) / 3.0);
            mean += values.back();
        }
    mean /= static_cast<double>(values.size());
    double spread = 0.0;
    for (double v : values)
        spread += std::abs(v - mean);
    return spread / static_cast<double>(values.size());
}

// The strongbox's window and its help: the help (the play screen's button beside the window) opens over
// the window with the strongbox's rules; put away by its button, the window is still open, its dials shown
// as before the help.
TEST_F(MiniGameHelpRun, TheStrongboxsHelpLeavesItsWindowOpen) {
    const std::string script = std::string(kOntoTheMap) + Click(605, kAtticSpot) + Click(680, kTitleCard) +
                               Click(720, kStrongbox) + Click(800, kHelpButton) + Click(860, kHelpOk);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1000 QEL_SCREENSHOTS=790,850,990"), 0) << output;
    const int open = TraceFrame("window 3 open");
    ASSERT_GE(open, 720) << output;
    ASSERT_LT(open, 790) << output;
    const int help = TraceFrameFrom("dialog minigame_help_dialog", 800);
    EXPECT_GE(help, 800) << output;
    EXPECT_LE(help, 803) << output;
    EXPECT_GE(TraceFrameFrom("dialog none", help), 860) << output;
    EXPECT_EQ(TraceFrame("window 3 closed"), -1) << "the window stays open\n" << output;

    EXPECT_TRUE(ShowsText(Shot(850), kHelpRules, {"Click the strongbox's dials", "strongbox opens"}));
    // The row of the three dials in the window (at 340, 310), before the help and after it.
    const TScreenshot before = Shot(790);
    const TScreenshot after = Shot(990);
    EXPECT_GT(RegionVariation(before, 340, 310, 345, 80), 12.0) << "the dials are shown before the help";
    EXPECT_GT(RegionVariation(after, 340, 310, 345, 80), 12.0) << "the dials are shown after the help";
    EXPECT_LT(RegionDifference(before, after, 340, 310, 345, 80), 8.0) << "the same window after the help";
}

} // namespace
