// The objects of the board's fields that are no longer part of the board: the ones uncovered when their
// cell lost its layers, which the object manager takes away, and the strays that lie exactly on a chip.
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The board's chips for membership tests, in an open-addressed table at most half full: filled and asked
// in linear time, where a sorted copy cost a sort a frame. The table is reused from frame to frame.
class TChipTable {
public:
    explicit TChipTable(const std::vector<CMatch3WorldObject*>& chips) : slots_(Storage()) {
        size_t size = 16;
        while (size < chips.size() * 2)
            size *= 2;
        slots_.assign(size, nullptr);
        mask_ = size - 1;
        for (const CMatch3WorldObject* chip : chips)
            if (chip)
                Insert(chip);
    }
    bool Holds(const CWorldObject* object) const {
        if (!object)
            return false;
        for (size_t i = Slot(object);; i = (i + 1) & mask_) {
            if (slots_[i] == object)
                return true;
            if (!slots_[i])
                return false;
        }
    }

private:
    static std::vector<const CWorldObject*>& Storage() {
        static std::vector<const CWorldObject*> storage;
        return storage;
    }
    size_t Slot(const CWorldObject* object) const {
        uint64_t key = reinterpret_cast<uintptr_t>(object);
        key ^= key >> 29;
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(key >> 32) & mask_;
    }
    void Insert(const CWorldObject* object) {
        size_t i = Slot(object);
        while (slots_[i] && slots_[i] != object)
            i = (i + 1) & mask_;
        slots_[i] = object;
    }

    std::vector<const CWorldObject*>& slots_;
    size_t mask_ = 0;
};

bool IsDropping(const std::vector<CMatch3WorldObject*>& dropping, const CWorldObject* object) {
    return std::find(dropping.begin(), dropping.end(), object) != dropping.end();
}

} // namespace

void CMatch3::AdoptUncoveredObjects() {
    if (InResults() || board_phase != 0)
        return;
    // Each object is judged on its own (the manager's set of objects to take has no order), so the
    // objects are walked in the field's order; the chip table is made only when an object is drawn above
    // layer 1, which the chips themselves seldom are.
    std::vector<CWorldObject*> objects = g_worldObjectManager.ObjectsOf(this);
    std::optional<TChipTable> onBoard;
    for (CWorldObject* object : objects) {
        if (static_cast<int>(object->draw_layer) <= 1)
            continue;
        auto* piece = dynamic_cast<CMatch3WorldObject*>(object);
        if (!piece)
            continue;
        if (!onBoard)
            onBoard.emplace(chips);
        if (onBoard->Holds(piece) || piece == gun_chip || IsDropping(dropping_objects, piece))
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
    const TChipTable onBoard(chips);
    std::vector<CWorldObject*> stacked;
    for (CWorldObject* object : g_worldObjectManager.ObjectsOf(this)) {
        if (onBoard.Holds(object) || IsDropping(dropping_objects, object))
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
