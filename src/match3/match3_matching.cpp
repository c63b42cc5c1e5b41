// Matching and clearing on the CMatch3 board: the run finder, the resolution of a pass with its score,
// layers and rewards, single-cell clearing, chip states with the hidden objects under them, artefacts
// delivered to traps, pairs that cancel and the erosion of hard cells.
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "media/animation_manager.h"
#include "profiles/achievements.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/match_grid.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A chip in one of these states is already on its way out. The second game leaves it out of runs,
// and ErodeHardCells leaves it alone in both games.
bool IsBusyState(const CMatch3WorldObject* chip) {
    return chip->state == kChipBlockedFree || chip->state == kChipBlockedNoImageFree ||
           chip->state == kChipAccepted;
}

} // namespace

void CMatch3::AddScore(int points) {
    g_ScoreCounter.AddPoints(points, false);
    score += points;
}

// Reduces the board to one colour per cell, with -1 for a cell that cannot take part, then
// searches every column and row for runs of at least MinimumRun(). True means match_lines holds
// something for ResolveMatches. False can also mean the colours are the same as when the last
// search found nothing.
bool CMatch3::FindMatches() {
    if ((cascade_state == 4 && !second_rules) || !HasProfile())
        return false;
    match_lines.clear();
    const int m = MinimumRun();
    // The board is scanned on every frame: the fall map is asked only while chips fall.
    const bool anyFalling = !fall_moves.empty() && !second_rules;
    // The second game's first fast falls treat blocked cells as gaps. It keeps no record of the chips it
    // has resolved: a chip still playing its accepted or lost-layer end is in no run, so that a run is
    // paid once however many frames its chips take to go.
    const bool blockedBreaks = second_rules && speed_factor > 1.0f;
    // The animation list may not be sized to the board yet. Only when the sizes agree is it
    // indexed by cell below.
    const bool anyBonus = bonus_cell_anims.size() == cells.size();
    // Every cell is asked once, and the lines walk its answers: a cell lies on a column and on a row.
    const int total = columns > 0 && rows > 0 ? columns * rows : 0;
    // The resize keeps the previous call's colours, which the comparison below needs. Entries it
    // adds start at 0, which can be a real colour, so a change of board shape is detected through
    // quiet_search and not through the colours.
    run_colours.resize(static_cast<size_t>(total));
    // A cell past the board's cells, or past its chips, holds no chip.
    const int withChips = std::min({total, CellCount(), static_cast<int>(chips.size())});
    int* colours = run_colours.data();
    // The walk along the lines is skipped when its last search found nothing on the same colours, shape
    // and shortest run: it would find nothing again.
    bool changed = !quiet_search.nothingFound || quiet_search.shortest != m ||
                   quiet_search.columns != columns || quiet_search.rows != rows;
    // Cells without a chip slot must be reset too, or colours from an earlier call would still
    // form runs there.
    for (int cell = withChips; cell < total; ++cell) {
        changed |= colours[cell] != -1;
        colours[cell] = -1;
    }
    const int* kinds = cells.data();
    const int* alphas = alpha_cells.data();
    CMatch3WorldObject* const* chipAt = chips.data();
    for (int cell = 0; cell < withChips; ++cell) {
        const CMatch3WorldObject* chip = chipAt[cell];
        int colour = -1;
        if (chip && chip->colour >= 0 && alphas[cell] == 0) {
            const TObjectDesc* d = chip->desc;
            // The kind as EffectiveCellKind gives it, without its bounds test: the cell is on the board.
            const int kind = kinds[cell];
            // This relies on the numeric order of the kind constants. A kind from kCellBlocked to
            // kCellWall holds only while layers are left and then counts as plain; one from
            // kCellFalling to kCellArtefact counts as plain at once.
            const int effective = kind >= kCellBlocked && kind <= kCellWall
                                      ? (LayersLeft(cell) > 0 ? kind : kCellPlain)
                                  : kind >= kCellFalling && kind <= kCellArtefact ? kCellPlain
                                                                                  : kind;
            // A chip that breaks a run keeps -1 and so splits the line in two. While chips fall,
            // that goes for a falling cell and also for the cell one row further on, whose chip
            // may still be about to move.
            const bool breaks =
                (d && (d->artefact || d->fallen_down || d->mutex != 0)) ||
                (anyFalling &&
                 (IsCellFalling(cell) || (cell - columns >= 0 && IsCellFalling(cell - columns)))) ||
                (anyBonus && bonus_cell_anims[cell].pending) || effective == kCellGap || effective < 1 ||
                effective == kCellWall || (blockedBreaks && effective == kCellBlocked) ||
                (second_rules && IsBusyState(chip));
            if (!breaks)
                colour = chip->colour;
        }
        changed |= colours[cell] != colour;
        colours[cell] = colour;
    }
    // match_lines was emptied above, so this early return leaves no stale runs behind for
    // ResolveMatches.
    if (!changed)
        return false;
    // Each line keeps its first longest run; only that run is copied out.
    auto walk = [&](int count, int first, int step) {
        int bestStart = 0, bestLength = 0;
        ForEachRun(
            count, m, [&](int i) { return run_colours[static_cast<size_t>(first + i * step)]; },
            [&](int start, int length) {
                // The strict comparison keeps the first of equally long runs. A row with a run of
                // 3 at column 0 and one of 4 at column 4 reports only the 4; the shorter one has
                // to wait for a later search.
                if (length > bestLength) {
                    bestStart = start;
                    bestLength = length;
                }
            });
        if (bestLength == 0)
            return;
        TMatchLine& line = match_lines.emplace_back();
        for (int i = bestStart; i < bestStart + bestLength; ++i) {
            // The chip is read here without a null test, which holds only as long as ForEachRun
            // reports no run of -1.
            const int cell = first + i * step;
            line.push_back({chips[static_cast<size_t>(cell)]->colour, cell});
        }
    };
    // A column starts at its own number and steps by the board's width: on a board 8 wide, column
    // 2 visits cells 2, 10, 18 and so on. Rows start at row * columns and step by 1.
    for (int column = 0; column < columns && total > 0; ++column)
        walk(rows, column, columns);
    for (int row = 0; row < rows && total > 0; ++row)
        walk(columns, row * columns, 1);
    // A search that found runs leaves nothingFound false, so the next call walks the lines again
    // even if no colour has changed.
    quiet_search = {match_lines.empty(), m, columns, rows};
    return !match_lines.empty();
}

