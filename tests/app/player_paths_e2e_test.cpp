// What a player does around the rooms, through the real program from a first start: quitting through the
// main menu's Quit and its question (also from a room, through the in-game menu's way back to the main
// menu, and through the in-game menu's own Quit), the program ending by itself with what was played on
// disk and on screen at the next start; a new game started over a saved one;
// players renamed and deleted in the profiles dialog, their folders following on disk and the menu greeting
// the player chosen, and named and renamed in the list itself where the game has no name dialogs; the
// notepad's book turned back and forth and its tabs switched; the notepad button flashing as a page comes
// into the notepad.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/profiles_dialog.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The profiles dialog (at 312, 264): its list of names (rows of 24 from 352, 312), New, Rename, Delete,
// Choose; the name dialogs' OK and the delete question's Delete at the question's left button.
const TTextBox kProfileList(352, 310, 200, 64);
const int kSecondRow[2] = {452, 346};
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
    bool Ended(int frame) const {
        return !fs::exists(home / "shots" / ("frame" + std::to_string(frame) + ".jpg"));
    }

    // The opaque points of a grid of 16 x 16 over a demo picture, as (x, y, colour).
    std::vector<std::array<uint32_t, 3>> GridOf(const std::string& file, bool clearToo = false) const {
        const std::string bytes = ReadTextFile(fs::path(program).parent_path() / file);
        qelimage::Image picture;
        std::vector<std::array<uint32_t, 3>> points;
        if (!qelimage::Decode(bytes.data(), bytes.size(), &picture))
            return points;
        const int w = picture.info.width, h = picture.info.height;
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                const int x = w * (2 * i + 1) / 32, y = h * (2 * j + 1) / 32;
                const uint32_t argb = picture.pixels[static_cast<size_t>(y) * w + x];
                if (clearToo || (argb >> 24) == 0xFF)
                    points.push_back({static_cast<uint32_t>(x), static_cast<uint32_t>(y), argb});
            }
        return points;
    }
    static int Apart(uint32_t a, uint32_t b) {
        int most = 0;
        for (int shift : {0, 8, 16})
            most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                           static_cast<int>((b >> shift) & 0xFF)));
        return most;
    }
    // Whether the screenshot shows the demo picture with its corner at (left, top): nearly every opaque point
    // of the grid (all but one in 40) within a tolerance of the picture's colour there, and nearly every one
    // of its marks (all but one in ten; the points far from the colour of its first point). The pictures this
    // is used for have marks and differ from one another at the grid's points (checked with them), so a blank
    // screen, a solid block of the picture's ground and another of the pictures all fail.
    ::testing::AssertionResult ShowsPicture(const TScreenshot& shot, const std::string& file, int left,
                                            int top) const {
        const auto points = GridOf(file);
        if (points.size() < 16)
            return ::testing::AssertionFailure() << file << " cannot be read or is nearly clear";
        int misses = 0, marks = 0, marksMissed = 0;
        for (const auto& p : points) {
            int r = 0, g = 0, b = 0;
            const bool mark = Apart(p[2], points.front()[2]) > 60;
            const bool miss =
                !shot.Pixel(left + static_cast<int>(p[0]), top + static_cast<int>(p[1]), &r, &g, &b) ||
                Apart(p[2], 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                                static_cast<uint32_t>(b)) > 28;
            misses += miss ? 1 : 0;
            marks += mark ? 1 : 0;
            marksMissed += mark && miss ? 1 : 0;
        }
        if (misses * 40 > static_cast<int>(points.size()) || marksMissed * 10 > marks)
            return ::testing::AssertionFailure()
                   << file << ": " << misses << " of " << points.size() << " points differ, " << marksMissed
                   << " of its " << marks << " marks";
        return ::testing::AssertionSuccess();
    }
    // Whether the screenshot shows the shape of a one-coloured icon with its corner at (left, top): at nearly
    // every point of the grid the icon's colour where it is opaque and something clearly else where it is
    // clear. A blank screen, a solid block and another shape all fail.
    ::testing::AssertionResult ShowsShape(const TScreenshot& shot, const std::string& file, int left,
                                          int top) const {
        const auto points = GridOf(file, true);
        uint32_t ink = 0;
        for (const auto& p : points)
            if ((p[2] >> 24) == 0xFF)
                ink = p[2];
        if (points.empty() || ink == 0)
            return ::testing::AssertionFailure() << file << " cannot be read or is clear";
        int misses = 0;
        for (const auto& p : points) {
            int r = 0, g = 0, b = 0;
            if (!shot.Pixel(left + static_cast<int>(p[0]), top + static_cast<int>(p[1]), &r, &g, &b)) {
                ++misses;
                continue;
            }
            const uint32_t seen = 0xFF000000u | (static_cast<uint32_t>(r) << 16) |
                                  (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
            misses += ((p[2] >> 24) == 0xFF) != (Apart(ink, seen) <= 28) ? 1 : 0;
        }
        if (misses * 10 > static_cast<int>(points.size()))
            return ::testing::AssertionFailure()
                   << file << ": " << misses << " of " << points.size() << " points differ";
        return ::testing::AssertionSuccess();
    }
    // How many grid points of two pictures of one size differ clearly.
    int PointsApart(const std::string& a, const std::string& b) const {
        const auto first = GridOf(a), second = GridOf(b);
        int n = 0;
        for (const auto& p : first)
            for (const auto& q : second)
                if (p[0] == q[0] && p[1] == q[1] && Apart(p[2], q[2]) > 60)
                    ++n;
        return n;
    }
    // How many grid points of a picture differ clearly from its first point.
    int PointsVaried(const std::string& file) const {
        const auto points = GridOf(file);
        int n = 0;
        for (const auto& p : points)
            n += !points.empty() && Apart(p[2], points.front()[2]) > 60 ? 1 : 0;
        return n;
    }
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
    ASSERT_EQ(
        Run(Script("470 click 512 322\n490 click 387 471\n") + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=690"), 0)
        << output;
    const TScreenshot shot = Shot(690);
    EXPECT_TRUE(ShowsText(shot, kCounters, {"Money 100"}));
    EXPECT_TRUE(ShowsText(shot, kSearchList, {"Cup"}));
    EXPECT_FALSE(ShowsText(shot, kSearchList, {"Apple"}));
    EXPECT_FALSE(ShowsText(shot, kSearchList, {"Blue book"}));
}

// From a room straight away: the in-game menu's Quit asks the main menu's question over the room, and its
// Quit ends the program at once with exit code 0.
TEST_F(PlayerPathsRun, QuitInTheInGameMenuAsksAndEndsTheProgram) {
    const int menuQuit[2] = {312 + 100 + 20, 184 + 100 + 20};
    const TTextBox menuCaptions(312, 184 + 60, 400, 60);
    const std::string script = std::string(kNewPlayer) + Click(470, kPlay) + kIntoTheAttic +
                               "750 click 164 324\n770 click 732 442\n" + Click(820, kMenuButton) +
                               Click(860, menuQuit) + Click(900, kQuestionQuit);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=3000 QEL_SCREENSHOTS=850,880,2000"), 0) << output;
    ASSERT_GE(TraceFrame("money 100"), 770) << output;
    const int menu = TraceFrame("dialog menu_dialog");
    ASSERT_GE(menu, 820) << output;
    const int asked = TraceFrameFrom("dialog exit_dialog", menu);
    EXPECT_GE(asked, 860) << output;
    EXPECT_LT(asked, 880) << output;
    EXPECT_EQ(TraceFrameFrom("scene 1", menu), -1) << "quit from the room itself\n" << output;
    // The program ended by itself, long before the frame limit.
    EXPECT_TRUE(Ended(2000)) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // As the player sees it: the menu offers Quit; the question stands over the room's counters.
    EXPECT_TRUE(ShowsText(Shot(850), menuCaptions, {"Quit", "Settings"}));
    EXPECT_FALSE(ShowsText(Shot(850), kQuestion, {"Leave the game?"}));
    const TScreenshot question = Shot(880);
    EXPECT_TRUE(ShowsText(question, kQuestion, {"Leave the game?"}));
    EXPECT_TRUE(ShowsText(question, kCounters, {"Money 100"}));
}

// A new game over a saved one: Play asks about the saved adventure, its New game asks once more, and Yes
// starts the adventure from the beginning. The attic, played before with two finds and their money, is
// entered again fresh: no money, the two finds back on the search list.
TEST_F(PlayerPathsRun, NewGameOverASavedOneStartsTheAdventureAgain) {
    const int confirmNewGame[2] = {312 + 145 + 55, 264 + 190 + 18};
    const std::string script = std::string(kNewPlayer) + Click(470, kPlay) + kIntoTheAttic +
                               "750 click 164 324\n770 click 732 442\n" + Click(820, kMenuButton) +
                               Click(860, kMenuToMainMenu) + Click(1000, kPlay) +
                               Click(1030, confirmNewGame) + Click(1060, kDialogOk) +
                               "1150 click 512 364\n1196 click 512 364\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1380 QEL_SCREENSHOTS=810,1020,1050,1370"), 0) << output;
    ASSERT_GE(TraceFrame("money 100"), 770) << output;
    const int menu = TraceFrameFrom("scene 1", 860);
    ASSERT_GT(menu, 860) << output;
    ASSERT_LT(menu, 1000) << output;
    const int asked = TraceFrameFrom("dialog play_game_confirm_dialog", menu);
    EXPECT_GE(asked, 1000) << output;
    EXPECT_GE(TraceFrameFrom("dialog restart_game_confirm_dialog", asked), 1030) << output;
    const int again = TraceFrameFrom("scene 4", 1060);
    EXPECT_GE(again, 1060) << output;
    EXPECT_LT(again, 1150) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // The first question names the saved adventure, the second asks about starting again.
    EXPECT_TRUE(ShowsText(Shot(1020), kQuestion, {"A saved adventure is waiting"}));
    EXPECT_FALSE(ShowsText(Shot(1020), kQuestion, {"Start the adventure again"}));
    EXPECT_TRUE(ShowsText(Shot(1050), kQuestion, {"Start the adventure again"}));
    // Played before: the money of the two finds. Entered again: none, and the two finds to be made.
    EXPECT_TRUE(ShowsText(Shot(810), kCounters, {"Money 100"}));
    const TScreenshot fresh = Shot(1370);
    EXPECT_FALSE(ShowsText(fresh, kCounters, {"Money 100"}));
    EXPECT_TRUE(ShowsText(fresh, kCounters, {"Money 0"}));
    EXPECT_TRUE(ShowsText(fresh, kSearchList, {"Apple", "Blue book", "Cup"}));
}

