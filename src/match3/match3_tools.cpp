// The match-3 bonus tools: an object dragged out of the inventory onto the board shows the chips it would
// take; on release it clears them (bomb, rocket, tri, destroyer), shuffles them (color_destroy) and takes
// one layer of the chip-less cells it covers, then one item of it leaves the inventory. The gun of the
// gun game type lives here too: it loads a chip, fires it up the board's column and lands it.
#include "gui/gui_env.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "match3/match3_random.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/profile_manager.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cmath>

// Spends one unit from the first entry with this name and returns false when no entry matches. The
// reserve goes before the count: an entry with reserve 1 and count 3 first drops to reserve 0 and
// still counts 3, and only the next call makes it 2.
bool TakeOneInventoryItem(TInventoryItemList& items, const std::string& name) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->name != name)
            continue;
        if (it->reserve > 0) {
            it->reserve -= 1;
            return true;
        }
        it->count -= 1;
        // Erasing invalidates the iterator, which is harmless only because the function returns
        // straight after.
        if (it->count <= 0)
            items.erase(it);
        return true;
    }
    return false;
}

// A missing description counts as not proof, so callers may pass the result of GetDesc()
// unchecked.
bool CMatch3::IsToolProof(const THidingObjectDesc* desc) {
    return desc && (desc->artefact || desc->fallen_down || desc->mutex != 0);
}

// The order of the tests matters: IsInside() and the size test come before the read of
// cell_iterations, which may hold fewer entries than the board has cells.
bool CMatch3::HasLayersToClear(int cell) const {
    return IsInside(cell) && EffectiveCellKind(cell) != kCellPlain &&
           cell < static_cast<int>(cell_iterations.size()) &&
           cell_iterations[static_cast<size_t>(cell)] > 0 && LayersLeft(cell) > 0;
}

// Gathers a square of cells around the one under the point: radius 0 gives that cell alone, radius
// 1 up to nine. Both containers are added to, not cleared. The result tells only whether the
// square holds a chip, so layerCells may have gained cells even when it is false.
bool CMatch3::CollectRadiusCells(const qelVector& point, int radius,
                                 std::map<CMatch3WorldObject*, int>& taken, std::set<int>& layerCells) {
    int column = -1, row = -1;
    if (!PointToCell(point, &column, &row, true))
        return false;
    // The board's first and last cells never give up a layer to a tool: the square takes the cells
    // strictly between them (index above 0 and below the last index).
    const int last = columns * rows - 1;
    for (int c = column - radius; c <= column + radius; ++c)
        for (int r = row - radius; r <= row + radius; ++r) {
            const int cell = CellIndex(c, r);
            // Squares that hang over the board's edge are cut off here, since CellIndex() answers
            // a negative index for such positions.
            if (cell < 0)
                continue;
            if (CMatch3WorldObject* chip = ChipAtCell(cell))
                taken[chip] = cell;
            else if (EffectiveCellKind(cell) != 0 && cell > 0 && cell < last && HasLayersToClear(cell))
                layerCells.insert(cell);
        }
    return !taken.empty();
}

