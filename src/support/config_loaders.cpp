// Loading the display configuration and the game parameters.
#include "support/config_loaders.h"

#include "support/plugin_modules.h"
#include "platform/data_paths.h"
#include "schemas/game_params.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <string>

bool LoadXmlFileOrVfs(const char* path, TiXmlDocument& document) {
    if (path == nullptr) {
        return false;
    }
    // One open and read of the data file; the parser gets a terminated copy of exactly its bytes.
    void* data = nullptr;
    uint32_t length = 0;
    if (platform::ReadDataFile(path, &data, &length)) {
        std::string text(static_cast<const char*>(data), length);
        std::free(data);
        document.Clear();
        document.ClearError();
        document.Parse(text.c_str());
        if (!document.Error()) {
            return true;
        }
    }
    uint32_t size = 0;
    void* buffer = VfsReadFile(path, &size);
    if (buffer == nullptr) {
        return false;
    }
    // The buffer need not end with a zero byte: parse a terminated copy of exactly its bytes.
    std::string text(static_cast<const char*>(buffer), size);
    VfsFreeFile(buffer);
    document.Clear();
    document.ClearError();
    document.Parse(text.c_str());
    return true;
}

bool LoadDrawingParams(const char* path, TDisplayParams& params) {
    TiXmlDocument document;
    std::string real;
    if (path == nullptr || !platform::FindDataPath(path, &real) || !document.LoadFile(real.c_str())) {
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement();
    const TiXmlElement* group = root != nullptr ? root->FirstChildElement() : nullptr;
    const TiXmlElement* entry = group != nullptr ? group->FirstChildElement() : nullptr;
    for (; entry != nullptr; entry = entry->NextSiblingElement()) {
        if (std::strcmp(entry->Value(), "Window") != 0) {
            continue;
        }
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
    if (!LoadXmlFileOrVfs(path, document)) {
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
