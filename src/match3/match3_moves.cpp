// The moves on the CMatch3 board: the pointer's cell and chip, selection and the two-leg swap of classic
// play, the groups of group play, the paths of spend play, the line drags of stretch play, the move
// counter, and the board's rule step that drives them with the cascade.
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "media/sound_manager.h"
#include "minigame_core/mini_game_env.h"
#include "support/match_grid.h"
#include "support/pixel_mask.h"
#include "support/view_transform.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Turns a vector about the zero point; a positive angle carries the x axis towards the y axis, so
// (1, 0) turned by a quarter circle gives (0, 1). PointToCell passes the negated board angle to
// undo the board's turn.
qelVector Rotated(const qelVector& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return qelVector(v.x * c - v.y * s, v.x * s + v.y * c);
}

float Distance(const qelVector& a, const qelVector& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// Finds the cell by undoing the board's turn about its pivot, taking off the origin and dividing
// by the cell size. The outputs are written only on success, and either may be null. With noBounds
// the cell may lie off the board, so the caller must check it before indexing.
bool CMatch3::PointToCell(const qelVector& point, int* column, int* row, bool noBounds) {
    const float w = CellWidth(), h = CellHeight();
    // Cells without a size make no grid to find a cell in.
    if (w <= 0.0f || h <= 0.0f)
        return false;
    const qelVector pivot = TurnPivot();
    const qelVector turned = Rotated(qelVector(point.x - pivot.x, point.y - pivot.y), -board_angle);
    const qelVector local(turned.x + pivot.x - Origin().x, turned.y + pivot.y - Origin().y);
    // Stored before the bounds test, so it follows the pointer off the board as well; only a grid
    // without cell sizes leaves the old value.
    last_local_point = local;
    if (!noBounds && (local.x < 0.0f || local.y < 0.0f || local.x > columns * w || local.y > rows * h))
        return false;
    // Floor and not a plain cast: with noBounds, a local x of -10 and cells 50 wide gives -0.2,
    // which must become column -1. A cast would round it to column 0.
    const int c = static_cast<int>(std::floor(local.x / w));
    const int r = static_cast<int>(std::floor(local.y / h));
    // A point on the far edge lies beyond the last column or row, not in it.
    if (!noBounds && (c < 0 || r < 0 || c >= columns || r >= rows))
        return false;
    if (column)
        *column = c;
    if (row)
        *row = r;
    return true;
}

int CMatch3::CellAtPoint(const qelVector& point) {
    int column = -1, row = -1;
    if (!PointToCell(point, &column, &row, false))
        return -1;
    return CellIndex(column, row);
}

// Shifts the point by the view's offset, added on x but subtracted on y, before looking up the
// cell. The cell is reported even when it holds no chip, and is -1 off the board.
CMatch3WorldObject* CMatch3::ChipAtPoint(const qelVector& point, int* cell) {
    const qelVector scrolled(point.x + g_viewTransform.offsetX, point.y - g_viewTransform.offsetY);
    const int at = CellAtPoint(scrolled);
    if (cell)
        *cell = at;
    return ChipAtCell(at);
}

// Mind the parameter order: both columns come first, then both rows. Besides true neighbours,
// cells in one row or column count as adjacent across a stretch made up wholly of gap cells, but
// only while divide_alpha is above 0.01. Rows 2 and 5 of a column touch this way when rows 3 and 4
// are both gaps.
bool CMatch3::AreCellsAdjacent(int column1, int column2, int row1, int row2) const {
    if (AreGridNeighbours(column1, row1, column2, row2))
        return true;
    if (divide_alpha <= 0.01f)
        return false;
    auto gapsBetween = [this](int from, int to, auto cellAt) {
        // Without this test the loop below would have nothing to check for a cell compared with
        // itself, and the cell would count as its own neighbour.
        if (std::abs(from - to) < 2)
            return false;
        for (int i = std::min(from, to) + 1; i < std::max(from, to); ++i)
            if (EffectiveCellKind(cellAt(i)) != kCellGap)
                return false;
        return true;
    };
    if (column1 == column2 && gapsBetween(row1, row2, [&](int r) { return CellIndex(column1, r); }))
        return true;
    return row1 == row2 && gapsBetween(column1, column2, [&](int c) { return CellIndex(c, row1); });
}

// Splits each index into column and row by the board's width, so the width must be above zero
// before the division. An index of -1, from a chip without a cell, is turned down here too, which
// AreChipsAdjacent relies on.
bool CMatch3::AreCellIndicesAdjacent(int a, int b) const {
    if (!IsInside(a) || !IsInside(b) || columns <= 0)
        return false;
    return AreCellsAdjacent(a % columns, b % columns, a / columns, b / columns);
}

bool CMatch3::AreChipsAdjacent(const CMatch3WorldObject* a, const CMatch3WorldObject* b) const {
    return AreCellIndicesAdjacent(CellOfChipIndex(a), CellOfChipIndex(b));
}

void CMatch3::HighlightChip(CMatch3WorldObject* chip) {
    const int cell = CellOfChipIndex(chip);
    if (cell >= 0)
        SetChipState(cell, chip, kChipOver, LayerIndex(cell));
}

// The look is worked out from the cell the chip stands on now, not remembered from before the
// highlight. A chip that changes cells must therefore be entered in chips first. A chip without a
// cell is left as it is.
void CMatch3::RestoreBaseState(CMatch3WorldObject* chip) {
    const int cell = CellOfChipIndex(chip);
    if (cell >= 0)
        SetChipState(cell, chip, BaseStateOfKind(EffectiveCellKind(cell)), LayerIndex(cell));
}

// The group may have been gathered in an earlier frame and its chips deleted since, so each
// pointer is looked up in the object manager before it is used. The list ends empty either way.
void CMatch3::ClearGroupHighlight(std::vector<CMatch3WorldObject*>& group) {
    for (CMatch3WorldObject* chip : group)
        if (g_worldObjectManager.ContainsObject(chip))
            RestoreBaseState(chip);
    group.clear();
}

// Collects the chips of one colour joined to the start by their sides, calling itself for each
// matching neighbour. The group is also the record of visited chips, so callers hand in an empty
// one. Unlike AreCellsAdjacent, it does not reach across gaps. Strict limits the group to cell
// kinds from kCellPlain to kCellLayered.
void CMatch3::FloodFillGroup(CMatch3WorldObject* start, std::vector<CMatch3WorldObject*>& group,
                             bool strict) {
    if (!start || start->IsFallenDown() || start->IsArtefact() || start->Mutex() != 0)
        return;
    // Ends the recursion: two matching neighbours would otherwise call each other without end.
    if (std::find(group.begin(), group.end(), start) != group.end())
        return;
    const int cell = CellOfChipIndex(start);
    if (cell < 0 || alpha_cells[cell] != 0)
        return;
    const int kind = EffectiveCellKind(cell);
    if (strict && (kind < kCellPlain || kind > kCellLayered))
        return;
    group.push_back(start);
    const int column = cell % columns, row = cell / columns;
    const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // The fill tests no board edge itself; it relies on CellIndex and ChipAtCell to yield no chip
    // for a column of -1, for example.
    for (const auto& d : around) {
        CMatch3WorldObject* next = ChipAtCell(CellIndex(column + d[0], row + d[1]));
        if (next && next->colour == start->colour)
            FloodFillGroup(next, group, strict);
    }
}

int CMatch3::PathIndexOf(const CMatch3WorldObject* chip) const {
    for (size_t i = 0; i < spend_path.size(); ++i)
        if (spend_path[i] == chip)
            return static_cast<int>(i);
    return -1;
}

void CMatch3::ClearPath() {
    for (CMatch3WorldObject* chip : spend_path)
        if (g_worldObjectManager.ContainsObject(chip))
            RestoreBaseState(chip);
    spend_path.clear();
}

// Later entries move down by one after the erase, so ExtendSpendPath trims from the end, where no
// other position changes.
void CMatch3::DropPathEntry(size_t position) {
    if (position >= spend_path.size())
        return;
    if (g_worldObjectManager.ContainsObject(spend_path[position]))
        RestoreBaseState(spend_path[position]);
    spend_path.erase(spend_path.begin() + static_cast<long>(position));
}

// Hands the whole group to ResolveMatches as a single match line, whatever its shape. Chips
// without a cell are left out, and nothing is resolved if none remain. The minimum size is not
// tested here; the callers do that.
void CMatch3::ResolveGroup(const std::vector<CMatch3WorldObject*>& group) {
    match_lines.clear();
    TMatchLine line;
    for (CMatch3WorldObject* chip : group) {
        const int cell = CellOfChipIndex(chip);
        if (cell >= 0)
            line.push_back({chip->colour, cell});
    }
    if (line.empty())
        return;
    match_lines.push_back(std::move(line));
    ResolveMatches();
}

// Starts the first leg. The chips array stays as it was until both chips arrive, when AdvanceSwap
// exchanges the entries. A call during either leg is ignored, since the homes would then be
// recorded from chips in mid-flight.
void CMatch3::StartChipSwap(CMatch3WorldObject* a, CMatch3WorldObject* b) {
    if (swap_state == 1 || swap_state == 2 || !a || !b)
        return;
    swap_state = 1;
    g_SoundManager.PlaySound("swap_counter", false);
    swap_chip_a = a;
    swap_chip_b = b;
    swap_home_a = a->position;
    swap_home_b = b->position;
    RestoreBaseState(a);
    RestoreBaseState(b);
    swap_slowdown = 1.0f;
}

// Drives the swap from StepBoard each frame the board is not turning. State 1 carries the chips to
// each other's place, state 2 carries them back after a swap without a match, and state 5 waits
// for the mouse button to come up.
void CMatch3::AdvanceSwap(float dt) {
    const TMiniGameInput input = FrameInput();
    if (swap_state == 5) {
        // The button must be up in this frame and the one before. Until then the state is not 0,
        // so StepBoard runs no player input and the press that let a chip go cannot select it
        // again.
        if (!input.held && !mouse_was_held)
            swap_state = 0;
        return;
    }
    if (swap_state != 1 && swap_state != 2)
        return;
    if (rotation_left > 0.0f) {
        swap_state = 0;
        return;
    }
    CMatch3WorldObject* a = swap_chip_a;
    CMatch3WorldObject* b = swap_chip_b;
    // Either chip may have been deleted since the swap began; the swap is then dropped before a
    // stale pointer is used.
    if (!a || !b || !g_worldObjectManager.ContainsObject(a) || !g_worldObjectManager.ContainsObject(b)) {
        swap_chip_a = swap_chip_b = nullptr;
        swap_state = 0;
        return;
    }
    const qelVector targetA = swap_state == 1 ? swap_home_b : swap_home_a;
    const qelVector targetB = swap_state == 1 ? swap_home_a : swap_home_b;
    const float speed = swap_speed * speed_factor * swap_slowdown * 333.0f;
    qelVector atA = a->position, atB = b->position;
    const bool movingA = StepPointTowards(atA, targetA, speed, dt);
    const bool movingB = StepPointTowards(atB, targetB, speed, dt);
    a->SetPosition(atA.x, atA.y);
    b->SetPosition(atB.x, atB.y);
    // Within half a cell of its target the swap brakes, easing the slowdown from 1.0 towards 0.3,
    // counted as 1000 towards 300. This frame's speed is already fixed, so the change shows from
    // the next frame.
    if (Distance(atA, targetA) < CellWidth() / 2.0f) {
        float thousandths = swap_slowdown * 1000.0f;
        StepValueTowards(thousandths, 300.0f, 5040.0f, dt);
        swap_slowdown = thousandths / 1000.0f;
    }
    // The board is judged only once both chips have arrived and no falls are moving, because the
    // match search needs a board that stands still.
    if (movingA || movingB || cascade_state == 4)
        return;
    const int cellA = CellOfChipIndex(a), cellB = CellOfChipIndex(b);
    if (swap_state == 1) {
        // The entries are exchanged before FindMatches so that it judges the board as the player
        // now sees it.
        if (cellA >= 0 && cellB >= 0) {
            chips[cellA] = b;
            chips[cellB] = a;
        }
        // The swap costs one click whether or not it makes a match, counted once at the end of the
        // first leg.
        ++saved.current_clicks;
        if (FindMatches()) {
            ResolveMatches();
            // Consecutive matching swaps pay a growing bonus.
            ++streak;
            // With retry_score_coeff at 10, the first matching swap adds 10, the second in a row
            // 20 and the third 30. A swap without a match sets the streak back to 0.
            AddScore(streak * retry_score_coeff);
            swap_state = 0;
            selected_chip = swap_chip_a = swap_chip_b = nullptr;
        } else if (click_limit > 0) {
            // Under a click limit a swap without a match is not undone: the chips keep their new
            // cells and the click is spent.
            streak = 0;
            swap_state = 0;
            selected_chip = swap_chip_a = swap_chip_b = nullptr;
        } else {
            // The entries go back at once, before the chips glide home, so during the second leg
            // the array already holds the final layout.
            if (cellA >= 0 && cellB >= 0) {
                chips[cellA] = a;
                chips[cellB] = b;
            }
            swap_slowdown = 1.0f;
            streak = 0;
            swap_state = 2;
            g_SoundManager.PlaySound("swap_counter", false);
        }
        return;
    }
    RestoreBaseState(a);
    RestoreBaseState(b);
    swap_state = 0;
    swap_chip_a = swap_chip_b = nullptr;
}

// Axis 1 tests the row, any other value the column. Cells of kind 0 or below and gaps are passed
// over; one remaining cell that lacks a chip or is layered holds the whole line. A line with
// nothing but passed-over cells counts as draggable.
bool CMatch3::IsLineDraggable(int axis, int column, int row) const {
    const int count = axis == 1 ? columns : rows;
    for (int i = 0; i < count; ++i) {
        const int cell = axis == 1 ? CellIndex(i, row) : CellIndex(column, i);
        if (cell < 0 || cells[cell] <= 0 || cells[cell] == kCellGap)
            continue;
        if (!ChipAtCell(cell) || IsLayeredCell(cell))
            return false;
    }
    return true;
}

// One input pass: chips move home, the hover is found, the game type's own play runs, then press
// and release are handled and the board settles. Without accept the chips do not move home and no
// falls are started.
void CMatch3::HandleInput(bool accept) {
    const TMiniGameInput input = FrameInput();
    const bool held = input.held;
    const bool moving = accept ? MoveChipsHome(frame_dt) : false;
    DeliverArtefacts();

    int hoverCell = -1;
    CMatch3WorldObject* hover = HoveredChip(input.mouse, &hoverCell);
    // Last frame's hover chip may be gone by now; it then counts as none and is not restored.
    CMatch3WorldObject* previous =
        hover_chip && g_worldObjectManager.ContainsObject(hover_chip) ? hover_chip : nullptr;
    // Spend play is left out because the chips of its path keep their highlight after the pointer
    // has moved on.
    if (previous && previous != hover && previous != selected_chip && game_type != kMatch3Spend)
        RestoreBaseState(previous);
    if (!HasProfile())
        return;
    const int m = MinimumRun();

    if (game_type == kMatch3Group)
        HoverGroup(hover, previous, m);
    else if (game_type == kMatch3Spend && hover)
        ExtendSpendPath(hover, hoverCell, held, m);
    else if (game_type == kMatch3Stretch && (cascade_state == 0 || second_rules))
        StretchSection(held, input.mouse);

    hover_chip = hover;
    // The selected chip keeps its selected look under the pointer instead of taking the hover
    // look, and a chip on a blocked cell gets no hover look.
    if (game_type == kMatch3Classic && hover && !IsLayeredCell(hoverCell)) {
        if (hover == selected_chip)
            SetChipState(hoverCell, hover, kChipSelected, LayerIndex(hoverCell));
        else if (EffectiveCellKind(hoverCell) != kCellBlocked)
            SetChipState(hoverCell, hover, kChipOver, LayerIndex(hoverCell));
    }
    // Runs from the second frame with the button up, so the release frame itself can still extend
    // the path.
    if (game_type == kMatch3Spend && !held && !mouse_was_held)
        ReleaseSpendPath(m);

    // A click the board saw pressed but that a widget over the board took before its release (the tick of
    // a card shown over the chips) ends without a release of the board's: letting go of it is no press on
    // the chip beneath.
    const bool clickTaken = mouse_was_held && !held && input.taken;
    if (!mouse_was_held) {
        // A true result ends the pass here, without the spawning, falls and win test of
        // SettleAfterInput for this frame.
        if (LetSelectedChipGo(held, hover))
            return;
    } else if (!clickTaken && TakeHeldPointer(held, hover, hoverCell, input.mouse, m)) {
        return;
    }
    SettleAfterInput(accept, moving);
}

CMatch3WorldObject* CMatch3::HoveredChip(const qelVector& mouse, int* hoverCell) {
    // The cell stays reported even when the chip is refused below. A chip found here means the
    // cell lies on the board, so it can index alpha_cells.
    CMatch3WorldObject* hover = ChipAtPoint(mouse, hoverCell);
    // The second game hovers chips that fall and chips under the border alike.
    if (hover && ((!second_rules && IsCellFalling(*hoverCell)) || alpha_cells[*hoverCell] != 0))
        hover = nullptr;
    // The board's border covers the chips under its solid pixels.
    if (hover && border_sprite && !second_rules &&
        TestSpritePixel(
            border_sprite,
            qelVector(mouse.x - level.border_local_position.x, mouse.y - level.border_local_position.y), 0.0f,
            0.0f, false))
        hover = nullptr;
    return hover;
}

void CMatch3::HoverGroup(CMatch3WorldObject* hover, CMatch3WorldObject* previous, int m) {
    // Moving to another chip or off the chips takes the highlight from the old group. While the
    // pointer stays on one chip the group is only gathered afresh, since the board may have
    // changed under it.
    if (!hover || previous != hover)
        ClearGroupHighlight(group_chips);
    if (!hover)
        return;
    group_chips.clear();
    FloodFillGroup(hover, group_chips, true);
    // A group that is too small stays in group_chips without a highlight, so TakeHeldPointer tests
    // its size again on release.
    if (static_cast<int>(group_chips.size()) >= m)
        for (CMatch3WorldObject* chip : group_chips) {
            const int kind = EffectiveCellKind(CellOfChipIndex(chip));
            if (kind != kCellBlocked && kind != kCellWall)
                HighlightChip(chip);
        }
}

// A press starts the path, moving over a matching neighbour lengthens it, and moving back over a
// chip already in it shortens it. ReleaseSpendPath resolves the result once the button is up.
void CMatch3::ExtendSpendPath(CMatch3WorldObject* hover, int hoverCell, bool held, int m) {
    if (held && !mouse_was_held) {
        ++saved.current_clicks;
        if (!spend_path.empty()) {
            const CMatch3WorldObject* last = spend_path.back();
            // Clearing here leaves the path empty, so the same press goes on to start a new path
            // at the hovered chip, unless that chip stands on a wall cell.
            if (last->colour != hover->colour || !AreChipsAdjacent(last, hover))
                ClearPath();
        }
        if (static_cast<int>(spend_path.size()) < m) {
            if (!spend_path.empty()) {
                ClearPath();
            } else if (EffectiveCellKind(hoverCell) != kCellWall) {
                spend_path.push_back(hover);
                if (EffectiveCellKind(hoverCell) != kCellBlocked)
                    HighlightChip(hover);
            }
        }
    }
    const int index = PathIndexOf(hover);
    // With a path A, B, C, D and the pointer back on B, the index is 1, so D and then C are
    // dropped and B is the end again.
    if (index >= 0 && index + 1 < static_cast<int>(spend_path.size())) {
        const bool longer = spend_path.size() > 1;
        while (static_cast<int>(spend_path.size()) > index + 1)
            DropPathEntry(spend_path.size() - 1);
        // Going back to the first chip gives up the whole path. An empty path is not extended by
        // moving, so a new press is needed to start one.
        if (longer && spend_path.size() == 1)
            ClearPath();
    } else if (index < 0 && !spend_path.empty()) {
        const CMatch3WorldObject* last = spend_path.back();
        const int kind = EffectiveCellKind(hoverCell);
        if (last->colour == hover->colour && AreChipsAdjacent(last, hover) && kind != kCellWall) {
            // A chip on a blocked cell joins the path and counts towards its length but gets no
            // highlight.
            spend_path.push_back(hover);
            if (kind != kCellBlocked)
                HighlightChip(hover);
        }
    }
}

void CMatch3::ReleaseSpendPath(int m) {
    group_chips.clear();
    // The path is copied before ClearPath empties it. A path of one chip is dropped without being
    // resolved.
    if (spend_path.size() > 1)
        group_chips = spend_path;
    ClearPath();
    if (static_cast<int>(group_chips.size()) >= m)
        ResolveGroup(group_chips);
}

bool CMatch3::LetSelectedChipGo(bool held, CMatch3WorldObject* hover) {
    // A second press on the selected chip lets it go (the second game keeps it selected).
    if (!held || !selected_chip || selected_chip != hover || second_rules)
        return false;
    RestoreBaseState(selected_chip);
    selected_chip = nullptr;
    hover_chip = nullptr;
    // State 5 keeps the input pass from running until AdvanceSwap sees the button up; otherwise
    // the same press, still held, would select the chip again in the next frame.
    swap_state = 5;
    mouse_was_held = false;
    return true;
}

// Runs in each frame that follows one with the button down, so both while it is held and on its
// release. A true result means a cell bonus was collected, and the input pass ends there.
bool CMatch3::TakeHeldPointer(bool held, CMatch3WorldObject* hover, int hoverCell, const qelVector& mouse,
                              int m) {
    const int pointerCell = CellAtPoint(mouse);
    if (CollectCellBonus(pointerCell))
        return true;
    // Because this also runs while the button is held, classic play takes both ways of swapping:
    // clicking two neighbours in turn, or pressing one chip and dragging onto the next.
    if (game_type == kMatch3Classic && swap_state == 0) {
        SelectOrSwapChip(hover, hoverCell, pointerCell);
    } else if (game_type == kMatch3Group && !held && hover) {
        ++saved.current_clicks;
        if (static_cast<int>(group_chips.size()) >= m) {
            ++saved.current_clicks;
            // ResolveGroup takes its list by reference, so it needs a copy that outlives the
            // clearing of group_chips.
            const std::vector<CMatch3WorldObject*> group = group_chips;
            group_chips.clear();
            ResolveGroup(group);
        }
    }
    return false;
}

// Without a selection the hovered chip is selected. With one, a chip that is not adjacent takes
// the selection over, an adjacent one starts a swap, and a pointer with no chip under it tries a
// step into that cell. Hovering the selected chip itself does nothing.
void CMatch3::SelectOrSwapChip(CMatch3WorldObject* hover, int hoverCell, int pointerCell) {
    if (!selected_chip) {
        if (hover && !IsLayeredCell(hoverCell)) {
            selected_chip = hover;
            SetChipState(hoverCell, hover, kChipSelected, LayerIndex(hoverCell));
        }
    } else if (hover && hover != selected_chip) {
        if (!IsLayeredCell(hoverCell) && EffectiveCellKind(hoverCell) != kCellGap) {
            if (!AreChipsAdjacent(selected_chip, hover)) {
                RestoreBaseState(selected_chip);
                selected_chip = hover;
                SetChipState(hoverCell, hover, kChipSelected, LayerIndex(hoverCell));
            } else if (second_rules || !IsChipFalling(hover)) {
                StartChipSwap(selected_chip, hover);
            }
        }
    } else if (!hover) {
        StepSelectedChipInto(pointerCell);
    }
}

void CMatch3::StepSelectedChipInto(int pointerCell) {
    const int from = CellOfChipIndex(selected_chip);
    auto open = [this](int cell) {
        const int kind = EffectiveCellKind(cell);
        return kind >= 1 && kind != kCellGap;
    };
    // The selected chip steps into an empty neighbouring cell; a cell that holds a chip (one the pointer
    // cannot take, as a falling one) is never overwritten.
    if (AreCellIndicesAdjacent(from, pointerCell) && (second_rules || !IsCellFalling(from)) && open(from) &&
        open(pointerCell) && !ChipAtCell(pointerCell)) {
        // Only the array changes here; the chip's position is left as it was, and recheck_board
        // asks for the board to be looked at again.
        chips[from] = nullptr;
        chips[pointerCell] = selected_chip;
        recheck_board = true;
    }
    // The selection ends even when the step was refused. The look is restored after the move so
    // that it suits the new cell.
    RestoreBaseState(selected_chip);
    selected_chip = nullptr;
}

// Spawning comes before the falls are planned so that new chips are part of the plan. State 4
// hands the following frames to UpdateCascade in place of the player's input.
void CMatch3::SettleAfterInput(bool accept, bool moving) {
    SpawnChips();
    // The board at rest on an input pass: falls start, or the start's fast falls are over.
    if (IsIdle() && !moving && accept) {
        if (PlanFalls())
            cascade_state = 4;
        else
            speed_factor = 1.0f;
    }
    ErodeHardCells();
    TestWinCondition();
}

void CMatch3::CancelPairsOrRiseChips() {
    if (game_type == kMatch3Gun)
        RiseChips();
    else
        ClearMutexPairs();
}

// Moves each loose object straight down to y 1000 and then queues its deletion. The index advances
// only when nothing was erased, since an erase brings the next object to the same place.
void CMatch3::DropFallenObjects(float dt) {
    for (size_t i = 0; i < dropping_objects.size();) {
        CMatch3WorldObject* object = dropping_objects[i];
        if (!g_worldObjectManager.ContainsObject(object)) {
            dropping_objects.erase(dropping_objects.begin() + static_cast<long>(i));
            continue;
        }
        qelVector at = object->position;
        const bool falling = StepPointTowards(at, qelVector(at.x, 1000.0f), 333.0f, dt);
        object->SetPosition(at.x, at.y);
        if (!falling) {
            dropping_objects.erase(dropping_objects.begin() + static_cast<long>(i));
            g_worldObjectManager.QueueDelete(object);
            continue;
        }
        ++i;
    }
}

// Clears runs that stand on the board without a player's move, in classic play and, with the
// button up, in stretch play. The other game types resolve only what the player gathers.
void CMatch3::ResolveAutomaticRuns(bool held) {
    if ((game_type != kMatch3Classic && (game_type != kMatch3Stretch || held)) || !IsIdle())
        return;
    // The second game waits for its cascade too (IsIdle); the first also for a dragged line to settle.
    if (second_rules) {
        if (FindMatches())
            ResolveMatches();
        return;
    }
    if (drag_state != 0)
        return;
    // The keys last through a chain of matches and are forgotten on the first pass that finds
    // none.
    if (FindMatches())
        ResolveMatches();
    else
        resolved_keys.clear();
}

// Runs one frame of the rules. The held button is read at the start and stored at the end, so the
// steps between can tell a press or release by comparing the two.
void CMatch3::StepBoard(float dt) {
    frame_dt = dt;
    const TMiniGameInput input = FrameInput();
    if (board_angle != target_angle) {
        // While the board turns its chips stand on the turning cells (also while a cascade waits, when the
        // input pass would not move them) and only the input pass runs; a swap under way ends and the
        // cascade waits for the turn to end.
        for (int cell = 0; cell < CellCount(); ++cell)
            if (CMatch3WorldObject* chip = chips[static_cast<size_t>(cell)]) {
                const qelVector at = CellCentre(cell);
                chip->SetPosition(at.x, at.y);
            }
        HandleInput(true);
        // Dropping a swap needs no repair of the array: in the first leg the entries are not
        // exchanged yet, and in the second they are already back. The loop above has put both
        // chips on their own cells.
        swap_state = 0;
        return;
    }
    rotation_left = 0.0f;
    // One input pass a frame: the cascade's own while it runs, else the player's while no swap runs.
    if (cascade_state != 0)
        UpdateCascade(dt);
    else if (swap_state == 0)
        HandleInput(true);
    // Comes after the input pass, so a swap started in this frame takes its first step at once.
    AdvanceSwap(dt);
    FinishRuleStep(input.held);
}

// Must come last in the frame, as the input pass needs the previous frame's button state. A click
// limit of 0 means no limit; with 20, the twentieth click sets out_of_clicks.
void CMatch3::FinishRuleStep(bool held) {
    out_of_clicks = click_limit > 0 && saved.current_clicks >= click_limit;
    mouse_was_held = held;
}

// Tells whether nothing moves and nothing is about to. The flags are tested first; falls and
// matches are then searched for only as a trial.
bool CMatch3::IsSettled() {
    if (cascade_state != 0 || swap_state != 0 || chips_moving || drag_state != 0 ||
        !dropping_objects.empty() || NeedsSpawn())
        return false;
    const bool falls = PlanFalls();
    // The trial plan is thrown away, so that merely asking leaves no planned falls behind for the
    // cascade. The lines found below are cleared for the same reason.
    fall_moves.clear();
    fall_targets.clear();
    if (falls)
        return false;
    if ((game_type == kMatch3Classic || game_type == kMatch3Stretch) && FindMatches()) {
        match_lines.clear();
        return false;
    }
    return true;
}