// A key is the pair of colour and cell. It is worth keeping only while the chip on that cell is
// still in the accepted state.
void CMatch3::ForgetResolvedPairsOfGoneChips() {
    std::erase_if(resolved_keys, [this](const std::pair<int, int>& key) {
        const CMatch3WorldObject* chip = ChipAtCell(key.second);
        return !chip || chip->state != kChipAccepted;
    });
}

// Works in two passes over match_lines. The first accepts chips on open cells and pays for them
// together; the second strips a layer from blocked, hard and wall cells at 100 points apiece.
// Returns how many entries were handled in both, or 0 when a drag is on or nothing is left to
// resolve.
int CMatch3::ResolveMatches() {
    if (drag_state == 1)
        return 0;
    // The pairs keep chips that are still playing their end from being resolved twice. A pair whose chip
    // has gone is forgotten here: in group and path play nothing else forgets it, and in classic play a
    // new chip of the same kind on that cell, with runs found on every frame since, would never be
    // resolved and the board would never settle.
    // The second game keeps no pairs: a chip on a row run and a column run counts once for each.
    if (!second_rules) {
        ForgetResolvedPairsOfGoneChips();
        // insert reports false for a pair already present, so in the first game a chip where a
        // column run crosses a row run stays in the first line only and is paid once.
        for (TMatchLine& line : match_lines) {
            TMatchLine kept;
            for (const TMatchEntry& e : line)
                if (resolved_keys.insert({e.key, e.cell}).second)
                    kept.push_back(e);
            line = std::move(kept);
        }
    }
    std::erase_if(match_lines, [](const TMatchLine& line) { return line.empty(); });
    if (match_lines.empty())
        return 0;
    ForgetDeadChips();
    std::set<int> raise, cleared, kept;
    int clearedCount = 0, layeredCount = 0;
    for (const TMatchLine& line : match_lines)
        for (const TMatchEntry& e : line) {
            CMatch3WorldObject* chip = ChipAtCell(e.cell);
            if (e.cell == -1 || !chip)
                continue;
            // Cells whose progress goes up in the second pass. A trap that still has layers is
            // left out, because DeliverArtefacts raises it when an artefact arrives.
            if (cells[e.cell] != kCellTrap || LayersLeft(e.cell) == 0)
                raise.insert(e.cell);
            const int kind = EffectiveCellKind(e.cell);
            // The animation is picked by the layer showing now, so it has to start before
            // cell_progress is raised.
            if (LayersLeft(e.cell) > 0 && kind == kCellLayered)
                StartLayerAnimation(e.cell);
            // These cells keep their chip for now; the second pass deals with them.
            if (kind == kCellBlocked || kind == kCellHardBlocked || kind == kCellWall)
                continue;
            CountFoundType(chip->Type());
            // In the first game the set limits a special chip to one bonus. In the second game the
            // set is bypassed, and a chip lying on two runs collects twice.
            if ((second_rules || special_bonus_counted.insert(chip).second) && chip->special_active)
                CollectSpecialBonus(chip->Type(), chip->position);
            SetChipState(e.cell, chip, kChipAccepted, LayerIndex(e.cell));
            if (!second_rules)
                ResetPrompt();
            ++saved.accepted_counters;
            cleared.insert(e.cell);
            ++clearedCount;
        }
    // The second game pays its bonus above three chips, whatever the run length.
    const int m = second_rules ? 3 : MinimumRun();
    int points = clearedCount * one_counter_score;
    // The surplus is taken over the whole pass, not per run. With a shortest run of 3, one run of
    // five pays 5 * one_counter_score + 2 * bonus_score_coeff, and two separate runs of three pay
    // the bonus for 3 extra chips.
    if (clearedCount > m)
        points += (clearedCount - m) * bonus_score_coeff;
    if (points != 0)
        AddScore(points);
    for (const TMatchLine& line : match_lines) {
        for (const TMatchEntry& e : line) {
            CMatch3WorldObject* chip = ChipAtCell(e.cell);
            if (e.cell == -1 || !chip)
                continue;
            const int kind = EffectiveCellKind(e.cell);
            if (kind != kCellBlocked && kind != kCellHardBlocked && kind != kCellWall) {
                // An accepted chip on an open cell stays in the chips array, so that it can play
                // its end where it stands.
                kept.insert(e.cell);
                continue;
            }
            if (kind == kCellHardBlocked) {
                SetChipState(e.cell, chip, kChipAccepted, 0);
                // Offsets the increment this cell gets from raise at the end of the line, as
                // hitting a hard cell swaps its chip and does not wear it down.
                --cell_progress[e.cell];
            } else if (kind == kCellBlocked) {
                SetChipState(e.cell, chip, kChipBlockedFree, LayerIndex(e.cell));
            } else {
                // The index passed on is one less than the layers that remain. With 3 left, after
                // is 2 and the index 1; with 2 left, the index is 0; with 1 left, the wall is gone
                // and the chip returns to its plain look.
                const int after = LayersLeft(e.cell) - 1;
                if (after <= 0) {
                    SetChipState(e.cell, chip, kChipBlockedFree, 0);
                    chip->base_look = kChipBackToPlain;
                } else {
                    SetChipState(e.cell, chip, kChipBlockedFree, std::max(after - 1, 0));
                }
            }
            ++layeredCount;
            AddScore(100);
        }
        for (int cell : raise)
            ++cell_progress[cell];
    }
    // The planned falls belong to the board as it was before this pass.
    fall_moves.clear();
    fall_targets.clear();
    for (int cell : cleared) {
        // Runs after progress was raised, since a bonus is revealed only on a cell with no layers
        // left.
        RevealCellBonus(cell);
        if (!kept.count(cell))
            chips[cell] = nullptr;
    }
    match_lines.clear();
    swap_state = 0;
    // State 3 lets the cascade go on. Gun play with no rows left to spawn goes back to 0 instead.
    cascade_state = game_type == kMatch3Gun && spawn_rows <= 0 ? 0 : 3;
    return clearedCount + layeredCount;
}

