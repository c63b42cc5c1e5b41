// CWorldObjectManager: the keeper of the world objects of the running scene, in fields owned by games;
// the factory, deferred deletion and lookups; the object descriptions; drawing and picking; global
// objects and instruments; the state-event table.
#pragma once

#include "schemas/scene_layout.h"
#include "schemas/scene_objects.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CBaseGame;
class CWorldObject;
class qelResourceManager;
class qelSprite;
struct TObjectDesc;

// A set of object pointers ordered by identity, kept in one array so that walking it is cheap. Beside it
// the same objects in the order they were made (by creation number): the per-frame update walks them so,
// and that order is kept as objects come and go instead of being sorted again every frame. Each entry
// keeps its object's creation number, so that finding and removing an object never reads the object
// itself (a pointer asked about may be to one already destroyed).
class TObjectSet {
public:
    using const_iterator = std::vector<CWorldObject*>::const_iterator;
    TObjectSet() = default;
    TObjectSet(const TObjectSet& other)
        : items_(other.items_), numbers_(other.numbers_), made_(other.made_), version_(other.version_) {
        Changed();
    }
    TObjectSet(TObjectSet&& other) noexcept
        : items_(std::move(other.items_)), numbers_(std::move(other.numbers_)), made_(std::move(other.made_)),
          version_(other.version_) {
        other.ClearItems();
        ++other.version_;
        Changed();
        Removed();
    }
    TObjectSet& operator=(const TObjectSet& other) {
        if (this != &other) {
            items_ = other.items_;
            numbers_ = other.numbers_;
            made_ = other.made_;
            ++version_;
            Changed();
            Removed();
        }
        return *this;
    }
    TObjectSet& operator=(TObjectSet&& other) noexcept {
        if (this != &other) {
            items_ = std::move(other.items_);
            numbers_ = std::move(other.numbers_);
            made_ = std::move(other.made_);
            other.ClearItems();
            ++version_;
            ++other.version_;
            Changed();
            Removed();
        }
        return *this;
    }
    ~TObjectSet() {
        if (!items_.empty()) {
            Changed();
            Removed();
        }
    }
    // Reads the object's creation number: the object must be alive.
    bool insert(CWorldObject* o);
    bool erase(CWorldObject* o) {
        auto it = std::lower_bound(items_.begin(), items_.end(), o);
        if (it == items_.end() || *it != o)
            return false;
        const auto at = it - items_.begin();
        const uint64_t number = numbers_[static_cast<size_t>(at)];
        items_.erase(it);
        numbers_.erase(numbers_.begin() + at);
        made_.erase(std::lower_bound(made_.begin(), made_.end(), TMade{number, o}, EarlierMade));
        ++version_;
        Changed();
        Removed();
        return true;
    }
    bool contains(const CWorldObject* o) const {
        return std::binary_search(items_.begin(), items_.end(), const_cast<CWorldObject*>(o));
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() {
        if (!items_.empty())
            Removed();
        ClearItems();
        ++version_;
        Changed();
    }
    // Counts insertions and removals.
    uint64_t version() const { return version_; }
    // Counts the changes of every set's membership (insertions, removals, sets that go or are filled by
    // a copy or move): while it stands still, no object entered or left any set.
    static uint64_t MembershipChanges() { return changes_; }
    // Counts only the changes that may take an object out of a set (removals, sets that go, are cleared or
    // are overwritten): while it stands still, every object that was in some set still is.
    static uint64_t Removals() { return removals_; }
    // Walks the objects by address.
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const std::vector<CWorldObject*>& items() const { return items_; }
    // Appends the objects to out in the order they were made.
    void AppendInMakingOrder(std::vector<CWorldObject*>& out) const {
        out.reserve(out.size() + made_.size());
        for (const TMade& entry : made_)
            out.push_back(entry.object);
    }

private:
    struct TMade {
        uint64_t number;
        CWorldObject* object;
    };
    static bool EarlierMade(const TMade& a, const TMade& b) { return a.number < b.number; }
    static void Changed() { ++changes_; }
    static void Removed() { ++removals_; }
    void ClearItems() {
        items_.clear();
        numbers_.clear();
        made_.clear();
    }

    // By address, with each object's creation number at the same place in numbers_.
    std::vector<CWorldObject*> items_;
    std::vector<uint64_t> numbers_;
    // By creation number.
    std::vector<TMade> made_;
    uint64_t version_ = 0;
    static inline uint64_t changes_ = 0;
    static inline uint64_t removals_ = 0;
};

// Descriptions filed by one of their own texts (the name or the type), at most one per text, the last filed
// winning. The descriptions themselves hold the keys: an array of them sorted by that text costs one pointer
// a description, where a map would copy every text. A filed description's text does not change.
class TDescIndex {
public:
    using KeyOf = std::string_view (*)(const TObjectDesc&);
    explicit TDescIndex(KeyOf key) : key_(key) {}
    // The description filed under the text, or null.
    TObjectDesc* Find(std::string_view text) const;
    // Files the description under its text, in place of the one filed under it before.
    void File(TObjectDesc* desc);
    void Reserve(size_t more) { items_.reserve(items_.size() + more); }
    void clear() { std::vector<TObjectDesc*>().swap(items_); }
    bool empty() const { return items_.empty(); }
    // The filed descriptions in the order of their texts.
    const std::vector<TObjectDesc*>& Items() const { return items_; }

private:
    std::vector<TObjectDesc*>::const_iterator LowerBound(std::string_view text) const;

