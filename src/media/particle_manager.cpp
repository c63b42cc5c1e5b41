// The particle manager over the particle library, and the particle resource script's owner.
#include "media/particle_manager.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "media/particle_adapters.h"
#include "media/particle_support.h"
#include "media/particle_view.h"
#include "modules/particles/magic.h"
#include "modules/particles/mp_manager.h"
#include "schemas/game_params.h"
#include "support/random_sequence.h"

#include <cstdlib>
#include <tinyxml.h>

// Turns effect names into live emitters of the particle library. Declarations from the effect list
// are filtered by the profile's settings; the first use of an allowed effect loads its file into a
// stopped master, and each request then gets a seeded duplicate known by an integer handle.
// Callers start, move, update, draw and destroy these handles, or leave them to a group that lets
// them die out. Load has to run before effects are created, because it installs the platform and
// device the library works with.
CParticleManager g_particleManager;
CParticleResources g_particleResources;

namespace {

constexpr const char* kEffectList = "Data/Scripts/Particles/magic.xml";
constexpr const char* kResourceScript = "data/Scripts/Particles/main.res";

// Handles are resolved anew at each use, so nobody keeps an emitter pointer past its deletion. The
// result has to be tested for null.
MP_Emitter* Emitter(int handle) {
    return MP_Manager::GetInstance().GetEmitter(handle);
}

const char* ChildTextOfPresentChild(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    if (!child)
        return nullptr;
    const char* text = child->GetText();
    // Null means the child is absent, an empty string that it has no text. LoadEffectList depends
    // on the difference: an absent "loop" keeps its default of true, while an empty one goes
    // through atoi as 0 and turns looping off.
    return text ? text : "";
}

} // namespace

CParticleManager::CParticleManager() = default;

CParticleManager::~CParticleManager() = default;

void CParticleManager::Load() {
    LoadEffectList(kEffectList);
    // The engine outlives the effects (the shell resets them before releasing it): no reference is kept.
    qel_ = EngineRef().Get();
    // The library receives raw pointers to this device and the platform, so both have to live
    // until Reset has emptied the library.
    device_ = std::make_unique<MP_Device_WRAP>(screenWidth_, screenHeight_, qel_);
    platform_ = std::make_unique<MP_Platform_LINUX>();
    MP_Manager& library = MP_Manager::GetInstance();
    library.Initialization(platform_.get(), 1, 1, 2, 1024, 1024, 1, 1.0f, 0.1f, true);
    library.SetDevice(device_.get());
}

