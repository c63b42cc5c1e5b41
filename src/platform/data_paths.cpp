// Case-insensitive data-path resolution over a cached index of folder listings.
#include "platform/data_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> ReadFolderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

// Lower-cased name -> the real names that fold to it, in listing order.
using FolderIndex = std::unordered_map<std::string, std::vector<std::string>>;

std::mutex g_indexMutex;
std::unordered_map<std::string, FolderIndex> g_index;

const FolderIndex& IndexOf(const std::string& folder, bool reread) {
    auto it = g_index.find(folder);
    if (it != g_index.end() && !reread)
        return it->second;
    FolderIndex index;
    for (std::string& name : ReadFolderNames(folder))
        index[Lower(name)].push_back(std::move(name));
    return g_index[folder] = std::move(index);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder == "/")
        return "/" + name;
    return folder + "/" + name;
}

std::vector<std::string> SplitParts(const std::string& normalized) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= normalized.size()) {
        size_t end = normalized.find('/', start);
        if (end == std::string::npos)
            end = normalized.size();
        if (end > start)
            parts.push_back(normalized.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Matches the parts one by one against the folder index; stops at the first part that does not
// exist and appends the rest as written. True when every part was found.
bool Walk(const std::string& normalized, bool reread, std::string* out) {
    std::string current = !normalized.empty() && normalized[0] == '/' ? "/" : "";
    std::vector<std::string> parts = SplitParts(normalized);
    bool found = true;
    for (const std::string& part : parts) {
        if (!found || part == "." || part == "..") {
            current = Join(current, part);
            continue;
        }
        const FolderIndex& index = IndexOf(current, reread);
        auto it = index.find(Lower(part));
        if (it == index.end()) {
            found = false;
            current = Join(current, part);
            continue;
        }
        const std::vector<std::string>& names = it->second;
        bool exact = std::find(names.begin(), names.end(), part) != names.end();
        current = Join(current, exact ? part : names.front());
    }
    *out = current;
    return found;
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

bool FindDataPath(const std::string& path, std::string* real) {
    std::string normalized = NormalizeSeparators(path);
    if (normalized.empty())
        return false;
    if (Exists(normalized)) {
        if (real)
            *real = normalized;
        return true;
    }
    std::lock_guard<std::mutex> lock(g_indexMutex);
    std::string resolved;
    // The cached listings may be stale (files added, removed or renamed since): on a miss, read the
    // folders on the way once more before answering.
    if (!(Walk(normalized, false, &resolved) && Exists(resolved)) &&
        !(Walk(normalized, true, &resolved) && Exists(resolved)))
        return false;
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
    Walk(normalized, true, &real);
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

void ForgetDataPathIndex() {
    std::lock_guard<std::mutex> lock(g_indexMutex);
    g_index.clear();
}

bool ReadDataFile(const std::string& path, void** buffer, uint32_t* size) {
    std::string real;
    std::error_code error;
    if (!FindDataPath(path, &real) || !std::filesystem::is_regular_file(real, error))
        return false;
    std::uintmax_t length = std::filesystem::file_size(real, error);
    if (error || length > UINT32_MAX)
        return false;
    FILE* file = std::fopen(real.c_str(), "rb");
    if (!file)
        return false;
    char* data = static_cast<char*>(std::malloc(length ? length : 1));
    size_t got = data ? std::fread(data, 1, length, file) : 0;
    std::fclose(file);
    if (!data || got != length) {
        std::free(data);
        return false;
    }
    *buffer = data;
    *size = static_cast<uint32_t>(length);
    return true;
}

} // namespace platform
