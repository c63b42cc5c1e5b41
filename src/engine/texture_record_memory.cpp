// The memory of texture records and of the quarantine that keeps released ones.
#include "engine/texture_area.h"

std::pmr::memory_resource* TextureRecordMemory() {
    // Never destroyed: records and quarantine lists may be freed during static destruction, after any
    // function-local object would be gone. It stays reachable through this pointer until exit.
    static auto* memory = new std::pmr::synchronized_pool_resource();
    return memory;
}

void* qelTextureEntry::operator new(size_t size) {
    return TextureRecordMemory()->allocate(size, alignof(qelTextureEntry));
}

void qelTextureEntry::operator delete(void* record, size_t size) {
    TextureRecordMemory()->deallocate(record, size, alignof(qelTextureEntry));
}
