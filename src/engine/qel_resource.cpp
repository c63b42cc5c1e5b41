// Resource files (load hook, attached zip packs, disk), full paths, folder listings and ini values.
#include "engine/ini_file.h"
#include "engine/qel_impl.h"
#include "engine/resource_area.h"
#include "modules/vfs/zip_pack.h"
#include "platform/data_paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Loads whole files by name, lists folders and reads and writes ini values. A load goes to the
// hook if one is set; otherwise relative names are looked up in the attached packs, newest first,
// and then on disk under the program folder. The pack list is guarded by packsMutex, while the
// folder listing and the last ini text are single slots in resources, so a pointer returned from
// them lasts only until a later call reuses the slot.
constexpr size_t kPasswordChars = 63;
constexpr size_t kIniValueChars = 255;

bool IsAbsoluteName(const char* name) {
    // The test of name[0] comes before name[1], so an empty name is never read past its end; it
    // counts as relative.
    return name[0] == '/' || name[0] == '\\' || (name[0] != '\0' && name[1] == ':');
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// '*' any run, '?' any one character, letters compared ignoring ASCII case.
bool MatchWildcard(const char* pattern, const char* name) {
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        // The last star is remembered with the place where its run ends. On a mismatch the run
        // takes one more character and matching resumes after the star: "*.txt" on "a.b.txt" fails
        // at 'b', then succeeds from the second dot.
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern && LowerAscii(*pattern) == LowerAscii(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// As the desktop's listings do, a mask ending in ".*" also takes names without any dot ("*.*" is all).
bool MatchMask(const std::string& mask, const std::string& name) {
    if (MatchWildcard(mask.c_str(), name.c_str()))
        return true;
    // "read*.*" fails on "readme" for want of a dot, so the mask is retried as "read*".
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string::npos)
        return MatchWildcard(mask.substr(0, mask.size() - 2).c_str(), name.c_str());
    return false;
}

} // namespace

void* Qel_Impl::Resource_ReadFile(const char* name, uint32_t* size) {
    if (loadHook)
        return loadHook(name, size);
    if (!name) {
        PostError("Can't load resource: (null)");
        return nullptr;
    }
    void* buffer = nullptr;
    uint32_t length = 0;
    bool found = false;
    if (!IsAbsoluteName(name)) {
        std::vector<qelPackNode> packs;
        {
            // The list is copied so that the reading below runs without the lock and other threads
            // can attach or detach packs meanwhile.
            std::lock_guard<std::mutex> lock(resources->packsMutex);
            packs = resources->packs;
        }
        const std::string key = packs.empty() ? std::string() : PackEntryKey(name);
        for (const qelPackNode& pack : packs) {
            PackReadResult result = ReadPackEntry(pack.path, key, pack.password, &buffer, &length);
            if (result == PackReadResult::Missing)
                continue;
            // Failed ends the whole load, while Missing lets an older pack or the disk supply the
            // file.
            if (result == PackReadResult::Failed) {
                PostError(std::string("Can't load resource: ") + name);
                return nullptr;
            }
            found = true;
            break;
        }
    }
    if (!found && !platform::ReadDataFile(Resource_GetFullPath(name), &buffer, &length)) {
        PostError(std::string("Can't load resource: ") + name);
        return nullptr;
    }
    if (size)
        *size = length;
    return buffer;
}

void Qel_Impl::Resource_FreeFile(void* buffer) {
    // Without freeHook the buffer must come from malloc, so a loadHook that allocates otherwise
    // needs its matching freeHook.
    if (freeHook)
        freeHook(buffer);
    else
        std::free(buffer);
}

bool Qel_Impl::Resource_OpenPack(const char* filename, const char* password) {
    std::string path = Resource_GetFullPath(filename);
    std::string name = PackEntryKey(path);
    // Held through the check and the insertion, so two threads can't both attach the same pack.
    std::lock_guard<std::mutex> lock(resources->packsMutex);
    for (const qelPackNode& pack : resources->packs)
        if (pack.name == name)
            return false;
    std::string real = platform::ResolveDataPath(path);
    if (!IsZipPack(real))
        return false;
    qelPackNode node;
    node.name = name;
    node.path = real;
    node.password = std::string(password ? password : "").substr(0, kPasswordChars);
    resources->packs.insert(resources->packs.begin(), std::move(node));
    return true;
}

void Qel_Impl::Resource_ClosePack(const char* filename) {
    std::string name = PackEntryKey(Resource_GetFullPath(filename));
    std::lock_guard<std::mutex> lock(resources->packsMutex);
    for (auto it = resources->packs.begin(); it != resources->packs.end(); ++it) {
        if (it->name == name) {
            resources->packs.erase(it);
            return;
        }
    }
}

void Qel_Impl::Resource_CloseAllPacks() {
    std::lock_guard<std::mutex> lock(resources->packsMutex);
    resources->packs.clear();
}

// The result stays valid until the same thread calls this again; callers that need it longer copy
// it. The program folder is joined with no separator added.
const char* Qel_Impl::Resource_GetFullPath(const char* filename) {
    // Each thread keeps its own result, so concurrent callers never share one buffer.
    thread_local std::string path;
    if (!filename)
        path = programFolder;
    else if (IsAbsoluteName(filename))
        path = filename;
    else
        path = programFolder + filename;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path.c_str();
}

const char* Qel_Impl::Resource_FindFiles(const char* wildcard) {
    return Resource_NextListed(wildcard, false);
}

const char* Qel_Impl::Resource_FindFolders(const char* wildcard) {
    return Resource_NextListed(wildcard, true);
}

const char* Qel_Impl::Resource_NextListed(const char* wildcard, bool folders) {
    ResourceArea& area = *resources;
    if (wildcard) {
        Resource_EndListing();
        std::string pattern = Resource_GetFullPath(wildcard);
        size_t slash = pattern.rfind('/');
        // Relies on Resource_GetFullPath having turned backslashes into slashes: "pics\*.png"
        // gives a folder ending in "pics/" and the mask "*.png".
        std::string folder = slash == std::string::npos ? std::string(".") : pattern.substr(0, slash + 1);
        std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
        if (mask.empty())
            return nullptr;
        // Files and folders are both kept here; the folders flag filters at each step, and entries
        // of the other kind are passed over for good.
        for (platform::FolderEntry& entry : platform::ListDataFolder(folder))
            if (MatchMask(mask, entry.name))
                area.entries.push_back(std::move(entry));
        if (area.entries.empty())
            return nullptr;
        area.listing = true;
    }
    if (!area.listing)
        return nullptr;
    while (area.nextEntry < area.entries.size()) {
        const platform::FolderEntry& entry = area.entries[area.nextEntry++];
        if (entry.folder == folders) {
            // Copied out because ending the listing clears entries, while the returned name has to
            // outlive that.
            area.foundName = entry.name;
            return area.foundName.c_str();
        }
    }
    Resource_EndListing();
    return nullptr;
}

void Qel_Impl::Resource_EndListing() {
    resources->listing = false;
    resources->entries.clear();
    resources->nextEntry = 0;
}

void Qel_Impl::Ini_WriteInt(const char* section, const char* name, int value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d", value);
    Ini_WriteString(section, name, text);
}

int Qel_Impl::Ini_ReadInt(const char* section, const char* name, int def) {
    // An empty default stands for a missing value, so a key present with empty text also yields
    // def. Text without a leading number gives 0.
    const char* text = Ini_ReadString(section, name, "");
    return iniFile.empty() || *text == '\0' ? def : std::atoi(text);
}

void Qel_Impl::Ini_WriteFloat(const char* section, const char* name, float value) {
    char text[64];
    // Six decimals are kept. The longest finite float takes 39 digits, a sign, a point and the
    // decimals, 47 characters, so 64 are enough.
    std::snprintf(text, sizeof(text), "%f", value);
    Ini_WriteString(section, name, text);
}

float Qel_Impl::Ini_ReadFloat(const char* section, const char* name, float def) {
    const char* text = Ini_ReadString(section, name, "");
    return iniFile.empty() || *text == '\0' ? def : static_cast<float>(std::atof(text));
}

void Qel_Impl::Ini_WriteString(const char* section, const char* name, const char* value) {
    if (iniFile.empty() || !section || !name || !value)
        return;
    IniWriteValue(platform::ResolveDataPath(iniFile), section, name, value);
}

const char* Qel_Impl::Ini_ReadString(const char* section, const char* name, const char* def) {
    std::string& text = resources->iniText;
    if (iniFile.empty() || !section || !name ||
        !IniReadValue(platform::ResolveDataPath(iniFile), section, name, &text))
        text = def ? def : "";
    // The limit applies to def as well as to stored text. Later reads, numeric ones included,
    // overwrite this string.
    if (text.size() > kIniValueChars)
        text.resize(kIniValueChars);
    return text.c_str();
}
