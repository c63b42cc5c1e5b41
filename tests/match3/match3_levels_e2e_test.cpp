// The match-3 levels played through to their wins in the running program: a new player opens a level's
// spot on the location map (tools/match3gen/match3gen.py) and the test plays it while the program runs.
// Each time the board rests, the test reads it from the trace (chips by kind, layers left, the gun's chip),
// works out a move of the level's game type that serves its goal and sends it; the levels are won by
// their own rules, whatever chips the generator dealt.
#include "fixtures/followed_run.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// From a new profile onto the location map.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The board: cells of 56 from the corner (288, 120); the level spots along y 688 from x 100, 76 apart.
const int kCell = 56;
const int kCorner[2] = {288, 120};
int CellX(int column) {
    return kCorner[0] + kCell * column + kCell / 2;
}
int CellY(int row) {
    return kCorner[1] + kCell * row + kCell / 2;
}
int SpotX(int level) {
    return 100 + 76 * level + 32;
}
const int kSpotY = 688 + 32;
// The restart splash's button, which deals the board again.
const int kDealAgain[2] = {262 + 230 + 20, 250 + 88 + 20};

std::string Line(int frame, const std::string& verb, int x, int y) {
    return "+" + std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) +
           "\n";
}

// One rest of the board as the trace tells it.
struct TBoard {
    bool read = false;
    int phase = -1, type = -1, turn = -1, score = 0, moves = 0;
    bool rest = false;
    char gun = '-';
    std::vector<std::string> layers, bonuses, rows;

    int Columns() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int Rows() const { return static_cast<int>(rows.size()); }
    bool Inside(int c, int r) const { return r >= 0 && r < Rows() && c >= 0 && c < Columns(); }
    char At(int c, int r) const { return Inside(c, r) ? rows[r][c] : '#'; }
    int LayersAt(int c, int r) const { return Inside(c, r) ? layers[r][c] - '0' : 0; }
    bool BonusAt(int c, int r) const {
        return Inside(c, r) && bonuses.size() == rows.size() && bonuses[r][c] == '1';
    }
};

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, '/');)
        parts.push_back(part);
    return parts;
}

TBoard ParseBoard(const std::string& line) {
    TBoard b;
    std::istringstream words(line);
    std::string word;
    words >> word >> word; // "match3 0"
    while (words >> word) {
        if (word == "phase")
            words >> b.phase;
        else if (word == "type")
            words >> b.type;
        else if (word == "turn")
            words >> b.turn;
        else if (word == "score")
            words >> b.score;
        else if (word == "moves")
            words >> b.moves;
        else if (word == "rest")
            b.rest = true;
        else if (word == "gun")
            words >> b.gun;
        else if (word == "layers" && words >> word)
            b.layers = Split(word);
        else if (word == "bonus" && words >> word)
            b.bonuses = Split(word);
        else if (word == "board" && words >> word)
            b.rows = Split(word);
    }
    b.read = !b.rows.empty() && b.layers.size() == b.rows.size();
    return b;
}

using TCells = std::vector<std::pair<int, int>>;
// What a move is worth to the level: the cells it clears (and the board after it, for the swap games).
using TWorth = std::function<int(const TBoard&, const TCells&)>;

// The cells of the runs of three or more like chips of the kinds that match.
TCells RunCells(const std::vector<std::string>& rows, const std::string& matching) {
    std::set<std::pair<int, int>> cells;
    const int h = static_cast<int>(rows.size()), w = h ? static_cast<int>(rows[0].size()) : 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w;) {
            int e = c;
            while (e < w && rows[r][e] == rows[r][c])
                ++e;
            if (e - c >= 3 && matching.find(rows[r][c]) != std::string::npos)
                for (int m = c; m < e; ++m)
                    cells.insert({m, r});
            c = e;
        }
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < h;) {
            int e = r;
            while (e < h && rows[e][c] == rows[r][c])
                ++e;
            if (e - r >= 3 && matching.find(rows[r][c]) != std::string::npos)
                for (int m = r; m < e; ++m)
                    cells.insert({c, m});
            r = e;
        }
    return TCells(cells.begin(), cells.end());
}

