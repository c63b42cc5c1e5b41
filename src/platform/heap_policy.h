// How the process's heap gives memory back to the system.
#pragma once

#include <cstddef>

namespace platform {

// Keeps up to `bytes` of freed memory at the top of the heap for reuse instead of giving it back to the
// system at each free, and serves blocks smaller than that from the heap instead of separate mappings.
// A location's pictures, descriptions and objects are freed together when it is unloaded; without this
// the heap shrinks at that moment and the next location faults every page in again. False where the C
// library takes no such setting.
bool KeepFreedHeapForReuse(size_t bytes);

} // namespace platform