// The profiles dialog: a second player made with New, renamed, the first one deleted; the folders follow on
// disk, the list shows the names and Choose makes the renamed player the one the menu greets.
TEST_F(PlayerPathsRun, PlayersAreRenamedAndDeletedInTheProfilesDialog) {
    // Bruno named in the list's new row, at its top.
    std::string script = std::string(kNewPlayer) + Click(480, kProfiles) + NewPlayerInTheList(510, "Bruno");
    // Rename: the field shows the name; emptied and typed anew.
    script += Click(590, kRename);
    for (int i = 0; i < 5; ++i)
        script += std::to_string(610 + 2 * i) + " key backspace\n";
    script += "630 text Carla\n" + Click(650, kDialogOk);
    // Anna (the second row, under the new player's) chosen and deleted after its question.
    script += Click(690, kSecondRow) + Click(710, kDelete) + Click(740, kDialogOk) + Click(790, kChoose);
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
    // The question names the player it deletes, the chosen one.
    EXPECT_TRUE(ShowsText(Shot(730), kQuestion, {"Delete the player Anna"}));
    EXPECT_FALSE(ShowsText(Shot(730), kQuestion, {"Carla"}));
    EXPECT_TRUE(ShowsText(Shot(780), kProfileList, {"Carla"}));
    EXPECT_FALSE(ShowsText(Shot(780), kProfileList, {"Anna"}));
    EXPECT_TRUE(ShowsText(Shot(820), kWelcome, {"Carla"}));
    EXPECT_FALSE(ShowsText(Shot(820), kWelcome, {"Anna"}));
}

