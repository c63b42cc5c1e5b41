// Scene description files, applying a layout to the world objects, object state capture, global-map
// files, named counters and global-object labels.
#include "world/scene_description.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_font.h"
#include "schemas/locations.h"
#include "support/data_xml.h"
#include "support/xml_text.h"
#include "world/object_desc.h"
#include "world/sprite_cache.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace {

// A state index from a layout or a save, kept between the first state and one past the last (an object
// that has played out every state), so that moving on from it cannot overflow.
int ClampSavedStateIndex(int index, const TObjectDesc* desc) {
    // Without a description the range shrinks to 0..0. With three states, a saved 7 becomes 3 and
    // -2 becomes 0.
    const int states = desc ? static_cast<int>(desc->states.size()) : 0;
    return std::clamp(index, 0, states);
}

// Without an engine the message is dropped, but the caller has counted the object already.
void LogUnmadeObject(const std::string& name) {
    if (EngineRef qel; qel) {
        qel->System_WriteLog("The layout places \"%s\", which the location's object list does not describe",
                             name.c_str());
    }
}

} // namespace

// Works field by field: each object is created first, then the record's values are laid over
// whatever creation set. CaptureObjectState is the reverse direction, so a property that has to
// survive saving needs a line in both.
int ApplyScene(const THOScene& scene, CBaseGame* game) {
    CWorldObjectManager& manager = g_worldObjectManager;
    // When both hand-over games are set and the reassignment succeeds, the layout is not applied
    // at all and nothing counts as unmade. If it fails, the layout is built as usual.
    if (manager.HandOverPrevious() && manager.HandOverNext() &&
        manager.ReassignFieldGame(manager.HandOverPrevious(), manager.HandOverNext()))
        return 0;
    int unmade = 0;
    for (const TWorldField& layout : scene.fields) {
        TActiveWorldField* field = manager.AddField(layout, game);
        // The objects of a field that could not be added are neither made nor counted.
        if (!field)
            continue;
        for (const THOObject& record : layout.objects) {
            CWorldObject* o =
                manager.CreateObject(record.name, record.type, field, record.layer, record.loop);
            // Only types 0 to 2 without a description are counted and logged; any other failed
            // creation is passed over silently.
            if (!o) {
                // A picture, animation or tile needs its description from the location's object list.
                if (record.type >= 0 && record.type <= 2 && !manager.GetDesc(record.name.c_str())) {
                    ++unmade;
                    LogUnmadeObject(record.name);
                }
                continue;
            }
            o->SetPosition(record.position.x, record.position.y);
            o->rotation = record.rotation;
            o->hide = record.hide;
            o->hide_type = record.hide_type;
            o->SetAnimIdle(record.anim_idle);
            o->SetAnimBegin(record.anim_begin);
            o->receiver_mutex = record.receiver_mutex;
            o->enabled = !record.disable;
            // Set before the loop sound and PrepareStates, so that both run with the restored
            // state and not the one the object was created with.
            o->state_index = ClampSavedStateIndex(record.current_state, o->GetDesc());
            o->StartStateLoopSound();
            o->combi_mutex = record.combi_mutex;
            o->layer = record.layer;
            o->sub_object = record.sub_object;
            o->loop = record.loop;
            o->hide_mutex_secret = record.hide_mutex_secret;
            o->hide_object_mutex = record.hide_object_mutex;
            o->time_secret_last = record.time_secret_last;
            o->bonus_score = record.bonus_score;
            o->manual_render = record.manual_render;
            o->click_type = record.click_type;
            o->inventory_obj = record.inventory_obj;
            o->PrepareStates();
        }
    }
    return unmade;
}

