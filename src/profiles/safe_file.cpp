// Size-limited reads and sync-then-rename replacement of the profile files.
#include "profiles/safe_file.h"

#include "platform/file_sync.h"

#include <cstdio>
#include <system_error>

namespace {

// A short write is a failure.
bool WriteChecked(std::FILE* file, const char* data, std::size_t size) {
    // With an item size of 1, fwrite returns the number of bytes written; a size of 0 counts as
    // success.
    return std::fwrite(data, 1, size, file) == size;
}

} // namespace

bool ReadFileLimited(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::string data;
    char buffer[8192];
    bool ok = true;
    for (;;) {
        std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (got > 0) {
            // The limit is checked before appending, so data never grows past maxBytes and the
            // subtraction cannot wrap. With a limit of 10000, a first block of 8192 leaves room
            // for 1808 more; a file of exactly 10000 bytes passes.
            if (got > maxBytes - data.size() || data.size() > maxBytes) {
                ok = false;
                break;
            }
            data.append(buffer, got);
        }
        if (got < sizeof buffer) {
            // A short block means either end of file or a read error, and only ferror tells them
            // apart.
            ok = ok && std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    if (!ok) {
        return false;
    }
    // The caller's string is touched only here, so a failed read leaves it as it was.
    bytes = std::move(data);
    return true;
}

std::filesystem::path SetFileAside(const std::filesystem::path& file) {
    std::filesystem::path kept = file;
    kept += ".bad";
    std::error_code error;
    std::filesystem::rename(file, kept, error);
    return error ? std::filesystem::path() : kept;
}

bool WriteFileReplacing(const std::filesystem::path& path, const std::string& body,
                        const std::string& headerLast) {
    // A header longer than the body would lengthen the file instead of overlaying its start.
    if (headerLast.size() > body.size() || !path.has_filename()) {
        return false;
    }
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    std::filesystem::remove(temporary, error); // a leftover of an earlier interrupted write
    // The "x" mode refuses an existing file, so without the removal above a leftover would block
    // each later write.
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (file == nullptr) {
        return false;
    }
    bool ok = WriteChecked(file, body.data(), body.size());
    if (ok && !headerLast.empty()) {
        // The flush hands the body to the system before the header replaces its first bytes.
        ok = std::fflush(file) == 0 && std::fseek(file, 0, SEEK_SET) == 0 &&
             WriteChecked(file, headerLast.data(), headerLast.size()) && std::fseek(file, 0, SEEK_END) == 0;
    }
    // Syncing needs the open file and must precede the rename, or a power loss could leave the
    // final name on incomplete data.
    ok = ok && platform::SyncFile(file);
    // fclose stands first so that the file is closed even after an earlier failure.
    ok = (std::fclose(file) == 0) && ok;
    if (ok) {
        std::filesystem::rename(temporary, path, error);
        ok = !error;
    }
    if (!ok) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::path folder = path.parent_path();
    // The new file is already in place, so the result of this sync is not checked. A bare file
    // name has no parent path and uses ".".
    platform::SyncFolder(folder.empty() ? std::string(".") : folder.string());
    return true;
}
