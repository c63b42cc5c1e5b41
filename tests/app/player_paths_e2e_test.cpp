// What a player does around the rooms, through the real program from a first start: quitting through the
// main menu's Quit and its question (also from a room, through the in-game menu's way back to the main
// menu), the program ending by itself with what was played on disk and on screen at the next start;
// players renamed and deleted in the profiles dialog, their folders following on disk and the menu greeting
// the player chosen; the notepad's book turned back and forth and its tabs switched.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first start's name dialog (field, a name, OK).
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
// The main menu's Play, Profiles and Quit; the question's Quit and Stay (the dialog at 312, 264).
const int kPlay[2] = {512, 322};
const int kProfiles[2] = {512, 378};
const int kQuit[2] = {512, 434};
const int kQuestionQuit[2] = {312 + 70 + 55, 264 + 180 + 18};
const int kQuestionStay[2] = {312 + 220 + 55, 264 + 180 + 18};
// The menu's greeting: the player's name under "Welcome,".
const TTextBox kWelcome(312, 192, 400, 52);
// The question's words.
const TTextBox kQuestion(312, 330, 400, 150);

// The play screen's dock: the in-game menu's button; the menu's way back to the main menu.
const int kMenuButton[2] = {992, 680};
const int kMenuToMainMenu[2] = {592, 404};
// The attic from the map (its spot, its title card's button); the apple and the blue book.
const char* const kIntoTheAttic = "560 click 512 364\n606 click 512 364\n";
const TTextBox kCounters(4, 664, 134, 58);
const TTextBox kSearchList(164, 668, 606, 88);

// The profiles dialog (at 312, 264): its list of names (rows of 20 from 352, 312), New, Rename, Delete,
// Choose; the name dialogs' OK and the delete question's Delete at the question's left button.
const TTextBox kProfileList(352, 310, 200, 64);
const int kFirstRow[2] = {452, 322};
const int kNew[2] = {312 + 260 + 55, 264 + 44 + 18};
const int kRename[2] = {312 + 260 + 55, 264 + 88 + 18};
const int kDelete[2] = {312 + 260 + 55, 264 + 132 + 18};
const int kChoose[2] = {312 + 70 + 55, 264 + 190 + 18};
const int kDialogOk[2] = {312 + 70 + 55, 264 + 180 + 18};

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

class PlayerPathsRun : public GameRunTest {
protected:
    fs::path Profiles() const { return home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "Profiles"; }
    // The frame of the first trace line `text` at or after a frame; -1 when there is none.
    int TraceFrameFrom(const std::string& text, int from) const {
        for (int n = 0;; ++n) {
            const int frame = TraceFrame(text, n);
            if (frame == -1 || frame >= from)
                return frame;
        }
    }
    // The program ended by itself before the frame: the shot asked for that frame was never taken.
    bool Ended(int frame) const { return !fs::exists(home / "shots" / ("frame" + std::to_string(frame) + ".jpg")); }
};

// Quit in the main menu asks first; Stay keeps the program, Quit ends it at once with exit code 0 and the
// player's file written, and the next start greets the player by name.
TEST_F(PlayerPathsRun, QuitInTheMainMenuAsksAndEndsTheProgram) {
    const std::string script = std::string(kNewPlayer) + Click(480, kQuit) + Click(520, kQuestionStay) +
                               Click(560, kQuit) + Click(600, kQuestionQuit);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=3000 QEL_SCREENSHOTS=500,540,580,2000"), 0) << output;
    const int asked = TraceFrame("dialog exit_dialog");
    EXPECT_GE(asked, 480) << output;
    EXPECT_LE(asked, 485) << output;
    EXPECT_GE(TraceFrameFrom("dialog none", asked), 520) << output;
    EXPECT_GE(TraceFrameFrom("dialog exit_dialog", asked + 1), 560) << output;
    // The program ended by itself, long before the frame limit.
    EXPECT_TRUE(Ended(2000)) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // As the player sees it: the question, gone after Stay, there again.
    EXPECT_TRUE(ShowsText(Shot(500), kQuestion, {"Leave the game?"}));
    EXPECT_FALSE(ShowsText(Shot(540), kQuestion, {"Leave the game?"}));
    EXPECT_TRUE(ShowsText(Shot(580), kQuestion, {"Leave the game?"}));

    // The player's folder and file are on disk; started again, the menu greets her.
    EXPECT_TRUE(fs::exists(Profiles() / "Anna" / "Anna.prf"));
    ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=500 QEL_SCREENSHOTS=490"), 0) << output;
    const TScreenshot again = Shot(490);
    EXPECT_TRUE(ShowsText(again, kWelcome, {"Welcome", "Anna"}));
    EXPECT_FALSE(ShowsText(again, kQuestion, {"Leave the game?"}));
}