// Loads the sprites of each kind 0 object, then takes a named picture whose sprite pointer is
// still null as missing. The object's own picture is looked at before its states' pictures; over,
// effect and mask pictures are not judged. The search stops at the first one missing.
std::string FindMissingObjectPicture(CBaseGame* game) {
    // Pictures come through the sprite resources: without them (no screen) none can be judged missing.
    if (!g_worldSpriteResources)
        return std::string();
    for (const auto& [index, field] : g_worldObjectManager.fields) {
        if (field.owner != game)
            continue;
        for (CWorldObject* o : field.objects) {
            TObjectDesc* d = o->GetDesc();
            if (!d || o->kind != 0)
                continue;
            // Slots already filled are skipped, so objects sharing a description do not add sprite
            // references on each pass.
            LoadObjectStateSprites(d);
            if (!d->sprite.empty() && !d->sprite_ptr)
                return d->sprite;
            for (const TStateHidingObjDesc& state : d->states)
                if (!state.sprite.empty() && !state.sprite_ptr)
                    return state.sprite;
        }
    }
    return std::string();
}

namespace {

// Loads the file and checks its root name exactly; the root is returned inside the document.
const TiXmlElement* LoadRoot(const char* path, TiXmlDocument& document, const char* rootName) {
    if (!path || !LoadXmlData(path, document))
        return nullptr;
    const TiXmlElement* root = document.FirstChildElement();
    // The comparison is case-sensitive: a "Map" root is refused where "map" is asked for. The
    // returned element belongs to the document, which the caller must keep alive while reading it.
    if (!root || std::strcmp(root->Value(), rootName) != 0)
        return nullptr;
    return root;
}

// A document with the declaration and a "Scene" root holding the record (none for the empty form).
void BuildSceneDocument(TiXmlDocument& document, const THOScene& scene) {
    // Linking hands the node to the document, which deletes it; neither node may be freed here.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("Scene");
    WriteXmlStruct(*root, scene);
    document.LinkEndChild(root);
}

} // namespace

// Has two uses: with a record it only reads, leaving the game and the count untouched; without one
// it creates the objects. True means the layout was read and applied, even if some objects could
// not be made, so a caller who cares must ask for the count.
bool LoadSceneDescription(const char* path, THOScene* out, CBaseGame* game, int* unmadeObjects) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadRoot(path, document, "Scene");
    if (!root)
        return false;
    // A layout that cannot be read whole changes nothing.
    THOScene scene;
    if (!ReadXmlStruct(*root, scene))
        return false;
    if (out) {
        *out = std::move(scene);
        return true;
    }
    const int unmade = CreateSceneObjects(scene, game);
    if (unmadeObjects)
        *unmadeObjects = unmade;
    return true;
}

// The text counterpart of LoadSceneDescription, for what SceneDescriptionToText produced. The
// count is written only on success, so the caller should set it beforehand.
bool ApplySceneDescription(const char* text, CBaseGame* game, int* unmadeObjects) {
    if (!text)
        return false;
    TiXmlDocument document;
    if (!ParseXmlData(text, "saved \"Scene\" text", document))
        return false;
    const TiXmlElement* root = document.FirstChildElement();
    if (!root || std::strcmp(root->Value(), "Scene") != 0)
        return false;
    // A saved state that cannot be read whole restores nothing: the caller falls back to the layout.
    THOScene scene;
    if (!ReadXmlStruct(*root, scene))
        return false;
    const int unmade = CreateSceneObjects(scene, game);
    if (unmadeObjects)
        *unmadeObjects = unmade;
    return true;
}

// Captures the live objects into a temporary layout and turns that into text; the game itself is
// not changed.
bool SceneDescriptionToText(char** text, CBaseGame* game) {
    if (!text)
        return false;
    THOScene scene;
    CollectGameObjectEntries(scene, game);
    TiXmlDocument document;
    BuildSceneDocument(document, scene);
    return XmlDocumentToText(document, text);
}

bool SaveSceneDescription(const char* path) {
    if (!path)
        return false;
    THOScene scene;
    // A null game selects the fields without an owner, so fields that belong to a game are not in
    // this file.
    CollectGameObjectEntries(scene, nullptr);
    TiXmlDocument document;
    BuildSceneDocument(document, scene);
    return document.SaveFile(path);
}