// Works out what the tool would take at this point and marks the chips it can show as hovered.
// Nothing is cleared here: UseBonusTool() keeps the result, and ReleaseBonusTool() acts on it. A
// chip may be in taken without being marked, because the mark depends on the kind of its cell.
void CMatch3::CollectToolCells(const THidingObjectDesc* tool, const qelVector& point,
                               std::map<CMatch3WorldObject*, int>& taken, std::set<int>& layerCells) {
    const int last = columns * rows - 1;
    int pointCell = -1;
    CMatch3WorldObject* under = ChipAtPoint(point, &pointCell);
    // The mark stays on the chip until ResetToolChip() takes it off, so a chip shown here should
    // also end up in taken; otherwise UseBonusTool() would not know to reset it.
    auto show = [this](CMatch3WorldObject* chip, int cell) {
        SetChipState(cell, chip, kChipOver, LayerIndex(cell));
    };
    // The layer of the cursor cell alone, when it has no chip.
    auto cursorLayer = [&] {
        std::map<CMatch3WorldObject*, int> ignored;
        CollectRadiusCells(point, 0, ignored, layerCells);
    };
    // The radius is tested before the other types, so a tool of whatever type with a non-zero
    // radius works as a square. A destroyer has no branch of its own and takes cells only this
    // way.
    if (tool->radius_effect != 0 || tool->type == "bomb") {
        std::map<CMatch3WorldObject*, int> square;
        if (!CollectRadiusCells(point, tool->radius_effect, square, layerCells))
            return;
        // One chip that is not tool-proof is enough to take the whole square, including its proof
        // chips. With four proof chips and nothing else, counted stays 0 and taken stays empty,
        // though the layer cells found are kept.
        int counted = 0;
        for (const auto& [chip, cell] : square) {
            if (IsToolProof(chip->GetDesc()))
                continue;
            const int kind = EffectiveCellKind(cell);
            if (kind == kCellPlain || kind == kCellLayered)
                show(chip, cell);
            ++counted;
        }
        if (counted > 0)
            taken = square;
    } else if (tool->type == "color_destroy") {
        // The shuffle writes chips back into the cells recorded here, so none are gathered while
        // chips are moving or falling. The chip under the cursor only has to exist; its colour
        // plays no part.
        if (under && !chips_moving && fall_moves.empty())
            for (int cell = 0; cell < CellCount(); ++cell) {
                CMatch3WorldObject* chip = chips[static_cast<size_t>(cell)];
                const int kind = EffectiveCellKind(cell);
                if (chip && (kind == kCellPlain || kind == kCellLayered)) {
                    show(chip, cell);
                    taken[chip] = cell;
                }
            }
        cursorLayer();
    } else if (tool->type == "tri") {
        // The chip under the cursor sets the colour, and matching chips are taken from the entire
        // board, not just from its neighbours.
        if (under) {
            for (int cell = 0; cell < CellCount(); ++cell) {
                CMatch3WorldObject* chip = chips[static_cast<size_t>(cell)];
                const int kind = EffectiveCellKind(cell);
                if (chip && chip->colour == under->colour && kind >= kCellPlain && kind <= kCellLayered) {
                    show(chip, cell);
                    taken[chip] = cell;
                }
            }
            // With no chip of that colour in the accepted range of cell kinds, a chip standing in
            // a wall cell can still be taken, alone and without the hover mark.
            if (taken.empty() && EffectiveCellKind(pointCell) == kCellWall)
                taken[under] = pointCell;
        }
        cursorLayer();
    } else if (tool->type == "rocket") {
        int column = -1, row = -1;
        if (!PointToCell(point, &column, &row, false))
            return;
        // The line that is horizontal on the screen: the row of an upright or upside-down board, the
        // column of a board turned a quarter.
        const bool alongRow = orientation == 0 || orientation == 2;
        const int length = alongRow ? columns : rows;
        for (int i = 0; i < length; ++i) {
            const int cell = alongRow ? CellIndex(i, row) : CellIndex(column, i);
            if (cell < 0)
                continue;
            if (CMatch3WorldObject* chip = ChipAtCell(cell)) {
                const int kind = EffectiveCellKind(cell);
                if (kind == kCellPlain || kind == kCellLayered)
                    show(chip, cell);
                taken[chip] = cell;
            } else if (EffectiveCellKind(cell) > 0 && cell > 0 && cell < last && HasLayersToClear(cell)) {
                // A cell with neither a chip nor a layer left gives the rocket nothing to take.
                layerCells.insert(cell);
            }
        }
    }
}

// Undoes the hover mark. The state to return to is derived from the cell's kind, not remembered,
// so the cell passed must be the one the chip stands in.
void CMatch3::ResetToolChip(CMatch3WorldObject* chip, int cell) {
    const int kind = EffectiveCellKind(cell);
    const int base = kind == kCellBlocked || kind == kCellWall ? kChipBlock
                     : kind == kCellHardBlocked                ? kChipBlockNoImage
                                                               : kChipPlain;
    SetChipState(cell, chip, base, LayerIndex(cell));
}

