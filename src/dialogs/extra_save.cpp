// The extras gallery's file saving.
#include "dialogs/extra_save.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The ranges are spelled out, so the result doesn't depend on the locale; bytes of multi-byte
// UTF-8 letters match none of them and are dropped.
bool SafeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '.' || c == '-' || c == '_';
}

// The candidate names: the base name itself, then "stem (n).ext".
std::string NumberedName(const std::string& name, int n) {
    if (n < 2)
        return name;
    const size_t dot = name.rfind('.');
    // A leading dot doesn't start an extension. "a.b.png" with n = 2 splits at the last dot and
    // gives "a.b (2).png"; "track" gives "track (2)".
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    return stem + " (" + std::to_string(n) + ")" + ext;
}

// write may take fewer bytes than asked, so the loop goes on from what is done. An interrupted
// call is repeated; a result of zero counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string SafeExtraFileName(const std::string& requested) {
    // Tested before the filter runs, since dropping the separator would quietly turn "a/b.png"
    // into "ab.png".
    if (requested.find('/') != std::string::npos || requested.find('\\') != std::string::npos ||
        requested.find("..") != std::string::npos)
        return {};
    std::string kept;
    for (char c : requested)
        if (SafeChar(c))
            kept += c;
    while (!kept.empty() && kept.back() == ' ')
        kept.pop_back();
    if (kept.empty() || kept.front() == '.' || kept.front() == ' ')
        return {};
    return kept;
}

std::string ExtraSaveFolder(const std::string& documentsFolder, const std::string& gameTechName) {
    const std::string name = SafeExtraFileName(gameTechName);
    if (name.empty() || documentsFolder.empty())
        return {};
    return (fs::path(documentsFolder) / name).string();
}

bool SaveExtraFile(const std::string& folder, const std::string& requestedName, const std::string& bytes,
                   std::string* written) {
    const std::string name = SafeExtraFileName(requestedName);
    if (name.empty() || folder.empty())
        return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // canonical resets ec, and it fails for a folder that doesn't exist, so the check below also
    // covers a failed creation.
    const fs::path real = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(real, ec))
        return false;
    for (int n = 1; n <= 999; ++n) {
        const fs::path target = real / NumberedName(name, n);
        // The name is a plain base name, so the file's folder is the folder itself.
        if (target.parent_path() != real)
            return false;
        // O_EXCL joins the test for an existing file and the creation in one step. A taken name
        // gives EEXIST and the next number is tried.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool ok = WriteAll(fd, bytes);
        // close can report a late write error, so its result counts as well before the file is
        // kept.
        const bool closed = ::close(fd) == 0;
        if (!ok || !closed) {
            fs::remove(target, ec);
            return false;
        }
        if (written)
            *written = target.string();
        return true;
    }
    return false;
}