    KeyOf key_;
    std::vector<TObjectDesc*> items_;
};

// One object of a field's picking order with its layer key.
struct TPickEntry {
    int key;
    bool inWindow;
    CWorldObject* object;
};

// A field's objects in picking order (by key, then gathering order), valid while the field's set, the
// picking values of objects and the open close-up group are as they were when it was made.
struct TPickOrder {
    std::vector<TPickEntry> entries;
    uint64_t setVersion = ~0ull;
    uint64_t stamp = ~0ull;
    int group = -1;
};

// One run-time field: an area of the scene picture owned by one game, with its objects.
struct TActiveWorldField {
    TRECT rect;
    int index = 0;
    TObjectSet objects;
    CBaseGame* owner = nullptr;
    TPickOrder pickOrder;
};

// A collectable set of parts spread over the locations, with two words the games use.
struct TGlobalObjectRecord : TGlobalObject {
    int gameWord1 = 0;
    int gameWord2 = 0;
};

class CWorldObjectManager {
public:
    CWorldObjectManager() = default;
    ~CWorldObjectManager();
    CWorldObjectManager(const CWorldObjectManager&) = delete;
    CWorldObjectManager& operator=(const CWorldObjectManager&) = delete;

    // Back to the state of a fresh manager: every object, field, description and table is destroyed.
    void Reset();

