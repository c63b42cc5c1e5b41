// The gem bench's match board left in the middle of a move, in the running program: a swap that makes a run
// of gems on locked cells is played, and the glass switch closes the board while the run clears or its gems
// fall; the room is left for the main menu. After a restart and Continue the board opens with the move's
// outcome: the run's cells show no bars any more, and the cells that look locked are as many as the board
// counts.
#include "fixtures/followed_run.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const char* const kContinue = "470 click 512 322\n490 click 387 471\n";
const int kSpot[2] = {333 + 32, 332 + 32};
const int kGemSwitch[2] = {844 + 28, 532 + 28};
const int kGlassSwitch[2] = {784 + 28, 532 + 28};
// The board at (152, 216) in its window, cells of 48, six columns and five rows; every cell but the first
// starts locked.
constexpr int kColumns = 6;
constexpr int kRows = 5;
constexpr int kStartLocks = 29;
int CellX(int column) {
    return 152 + 48 * column + 24;
}
int CellY(int row) {
    return 216 + 48 * row + 24;
}

std::string Click(const std::string& frame, int x, int y) {
    return frame + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string Click(int frame, int x, int y) {
    return Click(std::to_string(frame), x, y);
}

// The rows of a board line ("... board 0123/..."), '.' for an empty cell.
std::vector<std::string> BoardRows(const std::string& line) {
    std::vector<std::string> rows;
    const size_t at = line.find("board ");
    if (at == std::string::npos)
        return rows;
    std::istringstream cells(line.substr(at + 6));
    for (std::string row; std::getline(cells, row, '/');)
        rows.push_back(row.substr(0, row.find(' ')));
    return rows;
}

int Number(const std::string& line, const std::string& name) {
    const size_t at = line.find(name + " ");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + name.size() + 1);
}

// The cells (column, row) of every run of three or more like gems.
std::set<std::pair<int, int>> Runs(const std::vector<std::string>& rows) {
    std::set<std::pair<int, int>> cells;
    auto kind = [&](int c, int r) { return rows[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            if (kind(c, r) == '.')
                continue;
            int h = 1;
            while (c + h < kColumns && kind(c + h, r) == kind(c, r))
                ++h;
            if (h >= 3)
                for (int k = 0; k < h; ++k)
                    cells.insert({c + k, r});
            int v = 1;
            while (r + v < kRows && kind(c, r + v) == kind(c, r))
                ++v;
            if (v >= 3)
                for (int k = 0; k < v; ++k)
                    cells.insert({c, r + k});
        }
    return cells;
}

struct TSwap {
    int c1, r1, c2, r2;
    std::set<std::pair<int, int>> run; // the cells the swap's runs cover
};

// The first swap of two neighbours that makes a run, with the run's cells.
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
                std::set<std::pair<int, int>> run = Runs(rows);
                std::swap(rows[static_cast<size_t>(r)][static_cast<size_t>(c)],
                          rows[static_cast<size_t>(r2)][static_cast<size_t>(c2)]);
                if (!run.empty()) {
                    *out = {c, r, c2, r2, run};
                    return true;
                }
            }
    return false;
}

// A locked cell shows grey behind its bars where an open cell shows sand: a point of the cell clear of
// its gem and its bars.
bool LooksLocked(const TScreenshot& shot, int column, int row) {
    int r = 0, g = 0, b = 0;
    return shot.Pixel(152 + 48 * column + 8, 216 + 48 * row + 40, &r, &g, &b) && r > 110 &&
           std::abs(r - g) < 25 && std::abs(g - b) < 25;
}
// An open cell's sand.
bool LooksOpen(const TScreenshot& shot, int column, int row) {
    int r = 0, g = 0, b = 0;
    return shot.Pixel(152 + 48 * column + 8, 216 + 48 * row + 40, &r, &g, &b) && r > 170 && r - b > 40;
}

class MidMoveSaveRun : public FollowedRunTest {};

