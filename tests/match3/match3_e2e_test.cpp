// The match-3 levels in the running program: a new player chooses a level's spot on the location map
// (tools/match3gen/match3gen.py); the board appears, its chips fly in, and the first run reads the board
// from the trace and leaves. The second run continues the saved level, plays a swap worked out from that
// board, wins the level, and the board drains and collapses during the level's end. Left alone, the second
// game's level shows a move.
#include "fixtures/game_run.h"
#include "fixtures/match3_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// From a new profile onto the location map; Continue from the main menu of a started program.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const char* const kContinue = "470 click 512 322\n490 click 387 471\n";
// The level spots, 64 across: seven in a row from (41, 470), 146 apart, the rest in the row at y 574.
int SpotX(int level) {
    return 146 * (level % 7) + 41 + 32;
}
int SpotY(int level) {
    return (level < 7 ? 470 : 574) + 32;
}

std::string Line(int frame, const std::string& verb, int x, int y) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
// The menu button, then "yes" in its dialog: back to the main menu.
std::string Leave(int frame) {
    return Line(frame, "click", 992, 680) + Line(frame + 40, "click", 592, 404);
}

class Match3Run : public GameRunTest {
protected:
    // The trace lines that start with the prefix, without their frames.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::istringstream lines(output);
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(0, line.find(" (frame ")));
        return found;
    }
    // The first line of the game in play (phase 0) and its frame.
    std::string FirstInPlay(int* frame) const {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("match3 0 phase 0 ", 0) == 0) {
                *frame = std::atoi(line.c_str() + line.find(" (frame ") + 8);
                return line.substr(0, line.find(" (frame "));
            }
        return std::string();
    }
    // First run: the spot of the level opens it; once its board is in play the player leaves (the board is
    // saved). Gives the board's rows and its first line in play.
    std::vector<std::string> OpenAndLeave(int spot, std::string* first) {
        const int leave = 760;
        const std::string open =
            std::string(kOntoTheMap) + Line(560, "click", SpotX(spot), SpotY(spot)) + Leave(leave);
        if (Run(Script(open) + "QEL_MAX_FRAMES=" + std::to_string(leave + 140)) != 0)
            return {};
        int ready = -1;
        *first = FirstInPlay(&ready);
        if (first->empty() || ready >= leave)
            return {};
        std::vector<std::string> rows = ParseMatch3Board(*first).rows;
        for (const std::string& row : rows)
            if (row.find_first_of(".*?") != std::string::npos)
                return {};
        return rows;
    }
    // Second run from a program that has a player: Continue brings the level back with its board as it was
    // left, the moves are played and the level is won.
    void ContinueAndWin(const std::string& first, const std::string& moves) {
        ASSERT_EQ(
            Run(Script(std::string(kContinue) + moves) + "QEL_MAX_FRAMES=" + std::to_string(kMoveAt + 420)),
            0)
            << output;
        int again = -1;
        EXPECT_EQ(FirstInPlay(&again), first) << "the saved board comes back\n" << output;
        EXPECT_LT(again, kMoveAt) << output;
        const int won = TraceFrame("match3 0 solved");
        ASSERT_NE(won, -1) << output;
        EXPECT_GT(won, kMoveAt) << output;
    }
    static constexpr int kMoveAt = 820;
};

TEST_F(Match3Run, TheClassicLevelIsWonWithASwapReadFromTheBoardAndItsBoardCollapses) {
    std::string first;
    const std::vector<std::string> rows = OpenAndLeave(0, &first);
    ASSERT_EQ(rows.size(), 8u) << output;
    EXPECT_NE(first.find(" type 0 "), std::string::npos) << first;
    const std::optional<TMatch3Swap> swap = FindMatch3Swap(rows);
    ASSERT_TRUE(swap.has_value()) << first;
    // The first chip of the swap is chosen, the second one swapped in.
    ContinueAndWin(first, Line(kMoveAt, "click", Match3CellX(swap->c1), Match3CellY(swap->r1)) +
                              Line(kMoveAt + 10, "click", Match3CellX(swap->c2), Match3CellY(swap->r2)));
    // Play goes on for 1.2 s of the level's end, then the chips drain and the board collapses.
    bool collapsed = false;
    for (const std::string& line : Lines("match3 0 "))
        collapsed = collapsed || line.find(" collapsing ") != std::string::npos;
    EXPECT_TRUE(collapsed) << output;
}

