// Single instance through flock on a file in the runtime folder.
#include "platform/instance_lock.h"

#include "platform/system.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// Keeps one descriptor open while this process is the running instance: the flock on it, not the
// file's existence, is what counts. Acquiring stores it here and releasing sets it back to -1, so
// either may be called twice.
int g_lockFd = -1;

} // namespace

bool AcquireInstanceLock(const std::string& name) {
    if (g_lockFd >= 0)
        return true;
    std::filesystem::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        folder = runtime;
    else
        folder = UserDataFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / name).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close can overwrite it. Only EWOULDBLOCK means another holder;
        // other flock failures return true with nothing stored.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    g_lockFd = fd;
    return true;
}

void ReleaseInstanceLock() {
    if (g_lockFd < 0)
        return;
    ::flock(g_lockFd, LOCK_UN);
    ::close(g_lockFd);
    g_lockFd = -1;
}

} // namespace platform
