// The profile store's folders and the player-name rules.
#include "profiles/profile_paths.h"

#include "platform/system.h"
#include "profiles/profile_services.h"
#include "schemas/game_params.h"
#include "support/text_format.h"

#include <cwctype>
#include <system_error>

namespace {

// Turns the game parameters and player names into the folders and files of the profile store, and
// deletes folder trees. Each path is built on the one before it: game folder, "Profiles", player
// folder, player file. An empty path means refusal and is handed on by each step, so callers have
// to test for it before use. The game folder is cached here on its first successful computation,
// so the game parameters must be loaded before that; later changes count only after ResetGamePath.
std::filesystem::path g_gameFolder;

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == 0x00A0 || c == 0x3000;
}

// A game parameter that names one folder.
bool IsPlainFolderName(const std::string& name) {
    // A std::string can hold a NUL, but the system's file calls stop reading at it, so the folder
    // made would differ from the name checked.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

bool IsReservedProfileEntry(const std::string& name) {
    return name == ".svn" || name == "Thumbs.db" || name == "options.cfg";
}

bool IsValidProfileName(const std::wstring& name) {
    if (name.empty() || name.size() > kMaxProfileNameChars || name == L"." || name == L"..") {
        return false;
    }
    for (wchar_t c : name) {
        // Surrogate values are refused one by one, so where wchar_t has 16 bits a character above
        // 0xFFFF, stored as a pair, makes the name invalid.
        uint32_t code = static_cast<uint32_t>(c);
        if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == '/' || code == '\\' || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) {
            return false;
        }
    }
    if (IsBlank(name.front()) || IsBlank(name.back())) {
        return false;
    }
    std::string utf8;
    WideToUtf8(name, utf8);
    // The byte limit is needed beside the character limit: 100 characters of three bytes each pass
    // the first test but make 300 bytes, over the 200 allowed.
    return utf8.size() <= kMaxProfileNameBytes && !IsReservedProfileEntry(utf8);
}

std::filesystem::path GetGameFolder() {
    if (!g_gameFolder.empty()) {
        return g_gameFolder;
    }
    ProfileLog("Start GetGamePath Func");
    std::filesystem::path path = platform::UserDataFolder();
    // This result is not cached, so the next call asks the platform again.
    if (path.empty()) {
        return {};
    }
    for (const std::string* part :
         {&g_GameParams.publisher, &g_GameParams.company, &g_GameParams.game_tech_name}) {
        if (part->empty()) {
            continue;
        }
        if (!IsPlainFolderName(*part)) {
            ProfileLog("A game folder name that is not a plain folder name is left out");
            continue;
        }
        // The path grows with each part, so every folder is created inside the previous one: "A",
        // "" and "G" give "<data>/A/G". The creation error is not examined, so a returned path
        // does not prove that the folder exists.
        path /= *part;
        std::error_code error;
        std::filesystem::create_directories(path, error);
    }
    // The log names the folder by its part below the user's own folders only.
    ProfileLog("Path Profile: <application data>/" +
               path.lexically_relative(platform::UserDataFolder()).string());
    ProfileLog("Profile Name: " +
               (g_GameParams.game_tech_name.empty() ? g_GameParams.game_name : g_GameParams.game_tech_name));
    ProfileLog("End GetGamePath Func");
    g_gameFolder = path;
    return path;
}

void ResetGamePath() {
    g_gameFolder.clear();
}

std::filesystem::path GetProfilesFolder() {
    std::filesystem::path game = GetGameFolder();
    return game.empty() ? std::filesystem::path() : game / "Profiles";
}

std::filesystem::path GetPlayerFolder(const std::wstring& name) {
    if (!IsValidProfileName(name)) {
        return {};
    }
    std::filesystem::path profiles = GetProfilesFolder();
    if (profiles.empty()) {
        return {};
    }
    std::string utf8;
    WideToUtf8(name, utf8);
    std::filesystem::path folder = profiles / utf8;
    // The name rules already keep it one level down; checked again on the path itself.
    if (folder.parent_path() != profiles || folder.filename() != utf8) {
        return {};
    }
    return folder;
}

std::filesystem::path GetPlayerFile(const std::wstring& name, const char* ending) {
    std::filesystem::path folder = GetPlayerFolder(name);
    if (folder.empty()) {
        return {};
    }
    std::string utf8;
    WideToUtf8(name, utf8);
    // The ending is appended to the text instead of set as an extension, so the player "A.B" gets
    // "A.B.prf" and not "A.prf".
    return folder / (utf8 + ending);
}

bool IsRealFolderBelow(const std::filesystem::path& path, const std::filesystem::path& root) {
    std::error_code error;
    std::filesystem::path normal = path.lexically_normal();
    std::filesystem::path base = root.lexically_normal();
    // Purely textual: root itself gives "." and a path outside it begins with "..", both refused.
    std::filesystem::path relative = normal.lexically_relative(base);
    if (relative.empty() || relative == "." || *relative.begin() == "..") {
        return false;
    }
    for (const auto& part : relative) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    // symlink_status describes the link itself and not its target, so a link to a folder fails the
    // test, as does a missing path.
    std::filesystem::file_status status = std::filesystem::symlink_status(normal, error);
    return !error && std::filesystem::is_directory(status);
}

void DeleteFolderTreeNoFollow(const std::filesystem::path& folder, bool keepSpecial) {
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) {
        return;
    }
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path entry = it->path();
        std::string name = entry.filename().string();
        if (keepSpecial && IsReservedProfileEntry(name)) {
            continue;
        }
        // A separate error object keeps one unreadable entry from ending the loop, which stops as
        // soon as the iterator's own error is set.
        std::error_code statusError;
        std::filesystem::file_status status = std::filesystem::symlink_status(entry, statusError);
        if (statusError || std::filesystem::is_symlink(status)) {
            continue; // links are never followed, nor removed
        }
        if (std::filesystem::is_directory(status)) {
            // A reserved entry deep inside keeps every folder above it: with keepSpecial,
            // "Ann/sub/Thumbs.db" leaves both "sub" and "Ann".
            DeleteFolderTreeNoFollow(entry, keepSpecial);
        } else {
            std::error_code removeError;
            std::filesystem::remove(entry, removeError);
        }
    }
    std::error_code removeError;
    std::filesystem::remove(folder, removeError); // fails, as it should, while something stays inside
}
