// The dialog on top in the real program, as the player sees it: a dialog the game opens over another is
// drawn over it, so the question the player answers is the one on the screen; Escape closes the dialog
// shown on top and leaves the one under it: the story's pages in the main menu and a room's comic (skipped,
// no question or in-game menu behind or over them), the help book over the settings (the settings stay),
// the workshop's help card (the puzzle's window stays, no in-game menu opens over the card). A main-menu
// dialog that opens after a fade owns the input from the click that asked for it: Escape or a click during
// the fade opens nothing under it.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string Key(int frame, const char* key) {
    return std::to_string(frame) + " key " + key + "\n";
}

// A new player (the name dialog, a name, OK), and the main menu's Play.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
const char* const kPlay = "470 click 512 322\n";
// The exit question (400 x 240 at 312, 264): its question, its buttons' captions, and its Quit (110 x 36
// at 70, 180 in it), which lies in the story page's empty middle.
const TTextBox kExitQuestion(322, 336, 380, 36);
const TTextBox kExitButtons(382, 448, 260, 28);
const int kExitQuit[2] = {437, 461};
// The main menu's Story (220 x 44 at 760, 580), the caption of Play, the story's first page.
const int kStory[2] = {760 + 110, 580 + 22};
const TTextBox kPlayCaption(412, 308, 200, 28);
const char* const kFirstPage = "Data/Scripts/Game/History/page1.png";
// The in-game menu (400 x 300 at 312, 184): its title and its buttons' captions.
const TTextBox kMenuWords(322, 200, 380, 190);
// A comic page's Skip (110 x 36 at 890, 716) and the caption of the play screen's Pause button (at 964, 8).
const TTextBox kComicSkip(894, 720, 102, 28);
const TTextBox kPauseCaption(966, 40, 52, 22);

class TopDialogRun : public GameRunTest {};

// Story, then Escape while its first page shows: the pages end (to black and back to the menu), no exit
// question opens behind them, and a click where the hidden question's Quit would be does nothing: the run
// goes on. Escape on the menu then asks the exit question, on the screen, and Escape puts it away.
TEST_F(TopDialogRun, EscapeOnTheStorysPagesEndsThemAndNoHiddenQuestionTakesAClick) {
    const std::string script = std::string(kNewPlayer) + Click(480, kStory[0], kStory[1]) +
                               Key(620, "Escape") + Click(780, kExitQuit[0], kExitQuit[1]) +
                               Key(820, "Escape") + Key(880, "Escape");
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=920 QEL_SCREENSHOTS=610,770,860,910"), 0) << output;
    const int pages = TraceFrame("dialog comics_dialog");
    ASSERT_GT(pages, 480) << output;
    ASSERT_LT(pages, 610) << output;
    EXPECT_EQ(TraceFrameFrom("dialog exit_dialog", 600), TraceFrameFrom("dialog exit_dialog", 820))
        << "no exit question before the second Escape\n"
        << output;
    const int asked = TraceFrameFrom("dialog exit_dialog", 820);
    EXPECT_GE(asked, 820) << output;
    EXPECT_LT(asked, 830) << output;

    const qelimage::Image page = ReadDemoPicture(kFirstPage);
    EXPECT_TRUE(ShowsImage(Shot(610), page, kFirstPage, 0, 0)) << "the page before Escape";
    // After Escape the menu, its buttons readable, and no page.
    const TScreenshot menu = Shot(770);
    EXPECT_FALSE(ShowsImage(menu, page, kFirstPage, 0, 0));
    EXPECT_TRUE(ShowsText(menu, kPlayCaption, {"Play"}));
    EXPECT_FALSE(ShowsText(menu, kExitQuestion, {"Leave the game?"}));
    // The question the second Escape asked, on the screen; the third put it away.
    const TScreenshot asking = Shot(860);
    EXPECT_TRUE(ShowsText(asking, kExitQuestion, {"Leave the game?"}));
    EXPECT_TRUE(ShowsText(asking, kExitButtons, {"Quit", "Stay"}));
    const TScreenshot after = Shot(910);
    EXPECT_FALSE(ShowsText(after, kExitQuestion, {"Leave the game?"}));
    EXPECT_TRUE(ShowsText(after, kPlayCaption, {"Play"}));
}

