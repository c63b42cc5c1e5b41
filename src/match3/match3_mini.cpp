// The second match-3 game: its set-up (chips at the picture's corners, fast first falls), its frame (no
// fly-in, one state of play, still under a dialog, the hint button set every frame), its falls and drain,
// its move hints, its special bonus and its bonus tools from the toolbar's inventory.
#include "match3/match3_mini.h"

#include "gui/base_gui.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/hint_button.h"
#include "gui/multi_element.h"
#include "gui/toolbar_panel.h"
#include "match3/match3_chip.h"
#include "match3/match3_random.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/achievements.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/pixel_mask.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"

#include <algorithm>
#include <cmath>

namespace {

// The key that slows the falls in a cheat run (Z).
constexpr int kMiniSlowFallKey = 90;

void OnPanelButtonEvent(void*, void* userData) {
    static_cast<CMatch3Mini*>(userData)->ToggleToolStrip();
}

} // namespace

CMatch3Mini::CMatch3Mini() {
    second_rules = true;
    // No fly-in: the board is in play from the start while its chips glide in and fade in.
    board_phase = kBoardPlay;
    chip_alpha = 0.0f;
    peek_alpha = 0.0f;
    appear_delay = 0.6f;
    snap_moves = false;
}

bool CMatch3Mini::Init() {
    const bool ok = CMatch3::Init();
    // Falls run a thousand times faster until the board first comes to rest.
    speed_factor = 1000.0f;
    RefreshToolInventory();
    if (CBaseGui* toolbar = PlayWidget("toolbar_panel"))
        if (CBaseGui* button = toolbar->FindChild("InventoryBtn2"))
            g_GuiEventRegistry.Register(0, 0, button, this, &OnPanelButtonEvent);
    return ok;
}

void CMatch3Mini::PlaceChipsAtCorners() {
    for (int cell = 0; cell < static_cast<int>(chips.size()); ++cell) {
        CMatch3WorldObject* chip = chips[static_cast<size_t>(cell)];
        if (!chip || columns <= 0)
            continue;
        const int column = cell % columns, row = cell / columns;
        chip->SetPosition(column < columns / 2 ? -10.0f : 1034.0f, row < rows / 2 ? -10.0f : 1034.0f);
        chip->alpha = 0.0f;
    }
    peek_alpha = 0.0f;
}

bool CMatch3Mini::DrainChips(float maxDistance, bool oldBoard, bool fade, float dt) {
    // Each chip leaves by the picture corner on its side of the board's middle (the board turns about it).
    const qelVector middle = TurnPivot();
    bool near = true;
    for (CMatch3WorldObject* chip : oldBoard ? old_chips : chips) {
        if (!chip || !g_worldObjectManager.ContainsObject(chip))
            continue;
        qelVector at = chip->position;
        const qelVector exit(at.x <= middle.x ? -30.0f : 1030.0f, at.y <= middle.y ? -30.0f : 800.0f);
        StepPointTowards(at, exit, 2.0f * drain_speed * 333.0f, dt);
        chip->SetPosition(at.x, at.y);
        if (fade)
            StepValueTowards(chip->alpha, 0.0f, 400.0f, dt);
        if ((at - exit).Length() > maxDistance)
            near = false;
    }
    return near;
}

float CMatch3Mini::FallSpeed(bool) const {
    // Z slows the falls to a hundredth, a debugging aid that only a cheat run gets.
    const bool slow = g_GuiFrame.cheatsOn && gui::KeyHeld(kMiniSlowFallKey);
    return speed_factor * (slow ? 0.01f : 1.1f) * 333.0f;
}

// While a dialog is open nothing moves on: no timer, animation, swap or fall.
bool CMatch3Mini::FrameHeldByDialog() {
    return IsAnyDialogOpen();
}

bool CMatch3Mini::ToolResolvesNow() const {
    return PlayState() == 0;
}

void CMatch3Mini::FinishFrame(float) {
    RemoveStackedObjects();
    SetHintButtonState(solved ? 0 : 4);
}

