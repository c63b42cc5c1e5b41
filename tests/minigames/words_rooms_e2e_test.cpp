// The word room and the pairs room in the running program, from the location map, with the places the
// demo's files give (tools/wordsgen/wordsgen.py). The letters and the cards are dealt at random, so the
// scripts do not depend on the deal: each row of three letters is walked through every order of its
// letters by swaps of neighbours (a row that reads its word takes no more clicks while it fades, and is
// gone afterwards), and every two cards of the memory board are turned one after the other. The pairs
// room's objects stand where its scene puts them; the key the return game hands to the inventory is taken
// out of the toolbar's strip and used on the cabinet.
#include "fixtures/game_run.h"
#include "fixtures/region_likeness.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The two rooms' spots (64 x 64).
const int kWordSpot[2] = {41 + 32, 332 + 32};
const int kPairsSpot[2] = {625 + 32, 332 + 32};
// The letter field at (272, 200), 480 wide; three rows of three 48-pixel tiles, each row centred.
int TileX(int column) {
    return 272 + (480 - 3 * 48) / 2 + 48 * column + 24;
}
int TileY(int row) {
    return 200 + 48 * row + 24;
}
// The memory grid at (272, 224): 4 x 2 cells of 120, the 96-pixel cards at their corners.
int CardX(int cell) {
    return 272 + 120 * (cell % 4) + 48;
}
int CardY(int cell) {
    return 224 + 120 * (cell / 4) + 48;
}

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

class WordRoomsRun : public GameRunTest {
protected:
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::istringstream lines(output);
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(0, line.find(" (frame ")));
        return found;
    }
};