class Match3LevelRun : public FollowedRunTest {
protected:
    // The frame of the trace line that reads `text`, of frame `since` or later, once the program has printed
    // it; -1 when it ended or `frames` frames went by first.
    long WaitForLine(const std::string& text, long since, long frames = 3000) {
        for (;;) {
            const long frame = Probe();
            const long found = LineFrameSince(text, since);
            if (found != -1 || frame < 0 || frame > since + frames)
                return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Opens the level's spot once the map shows, and waits for its board to rest.
    TBoard OpenLevel(int spot) {
        if (WaitForLine("dialog global_map_dialog", level_start_) == -1)
            return TBoard();
        const long at = Send(Line(2, "click", SpotX(spot), kSpotY));
        level_start_ = at;
        return WaitForRest(at + 2);
    }

    // The board once it rests at a frame of `after` or later, or once the level is won; an unread board
    // when the program ended or the board did not rest within 3000 frames. A board that nothing refills
    // (`refilled` false) rests with empty cells.
    TBoard WaitForRest(long after, bool refilled = true) {
        for (;;) {
            const long frame = Probe();
            if (frame < 0 || frame > after + 3000)
                return TBoard();
            if (Won())
                return ParseBoard(LastLineBeforeRead(game_ + " phase ", level_start_));
            const TBoard b = ParseBoard(LastLineBeforeRead(game_ + " phase ", level_start_));
            if (frame >= after && b.read && b.rest && b.phase == 0) {
                bool settled = true;
                // The gun's board has empty cells; it rests once the gun holds its next chip.
                for (const std::string& row : b.rows)
                    settled = settled && row.find('*') == std::string::npos &&
                              (b.type == 4 ? b.gun != '-' : !refilled || row.find('.') == std::string::npos);
                if (settled)
                    return b;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return TBoard();
    }

    bool Won() const { return LineFrameSince(game_ + " solved", level_start_) != -1; }

    // Sends the move's lines and waits for the board to rest after the last of them (`length` frames on).
    TBoard Play(const std::string& lines, int length) {
        const long at = Send(lines);
        if (at < 0)
            return TBoard();
        return WaitForRest(at + length + 2);
    }

    // Plays moves chosen by `choose` until the level is won; false when no move could be found, the
    // program ended or the moves ran out.
    bool PlayToWin(TBoard b, const std::function<std::pair<std::string, int>(const TBoard&)>& choose,
                   int maxMoves = 120) {
        for (int move = 0; move < maxMoves; ++move) {
            if (Won())
                return true;
            if (!b.read)
                return false;
            const auto [lines, length] = choose(b);
            if (lines.empty()) {
                // No move: once its prompt finds none the game opens the restart splash, whose button
                // deals the board again.
                const std::vector<std::string> dead = b.rows;
                const long at = Probe();
                if (PressDealAgain(at) == -1)
                    return false;
                do
                    b = WaitForRest(at + 2);
                while (b.read && !Won() && b.rows == dead && Probe() < at + 4000);
                if (b.rows == dead)
                    return false;
                continue;
            }
            b = Play(lines, length);
        }
        return Won();
    }

    // Waits for the restart splash to open at frame `since` or later and presses its button; the frame
    // of the press, -1 when the splash did not open within 3000 frames.
    long PressDealAgain(long since) {
        const long open = WaitForLine("dialog restart_splash", since);
        if (open == -1)
            return -1;
        return Send(Line(2, "click", kDealAgain[0], kDealAgain[1]));
    }

    // A new player on the map opens the level's spot; its board once it rests.
    TBoard StartLevel(int spot) {
        if (!Start(kOntoTheMap, "QEL_MAX_FRAMES=40000"))
            return TBoard();
        return OpenLevel(spot);
    }

    // The won level's last board has no layer left; the level-end window's Continue, and the run ends.
    void ExpectLayersGone() {
        const long won = LineFrameSince(game_ + " solved", level_start_);
        ASSERT_NE(WaitForLine("dialog exit_splash", won), -1) << output;
        const TBoard last = ParseBoard(LastLineBeforeRead(game_ + " phase ", level_start_));
        ASSERT_EQ(last.layers.size(), 8u) << output;
        for (const std::string& row : last.layers)
            EXPECT_EQ(row, "00000000");
        EXPECT_EQ(Finish(), 0) << output;
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    }

    long level_start_ = 0;
    // The trace name of the game played: "match3" and its place among the sub-location's games.
    std::string game_ = "match3 0";
};

// ---- the moves of each game type ----

// Classic: the swap of two neighbours whose runs are worth most (the first of the best).
std::pair<std::string, int> ClassicMove(const TBoard& b, const std::string& matching, const TWorth& worth) {
    int best = -1;
    int bc1 = 0, br1 = 0, bc2 = 0, br2 = 0;
    for (int r = 0; r < b.Rows(); ++r)
        for (int c = 0; c < b.Columns(); ++c)
            for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int c2 = c + dc, r2 = r + dr;
                if (!b.Inside(c2, r2) || b.At(c, r) == b.At(c2, r2) ||
                    matching.find(b.At(c, r)) == std::string::npos ||
                    matching.find(b.At(c2, r2)) == std::string::npos || b.LayersAt(c, r) > 0 ||
                    b.LayersAt(c2, r2) > 0)
                    continue;
                TBoard next = b;
                std::swap(next.rows[r][c], next.rows[r2][c2]);
                const TCells run = RunCells(next.rows, matching);
                if (run.empty())
                    continue;
                const int value = worth(next, run);
                if (value > best) {
                    best = value;
                    bc1 = c, br1 = r, bc2 = c2, br2 = r2;
                }
            }
    if (best < 0)
        return {};
    return {Line(2, "click", CellX(bc1), CellY(br1)) + Line(12, "click", CellX(bc2), CellY(br2)), 13};
}

// Spend: a path through three joined like chips, the one worth most, drawn with the button held.
std::pair<std::string, int> PathMove(const TBoard& b, const std::string& matching, const TWorth& worth) {
    int best = -1;
    TCells bestPath;
    const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int r = 0; r < b.Rows(); ++r)
        for (int c = 0; c < b.Columns(); ++c) {
            const char k = b.At(c, r);
            if (matching.find(k) == std::string::npos)
                continue;
            for (const auto& [dc1, dr1] : steps)
                for (const auto& [dc2, dr2] : steps) {
                    const TCells path{{c, r}, {c + dc1, r + dr1}, {c + dc1 + dc2, r + dr1 + dr2}};
                    if (path[2] == path[0] || b.At(path[1].first, path[1].second) != k ||
                        b.At(path[2].first, path[2].second) != k)
                        continue;
                    const int value = worth(b, path);
                    if (value > best)
                        best = value, bestPath = path;
                }
        }
    if (best < 0)
        return {};
    std::string lines = Line(2, "down", CellX(bestPath[0].first), CellY(bestPath[0].second));
    lines += Line(8, "move", CellX(bestPath[1].first), CellY(bestPath[1].second));
    lines += Line(14, "move", CellX(bestPath[2].first), CellY(bestPath[2].second));
    lines += Line(20, "up", CellX(bestPath[2].first), CellY(bestPath[2].second));
    return {lines, 21};
}

// Stretch: a whole row or column (none of whose cells has layers) pulled along itself by whole cells; the
// pull whose runs are worth most. The pointer moves a quarter cell a frame.
std::pair<std::string, int> StretchMove(const TBoard& b, const std::string& matching, const TWorth& worth) {
    int best = -1, bestAxis = 0, bestLine = 0, bestShift = 0;
    for (int axis = 0; axis < 2; ++axis) {
        const int lines = axis == 1 ? b.Rows() : b.Columns();
        const int length = axis == 1 ? b.Columns() : b.Rows();
        for (int line = 0; line < lines; ++line) {
            bool draggable = true;
            for (int i = 0; i < length; ++i) {
                const int c = axis == 1 ? i : line, r = axis == 1 ? line : i;
                draggable =
                    draggable && b.LayersAt(c, r) == 0 && matching.find(b.At(c, r)) != std::string::npos;
            }
            if (!draggable)
                continue;
            for (int shift = -3; shift <= 4; ++shift) {
                if (shift == 0)
                    continue;
                TBoard next = b;
                for (int i = 0; i < length; ++i) {
                    const int to = ((i + shift) % length + length) % length;
                    const int c = axis == 1 ? i : line, r = axis == 1 ? line : i;
                    const int tc = axis == 1 ? to : line, tr = axis == 1 ? line : to;
                    next.rows[tr][tc] = b.rows[r][c];
                }
                const TCells run = RunCells(next.rows, matching);
                if (run.empty())
                    continue;
                const int value = worth(next, run);
                if (value > best)
                    best = value, bestAxis = axis, bestLine = line, bestShift = shift;
            }
        }
    }
    if (best < 0)
        return {};
    // Pressed on the line's middle cell, moved by whole cells in quarter-cell steps, released.
    const int x0 = bestAxis == 1 ? CellX(3) : CellX(bestLine);
    const int y0 = bestAxis == 1 ? CellY(bestLine) : CellY(3);
    std::string lines = Line(2, "down", x0, y0);
    const int steps = std::abs(bestShift) * 4;
    const int direction = bestShift > 0 ? 1 : -1;
    for (int s = 1; s <= steps; ++s) {
        const int d = direction * s * kCell / 4;
        lines += Line(3 + s, "move", bestAxis == 1 ? x0 + d : x0, bestAxis == 1 ? y0 : y0 + d);
    }
    const int end = 3 + steps;
    lines += Line(end + 4, "up", bestAxis == 1 ? x0 + direction * steps * kCell / 4 : x0,
                  bestAxis == 1 ? y0 : y0 + direction * steps * kCell / 4);
    return {lines, end + 5};
}

// Everything cleared is worth one; a cell with layers left is worth ten for each, and a cell under one
// (in the direction the chips fall) three: the chips above, the one on the layered cell among them, fall.
int LayersWorth(const TBoard& b, const TCells& cells) {
    int value = 0;
    for (const auto& [c, r] : cells) {
        value += 1 + 10 * b.LayersAt(c, r);
        for (int above = 0; above < r; ++above)
            value += b.LayersAt(c, above) > 0 ? 3 : 0;
    }
    return value;
}

TEST_F(Match3LevelRun, ThePathLevelIsWonByPathsThroughItsLayeredCells) {
    const TBoard b = StartLevel(2);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.type, 2) << "the level's only offered type";
    EXPECT_EQ(b.layers[3], "00123000") << "one, two and three layers";
    ASSERT_TRUE(PlayToWin(b, [](const TBoard& now) { return PathMove(now, "0123", LayersWorth); })) << output;
    ExpectLayersGone();
}

TEST_F(Match3LevelRun, TheLineLevelIsWonByPullingLinesIntoRunsOnItsLayeredCells) {
    const TBoard b = StartLevel(3);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.type, 3) << "the level's only offered type";
    EXPECT_EQ(b.layers[3], "00111000");
    ASSERT_TRUE(PlayToWin(b, [](const TBoard& now) { return StretchMove(now, "01234", LayersWorth); }))
        << output;
    ExpectLayersGone();
}

