// Case-insensitive data-path resolution over a cached index of folder listings, one index per folder.
#include "platform/data_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>

namespace platform {

namespace {

// A folder whose last change lies closer than this to the moment it was listed may change again without
// its time stamp moving (file systems keep coarse times): such a listing is not trusted on a miss.
constexpr long long kRacyNanoseconds = 2'000'000'000LL;

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Compares two names ignoring ASCII case, bytes taken as unsigned: <0, 0 or >0.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    // Bytes that are equal are equal ignoring case: a shared start is stepped over eight bytes at a time.
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t wordA;
        uint64_t wordB;
        std::memcpy(&wordA, a.data() + i, 8);
        std::memcpy(&wordB, b.data() + i, 8);
        if (wordA != wordB)
            break;
    }
    for (; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The order of listings: ignoring ASCII case, names that differ only in case by their exact bytes.
bool LessIgnoringCase(std::string_view a, std::string_view b) {
    const int order = CompareIgnoringCase(a, b);
    return order != 0 ? order < 0 : a < b;
}

// Whether NormalizeSeparators changes the path: it holds a '\\' or two '/' in a row.
bool NeedsNormalizing(const std::string& path) {
    const char* p = path.data();
    const size_t n = path.size();
    size_t i = 0;
    bool afterSlash = false;
#if defined(__SSE2__)
    // Sixteen bytes at a time; a '/' that ends a block pairs with one that starts the next.
    uint32_t slashBefore = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto slashes =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/'))));
        const auto backslashes =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
        if (backslashes != 0 || (slashes & (slashes << 1 | slashBefore)) != 0)
            return true;
        slashBefore = slashes >> 15;
    }
    afterSlash = slashBefore != 0;
#endif
    for (; i < n; ++i) {
        const bool slash = p[i] == '/';
        if (p[i] == '\\' || (slash && afterSlash))
            return true;
        afterSlash = slash;
    }
    return false;
}

// The path with its separators normalised as NormalizeSeparators does: the path itself when that changes
// nothing (most names from data), else the normalised copy made in *buffer.
const std::string& Normalized(const std::string& path, std::string* buffer) {
    if (!NeedsNormalizing(path))
        return path;
    *buffer = NormalizeSeparators(path);
    return *buffer;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// What identifies one state of a folder's entries: which folder it is and when its entries last changed.
struct FolderStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    long long modified = 0;
    long long changed = 0;
    bool folder = false;

    bool operator==(const FolderStamp&) const = default;
};

FolderStamp StampOf(const struct stat& info) {
    FolderStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.modified = Nanoseconds(info.st_mtim);
    stamp.changed = Nanoseconds(info.st_ctim);
    stamp.folder = S_ISDIR(info.st_mode);
    return stamp;
}

FolderStamp StampOf(const std::string& folder) {
    struct stat info;
    if (stat(folder.empty() ? "." : folder.c_str(), &info) != 0)
        return {};
    return StampOf(info);
}

// The names in a folder (without "." and ".."), sorted by name ignoring ASCII case; the folder's stamp
// as it was when the listing began goes to *stamp, and whether it could be listed to *opened.
std::vector<std::string> ReadFolderNames(const std::string& folder, FolderStamp* stamp = nullptr,
                                         bool* opened = nullptr) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (opened)
        *opened = dir != nullptr;
    if (!dir) {
        if (stamp)
            *stamp = StampOf(folder);
        return names;
    }
    if (stamp) {
        struct stat info;
        *stamp = fstat(dirfd(dir), &info) == 0 ? StampOf(info) : FolderStamp{};
    }
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

// One folder's listing: its names back to back in one text, in the order of ReadFolderNames (ignoring
// ASCII case), so a name is found by binary search and names that differ only in case lie side by side.
struct FolderIndex {
    std::string text;
    // Where each name ends in text.
    std::vector<uint32_t> ends;
    FolderStamp stamp;
    // Listed within the time-stamp granularity of the folder's last change: re-read on every miss.
    bool racy = false;
    // A folder that exists but cannot be listed: names under it are asked of the disk directly.
    bool unreadable = false;
    // The load scope in which the listing was last read or checked against the disk (0: none).
    uint64_t checkedIn = 0;

    std::string_view Name(size_t i) const {
        const uint32_t start = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text.data() + start, ends[i] - start);
    }

