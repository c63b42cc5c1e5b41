// The location loader: "main.xml" through the file-system plug-in, the prompts of the current player's
// block, and the location's objects and texts.
#include "controller/location_loader.h"

#include "controller/game_controller_state.h"
#include "controller/scene_editor_paths.h"
#include "engine/qel_resource_manager.h"
#include "schemas/locations.h"
#include "support/localization.h"
#include "support/xml_text.h"
#include "world/scene_description.h"
#include "world/world_object_manager.h"

#include <tinyxml.h>

#include <cstdlib>

namespace {

std::string LocationFile(const std::string& location, const char* file) {
    return std::string(kLocationsFolder) + location + "/" + file;
}

void LoadPromts(TLocation& record) {
    TPlayerBlockDesc* block = record.FindPlayerBlock(currentPlayer);
    if (!block || block->Promts.empty())
        return;
    TiXmlDocument document;
    if (!LoadXmlDocument(block->Promts.c_str(), document))
        return;
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "Promts")
        return;
    std::vector<TPromt> promts;
    ReadXmlStruct(*root, promts);
    block->promts = std::move(promts);
}

} // namespace

bool IsPlainLocationName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("/\\") == std::string::npos;
}

bool LoadLocation(int mode, const std::string& location, const std::string& subLocationText, int gameN,
                  TLocation* out) {
    try {
        if (out)
            out->Location.clear();
        // A new location's names become folder names: only the editor's plain names are taken there.
        const bool newLocation = mode == 2;
        if (newLocation ? !IsEditorName(location) || !IsEditorName(subLocationText)
                        : !IsPlainLocationName(location))
            return false;

        const std::string mainPath = LocationFile(location, "main.xml");
        TiXmlDocument document;
        const bool haveMain = LoadXmlDocument(mainPath.c_str(), document) && document.RootElement();
        // A location being created may have no "main.xml" yet; its record then starts empty.
        if (!haveMain && !newLocation)
            return false;

        TLocation record;
        if (haveMain) {
            ReadXmlStruct(*document.RootElement(), record);
            ApplySubLocationDependencies(record);
        }
        LoadPromts(record);
        record.TechName = location;

        const int n = std::atoi(subLocationText.c_str());
        TSubLocation* sub = record.FindSubLocation(n);

        if (newLocation) {
            // The folders and the scene go to the user's copy of the data tree, never the installed data.
            if (!SaveEditorLocation(EditorDataRoot(), location, subLocationText, gameN))
                return false;
            if (TPlayerBlockDesc* block = record.FindPlayerBlock(currentPlayer))
                block->global_map = LocationFile(location, "Global_Map.xml");
        } else if (mode == 3) {
            for (TSubLocation& s : record.Location)
                for (TGame& g : s.Games)
                    g.file_name = g.path;
            if (!sub) {
                const std::string objects = LocationFile(location, "Objects.xml");
                const std::string objectsRes = LocationFile(location, "Objects.res");
                const std::string localization = LocationFile(location, "Localization.xml");
                g_worldObjectManager.LoadLocation(objects.c_str(), objectsRes.c_str());
                g_Localization.Load(localization.c_str());
                if (out && subLocationText == "-1") {
                    *out = std::move(record);
                    return true;
                }
                return false;
            }
            // One game of the sub-location into the current scene (the editor's view).
            TGame* game = sub->FindGame(gameN);
            if (!game)
                return false;
            LoadSceneDescription(game->path.c_str(), nullptr, nullptr);
        }

        record.Resources = LocationFile(location, "main.res");
        if (out)
            *out = std::move(record);
        return true;
    } catch (...) {
        return false;
    }
}

void LoadBackgroundSprites(const TGame& game, qelResourceManager* resources, std::vector<qelSprite*>& sprites,
                           qelSprite** winSprite) {
    if (!resources)
        return;
    sprites.clear();
    for (const std::string& name : game.Backgrounds)
        if (qelSprite* sprite = resources->GetSprite(name.c_str()))
            sprites.push_back(sprite);
    if (winSprite && !game.sprite_win.empty())
        *winSprite = resources->GetSprite(game.sprite_win.c_str());
}
