// The whole demo played through by the real program: from a first start (a new player named in its
// dialog) through the rooms to the final dialog, the program quitting and starting again twice on the way.
// The play lives in a file of the repository (playthrough/demo.play), read here and composed into one
// input script per program run:
//   run                      a program run starts (on the user data the runs before left)
//   segment <name> <frames>  a part of the play; the event lines after it count their frames from its
//                            start, and the next segment starts <frames> later
//   <frame> <verb> <args>    an input-script event (see docs/shell.md), its frame within the segment
//   <frame> swap3 [c,r ...]  a swap on a match-3 board the run before left in play, read from that run's
//                            trace (its last board in play): the first swap of two neighbours that makes
//                            a run of three, never moving the cells listed; two clicks, 10 frames apart
//   <frame> group3           a click on a group of three or more like chips joined side by side, on the
//                            board the run before left in play (the pointer rests on it 10 frames first)
//   expect <trace line>      the trace prints that line within the segment
// A won room that ends is marked on the location map, and after each restart marked again from the saved
// game. Match-3 levels deal their boards at random: a level left in play at the end of a run is won in the
// next one with a move read from the board the trace showed.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TExpect {
    std::string text;
    int from = 0, to = 0; // the segment's frames, [from, to)
    std::string segment;
    int line = 0;
};

// An input line of a run, or a move worked out from the board the run before left: a swap (never moving
// the cells listed) or a group click.
struct TEvent {
    int frame = 0;
    std::string line;
    bool swap = false;
    bool group = false;
    std::vector<std::pair<int, int>> fixed;
};

struct TRun {
    std::vector<TEvent> events;
    int frames = 0;
    std::vector<TExpect> expects;
};

// The match-3 board: cells of 56 from the corner (288, 120).
int CellX(int column) {
    return 288 + 56 * column + 28;
}
int CellY(int row) {
    return 120 + 56 * row + 28;
}

// The rows of the last board in play ("match3 0 phase 0 ... board <row>/<row>/...") a run's trace shows.
std::vector<std::string> LastBoardInPlay(const std::string& output) {
    std::istringstream lines(output);
    std::string last;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("match3 0 phase 0 ", 0) == 0 && line.find(" board ") != std::string::npos)
            last = line.substr(0, line.find(" (frame "));
    std::vector<std::string> rows;
    if (last.empty())
        return rows;
    std::istringstream cells(last.substr(last.find(" board ") + 7));
    for (std::string row; std::getline(cells, row, '/');)
        rows.push_back(row);
    return rows;
}

