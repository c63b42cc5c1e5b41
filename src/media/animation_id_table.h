// TAnimationIdTable: the animation manager's entries by instance id, in one open-addressed array.
// Ids are handed out in rising order and each visible animation's id is looked up several times a frame,
// so a slot is found from the id's low bits with linear probing: ids made one after another (a board's
// chips) sit side by side, and a lookup reads one slot instead of following a chain of nodes. The table
// keeps the farthest any entry has ever sat from its home slot: a removal moves back only entries within
// that distance of the hole, instead of walking the whole run of a board's side-by-side ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class T> class TAnimationIdTable {
public:
    // The entry of an id, or null.
    T* Find(int id) {
        if (slots_.empty())
            return nullptr;
        for (size_t at = Home(id);; at = Next(at)) {
            Slot& slot = slots_[at];
            if (!slot.used)
                return nullptr;
            if (slot.id == id)
                return &slot.value;
        }
    }
    const T* Find(int id) const { return const_cast<TAnimationIdTable*>(this)->Find(id); }

    // The entry of an id, made empty when the id has none. Entries may move when one is added.
    T& operator[](int id) {
        if (T* found = Find(id))
            return *found;
        if ((size_ + 1) * 4 > slots_.size() * 3)
            Grow();
        size_t at = Place(id);
        slots_[at].used = true;
        slots_[at].id = id;
        slots_[at].value = T{};
        ++size_;
        return slots_[at].value;
    }

    size_t count(int id) const { return Find(id) ? 1 : 0; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Removes an id's entry; false when it had none. The entries after it in its run move back, so no
    // lookup has to step over removed slots. An entry farther from the hole than any entry sits from its
    // home has its home after the hole, and so has every entry beyond it: the walk ends there.
    bool Erase(int id) {
        if (slots_.empty())
            return false;
        size_t hole = Home(id);
        while (slots_[hole].used && slots_[hole].id != id)
            hole = Next(hole);
        if (!slots_[hole].used)
            return false;
        for (size_t at = Next(hole); slots_[at].used && ((at - hole) & Mask()) <= farthest_; at = Next(at)) {
            // An entry may fill the hole when the hole lies between its home slot and where it sits.
            const size_t home = Home(slots_[at].id);
            if (((hole - home) & Mask()) < ((at - home) & Mask())) {
                slots_[hole] = std::move(slots_[at]);
                hole = at;
            }
        }
        slots_[hole] = Slot{};
        --size_;
        return true;
    }

    void clear() {
        slots_.clear();
        size_ = 0;
        farthest_ = 0;
    }

    // Calls f(id, entry) for every entry, in no particular order; f must not add or remove entries.
    template <class F> void ForEach(F&& f) const {
        for (const Slot& slot : slots_)
            if (slot.used)
                f(slot.id, slot.value);
    }

private:
    struct Slot {
        int id = 0;
        bool used = false;
        T value{};
    };

    size_t Mask() const { return slots_.size() - 1; }
    size_t Home(int id) const { return static_cast<size_t>(static_cast<uint32_t>(id)) & Mask(); }
    size_t Next(size_t at) const { return (at + 1) & Mask(); }

    // The free slot an id goes into, the farthest distance from a home slot kept up to date.
    size_t Place(int id) {
        const size_t home = Home(id);
        size_t at = home;
        while (slots_[at].used)
            at = Next(at);
        const size_t distance = (at - home) & Mask();
        if (distance > farthest_)
            farthest_ = distance;
        return at;
    }

    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        farthest_ = 0;
        for (Slot& slot : old)
            if (slot.used)
                slots_[Place(slot.id)] = std::move(slot);
    }

    std::vector<Slot> slots_;
    size_t size_ = 0;
    // No entry sits farther than this from its home slot (removals only bring entries nearer).
    size_t farthest_ = 0;
};
