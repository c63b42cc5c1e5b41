/*
 * Runs a hidden-object scene in which objects are taken two at a time. A first click on a listed
 * object makes it the selection, and a click on another of the same type completes the pair. The
 * click, update and hint code share that selection, and while it is set hints look for its
 * partner.
 */
#include "games/pair_game.h"

#include "engine/engine_ref.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "schemas/locations.h"
#include "support/localization.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <vector>

CFindPairObject::~CFindPairObject() = default;

bool CFindPairObject::Init() {
    CFindObject::Init();
    placeDescription = rightMenu ? rightMenu->FindChild("place_desc") : nullptr;
    if (placeDescription) {
        std::string key = descriptionKey;
        if (key.empty() && record)
            key = record->game_desc_local;
        if (auto* text = dynamic_cast<CText*>(placeDescription))
            text->SetText(key.empty() ? std::wstring() : g_Localization.GetText(key.c_str()));
        placeDescription->SetVisible(true);
    }
    // The start succeeds only with at least 8 entries in the search list and one type recorded in
    // pairs.
    return searchList.size() >= 8 && !pairs.empty();
}

void CFindPairObject::Update(float dt) {
    CFindObject::Update(dt);
    // A selected object that left the scene (taken, or gone with a state) is no selection any more.
    if (selected && !g_worldObjectManager.LookupLiveObject(selected))
        selected = nullptr;
    if (placeDescription)
        placeDescription->SetVisible(true);
}

// More than a question: a type with two or more objects is also recorded in pairs, replacing its
// earlier set. With fewer, pairs is left as it was.
bool CFindPairObject::HasObjectsNamed(const std::string& type) {
    std::vector<CWorldObject*> objects;
    g_worldObjectManager.CollectObjectsByType(type.c_str(), objects, this);
    if (objects.size() < 2)
        return false;
    pairs[type] = std::set<CWorldObject*>(objects.begin(), objects.end());
    return true;
}

// True only when the click completes a pair. An unlisted object clears the selection, while a
// listed one of another type leaves it: after A1, a click on B1 keeps A1, and A2 then queues A1
// for deletion and returns true.
bool CFindPairObject::OnPairClicked(CWorldObject* object) {
    if (!object || object == selected)
        return false;
    const TObjectDesc* desc = object->GetDesc();
    bool listed = false;
    if (desc && listWidget)
        for (const CListBoxBaseElement& row : listWidget->rows)
            if (const auto* rowDesc = static_cast<const THidingObjectDesc*>(row.object))
                listed = listed || rowDesc->type == desc->type;
    if (!listed) {
        selected = nullptr;
        return false;
    }
    if (selected) {
        const TObjectDesc* chosen = selected->GetDesc();
        if (!chosen || chosen->type != desc->type)
            return false;
        g_worldObjectManager.QueueDelete(selected);
        selected = nullptr;
        return true;
    }
    selected = object;
    return false;
}

// Only the second half goes through TakeFoundObject, as OnPairClicked has already queued the first
// for deletion. Short of a pair, true means the object was already the selection or has just
// become it.
bool CFindPairObject::TakeClickedObject(CWorldObject* object) {
    const CWorldObject* before = selected;
    if (OnPairClicked(object))
        return TakeFoundObject(object, false, false, false);
    return object && (object == before || object == selected);
}

bool CFindPairObject::CountObjectsNamed(const THidingObjectDesc* desc, int* count, CBaseGame*) {
    return CountPairs(desc, count);
}

CWorldObject* CFindPairObject::FindPartnerForHint() {
    if (!selected)
        return FindHintTargetNearCentre(nullptr);
    const TObjectDesc* desc = selected->GetDesc();
    std::vector<CWorldObject*> others;
    if (desc)
        g_worldObjectManager.CollectObjectsOfDesc(desc, others);
    std::erase(others, selected);
    if (others.empty())
        return nullptr;
    // The draw picks among the others in the order they were made, not in the fields' order by address,
    // which differs from run to run.
    std::sort(others.begin(), others.end(), [](const CWorldObject* a, const CWorldObject* b) {
        return a->creation_number < b->creation_number;
    });
    EngineRef qel = EngineRef::RunningOnly();
    const int pick = qel ? qel->Random_NextInt(0, static_cast<int>(others.size()) - 1) : 0;
    return others[static_cast<size_t>(pick)];
}

CWorldObject* CFindPairObject::FindHintTarget(CWorldObject** second, int gameN) {
    if (!selected)
        return CFindObject::FindHintTarget(second, gameN);
    if (second)
        *second = nullptr;
    return FindPartnerForHint();
}

// Integer division drops an odd one: 5 objects make 2 pairs. The count is zeroed first, so it is 0
// on failure as well.
bool CFindPairObject::CountPairs(const THidingObjectDesc* desc, int* count) {
    if (count)
        *count = 0;
    std::vector<CWorldObject*> objects;
    if (!desc || !g_worldObjectManager.CollectObjectsByType(desc->type.c_str(), objects, this))
        return false;
    if (count)
        *count = static_cast<int>(objects.size()) / 2;
    return true;
}
