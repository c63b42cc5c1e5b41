// Named sprite animations: sequences of engine animations (parts) defined in resource scripts, loaded on
// first use and shared by every instance; instances are ids with a small playback state of their own.
#pragma once

#include "media/animation_id_table.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class qelAnimation;
class qelResourceManager;
class CAnimationManager;

struct TAnimationDef {
    TAnimationDef();
    ~TAnimationDef();
    TAnimationDef(TAnimationDef&&) noexcept;

    // Reads an animation file: root "Animation", its "Resource" with the script's "path", and the
    // "part" entries with their "name". False when anything required is missing or no part was read.
    bool LoadFile(const char* path);

    std::string resourceScript;
    std::string name;
    int useCount = 0;
    std::unique_ptr<qelResourceManager> resources;
    std::vector<std::string> parts;
    // The parts' engine animations, looked up by name once when the resources are loaded (an entry per
    // part, null for a part the script lacks); empty while the resources are not loaded.
    std::vector<qelAnimation*> partAnimations;
    int currentPart = 0;
    float textureRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct TAnimationKey {
    CAnimationManager* owner = nullptr;
    int id = 0;
    TAnimationDef* definition = nullptr;
    bool operator<(const TAnimationKey& other) const;
    bool operator==(const TAnimationKey& other) const {
        return owner == other.owner && id == other.id && definition == other.definition;
    }
};

struct TAnimationKeyHash {
    size_t operator()(const TAnimationKey& key) const {
        const size_t h =
            std::hash<const void*>()(key.owner) ^ (std::hash<const void*>()(key.definition) << 1);
        return h ^ (std::hash<int>()(key.id) * 0x9E3779B97F4A7C15ull);
    }
};

struct TAnimationInstance {
    CAnimationManager* owner = nullptr;
    int part = 0;
    int frame = 0;
    float frameTimer = -1.0f;
    TAnimationDef* definition = nullptr;
    bool playing = false;
    float rotation = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float delay = 0.0f;
};

struct TAnimationIdEntry {
    TAnimationInstance* instance = nullptr;
    TAnimationKey key;
};

// Set by the game controller while it releases its game: deleting an animation then frees the shared
// resources when the last counted instance goes, as a delete with the free flag does.
extern bool g_animationReleaseInProgress;

class CAnimationManager {
public:
    CAnimationManager() = default;
    ~CAnimationManager();
    CAnimationManager(const CAnimationManager&) = delete;
    CAnimationManager& operator=(const CAnimationManager&) = delete;

    // Reads "data/Scripts/Animations/Animations.xml".
    void LoadDefinitions();
    // Reads an animation list file; the first definition of a name wins.
    void ReadDefinitionsFile(const char* path);
    void ReleaseAll();

    int CreateAnimation(const char* name);
    bool PlayAnimation(int id, bool start = true, bool rewind = false, bool hold = false);
    void UpdateAnimation(int id, float dt);
    void RenderAnimation(int id, float x, float y, float rotation, const float* scale = nullptr,
                         const float* alpha = nullptr);
    void StopAnimation(int id);
    void RewindAnimation(int id);
    int SetAnimationLoop(int id, bool loop);
    void JumpToEnd(int id);
    bool IsAnimationPlaying(int id);
    bool IsAnimationFinished(int id);
    bool DeleteAnimation(int* id, bool freeResources);
    qelAnimation* GetCurrentAnimation(int id, TAnimationDef** definition = nullptr);
    TAnimationIdEntry* GetInstanceEntry(int id);
    qelAnimation* GetPartAnimation(const char* name, int part);
    qelAnimation* GetInstanceAnimation(const TAnimationKey& key);
    TAnimationInstance* CreateInstance(const TAnimationKey& key);

    void UpdateFreeInstances(float dt);
    void RenderFreeInstances();
    void ClearFreeInstances();

    // Back to the state after construction (for tests).
    void Reset();

    // True when the last UpdateAnimation ended a pass of the sequence (or found it not playing).
    bool passEnded = false;

    std::map<std::string, TAnimationDef> definitions;
    // The instances are found by key when they are made, started and deleted: hashed, and kept in place
    // as others come and go, so the ids' instance pointers stay valid.
    std::unordered_map<TAnimationKey, TAnimationInstance, TAnimationKeyHash> instances;
    std::map<TAnimationKey, TAnimationInstance> freeInstances;
    // Every animation on the screen is looked up by id several times a frame (a match-3 board holds
    // hundreds): one slot read, the ids made together side by side.
    TAnimationIdTable<TAnimationIdEntry> ids;
    int nextId = 0;

private:
    TAnimationDef* AcquireDefinition(const char* name);
    // Every advance and draw starts here: made in place.
    TAnimationInstance* FindInstance(int id) {
        if (id == -1)
            return nullptr;
        TAnimationIdEntry* entry = ids.Find(id);
        return entry ? entry->instance : nullptr;
    }
    static qelAnimation* PartAnimation(TAnimationDef* definition, int part);
    // The instance's playback state into its part's shared animation (the one given) and back out of it;
    // the save without an animation first takes the definition's current part as the instance's. A
    // restore for drawing also sets the frame's texture coordinates.
    void RestoreInstanceState(TAnimationInstance* instance, qelAnimation* animation, bool forDrawing);
    void SaveInstanceState(TAnimationInstance* instance);
    void SaveInstanceState(TAnimationInstance* instance, qelAnimation* animation);
    // Advances the definition's current part, whose animation is given.
    void AdvanceInstance(float dt, TAnimationDef* definition, qelAnimation* animation);
    void AdvanceInstanceState(TAnimationInstance* instance, float dt);
    void AdvanceInstanceByKey(const TAnimationKey& key, float dt);
    void StartInstance(TAnimationInstance* instance, bool start, bool rewind);
    void DrawInstanceFrame(TAnimationInstance* instance, qelAnimation* animation, float x, float y,
                           float rotation, float scale, const float* alpha);
    void RemoveInstanceByKey(const TAnimationKey& key);
    void RemoveFinishedFreeInstances();
};

// The one animation manager of the game.
extern CAnimationManager g_AnimationManager;
