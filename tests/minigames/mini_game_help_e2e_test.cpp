// The play screen's help button in the running program, read from its screenshots: each puzzle's help page
// shows that puzzle's own rules. A new player enters the puzzle room straight from the location map (no word
// search played before) and opens its help: the combination lock's rules, not the word search's. Then the
// room is left through the in-game menu, the study is entered from the map, and its word search's help shows
// the word search's rules, not the lock's it was opened after.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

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

class MiniGameHelpRun : public GameRunTest {};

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
    for (const THelpCase& c : cases) {
        const int opened = TraceFrameFrom("dialog minigame_help_dialog", c.click);
        EXPECT_GE(opened, c.click) << c.room << "\n" << output;
        EXPECT_LE(opened, c.click + 3) << c.room << "\n" << output;
        // Before the click no help is shown; with the help open, the room's own rules and not the other's.
        EXPECT_FALSE(ShowsText(Shot(c.click - 10), kHelpRules, {c.own.front()})) << c.room;
        const TScreenshot shot = Shot(c.shot);
        EXPECT_TRUE(ShowsText(shot, kHelpRules, c.own)) << c.room;
        EXPECT_FALSE(ShowsText(shot, kHelpRules, {c.others})) << c.room;
    }
}

} // namespace
