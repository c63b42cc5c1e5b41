// The single-instance rule: an exclusive lock on a file that only one running copy of the game can hold.
#pragma once

#include <string>

namespace platform {

// Takes the lock file named name in $XDG_RUNTIME_DIR (else in the user data folder). True when this process
// holds it now (also when it already did); false when another process holds it. A folder or file that
// cannot be made counts as no other instance.
bool AcquireInstanceLock(const std::string& name);
// Gives the lock up (it also ends with the process).
void ReleaseInstanceLock();

} // namespace platform
