// CWorldObjectManager, fields and objects: the factory, fields, the per-frame update with deferred
// deletion, and the lookups over the fields' objects.
#include "world/world_object_manager.h"

#include "engine/qel_resource_manager.h"
#include "world/anim_world_object.h"
#include "world/movie_world_object.h"
#include "world/sprite_world_object.h"
#include "world/world_object.h"
#include "world/world_services.h"

#include <algorithm>
#include <unordered_set>

CWorldObjectManager g_worldObjectManager;

namespace {

std::function<CWorldObject*()>& Match3Factory() {
    static std::function<CWorldObject*()> factory;
    return factory;
}

// Every object the manager made and has not destroyed; walks over snapshots check it before each call.
// Only asked whether it holds an object, never walked: a hash set.
std::unordered_set<const CWorldObject*>& AliveObjects() {
    static std::unordered_set<const CWorldObject*> alive;
    return alive;
}

// Sorts live objects into the order they were made.
void InCreationOrder(std::vector<CWorldObject*>& objects) {
    std::sort(objects.begin(), objects.end(), [](const CWorldObject* a, const CWorldObject* b) {
        return a->creation_number < b->creation_number;
    });
}

// How many objects the manager has destroyed: a walk over a snapshot in which this has not moved needs
// no look-up to know that every object of the snapshot is still alive.
uint64_t& DestroyedCount() {
    static uint64_t count = 0;
    return count;
}

} // namespace

bool TObjectSet::insert(CWorldObject* o) {
    auto it = std::lower_bound(items_.begin(), items_.end(), o);
    if (it != items_.end() && *it == o)
        return false;
    const TMade made{o ? o->creation_number : 0, o};
    numbers_.insert(numbers_.begin() + (it - items_.begin()), made.number);
    items_.insert(it, o);
    // Objects mostly join a set just after they are made: at the end.
    if (made_.empty() || EarlierMade(made_.back(), made))
        made_.push_back(made);
    else
        made_.insert(std::upper_bound(made_.begin(), made_.end(), made, EarlierMade), made);
    ++version_;
    Changed();
    return true;
}

void SetMatch3ObjectFactory(std::function<CWorldObject*()> factory) {
    Match3Factory() = std::move(factory);
}

// At exit the objects are not destroyed: the shell's shutdown destroyed them through DeleteAllObjects
// and UnloadObjectDescs while the engine and the caches still existed.
CWorldObjectManager::~CWorldObjectManager() = default;

void CWorldObjectManager::Reset() {
    DeleteAllObjects();
    for (CWorldObject* o : std::set<CWorldObject*>(freeObjects))
        DestroyObject(o);
    for (CWorldObject* o : std::set<CWorldObject*>(deleteQueue))
        DestroyObject(o);
    for (CWorldObject* o : std::set<CWorldObject*>(deferredDeletes))
        DestroyObject(o);
    freeObjects.clear();
    deleteQueue.clear();
    deferredDeletes.clear();
    liveObjects.clear();
    drawOnTop.clear();
    drawHiddenObjects = false;
    handOverPrevious = handOverNext = nullptr;
    UnloadObjectDescs();
    globalObjects.clear();
    globalObjectOfPart.clear();
    stateEvents.clear();
    fieldCounter = 0;
}

void CWorldObjectManager::DestroyObject(CWorldObject* object) {
    if (!object || !AliveObjects().count(object))
        return;
    AliveObjects().erase(object);
    ++DestroyedCount();
    freeObjects.erase(object);
    deleteQueue.erase(object);
    deferredDeletes.erase(object);
    if (auto it = std::lower_bound(liveObjects.begin(), liveObjects.end(), object);
        it != liveObjects.end() && *it == object)
        liveObjects.erase(it);
    drawOnTop.erase(object);
    objectEmitters.erase(object);
    for (auto& [index, field] : fields)
        field.objects.erase(object);
    delete object;
}

CWorldObject* CWorldObjectManager::CreateObject(const std::string& name, int kind, TActiveWorldField* field,
                                                int layer, bool loop) {
    if (name.empty() || !field)
        return nullptr;
    TObjectDesc* desc = GetDesc(name.c_str());
    if (!desc && kind != 3 && kind != 4)
        return nullptr;
    CWorldObject* object = nullptr;
    switch (kind) {
    case 0:
        object = new CSpriteWorldObject();
        break;
    case 1:
        object = new CAnimWorldObject();
        break;
    case 2:
        object = Match3Factory() ? Match3Factory()() : new CAnimWorldObject();
        break;
    case 3: {
        auto* movie = new CMovieWorldObject();
        movie->SetLoop(loop);
        object = movie;
        break;
    }
    default:
        return nullptr;
    }
    if (!object)
        return nullptr;
    AliveObjects().insert(object);
    bool ok = kind == 3 ? object->InitFromName(name) : object->InitFromDesc(desc);
    if (!ok) {
        DestroyObject(object);
        return nullptr;
    }
    object->kind = kind;
    if (kind == 3) {
        object->draw_layer = layer;
        object->home_layer = layer;
    } else {
        object->draw_layer = desc->layer;
        object->home_layer = desc->layer;
        object->desc_layer = desc->layer;
    }
    field->objects.insert(object);
    return object;
}

