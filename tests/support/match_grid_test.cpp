// The swaps that complete a run on a grid of matching pieces: windows along rows and down columns, the
// partners across the line and beyond a window's end, the run length, and the cells and pieces the
// board's own rules leave out.
#include "support/match_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A grid from rows of letters: a letter is a piece of that kind, '.' a cell without one.
struct Letters {
    std::vector<std::string> rows;
    int Columns() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    char At(int cell) const { return rows[cell / Columns()][cell % Columns()]; }
};

TMatchGrid GridOf(const Letters& letters, int run = 3) {
    TMatchGrid grid;
    grid.columns = letters.Columns();
    grid.rows = static_cast<int>(letters.rows.size());
    grid.run = run;
    grid.kind = [letters](int cell) { return letters.At(cell) == '.' ? -1 : letters.At(cell) - 'a'; };
    return grid;
}

TEST(MatchGrid, EveryRunOfTheShortestLengthOrMoreIsFoundInLineOrder) {
    struct Case {
        const char* line; // a letter is a kind, '.' matches nothing
        int shortest;
        std::vector<std::pair<int, int>> runs; // (first, length)
    } cases[] = {
        {"aaabbbb", 3, {{0, 3}, {3, 4}}},
        {"aabbb.a", 3, {{2, 3}}},
        {"aa.aaa", 3, {{3, 3}}},
        {"aaaa", 5, {}},
        {"aaaaa", 5, {{0, 5}}},
        {"", 3, {}},
        {"...", 1, {}},
        {"abab", 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
    };
    for (const Case& c : cases) {
        const std::string line = c.line;
        std::vector<std::pair<int, int>> runs;
        ForEachRun(
            static_cast<int>(line.size()), c.shortest,
            [&](int i) {
                return line[static_cast<size_t>(i)] == '.' ? -1 : line[static_cast<size_t>(i)] - 'a';
            },
            [&](int first, int length) { runs.emplace_back(first, length); });
        EXPECT_EQ(runs, c.runs) << c.line << " at " << c.shortest;
    }
}

TEST(MatchGrid, TheOddPieceOfAWindowSwapsWithAPieceOfTheWantedKindBesideIt) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int run;
        std::vector<TMatchSwap> swaps;
    } cases[] = {
        {"from below", {"aab", "cda"}, 3, {{2, 5}}},
        {"beyond the window's end", {"aaba"}, 3, {{2, 3}}},
        {"before the window's start", {"abaa"}, 3, {{1, 0}}},
        {"down a column, from the side", {"ab", "ac", "ba"}, 3, {{4, 5}}},
        {"across the row before after, then down the column",
         {"cda", "aab", "dca"},
         3,
         {{5, 2}, {5, 8}, {5, 4}}},
        {"an empty cell in the window", {"a.ba"}, 3, {}},
        {"three kinds in the window", {"abca", "dddd"}, 3, {}},
        {"a run of four wanted", {"aaaba"}, 4, {{3, 4}}},
        {"a run of four cannot come from three", {"aaba"}, 4, {}},
        {"too narrow and too low", {"aa", "ab"}, 3, {}},
    };
    for (const Case& c : cases) {
        const std::vector<TMatchSwap> swaps = FindCompletingSwaps(GridOf({c.rows}, c.run));
        EXPECT_EQ(swaps, c.swaps) << c.what;
    }
}

TEST(MatchGrid, CellsWithoutRunsAndPiecesThatCannotMoveMakeNoSwap) {
    // a a b a: the b swaps with the last a, unless the board's rules leave out one of the cells.
    const Letters letters{{"aaba"}};
    struct Case {
        const char* what;
        int noRuns; // the cell no run may stand on, -1 for none
        int fixed;  // the cell whose piece cannot be swapped, -1 for none
        bool swap;
    } cases[] = {
        {"nothing left out", -1, -1, true},
        {"a cell of the window takes no run", 0, -1, false},
        {"the odd piece's cell takes no run", 2, -1, false},
        {"only the partner's cell takes no run", 3, -1, true},
        {"the odd piece cannot move", -1, 2, false},
        {"the partner cannot move", -1, 3, false},
        {"a piece of the run cannot move", -1, 0, true},
    };
    for (const Case& c : cases) {
        TMatchGrid grid = GridOf(letters);
        grid.takesRuns = [&c](int cell) { return cell != c.noRuns; };
        grid.swappable = [&c](int cell) { return cell != c.fixed; };
        const std::vector<TMatchSwap> swaps = FindCompletingSwaps(grid);
        const std::vector<TMatchSwap> expected =
            c.swap ? std::vector<TMatchSwap>{{2, 3}} : std::vector<TMatchSwap>{};
        EXPECT_EQ(swaps, expected) << c.what;
    }
}

TEST(MatchGrid, OnlyStraightNeighboursSwap) {
    struct Case {
        int column1, row1, column2, row2;
        bool neighbours;
    } cases[] = {
        {2, 3, 3, 3, true},  {3, 3, 2, 3, true},  {2, 3, 2, 4, true},  {2, 4, 2, 3, true},
        {2, 3, 2, 3, false}, {2, 3, 3, 4, false}, {2, 3, 4, 3, false}, {2, 3, 2, 5, false},
        {0, 0, -1, 0, true}, {5, 1, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AreGridNeighbours(c.column1, c.row1, c.column2, c.row2), c.neighbours)
            << c.column1 << "," << c.row1 << " and " << c.column2 << "," << c.row2;
}

} // namespace
