// The mini-games in the running program: the demo room's chest opens its swap puzzle in the mini-game
// window; the puzzle comes back as it was left after the program quits and starts again, then is played
// to its win, its window closes and the chest moves on to its next state; the strongbox opens the safe, whose
// dials are turned to their win, and the strongbox opens.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/swap_puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From a new profile into the demo room, its title card closed.
const char* const kIntoTheRoom = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                 "560 click 512 364\n606 click 512 364\n";
// From the main menu of a started program back into the room: Continue, then the title card.
const char* const kBackIntoTheRoom = "470 click 512 322\n490 click 387 471\n560 click 512 364\n";
// The in-game menu's button, then its way back to the main menu with the game saved.
std::string QuitToMenu(int frame) {
    return std::to_string(frame) + " click 992 680\n" + std::to_string(frame + 40) + " click 592 404\n";
}

// Where the demo puts the chest and the strongbox, the puzzle's cells and the safe's dials.
const int kChest[2] = {348, 470};
// The window's close button: the window's corner (312, 150) and its button offset (352, 8), 40 square.
const int kCloseButton[2] = {312 + 352 + 20, 150 + 8 + 20};
const int kStrongbox[2] = {896, 512};
// The window's skip button (its frame's corner (312, 150) and the button's offset (8, 8), 40 square), and
// the answers of its question (the dialog at (262, 300)).
const int kSkipButton[2] = {312 + 8 + 20, 150 + 8 + 20};
const int kSkipOk[2] = {262 + 140 + 20, 300 + 88 + 20};
const int kSkipBack[2] = {262 + 290 + 20, 300 + 88 + 20};
// A place of the room beside the window where nothing lies.
const int kBeside[2] = {200, 600};
int CellX(int cell) {
    return 377 + 45 + 90 * (cell % 3);
}
int CellY(int cell) {
    return 215 + 45 + 90 * (cell / 3);
}
int DialX(int dial) {
    return 312 + 30 + 40 + 130 * dial;
}
const int kDialY = 150 + 160 + 40;

class MiniGamesRun : public GameRunTest {
protected:
    // The window's frame colour where the window look draws it, at (320, 300) of the screen.
    static constexpr int kFramePoint[2] = {320, 300};
    static constexpr int kFrameColour[3] = {124, 94, 64};
    // The screenshot shows the window's frame there.
    static void ExpectWindowFrame(const TScreenshot& shot) {
        int r = 0, g = 0, b = 0;
        ASSERT_TRUE(shot.Pixel(kFramePoint[0], kFramePoint[1], &r, &g, &b));
        EXPECT_NEAR(r, kFrameColour[0], 16);
        EXPECT_NEAR(g, kFrameColour[1], 16);
        EXPECT_NEAR(b, kFrameColour[2], 16);
    }
    // The screenshot shows something else than the window's frame there.
    static void ExpectNoWindowFrame(const TScreenshot& shot, const char* what) {
        int r = 0, g = 0, b = 0;
        ASSERT_TRUE(shot.Pixel(kFramePoint[0], kFramePoint[1], &r, &g, &b));
        EXPECT_GT(
            std::abs(r - kFrameColour[0]) + std::abs(g - kFrameColour[1]) + std::abs(b - kFrameColour[2]), 48)
            << what;
    }
    // The last trace line that starts with the prefix, without its frame; empty when there is none.
    std::string LastLine(const std::string& prefix) const {
        std::istringstream lines(output);
        std::string found;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0)
                found = line.substr(0, line.find(" (frame "));
        return found;
    }
    // The pieces by cell of the swap puzzle as the trace last showed them.
    std::vector<int> Pieces() const { return PuzzlePieces(LastLine("puzzle 1 ").substr(9)); }
    // Clicks that swap pieces home, from the first cell on; at most `swaps` of them, from frame on.
    static std::string SolvingClicks(const std::vector<int>& pieces, int frame, int swaps) {
        std::string lines;
        for (const auto& [from, home] : SwapsHome(pieces, swaps))
            for (int at : {from, home}) {
                lines += Click(frame, CellX(at), CellY(at));
                frame += 20;
            }
        return lines;
    }
    static std::string Click(int frame, int x, int y) {
        return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
};

