// CWorldObjectManager, descriptions: the location's and the instruments' object lists, their loading,
// resolving, filing and unloading; global objects.
#include "world/world_object_manager.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "media/lights.h"
#include "media/movie_manager.h"
#include "platform/data_paths.h"
#include "support/data_xml.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_services.h"

#include <tinyxml.h>

#include <cstring>

// Turns lists of object files into the descriptions that the scene's objects point into, and takes
// them down again. An index file yields paths; each path becomes one owned description, whose
// sprite names are resolved in the resource manager of its kind (location or instruments) before
// it is filed for lookup by name and, for a location, also by type. That resource manager must
// therefore exist before the loading and is dropped after the descriptions. The lookups hold plain
// pointers, so they are emptied before the owning lists. Global objects are separate records,
// found through the names of their parts.
float g_loadProgressScene = 0.0f;
float g_loadProgressExtra = 0.0f;
float g_loadProgressObjects = 0.0f;
std::recursive_mutex g_loadProgressLock;

namespace {

// The texts of the "Object" children of the document's "Objects" element; false without that element.
bool ReadObjectIndex(const char* path, std::vector<std::string>& out) {
    TiXmlDocument document;
    if (!path || !LoadXmlData(path, document))
        return false;
    const TiXmlElement* root = document.FirstChildElement("Objects");
    if (!root)
        return false;
    // An element with no text or empty text is passed over, so the result can be true with nothing
    // added to the list.
    for (const TiXmlElement* e = root->FirstChildElement("Object"); e; e = e->NextSiblingElement("Object"))
        if (e->GetText() && *e->GetText())
            out.emplace_back(e->GetText());
    return true;
}

// Destroys the descriptions together with the shared media their objects left behind. They leave the
// manager first: a sprite one of them gives up for the last time is then looked for only in the
// descriptions that stay, not in those going with it.
void DeleteDescs(std::vector<std::unique_ptr<TObjectDesc>>& descs) {
    // The local list owns the descriptions until the function returns, so the shared media and
    // lights of the whole group are given up before the first description is destroyed.
    std::vector<std::unique_ptr<TObjectDesc>> going = std::move(descs);
    descs.clear();
    for (auto& desc : going) {
        ReleaseSharedStateMedia(desc.get());
        // ReleaseSharedStateMedia leaves the lights alone, so each state's light has to be
        // destroyed here, while its runtime record still exists.
        for (TStateRuntime& rt : desc->runtime)
            g_lightsManager.DestroyLight(rt.light);
    }
}

} // namespace

// Binary search for the first item whose key is not less than the text. It relies on the items
// staying sorted by key, so the key of a filed description must not change.
std::vector<TObjectDesc*>::const_iterator TDescIndex::LowerBound(std::string_view text) const {
    return std::lower_bound(items_.begin(), items_.end(), text,
                            [this](const TObjectDesc* desc, std::string_view t) { return key_(*desc) < t; });
}

TObjectDesc* TDescIndex::Find(std::string_view text) const {
    auto it = LowerBound(text);
    return it != items_.end() && key_(**it) == text ? *it : nullptr;
}

// Keeps the index sorted and its keys unique: with "a" and "c" filed, "b" goes in between, while a
// second "c" takes the place of the first. The replaced description is not destroyed, since the
// index owns nothing.
void TDescIndex::File(TObjectDesc* desc) {
    const std::string_view text = key_(*desc);
    auto at = items_.begin() + (LowerBound(text) - items_.cbegin());
    if (at != items_.end() && key_(**at) == text)
        *at = desc;
    else
        items_.insert(at, desc);
}

// The view points into the description's own string, so it holds only while the description lives
// and its name is unchanged.
std::string_view CWorldObjectManager::NameOf(const TObjectDesc& desc) {
    const std::string& name = desc.name;
    return name;
}

std::string_view CWorldObjectManager::TypeOf(const TObjectDesc& desc) {
    const std::string& type = desc.type;
    return type;
}

TObjectDesc* CWorldObjectManager::GetDesc(const char* name) const {
    return name ? descsByName.Find(name) : nullptr;
}

TObjectDesc* CWorldObjectManager::GetDescByType(const char* type) const {
    return type ? descsByType.Find(type) : nullptr;
}

qelSprite* CWorldObjectManager::GetLocationSprite(const char* name) const {
    return objectResources && name ? objectResources->GetSprite(name) : nullptr;
}

qelSprite* CWorldObjectManager::GetInstrumentSprite(const char* name) const {
    return instrumentResources && name ? instrumentResources->GetSprite(name) : nullptr;
}