// A question the game opens over another is drawn over it: a saved adventure's Play asks whether to go
// on; New game asks whether to start again; Escape on that question (which Escape does not close) asks the
// exit question, which shows over it. Its Stay puts it away, and the question under it shows again.
TEST_F(TopDialogRun, TheExitQuestionOpenedOverAnotherQuestionShowsOverIt) {
    // The puzzle room from the location map, the in-game menu's button on the dock and its way back to the
    // main menu; Play again asks about the saved adventure: New game (110 x 36 at 145, 190 in the question
    // at 312, 264) asks whether to start again; Escape; the exit question's Stay (110 x 36 at 220, 180).
    const std::string script = std::string(kNewPlayer) + kPlay + Click(560, 219, 364) + Click(760, 992, 680) +
                               Click(800, 592, 404) + Click(910, 512, 322) +
                               Click(950, 312 + 145 + 55, 264 + 190 + 18) + Key(990, "Escape") +
                               Click(1050, 312 + 220 + 55, 264 + 180 + 18);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1090 QEL_SCREENSHOTS=980,1030,1080"), 0) << output;
    const int restart = TraceFrameFrom("dialog restart_game_confirm_dialog", 950);
    ASSERT_GE(restart, 950) << output;
    ASSERT_LT(restart, 980) << output;
    const int asked = TraceFrameFrom("dialog exit_dialog", 990);
    ASSERT_GE(asked, 990) << output;
    EXPECT_LT(asked, 1000) << output;
    EXPECT_GE(TraceFrameFrom("dialog restart_game_confirm_dialog", asked), 1050) << output;

    const TTextBox restartQuestion(322, 336, 380, 36);
    EXPECT_TRUE(ShowsText(Shot(980), restartQuestion, {"Start the adventure again"}));
    const TScreenshot asking = Shot(1030);
    EXPECT_TRUE(ShowsText(asking, kExitQuestion, {"Leave the game?"}));
    EXPECT_TRUE(ShowsText(asking, kExitButtons, {"Quit", "Stay"}));
    EXPECT_FALSE(ShowsText(asking, restartQuestion, {"Start the adventure again"}));
    const TScreenshot again = Shot(1080);
    EXPECT_TRUE(ShowsText(again, restartQuestion, {"Start the adventure again"}));
    EXPECT_FALSE(ShowsText(again, kExitQuestion, {"Leave the game?"}));
}

// The settings' Help opens the help book over the settings in the main menu; Escape closes the book, and
// the settings show again under it, their buttons answering; the next Escape closes the settings.
TEST_F(TopDialogRun, EscapeOnTheHelpBookClosesItAndTheSettingsStay) {
    // The settings (512, 490) and their Help (110 x 36 at 440, 358 in the settings at 212, 144); the row of
    // the bottom buttons' captions (the settings' OK and Cancel, the book's Close and Next; its Back,
    // unusable on the first page, is dimmed).
    const TTextBox buttonRow(230, 560, 560, 36);
    const std::string script = std::string(kNewPlayer) + Click(470, 512, 490) +
                               Click(500, 212 + 440 + 55, 144 + 358 + 18) + Key(660, "Escape") +
                               Key(720, "Escape");
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=760 QEL_SCREENSHOTS=650,700,750"), 0) << output;
    const int book = TraceFrameFrom("dialog help_global", 500);
    ASSERT_GE(book, 500) << output;
    ASSERT_LT(book, 650) << output;
    const int back = TraceFrameFrom("dialog setting_dialog", book);
    EXPECT_GE(back, 660) << "Escape closed the book, the settings are on top again\n" << output;
    EXPECT_LT(back, 670) << output;
    EXPECT_GE(TraceFrameFrom("dialog none", back), 720) << output;

    EXPECT_TRUE(ShowsText(Shot(650), buttonRow, {"Close", "Next"}));
    const TScreenshot settings = Shot(700);
    EXPECT_TRUE(ShowsText(settings, buttonRow, {"OK", "Cancel"}));
    EXPECT_FALSE(ShowsText(settings, buttonRow, {"Close", "Next"}));
    const TScreenshot menu = Shot(750);
    EXPECT_FALSE(ShowsText(menu, buttonRow, {"OK", "Cancel"}));
    EXPECT_TRUE(ShowsText(menu, kPlayCaption, {"Play"}));
}