TEST_F(MiniGamesRun, ThePuzzleComesBackAfterARestartAndBothRoomGamesArePlayedToTheirWin) {
    // First run: the chest opens the puzzle, scrambled, over the room; the player goes back to the menu.
    ASSERT_EQ(Run(Script(std::string(kIntoTheRoom) + Click(650, kChest[0], kChest[1]) + QuitToMenu(720)) +
                  "QEL_MAX_FRAMES=830 QEL_SCREENSHOTS=700"),
              0)
        << output;
    const int opened = TraceFrame("window 1 open");
    ASSERT_GE(opened, 650) << output;
    EXPECT_LE(opened, 652) << output;
    const std::vector<int> first = Pieces();
    ASSERT_EQ(first.size(), 9u) << output;
    int atHome = 0;
    for (int cell = 0; cell < 9; ++cell)
        atHome += first[static_cast<size_t>(cell)] == cell ? 1 : 0;
    EXPECT_EQ(atHome, 0) << "every piece starts away from its cell\n" << output;
    // The window's frame is drawn over the room where the window look puts it.
    TScreenshot shot;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame700.jpg", &shot)) << output;
    ExpectWindowFrame(shot);
    EXPECT_EQ(TraceFrame("misclick 1 of 5"), -1) << "a click on the chest is no miss\n" << output;
    EXPECT_NE(TraceFrame("scene 1", 1), -1) << "back in the main menu\n" << output;

    // Second run: the puzzle opens as it was; one swap is made and the player leaves again.
    ASSERT_EQ(Run(Script(std::string(kBackIntoTheRoom) + Click(620, kChest[0], kChest[1]) +
                         SolvingClicks(first, 700, 1) + QuitToMenu(800)) +
                  "QEL_MAX_FRAMES=900"),
              0)
        << output;
    ASSERT_NE(TraceFrame("window 1 open"), -1) << output;
    {
        std::istringstream lines(output);
        std::string firstBoard;
        for (std::string line; std::getline(lines, line) && firstBoard.empty();)
            if (line.rfind("puzzle 1 ", 0) == 0)
                firstBoard = line.substr(0, line.find(" (frame "));
        std::string expected = "puzzle 1";
        for (int p : first)
            expected += " " + std::to_string(p);
        EXPECT_EQ(firstBoard, expected) << output;
    }
    const std::vector<int> halfDone = Pieces();
    EXPECT_NE(halfDone, first) << "one swap was made\n" << output;
    EXPECT_EQ(TraceFrame("mini-game 1 solved"), -1) << output;

    // Third run: the half-done puzzle comes back as it was left and is solved; its window closes. Then the
    // strongbox opens the safe, whose three dials are turned to the positions it wants (1, 2, 1).
    const std::string solve = SolvingClicks(halfDone, 700, 9);
    const int solvedBy = 700 + static_cast<int>(std::count(solve.begin(), solve.end(), '\n')) * 20;
    const int strongboxAt = solvedBy + 150;
    // The won puzzle's reward panel is read, and put away by a click beside it, before the strongbox.
    const int rewardRead = solvedBy + 90;
    std::string script = std::string(kBackIntoTheRoom) + Click(620, kChest[0], kChest[1]) + solve +
                         Click(solvedBy + 110, kBeside[0], kBeside[1]) +
                         Click(strongboxAt, kStrongbox[0], kStrongbox[1]);
    int frame = strongboxAt + 80;
    for (int dial : {0, 1, 1, 2}) {
        script += Click(frame, DialX(dial), kDialY);
        frame += 20;
    }
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(frame + 150) +
                  " QEL_SCREENSHOTS=" + std::to_string(rewardRead)),
              0)
        << output;
    {
        std::istringstream lines(output);
        std::string restored;
        for (std::string line; std::getline(lines, line) && restored.empty();)
            if (line.rfind("puzzle 1 ", 0) == 0)
                restored = line.substr(9, line.find(" (frame ") - 9);
        std::string expected;
        for (int p : halfDone)
            expected += (expected.empty() ? "" : " ") + std::to_string(p);
        EXPECT_EQ(restored, expected) << "the puzzle comes back as it was left\n" << output;
    }
    EXPECT_EQ(LastLine("puzzle 1 "), "puzzle 1 0 1 2 3 4 5 6 7 8") << output;
    const int solved = TraceFrame("mini-game 1 solved");
    ASSERT_NE(solved, -1) << output;
    EXPECT_LE(solved, solvedBy) << output;
    const int closed = TraceFrame("window 1 closed");
    EXPECT_GT(closed, solved) << output;
    EXPECT_LT(closed, strongboxAt) << output;

    // The won puzzle's reward: the after-level pick-up shows the coin with its name and line, and the coin
    // goes into the inventory; a click beside the panel puts it away.
    const int rewarded = TraceFrame("dialog Get_Object_After_Level");
    EXPECT_GE(rewarded, solved) << output;
    EXPECT_LT(rewarded, rewardRead) << output;
    EXPECT_NE(TraceFrame("inventory coin 1"), -1) << output;
    const TScreenshot panel = Shot(rewardRead);
    EXPECT_TRUE(ShowsText(panel, {312, 194, 400, 34}, {"A coin in the chest"}));
    EXPECT_TRUE(ShowsText(panel, {312, 430, 400, 44}, {"It goes to your things."}));
    EXPECT_FALSE(ShowsText(Shot(rewardRead), {312, 194, 400, 34}, {"Apple"}));
    {
        std::istringstream lines(output);
        int after = -1;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("dialog none (frame ", 0) == 0 && std::atoi(line.c_str() + 19) > rewarded &&
                after == -1)
                after = std::atoi(line.c_str() + 19);
        EXPECT_GE(after, solvedBy + 110) << "the panel waits for the click\n" << output;
        EXPECT_LT(after, strongboxAt) << output;
    }

    // The won puzzle moves its trigger on by one state: the chest opens.
    const int chestOpened = TraceFrame("state demo_chest 1");
    EXPECT_GE(chestOpened, solved) << output;
    EXPECT_LE(chestOpened, closed) << output;
    EXPECT_EQ(TraceFrame("state demo_chest 2"), -1) << "exactly one state\n" << output;

    const int safeOpened = TraceFrame("window 3 open");
    EXPECT_GE(safeOpened, strongboxAt) << output;
    EXPECT_EQ(TraceFrame("safe 3 0 0 0"), safeOpened) << output;
    EXPECT_NE(TraceFrame("safe 3 1 0 0"), -1) << output;
    EXPECT_NE(TraceFrame("safe 3 1 2 1"), -1) << output;
    const int safeSolved = TraceFrame("mini-game 3 solved");
    ASSERT_NE(safeSolved, -1) << output;
    EXPECT_GT(TraceFrame("window 3 closed"), safeSolved) << output;
    // The won safe opens the strongbox.
    EXPECT_GE(TraceFrame("state demo_strongbox 1"), safeSolved) << output;
    EXPECT_EQ(TraceFrame("misclick 1 of 5"), -1) << "clicks in the window are no misses\n" << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(MiniGamesRun, TheWindowsCloseButtonPutsThePuzzleAwayAsItIsAndItOpensAgainSo) {
    // The chest's puzzle opens, one swap is made, and the window's close button (inside its frame's top
    // right corner) puts it away unsolved; the chest opens it again as it was left.
    std::string script = std::string(kIntoTheRoom) + Click(650, kChest[0], kChest[1]) +
                         Click(700, CellX(0), CellY(0)) + Click(720, CellX(1), CellY(1)) +
                         Click(780, kCloseButton[0], kCloseButton[1]) + Click(860, kChest[0], kChest[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=900 QEL_SCREENSHOTS=760,840"), 0) << output;
    ASSERT_NE(TraceFrame("window 1 open"), -1) << output;
    // The boards the trace showed: scrambled, after the swap, and again after the window opened anew.
    std::vector<std::string> boards;
    {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("puzzle 1 ", 0) == 0)
                boards.push_back(line.substr(0, line.find(" (frame ")));
    }
    ASSERT_EQ(boards.size(), 3u) << output;
    EXPECT_NE(boards[1], boards[0]) << "the swap moved two pieces\n" << output;
    EXPECT_EQ(boards[2], boards[1]) << "the puzzle comes back as it was put away\n" << output;
    const int closed = TraceFrame("window 1 closed");
    EXPECT_GT(closed, 780) << output;
    EXPECT_LT(closed, 860) << output;
    EXPECT_GE(TraceFrame("window 1 open", 1), 860) << output;
    EXPECT_EQ(TraceFrame("mini-game 1 solved"), -1) << output;
    EXPECT_EQ(TraceFrame("state demo_chest 1"), -1) << "an unsolved puzzle leaves its chest shut\n" << output;
    EXPECT_EQ(TraceFrame("misclick 1 of 5"), -1) << output;
    // The button shows on the window's frame while it is open; once closed, the room shows there again.
    TScreenshot open, shut;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame760.jpg", &open)) << output;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame840.jpg", &shut)) << output;
    ExpectWindowFrame(open);
    int buttonR = 0, buttonG = 0, buttonB = 0;
    ASSERT_TRUE(open.Pixel(kCloseButton[0], kCloseButton[1], &buttonR, &buttonG, &buttonB));
    EXPECT_GT(std::abs(buttonR - 40) + std::abs(buttonG - 46) + std::abs(buttonB - 60), 60)
        << "the close button covers the window's inside there";
    ExpectNoWindowFrame(shut, "no window frame after the close");
}