void CWorldObjectManager::LoadObjectDescs(const std::vector<std::string>& paths, bool instruments) {
    // The share of the loading progress that this list may fill: with 25 for the scene and 10 for
    // the extra part it is 75 - 25 + 10 = 60.
    float span = 75.0f - g_loadProgressScene + g_loadProgressExtra;
    {
        std::lock_guard<std::recursive_mutex> lock(g_loadProgressLock);
        g_loadProgressObjects = 0.0f;
    }
    // Holds the descriptions of the latest load only; those of earlier loads stay alive in their
    // owning lists.
    allDescs.clear();
    EngineRef qel;
    size_t n = paths.size();
    // Sized for the list up front, so that the arrays held with the descriptions carry no growth slack.
    std::vector<std::unique_ptr<TObjectDesc>>& owned = instruments ? instrumentOwned : locationDescs;
    owned.reserve(owned.size() + n);
    allDescs.reserve(n);
    if (!instruments) {
        descsByName.Reserve(n);
        descsByType.Reserve(n);
    }
    for (size_t i = 0; i < n; ++i) {
        if (qel)
            qel->System_PumpMessage();
        auto desc = std::make_unique<TObjectDesc>();
        // Object file names come from data: only files inside the data root are read.
        if (!platform::IsDataPath(paths[i]) || !LoadObjectFile(paths[i], *desc))
            continue;
        TObjectDesc* d = desc.get();
        (instruments ? instrumentOwned : locationDescs).push_back(std::move(desc));
        allDescs.push_back(d);
        d->load_marker = -1;
        // Makes the masks kept by earlier hit tests stale, so that PickHit goes back to HitTest
        // instead of reading them.
        ++g_worldMaskStamp;
        // One run-time record for each state, at the same index; the loop over the states below
        // depends on the equal sizes.
        d->runtime.resize(d->states.size());
        qelResourceManager* resources = instruments ? instrumentResources.get() : objectResources.get();
        // Without a resource manager the description is still owned and listed in allDescs, but
        // its sprites stay unresolved and it is not filed, so no lookup finds it.
        if (resources) {
            auto sprite = [resources](const std::string& name) -> qelSprite* {
                return name.empty() ? nullptr : resources->GetSprite(name.c_str());
            };
            d->sprite_silhouette_ptr = sprite(d->sprite_silhouette);
            d->left_gui_norm_ptr = sprite(d->left_gui_norm_spt);
            d->left_gui_back_ptr = sprite(d->left_gui_back_spt);
            d->mask_sprite_ptr = sprite(d->mask_sprite);
            for (size_t k = 0; k < d->states.size(); ++k) {
                TStateHidingObjDesc& s = d->states[k];
                TStateRuntime& rt = d->runtime[k];
                if (!s.LightTypeTemplate.empty()) {
                    const qelVector origin;
                    rt.light = g_lightsManager.CreateLight(s.LightTypeTemplate.c_str(), &origin);
                }
                // The light shows its own sprite if one is named and found, else the sprite of the
                // state.
                if (rt.light)
                    rt.light->sprite = sprite(s.spritelight) ? sprite(s.spritelight) : s.sprite_ptr;
                s.sprite_drag_ptr = sprite(s.sprite_drag);
                s.sprite_second_state_ptr = sprite(s.sprite_second_state);
                s.mask_sprite_second_state_ptr = sprite(s.mask_sprite_second_state);
                // Splits the names at '|' and skips empty pieces: "a||b" gives "a" from 0 to 1,
                // nothing at 2, and "b" from 3 to the end. The last piece ends at the size of the
                // text, and the step past it ends the loop.
                size_t start = 0;
                while (start <= s.inventory_cast_obj.size()) {
                    size_t bar = s.inventory_cast_obj.find('|', start);
                    if (bar == std::string::npos)
                        bar = s.inventory_cast_obj.size();
                    if (bar > start)
                        s.inventory_cast_set.insert(s.inventory_cast_obj.substr(start, bar - start));
                    start = bar + 1;
                }
            }
            if (instruments) {
                // Of two instruments with the same name the later one is found, as with File; both
                // remain owned and are destroyed together.
                instrumentDescs[d->name] = d;
            } else {
                descsByName.File(d);
                descsByType.File(d);
            }
        }
        std::lock_guard<std::recursive_mutex> lock(g_loadProgressLock);
        // Counts the files before this one: with a span of 60, the last of four files (i = 3) sets
        // 45, so the full span is not reached here. A file that was skipped above leaves the value
        // as it was.
        g_loadProgressObjects = span / 100.0f * (static_cast<float>(i) / static_cast<float>(n) * 100.0f);
    }
}

// Succeeds only if something is filed in the end, so a readable list whose files all fail counts
// as a failure when nothing was filed before.
bool CWorldObjectManager::LoadObjectList(const char* path, bool instruments) {
    std::vector<std::string> files;
    if (!ReadObjectIndex(path, files))
        return false;
    LoadObjectDescs(files, instruments);
    return instruments ? !instrumentDescs.empty() : !descsByName.empty();
}

