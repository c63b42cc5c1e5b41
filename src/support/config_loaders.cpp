// Loading the display configuration and the game parameters.
#include "support/config_loaders.h"

#include "schemas/game_params.h"
#include "support/data_xml.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Reads display settings and game parameters from XML into the caller's structures. The loaders
// return false and leave the target untouched when the path is null or the document can't be
// loaded. Display settings are taken from "Window" entries under the root's first child, while
// game parameters need the root "Game_Params" and go through ReadXmlStruct, into g_GameParams when
// no target is given.
bool LoadDrawingParams(const char* path, TDisplayParams& params) {
    TiXmlDocument document;
    if (path == nullptr || !LoadXmlData(path, document)) {
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement();
    const TiXmlElement* group = root != nullptr ? root->FirstChildElement() : nullptr;
    const TiXmlElement* entry = group != nullptr ? group->FirstChildElement() : nullptr;
    // With several "Window" entries the last one wins; with none, params keeps its values and the
    // result is still true.
    for (; entry != nullptr; entry = entry->NextSiblingElement()) {
        if (std::strcmp(entry->Value(), "Window") != 0) {
            continue;
        }
        // TinyXML leaves the variable alone when an attribute is missing, so these zeros are the
        // defaults: without "fullscreen" the game is windowed, and only the value 1 changes that.
        int fullscreen = 0;
        int antialiasing = 0;
        int hardwareVertex = 0;
        entry->QueryIntAttribute("fullscreen", &fullscreen);
        entry->QueryIntAttribute("antialiasing", &antialiasing);
        entry->QueryIntAttribute("hardware_vertex", &hardwareVertex);
        params.windowed = fullscreen != 1;
        params.antialiasing = antialiasing;
        params.hardwareVertexProcessing = hardwareVertex == 1;
    }
    return true;
}

bool LoadGameParams(const char* path, TGameParams& params) {
    TiXmlDocument document;
    if (path == nullptr || !LoadXmlData(path, document)) {
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement();
    if (root == nullptr || std::strcmp(root->Value(), "Game_Params") != 0) {
        return false;
    }
    ReadXmlStruct(*root, params);
    return true;
}

bool LoadGameParams(const char* path) {
    return LoadGameParams(path, g_GameParams);
}
