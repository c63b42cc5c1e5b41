// The swaps that complete a run on a grid of matching pieces.
#include "support/match_grid.h"

#include <map>

namespace {

class SwapFinder {
public:
    explicit SwapFinder(const TMatchGrid& grid) : g(grid) {}

    std::vector<TMatchSwap> Find() {
        if (g.run < 2 || !g.kind)
            return found;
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
        return column < 0 || row < 0 || column >= g.columns || row >= g.rows ? -1 : row * g.columns + column;
    }
    bool Swappable(int cell) const {
        return cell >= 0 && g.kind(cell) >= 0 && (!g.swappable || g.swappable(cell));
    }

    void Window(int column, int row, bool alongRow) {
        std::map<int, int> counts;
        for (int i = 0; i < g.run; ++i) {
            const int cell = alongRow ? Cell(column + i, row) : Cell(column, row + i);
            if (g.takesRuns && !g.takesRuns(cell))
                return;
            if (const int k = g.kind(cell); k >= 0)
                ++counts[k];
        }
        if (counts.size() != 2)
            return;
        for (const auto& [wanted, count] : counts)
            if (count == g.run - 1) {
                Complete(column, row, alongRow, wanted);
                return;
            }
    }

    void Complete(int column, int row, bool alongRow, int wanted) {
        for (int i = 0; i < g.run; ++i) {
            const int c = alongRow ? column + i : column;
            const int r = alongRow ? row : row + i;
            const int odd = Cell(c, r);
            if (g.kind(odd) == wanted || !Swappable(odd))
                continue;
            const bool first = i == 0, last = i == g.run - 1;
            if (alongRow) {
                Offer(odd, Cell(c, r - 1), wanted);
                Offer(odd, Cell(c, r + 1), wanted);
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
        if (Swappable(partner) && g.kind(partner) == wanted)
            found.push_back({odd, partner});
    }

    const TMatchGrid& g;
    std::vector<TMatchSwap> found;
};

} // namespace

std::vector<TMatchSwap> FindCompletingSwaps(const TMatchGrid& grid) {
    return SwapFinder(grid).Find();
}