// The workshop's toolbox and its help card: Escape puts the card away as its button does; the in-game menu
// does not open over it and the toolbox's window stays open.
TEST_F(TopDialogRun, EscapeOnTheWorkshopsHelpCardClosesItAndNoMenuOpens) {
    // The workshop's spot, the toolbox, the help button beside the board (40 x 40 at 672, 456); the card
    // shows the board's help picture at (384, 274); the in-game menu's first button's caption.
    const char* const picture = "Data/Maps/Demo/Helper/Pictures/match_help.png";
    const std::string script = std::string(kNewPlayer) + kPlay + Click(560, 917 + 32, 168 + 32) +
                               Click(650, 640 + 36, 380 + 24) + Click(720, 672 + 20, 456 + 20) +
                               Key(780, "Escape");
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=840 QEL_SCREENSHOTS=770,830"), 0) << output;
    const int card = TraceFrame("dialog HelperGame_Help_Dialog");
    ASSERT_GT(card, 720) << output;
    ASSERT_LT(card, 770) << output;
    const int closed = TraceFrameFrom("dialog none", card);
    EXPECT_GE(closed, 780) << output;
    EXPECT_LT(closed, 790) << output;
    EXPECT_EQ(TraceFrameFrom("dialog menu_dialog", card), -1) << output;
    EXPECT_EQ(TraceFrameFrom("window 2 closed", card), -1) << output;

    EXPECT_TRUE(ShowsDemoPicture(Shot(770), picture, 384, 274)) << "the card before Escape";
    const TScreenshot after = Shot(830);
    EXPECT_FALSE(ShowsDemoPicture(after, picture, 384, 274)) << "the card is put away";
    EXPECT_FALSE(ShowsText(after, kMenuWords, {"Menu"})) << "no in-game menu";
    EXPECT_FALSE(ShowsText(after, kMenuWords, {"Resume"})) << "no in-game menu";
}

// Mira's room of the cottage (the play-through's player folder) opens with the card that tells how to play
// a room of hidden things, met there for the first time; the card lets the room play beside it. Escape puts
// it away as its button does: the in-game menu does not open over the room, which plays on.
TEST_F(TopDialogRun, EscapeOnTheHowToPlayCardBesideARoomClosesItAndNoMenuOpens) {
    std::filesystem::remove_all(home / "data");
    std::filesystem::copy(std::filesystem::path(QEL_PLAY_STARTS_DIR) / "the_cottage", home / "data",
                          std::filesystem::copy_options::recursive);
    // Mira's spot on the cottage's map; the card (300 x 160 at 330, 16) and its second line.
    const TTextBox cardText(340, 52, 280, 28);
    const std::string script = std::string(kPlay) + Click(800, 334, 332) + Key(1010, "Escape");
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1100 QEL_SCREENSHOTS=1000,1090"), 0) << output;
    const int room = TraceFrameFrom("playing 71 0 player 0", 800);
    ASSERT_GT(room, 800) << output;
    ASSERT_LT(room, 1000) << output;
    const TScreenshot before = Shot(1000);
    EXPECT_TRUE(ShowsText(before, cardText, {"Click each thing"})) << "the card before Escape";
    EXPECT_TRUE(ShowsText(before, kPauseCaption, {"Pause"}));
    EXPECT_EQ(TraceFrameFrom("dialog menu_dialog", room), -1) << output;
    const TScreenshot after = Shot(1090);
    EXPECT_FALSE(ShowsText(after, cardText, {"Click each thing"})) << "the card is put away";
    EXPECT_TRUE(ShowsText(after, kPauseCaption, {"Pause"})) << "the room plays, undimmed";
    EXPECT_FALSE(ShowsText(after, kMenuWords, {"Menu"})) << "no in-game menu";
    EXPECT_FALSE(ShowsText(after, kMenuWords, {"Resume"})) << "no in-game menu";
}

