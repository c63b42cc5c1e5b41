// The objects of the board's fields that are no longer part of the board: the ones uncovered when their
// cell lost its layers, which the object manager takes away, and the strays that lie exactly on a chip.
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <vector>

namespace {

// The board's chips in address order, for membership tests.
std::vector<const CWorldObject*> SortedChips(const std::vector<CMatch3WorldObject*>& chips) {
    std::vector<const CWorldObject*> out;
    out.reserve(chips.size());
    for (const CMatch3WorldObject* chip : chips)
        if (chip)
            out.push_back(chip);
    std::sort(out.begin(), out.end());
    return out;
}

bool Holds(const std::vector<const CWorldObject*>& sorted, const CWorldObject* object) {
    return std::binary_search(sorted.begin(), sorted.end(), object);
}

} // namespace

void CMatch3::AdoptUncoveredObjects() {
    if (InResults() || board_phase != 0)
        return;
    std::vector<CWorldObject*> objects = g_worldObjectManager.ObjectsOf(this);
    std::stable_sort(objects.begin(), objects.end(), [](const CWorldObject* a, const CWorldObject* b) {
        return static_cast<int>(a->draw_layer) < static_cast<int>(b->draw_layer);
    });
    const std::vector<const CWorldObject*> onBoard = SortedChips(chips);
    for (CWorldObject* object : objects) {
        auto* piece = dynamic_cast<CMatch3WorldObject*>(object);
        if (!piece || static_cast<int>(object->draw_layer) <= 1)
            continue;
        if (Holds(onBoard, piece) || piece == gun_chip ||
            std::find(dropping_objects.begin(), dropping_objects.end(), piece) != dropping_objects.end())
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
        g_worldObjectManager.AddMatch3Object(piece);
        for (CMatch3WorldObject*& hidden : hidden_objects)
            if (hidden == piece)
                hidden = nullptr;
    }
}

void CMatch3::RemoveStackedObjects() {
    if ((drag_state >= 1 && drag_state <= 3) || chips_moving)
        return;
    const std::vector<const CWorldObject*> onBoard = SortedChips(chips);
    std::vector<CWorldObject*> stacked;
    for (CWorldObject* object : g_worldObjectManager.ObjectsOf(this)) {
        if (Holds(onBoard, object) ||
            std::find(dropping_objects.begin(), dropping_objects.end(), object) != dropping_objects.end())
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
    // Taken out of the scene as the board's other leftovers are, at the end of the objects' update.
    for (CWorldObject* object : stacked)
        g_worldObjectManager.QueueDelete(object);
}