// Layer index 0 plays the first animation, 1 the second and 2 to 4 the third; a higher index or an
// empty name plays nothing. The animation runs once and is stored with its cell in layer_anims.
void CMatch3::StartLayerAnimation(int cell) {
    const int index = LayerIndex(cell);
    const std::string* name = index == 0   ? &level.back_translate_1
                              : index == 1 ? &level.back_translate_2
                              : index <= 4 ? &level.back_translate_3
                                           : nullptr;
    if (!name || name->empty())
        return;
    const int animation = g_AnimationManager.CreateAnimation(name->c_str());
    if (animation == -1)
        return;
    g_AnimationManager.SetAnimationLoop(animation, false);
    g_AnimationManager.PlayAnimation(animation, true, true, false);
    layer_anims.emplace_back(animation, cell);
}

// Changes a chip's state and brings the object hidden under it along. A chip that is null or no
// longer known to the object manager is ignored, with its hidden object left untouched.
void CMatch3::SetChipState(int cell, CMatch3WorldObject* chip, int stateNumber, int layerIndex) {
    if (!chip || !g_worldObjectManager.ContainsObject(chip))
        return;
    chip->SetMatchState(stateNumber, layerIndex);
    CMatch3WorldObject* hidden =
        IsInside(cell) && cell < static_cast<int>(hidden_objects.size()) ? hidden_objects[cell] : nullptr;
    if (hidden) {
        if (stateNumber == kChipAccepted || stateNumber == kChipOver || stateNumber == kChipOverArtefact) {
            // The object under the layers stays as it is.
        } else if (layerIndex == 0 &&
                   (stateNumber == kChipBlockedFree || stateNumber == kChipBlockedNoImageFree)) {
            // The last layer is off: the hidden object passes from the cell to the chip. The slot
            // is emptied so that later state changes on this cell no longer reach the object, and
            // ErodeHardCells skips the chip while it carries something.
            chip->carried = hidden;
            hidden_objects[cell] = nullptr;
            hidden->SetMatchState(kChipAccepted, 0);
        } else {
            hidden->SetMatchState(stateNumber, layerIndex);
        }
    }
    // A hard cell does not stay empty: once its chip is accepted, a new one is created there under
    // the name SpecialCounterAtCell supplies.
    if (stateNumber == kChipAccepted && EffectiveCellKind(cell) == kCellHardBlocked) {
        std::string name;
        SpecialCounterAtCell(cell, name);
        CreateChip(cell, name);
    }
}

