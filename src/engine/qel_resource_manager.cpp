// The resource manager: name maps per resource type, lazy creation, auto-registration, groups and purging.
#include "engine/qel_resource_manager.h"

#include "engine/qel.h"
#include "engine/qel_string_table.h"
#include "engine/res_desc.h"

#include <string_view>

qelResourceManager::qelResourceManager(const char* scriptName) : qel(CreateEngine(QEL_VERSION)) {
    LoadScript(scriptName);
}

qelResourceManager::~qelResourceManager() {
    RemoveAll();
    if (qel)
        qel->Release();
}

void qelResourceManager::ChangeScript(const char* scriptName) {
    RemoveAll();
    LoadScript(scriptName);
}

void qelResourceManager::LoadScript(const char* scriptName) {
    if (!scriptName)
        return;
    RScript::Parse(this, nullptr, scriptName);
    // The script descriptions only guard against reading a script twice in one load.
    for (auto& [name, desc] : maps[RES_SCRIPT])
        desc->Free();
    maps[RES_SCRIPT].clear();
}

void qelResourceManager::RemoveAll() {
    for (ResMap& map : maps) {
        for (auto& [name, desc] : map)
            desc->Free();
        map.clear();
    }
    for (auto& desc : displaced)
        desc->Free();
    displaced.clear();
}

void qelResourceManager::AddResource(int type, ResDesc* resource) {
    Register(type, resource);
}

bool qelResourceManager::Register(int type, ResDesc* resource) {
    std::unique_ptr<ResDesc> owned(resource);
    if (!owned)
        return false;
    if (type < 0 || type >= RES_TYPE_COUNT || owned->name.empty()) {
        // Whatever the description already made goes with it.
        owned->Free();
        return false;
    }
    ResMap& map = maps[type];
    const std::string_view key = owned->name;
    // One search finds both a taken name and the place of a new one.
    auto at = map.lower_bound(key);
    if (at != map.end() && at->first == key) {
        displaced.push_back(std::move(at->second));
        at = map.erase(at);
    }
    map.emplace_hint(at, key, std::move(owned));
    return true;
}

ResDesc* qelResourceManager::FindResource(int type, const char* name) {
    if (type < 0 || type >= RES_TYPE_COUNT || !name)
        return nullptr;
    auto it = maps[type].find(std::string_view(name));
    return it == maps[type].end() ? nullptr : it->second.get();
}

uintptr_t qelResourceManager::GetHandle(int type, const char* name) {
    ResDesc* desc = FindResource(type, name);
    return desc ? desc->Get(this) : 0;
}

namespace {

template <typename T> T* NewFileDesc(const char* name, int resgroup, uintptr_t handle) {
    auto* desc = new T();
    desc->name = name;
    desc->filename = name;
    desc->resgroup = resgroup;
    desc->handle = handle;
    return desc;
}

} // namespace

void* qelResourceManager::GetResource(const char* name, int resgroup) {
    if (!name)
        return nullptr;
    if (ResDesc* desc = FindResource(RES_RESOURCE, name))
        return reinterpret_cast<void*>(desc->Get(this));
    void* data = qel->Resource_ReadFile(name, nullptr);
    if (!data)
        return nullptr;
    if (!Register(RES_RESOURCE, NewFileDesc<RResource>(name, resgroup, reinterpret_cast<uintptr_t>(data))))
        return nullptr;
    return data;
}

HTEXTURE qelResourceManager::GetTexture(const char* name, int resgroup) {
    if (!name)
        return nullptr;
    if (auto* desc = dynamic_cast<RTexture*>(FindResource(RES_TEXTURE, name)))
        return *desc->GetHandleAddress(this);
    HTEXTURE tex = qel->Texture_Open(name, 0, false);
    if (!tex)
        return nullptr;
    auto* desc = NewFileDesc<RTexture>(name, resgroup, 0);
    desc->tex = tex;
    return Register(RES_TEXTURE, desc) ? tex : nullptr;
}

HEFFECT qelResourceManager::GetEffect(const char* name, int resgroup) {
    if (!name)
        return 0;
    if (ResDesc* desc = FindResource(RES_EFFECT, name))
        return static_cast<HEFFECT>(desc->Get(this));
    HEFFECT effect = qel->Effect_Open(name, 0);
    if (!effect)
        return 0;
    return Register(RES_EFFECT, NewFileDesc<REffect>(name, resgroup, effect)) ? effect : 0;
}