// Null both when the play screen has no such widget and when the widget is of another type;
// callers have to test it.
CMultiElement* CMatch3::ToolInventory() {
    return dynamic_cast<CMultiElement*>(PlayWidget("inventory"));
}

// Runs one step of the drag and returns true while an object is being dragged. The first step
// looks up the tool, later ones refresh the selection, and the first step with the drag over and
// the button up releases it. The release step itself returns false.
bool CMatch3::UseBonusTool() {
    const TMiniGameInput input = FrameInput();
    CMultiElement* inventory = ToolInventory();
    if (!inventory)
        return false;
    qelVector point;
    g_viewTransform.ScreenToView(&point, &input.mouse);
    if (inventory->dragState != DRAG_DRAGGING) {
        // A remembered tool_desc is what tells a finished tool drag from no drag at all; while the
        // button is still held, the release waits.
        if (input.held || !tool_desc)
            return false;
        ReleaseBonusTool(input.mouse);
        return false;
    }
    if (!tool_desc) {
        tool_name = inventory->GetSelectedName();
        tool_desc = g_worldObjectManager.GetDesc(tool_name.c_str());
        // The dragged name may be an object's name or its type, so the type is tried second. If
        // neither is known, tool_desc stays null and the lookup is repeated on the next step.
        if (!tool_desc)
            tool_desc = g_worldObjectManager.GetDescByType(tool_name.c_str());
        if (!tool_desc)
            return true;
    }
    // While a tool effect is still listed, the selection is left as it was.
    if (!effect_anims.empty())
        return true;
    std::map<CMatch3WorldObject*, int> taken;
    std::set<int> layerCells;
    CollectToolCells(tool_desc, point, taken, layerCells);
    // Compares the previous selection with the new one before it is replaced, and resets only
    // chips that dropped out. The old map may hold pointers to chips deleted since the last step,
    // hence the ContainsObject() test before they are touched.
    for (const auto& [chip, cell] : tool_cells)
        if (!taken.count(chip) && g_worldObjectManager.ContainsObject(chip))
            ResetToolChip(chip, cell);
    tool_cells = std::move(taken);
    tool_layer_cells = std::move(layerCells);
    return true;
}

bool CMatch3::IsClearingTool(const std::string& type) {
    return type == "bomb" || type == "rocket" || type == "destroyer" || type == "tri";
}

// Expects a type accepted by IsClearingTool(): whatever is not a bomb, a rocket or a destroyer
// gets the tri sound.
void CMatch3::PlayClearingToolSound(const std::string& type) {
    if (!tool_cells.empty() && type != "destroyer")
        PlayMiniGameSound(type == "bomb"     ? "bomb_explode"
                          : type == "rocket" ? "rocket_explode"
                                             : "tri_explode");
}

// Swaps the selected chips in random pairs by exchanging their entries in the board array. Five
// chips make two swaps and leave one where it was. The hover marks come off first, while each chip
// is still in its recorded cell.
void CMatch3::ShuffleToolChips() {
    if (!tool_cells.empty())
        PlayMiniGameSound("color_random");
    std::vector<std::pair<CMatch3WorldObject*, int>> list;
    for (const auto& [chip, cell] : tool_cells) {
        ResetToolChip(chip, cell);
        list.emplace_back(chip, cell);
    }
    // Random pairs change places; a last single chip keeps its cell.
    while (!list.empty()) {
        const int a = Match3RandomInt(0, static_cast<int>(list.size()) - 1);
        const auto first = list[static_cast<size_t>(a)];
        list.erase(list.begin() + a);
        // Starting as a copy of first covers the odd chip: with no partner left, it is written
        // back to its own cell.
        auto second = first;
        if (!list.empty()) {
            const int b = Match3RandomInt(0, static_cast<int>(list.size()) - 1);
            second = list[static_cast<size_t>(b)];
            list.erase(list.begin() + b);
        }
        chips[static_cast<size_t>(second.second)] = first.first;
        if (second.second != first.second)
            chips[static_cast<size_t>(first.second)] = second.first;
        first.first->FireParticle();
        second.first->FireParticle();
    }
    stop_chip_emitters = !tool_cells.empty();
}