// The board a run deals comes from the generator its environment seeds: a run with the same seed deals
// the same board, one with another seed another board.
TEST_F(Match3Run, TheRunsSeedDealsTheBoard) {
    const std::string open = std::string(kOntoTheMap) + Line(560, "click", SpotX(0), SpotY(0));
    std::vector<std::string> boards;
    for (const long seed : {kRandomSeed, kRandomSeed, kRandomSeed + 1}) {
        // A new player every time: the first start's dialog, no saved board.
        std::filesystem::remove_all(home / "data");
        std::filesystem::create_directories(home / "data");
        ASSERT_EQ(Run(Script(open) + "QEL_RANDOM_SEED=" + std::to_string(seed) + " QEL_MAX_FRAMES=720"), 0)
            << output;
        int playing = -1;
        const std::string first = FirstInPlay(&playing);
        ASSERT_EQ(ParseMatch3Board(first).rows.size(), 8u) << output;
        boards.push_back(first);
    }
    EXPECT_EQ(boards[1], boards[0]) << "the same seed, the same board";
    EXPECT_NE(ParseMatch3Board(boards[2]).rows, ParseMatch3Board(boards[0]).rows) << "another seed";
}

// A new player's first swap level: a while into play the card of the board's own play comes up, not the
// hidden-object game's.
TEST_F(Match3Run, TheClassicLevelShowsTheCardOfItsOwnPlay) {
    const std::string open = std::string(kOntoTheMap) + Line(560, "click", SpotX(0), SpotY(0));
    ASSERT_EQ(Run(Script(open) + "QEL_MAX_FRAMES=900"), 0) << output;
    int playing = -1;
    ASSERT_FALSE(FirstInPlay(&playing).empty()) << output;
    const int card = TraceFrame("tutorial card Match three");
    ASSERT_NE(card, -1) << output;
    EXPECT_GT(card, playing + 60) << "after a while of play\n" << output;
    EXPECT_EQ(TraceFrame("shown tutorial_splash"), card) << output;
    EXPECT_EQ(output.find("tutorial card Hidden things"), std::string::npos) << output;
}

TEST_F(Match3Run, TheGroupLevelIsWonByClickingAGroupReadFromTheBoard) {
    std::string first;
    const std::vector<std::string> rows = OpenAndLeave(1, &first);
    ASSERT_EQ(rows.size(), 8u) << output;
    EXPECT_NE(first.find(" type 1 "), std::string::npos) << "the level's only offered type\n" << first;
    const std::optional<std::pair<int, int>> group = FindMatch3Group(rows);
    ASSERT_TRUE(group.has_value()) << first;
    ContinueAndWin(first,
                   Line(kMoveAt, "move", Match3CellX(group->first), Match3CellY(group->second)) +
                       Line(kMoveAt + 10, "click", Match3CellX(group->first), Match3CellY(group->second)));
}

// The second match-3 game's level (the spot at (479, 574)): it opens with its chips gliding in from the
// picture's corners and fading in; the menu opened in the middle of the fade stops it, and Resume lets it go
// on from where it stood. The player leaves; Continue brings the saved board back, a swap read from it (not
// through the holes, gaps and the two cells whose chips cannot be taken) wins the level, and the hint
// button, off while the level is played, comes on.
TEST_F(Match3Run, TheSecondGameStandsStillUnderTheMenuAndIsWonWithASwapReadFromTheBoard) {
    const int spotX = 479 + 32, spotY = 574 + 32;
    const int menu = 700, resume = 740, leave = 900;
    const std::string open = std::string(kOntoTheMap) + Line(560, "click", spotX, spotY) +
                             Line(menu, "click", 992, 680) + Line(resume, "click", 432, 404) + Leave(leave);
    ASSERT_EQ(Run(Script(open) + "QEL_MAX_FRAMES=" + std::to_string(leave + 140)), 0) << output;
    const int opened = TraceFrame("dialog menu_dialog");
    ASSERT_GE(opened, menu) << output;
    int closed = -1;
    for (int n = 0; closed <= opened && n < 10; ++n)
        closed = TraceFrame("dialog none", n);
    ASSERT_GT(closed, opened + 20) << output;
    // The fade's value on the last line before the menu and on the first line after it: the fade went on
    // by a frame or two, not by the 40 frames the menu stood open.
    int before = -1, after = -1, during = 0;
    {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("match3 0 ", 0) != 0 || line.find(" fade ") == std::string::npos)
                continue;
            const int frame = std::atoi(line.c_str() + line.find(" (frame ") + 8);
            const int fade = std::atoi(line.c_str() + line.find(" fade ") + 6);
            if (frame <= opened)
                before = fade;
            else if (frame < closed)
                ++during;
            else if (after == -1)
                after = fade;
        }
    }
    EXPECT_EQ(during, 0) << "nothing moves under the menu\n" << output;
    ASSERT_GT(before, 0) << "the menu opens while the chips fade in\n" << output;
    ASSERT_LT(before, 255) << output;
    EXPECT_GT(after, before) << output;
    EXPECT_LE(after - before, 6) << output;

    // The board as it was left, from its last line in play.
    std::string last;
    for (const std::string& line : Lines("match3 0 phase 0 "))
        if (line.find(" hint ") != std::string::npos)
            last = line;
    ASSERT_FALSE(last.empty()) << output;
    EXPECT_NE(last.find(" type 0 "), std::string::npos) << last;
    EXPECT_NE(last.find(" hint 4 "), std::string::npos) << "no hint while the level is played\n" << last;
    const std::vector<std::string> rows = ParseMatch3Board(last).rows;
    ASSERT_EQ(rows.size(), 8u) << last;
    // The holes and gaps hold no chip; the chips of the two cells of "alpha_matrix" cannot be taken.
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{7, 0}, std::pair{0, 7}, std::pair{7, 7}})
        EXPECT_EQ(rows[row][column], '.') << last;
    const std::optional<TMatch3Swap> swap = FindMatch3Swap(rows, {{0, 3}, {7, 3}});
    ASSERT_TRUE(swap.has_value()) << last;

    ASSERT_EQ(Run(Script(std::string(kContinue) +
                         Line(kMoveAt, "click", Match3CellX(swap->c1), Match3CellY(swap->r1)) +
                         Line(kMoveAt + 10, "click", Match3CellX(swap->c2), Match3CellY(swap->r2))) +
                  "QEL_MAX_FRAMES=" + std::to_string(kMoveAt + 200)),
              0)
        << output;
    const int won = TraceFrame("match3 0 solved");
    ASSERT_NE(won, -1) << output;
    EXPECT_GT(won, kMoveAt) << output;
    bool hinted = false;
    {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("match3 0 phase ", 0) == 0 && line.find(" hint 0 ") != std::string::npos &&
                std::atoi(line.c_str() + line.find(" (frame ") + 8) >= won)
                hinted = true;
    }
    EXPECT_TRUE(hinted) << "the hint button comes on with the win\n" << output;
}