// Clears one cell outside a run, for tools, delivered artefacts and cancelling pairs. Without
// force, artefacts, fallen-down chips and mutex chips are refused and nothing on the cell changes.
// A cell without a chip can still reveal its bonus.
void CMatch3::ClearCell(int cell, bool force) {
    if (!second_rules)
        ResetPrompt();
    CMatch3WorldObject* chip = ChipAtCell(cell);
    bool raised = false;
    if (chip) {
        if (!force && (chip->IsArtefact() || chip->IsFallenDown() || chip->Mutex() != 0))
            return;
        CountFoundType(chip->Type());
        // Unlike in ResolveMatches, the set applies to both games here, so a special chip pays
        // once.
        if (chip->special_active && special_bonus_counted.insert(chip).second)
            CollectSpecialBonus(chip->Type(), chip->position);
        const int kind = EffectiveCellKind(cell);
        if (kind == kCellBlocked || kind == kCellHardBlocked || kind == kCellWall) {
            if (kind != kCellWall) {
                // The second game shows the layers the cell has left.
                SetChipState(cell, chip, ClearedStateOfKind(kind), second_rules ? LayersLeft(cell) - 1 : 1);
            } else {
                // With 3 layers, after is 2 and the chip takes the wall's cleared state with index
                // 2. With the last layer it takes the plain cell's cleared state with index 1 and
                // gets its plain look back.
                const int after = LayersLeft(cell) - 1;
                SetChipState(cell, chip, ClearedStateOfKind(after > 0 ? kCellWall : kCellPlain),
                             after > 0 ? after : 1);
                if (after <= 0)
                    chip->base_look = kChipBackToPlain;
            }
            AddScore(100);
        } else {
            SetChipState(cell, chip, kChipAccepted, 0);
            if (kind == kCellLayered)
                StartLayerAnimation(cell);
            ++saved.accepted_counters;
            // The slot is emptied at once, where ResolveMatches leaves the accepted chip in place.
            chips[cell] = nullptr;
            if (cells[cell] != kCellTrap || LayersLeft(cell) == 0) {
                ++cell_progress[cell];
                raised = true;
            }
        }
    }
    // Covers the blocked, hard and wall cells, which the branch above did not raise. The raised
    // flag keeps an open cell from gaining two steps for one clearing.
    if (chip && cells[cell] != kCellTrap && !raised)
        ++cell_progress[cell];
    RevealCellBonus(cell);
    // Either pointer may refer to the chip that has just gone.
    hover_chip = nullptr;
    selected_chip = nullptr;
}

