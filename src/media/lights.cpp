// Light declarations, placed lights and their flicker cycle.
#include "media/lights.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "media/particle_support.h"
#include "media/particle_view.h"
#include "support/motion.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tinyxml.h>

// Reads light declarations from XML, places lights by name and drives each through random bursts
// of flashes. CreateLight ties a light to a declaration and a sprite, so LoadDescriptions has to
// come first. Each frame Update clears the brightest intensity, and every flashing light reports
// its own back through this global object. Render then draws the sprite with the colour the last
// update left.
CLightsManager g_lightsManager;

namespace {

constexpr const char* kDescriptions = "data/Scripts/Lighting/Descritpion.xml";

// The bounds are kept as text in the declaration; atof turns text that is not a number into 0.
float PauseBetweenBursts(const TLightDesc& desc) {
    return EffectRandomFloat(static_cast<float>(std::atof(desc.Param1.c_str())),
                             static_cast<float>(std::atof(desc.Param2.c_str())));
}

// Glow passes drawn for one light each frame.
constexpr int kMaxEmission = 16;

// Keeps the numbers of a light file inside their ranges, with a log line for each one that was not: the
// peak intensity is the light's alpha, and every glow pass is one more draw of its sprite per frame.
void BoundLightDeclaration(const std::string& name, TLightDesc& desc) {
    if (desc.MaxLightDensity < 0 || desc.MaxLightDensity > 255) {
        EffectLog("Light \"%s\": MaxLightDensity %s is outside 0 to 255 and is bounded", name.c_str(),
                  std::to_string(desc.MaxLightDensity).c_str());
        // The intensity is later shifted into the top byte of a colour. Unbounded, a peak of 300
        // (0x12C) would lose its high bit there and show as alpha 44.
        desc.MaxLightDensity = std::clamp(desc.MaxLightDensity, 0, 255);
    }
    if (desc.Emission < 0 || desc.Emission > kMaxEmission) {
        EffectLog("Light \"%s\": Emission %s is outside 0 to 16 and is bounded", name.c_str(),
                  std::to_string(desc.Emission).c_str());
        desc.Emission = std::clamp(desc.Emission, 0, kMaxEmission);
    }
}

} // namespace

CLightsManager::CLightsManager() = default;

CLightsManager::~CLightsManager() {
    for (TLightInstance* light : lights_)
        delete light;
    // The resource manager's textures belong to the engine, which is gone by now: let them go unreleased.
    (void)resources_.release();
}

void CLightsManager::Load() {
    LoadDescriptions(kDescriptions);
}

