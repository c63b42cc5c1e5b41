// The memory of texture records and of the quarantine that keeps released ones.
#include "engine/texture_area.h"

#include <new>

namespace {

// Records are cut from slabs of a few records each, and a slot given back is the next one handed out; the
// quarantine's lists and names come from a pool under the same lock. Small slabs hold the records of a
// load with little room to spare, where a general pool's chunks grow ever larger and mostly stand empty.
class TextureRecordResource final : public std::pmr::memory_resource {
public:
    static constexpr size_t kSlot = sizeof(qelTextureEntry);
    static constexpr size_t kSlabRecords = 16;
    static constexpr size_t kSlabBytes = kSlot * kSlabRecords;

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    static_assert(kSlot >= sizeof(FreeSlot) && kSlot % alignof(qelTextureEntry) == 0);

    void* do_allocate(size_t bytes, size_t alignment) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (bytes != kSlot || alignment > alignof(qelTextureEntry))
            return others_.allocate(bytes, alignment);
        if (!free_) {
            // Slabs are kept for the life of the process, as a pool keeps its chunks.
            auto* slab = static_cast<unsigned char*>(::operator new(kSlabBytes));
            for (size_t i = kSlabRecords; i-- > 0;)
                free_ = ::new (slab + i * kSlot) FreeSlot{free_};
        }
        FreeSlot* slot = free_;
        free_ = slot->next;
        return slot;
    }
    void do_deallocate(void* block, size_t bytes, size_t alignment) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (bytes != kSlot || alignment > alignof(qelTextureEntry)) {
            others_.deallocate(block, bytes, alignment);
            return;
        }
        free_ = ::new (block) FreeSlot{free_};
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    std::mutex mutex_;
    FreeSlot* free_ = nullptr;
    std::pmr::unsynchronized_pool_resource others_;
};

} // namespace

std::pmr::memory_resource* TextureRecordMemory() {
    // Never destroyed: records and quarantine lists may be freed during static destruction, after any
    // function-local object would be gone. It stays reachable through this pointer until exit.
    static auto* memory = new TextureRecordResource();
    return memory;
}

void* qelTextureEntry::operator new(size_t size) {
    return TextureRecordMemory()->allocate(size, alignof(qelTextureEntry));
}

void qelTextureEntry::operator delete(void* record, size_t size) {
    TextureRecordMemory()->deallocate(record, size, alignof(qelTextureEntry));
}
