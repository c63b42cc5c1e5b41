// Owns the named resources declared by resource scripts and creates each on its first request.
#pragma once

#include "engine/qel_types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Qel;
class ResDesc;
class qelSprite;
class qelAnimation;
class qelFont;
class qelParticleSystem;
class qelDistortionMesh;
class qelStringTable;

class qelResourceManager {
public:
    explicit qelResourceManager(const char* scriptName = nullptr);
    ~qelResourceManager();
    qelResourceManager(const qelResourceManager&) = delete;
    qelResourceManager& operator=(const qelResourceManager&) = delete;

    void ChangeScript(const char* scriptName);
    void LoadScript(const char* scriptName);
    void RemoveAll();
    // Takes ownership; an absent description, an unknown type or an empty name stores nothing, and a
    // refused description is freed with whatever it made.
    void AddResource(int type, ResDesc* resource);
    ResDesc* FindResource(int type, const char* name);

    void* GetResource(const char* name, int resgroup = 0);
    HTEXTURE GetTexture(const char* name, int resgroup = 0);
    HEFFECT GetEffect(const char* name, int resgroup = 0);
    HMUSIC GetMusic(const char* name, int resgroup = 0);
    HSTREAM GetStream(const char* name, int resgroup = 0);
    qelStringTable* GetStringTable(const char* name, int resgroup = 0);
    HTARGET GetTarget(const char* name);
    qelSprite* GetSprite(const char* name);
    qelAnimation* GetAnimation(const char* name);
    qelFont* GetFont(const char* name);
    qelParticleSystem* GetParticleSystem(const char* name);
    qelDistortionMesh* GetDistortionMesh(const char* name);
    const char* GetSpriteTextureFile(const char* spriteName);

    // Creates the resources of a group (0 = all); true when every one was made.
    bool Precache(int resgroup = 0);
    void Purge(int resgroup = 0);
    void ReleaseSprite(qelSprite* sprite);

private:
    // Ordered by name; looked up by a name of any string type without making a string of it. The key is
    // a view of the stored description's own name, which does not change while it is stored.
    using ResMap = std::map<std::string_view, std::unique_ptr<ResDesc>, std::less<>>;
    uintptr_t GetHandle(int type, const char* name);
    // AddResource's work; true when the description was stored.
    bool Register(int type, ResDesc* resource);

    ResMap maps[13];
    // Descriptions displaced by AddResource under a taken name: unreachable, but what they made may still be
    // in use, so they are kept until RemoveAll.
    std::vector<std::unique_ptr<ResDesc>> displaced;
    Qel* qel;
};