void CMatch3Mini::StepBoard(float dt) {
    frame_dt = dt;
    const TMiniGameInput input = FrameInput();
    if (board_angle != target_angle) {
        // While the board turns its chips settle onto the turning cells and nothing else is played; a
        // swap or a cascade under way ends.
        HandleInput(true);
        swap_state = 0;
        cascade_state = 0;
        return;
    }
    rotation_left = 0.0f;
    switch (PlayState()) {
    case 0:
        HandleInput(true);
        break;
    case 1:
    case 2:
        AdvanceSwap(dt);
        break;
    default:
        UpdateCascade(dt);
        break;
    }
    FinishRuleStep(input.held);
}

int CMatch3Mini::MinimumRun() const {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    return 3 + (profile ? std::clamp(profile->settings.play_mode, 0, 2) : 0);
}

bool CMatch3Mini::CollectSpecialBonus(const std::string& typeName, const qelVector& position) {
    const TObjectDesc* chipDesc = g_worldObjectManager.GetDescByType(typeName.c_str());
    if (!chipDesc)
        return false;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    bool any = false;
    for (const std::string& name : g_GameParams.match3_elements_objects_inventory) {
        const TObjectDesc* inventoryDesc = g_worldObjectManager.GetDesc(name.c_str());
        const TBonusesSpecArray* rule =
            inventoryDesc ? FindSpecialBonusRule(inventoryDesc->type, typeName) : nullptr;
        if (!rule)
            continue;
        // An object the player already holds as many of as the rule allows ends the walk.
        if (profile) {
            TInventoryState& inventory = profile->progress.GetInventoryState(profile->progress.player_index);
            if (const TInventoryItem* item = FindNamedCounter(inventory.items, name))
                if (item->count + item->pending >= rule->max)
                    break;
        }
        any = true;
        if (!chipDesc->sprite_icon.empty()) {
            const qelVector from = position;
            FlyObjectToInventory(inventoryDesc->type, this, &from, 0, false, nullptr, 0, false, true);
        }
    }
    return any;
}

// ---- move hints ----

int CMatch3Mini::CellIndexOrNone(int column, int row, bool unchecked) const {
    if (!unchecked && (column < 0 || row < 0 || column >= columns || row >= rows))
        return -1;
    return row * columns + column;
}

int CMatch3Mini::ChipKindAt(int column, int row) const {
    // A chip on an alpha cell is never in a run: it counts as no chip.
    const int cell = CellIndexOrNone(column, row, false);
    const CMatch3WorldObject* chip = ChipAtCell(cell);
    return chip && !IsAlphaCell(cell) ? chip->colour : -1;
}

bool CMatch3Mini::IsPromptCell(int column, int row) const {
    const int kind = EffectiveKindAt(column, row);
    const bool inside = CellIndexOrNone(column, row, false) >= 0;
    if (inside && (kind == kCellBlocked || kind == kCellWall || kind == kCellFalling))
        return false;
    return kind != kCellArtefact && kind != 10;
}

bool CMatch3Mini::TryPromptNeighbours(int a, int b, std::vector<TPromptCells>& list, int kind, int skip1,
                                      int skip2) {
    static const int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    auto playable = [this](int column, int row) {
        const int k = EffectiveKindAt(column, row);
        return k == kCellPlain || k == kCellLayered;
    };
    bool added = false;
    for (int d = kLeft; d <= kDown; ++d) {
        if (d == skip1 || d == skip2)
            continue;
        const int e = a + kSteps[d][0], f = b + kSteps[d][1];
        const CMatch3WorldObject* neighbour = ChipAtCell(CellIndexOrNone(e, f, false));
        if (!neighbour || !ChipAtCell(CellIndexOrNone(a, b, false)) || !playable(a, b) || !playable(e, f))
            continue;
        // Neither chip of a swap can stand on an alpha cell: it cannot be picked up, and the chip swapped
        // in there would never be in a run.
        if (IsAlphaCell(CellIndexOrNone(a, b, false)) || IsAlphaCell(CellIndexOrNone(e, f, false)))
            continue;
        const THidingObjectDesc* desc = neighbour->GetDesc();
        if (neighbour->colour != kind || !desc || desc->artefact || desc->mutex != 0)
            continue;
        list.push_back({a, b, e, f});
        added = true;
    }
    return added;
}

