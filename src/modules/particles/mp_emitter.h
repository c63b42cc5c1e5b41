// One emitter: its settings from the effect file and its live particles, simulated on the CPU from a
// random generator of its own, so a given seed always gives the same particles.
#pragma once

#include "modules/particles/effect_file.h"
#include "modules/particles/magic.h"

#include <cstdint>
#include <memory>
#include <vector>

class MP_Atlas;

struct MP_Particle {
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float age = 0.0f, life = 1.0f;
    float rotation = 0.0f, spin = 0.0f; // degrees, degrees per second
};

class MP_Emitter {
public:
    MP_Emitter(HM_EMITTER handle, std::shared_ptr<const MP_EmitterDesc> desc);
    // A copy with a new handle: same settings, position, modes, state and particles; its own generator.
    MP_Emitter(HM_EMITTER handle, const MP_Emitter& other);

    HM_EMITTER GetEmitter() const { return handle_; }
    const MP_EmitterDesc& GetDesc() const { return *desc_; }

    int GetState() const { return state_; }
    // 0 stops at once (the particles vanish), 1 runs (from the start of the timeline when stopped),
    // 2 interrupts (no new particles; the live ones die out).
    void SetState(int state);

    // Advances by ms milliseconds when running or interrupted; the state becomes 0 once nothing is
    // left to emit and the last particle has died. True while the emitter is still active.
    bool Update(double ms);

    void GetPosition(MAGIC_POSITION* position) const;
    // Moves the emitter; the live particles move with it when the position mode is on.
    void Move(const MAGIC_POSITION& position);
    // Moves the emitter and leaves the live particles behind.
    void MoveWithTail(const MAGIC_POSITION& position);
    bool GetPositionMode() const { return positionMode_; }
    void SetPositionMode(bool on) { positionMode_ = on; }
    bool GetDirectionMode() const { return directionMode_; }
    void SetDirectionMode(bool on) { directionMode_ = on; }

    // Emission direction in degrees (0 along +x, 90 up the screen); with the direction mode on, live
    // particles turn with it.
    float GetDirection() const { return direction_; }
    void SetDirection(float degrees);

    float GetScale() const { return scale_; }
    void SetScale(float scale) { scale_ = scale; }
    int GetLoopMode() const { return loopMode_; }
    void SetLoopMode(int mode) { loopMode_ = mode; }
    void SetRandomSeed(uint32_t seed) { random_ = seed ? seed : 1u; }

    std::vector<MP_Particle>& Particles() { return particles_; }
    const std::vector<MP_Particle>& Particles() const { return particles_; }
    // Size and ARGB colour of a particle at its age, at the emitter's scale.
    float ParticleSize(const MP_Particle& p) const;
    uint32_t ParticleColor(const MP_Particle& p) const;
    // Both at once, from one reading of the particle's share of its life.
    void ParticleLook(const MP_Particle& p, float* size, uint32_t* color) const;

    // The atlas frame the emitter draws with: page and rectangle in texture coordinates.
    void SetFrame(MP_Atlas* page, float u0, float v0, float u1, float v1);
    bool HasFrame() const { return page_ != nullptr; }
    // Draws the live particles through the atlas page.
    void Render(const int* alphaLimit) const;

private:
    float Random(); // 0..1
    // Size and colour at share t of a particle's life.
    float SizeAt(float t) const;
    uint32_t ColorAt(float t) const;
    float Between(float lo, float hi) { return lo + (hi - lo) * Random(); }
    void Emit(int count, float fromX, float fromY);

    HM_EMITTER handle_;
    std::shared_ptr<const MP_EmitterDesc> desc_;
    std::vector<MP_Particle> particles_;
    int state_ = MAGIC_STATE_STOP;
    float x_ = 0.0f, y_ = 0.0f;
    float lastX_ = 0.0f, lastY_ = 0.0f; // where the last update left the emitter: new particles trail from it
    float time_ = 0.0f;                 // seconds into the current pass of the timeline
    float residue_ = 0.0f;              // fraction of a particle owed by the emission rate
    bool emitting_ = true;
    bool positionMode_ = true;
    bool directionMode_ = false;
    float direction_ = 90.0f;
    float scale_ = 1.0f;
    int loopMode_ = 1;
    uint32_t random_ = 1;
    MP_Atlas* page_ = nullptr;
    float u0_ = 0.0f, v0_ = 0.0f, u1_ = 1.0f, v1_ = 1.0f;
};
