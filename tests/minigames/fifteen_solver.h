// The clicks that bring a shuffled board of sixteen slots home by sliding tiles into the blank (tile 15),
// for the end-to-end runs that play the sliding games.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <queue>
#include <utility>
#include <vector>

// The fifteen's board as a line of 16 slots: the blank (tile 15) takes the place of a tile one or four
// slots away. The slots clicked to bring every tile home: tile k is brought to slot k with the slots
// below k left alone, one after the other up to tile 9; the last six slots are then solved together.
inline std::vector<int> FifteenClicks(std::array<int, 16> board) {
    std::vector<int> clicks;
    auto blankOf = [&] {
        return static_cast<int>(std::find(board.begin(), board.end(), 15) - board.begin());
    };
    auto neighbours = [](int slot, int low) {
        std::vector<int> out;
        for (int d : {slot - 4, slot - 1, slot + 1, slot + 4})
            if (d >= low && d < 16)
                out.push_back(d);
        return out;
    };
    auto play = [&](int slot) {
        const int blank = blankOf();
        std::swap(board[static_cast<size_t>(slot)], board[static_cast<size_t>(blank)]);
        clicks.push_back(slot);
    };
    for (int k = 0; k < 10; ++k) {
        // Breadth-first over (blank, tile k) with the slots below k fixed.
        const int tile = static_cast<int>(std::find(board.begin(), board.end(), k) - board.begin());
        std::map<std::pair<int, int>, std::pair<std::pair<int, int>, int>> from;
        std::queue<std::pair<int, int>> open;
        const std::pair<int, int> start{blankOf(), tile};
        from[start] = {start, -1};
        open.push(start);
        std::pair<int, int> goal{-1, -1};
        while (!open.empty()) {
            const auto state = open.front();
            open.pop();
            if (state.second == k) {
                goal = state;
                break;
            }
            for (int d : neighbours(state.first, k)) {
                const std::pair<int, int> next{d, state.second == d ? state.first : state.second};
                if (!from.count(next)) {
                    from[next] = {state, d};
                    open.push(next);
                }
            }
        }
        std::vector<int> path;
        for (auto s = goal; s != start; s = from[s].first)
            path.push_back(from[s].second);
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            play(*it);
    }
    // The last six slots: breadth-first over their whole arrangement.
    std::map<std::array<int, 16>, std::pair<std::array<int, 16>, int>> from;
    std::queue<std::array<int, 16>> open;
    from[board] = {board, -1};
    open.push(board);
    std::array<int, 16> goal{};
    for (int k = 0; k < 16; ++k)
        goal[static_cast<size_t>(k)] = k;
    while (!open.empty() && !from.count(goal)) {
        const auto state = open.front();
        open.pop();
        const int blank = static_cast<int>(std::find(state.begin(), state.end(), 15) - state.begin());
        for (int d : neighbours(blank, 10)) {
            auto next = state;
            std::swap(next[static_cast<size_t>(d)], next[static_cast<size_t>(blank)]);
            if (!from.count(next)) {
                from[next] = {state, d};
                open.push(next);
            }
        }
    }
    if (!from.count(goal))
        return {};
    std::vector<int> path;
    for (auto s = goal; s != board; s = from[s].first)
        path.push_back(from[s].second);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        play(*it);
    return clicks;
}

// The same for a board whose tiles slide only between slots that share a side (no step from the end of a
// row to the start of the next): tiles 0 and 1, 2 and 3, 4 and 5, 6 and 7 are brought home a pair at a
// time, breadth-first over the blank and the pair with the slots already home left alone; the last
// eight slots are then solved together. Empty when the board cannot be solved.
inline std::vector<int> SlidingClicks(std::array<int, 16> board) {
    std::vector<int> clicks;
    auto blankOf = [&] {
        return static_cast<int>(std::find(board.begin(), board.end(), 15) - board.begin());
    };
    auto neighbours = [](int slot) {
        std::vector<int> out;
        if (slot >= 4)
            out.push_back(slot - 4);
        if (slot < 12)
            out.push_back(slot + 4);
        if (slot % 4 > 0)
            out.push_back(slot - 1);
        if (slot % 4 < 3)
            out.push_back(slot + 1);
        return out;
    };
    // One stage: the tiles of the group (with the blank) move over the slots from `low` on until each tile
    // of the group stands in its own slot (and, when whole, the blank in slot 15). The state is the blank's
    // slot followed by the group's slots.
    auto stage = [&](const std::vector<int>& group, int low, bool whole) {
        std::vector<int> start{blankOf()};
        for (int t : group)
            start.push_back(static_cast<int>(std::find(board.begin(), board.end(), t) - board.begin()));
        auto done = [&](const std::vector<int>& s) {
            for (size_t i = 0; i < group.size(); ++i)
                if (s[i + 1] != group[i])
                    return false;
            return !whole || s[0] == 15;
        };
        std::map<std::vector<int>, std::pair<std::vector<int>, int>> from;
        std::queue<std::vector<int>> open;
        from[start] = {start, -1};
        open.push(start);
        std::vector<int> goal;
        while (!open.empty()) {
            const std::vector<int> s = open.front();
            open.pop();
            if (done(s)) {
                goal = s;
                break;
            }
            for (int d : neighbours(s[0])) {
                if (d < low)
                    continue;
                std::vector<int> next = s;
                next[0] = d;
                for (size_t i = 1; i < s.size(); ++i)
                    if (s[i] == d)
                        next[i] = s[0];
                if (!from.count(next)) {
                    from[next] = {s, d};
                    open.push(next);
                }
            }
        }
        if (goal.empty())
            return false;
        std::vector<int> path;
        for (auto s = goal; s != start; s = from[s].first)
            path.push_back(from[s].second);
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const int blank = blankOf();
            std::swap(board[static_cast<size_t>(*it)], board[static_cast<size_t>(blank)]);
            clicks.push_back(*it);
        }
        return true;
    };
    if (!stage({0, 1}, 0, false) || !stage({2, 3}, 2, false) || !stage({4, 5}, 4, false) ||
        !stage({6, 7}, 6, false) || !stage({8, 9, 10, 11, 12, 13, 14}, 8, true))
        return {};
    return clicks;
}