void CMatch3Mini::PromptPass(int line, bool alongRow, std::vector<TPromptCells>& list) {
    // Along a row: the cells of the row from column 0 to one past the last; down a column likewise.
    const int length = alongRow ? columns : rows;
    auto at = [&](int i, int* column, int* row) {
        *column = alongRow ? i : line;
        *row = alongRow ? line : i;
    };
    const int before = alongRow ? kRight : kDown; // the side of the cell before a run that faces it
    const int after = alongRow ? kLeft : kUp;     // the side of the cell after a run that faces it
    int remembered = -1, runStart = 0, runLength = 0;
    for (int i = 0; i <= length; ++i) {
        int c = 0, r = 0, c2 = 0, r2 = 0;
        at(i, &c, &r);
        at(i + 2, &c2, &r2);
        const int k = ChipKindAt(c, r);
        const int k2 = ChipKindAt(c2, r2);
        if (k == remembered && k != -1 && (!alongRow || IsPromptCell(c, r))) {
            ++runLength;
            continue;
        }
        if (runLength >= 2) {
            int bc = 0, br = 0;
            at(runStart - 1, &bc, &br);
            TryPromptNeighbours(bc, br, list, remembered, before, kNoDirection);
            TryPromptNeighbours(c, r, list, remembered, after, kNoDirection);
        } else if (k2 != -1 && k2 == k) {
            int mc = 0, mr = 0;
            at(i + 1, &mc, &mr);
            TryPromptNeighbours(mc, mr, list, k, alongRow ? kLeft : kUp, alongRow ? kRight : kDown);
        }
        runStart = i;
        runLength = 1;
        const int kind = EffectiveKindAt(c, r);
        remembered = kind == kCellPlain || kind == kCellLayered ? k : -1;
    }
}

void CMatch3Mini::FindMoveHint() {
    if (!HasProfile())
        return;
    prompt_cells = {-1, -1, -1, -1};
    restart_pending = false;
    const int m = MinimumRun();
    if (game_type == kMatch3Group || game_type == kMatch3Spend) {
        FindGroupHint();
        return;
    }
    if (game_type == kMatch3Stretch || game_type == kMatch3Gun)
        return;
    // Only runs of three are hinted. With a longer run length no hint is shown, but a board that leaves no
    // move still asks for a restart, as in the first game: without a move limit the player would be stuck.
    if (m != 3) {
        restart_pending = !HasMoveLeft();
        return;
    }
    std::vector<TPromptCells> list;
    for (int row = 0; row < rows; ++row)
        PromptPass(row, true, list);
    for (int column = 0; column < columns; ++column)
        PromptPass(column, false, list);
    if (list.empty()) {
        restart_pending = true;
        return;
    }
    prompt_cells = list[static_cast<size_t>(Match3RandomInt(0, static_cast<int>(list.size()) - 1))];
}

void CMatch3Mini::FindGroupHint() {
    if (!HasProfile())
        return;
    prompt_group.clear();
    const int m = MinimumRun();
    std::vector<CMatch3WorldObject*> candidates;
    for (int cell = 0; cell < static_cast<int>(chips.size()); ++cell) {
        const int kind = EffectiveCellKind(cell);
        if (chips[static_cast<size_t>(cell)] &&
            (kind == kCellPlain || kind == kCellLayered || kind == kCellHardBlocked))
            candidates.push_back(chips[static_cast<size_t>(cell)]);
    }
    while (!candidates.empty()) {
        const int drawn = Match3RandomInt(0, static_cast<int>(candidates.size()) - 1);
        std::vector<CMatch3WorldObject*> group;
        FloodFillGroup(candidates[static_cast<size_t>(drawn)], group, true);
        std::erase_if(group, [this](const CMatch3WorldObject* chip) {
            int column = -1, row = -1;
            return !CellOfChip(chip, &column, &row) || !IsPromptCell(column, row);
        });
        if (static_cast<int>(group.size()) >= m) {
            for (const CMatch3WorldObject* chip : group) {
                int column = -1, row = -1;
                CellOfChip(chip, &column, &row);
                prompt_group.push_back({column, row, -1, -1});
            }
            return;
        }
        candidates.erase(candidates.begin() + drawn);
    }
    restart_pending = true;
}

// ---- bonus tools ----

void CMatch3Mini::UpdateEffects(float dt) {
    const size_t flying = flyingObjects.size();
    CMatch3::UpdateEffects(dt);
    if (flyingObjects.size() < flying)
        tool_strip_stale_ = true;
    CMultiElement* inventory = ToolInventory();
    if (tool_strip_stale_ && inventory && inventory->dragState != DRAG_DRAGGING)
        RefreshToolInventory();
    // While the strip is up the toolbar's list and description keep out of its place: the toolbar brings
    // the description up for every object picked up.
    if (inventory && !inventory->IsAtSecondPos())
        MoveToolbarViewsAway(true);
}

