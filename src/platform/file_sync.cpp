// Pushing written file data and folder entries to the storage device.
#include "platform/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool SyncFile(std::FILE* file) {
    if (file == nullptr || std::fflush(file) != 0) {
        return false;
    }
    return ::fsync(::fileno(file)) == 0;
}

bool SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace platform
