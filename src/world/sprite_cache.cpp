// Reference-counted texture and sprite caches for object images, lazy sprite loading and state masks.
#include "world/sprite_cache.h"

#include "engine/engine_ref.h"
#include "engine/exact_text.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "engine/res_desc.h"
#include "engine/texture_open.h"
#include "platform/data_paths.h"
#include "support/data_xml.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

qelResourceManager* g_worldSpriteResources = nullptr;

namespace {

// One name of the cache: the texture opened under it and the sprite made under it, either or both. Object
// pictures are mostly named by their files, so one name usually carries a sprite, its texture and the file.
// An entry is one block that holds its sprite: the sprite's address is handed out and stays put.
struct TCacheEntry {
    explicit TCacheEntry(std::string_view key) : name(key) {}
    std::string_view Name() const { return name; }

    ExactText name;
    // The texture: present while texture is set.
    HTEXTURE texture = nullptr;
    int textureCount = 0;
    int spriteCount = 0;
    // The texture's file; empty when it is the name itself (a texture is never opened from an empty name).
    ExactText file;
    // The sprite: present while it has a value.
    std::optional<qelSprite> sprite;
};

// The entries in name order: a sorted array of a few hundred pointers costs less than a tree's nodes, and
// an entry's address does not change while it is in the cache.
using TCacheList = std::vector<std::unique_ptr<TCacheEntry>>;

TCacheList& Entries() {
    static TCacheList entries;
    return entries;
}

TCacheList::iterator LowerBound(std::string_view name) {
    return std::lower_bound(
        Entries().begin(), Entries().end(), name,
        [](const std::unique_ptr<TCacheEntry>& entry, std::string_view key) { return entry->Name() < key; });
}

TCacheEntry* Find(std::string_view name) {
    auto it = LowerBound(name);
    return it != Entries().end() && (*it)->Name() == name ? it->get() : nullptr;
}

TCacheEntry& FindOrAdd(std::string_view name) {
    auto it = LowerBound(name);
    if (it != Entries().end() && (*it)->Name() == name)
        return **it;
    return **Entries().insert(it, std::make_unique<TCacheEntry>(name));
}

std::string_view FileOf(const TCacheEntry& entry) {
    return entry.file.empty() ? entry.Name() : entry.file.view();
}

// A name that no longer carries a texture or a sprite leaves the cache.
void DropIfEmpty(TCacheEntry* entry) {
    if (entry->texture || entry->sprite)
        return;
    auto it = LowerBound(entry->Name());
    if (it != Entries().end() && it->get() == entry)
        Entries().erase(it);
}

// The entries that hold a texture, by texture and then in name order: a release finds the entries of its
// texture without walking every entry. One sorted array of the entries (each names its texture), kept by
// AddTexture and EraseTexture, the only ways textures come and go.
std::vector<TCacheEntry*>& EntriesByTexture() {
    static std::vector<TCacheEntry*> index;
    return index;
}

// The entries of the texture in name order.
std::pair<std::vector<TCacheEntry*>::iterator, std::vector<TCacheEntry*>::iterator> UsesOf(HTEXTURE texture) {
    struct ByTexture {
        bool operator()(const TCacheEntry* entry, HTEXTURE t) const {
            return std::less<HTEXTURE>()(entry->texture, t);
        }
        bool operator()(HTEXTURE t, const TCacheEntry* entry) const {
            return std::less<HTEXTURE>()(t, entry->texture);
        }
    };
    return std::equal_range(EntriesByTexture().begin(), EntriesByTexture().end(), texture, ByTexture{});
}

// Takes the entry out of the index; its texture is still set.
void Unindex(TCacheEntry* entry) {
    auto [first, last] = UsesOf(entry->texture);
    auto use = std::find(first, last, entry);
    if (use != last)
        EntriesByTexture().erase(use);
}

void EraseTexture(TCacheEntry* entry) {
    Unindex(entry);
    entry->texture = nullptr;
    entry->textureCount = 0;
    entry->file.clear();
    DropIfEmpty(entry);
}

void AddTexture(std::string_view key, HTEXTURE texture, std::string_view file) {
    TCacheEntry& entry = FindOrAdd(key);
    if (entry.texture)
        Unindex(&entry);
    entry.texture = texture;
    entry.textureCount = 1;
    entry.file = file != key ? file : std::string_view();
    auto [first, last] = UsesOf(texture);
    auto at = std::upper_bound(
        first, last, key, [](std::string_view k, const TCacheEntry* other) { return k < other->Name(); });
    EntriesByTexture().insert(at, &entry);
}

void Forget(qelSprite*& slot, const qelSprite* sprite) {
    if (slot == sprite)
        slot = nullptr;
}

} // namespace

