// The workshop's toolbox in the running program (tools/helpergen/helpergen.py): it opens the match board
// beside the scene, with every cell but the first locked and three lamps lit for the locks owed. The first
// run reads the board from the trace and leaves; the second comes back to the same board, plays a swap
// worked out from it, and every lock count passed on the way that is a multiple of four finds one of the
// scene's objects for the player. The board's help button opens the help dialog with the board's own picture.
#include "fixtures/followed_run.h"
#include "fixtures/game_run.h"
#include "fixtures/region_likeness.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const char* const kContinue = "470 click 512 322\n490 click 387 471\n";
const int kSpot[2] = {917 + 32, 168 + 32};
const int kToolbox[2] = {640 + 36, 380 + 24};
// The board: the window at (112, 176), the board 40 further in, cells of 48, six columns and five rows.
const int kColumns = 6;
const int kRows = 5;
int CellX(int column) {
    return 112 + 40 + 48 * column + 24;
}
int CellY(int row) {
    return 176 + 40 + 48 * row + 24;
}

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string QuitToMenu(int frame) {
    return Click(frame, 992, 680) + Click(frame + 40, 592, 404);
}

// The text after "board " of the first board line, rows split at '/'.
std::vector<std::string> BoardRows(const std::string& line) {
    std::vector<std::string> rows;
    std::istringstream cells(line.substr(line.find("board ") + 6));
    for (std::string row; std::getline(cells, row, '/');)
        rows.push_back(row.substr(0, row.find(' ')));
    return rows;
}

// Whether a run of three or more like gems goes through the cell.
bool RunThrough(const std::vector<std::string>& rows, int c, int r) {
    const char k = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
    if (k == '.')
        return false;
    auto same = [&](int cc, int rr) {
        return rr >= 0 && rr < kRows && cc >= 0 && cc < kColumns &&
               rows[static_cast<size_t>(rr)][static_cast<size_t>(cc)] == k;
    };
    int h = 1, v = 1;
    for (int d = 1; same(c - d, r); ++d)
        ++h;
    for (int d = 1; same(c + d, r); ++d)
        ++h;
    for (int d = 1; same(c, r - d); ++d)
        ++v;
    for (int d = 1; same(c, r + d); ++d)
        ++v;
    return h >= 3 || v >= 3;
}

struct TSwap {
    int c1, r1, c2, r2;
};

// The first swap of two neighbours that makes a run.
bool FindSwap(std::vector<std::string> rows, TSwap* out) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            for (const auto& [dc, dr] : {std::pair<int, int>{1, 0}, std::pair<int, int>{0, 1}}) {
                const int c2 = c + dc;
                const int r2 = r + dr;
                if (c2 >= kColumns || r2 >= kRows)
                    continue;
                std::swap(rows[static_cast<size_t>(r)][static_cast<size_t>(c)],
                          rows[static_cast<size_t>(r2)][static_cast<size_t>(c2)]);
                const bool run = RunThrough(rows, c, r) || RunThrough(rows, c2, r2);
                std::swap(rows[static_cast<size_t>(r)][static_cast<size_t>(c)],
                          rows[static_cast<size_t>(r2)][static_cast<size_t>(c2)]);
                if (run) {
                    *out = {c, r, c2, r2};
                    return true;
                }
            }
    return false;
}

class HelperMatchRun : public GameRunTest {
protected:
    // The trace lines of the board, in order, without their frame.
    std::vector<std::string> BoardLines() const {
        std::vector<std::string> lines;
        std::istringstream all(output);
        for (std::string line; std::getline(all, line);)
            if (line.rfind("helpermatch 2 ", 0) == 0)
                lines.push_back(line.substr(0, line.find(" (frame ")));
        return lines;
    }
    static int Number(const std::string& line, const std::string& name) {
        const size_t at = line.find(name + " ");
        return at == std::string::npos ? -1 : std::stoi(line.substr(at + name.size() + 1));
    }
    // The frame of the first trace line that starts with the text; -1 when there is none.
    int FirstFrame(const std::string& start) const {
        std::istringstream all(output);
        for (std::string line; std::getline(all, line);)
            if (line.rfind(start, 0) == 0 && line.find(" (frame ") != std::string::npos)
                return std::stoi(line.substr(line.rfind(" (frame ") + 8));
        return -1;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++n;
        return n;
    }
};

