// Gravity on the CMatch3 board: one fall step in the board's orientation (straight or sideways past
// blocked cells, and "fallen_down" chips dropping off the far edge), the new chips at the entry edge, and
// the cascade that repeats falls, spawns and runs until the board is quiet.
#include "gui/gui_env.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "minigame_core/mini_game_env.h"
#include "schemas/game_params.h"
#include "world/world_object_manager.h"

#include <cmath>
#include <cstring>

namespace {

// The key that slows the falls in a cheat run (Z).
constexpr int kSlowFallKey = 90;

struct TFallGeometry {
    int dc, dr; // the fall direction
    int ac, ar; // side A
    int bc, br; // side B
};

TFallGeometry GeometryOf(int orientation) {
    switch (orientation & 3) {
    case 1:
        return {-1, 0, 0, -1, 0, 1};
    case 2:
        return {0, -1, -1, 0, 1, 0};
    case 3:
        return {1, 0, 0, -1, 0, 1};
    default:
        return {0, 1, -1, 0, 1, 0};
    }
}

} // namespace

bool CMatch3::MayPlanFalls() const {
    // A chip that drops off the far edge stands above a "fallen_down" chip. Every other fall lands on a
    // cell without a chip, or on one whose chip falls in the same pass, which needs a first fall onto a
    // cell without a chip: made by a chip free to fall from the cell above it or aslant above it. A board
    // with neither plans nothing, and the walk below would only find that out cell by cell: a full board
    // at rest, or holes under chips still playing their end.
    const TFallGeometry g = GeometryOf(orientation);
    auto freeToFall = [this](int source) {
        if (source < 0)
            return false;
        const CMatch3WorldObject* chip = ChipAtCell(source);
        return chip && !IsLayeredCell(source) && chip->state != kChipBlockedFree &&
               chip->state != kChipBlockedNoImageFree && chip->state != kChipAccepted && !chip->carried;
    };
    const int count = columns > 0 ? CellCount() : 0;
    for (int cell = 0; cell < count; ++cell) {
        const CMatch3WorldObject* chip = cell < static_cast<int>(chips.size()) ? chips[cell] : nullptr;
        if (chip) {
            if (chip->IsFallenDown())
                return true;
            continue;
        }
        const int kind = EffectiveCellKind(cell);
        if (kind < 1 || kind == kCellGap || HasPendingBonus(cell) || (second_rules && IsLayeredCell(cell)))
            continue;
        const int column = cell % columns, row = cell / columns;
        if (freeToFall(CellIndex(column - g.dc, row - g.dr)) ||
            freeToFall(CellIndex(column - g.dc - g.ac, row - g.dr - g.ar)) ||
            freeToFall(CellIndex(column - g.dc - g.bc, row - g.dr - g.br)))
            return true;
    }
    return false;
}

bool CMatch3::PlanFalls() {
    fall_targets.clear();
    fall_moves.clear();
    if (!GunRowsOwed() || !MayPlanFalls())
        return false;
    switch (orientation & 3) {
    case 0:
        for (int row = rows - 2; row >= 0; --row)
            for (int column = 0; column < columns; ++column)
                PlanCellFall(column, row);
        break;
    case 2:
        for (int row = rows - 1; row >= 0; --row)
            for (int column = 0; column < columns; ++column)
                PlanCellFall(column, row);
        break;
    case 1:
        for (int column = columns - 1; column >= 0; --column)
            for (int row = 0; row < rows; ++row)
                PlanCellFall(column, row);
        break;
    default:
        for (int column = columns - 2; column >= 0; --column)
            for (int row = 0; row < rows; ++row)
                PlanCellFall(column, row);
        break;
    }
    return !fall_moves.empty();
}

