// The engine's sprite-particle emitter and the description record its particle files hold.
#pragma once

#include "engine/qel_color.h"
#include "engine/qel_rect.h"
#include "engine/qel_vector.h"

#include <array>
#include <cstdint>

class Qel;
class qelSprite;

constexpr int MAX_PARTICLES = 500;
// Size of the description record in a particle file.
constexpr uint32_t PARTICLE_INFO_FILE_SIZE = 128;

struct qelParticleSystemInfo {
    qelSprite* sprite = nullptr; // in a file: ignored, replaced by the sprite given at loading
    int emission = 0;            // particles per second
    float lifetime = 0.0f;       // seconds of emission after firing; -1 until stopped
    float particleLifeMin = 0.0f;
    float particleLifeMax = 0.0f;
    float direction = 0.0f; // radians, 0 = up, clockwise on the screen
    float spread = 0.0f;
    bool relative = false; // add the emitter's direction of movement
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    float gravityMin = 0.0f;
    float gravityMax = 0.0f;
    float radialAccelMin = 0.0f;
    float radialAccelMax = 0.0f;
    float tangentialAccelMin = 0.0f;
    float tangentialAccelMax = 0.0f;
    float sizeStart = 0.0f;
    float sizeEnd = 0.0f;
    float sizeVar = 0.0f;
    float spinStart = 0.0f;
    float spinEnd = 0.0f;
    float spinVar = 0.0f;
    qelColor colorStart; // a negative red keeps the sprite's own colour and takes only the alpha
    qelColor colorEnd;
    float colorVar = 0.0f;
    float alphaVar = 0.0f;
};

struct qelParticle {
    qelVector location;
    qelVector velocity;
    float gravity = 0.0f;
    float radialAccel = 0.0f;
    float tangentialAccel = 0.0f;
    float spin = 0.0f;
    float spinDelta = 0.0f;
    float size = 0.0f;
    float sizeDelta = 0.0f;
    qelColor colour;
    qelColor colourDelta;
    float age = 0.0f;
    float terminalAge = 0.0f;
};

class qelParticleSystem {
public:
    // Reads the description from a particle file; a missing or short file leaves every setting 0.
    qelParticleSystem(const char* filename, qelSprite* sprite);
    explicit qelParticleSystem(const qelParticleSystemInfo* psi);
    qelParticleSystem(const qelParticleSystem& other);
    qelParticleSystem& operator=(const qelParticleSystem&) = delete;
    ~qelParticleSystem();

    void Update(float dt);
    void Fire();
    void FireAt(float x, float y);
    void Stop(bool killParticles = false);
    void MoveTo(float x, float y, bool moveParticles = false);
    // Draws the live particles; alpha 0..255 replaces each particle's alpha when given (-1: not given).
    void Render(int alpha = -1);
    qelRect* GetBoundingBox(qelRect* rect) const;

    qelParticleSystemInfo info;
    float age = -2.0f;
    float emissionResidue = 0.0f;
    qelVector prevLocation;
    qelVector location;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scale = 1.0f;
    int particlesAlive = 0;
    qelRect boundingBox;
    bool trackBoundingBox = false;
    std::array<qelParticle, MAX_PARTICLES> particles{};

private:
    Qel* qel;
};