TEST_F(HelperMatchRun, TheBoardComesBackAndEveryFourthLockGoneFindsAnObjectInTheScene) {
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]) +
                         Click(650, kToolbox[0], kToolbox[1]) + QuitToMenu(720)) +
                  "QEL_MAX_FRAMES=830"),
              0)
        << output;
    ASSERT_NE(TraceFrame("window 2 open"), -1) << output;
    const std::vector<std::string> first = BoardLines();
    ASSERT_FALSE(first.empty()) << output;
    // Every cell but the first starts locked, and the lamps show the three locks owed to the next help.
    EXPECT_EQ(first.front().substr(0, first.front().find(" board")), "helpermatch 2 state 0 locks 29 lamps 3")
        << output;
    const std::vector<std::string> rows = BoardRows(first.back());
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRows)) << output;
    TSwap swap{};
    ASSERT_TRUE(FindSwap(rows, &swap)) << first.back();
    EXPECT_EQ(Count("found hp_"), 0) << output;

    ASSERT_EQ(Run(Script(std::string(kContinue) + Click(560, kSpot[0], kSpot[1]) +
                         Click(650, kToolbox[0], kToolbox[1]) + Click(720, CellX(swap.c1), CellY(swap.r1)) +
                         Click(740, CellX(swap.c2), CellY(swap.r2))) +
                  "QEL_MAX_FRAMES=1000"),
              0)
        << output;
    const std::vector<std::string> second = BoardLines();
    ASSERT_FALSE(second.empty()) << output;
    EXPECT_EQ(second.front(), first.back()) << "the board comes back as it was left\n" << output;
    const int locksBefore = Number(second.front(), "locks");
    const int locksAfter = Number(second.back(), "locks");
    EXPECT_LT(locksAfter, locksBefore) << "the run took locks\n" << output;
    EXPECT_EQ(Number(second.back(), "state"), 0) << "the board settled\n" << output;
    // Each lock count from the one before the swap down to the last that is a multiple of four found one
    // listed object of the scene.
    int helps = 0;
    for (int locks = locksAfter; locks < locksBefore; ++locks)
        helps += locks % 4 == 0 ? 1 : 0;
    ASSERT_GE(helps, 1);
    EXPECT_EQ(Count("found hp_"), helps) << output;
    const int swapped = FirstFrame("helpermatch 2 state 7");
    const int found = FirstFrame("found hp_");
    ASSERT_NE(swapped, -1) << output;
    EXPECT_GT(found, swapped) << output;
}

// The help button beside the board opens the help dialog, which shows the board's own help picture (a row
// of three like gems) in the middle of its pale ground; the dialog's button closes it.
TEST_F(HelperMatchRun, TheHelpButtonOpensTheBoardsHelpPictureInTheMiddleOfItsGround) {
    // The help button (40 x 40 at (672, 456)); the dialog at (312, 184), its ground (256 x 256) 24 and 22 in,
    // its button 80 from its right edge and 56 from its bottom (a 400 x 300 dialog).
    const int help[2] = {672 + 20, 456 + 20};
    const int ok[2] = {312 + 400 - 80 + 20, 184 + 300 - 56 + 20};
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]) +
                         Click(650, kToolbox[0], kToolbox[1]) + Click(720, help[0], help[1]) +
                         Click(780, ok[0], ok[1])) +
                  "QEL_SCREENSHOTS=700,760,820 QEL_MAX_FRAMES=830"),
              0)
        << output;
    const int opened = TraceFrame("dialog HelperGame_Help_Dialog");
    ASSERT_GT(opened, 720) << output;
    EXPECT_GT(TraceFrameFrom("dialog none", opened), opened) << "the dialog's button closes it\n" << output;
    // The picture (160 x 120) centred on the ground: at (336 + 48, 206 + 68).
    const char* const picture = "Data/Maps/Demo/Helper/Pictures/match_help.png";
    EXPECT_FALSE(ShowsDemoPicture(Shot(700), picture, 384, 274)) << "no help before the button";
    EXPECT_TRUE(ShowsDemoPicture(Shot(760), picture, 384, 274)) << "the help shows the board's picture";
    EXPECT_FALSE(ShowsDemoPicture(Shot(820), picture, 384, 274)) << "the help is closed";
}