// The profiles dialog names players in its list: New puts an empty row at the top of the list to type the
// name in, Enter makes the player. Without a rename dialog in the menu's layout (a copy of the demo made so)
// Rename turns the chosen row into a field holding the name, and Enter renames the player.
TEST_F(PlayerPathsRun, PlayersAreNamedAndRenamedInTheListItself) {
    const fs::path data = UseProgramCopy();
    ASSERT_TRUE(ReplaceInFile(data / "Gui/Authorize/AuthorizeInterface.xml",
                              "<name>edit_profile_dialog</name>", "<name>edit_profile_dialog_unused</name>"));

    std::string script = std::string(kNewPlayer) + Click(480, kProfiles) + Click(510, kNew) +
                         "530 text Bruno\n" + "550 key return\n" + Click(590, kRename);
    for (int i = 0; i < 5; ++i)
        script += std::to_string(610 + 2 * i) + " key backspace\n";
    script += "630 text Carla\n650 key return\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=525,540,575,625,680"), 0) << output;
    EXPECT_NE(TraceFrame("dialog profile_dialog"), -1) << output;
    EXPECT_EQ(TraceFrame("dialog edit_profile_dialog"), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // On disk: Anna and Carla, no Bruno.
    EXPECT_TRUE(fs::exists(Profiles() / "Carla" / "Carla.prf"));
    EXPECT_TRUE(fs::exists(Profiles() / "Anna" / "Anna.prf"));
    EXPECT_FALSE(fs::exists(Profiles() / "Bruno"));

    // On screen: the name typed into the list's new row, then the player there; the name in the field,
    // emptied and typed anew; the player renamed.
    EXPECT_TRUE(ShowsText(Shot(525), kProfileList, {"Anna"}));
    EXPECT_FALSE(ShowsText(Shot(525), kProfileList, {"Bruno"}));
    EXPECT_TRUE(ShowsText(Shot(540), kProfileList, {"Bruno", "Anna"}));
    EXPECT_TRUE(ShowsText(Shot(575), kProfileList, {"Anna", "Bruno"}));
    EXPECT_FALSE(ShowsText(Shot(625), kProfileList, {"Bruno"}));
    EXPECT_TRUE(ShowsText(Shot(680), kProfileList, {"Anna", "Carla"}));
    EXPECT_FALSE(ShowsText(Shot(680), kProfileList, {"Bruno"}));
}

