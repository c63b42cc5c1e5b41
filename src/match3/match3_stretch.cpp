// Stretch play on the CMatch3 board: a whole row or column of chips is dragged along itself, chips
// leaving one end come back at the other, the runs the drag makes light up, and on release the line
// either stays (and its runs are resolved) or slides back.
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "minigame_core/mini_game_env.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cmath>

namespace {

qelVector RotatedByAngle(const qelVector& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return qelVector(v.x * c - v.y * s, v.x * s + v.y * c);
}

} // namespace

void CMatch3::PlaceDraggedLine() {
    const int n = static_cast<int>(drag_line_cells.size());
    if (n == 0)
        return;
    const float size = (drag_axis == 1 ? CellWidth() : CellHeight()) * board_scale;
    if (size <= 0.0f)
        return;
    const float shift = drag_offset.x / size;
    for (int i = 0; i < n; ++i)
        if (drag_line_cells[i] >= 0 && drag_line_cells[i] < CellCount())
            chips[drag_line_cells[i]] = nullptr;
    for (int i = 0; i < n; ++i) {
        CMatch3WorldObject* chip = drag_line_chips[static_cast<size_t>(i)];
        if (!chip || !g_worldObjectManager.ContainsObject(chip))
            continue;
        float slot = std::fmod(static_cast<float>(i) + shift, static_cast<float>(n));
        if (slot < 0.0f)
            slot += static_cast<float>(n);
        const int low = static_cast<int>(std::floor(slot)) % n;
        const int high = (low + 1) % n;
        const float t = slot - std::floor(slot);
        const qelVector a = CellCentre(drag_line_cells[low]);
        qelVector b = CellCentre(drag_line_cells[high]);
        if (high == 0) {
            // Past the last cell the chip keeps going one cell further before it re-enters at the start.
            const qelVector step =
                RotatedByAngle(drag_axis == 1 ? qelVector(size, 0.0f) : qelVector(0.0f, size), board_angle);
            b = qelVector(a.x + step.x, a.y + step.y);
        }
        chip->SetPosition(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        chip->alpha = 255.0f;
        chips[drag_line_cells[t < 0.5f ? low : high]] = chip;
    }
}

void CMatch3::StretchSection(bool held, const qelVector& mouse) {
    drag_cells.clear();
    if (drag_state == 2) {
        if (!chips_moving)
            drag_state = 0;
        return;
    }
    if (drag_state == 3) {
        StepValueTowards(drag_offset.x, 0.0f, 4.0f * 333.0f, frame_dt);
        PlaceDraggedLine();
        if (drag_offset.x == 0.0f) {
            drag_state = 0;
            drag_line_cells.clear();
            drag_line_chips.clear();
        }
        return;
    }
    if (!held) {
        if (drag_state == 0) {
            drag_offset = qelVector(0.0f, 0.0f);
            swap_mouse = mouse;
        } else if (drag_state == 1) {
            ++saved.current_clicks;
            if (!group_chips.empty()) {
                drag_state = 2;
                chips_moving = true;
                drag_line_cells.clear();
                drag_line_chips.clear();
            } else {
                drag_state = 3;
            }
            ClearGroupHighlight(group_chips);
        }
        return;
    }
    const qelVector moved =
        RotatedByAngle(qelVector(mouse.x - swap_mouse.x, mouse.y - swap_mouse.y), -board_angle);
    if (drag_state == 0) {
        int column = -1, row = -1;
        const int pressCell = CellAtPoint(swap_mouse);
        if (pressCell < 0 || !ChipAtCell(pressCell))
            return;
        column = pressCell % columns;
        row = pressCell / columns;
        // The second game drags any line, with empty or layered cells or not.
        if (std::fabs(moved.x) > 8.0f && (second_rules || IsLineDraggable(1, column, row))) {
            drag_axis = 1;
            drag_line = row;
        } else if (std::fabs(moved.y) > 8.0f && (second_rules || IsLineDraggable(0, column, row))) {
            drag_axis = 0;
            drag_line = column;
        } else {
            return;
        }
        drag_state = 1;
        drag_cell = pressCell;
        drag_offset = qelVector(0.0f, 0.0f);
        drag_line_cells.clear();
        drag_line_chips.clear();
        const int count = drag_axis == 1 ? columns : rows;
        for (int i = 0; i < count; ++i) {
            const int cell = drag_axis == 1 ? CellIndex(i, drag_line) : CellIndex(drag_line, i);
            const int kind = EffectiveCellKind(cell);
            if (cell < 0 || (kind != kCellPlain && kind != kCellLayered) || !ChipAtCell(cell))
                continue;
            drag_line_cells.push_back(cell);
            drag_line_chips.push_back(ChipAtCell(cell));
        }
    }
    // Dragging: the line follows the pointer along itself, at most 50 units a frame.
    const float along = std::clamp(drag_axis == 1 ? moved.x : moved.y, -50.0f, 50.0f);
    drag_offset.x += along;
    swap_mouse = mouse;
    drag_cell = CellAtPoint(mouse);
    StepValueTowards(chip_alpha, 128.0f, 80.0f, frame_dt);
    PlaceDraggedLine();
    for (int cell : drag_line_cells)
        drag_cells.insert(cell);
    // The runs the line makes now light up; chips that stopped matching go back to their look.
    const int saved_state = drag_state;
    drag_state = 0;
    std::vector<CMatch3WorldObject*> matching;
    if (FindMatches())
        for (const TMatchLine& line : match_lines)
            for (const TMatchEntry& e : line) {
                CMatch3WorldObject* chip = ChipAtCell(e.cell);
                if (chip && EffectiveCellKind(e.cell) != kCellBlocked &&
                    std::find(matching.begin(), matching.end(), chip) == matching.end())
                    matching.push_back(chip);
            }
    match_lines.clear();
    drag_state = saved_state;
    for (CMatch3WorldObject* chip : group_chips)
        if (std::find(matching.begin(), matching.end(), chip) == matching.end() &&
            g_worldObjectManager.ContainsObject(chip))
            RestoreBaseState(chip);
    group_chips = matching;
    for (CMatch3WorldObject* chip : group_chips)
        HighlightChip(chip);
}
