// Where profiles live: the game folder under the user's application-data folder, the "Profiles" folder
// in it and one folder per player, and the rules that keep a player's name a safe folder name.
#pragma once

#include <filesystem>
#include <string>

// Longest accepted player name, in characters and in UTF-8 bytes (so "<name>.minisave" stays a valid
// file name).
constexpr std::size_t kMaxProfileNameChars = 100;
constexpr std::size_t kMaxProfileNameBytes = 200;

// The entries of the profile folders that are never players nor player files: ".svn", "Thumbs.db" and
// "options.cfg". The start-up scan passes over them and deleting a folder leaves them.
bool IsReservedProfileEntry(const std::string& name);

// A player name may become a folder and file name: it is not empty, not "." or "..", not a reserved entry
// (above), holds no '/', '\\', NUL or other control character and no invalid code point, does not begin or
// end with white space, and stays within the length limits above.
bool IsValidProfileName(const std::wstring& name);

// The game folder: the application-data folder plus the game parameters "publisher", "company" and
// "game_tech_name" that are not empty, each created when missing. Computed once and cached. A parameter
// that is not a plain folder name (holds a separator, is "." or "..") is left out.
std::filesystem::path GetGameFolder();
// Forgets the cached game folder (the next call computes it again).
void ResetGamePath();
// The "Profiles" folder of the game folder.
std::filesystem::path GetProfilesFolder();
// The folder of a player; empty when the name is not valid. The result is always directly inside the
// "Profiles" folder.
std::filesystem::path GetPlayerFolder(const std::wstring& name);
// A file "<name><ending>" inside the player's folder; empty when the name is not valid.
std::filesystem::path GetPlayerFile(const std::wstring& name, const char* ending);

// True when path is a real folder (not a link) strictly below root.
bool IsRealFolderBelow(const std::filesystem::path& path, const std::filesystem::path& root);

// Removes a folder tree without following links: files are removed, sub-folders walked and removed,
// links themselves are left where they are (so a folder holding one stays). With keepSpecial the reserved
// entries are left too. A folder that is itself a link is left alone.
void DeleteFolderTreeNoFollow(const std::filesystem::path& folder, bool keepSpecial);