// The gun: a shot under a column flies up until the chip above stops it, and the chip goes with the like
// chips joined to it when they make three. The column where the gun's chip joins the most like chips.
std::pair<std::string, int> GunMove(const TBoard& b) {
    int best = -1, bestColumn = -1;
    for (int c = 0; c < b.Columns(); ++c) {
        int r = b.Rows() - 1;
        if (b.At(c, r) != '.')
            continue;
        while (b.Inside(c, r - 1) && b.At(c, r - 1) == '.')
            --r;
        TBoard next = b;
        next.rows[r][c] = b.gun;
        std::vector<std::pair<int, int>> open{{c, r}}, seen{{c, r}};
        while (!open.empty()) {
            const auto [oc, orow] = open.back();
            open.pop_back();
            for (const auto& [dc, dr] :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const std::pair<int, int> n{oc + dc, orow + dr};
                if (next.At(n.first, n.second) != b.gun ||
                    std::find(seen.begin(), seen.end(), n) != seen.end())
                    continue;
                seen.push_back(n);
                open.push_back(n);
            }
        }
        if (static_cast<int>(seen.size()) > best)
            best = static_cast<int>(seen.size()), bestColumn = c;
    }
    if (bestColumn < 0)
        return {};
    const int x = CellX(bestColumn), y = CellY(b.Rows() - 1);
    return {Line(2, "move", x, y) + Line(4, "click", x, y), 5};
}

