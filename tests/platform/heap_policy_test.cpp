// The heap keeps freed memory for reuse once the policy is set.
#include "platform/heap_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__GLIBC__)
TEST(HeapPolicy, ALargeFreedBlockStaysInTheHeapForTheNextAllocation) {
    if (!platform::KeepFreedHeapForReuse(size_t{64} << 20))
        GTEST_SKIP() << "the allocator in use takes no heap settings (a sanitizer's, say)";
    constexpr size_t kBlock = size_t{8} << 20;
    const size_t heapBefore = mallinfo2().arena;
    char* block = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    // Served from the heap, not from a mapping of its own that a free would give back at once.
    const size_t heapHolding = mallinfo2().arena;
    EXPECT_GE(heapHolding, heapBefore + kBlock);
    std::free(block);
    // The heap does not shrink when the block goes: the next block of that size reuses the same memory.
    EXPECT_EQ(mallinfo2().arena, heapHolding);
    char* again = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(mallinfo2().arena, heapHolding);
    std::free(again);
}
#endif
