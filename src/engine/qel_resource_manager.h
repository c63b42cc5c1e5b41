// Owns the named resources declared by resource scripts and creates each on its first request.
#pragma once

#include "engine/qel_types.h"

#include <cstdint>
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
    // The descriptions of one type: found by name through a hash index, walked in name order. A name is
    // stored once; storing it again puts the new description in the old one's place.
    class ResTable {
    public:
        ResDesc* Find(std::string_view name) const;
        // Stores desc under its name and returns the description it displaces (null when the name was free).
        std::unique_ptr<ResDesc> Put(std::unique_ptr<ResDesc> desc);
        // Calls fn with every description in name order; fn may not store into this table.
        template <typename Fn> void ForEachByName(Fn fn);
        void Clear();

        // Gives back the slack of the per-description storage, once a script is read.
        void Fit();

    private:
        static uint32_t Hash(std::string_view name);
        // The slot holding name, or the free slot where it would go.
        size_t Probe(std::string_view name, uint32_t hash) const;
        // Makes the index count slots long (a power of two) and puts every entry in it.
        void Reindex(size_t count);
        size_t SlotCount() const { return wide.empty() ? narrow.size() : wide.size(); }
        uint32_t SlotAt(size_t at) const { return wide.empty() ? narrow[at] : wide[at]; }
        // The bits a slot has: 16 up to kNarrowSlots slots, 32 beyond.
        uint32_t SlotBits() const { return wide.empty() ? 0xFFFFu : 0xFFFFFFFFu; }

        static constexpr size_t kNarrowSlots = size_t{1} << 15;

        // The first `ordered` in name order, the rest in the order stored; a walk sorts those in and
        // rebuilds the index. Otherwise an index changes only by storing a name again, which keeps its place.
        std::vector<std::unique_ptr<ResDesc>> entries;
        size_t ordered = 0;
        // Open addressing with linear probing; a power of two long and at most three quarters full (a probe
        // reads 16-bit slots, so a fuller index costs little time). A slot of a table 2^k long holds its
        // entry's index plus one in the low k bits (0 for a free slot) and the name hash's bits above k in
        // the rest: an index is always below 2^k, as entries never fill every slot.
        // Slots are 16 bits while that leaves the hash at least one bit (narrow), 32 bits beyond (wide).
        std::vector<uint16_t> narrow;
        std::vector<uint32_t> wide;
    };

    uintptr_t GetHandle(int type, const char* name);
    // AddResource's work; true when the description was stored.
    bool Register(int type, ResDesc* resource);

    // One table per resource type (RES_TYPE_COUNT).
    ResTable maps[13];
    // Descriptions displaced by AddResource under a taken name: unreachable, but what they made may still be
    // in use, so they are kept until RemoveAll.
    std::vector<std::unique_ptr<ResDesc>> displaced;
    Qel* qel;
};