void CMatch3Mini::RefreshToolInventory() {
    tool_strip_stale_ = false;
    CMultiElement* inventory = ToolInventory();
    if (!inventory)
        return;
    const int first = inventory->GetScrollIndex();
    inventory->RebuildItems();
    inventory->SetScrollIndex(std::max(0, std::min(first, inventory->GetElementCount() - 1)));
}

void CMatch3Mini::ToggleToolStrip() {
    CMultiElement* strip = ToolInventory();
    if (!strip)
        return;
    if (!strip->IsAtSecondPos()) {
        strip->SlideTo(true, false);
        return;
    }
    strip->SetVisible(true);
    strip->SlideTo(false, false);
    MoveToolbarViewsAway(false);
}

void CMatch3Mini::MoveToolbarViewsAway(bool instant) {
    if (auto* toolbar = dynamic_cast<CToolbarPanel*>(PlayWidget("toolbar_panel")))
        for (int view : {TOOLBAR_LIST, TOOLBAR_DESCRIPTION})
            if (CBaseGui* widget = toolbar->GetPanelChild(view); widget && !widget->IsAtSecondPos())
                toolbar->MoveChildToSecondPos(view, instant);
}

CMultiElement* CMatch3Mini::ToolInventory() {
    CBaseGui* toolbar = PlayWidget("toolbar_panel");
    return toolbar ? dynamic_cast<CMultiElement*>(toolbar->FindChild("inventory")) : nullptr;
}

bool CMatch3Mini::IsOverBorder(const qelVector& point) const {
    return border_sprite && TestSpritePixel(border_sprite,
                                            qelVector(point.x - level.border_local_position.x,
                                                      point.y - level.border_local_position.y),
                                            0.0f, 0.0f, false);
}

void CMatch3Mini::CollectToolCells(const THidingObjectDesc* tool, const qelVector& point,
                                   std::map<CMatch3WorldObject*, int>& taken, std::set<int>& layerCells) {
    int pointCell = -1;
    CMatch3WorldObject* under = ChipAtPoint(point, &pointCell);
    const bool overBorder = IsOverBorder(point);
    // The tools take chips only: a cell without a chip keeps its layers.
    std::set<int> noLayers;
    layerCells.clear();
    if (tool->radius_effect != 0 || tool->type == "bomb") {
        CMatch3::CollectToolCells(tool, point, taken, noLayers);
        return;
    }
    if (tool->type == "rocket") {
        if (under && !overBorder)
            CMatch3::CollectToolCells(tool, point, taken, noLayers);
        return;
    }
    const bool colours = tool->type == "color_destroy";
    if ((!colours && tool->type != "tri") || !under || overBorder)
        return;
    // The colour shuffle takes every chip on a plain or kind-4 cell, "tri" those of the kind under the
    // cursor.
    for (int cell = 0; cell < CellCount(); ++cell) {
        CMatch3WorldObject* chip = chips[static_cast<size_t>(cell)];
        const int kind = EffectiveCellKind(cell);
        if (!chip || (kind != kCellPlain && kind != kCellLayered) ||
            (!colours && chip->colour != under->colour))
            continue;
        SetChipState(cell, chip, kChipOver, LayerIndex(cell));
        taken[chip] = cell;
    }
}

bool CMatch3Mini::ReleaseBonusTool(const qelVector&) {
    const std::string& type = tool_desc->type;
    if (IsClearingTool(type)) {
        PlayClearingToolSound(type);
        // The chips go at once, each paying its points.
        for (const auto& [chip, cell] : tool_cells)
            if (ChipAtCell(cell) == chip && g_worldObjectManager.ContainsObject(chip)) {
                ClearCell(cell, false);
                AddScore(one_counter_score);
            }
    } else if (type == "color_destroy") {
        ShuffleToolChips();
    }
    // A drop that takes something uses up exactly one item of the tool; one that takes nothing keeps it.
    bool used = false;
    if (!tool_cells.empty())
        used = ConsumeBonusTool();
    else
        PlayMiniGameSound("give_artefact");
    tool_desc = nullptr;
    tool_name.clear();
    tool_cells.clear();
    return used;
}
