// The rules that read the CMatch3 board: the nine win conditions with the quiet-board rule, the counters
// of the objects to find, and the move hints with the signal that no move is left.
#include "controller/circles.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "match3/match3_random.h"
#include "profiles/achievements.h"
#include "support/match_grid.h"
#include "support/pixel_mask.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <map>

const char* const kMatch3WinConditionNames[9] = {"scores",       "clear_cells",        "clear_cells_casual",
                                                 "find_objects", "accepted_cells_cnt", "fallen_cells",
                                                 "pair_cells",   "find_bonus",         "solve_all_problems"};

int Match3WinConditionIndex(const std::string& name) {
    for (int i = 0; i < 9; ++i)
        if (name == kMatch3WinConditionNames[i])
            return i;
    return -1;
}

// ---- win conditions ----

bool CMatch3::AreCellsCleared(bool bonusOnly, bool casual) const {
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (!bonusOnly) {
            if (LayersLeft(cell) == 0)
                continue;
            const int kind = EffectiveCellKind(cell);
            if (cells[cell] == kCellLayered ||
                ((kind == kCellBlocked || kind == kCellHardBlocked) && !casual))
                return false;
        } else {
            if (HasPendingBonus(cell))
                return false;
            if (bonus_cells[cell] != 0 && bonus_progress[cell] != 1 && bonus_progress[cell] != 2)
                return false;
        }
    }
    return true;
}

bool CMatch3::HasFallingChips() const {
    return std::any_of(chips.begin(), chips.end(),
                       [](const CMatch3WorldObject* c) { return c && c->IsFallenDown(); });
}

bool CMatch3::HasPairChips() const {
    return std::any_of(chips.begin(), chips.end(),
                       [](const CMatch3WorldObject* c) { return c && (c->Mutex() != 0 || c->IsArtefact()); });
}

bool CMatch3::AllObjectsFound() const {
    return std::all_of(finds.begin(), finds.end(),
                       [](const auto& entry) { return entry.second.found >= entry.second.needed; });
}

void CMatch3::TestWinCondition() {
    // The flag still set from the last test was set on a quiet board (the quiet check below clears it
    // otherwise): a level won so stays won, though the board it plays on makes new runs, so the controller
    // never reads a won level as unsolved. Only the level of every goal is tested afresh each time.
    if (solved && win_condition >= 0 && win_condition <= 7)
        return;
    switch (win_condition) {
    case 0:
        if (g_ScoreCounter.points >= win_param)
            solved = true;
        break;
    case 1:
        if (AreCellsCleared(false, false))
            solved = true;
        break;
    case 2:
        if (AreCellsCleared(false, true))
            solved = true;
        break;
    case 3:
        if (AllObjectsFound())
            solved = true;
        break;
    case 4:
        if (saved.accepted_counters >= win_param)
            solved = true;
        break;
    case 5:
        if (!HasFallingChips())
            solved = true;
        break;
    case 6:
        if (!HasPairChips())
            solved = true;
        break;
    case 7:
        if (AreCellsCleared(true, false))
            solved = true;
        break;
    case 8:
        solved = AreCellsCleared(false, false) && AreCellsCleared(true, false) && !HasPairChips() &&
                 !HasFallingChips() && AllObjectsFound();
        break;
    default:
        return;
    }
    // A level is won only on a quiet board: no run waiting and no swap under way.
    if ((game_type == kMatch3Classic || game_type == kMatch3Stretch) && FindMatches()) {
        match_lines.clear();
        solved = false;
    }
    // A swap under way keeps the level unsolved, in the second game a running cascade too.
    if (swap_state != 0 || (second_rules && cascade_state != 0))
        solved = false;
}

// ---- objects to find ----

void CMatch3::BuildFindCounters() {
    finds.clear();
    for (const std::vector<TFindEntry>& list : findLists)
        for (const auto& [name, count] : list) {
            TFindCounter counter;
            counter.needed = count;
            const auto& names = saved.counters_finding;
            const auto at = std::find(names.begin(), names.end(), name);
            const size_t index = static_cast<size_t>(at - names.begin());
            if (at != names.end() && index < saved.counters_finding_int.size())
                counter.found = saved.counters_finding_int[index];
            finds[name] = counter;
        }
}

void CMatch3::SetupFindCounters() {
    for (const auto& [name, counter] : finds) {
        const TObjectDesc* desc = g_worldObjectManager.GetDesc(name.c_str());
        if (!desc)
            continue;
        // An object gets its slots through its plain look; one without that look has none.
        const auto& looks = desc->animation_descs;
        if (std::none_of(looks.begin(), looks.end(),
                         [](const TWorldAnimBind& look) { return look.name == "base_default"; }))
            continue;
        for (TCellCounterGui& slot : level.find_counters_interface_pos) {
            qelVector circle;
            if (slot.counter_type == name && GetCircleOpenPosition(slot.index, &circle))
                slot.position = circle;
        }
    }
}

void CMatch3::CountFoundType(const std::string& type) {
    auto it = finds.find(type);
    if (it != finds.end())
        ++it->second.found;
}

// ---- move hints ----

void CMatch3::ResetPrompt() {
    prompt_delay = Match3RandomFloat(level.prompt_time_min_limit, level.prompt_time_max_limit);
    prompt_cells = {-1, -1, -1, -1};
    prompt_shown = false;
    prompt_group.clear();
}

bool CMatch3::IsScreenPointFree(const qelVector& point) const {
    if (point.x < 0.0f || point.x > 1024.0f || point.y < 0.0f || point.y > 768.0f)
        return false;
    if (!border_sprite)
        return true;
    const qelVector local(point.x - level.border_local_position.x, point.y - level.border_local_position.y);
    return !TestSpritePixel(border_sprite, local, 0.0f, 0.0f, false);
}