TEST_F(Match3LevelRun, TheGunLevelIsWonByShotsIntoTheRowsHangingFromTheTop) {
    const TBoard b = StartLevel(4);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.type, 4) << "the level's only type";
    // The level's three rows came in at the top edge; the rest of the board waits for the gun.
    for (int r = 0; r < b.Rows(); ++r)
        EXPECT_EQ(b.rows[r].find('.') == std::string::npos, r < 3) << r << " " << b.rows[r];
    ASSERT_NE(b.gun, '-');
    ASSERT_TRUE(PlayToWin(b, GunMove, 40)) << output;
    EXPECT_EQ(Finish(), 0) << output;
    EXPECT_NE(TraceFrame("match3 0 solved"), -1) << output;
}

TEST_F(Match3LevelRun, TheRedChipsLevelIsWonByRunsOfRedChips) {
    const TBoard b = StartLevel(5);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.type, 0);
    EXPECT_FALSE(Won()) << "no red chip found yet\n" << output;
    // Runs of red (kind 0) are worth most.
    const auto choose = [](const TBoard& now) {
        return ClassicMove(now, "01234", [](const TBoard& next, const TCells& cells) {
            int value = 0;
            for (const auto& [c, r] : cells)
                value += next.At(c, r) == '0' ? 10 : 1;
            return value;
        });
    };
    ASSERT_TRUE(PlayToWin(b, choose)) << output;
    EXPECT_EQ(Finish(), 0) << output;
    EXPECT_NE(TraceFrame("match3 0 solved"), -1) << output;
}