// The indexes go first because they point into the descriptions, and the resource manager last
// because the descriptions hold sprites obtained from it.
void CWorldObjectManager::DeleteLocationDescs() {
    descsByName.clear();
    descsByType.clear();
    allDescs.clear();
    DeleteDescs(locationDescs);
    objectResources.reset();
}

void CWorldObjectManager::LoadLocation(const char* objectListPath, const char* resourceScriptPath) {
    if (!objectListPath || locationName == objectListPath)
        return;
    DeleteLocationDescs();
    objectResources = std::make_unique<qelResourceManager>(resourceScriptPath);
    // Stored before the loading, so a list that failed is not tried again when the same path is
    // asked for; UnloadObjectDescs clears the name and allows a new attempt.
    locationName = objectListPath;
    if (!LoadObjectList(objectListPath, false))
        if (EngineRef qel; qel) {
            qel->System_WriteLog("The location's object list \"%s\" could not be read or describes no object",
                                 objectListPath);
        }
}

// Each loop walks a copy of its set, so that DestroyObject may change the set meanwhile. An object
// with a deferred delete that a field still holds is not destroyed here, only taken off the list.
void CWorldObjectManager::UnloadObjectDescs() {
    // The objects out of any field are destroyed first: they point into the descriptions.
    for (CWorldObject* o : std::set<CWorldObject*>(freeObjects))
        DestroyObject(o);
    for (CWorldObject* o : std::set<CWorldObject*>(deleteQueue))
        DestroyObject(o);
    for (CWorldObject* o : std::set<CWorldObject*>(deferredDeletes))
        if (!FieldHolds(o))
            DestroyObject(o);
    freeObjects.clear();
    deleteQueue.clear();
    deferredDeletes.clear();
    // The movies are closed by the names in the descriptions, so this has to come before
    // DeleteLocationDescs empties the index.
    for (TObjectDesc* desc : descsByName.Items())
        for (TStateHidingObjDesc& s : desc->states)
            if (!s.translate_movie.empty())
                g_VarlinMovieManager.CloseMovieByName(s.translate_movie);
    DeleteLocationDescs();
    instrumentDescs.clear();
    DeleteDescs(instrumentOwned);
    instrumentResources.reset();
    locationName.clear();
    objectEmitters.clear();
}

void CWorldObjectManager::LoadInstruments() {
    // A game without an instrument list has no instruments: their resource script is then not looked for,
    // so that its absence is not reported as a missing file.
    std::vector<std::string> files;
    const bool listed = ReadObjectIndex("Data/Scripts/Objects/Instruments.xml", files);
    // Created ahead of LoadObjectDescs, which resolves the instruments' sprites in it. The global
    // objects are loaded with or without an instrument list.
    if (listed)
        instrumentResources = std::make_unique<qelResourceManager>("Data/Scripts/Objects/Instruments.res");
    LoadGlobalObjects("Data/Scripts/Objects/global_objects.xml");
    if (listed)
        LoadObjectDescs(files, true);
    // With no instrument filed everything is unloaded, including a location loaded earlier; the
    // global object records remain.
    if (instrumentDescs.empty())
        UnloadObjectDescs();
}

// Adds to the records already there, and a part named by several records belongs to the last one
// read. Files that cannot be read or have another root element are skipped, and the result is
// still true once the index itself was read.
bool CWorldObjectManager::LoadGlobalObjects(const char* indexPath) {
    std::vector<std::string> files;
    if (!ReadObjectIndex(indexPath, files))
        return false;
    for (const std::string& path : files) {
        TiXmlDocument document;
        if (!LoadNamedXmlData(path, std::string("the global object index ") + indexPath, document))
            continue;
        const TiXmlElement* root = document.FirstChildElement();
        if (!root || std::strcmp(root->Value(), "global_object") != 0)
            continue;
        TGlobalObjectRecord record;
        ReadXmlStruct<TGlobalObject>(*root, record);
        globalObjects.push_back(record);
        for (const std::string& part : record.parts)
            globalObjectOfPart[part] = record.name;
    }
    return true;
}

// Goes from the object's description name to the name of its global object, then to the first
// record of that name. Null if the object has no description or is no part of a global object.
const TGlobalObjectRecord* CWorldObjectManager::FindGlobalObjectOf(const CWorldObject* object) const {
    if (!object || !object->GetDesc())
        return nullptr;
    auto it = globalObjectOfPart.find(object->GetDesc()->name);
    if (it == globalObjectOfPart.end() || globalObjects.empty())
        return nullptr;
    for (const TGlobalObjectRecord& record : globalObjects)
        if (record.name == it->second)
            return &record;
    return nullptr;
}