CWorldObject* CWorldObjectManager::CreateObjectAt(const std::string& name, float x, float y,
                                                  CBaseGame* game) {
    CWorldObject* object = CreateObject(name, 0, FindFieldAt(x, y, game), -1, false);
    if (object)
        object->SetPosition(x, y);
    return object;
}

TActiveWorldField* CWorldObjectManager::AddField(const TWorldField& layout, CBaseGame* owner) {
    ++fieldCounter;
    TActiveWorldField& field = fields[fieldCounter];
    field.index = fieldCounter;
    field.rect = layout.rect;
    field.owner = owner;
    field.objects.clear();
    return &field;
}

TActiveWorldField* CWorldObjectManager::FindFieldAt(float x, float y, CBaseGame* game) {
    for (auto& [index, field] : fields) {
        if (game && field.owner != game)
            continue;
        if (static_cast<float>(field.rect.left) <= x && x <= static_cast<float>(field.rect.right) &&
            static_cast<float>(field.rect.top) <= y && y <= static_cast<float>(field.rect.bottom))
            return &field;
    }
    return nullptr;
}

bool CWorldObjectManager::ReassignFieldGame(CBaseGame* oldGame, CBaseGame* newGame) {
    if (!oldGame || !newGame)
        return false;
    if (TActiveWorldField* field = FirstFieldOf(oldGame))
        field->owner = newGame;
    return true;
}

TActiveWorldField* CWorldObjectManager::GetNewestField() {
    auto it = fields.find(fieldCounter);
    return it == fields.end() ? nullptr : &it->second;
}

bool CWorldObjectManager::IsInLastField(const CWorldObject* object) const {
    if (!object || fields.empty())
        return false;
    return fields.rbegin()->second.objects.contains(object);
}

TActiveWorldField* CWorldObjectManager::FirstFieldOf(CBaseGame* game) {
    for (auto& [index, field] : fields)
        if (field.owner == game)
            return &field;
    return nullptr;
}

std::vector<CWorldObject*> CWorldObjectManager::ObjectsOf(const CBaseGame* game) {
    std::vector<CWorldObject*> out;
    for (auto& [index, field] : fields)
        if (field.owner == game)
            out.insert(out.end(), field.objects.begin(), field.objects.end());
    return out;
}

bool CWorldObjectManager::FieldHolds(const CWorldObject* object) const {
    for (const auto& [index, field] : fields)
        if (field.objects.contains(object))
            return true;
    return false;
}

void CWorldObjectManager::Update(float dt) {
    // The fields' sets and the free set are walked over copies: an object's update may queue itself or
    // others, and a game's callback may change the fields. Only objects still alive are updated.
    // The snapshot keeps its room from frame to frame (an update reached from an object's update gets a
    // list of its own).
    // The sets are walked by address elsewhere, and addresses differ from run to run; the updates draw from
    // the game's random generator (idle pauses, animation delays), so each field's objects go in the order
    // they were made, which each set keeps: the same play then hands every object the same values and deals
    // the same boards in every run.
    static std::vector<CWorldObject*> spare;
    std::vector<CWorldObject*> snapshot;
    snapshot.swap(spare);
    snapshot.clear();
    for (const auto& [index, field] : fields)
        field.objects.AppendInMakingOrder(snapshot);
    const uint64_t destroyed = DestroyedCount();
    for (CWorldObject* o : snapshot)
        if (DestroyedCount() == destroyed || AliveObjects().count(o))
            o->Update(dt);
    snapshot.swap(spare);
    // The free objects are few (collected objects finishing their effect), and most frames none.
    std::vector<CWorldObject*> freeSnapshot(freeObjects.begin(), freeObjects.end());
    if (freeSnapshot.size() > 1)
        InCreationOrder(freeSnapshot);
    const uint64_t freeDestroyed = DestroyedCount();
    for (CWorldObject* o : freeSnapshot)
        if (DestroyedCount() == freeDestroyed || AliveObjects().count(o))
            o->Update(dt);

    std::set<CWorldObject*> queued;
    queued.swap(deleteQueue);
    std::set<CWorldObject*> deferred;
    deferred.swap(deferredDeletes);
    for (CWorldObject* o : queued) {
        freeObjects.erase(o);
        DestroyObject(o);
    }
    // The links to the deleted objects are cleared once, after the last of them: objects only leave the
    // fields in between, so that one pass clears what a pass after each deletion would.
    for (CWorldObject* o : deferred) {
        if (queued.count(o))
            continue;
        CWorldObject* copy = o;
        DestroyFieldObject(copy);
        if (copy) {
            freeObjects.erase(copy);
            for (auto& [index, field] : fields)
                field.objects.erase(copy);
        }
    }
    if (!deferred.empty())
        ForgetDeadLinks();
    liveObjects.clear();
    for (const auto& [index, field] : fields)
        liveObjects.insert(liveObjects.end(), field.objects.begin(), field.objects.end());
    // Each field's set is already in address order; only several fields need a merge.
    if (fields.size() > 1) {
        std::sort(liveObjects.begin(), liveObjects.end());
        liveObjects.erase(std::unique(liveObjects.begin(), liveObjects.end()), liveObjects.end());
    }
}