HMUSIC qelResourceManager::GetMusic(const char* name, int resgroup) {
    if (!name)
        return 0;
    if (ResDesc* desc = FindResource(RES_MUSIC, name))
        return static_cast<HMUSIC>(desc->Get(this));
    HMUSIC music = qel->Music_Open(name, 0);
    if (!music)
        return 0;
    auto* desc = NewFileDesc<RMusic>(name, resgroup, music);
    // The same amplification a script block without "amplify" gives, so a purge and reload sound alike.
    qel->Music_SetAmplify(music, desc->amplify);
    return Register(RES_MUSIC, desc) ? music : 0;
}

HSTREAM qelResourceManager::GetStream(const char* name, int resgroup) {
    if (!name)
        return 0;
    if (ResDesc* desc = FindResource(RES_STREAM, name))
        return static_cast<HSTREAM>(desc->Get(this));
    HSTREAM stream = qel->Stream_Open(name, 0);
    if (!stream)
        return 0;
    return Register(RES_STREAM, NewFileDesc<RStream>(name, resgroup, stream)) ? stream : 0;
}

qelStringTable* qelResourceManager::GetStringTable(const char* name, int resgroup) {
    if (!name)
        return nullptr;
    if (ResDesc* desc = FindResource(RES_STRTABLE, name))
        return reinterpret_cast<qelStringTable*>(desc->Get(this));
    auto* table = new qelStringTable(name);
    if (!Register(RES_STRTABLE,
                  NewFileDesc<RStringTable>(name, resgroup, reinterpret_cast<uintptr_t>(table))))
        return nullptr;
    return table;
}

HTARGET qelResourceManager::GetTarget(const char* name) {
    return reinterpret_cast<HTARGET>(GetHandle(RES_TARGET, name));
}
qelSprite* qelResourceManager::GetSprite(const char* name) {
    return reinterpret_cast<qelSprite*>(GetHandle(RES_SPRITE, name));
}
qelAnimation* qelResourceManager::GetAnimation(const char* name) {
    return reinterpret_cast<qelAnimation*>(GetHandle(RES_ANIMATION, name));
}
qelFont* qelResourceManager::GetFont(const char* name) {
    return reinterpret_cast<qelFont*>(GetHandle(RES_FONT, name));
}
qelParticleSystem* qelResourceManager::GetParticleSystem(const char* name) {
    return reinterpret_cast<qelParticleSystem*>(GetHandle(RES_PARTICLE, name));
}
qelDistortionMesh* qelResourceManager::GetDistortionMesh(const char* name) {
    return reinterpret_cast<qelDistortionMesh*>(GetHandle(RES_DISTORT, name));
}

const char* qelResourceManager::GetSpriteTextureFile(const char* spriteName) {
    auto* sprite = dynamic_cast<RSprite*>(FindResource(RES_SPRITE, spriteName));
    if (!sprite)
        return nullptr;
    auto* texture = dynamic_cast<RTexture*>(FindResource(RES_TEXTURE, sprite->texname.c_str()));
    return texture ? texture->filename.c_str() : nullptr;
}

bool qelResourceManager::Precache(int resgroup) {
    bool ok = true;
    for (int type = 0; type < RES_TYPE_COUNT && ok; ++type) {
        // Creating a resource may register further descriptions (a sprite's texture), so walk a snapshot.
        std::vector<ResDesc*> group;
        for (auto& [name, desc] : maps[type])
            if (!resgroup || desc->resgroup == resgroup)
                group.push_back(desc.get());
        for (ResDesc* desc : group) {
            // A texture keeps its handle apart from the other descriptions: it counts as made once loaded.
            if (auto* texture = dynamic_cast<RTexture*>(desc))
                ok = *texture->GetHandleAddress(this) != nullptr;
            else if (type == RES_SCRIPT)
                continue;
            else
                ok = desc->Get(this) != 0;
            if (!ok)
                break;
        }
    }
    return ok;
}

void qelResourceManager::Purge(int resgroup) {
    for (ResMap& map : maps)
        for (auto& [name, desc] : map)
            if (!resgroup || desc->resgroup == resgroup)
                desc->Free();
}

void qelResourceManager::ReleaseSprite(qelSprite* sprite) {
    if (!sprite)
        return;
    for (auto& [name, desc] : maps[RES_SPRITE]) {
        if (desc->handle == reinterpret_cast<uintptr_t>(sprite)) {
            desc->Free();
            return;
        }
    }
}
