// A loaded object description: the record read from its file plus the run-time pieces that every object
// of the description shares (loaded sprites, click masks, lights, movies, videos, emitters, timers).
#pragma once

#include "schemas/scene_objects.h"
#include "support/pixel_mask.h"
#include "world/anim_bind_plan.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAVIObject;
class CVarlinMovie;
struct TLightInstance;

// Wait and fire timers of one entry of a state's further particle effects.
struct TParticleTimers {
    float wait = 0.0f;
    float fire = 0.0f;
};

// The shared run-time record of one state.
struct TStateRuntime {
    qelSprite* sprite_effect_ptr = nullptr;
    TPixelMask mask;
    float maskHotX = 0.0f;
    float maskHotY = 0.0f;
    TLightInstance* light = nullptr;
    CVarlinMovie* translate_movie = nullptr;
    CVarlinMovie* movie = nullptr;
    CVarlinMovie* mode_param_movie = nullptr;
    CVarlinMovie* click_anim_movie = nullptr;
    CAVIObject* translate_video = nullptr;
    CAVIObject* mode_param_video = nullptr;
    int particle_emitter = -1;
    int trans_particle_emitter = -1;
    float wait_countdown = 1.0e10f;
    // Set once the mask was looked for, so files are not searched again every frame.
    bool maskTried = false;
    bool hide_on_hint = false;
    std::vector<TParticleTimers> particle_timers;
};

// Counts every change of the loaded sprites, masks and bindings of descriptions, so that objects can keep
// what their hit test needs until one of them changes.
extern uint64_t g_worldMaskStamp;

struct TObjectDesc : THidingObjectDesc {
    TObjectDesc() = default;
    TObjectDesc(const TObjectDesc&) = delete;
    TObjectDesc& operator=(const TObjectDesc&) = delete;
    ~TObjectDesc();

    // The run-time record of state i (grown to the state list on demand); null outside the list.
    TStateRuntime* Runtime(int i);
    // Frees every mask (the sprites belong to the sprite cache and the resources).
    void FreeMasks();

    // Set while LoadObjectStateSprites runs.
    bool loading = false;
    qelSprite* left_gui_norm_ptr = nullptr;
    qelSprite* left_gui_back_ptr = nullptr;
    int load_marker = 0;
    // Objects bound to the description; the shared state media are released with the last of them.
    int users = 0;
    std::vector<TStateRuntime> runtime;
    // What the animation bindings make, worked out on first use (AnimBindPlanOf).
    std::unique_ptr<TAnimBindPlan> bind_plan;
};

// Reads one object file (through the file layer) into the description; true when the result is accepted:
// a non-empty "name" and a "sprite" or an "animation". False for an empty or unsafe path or a missing file.
bool LoadObjectFile(const std::string& path, THidingObjectDesc& desc);