    // The listed spelling of a name: the exact one when it is listed, else the first (in the listing's
    // order) that differs from it only in case; empty when there is none.
    std::string_view Match(std::string_view name) const {
        size_t low = 0, high = ends.size();
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (CompareIgnoringCase(Name(middle), name) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        std::string_view first;
        for (size_t i = low; i < ends.size(); ++i) {
            const std::string_view listed = Name(i);
            if (CompareIgnoringCase(listed, name) != 0)
                break;
            if (listed == name)
                return listed;
            if (first.empty())
                first = listed;
        }
        return first;
    }
};

std::mutex g_indexMutex;
std::atomic<DataReadObserver> g_readObserver{nullptr};
std::unordered_map<std::string, FolderIndex> g_index;
// Folders the listings resolved, by the path as asked for (separators normalised), with their real path
// and listing: a walk that finds every part trusts the listings on the way without looking at the disk,
// so its answer stands until a listing is read again. Emptied whenever one is (or the index is
// forgotten), and when it grows past its bound.
struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
struct FoundFolder {
    std::string real;
    FolderIndex* index = nullptr;
};
std::unordered_map<std::string, FoundFolder, PathHash, std::equal_to<>> g_found;
constexpr size_t kFoundBound = 4096;

void RememberFolder(std::string_view asked, std::string_view real, FolderIndex* index) {
    if (g_found.size() >= kFoundBound)
        g_found.clear();
    FoundFolder& entry = g_found[std::string(asked)];
    entry.real.assign(real);
    entry.index = index;
}

std::atomic<uint64_t> g_lastScope{0};
thread_local uint64_t t_scope = 0;

// The folders (by device and inode) looked at in a load scope, with the stamp each showed then: one
// folder reached by several spellings is looked at once per scope. Emptied with the index.
struct SeenFolder {
    uint64_t scope = 0;
    FolderStamp stamp;
};
struct InodeHash {
    size_t operator()(const std::pair<dev_t, ino_t>& key) const {
        return std::hash<uint64_t>()(static_cast<uint64_t>(key.first) * 0x9E3779B97F4A7C15ull ^
                                     static_cast<uint64_t>(key.second));
    }
};
std::unordered_map<std::pair<dev_t, ino_t>, SeenFolder, InodeHash> g_seen;

void NoteSeen(const FolderStamp& stamp) {
    if (t_scope == 0 || !stamp.exists)
        return;
    SeenFolder& seen = g_seen[{stamp.device, stamp.inode}];
    seen.scope = t_scope;
    seen.stamp = stamp;
}

bool SeenInScope(const FolderStamp& stamp) {
    auto it = g_seen.find({stamp.device, stamp.inode});
    return it != g_seen.end() && it->second.scope == t_scope && it->second.stamp == stamp;
}

void ReadIndex(const std::string& folder, FolderIndex& index) {
    g_found.clear();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    bool opened = false;
    const std::vector<std::string> names = ReadFolderNames(folder, &index.stamp, &opened);
    size_t length = 0;
    for (const std::string& name : names)
        length += name.size();
    // Sized exactly (a listing may shrink as well as grow), and kept no larger than it needs.
    std::string text;
    text.reserve(length);
    std::vector<uint32_t> ends;
    ends.reserve(names.size());
    for (const std::string& name : names) {
        text += name;
        ends.push_back(static_cast<uint32_t>(text.size()));
    }
    index.text.swap(text);
    index.ends.swap(ends);
    index.racy = index.stamp.exists && Nanoseconds(now) - index.stamp.modified < kRacyNanoseconds;
    index.unreadable = !opened && index.stamp.exists && index.stamp.folder;
    index.checkedIn = t_scope;
    if (!index.racy)
        NoteSeen(index.stamp);
}

// The cached index of a folder, listed on first use.
FolderIndex& IndexOf(const std::string& folder) {
    auto it = g_index.find(folder);
    if (it != g_index.end())
        return it->second;
    FolderIndex& index = g_index[folder];
    ReadIndex(folder, index);
    return index;
}

// Re-reads a folder's listing when it may be out of date: the folder changed since it was listed, or
// the listing was taken too close to a change to tell. Inside a load scope a folder is looked at once,
// after that its listing is taken as it is, unless stale is set (a name it holds is gone from the disk).
// True when it was read again.
bool Refresh(const std::string& folder, FolderIndex& index, bool stale = false) {
    if (!stale && t_scope != 0 && index.checkedIn == t_scope)
        return false;
    // The same folder reached by another spelling (relative and absolute, say) and looked at in this
    // scope with the stamp this listing was read at: this listing is what that look saw.
    if (!stale && t_scope != 0 && !index.racy && index.stamp.exists && SeenInScope(index.stamp)) {
        index.checkedIn = t_scope;
        return false;
    }
    index.checkedIn = t_scope;
    if (!index.racy && StampOf(folder) == index.stamp) {
        NoteSeen(index.stamp);
        return false;
    }
    ReadIndex(folder, index);
    return true;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder == "/")
        return "/" + name;
    return folder + "/" + name;
}

