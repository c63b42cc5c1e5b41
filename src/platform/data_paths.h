// The one data-path resolver: names are matched to the files on disk ignoring ASCII letter case,
// with '\' read as '/', through a cached index of the folders of the data tree, one listing per folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Replaces every '\' by '/' and folds runs of '/' into one.
std::string NormalizeSeparators(const std::string& path);

// Whether a file name read from data stays inside the data root: not empty, relative (no leading '/'
// or '\', no drive or other "x:" prefix), no ".." part and no trailing separator ('\' counts as '/'),
// no zero byte. Every name that data hands to a reader is checked with this one rule.
bool IsDataPath(const std::string& path);

// True when the path names an existing file or folder, each part matched ignoring ASCII case
// (the exact spelling wins when several names differ only in case); its real path goes to *real.
bool FindDataPath(const std::string& path, std::string* real);

// The real path of a data path: the leading parts that exist are matched as FindDataPath does, the
// rest is kept as written (with '/' separators), so a new file lands in the existing folder.
std::string ResolveDataPath(const std::string& path);

// Reads the whole file a data path names (found as FindDataPath finds it) into a new buffer from the
// C allocator (at least one byte, so an empty file still gives a buffer); false when it is missing,
// larger than 4 GiB or cannot be read whole.
bool ReadDataFile(const std::string& path, void** buffer, uint32_t* size);
// The same read into *bytes (left as it was when the read fails), with no copy between buffers; room for
// `spare` more bytes is reserved after them, so that many can be appended without a new buffer.
bool ReadDataFile(const std::string& path, std::string* bytes, size_t spare = 0);

// A function told the real path of every file ReadDataFile has read whole, on the reading thread; null
// (the default) for none. Lets a benchmark replay exactly the files a load reads.
using DataReadObserver = void (*)(const std::string& realPath);
void SetDataReadObserver(DataReadObserver observer);

struct FolderEntry {
    std::string name;
    bool folder = false;
};

// The entries of a folder found as FindDataPath finds it, without "." and "..", sorted by name
// ignoring ASCII case; empty when there is no such folder.
std::vector<FolderEntry> ListDataFolder(const std::string& folder);

// Forgets every cached folder index (the next lookups read the folders again).
void ForgetDataPathIndex();

// Folder listings are cached. Outside a load scope, a name missing from a cached listing costs one look
// at the folder's time stamps, and the folder is listed again when it changed since (or was listed too
// close to a change to tell). While a scope lives on a thread, each folder is looked at so at most once,
// whatever spelling of its path (relative or absolute, say) reaches it:
// after that a missing name is missing without asking the disk, so a load that probes many optional
// files (masks, alternative formats) pays for hash lookups only. Files made while a scope lives, in a
// folder it already looked at, are found after it ends (names that vanish are still noticed at once).
// Scopes nest; the outermost one counts. A scope belongs to the thread that made it.
class DataPathLoadScope {
public:
    DataPathLoadScope();
    ~DataPathLoadScope();
    DataPathLoadScope(const DataPathLoadScope&) = delete;
    DataPathLoadScope& operator=(const DataPathLoadScope&) = delete;

private:
    uint64_t outer_;
};

} // namespace platform
