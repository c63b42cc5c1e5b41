// The heap policy through glibc's allocator settings.
#include "platform/heap_policy.h"

#include <climits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

bool KeepFreedHeapForReuse(size_t bytes) {
#if defined(__GLIBC__)
    const int limit = bytes > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes);
    // Setting the trim threshold turns off the allocator's own raising of the mapping threshold as large
    // blocks come and go, so that threshold is set with it.
    return mallopt(M_TRIM_THRESHOLD, limit) == 1 && mallopt(M_MMAP_THRESHOLD, limit / 2) == 1;
#else
    (void)bytes;
    return false;
#endif
}

} // namespace platform