namespace {

// AcquireCachedSprite; withPixels decodes a newly opened picture from the read that opens it, for a sprite
// whose click mask is built next. A picture that cannot be opened is named in the log, unless it is only
// probed for (quiet: the optional mask pictures).
bool AcquireSprite(const std::string& name, qelSprite** slot, bool clip, std::string* textureFile,
                   bool withPixels, bool quiet = false) {
    ++g_worldMaskStamp;
    qelResourceManager* resources = g_worldSpriteResources;
    if (!resources || !slot || name.empty())
        return false;
    auto* spriteRes = dynamic_cast<RSprite*>(resources->FindResource(RES_SPRITE, name.c_str()));
    // Both stay put for the call: the description's texture name or the caller's.
    const std::string& key = spriteRes ? spriteRes->texname : name;

    EngineRef qel;
    if (!qel)
        return false;
    HTEXTURE texture = nullptr;
    bool opened = false;
    const std::string* file = &key;
    std::string described; // the texture description's file name
    TCacheEntry* texEntry = Find(key);
    if (texEntry && texEntry->texture) {
        texEntry->textureCount += 1;
        texture = texEntry->texture;
        if (textureFile)
            *textureFile = FileOf(*texEntry);
    } else {
        auto* texRes = dynamic_cast<RTexture*>(resources->FindResource(RES_TEXTURE, key.c_str()));
        if (texRes) {
            described = texRes->filename;
            file = &described;
        }
        // Image names come from data: they are opened only inside the data root. Optional pictures (mask
        // files) are probed this way: a missing one is no error, and an existing one is read only once.
        if (!platform::IsDataPath(*file)) {
            qel->System_WriteLog("Picture outside the data refused: %s (sprite %s)", file->c_str(),
                                 name.c_str());
            return false;
        }
        texture = Texture_OpenIfPresent(qel.Get(), file->c_str(), false, withPixels);
        if (!texture) {
            if (!quiet)
                qel->System_WriteLog("Can't load picture: %s (sprite %s)", file->c_str(), name.c_str());
            return false;
        }
        opened = true;
    }

    TCacheEntry* spriteEntry = Find(name);
    if (spriteEntry && spriteEntry->sprite) {
        spriteEntry->spriteCount += 1;
        *slot = &*spriteEntry->sprite;
    } else {
        TCacheEntry& entry = spriteEntry ? *spriteEntry : FindOrAdd(name);
        qelSprite* sprite = nullptr;
        if (spriteRes) {
            sprite = &entry.sprite.emplace(texture, 0.0f, 0.0f, spriteRes->w, spriteRes->h);
            sprite->SetTextureRect(spriteRes->tx, spriteRes->ty, spriteRes->w, spriteRes->h);
            sprite->hotX = spriteRes->hotx;
            sprite->hotY = spriteRes->hoty;
            sprite->quad.blend = spriteRes->blend;
            if (clip) {
                sprite->insetOn = true;
                sprite->inset = 0.5f;
            }
        } else {
            float w = static_cast<float>(qel->Texture_GetWidth(&texture, false));
            float h = static_cast<float>(qel->Texture_GetHeight(&texture, false));
            sprite = &entry.sprite.emplace(texture, 0.0f, 0.0f, w, h);
        }
        *slot = sprite;
        entry.spriteCount = 1;
    }
    if (opened) {
        AddTexture(key, texture, *file);
        if (textureFile)
            *textureFile = *file;
    }
    return true;
}

} // namespace

bool AcquireCachedSprite(const std::string& name, qelSprite** slot, bool clip, std::string* textureFile) {
    return AcquireSprite(name, slot, clip, textureFile, false);
}

void ReleaseCachedSprite(const std::string& name, qelSprite** slot) {
    ++g_worldMaskStamp;
    if (name.empty() || !slot || !*slot)
        return;
    TCacheEntry* entry = Find(name);
    if (!entry || !entry->sprite) {
        *slot = nullptr;
        return;
    }
    qelSprite* sprite = &*entry->sprite;
    entry->spriteCount -= 1;
    // Each entry of the sprite's texture, in name order, gives up one count until one runs out.
    for (auto [use, last] = UsesOf(sprite->quad.tex); use != last; ++use) {
        TCacheEntry* tex = *use;
        if (--tex->textureCount > 0)
            continue;
        if (EngineRef qel; qel) {
            qel->Texture_Release(tex->texture);
        }
        // The walk ends here: the erase moves the index's entries.
        EraseTexture(tex);
        break;
    }
    *slot = nullptr;
    if (entry->spriteCount > 0)
        return;
    // No slot of any description may keep the sprite that goes. A state without its run-time record yet
    // holds no effect sprite, so the walk only reads the records that are there.
    g_worldObjectManager.ForEachDesc([sprite](TObjectDesc& desc) {
        Forget(desc.sprite_ptr, sprite);
        for (TStateHidingObjDesc& state : desc.states) {
            Forget(state.sprite_ptr, sprite);
            Forget(state.over_sprite_ptr, sprite);
            Forget(state.mask_sprite_ptr, sprite);
        }
        for (TStateRuntime& rt : desc.runtime)
            Forget(rt.sprite_effect_ptr, sprite);
    });
    entry->sprite.reset();
    entry->spriteCount = 0;
    DropIfEmpty(entry);
}