// A click in the room beside the open window puts the window away, as its close button does, and the room
// behind takes no miss from it; clicks on the window play the puzzle and leave it open.
TEST_F(MiniGamesRun, AClickBesideTheWindowPutsItAwayAndIsNoMissInTheRoom) {
    std::string script = std::string(kIntoTheRoom) + Click(650, kChest[0], kChest[1]) +
                         Click(700, CellX(0), CellY(0)) + Click(720, CellX(1), CellY(1)) +
                         Click(780, kBeside[0], kBeside[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=860 QEL_SCREENSHOTS=770,850"), 0) << output;
    const int opened = TraceFrame("window 1 open");
    ASSERT_GE(opened, 650) << output;
    const int closed = TraceFrame("window 1 closed");
    EXPECT_GT(closed, 780) << "the clicks on the window left it open\n" << output;
    EXPECT_LT(closed, 850) << output;
    EXPECT_EQ(TraceFrame("misclick 1 of 5"), -1) << "the click beside the window is no miss\n" << output;
    EXPECT_EQ(TraceFrame("mini-game 1 solved"), -1) << output;
    // As drawn: the window's frame before the click, the room there after it.
    TScreenshot open, shut;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame770.jpg", &open)) << output;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame850.jpg", &shut)) << output;
    ExpectWindowFrame(open);
    ExpectNoWindowFrame(shut, "no window frame after the click");
}