// The board left alone: once the player has made no move for five seconds, the board shows a swap that
// makes a run by pulsing the two gems of it (each drawn again a little larger or smaller every frame) while
// every other gem stands still. Before that no gem moves.
TEST_F(HelperMatchRun, ABoardLeftAloneShowsASwapThatMakesARun) {
    // The scene's first tutorial note (its button at 600, 146) closed, then the pointer at rest.
    const int shots[] = {900, 901, 902, 903, 1000, 1001, 1002, 1003};
    std::string list;
    for (int shot : shots)
        list += (list.empty() ? "" : ",") + std::to_string(shot);
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]) +
                         Click(650, kToolbox[0], kToolbox[1]) + Click(700, 600, 146) + "710 move 1016 8\n") +
                  "QEL_SCREENSHOTS=" + list + " QEL_MAX_FRAMES=1010"),
              0)
        << output;
    const std::vector<std::string> lines = BoardLines();
    ASSERT_FALSE(lines.empty()) << output;
    const std::vector<std::string> rows = BoardRows(lines.back());
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRows)) << output;
    ASSERT_LT(FirstFrame(lines.back()), 900) << "the board rests\n" << output;

    // The cells whose gem changes between one frame and the next, over three pairs of frames from `first`.
    struct TBox {
        int left, top, width, height;
    };
    auto pulsing = [&](size_t first) {
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const TBox cell = {CellX(c) - 24, CellY(r) - 24, 48, 48};
                int changed = 0;
                for (size_t k = first; k < first + 3; ++k)
                    changed += ChangedPixels(Shot(shots[k]), Shot(shots[k + 1]), cell);
                if (changed > 20)
                    cells.emplace_back(c, r);
            }
        return cells;
    };
    EXPECT_TRUE(pulsing(0).empty()) << "no gem moves before the five seconds";
    const auto pair = pulsing(4);
    ASSERT_EQ(pair.size(), 2u) << "two gems pulse";
    const auto [c1, r1] = pair[0];
    const auto [c2, r2] = pair[1];
    EXPECT_EQ(std::abs(c1 - c2) + std::abs(r1 - r2), 1) << "the two are neighbours";
    std::vector<std::string> swapped = rows;
    std::swap(swapped[static_cast<size_t>(r1)][static_cast<size_t>(c1)],
              swapped[static_cast<size_t>(r2)][static_cast<size_t>(c2)]);
    EXPECT_TRUE(RunThrough(swapped, c1, r1) || RunThrough(swapped, c2, r2))
        << "their swap makes a run: " << lines.back();
}

} // namespace

namespace {

// The gem bench (sub-location 66, its spot at 333, 332 on the map): a scene of three things whose helper is
// the same board in a window opened by the right menu's gem switch.
const int kBenchSpot[2] = {333 + 32, 332 + 32};
const int kGemSwitch[2] = {844 + 28, 532 + 28};

class GemBenchEndRun : public FollowedRunTest {};

// Two of the bench's three things found by clicks, the board opened and played: once a run of it has
// found the last thing for the player, its window closes by itself and the room ends, telling the player
// that the place is done.
TEST_F(GemBenchEndRun, TheBoardFindingTheRoomsLastThingClosesItsWindowAndTheRoomEnds) {
    ASSERT_TRUE(Start(std::string(kOntoTheMap) + Click(560, kBenchSpot[0], kBenchSpot[1]) +
                          Click(640, 258, 318) + Click(660, 536, 436) +
                          Click(700, kGemSwitch[0], kGemSwitch[1]),
                      "QEL_MAX_FRAMES=6000"))
        << output;
    ASSERT_NE(WaitForLine("window 1 open", 700), -1) << output;
    ASSERT_NE(LineFrameSince("found hp_nut", 0), -1) << output;
    ASSERT_NE(LineFrameSince("found hp_washer", 0), -1) << output;
    long found = -1;
    for (int swaps = 0; swaps < 12 && found == -1; ++swaps) {
        ASSERT_NE(Send("+40 wait\n"), -1) << output;
        found = LineFrameSince("found hp_hammer", 0);
        if (found != -1)
            break;
        const std::string line = LastLineBeforeRead("helpermatch 1 state 0 ");
        ASSERT_FALSE(line.empty()) << output;
        TSwap swap{};
        ASSERT_TRUE(FindSwap(BoardRows(line), &swap)) << line;
        ASSERT_NE(Send("+2 click " + std::to_string(CellX(swap.c1)) + " " + std::to_string(CellY(swap.r1)) +
                       "\n+22 click " + std::to_string(CellX(swap.c2)) + " " +
                       std::to_string(CellY(swap.r2)) + "\n+100 wait\n"),
                  -1)
            << output;
        found = LineFrameSince("found hp_hammer", 0);
    }
    ASSERT_NE(found, -1) << "the board found the bench's last thing\n" << output;
    const long closed = WaitForLine("window 1 closed", found, 200);
    ASSERT_NE(closed, -1) << "the board's window closes once the room's list is done\n" << output;
    // Looked at a few frames at a time, so that the notice is seen while it shows.
    const std::string notice = "notice This place is done. The map button leads on to the others.";
    long told = -1;
    for (long frame = Probe(); frame != -1 && frame < closed + 400 && told == -1; frame = Probe())
        told = LineFrameSince(notice, closed);
    ASSERT_NE(told, -1) << "the room ends\n" << output;
    const long ended = LineFrameSince("controller state 3", closed);
    ASSERT_NE(ended, -1) << output;
    EXPECT_LE(ended, told) << output;
    // The notice as it stands once faded in.
    const long shown = Send("+25 wait\n");
    ASSERT_NE(shown, -1) << output;
    ASSERT_NE(WaitForFrame(shown + 25), -1) << output;
    EXPECT_TRUE(ShowsText(ShotNow(), {96, 220, 832, 72}, {"This place is done"}));
    EXPECT_EQ(Finish(), 0) << output;
}

} // namespace