enum class WalkResult { Found, Missing, AskDisk };

// Appends a name to a folder path as Join does.
void AppendPart(std::string& path, std::string_view name) {
    if (!path.empty() && path != "/")
        path += '/';
    path += name;
}

// Takes one part of a path on from the folder `current` (real spelling; `index` its listing), appending
// the part as the folder's listing spells it, or as written once a part is missing. A part missing from
// its folder's index looks at that folder once more when it may have changed since it was listed; with
// checkEvery the folder is checked so first (after a match that turned out not to exist). AskDisk when
// the folder cannot be listed, so only the disk can tell.
void StepIn(std::string& current, FolderIndex& index, std::string_view part, bool checkEvery,
            WalkResult& result) {
    if (checkEvery)
        Refresh(current, index, true);
    std::string_view listed = index.Match(part);
    if (listed.empty() && !checkEvery && Refresh(current, index))
        listed = index.Match(part);
    if (listed.empty()) {
        result = index.unreadable ? WalkResult::AskDisk : WalkResult::Missing;
        AppendPart(current, part);
        return;
    }
    AppendPart(current, listed);
}

// StepIn from the folder's cached index; once a part is missing (or for "." and ".."), the part is
// appended as written.
void Step(std::string& current, std::string_view part, bool checkEvery, WalkResult& result) {
    if (result != WalkResult::Found || part == "." || part == "..") {
        AppendPart(current, part);
        return;
    }
    StepIn(current, IndexOf(current), part, checkEvery, result);
}

// Matches the parts one by one against the folder indexes (Step); stops at the first part that does not
// exist and appends the rest as written. The folder of the last part is remembered once found.
WalkResult WalkParts(const std::string& normalized, bool checkEvery, std::string* out) {
    std::string current = !normalized.empty() && normalized[0] == '/' ? "/" : "";
    current.reserve(normalized.size() + 1);
    WalkResult result = WalkResult::Found;
    size_t start = 0;
    while (start <= normalized.size()) {
        size_t end = normalized.find('/', start);
        if (end == std::string::npos)
            end = normalized.size();
        const size_t partStart = start;
        const std::string_view part(normalized.data() + start, end - start);
        const bool last = end == normalized.size();
        start = end + 1;
        if (part.empty())
            continue;
        if (last && partStart > 1 && result == WalkResult::Found && part != "." && part != "..") {
            FolderIndex& index = IndexOf(current);
            RememberFolder(std::string_view(normalized.data(), partStart - 1), current, &index);
            StepIn(current, index, part, checkEvery, result);
        } else {
            Step(current, part, checkEvery, result);
        }
    }
    *out = std::move(current);
    return result;
}

// WalkParts, answered from the folders found while the listings were not read again since: a name in a
// folder found before is looked for in that folder's listing alone.
WalkResult Walk(const std::string& normalized, bool checkEvery, std::string* out) {
    WalkResult result = WalkResult::Found;
    if (!checkEvery) {
        const size_t slash = normalized.rfind('/');
        if (slash != std::string::npos && slash > 0 && slash + 1 < normalized.size()) {
            auto folder = g_found.find(std::string_view(normalized.data(), slash));
            const std::string_view part = std::string_view(normalized).substr(slash + 1);
            if (folder != g_found.end() && part != "." && part != "..") {
                std::string current;
                current.reserve(normalized.size() + 1);
                current = folder->second.real;
                // A re-read listing empties g_found: nothing of the entry is used after this.
                StepIn(current, *folder->second.index, part, false, result);
                *out = std::move(current);
                return result;
            }
        }
    }
    return WalkParts(normalized, checkEvery, out);
}

} // namespace

std::string NormalizeSeparators(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    return out;
}

bool IsDataPath(const std::string& path) {
    // Read on the path as written: its normalised form starts, ends and splits at the same places.
    auto separator = [](char c) { return c == '/' || c == '\\'; };
    if (path.empty() || separator(path.front()) || separator(path.back()))
        return false;
    if (path.size() >= 2 && path[1] == ':')
        return false;
    if (std::strlen(path.c_str()) != path.size())
        return false;
    for (size_t at = path.find(".."); at != std::string::npos; at = path.find("..", at + 1)) {
        if ((at == 0 || separator(path[at - 1])) && (at + 2 == path.size() || separator(path[at + 2])))
            return false;
    }
    return true;
}