void CMatch3::PlanCellFall(int column, int row) {
    const int source = CellIndex(column, row);
    CMatch3WorldObject* chip = ChipAtCell(source);
    if (source < 0 || IsCellFalling(source) || !chip)
        return;
    const TFallGeometry g = GeometryOf(orientation);
    auto isCell = [this](int cell) { return cell >= 0 && cells[cell] > 0; };
    const int below = CellIndex(column + g.dc, row + g.dr);
    const int below2 = CellIndex(column + 2 * g.dc, row + 2 * g.dr);
    CMatch3WorldObject* under = ChipAtCell(below);
    if (!isCell(below2) && under && g_worldObjectManager.IsObjectListed(under) && under->IsFallenDown()) {
        bool further = false;
        for (int k = 3; k <= rows - 1 && !further; ++k)
            further = isCell(CellIndex(column + k * g.dc, row + k * g.dr));
        if (!further) {
            chips[below] = nullptr;
            dropping_objects.push_back(under);
        }
    }
    if (IsLayeredCell(source) || chip->state == kChipBlockedFree || chip->state == kChipBlockedNoImageFree ||
        chip->state == kChipAccepted || chip->carried)
        return;
    if (TryFall(source, below))
        return;
    auto open = [this](int cell) {
        if (cell < 0)
            return false;
        const int kind = EffectiveCellKind(cell);
        return HasPendingBonus(cell) || kind <= 0 || kind == kCellGap || IsLayeredCell(cell);
    };
    const bool openA = open(CellIndex(column + g.ac, row + g.ar));
    const bool openB = open(CellIndex(column + g.bc, row + g.br));
    const int diagonalA = CellIndex(column + g.dc + g.ac, row + g.dr + g.ar);
    const int diagonalB = CellIndex(column + g.dc + g.bc, row + g.dr + g.br);
    if (openB) {
        if (TryFall(source, diagonalB) || !openA)
            return;
    } else if (!openA) {
        return;
    }
    TryFall(source, diagonalA);
}

bool CMatch3::TryFall(int source, int target) {
    if (target < 0)
        return false;
    const int kind = EffectiveCellKind(target);
    if (kind < 1 || kind == kCellGap || HasPendingBonus(target))
        return false;
    // No chip lands on a layered cell that holds one; in the second game none lands on a layered cell at all.
    if (IsLayeredCell(target) && (ChipAtCell(target) || second_rules))
        return false;
    if (ChipAtCell(target) && !IsCellFalling(target))
        return false;
    if (fall_targets.count(target))
        return false;
    fall_moves.Set(source, target);
    fall_targets.insert(target);
    return true;
}

bool CMatch3::IsChipFalling(const CMatch3WorldObject* chip) const {
    const int cell = CellOfChipIndex(chip);
    return cell >= 0 && IsCellFalling(cell);
}

float CMatch3::FallSpeed(bool aslant) const {
    const bool slow = g_GuiFrame.cheatsOn && gui::KeyHeld(kSlowFallKey);
    const float s = aslant ? std::sqrt(2.0f) : 1.0f;
    // A speed of 1 covers 333 units a second.
    return speed_factor * (slow ? 0.01f : 1.1f) * g_GameParams.fallen_counters_coeff * s * 333.0f;
}

bool CMatch3::MoveFallingChips(float dt) {
    bool moving = false;
    const TCellPlacement place = CellPlacement();
    // The speeds are the same for every chip of a frame.
    const float straight = FallSpeed(false), aslant = FallSpeed(true);
    for (const auto& [source, target] : fall_moves) {
        CMatch3WorldObject* chip = ChipAtCell(source);
        if (!chip)
            continue;
        qelVector at = chip->position;
        const qelVector to =
            columns > 0 ? place.Centre(target % columns, target / columns) : CellCentre(target);
        if (StepPointTowards(at, to, std::fabs(at.x - to.x) > 0.0001f ? aslant : straight, dt))
            moving = true;
        chip->SetPosition(at.x, at.y);
    }
    return moving;
}

void CMatch3::ApplyFalls() {
    std::vector<std::pair<int, CMatch3WorldObject*>> landed;
    for (const auto& [source, target] : fall_moves) {
        CMatch3WorldObject* chip = ChipAtCell(source);
        if (!chip)
            continue;
        landed.emplace_back(target, chip);
        chips[source] = nullptr;
    }
    for (const auto& [target, chip] : landed) {
        chips[target] = chip;
        SetChipState(target, chip, BaseStateOfKind(EffectiveCellKind(target)), LayerIndex(target));
    }
    fall_moves.clear();
    fall_targets.clear();
}

// A gun board hangs from its entry edge and is fed by the gun: it moves down and takes new chips at the
// edge only for the rows it is owed (the level's first rows, then one each spawn period). Falling and
// spawning on every quiet frame would fill it to the gun within moments and leave the gun nothing to fire.
bool CMatch3::GunRowsOwed() const {
    return game_type != kMatch3Gun || spawn_rows > 0;
}

void CMatch3::SpawnChips() {
    if (no_spawn != 0 || !GunRowsOwed())
        return;
    switch (orientation & 3) {
    case 0:
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows && !SpawnAtEdgeCell(column, row); ++row) {
            }
        break;
    case 2:
        for (int column = 0; column < columns; ++column)
            for (int row = rows - 1; row >= 0 && !SpawnAtEdgeCell(column, row); --row) {
            }
        break;
    case 1:
        for (int row = 0; row < rows; ++row)
            for (int column = columns - 1; column >= 0 && !SpawnAtEdgeCell(column, row); --column) {
            }
        break;
    default:
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns && !SpawnAtEdgeCell(column, row); ++column) {
            }
        break;
    }
}

