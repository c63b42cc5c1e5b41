// The game's particle effects: declarations by name, effect files loaded once and copied for every user,
// the creation rule of the profile's switches and difficulty, emitter groups left to die out, drawing.
#pragma once

#include "engine/qel_vector.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Qel;
class qelResourceManager;
class qelSprite;
class MP_Device_WRAP;
class MP_Platform;
struct TMagicParticleDescStruct;

struct TParticleEffectDesc {
    std::string dir; // effect file, relative to the data root
    bool loop = true;
    int need_level = 2; // highest difficulty at which a type-0 effect is shown
    int type = 0;       // 0 difficulty rule; 1, 2, 3 the profile's three effect switches
    bool hide_on_active_hint = false;
};

class CParticleManager {
public:
    CParticleManager();
    ~CParticleManager();
    CParticleManager(const CParticleManager&) = delete;
    CParticleManager& operator=(const CParticleManager&) = delete;

    // Start-up: the declarations of "Data/Scripts/Particles/magic.xml", the device adapter and the library.
    void Load();
    bool LoadEffectList(const char* path);

    const TParticleEffectDesc* FindEffectDesc(const char* name) const;
    bool IsEffectAvailable(const char* name) const;
    int GetEffectNeedLevel(const char* name) const;
    void PreloadEffect(const char* name);

    // A new copy of the effect's master (loaded on first use), seeded as SeedCopy says; -1 when the effect
    // is not declared or its file does not load.
    int CreateEmitter(const char* name);
    // Seeds a copy of the effect `name` from the game's current random sequence (the room's or game's,
    // drawn from the run's seed and its name) and the count of copies of that effect made since it
    // started: the particles a room shows do not depend on the effects of the menu or the rooms before.
    void SeedCopy(int handle, const std::string& name);
    void StartEmitter(int handle);
    void StopEmitter(int handle, bool immediately);
    bool IsEmitterActive(int handle) const;
    void SetEmitterPosition(int handle, const qelVector& point, bool moveParticles);
    void GetEmitterPosition(int handle, qelVector* point) const;
    void SetEmitterDirection(int handle, float angle);
    void SetEmitterScale(int handle, float scale);
    void SetEmitterLoopMode(int handle, bool loop);
    void UpdateEmitter(float dt, int handle);
    void RenderEmitter(int handle, const int* alphaLimit, bool inView);
    void DestroyEmitter(int& handle);

    // A particle list (a scene's drawing layer or a widget's list): every entry's emitter with its sound.
    // An emitter that has died out waits a random time between its entry's limits and fires again.
    void StartSceneParticles(std::vector<TMagicParticleDescStruct>& list);
    void UpdateSceneParticles(std::vector<TMagicParticleDescStruct>& list, float dt);
    // Draws every entry at its place.
    void RenderSceneParticles(std::vector<TMagicParticleDescStruct>& list);
    // Destroys the emitters and empties the list.
    void DestroySceneParticles(std::vector<TMagicParticleDescStruct>& list);

    void InterruptToGroup(int handle, int group);
    void RenderGroup(int group);
    void UpdateGroups(float dt);

    // Pushed down by the profile layer when a profile's settings apply; without a profile the defaults
    // hold: difficulty 0 (easy) and all three switches on.
    void SetProfileSettings(int difficulty, bool sparklesOnActiveAreas, bool sparklesOnHiddenObjects,
                            bool specialEffects);
    void ClearProfileSettings();
    // Pushed down by the shell at start-up and when the screen scale changes.
    void SetScreenSize(int width, int height);

    // For tests and the shell's shutdown: back to the state of a fresh process (library emptied too).
    void Reset();

    const std::map<std::string, TParticleEffectDesc>& Declarations() const { return declarations_; }
    const std::map<int, std::vector<int>>& Groups() const { return groups_; }
    // The master copy loaded for an effect name, -1 when not loaded.
    int LoadedHandle(const std::string& name) const;
    // Diagnostics: the draws of live emitters asked for, the last emitter drawn (-1 none) with the alpha
    // cap it was drawn with (-1 none) and the destructions of handles that named no emitter (destroyed
    // before, or never made). Reset clears them.
    unsigned EmitterDraws() const { return emitterDraws_; }
    int LastDrawnEmitter() const { return lastDrawnEmitter_; }
    int LastDrawnAlphaLimit() const { return lastDrawnAlphaLimit_; }
    unsigned StaleDestroys() const { return staleDestroys_; }

private:
    int LoadEffectFile(const std::string& name, const TParticleEffectDesc& desc);

    std::map<std::string, TParticleEffectDesc> declarations_;
    std::map<std::string, int> loaded_;
    // The copies of each effect seeded in the random sequence counted by copiesSequence_.
    std::map<std::string, unsigned> copies_;
    unsigned copiesSequence_ = 0;
    std::map<int, std::vector<int>> groups_;
    std::unique_ptr<MP_Device_WRAP> device_;
    std::unique_ptr<MP_Platform> platform_;
    Qel* qel_ = nullptr;

    bool hasProfile_ = false;
    int difficulty_ = 0;
    bool sparklesOnActiveAreas_ = true;
    bool sparklesOnHiddenObjects_ = true;
    bool specialEffects_ = true;
    int screenWidth_ = 1024;
    int screenHeight_ = 768;
    unsigned emitterDraws_ = 0;
    int lastDrawnEmitter_ = -1;
    int lastDrawnAlphaLimit_ = -1;
    unsigned staleDestroys_ = 0;
};

extern CParticleManager g_particleManager;

// Owner of the resource script "data/Scripts/Particles/main.res".
class CParticleResources {
public:
    CParticleResources();
    ~CParticleResources();
    void Load();
    void Release();
    static void ReleaseSprite(qelSprite*& sprite);
    void FreeEntries();

    qelResourceManager* GetResourceManager() const { return resources_.get(); }
    std::vector<qelSprite*> sprites; // freed by FreeEntries; nothing adds to it

private:
    std::unique_ptr<qelResourceManager> resources_;
};

extern CParticleResources g_particleResources;
