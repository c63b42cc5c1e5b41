// Checked names and contained paths for the scene editor's writes.
#include "editor/scene_editor_paths.h"

#include "profiles/profile_paths.h"
#include "schemas/locations.h"
#include "world/scene_description.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// Compares whole components after resolving "." and ".." in the text alone, without touching the
// disk, so "Maps2" is not inside "Maps". A path equal to the folder counts as inside, which
// callers must rule out themselves where it matters.
bool IsInside(const fs::path& folder, const fs::path& path) {
    const fs::path base = folder.lexically_normal();
    const fs::path target = path.lexically_normal();
    auto b = base.begin();
    auto t = target.begin();
    for (; b != base.end(); ++b, ++t) {
        if (b->empty() && std::next(b) == base.end())
            break; // a trailing separator
        if (t == target.end() || *b != *t)
            return false;
    }
    return true;
}

} // namespace

bool IsEditorName(const std::string& name) {
    if (name.empty() || name.size() > kEditorNameMax)
        return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-')
            return false;
    }
    return true;
}

fs::path EditorDataRoot() {
    const fs::path game = GetGameFolder();
    if (game.empty())
        return {};
    return game / "EditedData";
}

bool BuildEditorLayoutPaths(const fs::path& root, const std::string& location,
                            const std::string& subLocationText, int gameN, TEditorLayoutPaths& out) {
    if (root.empty() || !IsEditorName(location) || !IsEditorName(subLocationText) || gameN < 0)
        return false;
    // Reads only the leading digits, so "07" gives 7 and "abc" gives 0. The layout then goes to
    // "sub7" while SaveEditorLocation also makes "Sub07" from the text as typed.
    const int n = std::atoi(subLocationText.c_str());
    const fs::path maps = root / "data" / "Maps";
    TEditorLayoutPaths paths;
    paths.locationFolder = maps / location;
    paths.layoutFile = paths.locationFolder / "Subs" / ("sub" + std::to_string(n)) /
                       ("game" + std::to_string(gameN) + ".xml");
    paths.globalMap = std::string(kLocationsFolder) + location + "/Global_Map.xml";
    // IsInside accepts the Maps folder itself, hence the separate test that the location folder
    // differs from it.
    if (!IsInside(maps, paths.locationFolder) ||
        paths.locationFolder.lexically_normal() == maps.lexically_normal() ||
        !IsInside(paths.locationFolder, paths.layoutFile))
        return false;
    // The result is handed over only after every check has passed, so a refusal leaves the
    // caller's struct as it was.
    out = std::move(paths);
    return true;
}

bool SaveEditorLocation(const fs::path& root, const std::string& location, const std::string& subLocationText,
                        int gameN, TPlayerBlockDesc* playerBlock) {
    TEditorLayoutPaths paths;
    if (!BuildEditorLayoutPaths(root, location, subLocationText, gameN, paths))
        return false;
    std::error_code error;
    for (const fs::path& folder : {paths.locationFolder, paths.locationFolder / "Subs",
                                   paths.locationFolder / "Subs" / ("Sub" + subLocationText),
                                   paths.layoutFile.parent_path(), paths.locationFolder / "Dialogs"}) {
        // The call's own error is not looked at: the folder test below decides, so a folder that
        // already exists passes.
        fs::create_directories(folder, error);
        if (!fs::is_directory(folder, error))
            return false;
    }
    // A folder link placed inside the location by someone else must not carry the write elsewhere.
    const fs::path realFolder = fs::weakly_canonical(paths.locationFolder, error);
    // The layout file need not exist yet: weakly_canonical resolves links in the part of the path
    // that exists and appends the rest.
    const fs::path realFile = fs::weakly_canonical(paths.layoutFile, error);
    if (error || !IsInside(realFolder, realFile))
        return false;
    if (!SaveSceneDescription(paths.layoutFile.string().c_str()))
        return false;
    // Done last, so a failed save never leaves the player block naming the new location's map.
    if (playerBlock)
        playerBlock->global_map = paths.globalMap;
    return true;
}
