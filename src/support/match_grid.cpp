// The swaps that complete a run on a grid of matching pieces.
#include "support/match_grid.h"

namespace {

// Finds swaps by sliding a window of run cells along the rows and then down the columns. Find
// copies the callbacks' answers into arrays, Window picks out the windows that are one piece short
// of a run, Complete locates the odd cell and Offer records each neighbour that can fill it.
// Overlapping windows can report the same swap twice, as nothing removes duplicates. The grid is
// held by reference and must outlive the search.
class SwapFinder {
public:
    explicit SwapFinder(const TMatchGrid& grid) : g(grid) {}

    std::vector<TMatchSwap> Find() {
        // Calling an empty std::function throws, so a grid without kind ends here with no swaps.
        if (g.run < 2 || !g.kind || g.columns <= 0 || g.rows <= 0)
            return found;
        // The grid's answers are read once per cell: a window asks each of its cells again, and the
        // callbacks are the costly part of the search on a large board.
        const int cells = g.columns * g.rows;
        kinds.resize(static_cast<size_t>(cells));
        // Without takesRuns these ones stay, so runs may stand everywhere.
        runs.assign(static_cast<size_t>(cells), 1);
        swappable.assign(static_cast<size_t>(cells), 0);
        for (int cell = 0; cell < cells; ++cell) {
            kinds[static_cast<size_t>(cell)] = g.kind(cell);
            if (g.takesRuns)
                runs[static_cast<size_t>(cell)] = g.takesRuns(cell) ? 1 : 0;
        }
        // A cell without a piece is marked as not swappable before the callback is asked about it.
        for (int cell = 0; cell < cells; ++cell)
            swappable[static_cast<size_t>(cell)] =
                kinds[static_cast<size_t>(cell)] >= 0 && (!g.swappable || g.swappable(cell)) ? 1 : 0;
        // With 5 columns and a run of 3 the windows start at 0, 1 and 2; a line shorter than the
        // run has none.
        for (int row = 0; row < g.rows; ++row)
            for (int start = 0; start + g.run <= g.columns; ++start)
                Window(start, row, true);
        for (int column = 0; column < g.columns; ++column)
            for (int start = 0; start + g.run <= g.rows; ++start)
                Window(column, start, false);
        return found;
    }

private:
    int Cell(int column, int row) const {
        // Without the column check, column -1 of row 1 on a grid 5 wide would come out as cell 4,
        // the end of the row above.
        return column < 0 || row < 0 || column >= g.columns || row >= g.rows ? -1 : row * g.columns + column;
    }
    int Kind(int cell) const { return kinds[static_cast<size_t>(cell)]; }
    bool Swappable(int cell) const { return cell >= 0 && swappable[static_cast<size_t>(cell)] != 0; }

    void Window(int column, int row, bool alongRow) {
        // The window's kinds with their counts: a window of three kinds or more holds no move.
        int kind[2] = {-1, -1}, count[2] = {0, 0}, distinct = 0;
        for (int i = 0; i < g.run; ++i) {
            const int cell = alongRow ? Cell(column + i, row) : Cell(column, row + i);
            if (!runs[static_cast<size_t>(cell)])
                return;
            const int k = Kind(cell);
            // An empty cell adds to no count, which rules the window out later: A, A, B, empty
            // with a run of 4 gives A only 2 of the 3 needed.
            if (k < 0)
                continue;
            if (distinct > 0 && kind[0] == k) {
                ++count[0];
            } else if (distinct > 1 && kind[1] == k) {
                ++count[1];
            } else if (distinct < 2) {
                kind[distinct] = k;
                count[distinct] = 1;
                ++distinct;
            } else {
                return;
            }
        }
        if (distinct != 2)
            return;
        // The smaller kind is looked at first.
        const int first = kind[0] < kind[1] ? 0 : 1;
        // Both kinds can qualify only when the run is 2, with one piece each; then the smaller
        // kind alone is completed.
        for (const int j : {first, 1 - first})
            if (count[j] == g.run - 1) {
                Complete(column, row, alongRow, kind[j]);
                return;
            }
    }

    void Complete(int column, int row, bool alongRow, int wanted) {
        for (int i = 0; i < g.run; ++i) {
            const int c = alongRow ? column + i : column;
            const int r = alongRow ? row : row + i;
            const int odd = Cell(c, r);
            // This passes over the cells that already match and leaves the odd one, provided it
            // may move.
            if (Kind(odd) == wanted || !Swappable(odd))
                continue;
            const bool first = i == 0, last = i == g.run - 1;
            if (alongRow) {
                Offer(odd, Cell(c, r - 1), wanted);
                Offer(odd, Cell(c, r + 1), wanted);
                // Only an end cell has a neighbour on the line outside the window. For B, A, A in
                // columns 1 to 3, an A in column 0 can change places with the B.
                if (first)
                    Offer(odd, Cell(column - 1, r), wanted);
                if (last)
                    Offer(odd, Cell(column + g.run, r), wanted);
            } else {
                Offer(odd, Cell(c - 1, r), wanted);
                Offer(odd, Cell(c + 1, r), wanted);
                if (first)
                    Offer(odd, Cell(c, row - 1), wanted);
                if (last)
                    Offer(odd, Cell(c, row + g.run), wanted);
            }
        }
    }

    void Offer(int odd, int partner, int wanted) {
        // Swappable must come first: it turns down the -1 of a cell off the grid, which Kind would
        // use as an index.
        if (Swappable(partner) && Kind(partner) == wanted)
            found.push_back({odd, partner});
    }

    const TMatchGrid& g;
    std::vector<TMatchSwap> found;
    std::vector<int> kinds;
    std::vector<unsigned char> runs, swappable;
};

} // namespace

std::vector<TMatchSwap> FindCompletingSwaps(const TMatchGrid& grid) {
    return SwapFinder(grid).Find();
}