TEST_F(Match3LevelRun, TheAcornLevelIsWonWhenTheAcornFallsOffTheBoard) {
    const TBoard b = StartLevel(6);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.rows[0][3], '5') << "the acorn starts on the top row";
    // Runs under the acorn, in its column, bring it down; runs elsewhere in the rows under it deal those
    // rows new chips, so that such a run turns up.
    const auto choose = [](const TBoard& now) {
        int acornColumn = -1, acornRow = -1;
        for (int r = 0; r < now.Rows(); ++r)
            for (int c = 0; c < now.Columns(); ++c)
                if (now.At(c, r) == '5')
                    acornColumn = c, acornRow = r;
        return ClassicMove(now, "01234", [&](const TBoard&, const TCells& cells) {
            int value = 0;
            for (const auto& [c, r] : cells)
                value += c == acornColumn && r > acornRow ? 10 : r > acornRow ? 3 : 1;
            return value;
        });
    };
    ASSERT_TRUE(PlayToWin(b, choose)) << output;
    EXPECT_EQ(Finish(), 0) << output;
    for (const std::string& row : ParseBoard(LastLineBeforeRead("match3 0 phase ")).rows)
        EXPECT_EQ(row.find('5'), std::string::npos) << "the acorn is gone";
}

// A level of twins: the chip of the first twin is walked over to the other, one swap at a time (the level's
// move limit keeps a swap that makes no run); side by side they go together.
std::pair<std::string, int> TwinMove(const TBoard& b) {
    int c1 = -1, r1 = -1, c2 = -1, r2 = -1;
    for (int r = 0; r < b.Rows(); ++r)
        for (int c = 0; c < b.Columns(); ++c) {
            if (b.At(c, r) == '5')
                c1 = c, r1 = r;
            if (b.At(c, r) == '6')
                c2 = c, r2 = r;
        }
    if (c1 < 0 || c2 < 0)
        return {};
    const int dc = c2 > c1 ? 1 : c2 < c1 ? -1 : 0, dr = r2 > r1 ? 1 : r2 < r1 ? -1 : 0;
    // Along the row first, then the column.
    const int tc = dc != 0 ? c1 + dc : c1, tr = dc != 0 ? r1 : r1 + dr;
    return {Line(2, "click", CellX(c1), CellY(r1)) + Line(12, "click", CellX(tc), CellY(tr)), 13};
}