bool FindDataPath(const std::string& path, std::string* real) {
    std::string buffer;
    const std::string& normalized = Normalized(path, &buffer);
    if (normalized.empty())
        return false;
    std::string resolved;
    WalkResult result;
    {
        std::lock_guard<std::mutex> lock(g_indexMutex);
        result = Walk(normalized, false, &resolved);
    }
    if (result == WalkResult::Found && !Exists(resolved)) {
        // A name the listings hold that is gone from the disk: some folder on the way changed since it
        // was listed, so every folder on the way is checked before answering.
        {
            std::lock_guard<std::mutex> lock(g_indexMutex);
            result = Walk(normalized, true, &resolved);
        }
        if (result == WalkResult::Found && !Exists(resolved))
            return false;
    }
    if (result == WalkResult::Missing)
        return false;
    if (result == WalkResult::AskDisk) {
        if (!Exists(normalized))
            return false;
        resolved = normalized;
    }
    if (real)
        *real = resolved;
    return true;
}

std::string ResolveDataPath(const std::string& path) {
    std::string normalized = NormalizeSeparators(path);
    std::string real;
    if (FindDataPath(normalized, &real)) {
        if (normalized.size() > 1 && normalized.back() == '/' && real.back() != '/')
            real += '/';
        return real;
    }
    std::lock_guard<std::mutex> lock(g_indexMutex);
    Walk(normalized, false, &real);
    if (normalized.size() > 1 && normalized.back() == '/')
        real += '/';
    return real;
}

std::vector<FolderEntry> ListDataFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    std::string real;
    if (!FindDataPath(folder, &real) || !IsFolder(real))
        return entries;
    for (std::string& name : ReadFolderNames(real)) {
        FolderEntry entry;
        entry.folder = IsFolder(Join(real, name));
        entry.name = std::move(name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

DataPathLoadScope::DataPathLoadScope() : outer_(t_scope) {
    if (t_scope == 0)
        t_scope = ++g_lastScope;
}

DataPathLoadScope::~DataPathLoadScope() {
    t_scope = outer_;
}

void ForgetDataPathIndex() {
    std::lock_guard<std::mutex> lock(g_indexMutex);
    g_index.clear();
    g_found.clear();
    g_seen.clear();
}

namespace {

// ReadDataFile's work: the file's bytes go to the memory `make` gives for its length (null when it cannot
// give it); `drop` gives that memory back when the read fails.
template <class Make, class Drop> bool ReadWholeDataFile(const std::string& path, Make make, Drop drop) {
    std::string buffer;
    const std::string& normalized = Normalized(path, &buffer);
    if (normalized.empty())
        return false;
    std::string real;
    WalkResult result;
    {
        std::lock_guard<std::mutex> lock(g_indexMutex);
        result = Walk(normalized, false, &real);
    }
    if (result == WalkResult::Missing)
        return false;
    // Opened without waiting (a pipe or device under a data name must not block the reader), then checked
    // through the open file, so the kind and size describe the bytes that are read. The open itself
    // tells whether the name from the listings is still there; if not, it is looked up afresh.
    int fd = result == WalkResult::Found ? open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
    if (fd < 0) {
        if (!FindDataPath(normalized, &real))
            return false;
        fd = open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > UINT32_MAX) {
        close(fd);
        return false;
    }
    const size_t length = static_cast<size_t>(info.st_size);
    char* data = make(length);
    size_t got = 0;
    while (data && got < length) {
        ssize_t n = read(fd, data + got, length - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (!data || got != length) {
        drop(data);
        return false;
    }
    if (DataReadObserver observer = g_readObserver.load(std::memory_order_acquire))
        observer(real);
    return true;
}

} // namespace

bool ReadDataFile(const std::string& path, void** buffer, uint32_t* size) {
    char* data = nullptr;
    size_t length = 0;
    auto make = [&](size_t bytes) {
        length = bytes;
        data = static_cast<char*>(std::malloc(bytes ? bytes : 1));
        return data;
    };
    if (!ReadWholeDataFile(path, make, [](char* made) { std::free(made); }))
        return false;
    *buffer = data;
    *size = static_cast<uint32_t>(length);
    return true;
}

bool ReadDataFile(const std::string& path, std::string* bytes, size_t spare) {
    std::string read;
    auto make = [&](size_t length) -> char* {
        try {
            read.reserve(length + spare);
            read.resize(length);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return read.data();
    };
    if (!ReadWholeDataFile(path, make, [](char*) {}))
        return false;
    bytes->swap(read);
    return true;
}

void SetDataReadObserver(DataReadObserver observer) {
    g_readObserver.store(observer, std::memory_order_release);
}

} // namespace platform
