// TChipTable: the board's chips for membership tests by address, in an open-addressed table at most half
// full. The passes over the board's objects ask it for every object on every frame; it is filled again only
// when the board's chips changed since it was last filled, so a board at rest asks without refilling, and an
// object is told from a chip without reading the object itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMatch3WorldObject;

class TChipTable {
public:
    // Takes the board's chips (nulls are no chips); refills the table only when they differ from the
    // ones it holds.
    void Track(const std::vector<CMatch3WorldObject*>& chips) {
        if (chips == source_)
            return;
        ++generation_;
        source_ = chips;
        size_t size = 16;
        while (size < chips.size() * 2)
            size *= 2;
        slots_.assign(size, nullptr);
        mask_ = size - 1;
        for (const CMatch3WorldObject* chip : chips)
            if (chip)
                Insert(chip);
    }
    // Whether the object is one of the chips taken last; the object is compared by address only.
    bool Holds(const void* object) const {
        if (!object || slots_.empty())
            return false;
        for (size_t i = Slot(object);; i = (i + 1) & mask_) {
            if (slots_[i] == object)
                return true;
            if (!slots_[i])
                return false;
        }
    }

    // Counts the refills: while it stands still, the table holds the same chips.
    uint64_t Generation() const { return generation_; }

private:
    size_t Slot(const void* object) const {
        uint64_t key = reinterpret_cast<uintptr_t>(object);
        key ^= key >> 29;
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(key >> 32) & mask_;
    }
    void Insert(const void* object) {
        size_t i = Slot(object);
        while (slots_[i] && slots_[i] != object)
            i = (i + 1) & mask_;
        slots_[i] = object;
    }

    std::vector<CMatch3WorldObject*> source_;
    std::vector<const void*> slots_;
    size_t mask_ = 0;
    uint64_t generation_ = 0;
};
