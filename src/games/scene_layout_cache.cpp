// The process-wide cache of scene layouts by file name.
#include "games/scene_layout_cache.h"

#include "schemas/locations.h"
#include "support/data_xml.h"
#include "xmlbind/binding.h"

#include <cstring>
#include <map>
#include <string>
#include <tinyxml.h>

// Reads scene layouts from XML and answers repeat requests for the same scene file from this map.
// A record names either a "Scene" file, which is read directly, or a "TWordsDesc" file, whose
// scene is read from path_top. Failures are not stored, so a later call tries the file again.
std::map<std::string, THOScene> g_sceneLayouts;

namespace {

// The root element of a data file, null when the name is unsafe or the file unreadable.
const TiXmlElement* LoadRoot(const std::string& path, TiXmlDocument& document) {
    if (!LoadNamedXmlData(path, "a game's record", document))
        return nullptr;
    return document.RootElement();
}

} // namespace

bool LoadSceneLayout(const TGame& record, THOScene& out) {
    const std::string& name = record.file_name.empty() ? record.path : record.file_name;
    if (auto it = g_sceneLayouts.find(name); it != g_sceneLayouts.end()) {
        out = it->second;
        return true;
    }
    TiXmlDocument document;
    const TiXmlElement* root = LoadRoot(name, document);
    if (!root)
        return false;
    if (std::strcmp(root->Value(), "Scene") == 0) {
        THOScene scene;
        ReadXmlStruct(*root, scene);
        // The map gets its copy before the scene is moved out; the other way round it would keep a
        // moved-from layout.
        g_sceneLayouts[name] = scene;
        out = std::move(scene);
        return true;
    }
    if (std::strcmp(root->Value(), "TWordsDesc") != 0 || record.path_top.empty())
        return false;
    TiXmlDocument top;
    const TiXmlElement* topRoot = LoadRoot(record.path_top, top);
    if (!topRoot || std::strcmp(topRoot->Value(), "Scene") != 0)
        return false;
    THOScene scene;
    ReadXmlStruct(*topRoot, scene);
    // The key is path_top, so a record naming that scene file directly finds it too.
    g_sceneLayouts[record.path_top] = scene;
    out = std::move(scene);
    return true;
}