TEST_F(Match3LevelRun, TheTwinsLevelIsWonWhenTheTwinsMeet) {
    const TBoard b = StartLevel(8);
    ASSERT_TRUE(b.read) << output;
    // The twins stand where the level puts them, and no other chip of theirs is dealt.
    EXPECT_EQ(b.At(1, 2), '5') << output;
    EXPECT_EQ(b.At(5, 5), '6') << output;
    int twins = 0;
    for (const std::string& row : b.rows)
        twins += static_cast<int>(std::count(row.begin(), row.end(), '5') +
                                  std::count(row.begin(), row.end(), '6'));
    EXPECT_EQ(twins, 2);
    ASSERT_TRUE(PlayToWin(b, TwinMove, 20)) << output;
    EXPECT_EQ(Finish(), 0) << output;
    const TBoard last = ParseBoard(LastLineBeforeRead("match3 0 phase "));
    for (const std::string& row : last.rows)
        EXPECT_EQ(row.find_first_of("56"), std::string::npos) << "the twins are gone";
}

// Everything cleared is worth one, a cell over a hidden bonus ten more.
int BonusWorth(const TBoard& b, const TCells& cells) {
    int value = 0;
    for (const auto& [c, r] : cells)
        value += 1 + (b.BonusAt(c, r) ? 10 : 0);
    return value;
}

TEST_F(Match3LevelRun, TheBonusLevelAndThenTheLevelOfEverythingAreWonInOneSpot) {
    const TBoard b = StartLevel(9);
    ASSERT_TRUE(b.read) << output;
    ASSERT_EQ(b.bonuses.size(), 8u) << output;
    EXPECT_EQ(b.bonuses[5], "01000010") << "the hidden bonuses";
    EXPECT_EQ(b.bonuses[7], "00010000");
    ASSERT_TRUE(PlayToWin(b, [](const TBoard& now) { return ClassicMove(now, "01234", BonusWorth); }))
        << output;
    const long won = LineFrameSince(game_ + " solved", level_start_);
    ASSERT_NE(WaitForLine("dialog exit_splash", won), -1) << output;
    for (const std::string& row : ParseBoard(LastLineBeforeRead(game_ + " phase ", level_start_)).bonuses)
        EXPECT_EQ(row, "00000000") << "every bonus found";

    // Continue: the spot's next level asks for its layered cell, its bonus and two red chips at once.
    game_ = "match3 1";
    level_start_ = Send(Line(2, "click", 512, 444));
    const TBoard next = WaitForRest(level_start_ + 2);
    ASSERT_TRUE(next.read) << output;
    EXPECT_EQ(next.LayersAt(3, 5), 1) << output;
    EXPECT_TRUE(next.BonusAt(5, 7)) << output;
    const auto worth = [](const TBoard& now, const TCells& cells) {
        int value = LayersWorth(now, cells) + BonusWorth(now, cells);
        for (const auto& [c, r] : cells)
            value += now.At(c, r) == '0' ? 5 : 0;
        return value;
    };
    ASSERT_TRUE(PlayToWin(next, [&](const TBoard& now) { return ClassicMove(now, "01234", worth); }))
        << output;
    EXPECT_EQ(Finish(), 0) << output;
    const TBoard last = ParseBoard(LastLineBeforeRead("match3 1 phase "));
    EXPECT_EQ(last.LayersAt(3, 5), 0) << output;
    EXPECT_FALSE(last.BonusAt(5, 7)) << output;
}