// Pays the bonus under a cell once its layers are gone. A progress of 1 or 2 marks it as already
// dealt with, so repeated calls on the same cell pay nothing more.
void CMatch3::RevealCellBonus(int cell) {
    if (!IsInside(cell) || LayersLeft(cell) > 0 || bonus_cells[cell] == 0)
        return;
    if (bonus_progress[cell] == 1 || bonus_progress[cell] == 2 || HasPendingBonus(cell))
        return;
    if (cell >= static_cast<int>(bonus_cell_anims.size()))
        return;
    // CollectCellBonus refuses a cell that is not pending, so the flag is set first; that call
    // clears it again and sets progress to 1, which then becomes 2.
    bonus_cell_anims[cell].pending = true;
    CollectCellBonus(cell);
    bonus_progress[cell] = 2;
}

// Pays by the first description with the cell's index: type 0 adds the number in param1, which
// counts as 0 if it is not numeric, and type 1 flies an object to the inventory. True means a
// pending bonus was used up, even if no description matched.
bool CMatch3::CollectCellBonus(int cell) {
    if (!HasPendingBonus(cell))
        return false;
    bonus_cell_anims[cell].pending = false;
    bonus_progress[cell] = 1;
    for (const TBonusDesc& bonus : level.bonuses_desc_array) {
        if (bonus.index != bonus_cells[cell])
            continue;
        if (bonus.type == 0) {
            AddScore(std::atoi(bonus.param1.c_str()));
        } else if (bonus.type == 1) {
            const qelVector from = CellCentre(cell);
            FlyObjectToInventory(bonus.object_name, this, &from, 0, false, nullptr, 0, false, true);
        }
        break;
    }
    return true;
}

// The first matching rule wins. The result points into the level's own array, so it must not be
// kept past a change to that array; null means no rule applies.
const TBonusesSpecArray* CMatch3::FindSpecialBonusRule(const std::string& inventoryType,
                                                       const std::string& chipType) const {
    for (const TBonusesSpecArray& rule : level.bonus_special_array)
        if (rule.type_bonus == inventoryType && !rule.no_active_collect && rule.type_init == chipType)
            return &rule;
    return nullptr;
}

// Gives one inventory object for each listed name that has a rule for this chip type. The result
// is true as soon as a rule matches, even when the chip has no icon and nothing flies.
bool CMatch3::CollectSpecialBonus(const std::string& typeName, const qelVector& position) {
    if (!g_worldObjectManager.GetDescByType(typeName.c_str()))
        return false;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    bool any = false;
    for (const std::string& name : g_GameParams.match3_elements_objects_inventory) {
        const TObjectDesc* inventoryDesc = g_worldObjectManager.GetDesc(name.c_str());
        if (!inventoryDesc)
            continue;
        const TBonusesSpecArray* rule = FindSpecialBonusRule(inventoryDesc->type, typeName);
        if (!rule)
            continue;
        any = true;
        if (profile) {
            TInventoryState& inventory = profile->progress.GetInventoryState(profile->progress.player_index);
            if (TInventoryItem* item = FindNamedCounter(inventory.items, name)) {
                // Counts what is held, what is on its way and this one. With max 5, count 3 and
                // pending 1, c is 5: the count restarts at 0 and reserve gains 1. A max of 0 turns
                // this off.
                const int c = item->count + item->pending + 1;
                if (rule->max > 0 && c >= rule->max) {
                    item->count = 0;
                    item->pending = -1;
                    item->reserve += c / rule->max;
                }
            }
        }
        const TObjectDesc* chipDesc = g_worldObjectManager.GetDescByType(typeName.c_str());
        if (chipDesc && !chipDesc->sprite_icon.empty()) {
            const qelVector from = position;
            FlyObjectToInventory(inventoryDesc->type, this, &from, 0, false, nullptr, 0, false, true);
        }
    }
    return any;
}