    // ---- fields and objects ----
    CWorldObject* CreateObject(const std::string& name, int kind, TActiveWorldField* field, int layer,
                               bool loop);
    CWorldObject* CreateObjectAt(const std::string& name, float x, float y, CBaseGame* game);
    TActiveWorldField* AddField(const TWorldField& layout, CBaseGame* owner);
    TActiveWorldField* FindFieldAt(float x, float y, CBaseGame* game);
    bool ReassignFieldGame(CBaseGame* oldGame, CBaseGame* newGame);
    TActiveWorldField* GetNewestField();
    bool IsInLastField(const CWorldObject* object) const;
    // Every object of the fields the game owns, field by field in the manager's order.
    std::vector<CWorldObject*> ObjectsOf(const CBaseGame* game);
    void Update(float dt);
    void DeleteObject(CWorldObject*& object);
    void QueueDelete(CWorldObject* object);
    void RemoveObject(CWorldObject* object, bool deleteLater);
    void AddMatch3Object(CWorldObject* object);
    void QueueTakenObjects(const std::map<std::string, std::set<std::string>>& taken);
    void DestroyGameFields(CBaseGame* game);
    // Destroys the free objects the game drew last (collected objects whose effect only it can finish).
    void DestroyFreeObjectsOf(CBaseGame* game);
    void DeleteAllObjects();
    void DeleteObjectsWithoutHideMutex();
    void RemoveGameObjectEmitters(CBaseGame* game);
    CWorldObject* LookupLiveObject(CWorldObject* object) const;
    bool ContainsObject(const CWorldObject* object) const;
    // Changes whenever an object enters or leaves a field (or a field holding objects goes): while it
    // stands still, ContainsObject answers every object as it did.
    uint64_t FieldMembershipStamp() const { return TObjectSet::MembershipChanges(); }
    // Moves whenever an object may have left a field; insertions leave it standing, so an object found in
    // a field earlier is still in one while it stands still.
    uint64_t FieldRemovalStamp() const { return TObjectSet::Removals(); }
    bool IsObjectListed(const CWorldObject* object) const;
    CWorldObject* FindObjectByTypeInGame(const std::string& type, CBaseGame* game);
    CWorldObject* FindObjectByHideMutexSecret(int value);
    CWorldObject* FindObjectByReceiverMutex(int value);
    bool CollectObjectsByType(const std::string& type, std::vector<CWorldObject*>& out, CBaseGame* game);
    bool CollectObjectsByName(const std::string& name, std::vector<CWorldObject*>& out, CBaseGame* game);
    bool CollectObjectsOfDesc(const THidingObjectDesc* desc, std::vector<CWorldObject*>& out);
    void CollectObjectsByHideMutex(int value, std::set<CWorldObject*>& out);
    void CollectObjectsWithoutHideMutex(std::set<CWorldObject*>& out);
    void SetGameObjectsToLastState(CBaseGame* game);

    // The two games of a field hand-over (the one handing its field over and the one taking it); the
    // controller names them while a game starts.
    void SetFieldHandOver(CBaseGame* previous, CBaseGame* next) {
        handOverPrevious = previous;
        handOverNext = next;
    }
    CBaseGame* HandOverPrevious() const { return handOverPrevious; }
    CBaseGame* HandOverNext() const { return handOverNext; }

    // ---- descriptions ----
    void LoadLocation(const char* objectListPath, const char* resourceScriptPath);
    bool LoadObjectList(const char* path, bool instruments);
    void LoadObjectDescs(const std::vector<std::string>& paths, bool instruments);
    void UnloadObjectDescs();
    TObjectDesc* GetDesc(const char* name) const;
    TObjectDesc* GetDescByType(const char* type) const;
    qelSprite* GetLocationSprite(const char* name) const;
    const std::vector<TObjectDesc*>& AllDescs() const { return allDescs; }
    const std::map<std::string, TObjectDesc*>& InstrumentDescs() const { return instrumentDescs; }
    const std::string& LocationName() const { return locationName; }
    qelResourceManager* ObjectResources() const { return objectResources.get(); }
    // Calls fn for every description the manager holds (location and instruments).
    template <class Fn> void ForEachDesc(Fn&& fn) {
        for (auto& d : locationDescs)
            fn(*d);
        for (auto& d : instrumentOwned)
            fn(*d);
    }

    // ---- drawing and picking ----
    void RenderObjects(CBaseGame* game, const int* alphaCap);
    CWorldObject* GetObjectAtPoint(float x, float y, CBaseGame* game, bool preferSubGames);
    // Asks for the object to be drawn once more above everything in the current drawing pass.
    void DrawOnTop(CWorldObject* object) { drawOnTop.insert(object); }