bool CParticleManager::LoadEffectList(const char* path) {
    // Cleared before reading, so a failed load leaves no declarations rather than those of the
    // previous list.
    declarations_.clear();
    TiXmlDocument document;
    if (!path || !LoadEffectXml(path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "magic_particles")
        return false;
    const TiXmlElement* array = root->FirstChildElement("array");
    // A correct root without an array counts as a valid, empty list.
    if (!array)
        return true;
    for (const TiXmlElement* item = array->FirstChildElement("particle"); item;
         item = item->NextSiblingElement("particle")) {
        const char* name = ChildTextOfPresentChild(item, "name");
        const char* dir = ChildTextOfPresentChild(item, "dir");
        if (!name || !dir)
            continue;
        TParticleEffectDesc desc;
        desc.dir = dir;
        if (const char* t = ChildTextOfPresentChild(item, "loop"))
            desc.loop = std::atoi(t) != 0;
        if (const char* t = ChildTextOfPresentChild(item, "need_level"))
            desc.need_level = std::atoi(t);
        if (const char* t = ChildTextOfPresentChild(item, "type"))
            desc.type = std::atoi(t);
        if (const char* t = ChildTextOfPresentChild(item, "hide_on_active_hint"))
            desc.hide_on_active_hint = std::atoi(t) != 0;
        // When a name is repeated, the last entry replaces the earlier ones.
        declarations_[name] = desc;
    }
    return true;
}

// Null covers both an undeclared effect and one the profile hides. Otherwise the pointer refers to
// the map's own entry and is valid only until the declarations are cleared or loaded again.
const TParticleEffectDesc* CParticleManager::FindEffectDesc(const char* name) const {
    if (!name || !*name)
        return nullptr;
    auto found = declarations_.find(name);
    if (found == declarations_.end())
        return nullptr;
    const TParticleEffectDesc& desc = found->second;
    // Without a profile (the first menu before one exists) the settings' defaults decide.
    const int difficulty = hasProfile_ ? difficulty_ : 0;
    const bool activeAreas = hasProfile_ ? sparklesOnActiveAreas_ : true;
    const bool hiddenObjects = hasProfile_ ? sparklesOnHiddenObjects_ : true;
    const bool special = hasProfile_ ? specialEffects_ : true;
    switch (desc.type) {
    case 0:
        // A need_level of 1 passes at difficulties 0 and 1, fails at 2 and passes again at 3,
        // where the level is not looked at.
        if (difficulty == 3 || desc.need_level >= difficulty)
            return &desc;
        return nullptr;
    case 1:
        return activeAreas ? &desc : nullptr;
    case 2:
        return hiddenObjects ? &desc : nullptr;
    case 3:
        return special ? &desc : nullptr;
    // A type outside 0 to 3 is shown whatever the profile says.
    default:
        return &desc;
    }
}

bool CParticleManager::IsEffectAvailable(const char* name) const {
    return FindEffectDesc(name) != nullptr;
}

int CParticleManager::GetEffectNeedLevel(const char* name) const {
    const TParticleEffectDesc* desc = FindEffectDesc(name);
    // An effect hidden by the profile gives -1 too, because the lookup applies the same filter.
    return desc ? desc->need_level : -1;
}

void CParticleManager::PreloadEffect(const char* name) {
    if (!name)
        return;
    // Searches the declarations directly instead of through FindEffectDesc, so an effect hidden by
    // the current settings is still loaded and is ready if they change.
    auto found = declarations_.find(name);
    if (found == declarations_.end() || loaded_.count(name))
        return;
    const int handle = LoadEffectFile(name, found->second);
    // A failed load is not recorded, so a later request tries the file again.
    if (handle != -1)
        loaded_[name] = handle;
}

int CParticleManager::LoadedHandle(const std::string& name) const {
    auto found = loaded_.find(name);
    return found == loaded_.end() ? -1 : found->second;
}

int CParticleManager::LoadEffectFile(const std::string& name, const TParticleEffectDesc& desc) {
    std::string text;
    if (!ReadEffectDataFile(desc.dir, &text)) {
        EffectLog("Particle effect \"%s\": file \"%s\" cannot be read", name.c_str(), desc.dir.c_str());
        return -1;
    }
    // Has to be set before the library loads the effect and refreshes its atlas, since
    // MP_Atlas_WRAP may read the folder when it opens an image. Each return below clears it again.
    SetCurrentEffectFolderFromPath(desc.dir);
    MP_Manager& library = MP_Manager::GetInstance();
    const int result = library.LoadEmittersFromFileInMemory(text.data(), text.size());
    if (library.GetPlatform())
        library.GetPlatform()->RestoreCurrentFolder();
    library.RefreshAtlas();
    // The folder, atlas and file steps run before the result is checked, so a failed load goes
    // through them as well.
    Magic_CloseAllFiles();
    if (result == MAGIC_ERROR) {
        EffectLog("Particle effect \"%s\": %s", name.c_str(), library.GetLastError().c_str());
        CurrentEffectFolder().clear();
        return -1;
    }
    const int handle = library.GetLoadedEmitter();
    MP_Emitter* emitter = library.GetEmitter(handle);
    if (!emitter) {
        CurrentEffectFolder().clear();
        return -1;
    }
    // The master stays stopped because it only serves as the source for copies.
    emitter->SetState(MAGIC_STATE_STOP);
    Magic_SetLoopMode(handle, desc.loop ? 1 : 0);
    CurrentEffectFolder().clear();
    return handle;
}

int CParticleManager::CreateEmitter(const char* name) {
    const TParticleEffectDesc* desc = FindEffectDesc(name);
    if (!desc)
        return -1;
    // The name cannot be null here, as FindEffectDesc has already turned away null and empty
    // names; the conversion to a string depends on that.
    int master = LoadedHandle(name);
    if (master == -1) {
        master = LoadEffectFile(name, *desc);
        if (master == -1)
            return -1;
        loaded_[name] = master;
    }
    // The copy belongs to the caller, who gives it up through DestroyEmitter or InterruptToGroup.
    // The master remains in loaded_ for the next request.
    const int copy = MP_Manager::GetInstance().DuplicateEmitter(master);
    SeedCopy(copy, name);
    return copy;
}

void CParticleManager::SeedCopy(int handle, const std::string& name) {
    MP_Emitter* emitter = Emitter(handle);
    if (!emitter)
        return;
    // Comparing the sequence count on use restarts the numbering when a new sequence has begun,
    // without anyone having to tell the manager.
    if (copiesSequence_ != RandomSequenceCount()) {
        copiesSequence_ = RandomSequenceCount();
        copies_.clear();
    }
    // Copies are numbered from 0, so the first two of "smoke" are seeded from "smoke#0" and
    // "smoke#1". The numbers depend on neither the handles nor the other effects.
    const unsigned n = copies_[name]++;
    emitter->SetRandomSeed(RandomSequenceSeed(CurrentRandomSequenceSeed(), name + "#" + std::to_string(n)));
}

void CParticleManager::StartEmitter(int handle) {
    if (MP_Emitter* e = Emitter(handle))
        e->SetState(MAGIC_STATE_UPDATE);
}

void CParticleManager::StopEmitter(int handle, bool immediately) {
    MP_Emitter* e = Emitter(handle);
    // A stopped emitter is left alone, because setting it to interrupt would make IsEmitterActive
    // report it as active again.
    if (!e || e->GetState() == MAGIC_STATE_STOP)
        return;
    e->SetState(immediately ? MAGIC_STATE_STOP : MAGIC_STATE_INTERRUPT);
}

bool CParticleManager::IsEmitterActive(int handle) const {
    MP_Emitter* e = Emitter(handle);
    // An interrupted emitter still counts as active: it needs updates while it dies out, and
    // UpdateGroups destroys it only once this turns false.
    return e && (e->GetState() == MAGIC_STATE_UPDATE || e->GetState() == MAGIC_STATE_INTERRUPT);
}

void CParticleManager::SetEmitterPosition(int handle, const qelVector& point, bool moveParticles) {
    MP_Emitter* e = Emitter(handle);
    if (!e)
        return;
    MAGIC_POSITION position;
    position.x = point.x;
    position.y = point.y;
    if (moveParticles) {
        // The position mode is switched on for this one move, so that existing particles travel
        // with the emitter, and the emitter's own mode is then restored.
        const bool mode = e->GetPositionMode();
        e->SetPositionMode(true);
        e->Move(position);
        e->SetPositionMode(mode);
    } else {
        Magic_SetEmitterPositionWithTail(handle, &position);
    }
}

void CParticleManager::GetEmitterPosition(int handle, qelVector* point) const {
    MAGIC_POSITION position;
    // A failed query leaves the point as the caller had it.
    if (point && Magic_GetEmitterPosition(handle, &position) == MAGIC_SUCCESS) {
        point->x = position.x;
        point->y = position.y;
    }
}

void CParticleManager::SetEmitterDirection(int handle, float angle) {
    if (MP_Emitter* e = Emitter(handle))
        e->SetDirection(angle);
}

void CParticleManager::SetEmitterScale(int handle, float scale) {
    Magic_SetScale(handle, scale);
}

void CParticleManager::SetEmitterLoopMode(int handle, bool loop) {
    Magic_SetLoopMode(handle, loop ? 1 : 0);
}

void CParticleManager::UpdateEmitter(float dt, int handle) {
    // The library's time step is 1000 times the caller's: 0.5 becomes 500.
    if (MP_Emitter* e = Emitter(handle))
        e->Update(static_cast<double>(dt) * 1000.0);
}

void CParticleManager::RenderEmitter(int handle, const int* alphaLimit, bool inView) {
    MP_Emitter* e = Emitter(handle);
    if (!e)
        return;
    ++emitterDraws_;
    lastDrawnEmitter_ = handle;
    lastDrawnAlphaLimit_ = alphaLimit ? *alphaLimit : -1;
    qelVector draw;
    GetEmitterPosition(handle, &draw);
    // Keeps the position from before the view conversion, which overwrites draw, so the emitter
    // can be moved back after rendering.
    MAGIC_POSITION logical;
    logical.x = draw.x;
    logical.y = draw.y;
    if (inView)
        draw = EffectView().ViewToScreen(draw);
    // Draw at the screen position with the particles moved along, then put everything back.
    const bool mode = e->GetPositionMode();
    e->SetPositionMode(true);
    MAGIC_POSITION at;
    at.x = draw.x;
    at.y = draw.y;
    e->Move(at);
    const float scale = e->GetScale();
    // The halved scale holds for this draw only; the saved value returns right after the render,
    // so repeated draws do not shrink the effect further.
    if (g_GameParams.target_iphone)
        e->SetScale(scale * 0.5f);
    e->Render(alphaLimit);
    e->SetScale(scale);
    // The move back has to precede restoring the mode: while the mode is still on, the particles
    // return together with the emitter.
    e->Move(logical);
    e->SetPositionMode(mode);
}

void CParticleManager::DestroyEmitter(int& handle) {
    if (handle == -1)
        return;
    if (!MP_Manager::GetInstance().DeleteEmitter(handle))
        ++staleDestroys_;
    // The caller's variable becomes -1, so destroying through it again does nothing. Only another
    // copy of the handle can still reach the library and be counted as stale.
    handle = -1;
}

void CParticleManager::InterruptToGroup(int handle, int group) {
    if (MP_Emitter* e = Emitter(handle))
        if (e->GetState() != MAGIC_STATE_STOP)
            e->SetState(MAGIC_STATE_INTERRUPT);
    // The group takes over the handle, even one already stopped, and UpdateGroups destroys it once
    // inactive. The caller must not destroy it as well.
    groups_[group].push_back(handle);
}

void CParticleManager::RenderGroup(int group) {
    auto found = groups_.find(group);
    if (found == groups_.end())
        return;
    // A cap of 255 never lowers an alpha in DrawParticle, but it is recorded as 255 and not as the
    // -1 that stands for no cap.
    const int limit = 255;
    for (int handle : found->second)
        RenderEmitter(handle, &limit, true);
}

void CParticleManager::UpdateGroups(float dt) {
    for (auto& [group, handles] : groups_) {
        for (size_t i = 0; i < handles.size();) {
            // A local copy is needed because DestroyEmitter overwrites its argument with -1.
            int handle = handles[i];
            UpdateEmitter(dt, handle);
            if (!IsEmitterActive(handle)) {
                DestroyEmitter(handle);
                // The index stays put after an erase, since the next handle has moved into this
                // place; it advances only past survivors.
                handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
}

void CParticleManager::SetProfileSettings(int difficulty, bool sparklesOnActiveAreas,
                                          bool sparklesOnHiddenObjects, bool specialEffects) {
    hasProfile_ = true;
    difficulty_ = difficulty;
    sparklesOnActiveAreas_ = sparklesOnActiveAreas;
    sparklesOnHiddenObjects_ = sparklesOnHiddenObjects;
    specialEffects_ = specialEffects;
}

void CParticleManager::ClearProfileSettings() {
    hasProfile_ = false;
    difficulty_ = 0;
    sparklesOnActiveAreas_ = sparklesOnHiddenObjects_ = specialEffects_ = true;
}

void CParticleManager::SetScreenSize(int width, int height) {
    // Load passes the size to the device it creates; this call itself does not touch an existing
    // device.
    screenWidth_ = width;
    screenHeight_ = height;
}

void CParticleManager::Reset() {
    // Has to come first: the library still points to the device and platform freed below, and
    // atlas pages release their textures through the engine, which therefore must still be
    // running.
    MP_Manager::GetInstance().Destroy();
    declarations_.clear();
    loaded_.clear();
    copies_.clear();
    copiesSequence_ = 0;
    groups_.clear();
    device_.reset();
    platform_.reset();
    qel_ = nullptr;
    ClearProfileSettings();
    screenWidth_ = 1024;
    screenHeight_ = 768;
    emitterDraws_ = 0;
    lastDrawnEmitter_ = -1;
    lastDrawnAlphaLimit_ = -1;
    staleDestroys_ = 0;
    CurrentEffectFolder().clear();
}

CParticleResources::CParticleResources() = default;

CParticleResources::~CParticleResources() {
    FreeEntries();
    // Released at shutdown while the engine runs; one still held here would release its textures into an
    // engine that is gone, so it is let go.
    (void)resources_.release();
}

void CParticleResources::Load() {
    // A repeated call keeps the manager already held; the script is opened anew only after
    // Release.
    if (!resources_)
        resources_ = std::make_unique<qelResourceManager>(kResourceScript);
}

void CParticleResources::Release() {
    resources_.reset();
    FreeEntries();
}

void CParticleResources::ReleaseSprite(qelSprite*& sprite) {
    // Deleting null is allowed, so an empty slot needs no test, and nulling the caller's pointer
    // keeps a second call from deleting the sprite twice.
    delete sprite;
    sprite = nullptr;
}

void CParticleResources::FreeEntries() {
    for (qelSprite*& sprite : sprites)
        ReleaseSprite(sprite);
    // Emptying the vector lets the destructor run this again after Release and find nothing left
    // to free.
    sprites.clear();
}