// Finds the artefacts standing on traps that still have layers before touching any of them, then
// clears those cells.
void CMatch3::DeliverArtefacts() {
    if (drag_state == 1)
        return;
    std::vector<int> delivered;
    for (int cell = 0, count = CellCount(); cell < count; ++cell) {
        if (cells[cell] != kCellTrap)
            continue;
        const CMatch3WorldObject* chip = ChipAtCell(cell);
        if (LayersLeft(cell) > 0 && chip && chip->IsArtefact())
            delivered.push_back(cell);
    }
    // ClearCell does not raise a trap with layers left, so the progress is raised here, and first,
    // so that the bonus check inside ClearCell already sees it.
    for (int cell : delivered)
        ++cell_progress[cell];
    for (int cell : delivered)
        ClearCell(cell, true);
}

// Clears chips that touch a neighbour of the same non-zero mutex by a side. Cells are collected
// before clearing: three equal ones in a row all go, whereas clearing at once would take away the
// partner the third needs. The set holds a cell once although both partners find each other.
void CMatch3::ClearMutexPairs() {
    std::set<int> paired;
    for (int cell = 0, count = std::min(CellCount(), static_cast<int>(chips.size())); cell < count; ++cell) {
        const CMatch3WorldObject* chip = chips[static_cast<size_t>(cell)];
        if (!chip || chip->Mutex() == 0 || !g_worldObjectManager.IsObjectListed(chip))
            continue;
        const int column = cell % columns, row = cell / columns;
        const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& d : around) {
            const int other = CellIndex(column + d[0], row + d[1]);
            const CMatch3WorldObject* neighbour = ChipAtCell(other);
            if (neighbour && neighbour->Mutex() == chip->Mutex()) {
                paired.insert(cell);
                paired.insert(other);
            }
        }
    }
    for (int cell : paired)
        ClearCell(cell, true);
}

// A blocked or hard cell loses a layer when its progress is below the lowest value among its eight
// neighbours. With progress 1 and a lowest neighbour of 2 it erodes and moves to 2, then waits
// until that lowest value reaches 3.
void CMatch3::ErodeHardCells() {
    for (int cell : hard_cells) {
        const int kind = EffectiveCellKind(cell);
        if (kind != kCellBlocked && kind != kCellHardBlocked)
            continue;
        const int column = cell % columns, row = cell / columns;
        int threshold = 10000;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const int other = CellIndex(column + dx, row + dy);
                int value;
                if (second_rules) {
                    // The second game compares a hard cell with its plain and kind-4 neighbours only.
                    const int otherKind = EffectiveCellKind(other);
                    value = other < 0 || (otherKind != kCellPlain && otherKind != kCellLayered)
                                ? 10000
                                : cell_progress[other];
                } else if (other < 0) {
                    // In the first game the outside of the board counts as 0, so a hard cell on
                    // the edge with progress 0 or more does not erode. The second game uses 10000
                    // there, which leaves the edge out of the comparison.
                    value = 0;
                } else {
                    const int otherKind = EffectiveCellKind(other);
                    // These neighbours do not wear down like open ones; 50 keeps them from holding
                    // the cell back while lower values decide.
                    value = otherKind == 0 || otherKind == kCellHardBlocked || otherKind == kCellWall
                                ? 50
                                : cell_progress[other];
                }
                threshold = std::min(threshold, value);
            }
        CMatch3WorldObject* chip = ChipAtCell(cell);
        if (cell_progress[cell] >= threshold || !chip || IsBusyState(chip) || chip->carried)
            continue;
        // The layer index is read before the progress goes up, so the chip shows the layer being
        // removed.
        SetChipState(cell, chip, ClearedStateOfKind(kind), LayerIndex(cell));
        ++cell_progress[cell];
        if (!IsLayeredCell(cell))
            chip->base_look = kChipPlain;
    }
}
