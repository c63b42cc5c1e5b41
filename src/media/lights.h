// Lights: sprites drawn over a scene with a flickering intensity and additive glow passes. The manager
// reads the declarations, makes placed lights by name, advances them every frame and keeps the frame's
// brightest intensity for the screen backdrop.
#pragma once

#include "engine/qel_vector.h"
#include "schemas/effects.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

class qelResourceManager;
class qelSprite;

struct TLightInstance {
    const TLightDesc* declaration = nullptr; // not owned
    qelVector position;
    uint32_t color = 0xFFFFFFFFu;
    qelSprite* sprite = nullptr; // from the lights' resources, not owned
    float pause = 2.0f;          // seconds until the next burst
    float intensity = 0.0f;
    int flashes = 0; // flashes left in the burst
    float riseSpeed = 100.0f;
    float fallSpeed = 50.0f;
    int phase = 0; // 0 rising, 1 falling, 2 holding
    float hold = 0.0f;

    void Update(float dt);
    void UpdateFlash(float dt);
    void Render();
};

class CLightsManager {
public:
    CLightsManager();
    ~CLightsManager();
    CLightsManager(const CLightsManager&) = delete;
    CLightsManager& operator=(const CLightsManager&) = delete;

    void Load();
    bool LoadDescriptions(const char* path);
    TLightInstance* CreateLight(const char* name, const qelVector* position);
    void DestroyLight(TLightInstance*& light);
    void Update(float dt);
    void ReleaseResources();

    float GetFrameMaxIntensity() const { return frameMaxIntensity_; }
    void NoteIntensity(float intensity);
    const std::map<std::string, TLightDesc>& Declarations() const { return declarations_; }
    const std::set<TLightInstance*>& Lights() const { return lights_; }
    qelResourceManager* Resources() const { return resources_.get(); }

    // For tests and shutdown: every light, declaration and resource gone.
    void Reset();

private:
    std::unique_ptr<qelResourceManager> resources_;
    std::map<std::string, TLightDesc> declarations_;
    std::set<TLightInstance*> lights_;
    float frameMaxIntensity_ = 0.0f;
};

extern CLightsManager g_lightsManager;