TEST_F(WordRoomsRun, TheWordsAreReadAndTheMemoryBoardIsCleared) {
    std::string script = std::string(kOntoTheMap) + Click(560, kWordSpot[0], kWordSpot[1]);
    // Bottom row first, so that a read row leaving the board moves no row still to be played. Swapping
    // the first two and the last two tiles in turn goes through all six orders of three letters. A click
    // every 8 frames: the script's steps are played one after the other.
    int frame = 640;
    for (int row = 2; row >= 0; --row)
        for (int k = 0; k < 6; ++k) {
            const int a = k % 2 == 0 ? 0 : 1;
            script += Click(frame, TileX(a), TileY(row)) + Click(frame + 8, TileX(a + 1), TileY(row));
            frame += 16;
        }
    // The memory board follows; every two cards in turn.
    frame += 60;
    const int memoryStart = frame;
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b) {
            script += Click(frame, CardX(a), CardY(a)) + Click(frame + 8, CardX(b), CardY(b));
            frame += 16;
        }
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(frame + 60)), 0) << output;

    const std::vector<std::string> letters = Lines("letters 0 ");
    ASSERT_FALSE(letters.empty()) << output;
    // The first board: the three words shuffled, none with its first letter in place.
    std::istringstream first(letters.front().substr(10));
    std::vector<std::string> rows(3);
    first >> rows[0] >> rows[1] >> rows[2];
    const char* words[3] = {"key", "cup", "ink"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rows[r].size(), 3u) << output;
        EXPECT_NE(rows[r][0], words[r][0]) << rows[r] << "\n" << output;
    }
    // Each word is read where it stands, fades out (taking no clicks meanwhile) and leaves the board.
    auto boardLine = [&](const std::string& ending) {
        for (size_t k = 0; k < letters.size(); ++k)
            if (letters[k].size() >= ending.size() &&
                letters[k].compare(letters[k].size() - ending.size(), ending.size(), ending) == 0)
                return static_cast<int>(k);
        return -1;
    };
    const int inkRead = boardLine(" ink fading 2 hint 4");
    const int cupRead = boardLine(" cup fading 1 hint 4");
    const int keyRead = boardLine("letters 0 key fading 0 hint 4");
    ASSERT_NE(inkRead, -1) << output;
    ASSERT_NE(cupRead, -1) << output;
    ASSERT_NE(keyRead, -1) << output;
    EXPECT_LT(inkRead, cupRead);
    EXPECT_LT(cupRead, keyRead);
    EXPECT_EQ(letters[static_cast<size_t>(inkRead) + 1].find(" ink"), std::string::npos)
        << "the read row leaves the board\n"
        << output;
    EXPECT_NE(std::find(letters.begin(), letters.end(), "letters 0 fading -1 hint 0"), letters.end())
        << "the empty board wins\n"
        << output;
    const int read = TraceFrame("letters 0 solved");
    ASSERT_NE(read, -1) << output;
    EXPECT_LT(read, memoryStart) << output;

    const std::vector<std::string> memory = Lines("memory 1 ");
    ASSERT_FALSE(memory.empty()) << output;
    EXPECT_GE(TraceFrame(memory.front()), read) << output;
    // Eight cards of four kinds, two of each, none turned.
    std::istringstream deal(memory.front().substr(9));
    std::vector<std::string> cards;
    for (std::string card; deal >> card && card != "hint";)
        cards.push_back(card);
    ASSERT_EQ(cards.size(), 8u) << output;
    for (const std::string& card : cards) {
        EXPECT_EQ(std::count(cards.begin(), cards.end(), card), 2) << card << "\n" << output;
        EXPECT_EQ(card.find('*'), std::string::npos) << output;
    }
    EXPECT_NE(TraceFrame("memory 1 - - - - - - - - hint 0"), -1) << output;
    const int cleared = TraceFrame("memory 1 solved");
    ASSERT_NE(cleared, -1) << output;
    EXPECT_GT(cleared, memoryStart) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(WordRoomsRun, ThePairsAreCollectedAndTheKeyGoesBackToTheCabinet) {
    // The attic's objects (apples 48 x 48, cups 40 x 44, stars 52 x 52) at their places with their keys;
    // the chest is decoration.
    std::string script = std::string(kOntoTheMap) + Click(560, kPairsSpot[0], kPairsSpot[1]);
    const int at[6][2] = {{150, 300}, {700, 460}, {330, 520}, {600, 560}, {520, 260}, {860, 300}};
    const int middle[6][2] = {{24, 24}, {24, 24}, {20, 22}, {20, 22}, {26, 26}, {26, 26}};
    // An apple, then the chest (decoration: a press that chooses nothing drops the choice), then a cup and
    // an apple (no pair: the choice is dropped); then each pair.
    script += Click(660, at[0][0] + 24, at[0][1] + 24) + Click(670, 300 + 48, 400 + 36) +
              Click(680, at[2][0] + 20, at[2][1] + 22) + Click(690, at[0][0] + 24, at[0][1] + 24);
    int frame = 710;
    for (int k = 0; k < 6; ++k) {
        script += Click(frame, at[k][0] + middle[k][0], at[k][1] + middle[k][1]);
        frame += 10;
    }
    // The return game: the toolbar's inventory button shows the strip; the key (its first slot, 64 x 24
    // at 220, 684) is taken up and let go on the cabinet (80 x 100 at 430, 330).
    frame += 100;
    script += Click(frame, 812, 740) + Click(frame + 40, 250, 696) + std::to_string(frame + 60) +
              " move 470 380\n" + Click(frame + 80, 470, 380);
    const int used = frame + 80;
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(used + 140)), 0) << output;

    const std::vector<std::string> pairs = Lines("pairs 0 ");
    ASSERT_GE(pairs.size(), 8u) << output;
    EXPECT_EQ(pairs[0], "pairs 0 left 6 chosen -") << output;
    EXPECT_EQ(pairs[1], "pairs 0 left 6 chosen apple") << output;
    EXPECT_EQ(pairs[2], "pairs 0 left 6 chosen -") << "the chest is not chosen\n" << output;
    EXPECT_EQ(pairs[3], "pairs 0 left 6 chosen cup") << output;
    EXPECT_EQ(pairs[4], "pairs 0 left 6 chosen -") << "a cup and an apple are no pair\n" << output;
    EXPECT_NE(TraceFrame("pairs 0 left 4 chosen -"), -1) << output;
    EXPECT_NE(TraceFrame("pairs 0 left 2 chosen -"), -1) << output;
    const int paired = TraceFrame("pairs 0 solved");
    ASSERT_NE(paired, -1) << output;
    // The return game hands the key to the inventory; the cabinet takes it, and a second later the game
    // is over.
    const int handed = TraceFrame("return 1 end 0 items key:1");
    ASSERT_NE(handed, -1) << output;
    EXPECT_GE(handed, paired) << output;
    const int empty = TraceFrame("return 1 end 9 items");
    ASSERT_NE(empty, -1) << output;
    EXPECT_GE(empty, used) << output;
    const int done = TraceFrame("return 1 solved");
    ASSERT_NE(done, -1) << output;
    // More than a second of 20-millisecond frames.
    EXPECT_GT(done - empty, 50) << output;
    EXPECT_LE(done - empty, 52) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The word room left with one word read: the bottom row is walked through its orders until it reads its word