bool CMatch3::IsMoveOnScreen(const TPromptCells& candidate) const {
    for (int k = 0; k < 2; ++k) {
        const int cell = CellIndex(candidate[2 * k], candidate[2 * k + 1]);
        qelVector corner, screen;
        if (!CellCorner(cell, &corner, false))
            return false;
        g_viewTransform.ViewToScreen(&screen, &corner);
        screen.x += level.width_segment / 2.0f;
        screen.y += level.height_segment / 2.0f;
        if (!IsScreenPointFree(screen))
            return false;
    }
    return true;
}

void CMatch3::CollectSwapHints(std::vector<TPromptCells>& candidates) {
    TMatchGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.run = MinimumRun();
    grid.kind = [this](int cell) {
        const CMatch3WorldObject* chip = ChipAtCell(cell);
        return chip ? chip->colour : -1;
    };
    // A window stops at a layered cell; a chip on an alpha cell never matches, and a chip swapped onto one
    // does not either: no window over such a cell makes a run.
    grid.takesRuns = [this](int cell) { return !IsLayeredCell(cell) && !IsAlphaCell(cell); };
    // A chip is swapped when the player can pick it up: not on an alpha cell, on a plain or kind-4 cell,
    // and neither an artefact nor one of a pair.
    grid.swappable = [this](int cell) {
        const CMatch3WorldObject* chip = ChipAtCell(cell);
        const int kind = EffectiveCellKind(cell);
        return chip && chip->GetDesc() && !chip->IsArtefact() && chip->Mutex() == 0 && !IsAlphaCell(cell) &&
               (kind == kCellPlain || kind == kCellLayered);
    };
    for (const TMatchSwap& swap : FindCompletingSwaps(grid))
        candidates.push_back(
            {swap.cell % columns, swap.cell / columns, swap.partner % columns, swap.partner / columns});
}

void CMatch3::FindMoveHint() {
    if (!HasProfile())
        return;
    prompt_cells = {-1, -1, -1, -1};
    restart_pending = false;
    if (game_type == kMatch3Group || game_type == kMatch3Spend) {
        FindGroupHint();
        return;
    }
    if (game_type == kMatch3Stretch || game_type == kMatch3Gun)
        return;
    std::vector<TPromptCells> candidates;
    CollectSwapHints(candidates);
    if (candidates.empty()) {
        restart_pending = true;
        return;
    }
    std::vector<TPromptCells> visible;
    for (const TPromptCells& candidate : candidates)
        if (IsMoveOnScreen(candidate))
            visible.push_back(candidate);
    if (!visible.empty())
        prompt_cells = visible[static_cast<size_t>(Match3RandomInt(0, static_cast<int>(visible.size()) - 1))];
}

std::vector<CMatch3WorldObject*> CMatch3::TakeableGroup(CMatch3WorldObject* chip) {
    std::vector<CMatch3WorldObject*> group;
    FloodFillGroup(chip, group, true);
    std::erase_if(group, [this](const CMatch3WorldObject* member) {
        const int cell = CellOfChipIndex(member);
        const int kind = EffectiveCellKind(cell);
        return cell < 0 || kind == kCellBlocked || kind == kCellHardBlocked || kind == kCellWall;
    });
    return group;
}

bool CMatch3::HasMoveLeft() {
    if (game_type == kMatch3Stretch || game_type == kMatch3Gun)
        return true;
    if (game_type == kMatch3Group || game_type == kMatch3Spend) {
        const int m = MinimumRun();
        for (int cell = 0; cell < static_cast<int>(chips.size()); ++cell) {
            const int kind = EffectiveCellKind(cell);
            if (chips[cell] && (kind == kCellPlain || kind == kCellLayered || kind == kCellHardBlocked) &&
                static_cast<int>(TakeableGroup(chips[cell]).size()) >= m)
                return true;
        }
        return false;
    }
    std::vector<TPromptCells> candidates;
    CollectSwapHints(candidates);
    return !candidates.empty();
}

bool CMatch3::IsGroupVisible(const std::vector<CMatch3WorldObject*>& group) const {
    int shown = 0;
    for (const CMatch3WorldObject* chip : group) {
        qelVector screen;
        g_viewTransform.ViewToScreen(&screen, &chip->position);
        if (IsScreenPointFree(screen))
            ++shown;
    }
    return shown > 1;
}

void CMatch3::FindGroupHint() {
    if (!HasProfile())
        return;
    const int m = MinimumRun();
    prompt_group.clear();
    std::vector<CMatch3WorldObject*> candidates;
    for (int cell = 0; cell < static_cast<int>(chips.size()); ++cell) {
        const int kind = EffectiveCellKind(cell);
        if (chips[cell] && (kind == kCellPlain || kind == kCellLayered || kind == kCellHardBlocked))
            candidates.push_back(chips[cell]);
    }
    if (candidates.empty()) {
        restart_pending = true;
        return;
    }
    bool largeEnough = false;
    while (!candidates.empty()) {
        const int drawn = Match3RandomInt(0, static_cast<int>(candidates.size()) - 1);
        const std::vector<CMatch3WorldObject*> group = TakeableGroup(candidates[static_cast<size_t>(drawn)]);
        if (static_cast<int>(group.size()) >= m) {
            largeEnough = true;
            if (IsGroupVisible(group)) {
                for (const CMatch3WorldObject* chip : group) {
                    int column = -1, row = -1;
                    CellOfChip(chip, &column, &row);
                    prompt_group.push_back({column, row, -1, -1});
                }
                return;
            }
        }
        candidates.erase(candidates.begin() + drawn);
    }
    if (!largeEnough)
        restart_pending = true;
}