void CWorldObjectManager::DeleteObject(CWorldObject*& object) {
    if (!object)
        return;
    DestroyFieldObject(object);
    ForgetDeadLinks();
}

void CWorldObjectManager::DestroyFieldObject(CWorldObject*& object) {
    for (auto& [index, field] : fields) {
        if (field.objects.contains(object)) {
            field.objects.erase(object);
            DestroyObject(object);
            object = nullptr;
            return;
        }
    }
}

void CWorldObjectManager::ForgetDeadLinks() {
    for (auto& [index, field] : fields)
        for (CWorldObject* o : field.objects)
            if (o->linked_object && !LookupLiveObject(o->linked_object))
                o->linked_object = nullptr;
}

void CWorldObjectManager::QueueDelete(CWorldObject* object) {
    if (!object)
        return;
    for (auto& [index, field] : fields)
        if (field.objects.erase(object))
            break;
    deleteQueue.insert(object);
}

void CWorldObjectManager::RemoveObject(CWorldObject* object, bool deleteLater) {
    if (deleteLater) {
        QueueDelete(object);
        return;
    }
    if (!object)
        return;
    object->Collect();
    freeObjects.insert(object);
    for (auto& [index, field] : fields)
        if (field.objects.erase(object))
            break;
}

void CWorldObjectManager::AddMatch3Object(CWorldObject* object) {
    if (object)
        deferredDeletes.insert(object);
}

void CWorldObjectManager::QueueTakenObjects(const std::map<std::string, std::set<std::string>>& taken) {
    std::vector<CWorldObject*> found;
    for (const auto& [index, field] : fields)
        for (CWorldObject* o : field.objects) {
            std::string name = o->GetName();
            for (const auto& [global, parts] : taken)
                if (parts.count(name)) {
                    found.push_back(o);
                    break;
                }
        }
    for (CWorldObject* o : found)
        QueueDelete(o);
}

void CWorldObjectManager::DestroyGameFields(CBaseGame* game) {
    if (game && (game == handOverPrevious || game == handOverNext))
        return;
    // A collected object finishes its effect as its game draws it: once the game is gone it would stay
    // free for good, and every later hidden-object game waits for the free objects before it ends.
    DestroyFreeObjectsOf(game);
    for (;;) {
        auto it = std::find_if(fields.begin(), fields.end(),
                               [game](const auto& f) { return f.second.owner == game; });
        if (it == fields.end())
            return;
        std::vector<CWorldObject*> objects(it->second.objects.begin(), it->second.objects.end());
        it->second.objects.clear();
        for (CWorldObject* o : objects)
            DestroyObject(o);
        fields.erase(it->first);
    }
}

void CWorldObjectManager::DestroyFreeObjectsOf(CBaseGame* game) {
    if (!game || game == handOverPrevious || game == handOverNext)
        return;
    for (CWorldObject* o : std::set<CWorldObject*>(freeObjects))
        if (o->owner_game == game)
            DestroyObject(o);
}

void CWorldObjectManager::DeleteAllObjects() {
    std::vector<CWorldObject*> objects;
    for (auto& [index, field] : fields) {
        objects.insert(objects.end(), field.objects.begin(), field.objects.end());
        field.objects.clear();
    }
    for (CWorldObject* o : objects)
        DestroyObject(o);
    objectEmitters.clear();
    fields.clear();
    fieldCounter = 0;
}

