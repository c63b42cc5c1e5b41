// The location loader: "main.xml" through the file-system plug-in, the prompts of the current player's
// block, and the location's objects and texts.
#include "controller/location_loader.h"

#include "controller/controller_log.h"
#include "controller/play_state.h"
#include "editor/scene_editor_paths.h"
#include "engine/qel_resource_manager.h"
#include "schemas/locations.h"
#include "support/data_xml.h"
#include "support/localization.h"
#include "world/scene_description.h"
#include "world/world_object_manager.h"

#include <tinyxml.h>

#include <cstdlib>

namespace {

std::string LocationFile(const std::string& location, const char* file) {
    return std::string(kLocationsFolder) + location + "/" + file;
}

void LoadPromts(TLocation& record) {
    TPlayerBlockDesc* block = record.FindPlayerBlock(g_PlayState.currentPlayer);
    if (!block || block->Promts.empty())
        return;
    TiXmlDocument document;
    if (!LoadNamedXmlData(block->Promts, "the location's player block", document))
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
        // A location being created may have no "main.xml" yet; its record then starts empty. A "main.xml"
        // that is there but cannot be parsed or read whole fails every load: a damaged location is never
        // taken for a loaded one.
        std::string mainText;
        const bool haveMain = ReadDataBytes(mainPath, mainText);
        if (!haveMain && !newLocation) {
            ControllerLog("Location \"%s\" cannot load: \"%s\" could not be read\n", location.c_str(),
                          mainPath.c_str());
            return false;
        }

        TLocation record;
        if (haveMain) {
            TiXmlDocument document;
            if (!ParseXmlData(mainText, mainPath, document) || !document.RootElement()) {
                ControllerLog("Location \"%s\" cannot load: \"%s\" is not a readable XML document\n",
                              location.c_str(), mainPath.c_str());
                return false;
            }
            if (!ReadXmlStruct(*document.RootElement(), record)) {
                ControllerLog("Location \"%s\": \"%s\" lacks a member it needs", location.c_str(),
                              mainPath.c_str());
                return false;
            }
            ApplySubLocationDependencies(record);
        }
        LoadPromts(record);
        record.TechName = location;

        const int n = std::atoi(subLocationText.c_str());
        TSubLocation* sub = record.FindSubLocation(n);

        if (newLocation) {
            // The folders and the scene go to the user's copy of the data tree, never the installed data.
            if (!SaveEditorLocation(EditorDataRoot(), location, subLocationText, gameN,
                                    g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer)))
                return false;
            if (TPlayerBlockDesc* block = record.FindPlayerBlock(g_PlayState.currentPlayer))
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
