// Where the scene editor writes: a new location's folders and the edited scene layout, built from the
// location name and sub-location text the developer types. Names are checked and the paths are built
// under the location's folder of the user's copy of the data tree, never the installed data.
#pragma once

#include <filesystem>
#include <string>

struct TPlayerBlockDesc;

// The longest name the editor accepts for a location or a sub-location.
constexpr std::size_t kEditorNameMax = 64;

// True for a non-empty name of at most kEditorNameMax ASCII letters, digits, '_' and '-'.
bool IsEditorName(const std::string& name);

// The folder of the user's copy of the data tree that edited layouts go to: "EditedData" in the game's
// user folder (empty when there is no user folder).
std::filesystem::path EditorDataRoot();

struct TEditorLayoutPaths {
    std::filesystem::path locationFolder; // <root>/data/Maps/<location>
    std::filesystem::path layoutFile;     // <location>/Subs/sub<n>/game<g>.xml
    std::string globalMap;                // "data/Maps/<location>/Global_Map.xml"
};

// The folders and the layout file of a new location under root, or false when a name is refused, the
// game number is negative or a built path leaves the location folder.
bool BuildEditorLayoutPaths(const std::filesystem::path& root, const std::string& location,
                            const std::string& subLocationText, int gameN, TEditorLayoutPaths& out);

// The editor's new location: creates "<location>", "Subs", "Subs/Sub<text>", "Subs/sub<n>" and "Dialogs"
// under root, saves the current scene's world objects as the layout file and points the player block given
// (the current player's block of the current location; none when null) at the new location's global map.
// False, writing nothing, for refused names; false when the folders or the file cannot be written.
bool SaveEditorLocation(const std::filesystem::path& root, const std::string& location,
                        const std::string& subLocationText, int gameN, TPlayerBlockDesc* playerBlock);