std::string StripExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

void BuildStateMask(TStateHidingObjDesc& state, TStateRuntime& runtime, const std::string& textureFile) {
    std::string base = StripExtension(textureFile);
    std::string maskFile;
    if (ReadDataBytes(base + ".bin", maskFile))
        return;
    if (!state.mask_sprite_ptr) {
        if (!state.mask_sprite.empty()) {
            AcquireSprite(state.mask_sprite, &state.mask_sprite_ptr, false, nullptr, true);
        } else {
            // The mask picture beside the state's picture, if there is one; the state names the one found.
            std::string candidate = std::move(base);
            candidate += "-mask.dds";
            bool found = AcquireSprite(candidate, &state.mask_sprite_ptr, false, nullptr, true, true);
            if (!found) {
                candidate.replace(candidate.size() - 3, 3, "png");
                found = AcquireSprite(candidate, &state.mask_sprite_ptr, false, nullptr, true, true);
            }
            if (found)
                state.mask_sprite = std::move(candidate);
        }
    }
    if (state.mask_sprite_ptr) {
        if (!BuildPixelMask(&runtime.mask, state.mask_sprite_ptr)) {
            if (EngineRef qel; qel) {
                qel->System_WriteLog("Can't make mask for object state with sprite: %s",
                                     state.sprite.c_str());
            }
        }
        runtime.maskHotX = state.mask_sprite_ptr->hotX;
        runtime.maskHotY = state.mask_sprite_ptr->hotY;
    } else if (state.sprite_ptr) {
        BuildPixelMask(&runtime.mask, state.sprite_ptr);
    }
}

void LoadObjectStateSprites(TObjectDesc* desc) {
    if (!desc || desc->loading)
        return;
    desc->loading = true;
    // The optional files probed for every state (".bin" masks, mask pictures) mostly do not exist: one
    // look per folder answers them all.
    platform::DataPathLoadScope scope;
    if (!desc->sprite.empty() && !desc->sprite_ptr) {
        // The object's own picture is often a state's as well: decoded now when that state's mask needs it.
        bool masked = false;
        for (size_t i = 0; i < desc->states.size() && !masked; ++i) {
            const TStateRuntime& runtime = *desc->Runtime(static_cast<int>(i));
            masked = desc->states[i].sprite == desc->sprite && !desc->states[i].no_sprite_mask &&
                     !runtime.mask.maskBits && !runtime.maskTried;
        }
        AcquireSprite(desc->sprite, &desc->sprite_ptr, desc->clip_textures, nullptr, masked);
    }
    for (size_t i = 0; i < desc->states.size(); ++i) {
        TStateHidingObjDesc& state = desc->states[i];
        TStateRuntime& runtime = *desc->Runtime(static_cast<int>(i));
        std::string textureFile;
        const bool buildsMask = !state.no_sprite_mask && !runtime.mask.maskBits && !runtime.maskTried;
        if (!state.sprite.empty() && !state.sprite_ptr)
            AcquireSprite(state.sprite, &state.sprite_ptr, desc->clip_textures, &textureFile, buildsMask);
        if (!state.over_sprite.empty() && !state.over_sprite_ptr)
            AcquireCachedSprite(state.over_sprite, &state.over_sprite_ptr, false, nullptr);
        if (buildsMask) {
            runtime.maskTried = true;
            BuildStateMask(state, runtime, textureFile);
        }
        if (!state.sprite_effect.empty() && !runtime.sprite_effect_ptr)
            AcquireCachedSprite(state.sprite_effect, &runtime.sprite_effect_ptr, false, nullptr);
    }
    desc->loading = false;
    ++g_worldMaskStamp;
}

int CachedSpriteRefs(const std::string& name) {
    const TCacheEntry* entry = Find(name);
    return entry && entry->sprite ? entry->spriteCount : 0;
}

void ReleaseAllCachedSprites() {
    // The walk runs on a copy: each last release erases its entry.
    std::vector<std::pair<std::string, qelSprite*>> entries;
    for (const auto& entry : Entries())
        if (entry->sprite)
            entries.emplace_back(entry->Name(), &*entry->sprite);
    for (const auto& [name, sprite] : entries)
        for (int refs = CachedSpriteRefs(name); refs > 0; --refs) {
            qelSprite* slot = sprite;
            ReleaseCachedSprite(name, &slot);
        }
}