// The frame of the first trace line of the game after `from` whose board has all its chips again (no
// empty cell, no chip going) after one that had not; -1 when the board never fills up again.
int RefilledAfter(const std::string& output, int from) {
    std::istringstream lines(output);
    bool gaps = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("match3 0 phase ", 0) != 0)
            continue;
        const int frame = std::atoi(line.c_str() + line.find(" (frame ") + 8);
        if (frame < from)
            continue;
        const std::string board =
            line.substr(line.find(" board ") + 7, line.find(" (frame ") - line.find(" board ") - 7);
        const bool open = board.find_first_of(".*") != std::string::npos;
        if (open)
            gaps = true;
        else if (gaps)
            return frame;
    }
    return -1;
}

// The classic level's winning swap played with Z held: without "cheats_on" the chips fall as ever and the
// board fills up again at once; with it, Z slows the falls to a crawl and the board stays open for the
// rest of the run. The player's data is put back between the two runs so both continue the same board.
TEST_F(Match3Run, ZSlowsTheFallsOfTheFirstGameOnlyInACheatRun) {
    std::string first;
    const std::vector<std::string> rows = OpenAndLeave(0, &first);
    ASSERT_EQ(rows.size(), 8u) << output;
    const std::optional<TMatch3Swap> swap = FindMatch3Swap(rows);
    ASSERT_TRUE(swap.has_value()) << first;
    const std::filesystem::path saved = home / "saved_data";
    std::filesystem::copy(home / "data", saved, std::filesystem::copy_options::recursive);
    const std::string moves = std::string(kContinue) + std::to_string(kMoveAt - 20) + " keydown z\n" +
                              Line(kMoveAt, "click", Match3CellX(swap->c1), Match3CellY(swap->r1)) +
                              Line(kMoveAt + 10, "click", Match3CellX(swap->c2), Match3CellY(swap->r2));
    const std::string frames = "QEL_MAX_FRAMES=" + std::to_string(kMoveAt + 300);
    int refilled[2] = {-1, -1};
    for (int cheats : {0, 1}) {
        std::filesystem::remove_all(home / "data");
        std::filesystem::copy(saved, home / "data", std::filesystem::copy_options::recursive);
        ASSERT_EQ(Run(Script(moves) + frames, cheats ? "cheats_on" : ""), 0) << output;
        int again = -1;
        ASSERT_EQ(FirstInPlay(&again), first) << "the saved board comes back\n" << output;
        refilled[cheats] = RefilledAfter(output, kMoveAt + 10);
        if (!cheats) {
            EXPECT_NE(TraceFrame("match3 0 solved"), -1) << output;
        }
    }
    EXPECT_NE(refilled[0], -1) << "Z alone does not slow the falls";
    EXPECT_LT(refilled[0], kMoveAt + 150);
    EXPECT_EQ(refilled[1], -1) << "in a cheat run the falls crawl while Z is held";
}