// The dead-ends level: a board of five by five that nothing refills (tools/match3gen/match3gen.py).
TEST_F(Match3LevelRun, ADeadBoardOpensTheRestartSplashAndIsDealtAgainWithAMove) {
    ASSERT_TRUE(Start(kOntoTheMap, "QEL_MAX_FRAMES=40000")) << output;
    ASSERT_NE(WaitForLine("dialog global_map_dialog", 0), -1) << output;
    level_start_ = Send(Line(2, "click", 860 + 32, 300 + 32));
    TBoard b = WaitForRest(level_start_ + 2, false);
    ASSERT_TRUE(b.read) << output;
    ASSERT_EQ(b.Rows(), 5);
    ASSERT_EQ(b.Columns(), 5);
    const auto anyRun = [](const TBoard&, const TCells& cells) { return static_cast<int>(cells.size()); };
    // Swaps until none is left; the emptied cells stay empty.
    int moves = 0;
    for (auto move = ClassicMove(b, "0123", anyRun); !move.first.empty();
         move = ClassicMove(b, "0123", anyRun)) {
        ASSERT_LT(++moves, 30) << output;
        const std::vector<std::string> before = b.rows;
        b = WaitForRest(Send(move.first) + move.second + 2, false);
        ASSERT_TRUE(b.read) << output;
        ASSERT_NE(b.rows, before) << "the swap made a run" << output;
    }
    int empty = 0;
    for (const std::string& row : b.rows)
        empty += static_cast<int>(std::count(row.begin(), row.end(), '.'));
    EXPECT_GE(empty, 3 * moves) << output;

    // With no move left the splash opens over the board: its frame and dark panel in the picture.
    const long dead = Probe();
    const long open = WaitForLine("dialog restart_splash", dead);
    ASSERT_NE(open, -1) << output;
    Send("+2 shot\n");
    // "shot frame<N>.jpg (frame F)": the picture is in the file once frame N has drawn.
    std::string shotFile;
    long shotFrame = -1;
    for (long now = Probe(); now != -1 && now < open + 600; now = Probe()) {
        const size_t at = output.find("\nshot frame", output.find("dialog restart_splash"));
        if (at != std::string::npos && shotFile.empty()) {
            shotFile = output.substr(at + 6, output.find(' ', at + 6) - (at + 6));
            shotFrame = std::atol(output.c_str() + at + 11);
        }
        if (shotFrame != -1 && now > shotFrame + 1)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(shotFile.empty()) << output;
    TScreenshot shot;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / shotFile, &shot)) << shotFile << output;
    const auto near = [&shot](int x, int y, int r, int g, int bl, int tolerance) {
        int pr = 0, pg = 0, pb = 0;
        if (!shot.Pixel(x, y, &pr, &pg, &pb))
            return false;
        return std::abs(pr - r) + std::abs(pg - g) + std::abs(pb - bl) <= tolerance;
    };
    EXPECT_TRUE(near(263, 300, 170, 140, 90, 45)) << "the splash's left frame";
    EXPECT_TRUE(near(760, 300, 170, 140, 90, 45)) << "the splash's right frame";
    // The board's bottom row lies under the panel, below its texts: dark brown, chips or not.
    for (int column = 0; column < 5; ++column)
        EXPECT_TRUE(near(CellX(column), CellY(4), 40, 30, 24, 45)) << column;

    // Its button deals the board again: the old board drains, the new one holds a chip on every cell
    // and a move, the counters start over.
    const long pressed = PressDealAgain(open);
    ASSERT_NE(pressed, -1) << output;
    EXPECT_NE(WaitForLine("dialog none", pressed), -1) << output;
    b = WaitForRest(pressed + 2, false);
    ASSERT_TRUE(b.read) << output;
    EXPECT_FALSE(LastLineBeforeRead(game_ + " phase 1 ", pressed).empty())
        << "the old board drained" << output;
    for (const std::string& row : b.rows)
        EXPECT_EQ(row.find_first_not_of("0123"), std::string::npos) << row;
    EXPECT_EQ(b.moves, 0);
    const auto again = ClassicMove(b, "0123", anyRun);
    ASSERT_FALSE(again.first.empty()) << "the new deal leaves a move" << output;

    // Play goes on on the new board.
    const TBoard after = WaitForRest(Send(again.first) + again.second + 2, false);
    ASSERT_TRUE(after.read) << output;
    int cleared = 0;
    for (const std::string& row : after.rows)
        cleared += static_cast<int>(std::count(row.begin(), row.end(), '.'));
    EXPECT_GE(cleared, 3) << output;
    EXPECT_EQ(Finish(), 0) << output;
}

} // namespace
