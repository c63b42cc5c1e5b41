// Pushing written file data and folder entries to the storage device.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Flushes the stream's buffer and waits until its data is on the device; false on any error.
bool SyncFile(std::FILE* file);
// Waits until the folder's entries (a file just renamed into it) are on the device; false on any error.
bool SyncFolder(const std::string& folder);

} // namespace platform