// The safe's window shows its skip button in its frame's top left corner; once charged (a second's wait,
// a second's charge) a click on it asks first: "Skip this puzzle?". Back keeps the safe as it is; asked
// again and answered Skip, the safe is solved for the player, its window closes, the strongbox opens and the
// room plays on.
TEST_F(MiniGamesRun, TheWindowsSkipButtonAsksFirstThenSolvesTheSafe) {
    const int open = 650;
    std::string script =
        std::string(kIntoTheRoom) + Click(open, kStrongbox[0], kStrongbox[1]) +
        Click(open + 200, kSkipButton[0], kSkipButton[1]) + Click(open + 240, kSkipBack[0], kSkipBack[1]) +
        Click(open + 280, kSkipButton[0], kSkipButton[1]) + Click(open + 320, kSkipOk[0], kSkipOk[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1100 QEL_SCREENSHOTS=840,870,920"), 0) << output;
    const int opened = TraceFrame("window 3 open");
    ASSERT_GE(opened, open) << output;
    ASSERT_LT(opened, open + 100) << output;
    // The question, asked at each press; Back leaves the safe unsolved and its window open.
    const int asked = TraceFrame("dialog skip_minigame_confirm_dialog");
    EXPECT_GE(asked, open + 200) << output;
    EXPECT_LT(asked, open + 210) << output;
    const int askedAgain = TraceFrame("dialog skip_minigame_confirm_dialog", 1);
    EXPECT_GE(askedAgain, open + 280) << output;
    EXPECT_LT(askedAgain, open + 290) << output;
    const int closed = TraceFrame("window 3 closed");
    EXPECT_GT(closed, open + 320) << "Back kept the window\n" << output;
    EXPECT_GE(TraceFrame("state demo_strongbox 1"), open + 320) << output;
    EXPECT_EQ(TraceFrame("misclick 1 of 5"), -1) << output;
    // Skipped, the safe counts as solved and the room goes on: it keeps its search list and does not end.
    EXPECT_EQ(output.find("list apple gone"), std::string::npos) << output;
    EXPECT_EQ(TraceFrame("controller state 4"), -1) << output;
    EXPECT_GE(TraceFrame("controller state 2", 1), closed) << output;

    // As the player sees it: the charged button's arrows in the frame's corner, then the question.
    TScreenshot charged = Shot(840), question = Shot(870), after = Shot(920);
    int r = 0, g = 0, b = 0;
    ASSERT_TRUE(charged.Pixel(kSkipButton[0] - 8, kSkipButton[1], &r, &g, &b));
    EXPECT_GT(r + g + b, 560) << "the button's arrow";
    ASSERT_TRUE(charged.Pixel(kSkipButton[0] + 14, kSkipButton[1] + 14, &r, &g, &b));
    EXPECT_NEAR(r, 52, 24) << "the button's ground";
    EXPECT_NEAR(g, 86, 24);
    EXPECT_NEAR(b, 60, 24);
    EXPECT_TRUE(ShowsText(question, {262, 306, 500, 70}, {"Skip this puzzle?", "It is solved for you."}));
    EXPECT_TRUE(ShowsText(question, {440, 392, 260, 36}, {"Skip", "Back"}));
    EXPECT_FALSE(ShowsText(charged, {262, 306, 500, 70}, {"Skip this puzzle?"}))
        << "not asked before the press";
    EXPECT_FALSE(ShowsText(after, {262, 306, 500, 70}, {"Skip this puzzle?"})) << "the question closed";
}

} // namespace
