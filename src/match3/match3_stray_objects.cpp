// The objects of the board's fields that are no longer part of the board: the ones uncovered when their
// cell lost its layers, which the object manager takes away, and the strays that lie exactly on a chip.
#include "match3/match3_chip.h"
#include "match3/match3_chip_table.h"
#include "match3/match3_game.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <vector>

namespace {

bool IsDropping(const std::vector<CMatch3WorldObject*>& dropping, const CWorldObject* object) {
    return std::find(dropping.begin(), dropping.end(), object) != dropping.end();
}

void OwnedFields(const CMatch3* game, std::vector<const void*>& out) {
    out.clear();
    for (const auto& [index, field] : g_worldObjectManager.fields)
        if (field.owner == game)
            out.push_back(&field);
}

} // namespace

bool CMatch3::FieldsHoldOnlyChips() {
    if (!only_chips.valid || only_chips.stamp != g_worldObjectManager.FieldMembershipStamp() ||
        only_chips.generation != chip_table.Generation())
        return false;
    // The fields are few: their list is compared as it is.
    size_t owned = 0;
    for (const auto& [index, field] : g_worldObjectManager.fields) {
        if (field.owner != this)
            continue;
        if (owned >= only_chips.fields.size() || only_chips.fields[owned] != &field)
            return false;
        ++owned;
    }
    return owned == only_chips.fields.size();
}

void CMatch3::NoteOnlyChips(bool onlyChips) {
    only_chips.valid = onlyChips;
    if (!onlyChips)
        return;
    only_chips.stamp = g_worldObjectManager.FieldMembershipStamp();
    only_chips.generation = chip_table.Generation();
    OwnedFields(this, only_chips.fields);
}

void CMatch3::AdoptUncoveredObjects() {
    if (InResults() || board_phase != kBoardPlay)
        return;
    // Each object is judged on its own (the manager's set of objects to take has no order), so the
    // objects are walked in the field's order. The chips standing on the board are told by their address
    // first, without reading them.
    chip_table.Track(chips);
    if (FieldsHoldOnlyChips())
        return;
    bool onlyChips = true;
    for (auto& [index, field] : g_worldObjectManager.fields) {
        if (field.owner != this)
            continue;
        for (CWorldObject* object : field.objects) {
            if (chip_table.Holds(object))
                continue;
            onlyChips = false;
            if (static_cast<int>(object->draw_layer) <= 1)
                continue;
            auto* piece = dynamic_cast<CMatch3WorldObject*>(object);
            if (!piece || piece == gun_chip || IsDropping(dropping_objects, piece))
                continue;
            if (piece->state == kChipBlockNoImage || piece->state == kChipBlockedFree ||
                piece->state == kChipAccepted)
                continue;
            const int cell = CellAtPoint(piece->position);
            if (cell < 0)
                continue;
            const int kind = EffectiveCellKind(cell);
            if (kind == kCellBlocked || kind == kCellHardBlocked)
                continue;
            // Only queued for the manager's update: the field is walked on undisturbed.
            g_worldObjectManager.AddMatch3Object(piece);
            for (CMatch3WorldObject*& hidden : hidden_objects)
                if (hidden == piece)
                    hidden = nullptr;
        }
    }
    NoteOnlyChips(onlyChips);
}

void CMatch3::RemoveStackedObjects() {
    if ((drag_state >= 1 && drag_state <= 3) || chips_moving)
        return;
    chip_table.Track(chips);
    if (FieldsHoldOnlyChips())
        return;
    bool onlyChips = true;
    std::vector<CWorldObject*> stacked;
    for (auto& [index, field] : g_worldObjectManager.fields) {
        if (field.owner != this)
            continue;
        for (CWorldObject* object : field.objects) {
            if (chip_table.Holds(object))
                continue;
            onlyChips = false;
            if (IsDropping(dropping_objects, object))
                continue;
            const auto* piece = dynamic_cast<const CMatch3WorldObject*>(object);
            if (piece && (piece->state == kChipAccepted || piece->under_layer))
                continue;
            for (const CMatch3WorldObject* chip : chips)
                if (chip && chip->state != kChipAccepted && chip->position.x == object->position.x &&
                    chip->position.y == object->position.y) {
                    stacked.push_back(object);
                    break;
                }
        }
    }
    NoteOnlyChips(onlyChips);
    // Taken out of the scene as the board's other leftovers are, at the end of the objects' update.
    for (CWorldObject* object : stacked)
        g_worldObjectManager.QueueDelete(object);
}