// The second game's level: once its chips have faded in, holding Ctrl fades them out to show the cells,
// and letting it go brings them back.
TEST_F(Match3Run, CtrlFadesTheSecondGamesChipsOutWhileItIsHeld) {
    const int spotX = 479 + 32, spotY = 574 + 32;
    const int down = 1060, up = 1100, leave = 1260;
    const std::string script = std::string(kOntoTheMap) + Line(560, "click", spotX, spotY) +
                               std::to_string(down) + " keydown ctrl\n" + std::to_string(up) +
                               " keyup ctrl\n" + Leave(leave);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(leave + 140)), 0) << output;
    int before = -1, lowest = 255, after = -1;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("match3 0 ", 0) != 0 || line.find(" fade ") == std::string::npos)
            continue;
        const int frame = std::atoi(line.c_str() + line.find(" (frame ") + 8);
        const int fade = std::atoi(line.c_str() + line.find(" fade ") + 6);
        if (frame < down)
            before = fade;
        else if (frame <= up + 2)
            lowest = std::min(lowest, fade);
        else if (frame < leave)
            after = fade;
    }
    EXPECT_EQ(before, 255) << "the chips have faded in\n" << output;
    EXPECT_LT(lowest, 130) << "Ctrl fades them out\n" << output;
    EXPECT_EQ(after, 255) << "and they come back\n" << output;
}

// The second game's level left alone: six seconds into play, a ring shows around each of two neighbouring
// cells for three seconds, and they are a move: their chips swapped make a run of three on the board the
// trace printed. Nothing else on the board changes, and once the three seconds are over the board looks as it
// did before.
TEST_F(Match3Run, TheSecondGameShowsAnIdlePlayerAMoveThatMakesARun) {
    const int spotX = 479 + 32, spotY = 574 + 32;
    // The board is in play from about frame 690: the ring shows from about 990 to 1140.
    const int before = 960;
    const int during[] = {1010, 1040, 1070, 1100};
    const int after = 1200;
    std::string shots = std::to_string(before) + "," + std::to_string(after);
    for (int frame : during)
        shots += "," + std::to_string(frame);
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + Line(560, "click", spotX, spotY)) +
                  "QEL_SCREENSHOTS=" + shots + " QEL_MAX_FRAMES=" + std::to_string(after + 10)),
              0)
        << output;
    int ready = -1;
    ASSERT_FALSE(FirstInPlay(&ready).empty()) << output;
    ASSERT_LT(ready, before) << output;
    // The board at rest before the hint.
    std::string board;
    {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("match3 0 phase 0 ", 0) == 0 && line.find(" rest ") != std::string::npos &&
                std::atoi(line.c_str() + line.find(" (frame ") + 8) < before)
                board = line;
    }
    const std::vector<std::string> rows = ParseMatch3Board(board).rows;
    ASSERT_EQ(rows.size(), 8u) << output;

    // How much a cell's picture differs between two shots: the mean change of brightness over the cell.
    auto change = [](const TScreenshot& a, const TScreenshot& b, int column, int row) {
        long sum = 0, n = 0;
        int r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
        for (int y = 1; y < 56; y += 2)
            for (int x = 1; x < 56; x += 2) {
                const int px = Match3CellX(column) - 28 + x, py = Match3CellY(row) - 28 + y;
                if (a.Pixel(px, py, &r1, &g1, &b1) && b.Pixel(px, py, &r2, &g2, &b2)) {
                    sum +=
                        std::abs((r1 * 299 + g1 * 587 + b1 * 114) - (r2 * 299 + g2 * 587 + b2 * 114)) / 1000;
                    ++n;
                }
            }
        return n ? static_cast<int>(sum / n) : 0;
    };
    const TScreenshot still = Shot(before), over = Shot(after);
    std::vector<std::pair<int, int>> ringed;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            int most = 0;
            for (int frame : during)
                most = std::max(most, change(still, Shot(frame), column, row));
            if (most > 12)
                ringed.emplace_back(column, row);
            EXPECT_LE(change(still, over, column, row), 4) << column << ", " << row << " after the hint";
        }
    ASSERT_EQ(ringed.size(), 2u) << board;
    const auto [c1, r1] = ringed[0];
    const auto [c2, r2] = ringed[1];
    EXPECT_EQ(std::abs(c1 - c2) + std::abs(r1 - r2), 1) << "neighbours";
    std::vector<std::string> swapped = rows;
    std::swap(swapped[r1][c1], swapped[r2][c2]);
    EXPECT_TRUE(Match3RunThrough(swapped, c1, r1) || Match3RunThrough(swapped, c2, r2))
        << "the hinted swap makes a run\n"
        << board;
}

} // namespace