bool CMatch3::NeedsSpawn() const {
    if (no_spawn != 0 || !GunRowsOwed())
        return false;
    const bool alongColumns = (orientation & 1) == 0;
    const int lines = alongColumns ? columns : rows;
    const int length = alongColumns ? rows : columns;
    for (int line = 0; line < lines; ++line)
        for (int i = 0; i < length; ++i) {
            // The walk starts at the edge new chips enter from.
            const int step = orientation == 0 || orientation == 3 ? i : length - 1 - i;
            const int cell = alongColumns ? CellIndex(line, step) : CellIndex(step, line);
            const int kind = EffectiveCellKind(cell);
            if (cell < 0 || kind < 1 || kind == kCellGap || HasPendingBonus(cell))
                continue;
            if (!ChipAtCell(cell))
                return true;
            break;
        }
    return false;
}

bool CMatch3::SpawnAtEdgeCell(int column, int row) {
    const int cell = CellIndex(column, row);
    const int kind = EffectiveCellKind(cell);
    if (cell < 0 || kind < 1 || kind == kCellGap || HasPendingBonus(cell))
        return false;
    if (!ChipAtCell(cell))
        CreateChip(cell);
    return true;
}

void CMatch3::UpdateCascade(float dt) {
    if (cascade_state == 3) {
        HandleInput(false);
        cascade_state = PlanFalls() ? 4 : 0;
    } else if (cascade_state == 4) {
        if (!(game_type == kMatch3Stretch && drag_state == 1))
            HandleInput(false);
        if (!MoveFallingChips(dt)) {
            ApplyFalls();
            SpawnChips();
            --spawn_rows;
            cascade_state = game_type == kMatch3Gun && spawn_rows < 1 ? 0 : 3;
        }
    }
}

bool CMatch3::MoveChipsHome(float dt) {
    // The second game's chips settle while the cascade runs too.
    if ((cascade_state != 0 && !second_rules) || drag_state == 1 || drag_state == 3)
        return false;
    ForgetDeadChips();
    const float speed = snap_moves ? 10000.0f : stop_chip_emitters ? drain_speed : 2.0f * drain_speed;
    bool moving = false;
    const TCellPlacement place = CellPlacement();
    // The cells in order, their column and row counted along (no division per cell).
    for (int cell = 0, column = 0, row = 0; cell < static_cast<int>(chips.size()); ++cell) {
        CMatch3WorldObject* chip = chips[cell];
        const int c = column, r = row;
        if (columns > 0 && ++column == columns) {
            column = 0;
            ++row;
        }
        if (!chip)
            continue;
        const qelVector home = columns > 0 ? place.Centre(c, r) : CellCentre(cell);
        // A chip at home stays there (most chips on most frames).
        if (chip->position.x == home.x && chip->position.y == home.y)
            continue;
        qelVector at = chip->position;
        // A speed of s covers s * 333 units a second.
        if (StepPointTowards(at, home, speed * 333.0f, dt))
            moving = true;
        chip->SetPosition(at.x, at.y);
    }
    chips_moving = moving;
    if (!moving)
        snap_moves = false;
    return moving;
}

void CMatch3::ForgetDeadChips() {
    // A slot that still holds what the last pass found in the scene needs no look-up while no object has
    // left a field since (objects entering a field, as new chips do, take none out): only the slots
    // changed since then are looked up.
    const uint64_t stamp = g_worldObjectManager.FieldRemovalStamp();
    const bool unchanged = stamp == live_checked_stamp;
    auto forget = [unchanged](std::vector<CMatch3WorldObject*>& list,
                              std::vector<const CMatch3WorldObject*>& checked) {
        const bool sameSize = unchanged && checked.size() == list.size();
        // Nearly every frame no slot changed: one comparison of the two arrays tells it.
        if (sameSize &&
            (list.empty() || std::memcmp(list.data(), checked.data(), list.size() * sizeof(list[0])) == 0))
            return;
        if (!sameSize)
            checked.assign(list.size(), nullptr);
        for (size_t i = 0; i < list.size(); ++i) {
            CMatch3WorldObject*& entry = list[i];
            if (sameSize && checked[i] == entry)
                continue;
            if (entry && !g_worldObjectManager.ContainsObject(entry))
                entry = nullptr;
            checked[i] = entry;
        }
    };
    forget(chips, live_checked_chips);
    forget(hidden_objects, live_checked_hidden);
    live_checked_stamp = stamp;
}