// The frame `frame` of an animation strip of frames `width` wide.
qelimage::Image StripFrame(const qelimage::Image& strip, int frame, int width) {
    qelimage::Image cut;
    cut.info.width = width;
    cut.info.height = strip.info.height;
    for (int y = 0; y < strip.info.height; ++y)
        for (int x = 0; x < width; ++x)
            cut.pixels.push_back(strip.pixels[static_cast<size_t>(y) * strip.info.width + frame * width + x]);
    return cut;
}

// The notepad (600 x 480 at 212, 144; its pages at 20, 60 in it): it opens with its animation in its middle
// (240 x 120 about 512, 384), the shut notepad and then the notepad unfolding, before its pages show; the
// letter in the attic adds the second book page to the opening one, so the notepad opens on it; Back turns
// to the opening page and Next again to the second; the Tasks tab shows the task paper, the Objects tab the
// objects' first page (the apple, found in the room, in colour) and its Next the second (the book not found
// yet, in grey); Close puts it away.
TEST_F(PlayerPathsRun, TheNotepadsBookTurnsAndItsTabsSwitch) {
    const char* page1 = "Data/Scripts/Notepad/page1.png";
    const char* page2 = "Data/Scripts/Notepad/page2.png";
    const char* tasks = "Data/Gui/Notepad/Pictures/task_paper.png";
    const char* objects = "Data/Gui/Notepad/Pictures/object_page.png";
    // The pictures tell one another apart at the points compared, and the book's pages are no solid blocks
    // there (the tasks' paper and the objects' page nearly are: they are told by not being the pages).
    for (const char* file : {page1, page2})
        ASSERT_GT(PointsVaried(file), 6) << file;
    ASSERT_GT(PointsApart(page1, page2), 12) << "more than the points a shown page may miss";
    ASSERT_GT(PointsApart(page1, tasks), 6);
    ASSERT_GT(PointsApart(page2, tasks), 6);
    ASSERT_GT(PointsApart("Data/Scripts/Notepad/apple_on.png", "Data/Scripts/Notepad/book_off.png"), 20);

    const int notepad[2] = {992, 620};
    const int back[2] = {212 + 30 + 55, 144 + 420 + 18};
    const int next[2] = {212 + 460 + 55, 144 + 420 + 18};
    const int close[2] = {212 + 245 + 55, 144 + 420 + 18};
    const int taskTab[2] = {212 + 245 + 55, 144 + 12 + 18};
    const int objectTab[2] = {212 + 430 + 55, 144 + 12 + 18};
    const std::string script = std::string(kNewPlayer) + Click(470, kPlay) + kIntoTheAttic +
                               "660 click 436 308\n700 click 164 324\n" + Click(760, notepad) +
                               Click(810, back) + Click(870, next) + Click(930, taskTab) +
                               Click(970, objectTab) + Click(1010, next) + Click(1050, close);
    ASSERT_EQ(Run(Script(script) +
                  "QEL_MAX_FRAMES=1100 QEL_SCREENSHOTS=750,764,776,800,860,920,960,1000,1040,1090"),
              0)
        << output;
    const int opened = TraceFrame("dialog notepad_dialog");
    EXPECT_GE(opened, 760) << output;
    EXPECT_LE(opened, 765) << output;
    EXPECT_GE(TraceFrameFrom("dialog none", opened), 1050) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    const int left = 212 + 20, top = 144 + 60;
    // Before it opened, the room shows there.
    EXPECT_FALSE(ShowsPicture(Shot(750), page1, left, top));
    EXPECT_FALSE(ShowsPicture(Shot(750), page2, left, top));
    // The opening: the shut notepad, then the notepad unfolding, its pages not shown yet.
    const qelimage::Image shut = ReadDemoPicture("Data/Sprites/notepad_shut.png");
    const qelimage::Image unfold = ReadDemoPicture("Data/Sprites/notepad_unfold.png");
    ASSERT_EQ(unfold.info.width, 480);
    const qelimage::Image unfolding = StripFrame(unfold, 0, 240);
    EXPECT_TRUE(ShowsImage(Shot(764), shut, "the shut notepad", 392, 324));
    EXPECT_FALSE(ShowsImage(Shot(764), unfolding, "the unfolding notepad", 392, 324));
    EXPECT_FALSE(ShowsPicture(Shot(764), page2, left, top));
    EXPECT_TRUE(ShowsImage(Shot(776), unfolding, "the unfolding notepad", 392, 324));
    EXPECT_FALSE(ShowsImage(Shot(776), shut, "the shut notepad", 392, 324));
    EXPECT_FALSE(ShowsPicture(Shot(776), page2, left, top));
    // The page collected last, then the one before it, then the last again.
    EXPECT_TRUE(ShowsPicture(Shot(800), page2, left, top));
    EXPECT_FALSE(ShowsPicture(Shot(800), page1, left, top));
    EXPECT_TRUE(ShowsPicture(Shot(860), page1, left, top));
    EXPECT_FALSE(ShowsPicture(Shot(860), page2, left, top));
    EXPECT_TRUE(ShowsPicture(Shot(920), page2, left, top));
    // The tasks' paper, the objects' page with the first object's parts, then the second object's.
    EXPECT_TRUE(ShowsPicture(Shot(960), tasks, left, top));
    EXPECT_FALSE(ShowsPicture(Shot(960), page2, left, top));
    const TScreenshot first = Shot(1000), second = Shot(1040);
    EXPECT_TRUE(ShowsPicture(first, objects, left, top));
    EXPECT_TRUE(ShowsShape(first, "Data/Scripts/Notepad/apple_on.png", 212 + 160, 144 + 220));
    EXPECT_FALSE(ShowsShape(first, "Data/Scripts/Notepad/book_off.png", 212 + 160, 144 + 220));
    EXPECT_TRUE(ShowsShape(second, "Data/Scripts/Notepad/book_off.png", 212 + 160, 144 + 220));
    EXPECT_FALSE(ShowsShape(second, "Data/Scripts/Notepad/apple_on.png", 212 + 160, 144 + 220));
    // Closed, the room shows there again.
    EXPECT_FALSE(ShowsPicture(Shot(1090), objects, left, top));
    EXPECT_FALSE(ShowsPicture(Shot(1090), page2, left, top));
}