TEST_F(MidMoveSaveRun, ABoardClosedMidMoveComesBackWithTheMovesOutcome) {
    ASSERT_TRUE(Start(std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]) +
                          Click(630, kGemSwitch[0], kGemSwitch[1]),
                      "QEL_MAX_FRAMES=20000"))
        << output;
    ASSERT_NE(WaitForLine("window 1 open", 600), -1) << output;
    const long shown = Probe();
    ASSERT_GT(shown, 0) << output;
    const std::string before = LastLineBeforeRead("helpermatch 1 ");
    ASSERT_EQ(before.substr(0, before.find(" board")), "helpermatch 1 state 0 locks 29 lamps 3") << output;
    TSwap swap;
    ASSERT_TRUE(FindSwap(BoardRows(before), &swap)) << before;

    // The swap, once the board takes clicks (0.7 s after it opened), and the pointer onto the glass switch
    // while the gems swap; the program then plays on until the run starts to clear, and the switch is
    // tapped on the next frame, which closes the board.
    const std::string glass = std::to_string(kGlassSwitch[0]) + " " + std::to_string(kGlassSwitch[1]);
    const long swapped =
        Send(Click("+60", CellX(swap.c1), CellY(swap.r1)) + Click("+75", CellX(swap.c2), CellY(swap.r2)) +
             "+78 move " + glass + "\n" + "+600 wait helpermatch 1 state 4\n");
    ASSERT_GT(swapped, 0) << output;
    const long clearing = Send("+1 tap " + glass + "\n");
    ASSERT_GT(clearing, swapped) << output;
    ASSERT_FALSE(LastLineBeforeRead("helpermatch 1 state 4", swapped).empty()) << "the run clears\n"
                                                                               << output;
    const long closed = WaitForLine("window 1 closed", clearing, 200);
    ASSERT_NE(closed, -1) << output;
    // The board was still on its move when it closed: its last line before the close is no resting one.
    std::string last;
    {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("helpermatch 1 ", 0) == 0 &&
                std::atol(line.c_str() + line.find(" (frame ") + 8) <= closed)
                last = line.substr(0, line.find(" (frame "));
    }
    EXPECT_NE(Number(last, "state"), 0) << last << "\n" << output;
    // Back to the main menu: the room is left and the game saved.
    EXPECT_EQ(Finish(Click("+20", 992, 680) + Click("+60", 592, 404) + "+60 end\n"), 0) << output;

    const int shot = 700;
    ASSERT_EQ(Run(Script(std::string(kContinue) + Click(560, kSpot[0], kSpot[1]) +
                         Click(630, kGemSwitch[0], kGemSwitch[1])) +
                  "QEL_SCREENSHOTS=" + std::to_string(shot) + " QEL_MAX_FRAMES=" + std::to_string(shot + 10)),
              0)
        << output;
    const int opened = TraceFrame("window 1 open");
    ASSERT_NE(opened, -1) << output;
    ASSERT_LT(opened, shot) << output;
    std::istringstream lines(output);
    std::string restored;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("helpermatch 1 ", 0) == 0) {
            restored = line.substr(0, line.find(" (frame "));
            break;
        }
    ASSERT_FALSE(restored.empty()) << output;
    const int locks = Number(restored, "locks");
    EXPECT_LT(locks, kStartLocks) << "the run's locks fell\n" << output;
    EXPECT_EQ(restored.find('.'), std::string::npos) << "every cell holds a gem: " << restored;

    // What the player sees: every cell of the swap's run is open, and the cells behind bars are as many as
    // the board keeps locked.
    TScreenshot picture;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(shot) + ".jpg"), &picture));
    for (const auto& [c, r] : swap.run)
        EXPECT_TRUE(LooksOpen(picture, c, r)) << "cell " << c << ", " << r << " of the run";
    int barred = 0;
    int open = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            barred += LooksLocked(picture, c, r) ? 1 : 0;
            open += LooksOpen(picture, c, r) ? 1 : 0;
        }
    EXPECT_EQ(barred, locks);
    EXPECT_EQ(barred + open, kColumns * kRows) << "every cell shows either look";
}

} // namespace