// The old declarations go first, so a false return leaves the catalogue empty. A light file that
// cannot be read or has another root is skipped and the result is still true; of two entries with
// one name, the later wins.
bool CLightsManager::LoadDescriptions(const char* path) {
    declarations_.clear();
    TiXmlDocument document;
    if (!path || !LoadEffectXml(path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (root->ValueStr() != "LightsManager")
        return false;
    TLightManagerDesc catalogue;
    ReadXmlStruct(*root, catalogue);
    resources_ = std::make_unique<qelResourceManager>(catalogue.Resources.c_str());
    for (const TLightManagerData& entry : catalogue.Lights) {
        TiXmlDocument file;
        if (!LoadEffectXml(entry.path, file) || file.RootElement()->ValueStr() != "Light")
            continue;
        TLightDesc desc;
        if (ReadXmlStruct(*file.RootElement(), desc)) {
            BoundLightDeclaration(entry.name, desc);
            declarations_[entry.name] = desc;
        }
    }
    return true;
}

TLightInstance* CLightsManager::CreateLight(const char* name, const qelVector* position) {
    if (!name)
        return nullptr;
    auto found = declarations_.find(name);
    if (found == declarations_.end())
        return nullptr;
    auto* light = new TLightInstance();
    // Points into the map node, which stays in place while other names are added but ends when the
    // map is cleared. The declaration therefore has to outlive the light.
    light->declaration = &found->second;
    light->sprite = resources_ ? resources_->GetSprite(found->second.Sprite.c_str()) : nullptr;
    if (position)
        light->position = *position;
    // A new light starts dark and waits a random pause, so lights placed together need not flash
    // in step.
    light->pause = PauseBetweenBursts(found->second);
    lights_.insert(light);
    return light;
}

void CLightsManager::DestroyLight(TLightInstance*& light) {
    if (!light)
        return;
    lights_.erase(light);
    delete light;
    light = nullptr;
}

void CLightsManager::Update(float dt) {
    // Cleared before the loop because NoteIntensity only ever raises the value; otherwise one
    // bright flash would hold the maximum for good.
    frameMaxIntensity_ = 0.0f;
    for (TLightInstance* light : lights_)
        if (light->declaration && light->declaration->Ability == 0)
            light->UpdateFlash(dt);
}

void CLightsManager::ReleaseResources() {
    resources_.reset();
}

void CLightsManager::NoteIntensity(float intensity) {
    frameMaxIntensity_ = std::max(frameMaxIntensity_, intensity);
}

// Lights go before the declarations and sprites they point to.
void CLightsManager::Reset() {
    for (TLightInstance* light : lights_)
        delete light;
    lights_.clear();
    declarations_.clear();
    ReleaseResources();
    frameMaxIntensity_ = 0.0f;
}

void TLightInstance::Update(float dt) {
    if (declaration && declaration->Ability == 0)
        UpdateFlash(dt);
}

// One burst is one to three flashes, each passing through phases 0 rise, 2 hold and 1 fall. With a
// peak of 200 and two flashes, the light rises to 200, holds, drops to 150, rises to 200 again,
// holds, and fades to 0 at 300 a second in about 0.67 s. The dt argument times only the pause and
// the hold; the movements are not given it.
void TLightInstance::UpdateFlash(float dt) {
    if (!declaration)
        return;
    const float peak = static_cast<float>(declaration->MaxLightDensity);
    if (flashes <= 0) {
        pause -= dt;
        if (pause <= 0.0f) {
            // The pause after this burst is drawn now, and starts counting down once flashes is
            // back to 0.
            pause = PauseBetweenBursts(*declaration);
            intensity = 0.0f;
            riseSpeed = EffectRandomFloat(1700.0f, 2000.0f);
            fallSpeed = EffectRandomFloat(300.0f, 300.0f);
            flashes = EffectRandomInt(1, 3);
        }
    } else if (phase == 0) {
        if (!MoveFloatTowards(&intensity, peak, riseSpeed)) {
            phase = 2;
            hold = EffectRandomFloat(0.1f, 0.3f);
        }
    } else if (phase == 2) {
        hold -= dt;
        if (hold <= 0.0f)
            phase = 1;
    } else if (phase == 1) {
        // Only the last flash fades out fully. The earlier ones dip by 50 at the quick rise speed,
        // and the lower bound keeps a peak under 50 from aiming below 0.
        const bool moving = flashes > 1
                                ? MoveFloatTowards(&intensity, std::max(peak - 50.0f, 0.0f), riseSpeed)
                                : MoveFloatTowards(&intensity, 0.0f, fallSpeed);
        if (!moving) {
            --flashes;
            phase = 0;
        }
    }
    // White with the intensity as alpha: 200 gives 0xC8FFFFFF.
    color = static_cast<uint32_t>(static_cast<int>(intensity)) << 24 | 0xFFFFFFu;
    g_lightsManager.NoteIntensity(intensity);
}

void TLightInstance::Render() {
    if (!declaration || !sprite)
        return;
    TEffectGlow glow;
    glow.passes = declaration->Emission;
    // Glow is cut at an intensity of 15 or less. A light whose Ability is not 0 never flashes, so
    // it keeps its initial opaque white and draws with a glow alpha of 0.
    glow.alpha = intensity > 15.0f ? intensity : 0.0f;
    glow.rgb = color;
    uint32_t drawColor = color;
    EffectView().DrawSpriteEx(sprite, position.x, position.y, 0.0f, 1.0f, 0.0f, &drawColor, &glow);
}
