// The rules the match boards share (the match-3 games and the helper board beside a hidden-object scene): a
// grid of cells whose pieces match by kind, the runs along a line, and the swaps of two neighbouring pieces
// that complete a run.
#pragma once

#include <functional>
#include <vector>

// A grid of cells (cell = row * columns + column) as a board's rules see it.
struct TMatchGrid {
    int columns = 0;
    int rows = 0;
    // The shortest run.
    int run = 3;
    // The kind the piece on the cell matches by; -1 for a cell without a piece.
    std::function<int(int cell)> kind;
    // Whether a run may stand on the cell: a window of cells over one that may not holds no move. Null:
    // every cell may.
    std::function<bool(int cell)> takesRuns;
    // Whether the piece on the cell may be swapped. Null: every piece may.
    std::function<bool(int cell)> swappable;
};

// The runs along a line of `count` positions: found(first, length) is called for every run of at least
// `shortest` equal kinds, in line order. kindAt(i) is the kind at position i, -1 where nothing matches (which
// ends a run). Inline: the match-3 board walks every line of the board on every frame.
template <class KindAt, class Found>
void ForEachRun(int count, int shortest, KindAt&& kindAt, Found&& found) {
    int start = 0, length = 0, current = -1;
    for (int i = 0; i <= count; ++i) {
        const int k = i < count ? kindAt(i) : -1;
        if (k >= 0 && k == current) {
            ++length;
            continue;
        }
        if (current >= 0 && length >= shortest)
            found(start, length);
        current = k;
        start = i;
        length = k >= 0 ? 1 : 0;
    }
}

// Whether two cells, given by column and row, are straight neighbours: side by side in one row or one above
// the other in one column. Two pieces swap only so (a board may add ways of its own).
constexpr bool AreGridNeighbours(int column1, int row1, int column2, int row2) {
    const int dc = column1 > column2 ? column1 - column2 : column2 - column1;
    const int dr = row1 > row2 ? row1 - row2 : row2 - row1;
    return (dc == 1 && dr == 0) || (dc == 0 && dr == 1);
}

// A swap that completes a run: the piece on `cell` changes places with the piece on `partner`.
struct TMatchSwap {
    int cell = -1;
    int partner = -1;
    bool operator==(const TMatchSwap&) const = default;
};

// Every swap that completes a run. Windows of `run` cells are taken along each row (rows from the top,
// windows from the left), then down each column: a window whose cells all hold pieces of two kinds, one of
// them on every cell but one, is completed when the odd piece swaps with a piece of that kind beside it,
// across the line (the neighbour before it, then the one after) or, for the window's first and last cell,
// beyond the window's end. Both pieces of a swap must be swappable.
std::vector<TMatchSwap> FindCompletingSwaps(const TMatchGrid& grid);
