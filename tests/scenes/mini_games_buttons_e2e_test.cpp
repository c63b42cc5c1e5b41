// The mini-games mode's own buttons pressed in the real program: Stop ends a run before its pieces reach
// their places and rewinds to the prepared line, Again sets the level out anew from its own layout, undoing
// what the player prepared, Continue after a mini-game's last level leads back to the main menu, and the
// mode's help, settings and level-end cancel, all on the demo's own mode.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A new player, the menu's Mini-games button, the first slot (the mill of the first mini-game).
const char* const kToTheMill = "430 click 512 366\n440 text Anna\n450 click 437 462\n480 click 870 490\n"
                               "520 click 327 276\n";
// The help window the level opens with, closed.
const char* const kCloseHelp = "545 click 727 582\n";
// The piece list's first row dragged onto the second: the millstone goes to the first place.
const char* const kDragFirstOntoSecond = "560 down 100 152\n562 move 100 166\n564 move 100 184\n"
                                         "566 up 100 184\n";
// Go and Stop share the place at the right; Again is below them.
const char* const kGo = "600 click 945 98\n";
const char* const kStop = "612 click 945 98\n";
const char* const kAgain = "620 click 945 158\n";

const TTextBox kLevelName(16, 16, 300, 28);
const TTextBox kPieceRows(16, 136, 308, 70);
const TTextBox kLevelEndTitle(312, 200, 400, 36);
// The main menu's greeting and its Mini-games button.
const TTextBox kWelcome(400, 190, 224, 80);
const TTextBox kMiniGamesButton(760, 470, 220, 40);

class MiniGamesButtonsRun : public GameRunTest {};

TEST_F(MiniGamesButtonsRun, StopEndsTheRunBeforeTheLevelEndsAndRewindsToThePreparedLine) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kCloseHelp + kDragFirstOntoSecond + kGo + kStop) +
                  "QEL_SCREENSHOTS=590,700,760 QEL_MAX_FRAMES=770"),
              0)
        << output;
    ASSERT_GT(TraceFrame("scene 2"), 520) << output;
    EXPECT_TRUE(ShowsText(Shot(590), kPieceRows, {"Millstone Wheel"}));
    // Left running, this line reaches its places and ends the level before frame 700; stopped, it
    // never ends, and the line the player prepared stands again.
    EXPECT_EQ(TraceFrame("dialog exit_splash"), -1) << output;
    for (int frame : {700, 760}) {
        const TScreenshot shot = Shot(frame);
        EXPECT_FALSE(ShowsText(shot, kLevelEndTitle, {"Level complete"})) << frame;
        EXPECT_TRUE(ShowsText(shot, kPieceRows, {"Millstone Wheel"})) << frame;
        EXPECT_TRUE(ShowsText(shot, kLevelName, {"Old mill"})) << frame;
    }
}

TEST_F(MiniGamesButtonsRun, AgainSetsTheLevelOutAnewFromItsOwnLayout) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kCloseHelp + kDragFirstOntoSecond + kAgain) +
                  "QEL_SCREENSHOTS=590,660 QEL_MAX_FRAMES=670"),
              0)
        << output;
    ASSERT_GT(TraceFrame("scene 2"), 520) << output;
    EXPECT_TRUE(ShowsText(Shot(590), kPieceRows, {"Millstone Wheel"}));
    // The level's own order again: the wheel first, as the mill sets its pieces out.
    const TScreenshot after = Shot(660);
    EXPECT_TRUE(ShowsText(after, kPieceRows, {"Wheel Millstone"}));
    EXPECT_TRUE(ShowsText(after, kLevelName, {"Old mill"}));
}

// The first mini-game has two levels: Continue after the second leaves the mode for the main menu, and
// the mode's place goes back to the list's first level.
TEST_F(MiniGamesButtonsRun, ContinueAfterTheMiniGamesLastLevelLeadsBackToTheMainMenu) {
    // The bridge's two rows swapped and Go, then Continue on its level-end window.
    const std::string bridge = "800 down 100 152\n802 move 100 166\n804 move 100 184\n806 up 100 184\n"
                               "840 click 945 98\n";
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kCloseHelp + kDragFirstOntoSecond + kGo +
                         "740 click 512 444\n770 click 727 582\n" + bridge + "980 click 512 444\n") +
                  "QEL_SCREENSHOTS=970,1040 QEL_MAX_FRAMES=1050"),
              0)
        << output;
    const int mode = TraceFrame("scene 2");
    ASSERT_GT(mode, 520) << output;
    const TScreenshot last = Shot(970);
    EXPECT_TRUE(ShowsText(last, kLevelName, {"Stone bridge"}));
    EXPECT_TRUE(ShowsText(last, kLevelEndTitle, {"Level complete"}));

    const int menu = TraceFrameFrom("scene 1", mode);
    ASSERT_GT(menu, 980) << output;
    ASSERT_LT(menu, 1040) << output;
    const TScreenshot after = Shot(1040);
    EXPECT_TRUE(ShowsText(after, kWelcome, {"Welcome, Anna"}));
    EXPECT_TRUE(ShowsText(after, kMiniGamesButton, {"Mini-games"}));
    EXPECT_FALSE(ShowsText(after, kLevelName, {"Stone bridge"}));
    EXPECT_FALSE(ShowsText(after, kLevelEndTitle, {"Level complete"}));
}