// A room's opening comic: Escape skips it as its Skip button does; the in-game menu does not open over it
// (nor behind it) and the room plays.
TEST_F(TopDialogRun, EscapeOnARoomsComicSkipsItAndNoMenuOpens) {
    // The lamp room's spot on the location map; its comic opens with the room.
    const std::string script = std::string(kNewPlayer) + kPlay + Click(560, 219, 96) + Key(700, "Escape");
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=860 QEL_SCREENSHOTS=690,850"), 0) << output;
    const int comic = TraceFrameFrom("dialog comics_dialog", 560);
    ASSERT_GT(comic, 560) << output;
    ASSERT_LT(comic, 690) << output;
    const int closed = TraceFrameFrom("dialog none", comic);
    EXPECT_GT(closed, 700) << output;
    EXPECT_LT(closed, 800) << output;
    EXPECT_EQ(TraceFrameFrom("dialog menu_dialog", comic), -1) << output;
    // The page with its Skip before Escape; the room after it, its Pause button readable, no menu.
    const TScreenshot before = Shot(690);
    EXPECT_TRUE(ShowsText(before, kComicSkip, {"Skip"}));
    EXPECT_FALSE(ShowsText(before, kPauseCaption, {"Pause"}));
    const TScreenshot after = Shot(850);
    EXPECT_FALSE(ShowsText(after, kComicSkip, {"Skip"}));
    EXPECT_TRUE(ShowsText(after, kPauseCaption, {"Pause"}));
    EXPECT_FALSE(ShowsText(after, kMenuWords, {"Menu"})) << "no in-game menu";
    EXPECT_FALSE(ShowsText(after, kMenuWords, {"Resume"})) << "no in-game menu";
}

// The in-game menu's Main menu fades the room out; the player asks for the in-game menu again while the
// screen is black (its button, or Escape), just before the main menu comes. That menu goes with the room:
// the main menu fades in all the same, its buttons readable, and the exit question that Escape then asks
// shows over it.
struct TMenuDuringLeaveCase {
    const char* name;
    std::string during;
};
const TMenuDuringLeaveCase kMenuDuringLeaveCases[] = {
    {"MenuButton", Click(844, 992, 680)},
    {"Escape", Key(844, "Escape")},
};