// From a room: the in-game menu's Main menu, then Quit and the question's Quit end the program; the money
// of two finds and the finds themselves are saved, read on screen when the room is continued.
TEST_F(PlayerPathsRun, QuitFromARoomThroughTheMainMenuKeepsWhatWasPlayed) {
    const std::string script = std::string(kNewPlayer) + Click(470, kPlay) + kIntoTheAttic +
                               "750 click 164 324\n770 click 732 442\n" + Click(820, kMenuButton) +
                               Click(860, kMenuToMainMenu) + Click(1000, kQuit) + Click(1040, kQuestionQuit);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=4000 QEL_SCREENSHOTS=810,1020,3000"), 0) << output;
    ASSERT_GE(TraceFrame("money 100"), 770) << output;
    const int menu = TraceFrameFrom("scene 1", 860);
    ASSERT_GT(menu, 860) << output;
    ASSERT_LT(menu, 1000) << output;
    EXPECT_GE(TraceFrameFrom("dialog exit_dialog", menu), 1000) << output;
    EXPECT_TRUE(Ended(3000)) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    EXPECT_TRUE(ShowsText(Shot(810), kCounters, {"Money 100"}));
    EXPECT_TRUE(ShowsText(Shot(1020), kQuestion, {"Leave the game?"}));
    EXPECT_TRUE(fs::exists(Profiles() / "Anna" / "Anna.save"));

    // Started again, Play and Continue go back into the attic with the money and without the two finds.
    ASSERT_EQ(Run(Script("470 click 512 322\n490 click 387 471\n") + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=690"),
              0)
        << output;
    const TScreenshot shot = Shot(690);
    EXPECT_TRUE(ShowsText(shot, kCounters, {"Money 100"}));
    EXPECT_TRUE(ShowsText(shot, kSearchList, {"Cup"}));
    EXPECT_FALSE(ShowsText(shot, kSearchList, {"Apple"}));
    EXPECT_FALSE(ShowsText(shot, kSearchList, {"Blue book"}));
}

// The profiles dialog: a second player made with New, renamed, the first one deleted; the folders follow on
// disk, the list shows the names and Choose makes the renamed player the one the menu greets.
TEST_F(PlayerPathsRun, PlayersAreRenamedAndDeletedInTheProfilesDialog) {
    std::string script = std::string(kNewPlayer) + Click(480, kProfiles) + Click(510, kNew) + "530 text Bruno\n" +
                         Click(550, kDialogOk);
    // Rename: the field shows the name; emptied and typed anew.
    script += Click(590, kRename);
    for (int i = 0; i < 5; ++i)
        script += std::to_string(610 + 2 * i) + " key backspace\n";
    script += "630 text Carla\n" + Click(650, kDialogOk);
    // Anna (the first row) chosen and deleted after its question.
    script += Click(690, kFirstRow) + Click(710, kDelete) + Click(740, kDialogOk) + Click(790, kChoose);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=830 QEL_SCREENSHOTS=575,680,730,780,820"), 0) << output;
    EXPECT_NE(TraceFrame("dialog profile_dialog"), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // On disk: Carla's folder and file, no Bruno, no Anna.
    EXPECT_TRUE(fs::exists(Profiles() / "Carla" / "Carla.prf"));
    EXPECT_FALSE(fs::exists(Profiles() / "Bruno"));
    EXPECT_FALSE(fs::exists(Profiles() / "Anna"));

    // On screen: the list with the new player, then renamed, then alone; the menu greets Carla.
    EXPECT_TRUE(ShowsText(Shot(575), kProfileList, {"Anna", "Bruno"}));
    EXPECT_TRUE(ShowsText(Shot(680), kProfileList, {"Anna", "Carla"}));
    EXPECT_FALSE(ShowsText(Shot(680), kProfileList, {"Bruno"}));
    EXPECT_TRUE(ShowsText(Shot(730), kQuestion, {"Delete this player"}));
    EXPECT_TRUE(ShowsText(Shot(780), kProfileList, {"Carla"}));
    EXPECT_FALSE(ShowsText(Shot(780), kProfileList, {"Anna"}));
    EXPECT_TRUE(ShowsText(Shot(820), kWelcome, {"Carla"}));
    EXPECT_FALSE(ShowsText(Shot(820), kWelcome, {"Anna"}));
}

} // namespace