    // ---- global objects and instruments ----
    void LoadInstruments();
    bool LoadGlobalObjects(const char* indexPath);
    const TGlobalObjectRecord* FindGlobalObjectOf(const CWorldObject* object) const;
    qelSprite* GetInstrumentSprite(const char* name) const;
    const std::vector<TGlobalObjectRecord>& GlobalObjects() const { return globalObjects; }

    // ---- state events ----
    void RegisterStateEvent(const std::string& eventName, const std::string& parameters,
                            CWorldObject* object);
    void FireStateEvent(int index, const std::string& first, const std::string& second);
    void FireStateEventInt(int index, const std::string& first, int number);
    void UnregisterStateEvents(CWorldObject* object);
    // Number of objects waiting on an event pair (for checks).
    size_t StateEventWaiters(int index, const std::string& first, const std::string& second) const;

    // The global object-to-emitter map of the games: an emitter tied to an object.
    std::map<CWorldObject*, int> objectEmitters;

    std::map<int, TActiveWorldField> fields;
    int fieldCounter = 0;
    std::set<CWorldObject*> deleteQueue;
    std::set<CWorldObject*> deferredDeletes;
    std::set<CWorldObject*> freeObjects;
    // The objects of the fields as of the last update, sorted by address. A sorted vector and not a set:
    // it is rebuilt on every frame, and a vector keeps its storage from one frame to the next.
    std::vector<CWorldObject*> liveObjects;
    std::set<CWorldObject*> drawOnTop;
    bool drawHiddenObjects = false;

private:
    using TEventPair = std::pair<std::string, std::string>;

    void DestroyObject(CWorldObject* object);
    // Takes the object out of the field that holds it and destroys it (object becomes null); nothing when
    // no field holds it.
    void DestroyFieldObject(CWorldObject*& object);
    // Clears the links of the fields' objects to objects no field holds any more.
    void ForgetDeadLinks();
    void DeleteLocationDescs();
    bool FieldHolds(const CWorldObject* object) const;
    TActiveWorldField* FirstFieldOf(CBaseGame* game);
    template <class Fn> void ForEachFieldObject(CBaseGame* game, bool allFields, Fn fn);
    static std::string_view NameOf(const TObjectDesc& desc);
    static std::string_view TypeOf(const TObjectDesc& desc);

    CBaseGame* handOverPrevious = nullptr;
    CBaseGame* handOverNext = nullptr;

    TDescIndex descsByName{NameOf};
    TDescIndex descsByType{TypeOf};
    std::map<std::string, TObjectDesc*> instrumentDescs;
    std::vector<TObjectDesc*> allDescs;
    // Every description loaded, filed or not, overwritten or not: location ones and instruments.
    std::vector<std::unique_ptr<TObjectDesc>> locationDescs;
    std::vector<std::unique_ptr<TObjectDesc>> instrumentOwned;
    std::unique_ptr<qelResourceManager> objectResources;
    std::unique_ptr<qelResourceManager> instrumentResources;
    std::string locationName;

    std::vector<TGlobalObjectRecord> globalObjects;
    std::map<std::string, std::string> globalObjectOfPart;

    std::map<int, std::map<TEventPair, std::set<CWorldObject*>>> stateEvents;
    // The sets of the firings in progress (a firing may fire another one).
    std::vector<std::set<CWorldObject*>*> pendingFire;
};

extern CWorldObjectManager g_worldObjectManager;

// Makes the match-3 tiles of object kind 2; without one, kind 2 makes a plain animation object.
void SetMatch3ObjectFactory(std::function<CWorldObject*()> factory);

// The loading screen's shares: the scene's and the extra share are read, the objects' share is written
// under the lock while descriptions load.
extern float g_loadProgressScene;
extern float g_loadProgressExtra;
extern float g_loadProgressObjects;
extern std::recursive_mutex g_loadProgressLock;

// The sub-location window of the last drawing pass (null when none was open).
extern const struct TSubLocationWindow* g_openSubLocationWindow;