// The record types and root names pair crosswise: TGlobalMapDesc is read from "Room" and
// TGlobalRoomDesc from "map".
bool LoadRoomFile(TGlobalMapDesc* record, const char* path) {
    TiXmlDocument document;
    const TiXmlElement* root = record ? LoadRoot(path, document, "Room") : nullptr;
    if (!root)
        return false;
    // The result is not consulted: true from this function means that the file loaded and its root
    // matched, not that every value was read.
    ReadXmlStruct(*root, *record);
    return true;
}

// Works like LoadRoomFile, including the null record, which is turned away before the file is
// opened.
bool LoadMapFile(TGlobalRoomDesc* record, const char* path) {
    TiXmlDocument document;
    const TiXmlElement* root = record ? LoadRoot(path, document, "map") : nullptr;
    if (!root)
        return false;
    ReadXmlStruct(*root, *record);
    return true;
}

// Appends to the scene without clearing it, so callers pass a fresh one. A field without objects
// still gets its record and is therefore added again on restore.
void CollectGameObjectEntries(THOScene& scene, CBaseGame* game) {
    for (const auto& [index, field] : g_worldObjectManager.fields) {
        if (field.owner != game)
            continue;
        TWorldField record;
        record.index = field.index;
        record.rect = field.rect;
        // The field keeps its objects by address; the file lists them in the order they were made.
        std::vector<CWorldObject*> objects(field.objects.begin(), field.objects.end());
        // Address order can differ from run to run. ApplyScene creates objects in record order, so
        // sorting by creation number keeps their relative order through a save and a load.
        std::sort(objects.begin(), objects.end(), [](const CWorldObject* a, const CWorldObject* b) {
            return a->creation_number < b->creation_number;
        });
        for (CWorldObject* o : objects) {
            // Objects of this kind are not written, so restoring the layout does not bring them
            // back.
            if (o->kind == 4)
                continue;
            THOObject entry;
            CaptureObjectState(entry, o);
            record.objects.push_back(entry);
        }
        scene.fields.push_back(std::move(record));
    }
}

// A null object leaves the record as it was. The name is the key by which ApplyScene creates the
// object again, so it comes from the description or, for movies, from the object itself.
void CaptureObjectState(THOObject& record, const CWorldObject* object) {
    if (!object)
        return;
    TObjectDesc* desc = object->GetDesc();
    record.name = desc ? desc->name : std::string();
    // Movie objects are kind 3: their name is the movie's.
    if (object->kind == 3)
        object->GetMovieName(record.name);
    record.position = object->GetPosition();
    record.rotation = object->rotation;
    record.hide = object->hide;
    record.type = object->kind;
    record.hide_type = object->hide_type;
    record.receiver_mutex = object->receiver_mutex;
    record.combi_mutex = object->combi_mutex;
    record.hide_mutex_secret = object->hide_mutex_secret;
    record.hide_object_mutex = object->hide_object_mutex;
    record.time_secret_last = object->time_secret_last;
    record.bonus_score = object->bonus_score;
    record.manual_render = object->manual_render;
    record.layer = object->layer;
    record.loop = object->loop;
    record.sub_object = object->sub_object;
    record.click_type = object->click_type;
    record.current_state = object->state_index;
    record.anim_idle = object->GetAnimIdle();
    record.anim_begin = object->GetAnimBegin();
    record.inventory_obj = object->GetInventoryObj();
    record.disable = false;
    record.desc = desc;
}

// Searches in order, so the first of several equal names wins. The pointer leads into the vector
// and is lost once the vector reallocates.
TNamedCounter* FindNamedCounter(std::vector<TNamedCounter>& entries, const std::string& name) {
    for (TNamedCounter& entry : entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// Sub-locations with a dependency list start disabled and in dependency state 1, whatever they
// held before; those with an empty list keep their values.
void ApplySubLocationDependencies(TLocation& location) {
    for (TSubLocation& sub : location.Location)
        if (!sub.enable_dependes.empty()) {
            sub.enable_default = false;
            sub.dependency_state = 1;
        }
}

void TGlobalObjectLabel::Reset() {
    delete font;
    // The destructor calls Reset again, so the pointer must be null or the font would be deleted
    // twice. Position and extra keep their values.
    font = nullptr;
    name.clear();
    displayName.clear();
}