// Applies the last selection gathered during the drag. Clearing tools only queue their chips in
// pending_chip_clears, while the shuffle happens at once. Returns whether an item left the
// inventory; a release over nothing spends none.
bool CMatch3::ReleaseBonusTool(const qelVector& mouse) {
    const std::string& type = tool_desc->type;
    if (IsClearingTool(type)) {
        PlayClearingToolSound(type);
        for (const auto& [chip, cell] : tool_cells)
            pending_chip_clears.emplace(chip, cell);
    } else if (type == "color_destroy") {
        ShuffleToolChips();
    }
    bool used = false;
    if (!tool_cells.empty() || !tool_layer_cells.empty()) {
        // Has to come before tool_desc and tool_name are reset below, because the item is searched
        // for by both.
        used = ConsumeBonusTool();
        pending_layer_clears.insert(tool_layer_cells.begin(), tool_layer_cells.end());
        tool_layer_cells.clear();
        PlayToolEffect(tool_desc, mouse);
    } else {
        PlayMiniGameSound("give_artefact");
    }
    tool_desc = nullptr;
    tool_name.clear();
    tool_cells.clear();
    return used;
}

bool CMatch3::ConsumeBonusTool() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !tool_desc)
        return false;
    TInventoryItemList& items = profile->progress.GetInventoryState(profile->progress.player_index).items;
    // Exactly one item goes, whatever the size of its stack: first by the dragged name, else by type.
    const bool taken = TakeOneInventoryItem(items, tool_name) ||
                       TakeOneInventoryItem(items, tool_desc->name) ||
                       TakeOneInventoryItem(items, tool_desc->type);
    if (CMultiElement* inventory = ToolInventory()) {
        const int index = inventory->selectedIndex;
        inventory->RebuildItems();
        // If the last element was selected and its stack is gone, the old index is out of range:
        // index 4 with 4 elements left becomes 3, and an emptied inventory gives 0.
        inventory->SetScrollIndex(std::max(0, std::min(index, inventory->GetElementCount() - 1)));
    }
    return taken;
}

void CMatch3::PlayToolEffect(const THidingObjectDesc* tool, const qelVector& point) {
    qelVector at;
    g_viewTransform.ScreenToView(&at, &point);
    // Only the first "accepted" binding that has a state is played; one without states is passed
    // over and the search goes on.
    for (const TWorldAnimBind& bind : tool->animation_descs)
        if (bind.name == "accepted" && !bind.states.empty()) {
            TEffectAnim effect;
            effect.animation = g_AnimationManager.CreateAnimation(bind.states.front().c_str());
            if (effect.animation != -1) {
                // The third argument asks for a rewind, which starts the animation from its first
                // part and frame even though the second argument is false.
                g_AnimationManager.PlayAnimation(effect.animation, false, true, false);
                effect.x = at.x;
                effect.y = at.y;
                effect_anims.push_back(effect);
            }
            break;
        }
    if (!tool->states.empty() && !tool->states.front().particle.empty()) {
        const int emitter = g_particleManager.CreateEmitter(tool->states.front().particle.c_str());
        if (emitter != -1) {
            g_particleManager.SetEmitterPosition(emitter, qelVector(at.x, at.y), true);
            g_particleManager.StartEmitter(emitter);
            burst_emitters.push_back(emitter);
        }
    }
}

// ---- the gun ----

void CMatch3::DeleteGunChip() {
    CWorldObject* object = gun_chip;
    gun_chip = nullptr;
    if (object && g_worldObjectManager.ContainsObject(object))
        g_worldObjectManager.DeleteObject(object);
}