// Whether the rows hold a run of three like chips through the cell (holes '.' and marked cells never
// count).
bool RunThrough(const std::vector<std::string>& rows, int c, int r) {
    const char k = rows[r][c];
    if (k == '.' || k == '*' || k == '#' || k == '?')
        return false;
    auto same = [&](int cc, int rr) {
        return rr >= 0 && rr < static_cast<int>(rows.size()) && cc >= 0 &&
               cc < static_cast<int>(rows[rr].size()) && rows[rr][cc] == k;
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

// A move then a click on a cell of the first group (left to right, top to bottom) of at least three like
// chips joined side by side; empty when the board has none.
std::string GroupLines(const std::vector<std::string>& rows, const TEvent& event) {
    const int h = static_cast<int>(rows.size());
    const std::string still = ".*#?";
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            if (still.find(rows[r][c]) != std::string::npos)
                continue;
            std::vector<std::pair<int, int>> open{{c, r}}, seen{{c, r}};
            while (!open.empty()) {
                const auto [oc, orow] = open.back();
                open.pop_back();
                for (const auto& [dc, dr] :
                     {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nc = oc + dc, nr = orow + dr;
                    if (nr < 0 || nr >= h || nc < 0 || nc >= static_cast<int>(rows[nr].size()) ||
                        rows[nr][nc] != rows[r][c] ||
                        std::find(seen.begin(), seen.end(), std::pair{nc, nr}) != seen.end())
                        continue;
                    seen.push_back({nc, nr});
                    open.push_back({nc, nr});
                }
            }
            if (seen.size() >= 3) {
                const std::string at = " " + std::to_string(CellX(c)) + " " + std::to_string(CellY(r)) + "\n";
                return std::to_string(event.frame) + " move" + at + std::to_string(event.frame + 10) +
                       " click" + at;
            }
        }
    return std::string();
}

// The first swap of two neighbours (left to right, top to bottom) that makes a run, as two clicks; empty
// when the board has none.
std::string SwapLines(std::vector<std::string> rows, const TEvent& event) {
    for (const auto& [c, r] : event.fixed)
        if (r >= 0 && r < static_cast<int>(rows.size()) && c >= 0 && c < static_cast<int>(rows[r].size()))
            rows[r][c] = '#';
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int c2 = c + dc, r2 = r + dr;
                if (r2 >= static_cast<int>(rows.size()) || c2 >= static_cast<int>(rows[r2].size()))
                    continue;
                const std::string still = ".*#?";
                if (still.find(rows[r][c]) != std::string::npos ||
                    still.find(rows[r2][c2]) != std::string::npos)
                    continue;
                std::vector<std::string> next = rows;
                std::swap(next[r][c], next[r2][c2]);
                if (next[r][c] != next[r2][c2] && (RunThrough(next, c, r) || RunThrough(next, c2, r2)))
                    return std::to_string(event.frame) + " click " + std::to_string(CellX(c)) + " " +
                           std::to_string(CellY(r)) + "\n" + std::to_string(event.frame + 10) + " click " +
                           std::to_string(CellX(c2)) + " " + std::to_string(CellY(r2)) + "\n";
            }
    return std::string();
}

// The runs of a play file; false with the reason for a line it cannot read.
bool ReadPlay(const fs::path& file, std::vector<TRun>* runs, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = "cannot read " + file.string();
        return false;
    }
    std::string segment;
    int start = 0, length = 0, number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (first == "run") {
            runs->emplace_back();
            start = length = 0;
            segment.clear();
            continue;
        }
        if (runs->empty()) {
            *error = where + "an event before the first run";
            return false;
        }
        TRun& run = runs->back();
        if (first == "segment") {
            int frames = 0;
            if (!(words >> segment >> frames) || frames <= 0) {
                *error = where + "a segment needs a name and a length";
                return false;
            }
            start += length;
            length = frames;
            run.frames = start + length;
            continue;
        }
        if (segment.empty()) {
            *error = where + "an event outside a segment";
            return false;
        }
        if (first == "expect") {
            std::string text;
            std::getline(words >> std::ws, text);
            run.expects.push_back({text, start, start + length, segment, number});
            continue;
        }
        char* end = nullptr;
        const long frame = std::strtol(first.c_str(), &end, 10);
        if (*end != '\0' || frame < 0 || frame >= length) {
            *error = where + "an event needs a frame inside its segment";
            return false;
        }
        TEvent event;
        event.frame = start + static_cast<int>(frame);
        std::string verb;
        if (words >> verb && verb == "group3") {
            event.group = true;
        } else if (verb == "swap3") {
            event.swap = true;
            int c = 0, r = 0;
            char comma = 0;
            while (words >> c >> comma >> r && comma == ',')
                event.fixed.emplace_back(c, r);
            if (!words.eof()) {
                *error = where + "swap3 takes cells as column,row";
                return false;
            }
        } else {
            std::string rest;
            std::getline(words, rest);
            event.line = std::to_string(event.frame) + " " + verb + rest + "\n";
        }
        run.events.push_back(event);
    }
    return true;
}

class DemoPlayThrough : public GameRunTest {
protected:
    // Whether a trace line reading exactly the text comes within [from, to).
    bool TracedWithin(const std::string& text, int from, int to) const {
        for (int n = 0;; ++n) {
            const int frame = TraceFrame(text, n);
            if (frame == -1 || frame >= to)
                return false;
            if (frame >= from)
                return true;
        }
    }
};

TEST_F(DemoPlayThrough, FromAFirstStartToTheFinalDialogWithTwoRestarts) {
    std::vector<TRun> runs;
    std::string error;
    ASSERT_TRUE(ReadPlay(QEL_PLAY_FILE, &runs, &error)) << error;
    // A first start and two restarts.
    ASSERT_EQ(runs.size(), 3u);
    for (size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE("run " + std::to_string(r + 1));
        const TRun& run = runs[r];
        ASSERT_FALSE(run.expects.empty()) << "a run that checks nothing";
        // The swaps are read from the board the run before left.
        const std::vector<std::string> board = LastBoardInPlay(output);
        std::string script;
        for (const TEvent& event : run.events) {
            if (!event.swap && !event.group) {
                script += event.line;
                continue;
            }
            const std::string move = event.swap ? SwapLines(board, event) : GroupLines(board, event);
            ASSERT_FALSE(move.empty()) << "no move on the board the run before left\n" << output;
            script += move;
        }
        ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(run.frames)), 0) << output;
        for (const TExpect& expect : run.expects)
            EXPECT_TRUE(TracedWithin(expect.text, expect.from, expect.to))
                << "line " << expect.line << ", segment " << expect.segment << ": \"" << expect.text
                << "\" between frames " << expect.from << " and " << expect.to << "\n"
                << output;
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    }
}

} // namespace
