// The sprite-animation manager: definitions read at start-up, shared engine animations loaded on first
// use, and the playback state of each instance swapped into them around every advance and draw.
#include "media/animation_manager.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_animation.h"
#include "engine/qel_resource_manager.h"
#include "support/data_xml.h"

#include <tinyxml.h>

#include <tuple>

CAnimationManager g_AnimationManager;
bool g_animationReleaseInProgress = false;

namespace {

constexpr const char* kDefinitionsFile = "data/Scripts/Animations/Animations.xml";

std::string ChildTextOrEmpty(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

} // namespace

TAnimationDef::TAnimationDef() = default;
TAnimationDef::~TAnimationDef() = default;
TAnimationDef::TAnimationDef(TAnimationDef&&) noexcept = default;

bool TAnimationDef::LoadFile(const char* path) {
    if (!path || !*path)
        return false;
    TiXmlDocument document;
    if (!LoadXmlData(path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "Animation")
        return false;
    const TiXmlElement* resource = root->FirstChildElement("Resource");
    if (!resource || !resource->Attribute("path"))
        return false;
    resourceScript = resource->Attribute("path");
    for (const TiXmlElement* part = resource->FirstChildElement("part"); part;
         part = part->NextSiblingElement("part")) {
        std::string partName = ChildTextOrEmpty(part, "name");
        if (!partName.empty())
            parts.push_back(partName);
    }
    return !parts.empty();
}

bool TAnimationKey::operator<(const TAnimationKey& other) const {
    return std::tie(owner, id, definition) < std::tie(other.owner, other.id, other.definition);
}

CAnimationManager::~CAnimationManager() {
    ReleaseAll();
}

void CAnimationManager::LoadDefinitions() {
    ReadDefinitionsFile(kDefinitionsFile);
}

void CAnimationManager::ReadDefinitionsFile(const char* path) {
    definitions.clear();
    TiXmlDocument document;
    if (!LoadXmlData(path, document))
        return;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "Animations")
        return;
    for (const TiXmlElement* entry = root->FirstChildElement("Animation"); entry;
         entry = entry->NextSiblingElement("Animation")) {
        const std::string name = ChildTextOrEmpty(entry, "name");
        if (definitions.count(name))
            continue;
        TAnimationDef definition;
        if (!definition.LoadFile(ChildTextOrEmpty(entry, "path").c_str()))
            continue;
        definition.name = name;
        definitions.emplace(name, std::move(definition));
    }
}

void CAnimationManager::ReleaseAll() {
    for (auto& entry : definitions) {
        entry.second.partAnimations.clear();
        entry.second.resources.reset();
    }
    definitions.clear();
}

void CAnimationManager::Reset() {
    ReleaseAll();
    instances.clear();
    freeInstances.clear();
    ids.clear();
    nextId = 0;
    passEnded = false;
}

inline qelAnimation* CAnimationManager::PartAnimation(TAnimationDef* definition, int part) {
    if (!definition || !definition->resources || part < 0 ||
        part >= static_cast<int>(definition->parts.size()))
        return nullptr;
    // Every instance's advance and draw asks for its part: the animations looked up when the resources were
    // loaded (an entry per part) answer without a name lookup.
    return definition->partAnimations[static_cast<size_t>(part)];
}

TAnimationDef* CAnimationManager::AcquireDefinition(const char* name) {
    auto found = definitions.find(name);
    if (found == definitions.end())
        return nullptr;
    TAnimationDef& definition = found->second;
    if (definition.resources) {
        ++definition.useCount;
        return &definition;
    }
    definition.resources = std::make_unique<qelResourceManager>(definition.resourceScript.c_str());
    definition.partAnimations.clear();
    for (const std::string& part : definition.parts) {
        qelAnimation* animation = definition.resources->GetAnimation(part.c_str());
        definition.partAnimations.push_back(animation);
        if (!animation)
            continue;
        definition.textureRect[0] = animation->tx;
        definition.textureRect[1] = animation->ty;
        definition.textureRect[2] = animation->width;
        definition.textureRect[3] = animation->height;
        animation->Play();
    }
    definition.useCount = 1;
    return &definition;
}

int CAnimationManager::CreateAnimation(const char* name) {
    if (!name || !*name)
        return -1;
    TAnimationDef* definition = AcquireDefinition(name);
    if (!definition)
        return -1;
    const int id = nextId++;
    TAnimationKey key{this, id, definition};
    TAnimationIdEntry entry;
    entry.instance = CreateInstance(key);
    entry.key = key;
    ids[id] = entry;
    return id;
}

TAnimationInstance* CAnimationManager::CreateInstance(const TAnimationKey& key) {
    if (!key.definition || !key.owner)
        return nullptr;
    auto found = instances.find(key);
    if (found != instances.end())
        return &found->second;
    qelAnimation* first = PartAnimation(key.definition, 0);
    if (!first)
        return nullptr;
    first->Play();
    TAnimationInstance instance;
    instance.owner = key.owner;
    instance.definition = key.definition;
    instance.frameTimer = first->sinceLastFrame;
    instance.frame = first->current;
    instance.delay = first->delay;
    instance.part = (first->mode & QELANIM_REV) ? static_cast<int>(key.definition->parts.size()) - 1 : 0;
    instance.playing = false;
    return &instances.emplace(key, instance).first->second;
}

TAnimationIdEntry* CAnimationManager::GetInstanceEntry(int id) {
    return ids.Find(id);
}

void CAnimationManager::RestoreInstanceState(TAnimationInstance* instance, qelAnimation* animation,
                                             bool forDrawing) {
    if (instance->playing && !animation->playing)
        animation->Play();
    animation->sinceLastFrame = instance->frameTimer;
    instance->definition->currentPart = instance->part;
    // Only a draw shows the frame: an advance needs the frame's number, and sets the texture coordinates
    // itself when it steps to another frame.
    if (forDrawing)
        animation->SetFrame(instance->frame);
    else
        animation->SetFrameIndex(instance->frame);
    animation->delay = instance->delay;
}

void CAnimationManager::SaveInstanceState(TAnimationInstance* instance) {
    instance->part = instance->definition->currentPart;
    if (qelAnimation* animation = PartAnimation(instance->definition, instance->part))
        SaveInstanceState(instance, animation);
}

void CAnimationManager::SaveInstanceState(TAnimationInstance* instance, qelAnimation* animation) {
    instance->frameTimer = animation->sinceLastFrame;
    instance->frame = animation->current;
    instance->delay = animation->delay;
}

void CAnimationManager::AdvanceInstance(float dt, TAnimationDef* definition, qelAnimation* animation) {
    passEnded = false;
    animation->SetMode(animation->mode & ~QELANIM_REV, false);
    animation->Update(dt);
    const bool ended =
        (animation->current >= animation->frames - 1 && !animation->playing) || animation->looped;
    if (!ended) {
        passEnded = !animation->playing;
        return;
    }
    const int lastPart = static_cast<int>(definition->parts.size()) - 1;
    if (definition->currentPart < lastPart) {
        ++definition->currentPart;
        if (qelAnimation* next = PartAnimation(definition, definition->currentPart)) {
            next->Play();
            next->SetMode(animation->mode & ~QELANIM_REV, false);
            next->sinceLastFrame = -animation->sinceLastFrame;
        }
        return;
    }
    passEnded = true;
    qelAnimation* first = PartAnimation(definition, 0);
    if (!first || !(first->mode & QELANIM_LOOP))
        return;
    definition->currentPart = 0;
    first->Play();
    first->sinceLastFrame = -animation->sinceLastFrame;
    first->SetMode(first->mode & ~QELANIM_REV, false);
    first->Update(dt);
    EngineRef qel;
    first->delay = qel->Random_NextFloat(first->delayMin, first->delayMax);
}

void CAnimationManager::AdvanceInstanceState(TAnimationInstance* instance, float dt) {
    if (!instance->playing)
        return;
    // The part's animation is looked up once: restoring the instance makes it the definition's current part,
    // and only the advance may move on to another.
    const int part = instance->part;
    qelAnimation* animation = PartAnimation(instance->definition, part);
    if (!animation)
        return;
    // Most advances step no frame: they count down the instance's wait before its next pass (an idle chip's
    // animation waits seconds between passes) or add the frame time to the frame it shows. The state the
    // full advance would leave is written straight, without restoring, stepping and saving it through the
    // shared animation. Anything else (a stopped shared animation, a pass that looped, a frame to step or
    // to wrap, the first frame of a pass) takes the full advance.
    if (animation->playing && instance->frame >= 0 && instance->frame < animation->frames &&
        animation->HasFrameWidth()) [[likely]] {
        const float delay = instance->delay - dt;
        const bool waiting = delay > 0.0f;
        const float timer = instance->frameTimer + dt;
        if (waiting ? !animation->looped
                    : instance->frameTimer != -1.0f &&
                          (!(animation->speed > 0.0f) || !(timer >= animation->speed))) {
            animation->sinceLastFrame = waiting ? instance->frameTimer : timer;
            instance->definition->currentPart = part;
            animation->current = instance->frame;
            animation->mode &= ~QELANIM_REV;
            animation->delta = 1;
            animation->delay = delay;
            if (!waiting)
                animation->looped = false;
            instance->frameTimer = animation->sinceLastFrame;
            instance->delay = delay;
            passEnded = false;
            return;
        }
    }
    RestoreInstanceState(instance, animation, false);
    AdvanceInstance(dt, instance->definition, animation);
    if (instance->definition->currentPart == part) {
        instance->part = part;
        SaveInstanceState(instance, animation);
    } else {
        SaveInstanceState(instance);
    }
}

void CAnimationManager::AdvanceInstanceByKey(const TAnimationKey& key, float dt) {
    auto found = instances.find(key);
    if (found != instances.end())
        AdvanceInstanceState(&found->second, dt);
}

void CAnimationManager::UpdateAnimation(int id, float dt) {
    // The id's entry holds its instance (the instances keep their place), so the instance is not looked
    // up again by key: an animation on the screen is advanced every frame.
    if (TAnimationInstance* instance = FindInstance(id))
        AdvanceInstanceState(instance, dt);
}

namespace {

// The colour a draw gives every corner: white, with the alpha given (opaque without one).
inline uint32_t DrawColor(const float* alpha) {
    return alpha ? (static_cast<uint32_t>(static_cast<int>(*alpha) & 0xFF) << 24) | 0x00FFFFFFu : 0xFFFFFFFFu;
}

} // namespace

void CAnimationManager::DrawInstanceFrame(TAnimationInstance* instance, qelAnimation* animation, float x,
                                          float y, float rotation, float scale, const float* alpha) {
    animation->SetColor(DrawColor(alpha), -1);
    const float tx = animation->tx, ty = animation->ty, width = animation->width, height = animation->height;
    const float* rect = instance->definition->textureRect;
    // The instance's frame was just set, so a crop the size of the part's own frame would set the texture
    // coordinates it already has, before the draw and again after it: the frame is drawn as it stands.
    if (rect[2] == width && rect[3] == height && animation->frames > 0) {
        animation->RenderEx(x, y, rotation, scale, scale);
        return;
    }
    animation->SetTextureRect(rect[0], rect[1], rect[2], rect[3]);
    animation->width = rect[2];
    animation->height = rect[3];
    animation->RenderEx(x, y, rotation, scale, scale);
    animation->SetTextureRect(tx, ty, width, height);
    animation->width = width;
    animation->height = height;
}

void CAnimationManager::RenderAnimation(int id, float x, float y, float rotation, const float* scale,
                                        const float* alpha) {
    if (alpha && *alpha == 0.0f)
        return;
    TAnimationInstance* instance = FindInstance(id);
    if (!instance || !instance->playing)
        return;
    qelAnimation* animation = PartAnimation(instance->definition, instance->part);
    if (!animation) {
        // Nothing to draw; the instance still takes the definition's part as a draw always has.
        SaveInstanceState(instance);
        return;
    }
    // Most draws are of an instance whose shared animation plays and whose frame the animation has: the
    // instance's state is restored straight, and saving it back after the draw would write what it holds.
    // The frame is in range and the width lays frames out, so the frame is set without SetFrame's checks;
    // with the definition's crop the size of the part's own frame (as it nearly always is), the frame is
    // coloured and drawn as it stands.
    const int frame = instance->frame;
    if (animation->playing && frame >= 0 && frame < animation->frames && animation->HasFrameWidth())
        [[likely]] {
        TAnimationDef* definition = instance->definition;
        animation->sinceLastFrame = instance->frameTimer;
        definition->currentPart = instance->part;
        animation->ShowFrame(frame);
        animation->delay = instance->delay;
        const float drawScale = scale ? *scale : 1.0f;
        const float* rect = definition->textureRect;
        if (rect[2] == animation->width && rect[3] == animation->height) [[likely]] {
            const uint32_t color = DrawColor(alpha);
            for (qelVertex& vertex : animation->quad.v)
                vertex.col = color;
            if (rotation == 0.0f)
                animation->RenderUnturned(x, y, drawScale);
            else
                animation->RenderEx(x, y, rotation, drawScale, drawScale);
            return;
        }
        DrawInstanceFrame(instance, animation, x, y, rotation, drawScale, alpha);
        return;
    }
    RestoreInstanceState(instance, animation, true);
    DrawInstanceFrame(instance, animation, x, y, rotation, scale ? *scale : 1.0f, alpha);
    SaveInstanceState(instance, animation);
}

void CAnimationManager::StartInstance(TAnimationInstance* instance, bool start, bool rewind) {
    if (!PartAnimation(instance->definition, instance->part))
        return;
    if (!rewind && instance->playing == start)
        return;
    TAnimationDef* definition = instance->definition;
    definition->currentPart = 0;
    for (int part = 0; part < static_cast<int>(definition->parts.size()); ++part)
        if (qelAnimation* animation = PartAnimation(definition, part))
            animation->SetFrame(0);
    instance->playing = true;
    if (rewind) {
        instance->part = 0;
        instance->frame = 0;
    }
}

bool CAnimationManager::PlayAnimation(int id, bool start, bool rewind, bool hold) {
    // The id's entry holds its instance: it is started as found, not looked up again by id and by key
    // (chips start their looks again every pass, and new chips start several at once).
    TAnimationInstance* instance = FindInstance(id);
    if (!instance)
        return false;
    StartInstance(instance, start, rewind);
    if (hold) {
        instance->part = instance->definition->currentPart;
        qelAnimation* first = PartAnimation(instance->definition, 0);
        if (!first)
            return false;
        instance->delay = first->delay = 1.0f;
        instance->frameTimer = first->sinceLastFrame = 0.0f;
    }
    return true;
}

void CAnimationManager::StopAnimation(int id) {
    if (TAnimationInstance* instance = FindInstance(id)) {
        instance->part = 0;
        instance->frame = 0;
        instance->playing = false;
    }
}

void CAnimationManager::RewindAnimation(int id) {
    TAnimationInstance* instance = FindInstance(id);
    if (!instance)
        return;
    instance->part = 0;
    instance->frame = 0;
    if (qelAnimation* first = PartAnimation(instance->definition, 0))
        first->Play();
}

int CAnimationManager::SetAnimationLoop(int id, bool loop) {
    TAnimationInstance* instance = FindInstance(id);
    if (!instance)
        return 0;
    TAnimationDef* definition = instance->definition;
    for (int part = 0; part < static_cast<int>(definition->parts.size()); ++part)
        if (qelAnimation* animation = PartAnimation(definition, part))
            animation->SetMode(loop ? QELANIM_LOOP : QELANIM_FWD, true);
    return static_cast<int>(definition->parts.size());
}

void CAnimationManager::JumpToEnd(int id) {
    TAnimationInstance* instance = FindInstance(id);
    if (!instance || !instance->playing)
        return;
    instance->part = static_cast<int>(instance->definition->parts.size()) - 1;
    if (qelAnimation* animation = PartAnimation(instance->definition, instance->part)) {
        animation->SetFrame(animation->frames - 1);
        instance->frame = animation->current;
    }
}

bool CAnimationManager::IsAnimationPlaying(int id) {
    TAnimationInstance* instance = FindInstance(id);
    if (!instance)
        return false;
    qelAnimation* animation = PartAnimation(instance->definition, instance->part);
    return animation && animation->playing;
}

bool CAnimationManager::IsAnimationFinished(int id) {
    TAnimationInstance* instance = FindInstance(id);
    if (!instance)
        return true;
    if (instance->part != static_cast<int>(instance->definition->parts.size()) - 1)
        return false;
    qelAnimation* animation = PartAnimation(instance->definition, instance->part);
    return !animation || !animation->playing || animation->current == animation->frames - 1;
}

bool CAnimationManager::DeleteAnimation(int* id, bool freeResources) {
    if (!id || *id == -1)
        return false;
    TAnimationIdEntry* entry = ids.Find(*id);
    if (entry && entry->instance) {
        TAnimationDef* definition = entry->instance->definition;
        --definition->useCount;
        std::vector<int> collected;
        if ((freeResources || g_animationReleaseInProgress) && definition->useCount < 1) {
            ids.ForEach([&](int other, const TAnimationIdEntry& otherEntry) {
                if (other != *id && otherEntry.instance &&
                    otherEntry.instance->definition->resources == definition->resources)
                    collected.push_back(other);
            });
            definition->partAnimations.clear();
            definition->resources.reset();
        }
        instances.erase(entry->key);
        ids.Erase(*id);
        for (int other : collected) {
            TAnimationIdEntry* found = ids.Find(other);
            if (!found)
                continue;
            instances.erase(found->key);
            ids.Erase(other);
        }
    } else if (entry) {
        ids.Erase(*id);
    }
    *id = -1;
    return true;
}

qelAnimation* CAnimationManager::GetCurrentAnimation(int id, TAnimationDef** definition) {
    if (definition)
        *definition = nullptr;
    TAnimationInstance* instance = FindInstance(id);
    if (!instance)
        return nullptr;
    if (definition)
        *definition = instance->definition;
    return PartAnimation(instance->definition, instance->part);
}

qelAnimation* CAnimationManager::GetPartAnimation(const char* name, int part) {
    if (!name)
        return nullptr;
    auto found = definitions.find(name);
    if (found == definitions.end())
        return nullptr;
    return PartAnimation(&found->second, part);
}

qelAnimation* CAnimationManager::GetInstanceAnimation(const TAnimationKey& key) {
    auto found = instances.find(key);
    if (found == instances.end())
        return nullptr;
    return PartAnimation(found->second.definition, found->second.part);
}

void CAnimationManager::RemoveInstanceByKey(const TAnimationKey& key) {
    instances.erase(key);
    freeInstances.erase(key);
}

void CAnimationManager::UpdateFreeInstances(float dt) {
    for (auto& entry : freeInstances) {
        instances[entry.first] = entry.second;
        AdvanceInstanceByKey(entry.first, dt);
        entry.second = instances[entry.first];
    }
    RemoveFinishedFreeInstances();
}

void CAnimationManager::RemoveFinishedFreeInstances() {
    for (bool removed = true; removed;) {
        removed = false;
        for (auto& entry : freeInstances) {
            qelAnimation* animation = PartAnimation(entry.second.definition, entry.second.part);
            if (!animation || !animation->playing) {
                RemoveInstanceByKey(TAnimationKey(entry.first));
                removed = true;
                break;
            }
        }
    }
}

void CAnimationManager::RenderFreeInstances() {
    for (auto& entry : freeInstances) {
        TAnimationInstance& instance = instances[entry.first];
        instance = entry.second;
        if (!instance.playing)
            continue;
        qelAnimation* animation = PartAnimation(instance.definition, instance.part);
        if (!animation) {
            SaveInstanceState(&instance);
            continue;
        }
        RestoreInstanceState(&instance, animation, true);
        DrawInstanceFrame(&instance, animation, instance.x, instance.y, instance.rotation, 1.0f, nullptr);
        SaveInstanceState(&instance, animation);
    }
}

void CAnimationManager::ClearFreeInstances() {
    for (const auto& entry : freeInstances)
        instances.erase(entry.first);
    freeInstances.clear();
}