// Picks a name at random from the level's list, leaving out unknown names and objects marked
// fallen_down. A name listed twice has two entries in the draw. With no usable name, gun_chip
// stays null.
void CMatch3::SpawnGunChip() {
    std::vector<std::string> names;
    for (const std::string& name : level.random_objects)
        if (const THidingObjectDesc* desc = g_worldObjectManager.GetDesc(name.c_str()))
            if (!desc->fallen_down)
                names.push_back(name);
    if (names.empty())
        return;
    const std::string name =
        names[static_cast<size_t>(Match3RandomInt(0, static_cast<int>(names.size()) - 1))];
    CWorldObject* object = g_worldObjectManager.CreateObject(name, 2, board_field, 0, false);
    auto* chip = dynamic_cast<CMatch3WorldObject*>(object);
    // An object that is not a chip would be left without an owner here, so it is deleted before
    // giving up.
    if (!chip) {
        if (object)
            g_worldObjectManager.DeleteObject(object);
        return;
    }
    chip->colour = KindIndexOfName(name);
    chip->alpha = 255.0f;
    // A provisional place: UpdateGun() moves the chip to the gun on its next aiming step.
    chip->SetPosition(10.0f, 10.0f);
    AttachBonusCellEffect(chip);
    RandomizeChipStartDelay(chip);
    chip->SetMatchState(kChipPlain, 0);
    gun_chip = chip;
}

// Tests the bottom cell of the column above the gun, since a shot needs it free to enter the
// board. The probe lies in the middle of the last row: with 8 rows, 7.5 cell heights below the
// origin. A probe that meets no cell does not block the shot.
bool CMatch3::CanFireGun() {
    if (!gun_chip || rows <= 0)
        return false;
    qelVector probe = Origin();
    probe.x = gun_chip->position.x;
    probe.y += (static_cast<float>(rows) - 0.5f) * CellHeight();
    int column = -1, row = -1;
    if (!PointToCell(probe, &column, &row, false))
        return true;
    return ChipAtCell(CellIndex(column, row)) == nullptr;
}

bool CMatch3::IsMouseOverWidget(const qelVector& mouse) {
    if (!g_GuiManager.layers[GUI_LAYER_ADVENTURE])
        return false;
    CBaseGui* hit = nullptr;
    if (g_GuiManager.FindWidgetAtPointTop(mouse.x, mouse.y, GUI_LAYER_ADVENTURE, &hit) && hit)
        return true;
    // The tools' strip has no size of its own: its slots, empty or not, are where its elements are drawn.
    CMultiElement* tools = ToolInventory();
    if (!tools || !tools->visible)
        return false;
    if (tools->GetElementAtPoint(mouse) != -1)
        return true;
    // An empty slot shows only its background.
    const int count = static_cast<int>(tools->elements.size());
    // Only the slots scrolled into view are tested, with the range clipped to the existing
    // elements at both ends.
    for (int i = std::max(0, tools->scrollIndex); i < std::min(count, tools->scrollIndex + tools->maxVisible);
         ++i) {
        const qelSprite* back = tools->elements[static_cast<size_t>(i)].backSprite;
        if (!back)
            continue;
        qelVector at;
        tools->GetElementPos(&at, i, true);
        // The mouse is turned into sprite coordinates by adding the hot spot: a slot at x 500 with
        // hotX 32 and the mouse at 510 tests sprite column 42.
        if (gui::TestSpritePixelAt(back, mouse.x - at.x + back->hotX, mouse.y - at.y + back->hotY, true))
            return true;
    }
    return false;
}

// Steps through three states: in flight, reloading and aiming. The flight is tested first, so the
// reload time does not run until the shot has ended.
void CMatch3::UpdateGun(float dt) {
    if (gun_firing) {
        UpdateGunShot(dt);
        return;
    }
    if (!gun_loaded) {
        gun_reload_time -= dt;
        if (gun_reload_time < 0.0f) {
            // The wait for the following shot is set here, when this chip is loaded, and is not
            // counted down before the gun has fired.
            gun_reload_time = level.time_gun_spawn;
            gun_loaded = true;
            if (!gun_chip)
                SpawnGunChip();
        }
        return;
    }
    const TMiniGameInput input = FrameInput();
    // The gun stands under the bottom-row cell nearest the mouse.
    gun_position = GunPosition(input.mouse.x);
    if (gun_chip)
        gun_chip->SetPosition(gun_position.x + level.gun_delta_pos_kernel.x,
                              gun_position.y + level.gun_delta_pos_kernel.y);
    // The gun fires while the button is held over no widget of the play screen: a press on a caption, a
    // counter or an empty tool slot is not a shot, and holding the button fires each chip once loaded.
    if (input.held && gun_chip && CanFireGun() && !IsMouseOverWidget(input.mouse)) {
        gun_firing = true;
        gun_loaded = false;
    }
}