// The letter in the attic brings a page into the notepad: the notepad button (56 x 56 at 964, 592) gives way
// to its flash, a golden ring widening around a page over four frames, played once; then the button is back.
// The opening page is unread, so the button showing is the reading one and the flash is the second of the
// two the game parameters name (the demo names the same flash for both, centred on the button).
TEST_F(PlayerPathsRun, TheNotepadButtonFlashesAsTheLettersPageComesIn) {
    const std::string stripFile = "Data/Sprites/notebook_flash.png";
    const qelimage::Image strip = ReadDemoPicture(stripFile);
    ASSERT_EQ(strip.info.width, 4 * 56);
    ASSERT_EQ(strip.info.height, 56);
    std::vector<qelimage::Image> frames(4);
    for (int i = 0; i < 4; ++i) {
        frames[i].info.width = frames[i].info.height = 56;
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 56; ++x)
                frames[i].pixels.push_back(
                    strip.pixels[static_cast<size_t>(y) * strip.info.width + i * 56 + x]);
    }
    const std::string buttonFile = "Data/Gui/Hiding/Pictures/Hud/notes_normal.png";
    const qelimage::Image button = ReadDemoPicture(buttonFile);
    // The flash's frame shown over the button, or -1.
    const auto frameShown = [&](const TScreenshot& shot) {
        for (int i = 0; i < 4; ++i)
            if (ShowsImage(shot, frames[i], stripFile + " frame " + std::to_string(i), 964, 592))
                return i;
        return -1;
    };
    // The frames tell one another apart, and the button is none of them.
    for (int i = 0; i < 4; ++i) {
        TScreenshot drawn;
        drawn.width = 56;
        drawn.height = 56;
        for (uint32_t argb : frames[i].pixels)
            for (int shift : {16, 8, 0})
                drawn.rgb.push_back(static_cast<uint8_t>((argb >> shift) & 0xFF));
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(static_cast<bool>(ShowsImage(drawn, frames[j], "frame", 0, 0)), i == j)
                << i << " " << j;
        EXPECT_FALSE(ShowsImage(drawn, button, buttonFile, 0, 0)) << i;
    }

    std::string shots = "650";
    for (int frame = 664; frame <= 780; frame += 4)
        shots += "," + std::to_string(frame);
    const std::string script = std::string(kNewPlayer) + Click(470, kPlay) + kIntoTheAttic +
                               "660 click 436 308\n700 click 164 324\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=790 QEL_SCREENSHOTS=" + shots), 0) << output;

    // Before the letter: the button, no flash.
    EXPECT_TRUE(ShowsImage(Shot(650), button, buttonFile, 964, 592));
    EXPECT_EQ(frameShown(Shot(650)), -1);
    // Then the flash's frames in their order, each in place of the button, and the button back after them.
    std::vector<int> seen;
    int firstFlash = 0, lastFlash = 0;
    for (int frame = 664; frame <= 780; frame += 4) {
        const TScreenshot shot = Shot(frame);
        const int shown = frameShown(shot);
        if (shown < 0)
            continue;
        EXPECT_FALSE(ShowsImage(shot, button, buttonFile, 964, 592)) << frame;
        if (seen.empty() || seen.back() != shown)
            seen.push_back(shown);
        firstFlash = firstFlash ? firstFlash : frame;
        lastFlash = frame;
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3})) << output;
    ASSERT_GT(lastFlash, 0) << output;
    EXPECT_LT(lastFlash + 8, 780) << "the flash plays once and ends";
    EXPECT_EQ(frameShown(Shot(780)), -1);
    EXPECT_TRUE(ShowsImage(Shot(780), button, buttonFile, 964, 592));
}

} // namespace