void CWorldObjectManager::DeleteObjectsWithoutHideMutex() {
    for (;;) {
        CWorldObject* victim = nullptr;
        for (auto& [index, field] : fields) {
            for (CWorldObject* o : field.objects)
                if (o->hide_object_mutex == -1) {
                    victim = o;
                    break;
                }
            if (victim)
                break;
        }
        if (!victim)
            return;
        DeleteObject(victim);
    }
}

void CWorldObjectManager::RemoveGameObjectEmitters(CBaseGame* game) {
    TActiveWorldField* field = FirstFieldOf(game);
    if (!game || !field)
        return;
    for (auto it = objectEmitters.begin(); it != objectEmitters.end();)
        it = field->objects.contains(it->first) ? objectEmitters.erase(it) : std::next(it);
}

CWorldObject* CWorldObjectManager::LookupLiveObject(CWorldObject* object) const {
    return object && FieldHolds(object) ? object : nullptr;
}

bool CWorldObjectManager::ContainsObject(const CWorldObject* object) const {
    return object && FieldHolds(object);
}

bool CWorldObjectManager::IsObjectListed(const CWorldObject* object) const {
    return object &&
           std::binary_search(liveObjects.begin(), liveObjects.end(), const_cast<CWorldObject*>(object));
}

template <class Fn> void CWorldObjectManager::ForEachFieldObject(CBaseGame* game, bool allFields, Fn fn) {
    for (auto& [index, field] : fields) {
        if (!allFields && field.owner != game)
            continue;
        for (CWorldObject* o : field.objects)
            if (!fn(o))
                return;
    }
}

CWorldObject* CWorldObjectManager::FindObjectByTypeInGame(const std::string& type, CBaseGame* game) {
    TActiveWorldField* field = game ? FirstFieldOf(game) : nullptr;
    if (!field)
        return nullptr;
    for (CWorldObject* o : field->objects)
        if (o->GetDesc() && o->GetDesc()->type == type)
            return o;
    return nullptr;
}

CWorldObject* CWorldObjectManager::FindObjectByHideMutexSecret(int value) {
    CWorldObject* found = nullptr;
    ForEachFieldObject(nullptr, true, [&](CWorldObject* o) {
        if (o->hide_mutex_secret == value)
            found = o;
        return !found;
    });
    return found;
}

CWorldObject* CWorldObjectManager::FindObjectByReceiverMutex(int value) {
    CWorldObject* found = nullptr;
    ForEachFieldObject(nullptr, true, [&](CWorldObject* o) {
        if (o->receiver_mutex == value)
            found = o;
        return !found;
    });
    return found;
}

bool CWorldObjectManager::CollectObjectsByType(const std::string& type, std::vector<CWorldObject*>& out,
                                               CBaseGame* game) {
    if (type.empty())
        return false;
    out.clear();
    ForEachFieldObject(game, game == nullptr, [&](CWorldObject* o) {
        if (o->GetDesc() && o->GetDesc()->type == type)
            out.push_back(o);
        return true;
    });
    return !out.empty();
}

bool CWorldObjectManager::CollectObjectsByName(const std::string& name, std::vector<CWorldObject*>& out,
                                               CBaseGame* game) {
    if (name.empty())
        return false;
    out.clear();
    ForEachFieldObject(game, game == nullptr, [&](CWorldObject* o) {
        if (o->GetDesc() && o->GetDesc()->name == name)
            out.push_back(o);
        return true;
    });
    return !out.empty();
}

bool CWorldObjectManager::CollectObjectsOfDesc(const THidingObjectDesc* desc,
                                               std::vector<CWorldObject*>& out) {
    if (!desc)
        return false;
    out.clear();
    ForEachFieldObject(nullptr, true, [&](CWorldObject* o) {
        if (o->GetDesc() == desc)
            out.push_back(o);
        return true;
    });
    return !out.empty();
}

void CWorldObjectManager::CollectObjectsByHideMutex(int value, std::set<CWorldObject*>& out) {
    ForEachFieldObject(nullptr, true, [&](CWorldObject* o) {
        if (o->hide_object_mutex == value)
            out.insert(o);
        return true;
    });
}

void CWorldObjectManager::CollectObjectsWithoutHideMutex(std::set<CWorldObject*>& out) {
    out.clear();
    CollectObjectsByHideMutex(-1, out);
}

void CWorldObjectManager::SetGameObjectsToLastState(CBaseGame* game) {
    std::vector<CWorldObject*> objects;
    ForEachFieldObject(game, game == nullptr, [&](CWorldObject* o) {
        objects.push_back(o);
        return true;
    });
    for (CWorldObject* o : objects)
        if (AliveObjects().count(o) && o->GetDesc())
            o->SetState(static_cast<int>(o->GetDesc()->states.size()) - 1);
}
