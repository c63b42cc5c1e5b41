// The planned falls of a match-3 cascade step: which cell's chip falls to which cell, and the cells that
// are already some chip's target. The planning fills and asks them for every chip on every step of a
// cascade and the finder asks them for every cell while chips fall, so both are tables by cell with the
// entries in one vector: a step allocates nothing once the board's size is known.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

// Source cell -> target cell, walked in source order. A cell below 0 is no cell and is never planned.
class TFallMoves {
public:
    using value_type = std::pair<int, int>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    bool empty() const { return moves.empty(); }
    size_t size() const { return moves.size(); }
    const_iterator begin() const { return moves.begin(); }
    const_iterator end() const { return moves.end(); }
    // 1 when the cell's chip has a planned fall, else 0.
    size_t count(int source) const {
        return source >= 0 && static_cast<size_t>(source) < target_of.size() && target_of[source] >= 0 ? 1
                                                                                                       : 0;
    }
    // The target planned for the cell; -1 for none.
    int TargetOf(int source) const { return count(source) ? target_of[source] : -1; }
    // Plans the cell's fall, or moves its planned target.
    void Set(int source, int target) {
        if (source < 0)
            return;
        if (static_cast<size_t>(source) >= target_of.size())
            target_of.resize(static_cast<size_t>(source) + 1, -1);
        auto at = std::lower_bound(moves.begin(), moves.end(), source,
                                   [](const value_type& move, int cell) { return move.first < cell; });
        if (at != moves.end() && at->first == source)
            at->second = target;
        else
            moves.insert(at, {source, target});
        target_of[source] = target;
    }
    void clear() {
        for (const value_type& move : moves)
            target_of[move.first] = -1;
        moves.clear();
    }
    friend bool operator==(const TFallMoves& plan, const std::map<int, int>& falls) {
        return std::equal(plan.begin(), plan.end(), falls.begin(), falls.end(),
                          [](const value_type& a, const std::pair<const int, int>& b) {
                              return a.first == b.first && a.second == b.second;
                          });
    }

private:
    std::vector<value_type> moves;
    // -1 for a cell without a planned fall.
    std::vector<int> target_of;
};

// A set of cells: a flag per cell and the list of the cells set. A cell below 0 is never in it.
class TCellSet {
public:
    bool empty() const { return members.empty(); }
    size_t size() const { return members.size(); }
    size_t count(int cell) const {
        return cell >= 0 && static_cast<size_t>(cell) < flags.size() && flags[cell] ? 1 : 0;
    }
    // True when the cell was not in the set before.
    bool insert(int cell) {
        if (cell < 0 || count(cell))
            return false;
        if (static_cast<size_t>(cell) >= flags.size())
            flags.resize(static_cast<size_t>(cell) + 1, 0);
        flags[cell] = 1;
        members.push_back(cell);
        return true;
    }
    void clear() {
        for (int cell : members)
            flags[cell] = 0;
        members.clear();
    }

private:
    std::vector<unsigned char> flags;
    std::vector<int> members;
};