// Moves the fired chip straight up until it lands, leaves the picture or finds no free cell. In a
// column filled down to row 4, a chip coming from row 7 passes rows 7 and 6, because the cell
// above each is free, and lands in row 5.
void CMatch3::UpdateGunShot(float dt) {
    if (!gun_chip) {
        gun_firing = false;
        return;
    }
    qelVector at = gun_chip->position;
    // The target is set anew on each call, 10 units above the chip with the same x, so the flight
    // has no fixed end point.
    StepPointTowards(at, qelVector(at.x, at.y - 10.0f), 5.0f * 333.0f, dt);
    gun_chip->SetPosition(at.x, at.y);
    if (at.x < 0.0f || at.x > 1024.0f || at.y < 0.0f || at.y > 768.0f) {
        // A chip that leaves the picture without landing is deleted, not only forgotten.
        DeleteGunChip();
        gun_firing = false;
        return;
    }
    int column = -1, row = -1;
    if (!PointToCell(at, &column, &row, false))
        return;
    const int above = CellIndex(column, row - 1);
    // Flight goes on while the cell above is on the board, has a kind above 0 and holds no chip.
    // The board's edge, a chip or a cell of another kind stops it.
    if (above >= 0 && EffectiveKindAt(column, row - 1) > 0 && !ChipAtCell(above))
        return;
    const int cell = CellIndex(column, row);
    if (cell < 0 || ChipAtCell(cell)) {
        DeleteGunChip();
        gun_firing = false;
        return;
    }
    // The chip has to be in the board array before the group is searched, since its cell is looked
    // up again through CellOfChipIndex().
    chips[static_cast<size_t>(cell)] = gun_chip;
    const qelVector home = CellCentre(cell);
    gun_chip->SetPosition(home.x, home.y);
    gun_firing = false;
    group_chips.clear();
    FloodFillGroup(gun_chip, group_chips, true);
    // The whole group goes to ResolveMatches() as one line, whatever its shape. The list is
    // emptied afterwards so that the same match is not resolved twice.
    if (static_cast<int>(group_chips.size()) >= MinimumRun()) {
        TMatchLine line;
        for (CMatch3WorldObject* chip : group_chips)
            line.push_back({chip->colour, CellOfChipIndex(chip)});
        match_lines.push_back(line);
        ResolveMatches();
        match_lines.clear();
    }
    // The board holds the chip now, so the pointer is only dropped; DeleteGunChip() here would
    // delete a chip that has just landed.
    gun_chip = nullptr;
}

// Lifts chips by one row into empty plain cells and leaves in chips_rising whether any moved.
// Moves are collected before any is made, so a chip rises at most one row per call. With 8
// columns, chips in cells 17 and 25 and cell 9 empty, 17 goes to 9, while 25 waits for the next
// call because 17 was still occupied.
void CMatch3::RiseChips() {
    chips_rising = false;
    std::vector<std::pair<int, int>> moves;
    // Starts at the second row, as cells of the first have none above them and cell - columns
    // would be negative.
    for (int cell = columns; cell < CellCount(); ++cell) {
        const int above = cell - columns;
        if (chips[static_cast<size_t>(cell)] && !chips[static_cast<size_t>(above)] &&
            EffectiveCellKind(above) == kCellPlain)
            moves.emplace_back(cell, above);
    }
    for (const auto& [from, to] : moves) {
        chips[static_cast<size_t>(to)] = chips[static_cast<size_t>(from)];
        chips[static_cast<size_t>(from)] = nullptr;
        chips_rising = true;
    }
}