// and leaves the board, then the room is left through the in-game menu for the main menu (which saves the
// game) and the program is started again. Continue deals the letters afresh, but only for the words still
// to read: the read word stays off the board and the bottom row's place stays as empty as it was left.
TEST_F(WordRoomsRun, AWordReadStaysReadWhenTheRoomIsContinued) {
    std::string script = std::string(kOntoTheMap) + Click(560, kWordSpot[0], kWordSpot[1]);
    int frame = 640;
    for (int k = 0; k < 6; ++k) {
        const int a = k % 2 == 0 ? 0 : 1;
        script += Click(frame, TileX(a), TileY(2)) + Click(frame + 8, TileX(a + 1), TileY(2));
        frame += 16;
    }
    const int opening = 630;
    const int left = frame + 60;
    script += Click(left + 5, 992, 680) + Click(left + 45, 592, 404);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + std::to_string(opening) + "," + std::to_string(left) +
                  " QEL_MAX_FRAMES=" + std::to_string(left + 160)),
              0)
        << output;
    std::vector<std::string> letters = Lines("letters 0 ");
    ASSERT_FALSE(letters.empty()) << output;
    ASSERT_LT(TraceFrame(letters.front()), opening) << output;
    const auto inkGone = std::find_if(letters.begin(), letters.end(), [](const std::string& line) {
        return line.find(" ink fading 2 ") != std::string::npos;
    });
    ASSERT_NE(inkGone, letters.end()) << "the bottom row reads its word\n" << output;
    ASSERT_NE(TraceFrame("dialog menu_dialog"), -1) << output;
    ASSERT_LT(TraceFrame(letters.back()), left) << output;
    // Two rows are left on the board before the room is left.
    std::istringstream was(letters.back().substr(10));
    std::vector<std::string> rowsLeft;
    for (std::string row; was >> row && row != "fading" && row != "hint";)
        rowsLeft.push_back(row);
    ASSERT_EQ(rowsLeft.size(), 2u) << letters.back() << "\n" << output;
    const TScreenshot openingShot = Shot(opening);
    const TScreenshot leftShot = Shot(left);

    const int back = 640;
    ASSERT_EQ(Run(Script("470 click 512 322\n490 click 387 471\n") +
                  "QEL_SCREENSHOTS=" + std::to_string(back) + " QEL_MAX_FRAMES=" + std::to_string(back + 5)),
              0)
        << output;
    letters = Lines("letters 0 ");
    ASSERT_FALSE(letters.empty()) << output;
    ASSERT_LT(TraceFrame(letters.front()), back - 20) << output;
    // The board dealt again holds the two words still to read, "key" and "cup", each shuffled.
    std::istringstream dealt(letters.front().substr(10));
    std::vector<std::string> rows;
    for (std::string row; dealt >> row && row != "fading" && row != "hint";)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 2u) << letters.front() << "\n" << output;
    const char* still[2] = {"key", "cup"};
    for (int r = 0; r < 2; ++r) {
        std::string sorted = rows[r], word = still[r];
        std::sort(sorted.begin(), sorted.end());
        std::sort(word.begin(), word.end());
        EXPECT_EQ(sorted, word) << rows[r] << "\n" << output;
    }
    // On screen the bottom row's place is empty as it was left, where the room's opening showed tiles.
    const TScreenshot backShot = Shot(back);
    struct TBox {
        int left, top, width, height;
    };
    const TBox bottomRow = {TileX(0) - 24, TileY(2) - 24, 3 * 48, 48};
    const int tilesGone = ChangedPixels(openingShot, leftShot, bottomRow);
    std::printf("bottom row: %d pixels changed as its word was read; %d differ after the restart\n",
                tilesGone, ChangedPixels(leftShot, backShot, bottomRow));
    EXPECT_GT(tilesGone, 3 * 48 * 48 / 4) << "the read row left the board";
    EXPECT_LT(ChangedPixels(leftShot, backShot, bottomRow), tilesGone / 10) << "the row's place stays empty";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The hint asked in the pairs room's return game, while the key it handed out is still in the inventory:
// the hint's sparkle flies to the cabinet, which takes the key, and leaves the rest of the room as it was.
TEST_F(WordRoomsRun, TheHintInTheReturnGameShowsWhereTheKeyGoes) {
    std::string script = std::string(kOntoTheMap) + Click(560, kPairsSpot[0], kPairsSpot[1]);
    const int at[6][2] = {{150, 300}, {700, 460}, {330, 520}, {600, 560}, {520, 260}, {860, 300}};
    const int middle[6][2] = {{24, 24}, {24, 24}, {20, 22}, {20, 22}, {26, 26}, {26, 26}};
    int frame = 710;
    for (int k = 0; k < 6; ++k) {
        script += Click(frame, at[k][0] + middle[k][0], at[k][1] + middle[k][1]);
        frame += 10;
    }
    // The return game has handed out the key; the hint button (56 x 56 at 784, 652).
    frame += 100;
    script += std::to_string(frame - 10) + " move 1016 8\n" + Click(frame, 812, 680);
    const int hint = frame;
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + std::to_string(hint - 2) + "," +
                  std::to_string(hint + 60) + " QEL_MAX_FRAMES=" + std::to_string(hint + 66)),
              0)
        << output;
    const int handed = TraceFrame("return 1 end 0 items key:1");
    ASSERT_NE(handed, -1) << output;
    ASSERT_LT(handed, hint) << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, hint) << output;
    ASSERT_LE(hinted, hint + 5) << output;
    const auto hinting = Lines("hint ");
    ASSERT_FALSE(hinting.empty()) << output;
    EXPECT_EQ(TraceFrame(hinting.front()), hinted) << output;
    std::printf("%s\n", hinting.front().c_str());

    // The hint's sparkle flies from the button to the cabinet (80 x 100 at 430, 330) and circles it; the
    // window across the room (260 x 220 at 600, 60) stays as it was.
    struct TBox {
        int left, top, width, height;
    };
    const TScreenshot before = Shot(hint - 2);
    const TScreenshot sparkle = Shot(hint + 60);
    const TBox cabinet = {430, 330, 80, 100};
    const TBox window = {600, 60, 260, 220};
    std::printf("pixels changed by the hint: %d on the cabinet, %d on the window\n",
                ChangedPixels(before, sparkle, cabinet), ChangedPixels(before, sparkle, window));
    EXPECT_GT(ChangedPixels(before, sparkle, cabinet), cabinet.width * cabinet.height / 40)
        << "the sparkle on the cabinet";
    EXPECT_LE(ChangedPixels(before, sparkle, window), 2) << "the window as it was";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