void PrintTo(const TMenuDuringLeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuDuringLeaveRun : public GameRunTest, public ::testing::WithParamInterface<TMenuDuringLeaveCase> {};

TEST_P(MenuDuringLeaveRun, TheMainMenuStillFadesInAndItsExitQuestionShows) {
    // The puzzle room from the location map, the in-game menu's button on the dock, its Main menu.
    const std::string script = std::string(kNewPlayer) + kPlay + Click(560, 219, 364) + Click(760, 992, 680) +
                               Click(800, 592, 404) + GetParam().during + Key(1000, "Escape");
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1060 QEL_SCREENSHOTS=846,990,1050"), 0) << output;
    const int again = TraceFrameFrom("dialog menu_dialog", 840);
    const int menu = TraceFrameFrom("scene 1", 800);
    ASSERT_GE(again, 844) << "the menu asked for during the fade\n" << output;
    ASSERT_GT(menu, again) << "the main menu comes after it\n" << output;
    ASSERT_LT(menu, 900) << output;
    const int asked = TraceFrameFrom("dialog exit_dialog", 1000);
    ASSERT_GE(asked, 1000) << output;
    ASSERT_LT(asked, 1010) << output;

    // The room's fade had turned the screen black when the menu was asked for.
    EXPECT_FALSE(ShowsText(Shot(846), kPauseCaption, {"Pause"}));
    const TScreenshot menuShown = Shot(990);
    EXPECT_TRUE(ShowsText(menuShown, kPlayCaption, {"Play"})) << "the main menu faded in";
    EXPECT_FALSE(ShowsText(menuShown, kMenuWords, {"Resume"})) << "no in-game menu left over it";
    const TScreenshot asking = Shot(1050);
    EXPECT_TRUE(ShowsText(asking, kExitQuestion, {"Leave the game?"}));
    EXPECT_TRUE(ShowsText(asking, kExitButtons, {"Quit", "Stay"}));
}

INSTANTIATE_TEST_SUITE_P(LeavingTheRoom, MenuDuringLeaveRun, ::testing::ValuesIn(kMenuDuringLeaveCases),
                         [](const ::testing::TestParamInfo<TMenuDuringLeaveCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// A main-menu button whose dialog opens after a fade to black (How to play, Extras, Story), then, during
// the fade, Escape or a click on another of the menu's buttons. The dialog asked for owns the input from the
// click on: no exit question or profiles list opens under it, so the dialog opens alone, on top, and the
// Escape that puts it away leaves the menu, with nothing left over it.
struct TOpeningCase {
    const char* name;
    int button[2];
    // The input during the fade: a key, or a click where `at` is.
    const char* key;
    int at[2];
    const char* opened;
    // Words of the opened dialog on the screen, and of the dialog that must not open under it.
    TTextBox openedBox;
    const char* openedWords;
    const char* under;
    TTextBox underBox;
    const char* underWords;
};

// The main menu's How to play (220 x 44 at 402, 580), Extras (at 760, 300), Profiles (at 402, 356) and
// Quit (at 402, 412); the help book's title (600 wide at 212, 160), the galleries' (800 wide at 112, 104),
// the profiles list's (400 wide at 312, 278).
const TOpeningCase kOpeningCases[] = {
    {"HowToPlayThenEscape",
     {512, 602},
     "Escape",
     {0, 0},
     "help_global",
     TTextBox(362, 156, 300, 28),
     "How to play",
     "exit_dialog",
     kExitQuestion,
     "Leave the game?"},
    {"StoryThenQuit",
     {kStory[0], kStory[1]},
     nullptr,
     {512, 434},
     "comics_dialog",
     TTextBox(0, 0, 0, 0),
     nullptr,
     "exit_dialog",
     kExitQuestion,
     "Leave the game?"},
    {"ExtrasThenProfiles",
     {870, 322},
     nullptr,
     {512, 378},
     "extra_dialog",
     TTextBox(412, 100, 200, 28),
     "Extras",
     "profile_dialog",
     TTextBox(412, 274, 200, 28),
     "Players"},
};

// The case's name in the test's messages.
void PrintTo(const TOpeningCase& c, std::ostream* out) {
    *out << c.name;
}

class OpeningDialogRun : public GameRunTest, public ::testing::WithParamInterface<TOpeningCase> {};

TEST_P(OpeningDialogRun, OwnsTheInputBeforeItShows) {
    const TOpeningCase& c = GetParam();
    const std::string during = c.key ? Key(490, c.key) : Click(490, c.at[0], c.at[1]);
    const std::string script =
        std::string(kNewPlayer) + Click(480, c.button[0], c.button[1]) + during + Key(660, "Escape");
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=860 QEL_SCREENSHOTS=640,850"), 0) << output;
    const int opened = TraceFrameFrom(std::string("dialog ") + c.opened, 480);
    ASSERT_GT(opened, 490) << "the dialog opens after the fade\n" << output;
    ASSERT_LT(opened, 640) << output;
    EXPECT_EQ(TraceFrameFrom(std::string("dialog ") + c.under, 480), -1) << c.under << " never on top\n"
                                                                         << output;

    const TScreenshot shown = Shot(640);
    if (c.openedWords) {
        EXPECT_TRUE(ShowsText(shown, c.openedBox, {c.openedWords})) << "the dialog asked for, on top";
    } else {
        EXPECT_TRUE(ShowsImage(shown, ReadDemoPicture(kFirstPage), kFirstPage, 0, 0)) << "the story's page";
    }
    EXPECT_FALSE(ShowsText(shown, c.underBox, {c.underWords}));
    // Escape put the dialog away: the menu, and nothing over it.
    const TScreenshot after = Shot(850);
    EXPECT_TRUE(ShowsText(after, kPlayCaption, {"Play"}));
    EXPECT_FALSE(ShowsText(after, c.underBox, {c.underWords})) << c.under << " left on the menu";
    if (c.openedWords) {
        EXPECT_FALSE(ShowsText(after, c.openedBox, {c.openedWords}));
    }
}

INSTANTIATE_TEST_SUITE_P(MainMenu, OpeningDialogRun, ::testing::ValuesIn(kOpeningCases),
                         [](const ::testing::TestParamInfo<TOpeningCase>& info) { return info.param.name; });