// The mode's help window, which the level opens with, its Help and Settings buttons, and the level-end
// window's cancel beside Continue.
class MiniGamesHelpRun : public GameRunTest {};

// The help window's frame (600 x 480 at 212, 144): its title, and its text page (the level's name and help).
const TTextBox kHelpTitle(212, 150, 600, 36);
const TTextBox kHelpPage(220, 200, 584, 90);
// The settings window over the mode: its title and its first rows.
const TTextBox kSettingsTitle(212, 150, 600, 36);
const TTextBox kSettingsRows(230, 196, 200, 70);

TEST_F(MiniGamesHelpRun, HelpShowsTheLevelsTextThePromptTurnsToThePicturePageAndSettingsOpen) {
    // The help window the level opens with is closed; then a press on the Help button's top left corner,
    // outside its rounded end (its mask picture), Help, the prompt, Close, and Settings.
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + "560 click 727 582\n580 click 891 261\n600 click 945 278\n"
                                                   "640 click 297 582\n"
                                                   "680 click 727 582\n720 click 945 218\n") +
                  "QEL_SCREENSHOTS=545,590,620,660,700,750 QEL_MAX_FRAMES=760"),
              0)
        << output;
    ASSERT_GT(TraceFrame("scene 2"), 520) << output;
    // The level opens with its help on the text page.
    const TScreenshot start = Shot(545);
    EXPECT_TRUE(ShowsText(start, kHelpTitle, {"How to play"}));
    EXPECT_TRUE(ShowsText(start, kHelpPage, {"Old mill", "Drag a piece onto another"}));
    const TScreenshot closed = Shot(590);
    EXPECT_FALSE(ShowsText(closed, kHelpTitle, {"How to play"}));
    EXPECT_TRUE(ShowsText(closed, kPieceRows, {"Wheel Millstone"}));

    // The corner press opens nothing; Help opens it again on the text page; the prompt turns it to the
    // picture page, the text gone.
    const int help = TraceFrameFrom("dialog help_dialog", 560);
    ASSERT_GT(help, 600) << output;
    const TScreenshot text = Shot(620);
    EXPECT_TRUE(ShowsText(text, kHelpTitle, {"How to play"}));
    EXPECT_TRUE(ShowsText(text, kHelpPage, {"Old mill", "Drag a piece onto another"}));
    const TScreenshot picture = Shot(660);
    EXPECT_TRUE(ShowsText(picture, kHelpTitle, {"How to play"}));
    EXPECT_FALSE(ShowsText(picture, kHelpPage, {"Drag a piece"}));
    EXPECT_FALSE(ShowsText(picture, kHelpPage, {"Old mill"}));
    EXPECT_FALSE(ShowsText(Shot(700), kHelpTitle, {"How to play"}));

    // Settings opens the settings window over the mode.
    const int settings = TraceFrameFrom("dialog setting_dialog", 700);
    ASSERT_GT(settings, 720) << output;
    const TScreenshot shown = Shot(750);
    EXPECT_TRUE(ShowsText(shown, kSettingsTitle, {"Settings"}));
    EXPECT_TRUE(ShowsText(shown, kSettingsRows, {"Music", "Sounds"}));
    EXPECT_TRUE(ShowsText(shown, kLevelName, {"Old mill"}));
}

// The level-end window closed with cancel keeps the ended level: no next level is set out.
TEST_F(MiniGamesHelpRun, TheLevelEndClosedWithCancelSetsOutNoNextLevel) {
    ASSERT_EQ(Run(Script(std::string(kToTheMill) + kCloseHelp + kDragFirstOntoSecond + kGo +
                         "740 click 672 444\n") +
                  "QEL_SCREENSHOTS=590,700,790 QEL_MAX_FRAMES=800"),
              0)
        << output;
    ASSERT_GT(TraceFrame("scene 2"), 520) << output;
    EXPECT_TRUE(ShowsText(Shot(590), kPieceRows, {"Millstone Wheel"}));
    const int end = TraceFrame("dialog exit_splash");
    ASSERT_GT(end, 600) << output;
    ASSERT_LT(end, 700) << output;
    EXPECT_TRUE(ShowsText(Shot(700), kLevelEndTitle, {"Level complete"}));
    ASSERT_GT(TraceFrameFrom("dialog none", end), 740) << output;
    const TScreenshot after = Shot(790);
    EXPECT_FALSE(ShowsText(after, kLevelEndTitle, {"Level complete"}));
    EXPECT_TRUE(ShowsText(after, kLevelName, {"Old mill"}));
    EXPECT_FALSE(ShowsText(after, kLevelName, {"Stone bridge"}));
    EXPECT_FALSE(ShowsText(after, kPieceRows, {"Arch"}));
}

} // namespace
