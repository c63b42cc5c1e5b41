// Sprite-particle systems: loading the description record, emitting, moving and drawing particles.
#include "engine/qel_particle_system.h"

#include "engine/qel.h"
#include "engine/qel_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kHalfPi = 1.5707964f;

float ReadFloatAt(const unsigned char* data, size_t offset) {
    uint32_t bits = data[offset] | (data[offset + 1] << 8) | (data[offset + 2] << 16) |
                    (static_cast<uint32_t>(data[offset + 3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int32_t ReadIntAt(const unsigned char* data, size_t offset) {
    uint32_t bits = data[offset] | (data[offset + 1] << 8) | (data[offset + 2] << 16) |
                    (static_cast<uint32_t>(data[offset + 3]) << 24);
    return static_cast<int32_t>(bits);
}

// Bounds of a colour channel read from a file: far beyond any visible value, well inside the range of
// the integers the colours are packed through.
constexpr float kColourBound = 1024.0f;

// A value from a file that becomes a time or a blend factor: anything but a number counts as 0.
float FiniteOr0(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// A colour channel from a file: NaN counts as 0, anything else is held within the colour bound.
float BoundedChannel(float value) {
    if (std::isnan(value))
        return 0.0f;
    return std::clamp(value, -kColourBound, kColourBound);
}

qelColor BoundedColour(float r, float g, float b, float a) {
    return qelColor(BoundedChannel(r), BoundedChannel(g), BoundedChannel(b), BoundedChannel(a));
}

// The record as stored in a particle file: little-endian fields at fixed offsets. Values that end up in
// colour packing (lives, colours, their variations) are bounded here.
void DecodeInfo(const unsigned char* d, qelParticleSystemInfo* info) {
    info->emission = ReadIntAt(d, 4);
    info->lifetime = ReadFloatAt(d, 8);
    info->particleLifeMin = FiniteOr0(ReadFloatAt(d, 12));
    info->particleLifeMax = FiniteOr0(ReadFloatAt(d, 16));
    info->direction = ReadFloatAt(d, 20);
    info->spread = ReadFloatAt(d, 24);
    info->relative = d[28] != 0;
    info->speedMin = ReadFloatAt(d, 32);
    info->speedMax = ReadFloatAt(d, 36);
    info->gravityMin = ReadFloatAt(d, 40);
    info->gravityMax = ReadFloatAt(d, 44);
    info->radialAccelMin = ReadFloatAt(d, 48);
    info->radialAccelMax = ReadFloatAt(d, 52);
    info->tangentialAccelMin = ReadFloatAt(d, 56);
    info->tangentialAccelMax = ReadFloatAt(d, 60);
    info->sizeStart = ReadFloatAt(d, 64);
    info->sizeEnd = ReadFloatAt(d, 68);
    info->sizeVar = ReadFloatAt(d, 72);
    info->spinStart = ReadFloatAt(d, 76);
    info->spinEnd = ReadFloatAt(d, 80);
    info->spinVar = ReadFloatAt(d, 84);
    info->colorStart =
        BoundedColour(ReadFloatAt(d, 88), ReadFloatAt(d, 92), ReadFloatAt(d, 96), ReadFloatAt(d, 100));
    info->colorEnd =
        BoundedColour(ReadFloatAt(d, 104), ReadFloatAt(d, 108), ReadFloatAt(d, 112), ReadFloatAt(d, 116));
    info->colorVar = FiniteOr0(ReadFloatAt(d, 120));
    info->alphaVar = FiniteOr0(ReadFloatAt(d, 124));
}

// Truncates toward zero into the byte range of a colour channel's integer (out-of-range values wrap).
uint32_t TruncByte(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

} // namespace

qelParticleSystem::qelParticleSystem(const char* filename, qelSprite* sprite)
    : qel(CreateEngine(QEL_VERSION)) {
    uint32_t size = 0;
    void* data = filename ? qel->Resource_ReadFile(filename, &size) : nullptr;
    // A file shorter than the record describes nothing: the system keeps every setting 0.
    if (data && size >= PARTICLE_INFO_FILE_SIZE)
        DecodeInfo(static_cast<const unsigned char*>(data), &info);
    if (data)
        qel->Resource_FreeFile(data);
    info.sprite = sprite;
}

qelParticleSystem::qelParticleSystem(const qelParticleSystemInfo* psi) : qel(CreateEngine(QEL_VERSION)) {
    if (psi)
        info = *psi;
}

qelParticleSystem::qelParticleSystem(const qelParticleSystem& other)
    : info(other.info), age(other.age), emissionResidue(other.emissionResidue),
      prevLocation(other.prevLocation), location(other.location), offsetX(other.offsetX),
      offsetY(other.offsetY), scale(other.scale), particlesAlive(other.particlesAlive),
      boundingBox(other.boundingBox), trackBoundingBox(other.trackBoundingBox), particles(other.particles),
      qel(CreateEngine(QEL_VERSION)) {}

qelParticleSystem::~qelParticleSystem() {
    if (qel)
        qel->Release();
}

void qelParticleSystem::Update(float dt) {
    if (age >= 0.0f) {
        age += dt;
        if (age >= info.lifetime)
            age = -2.0f;
    }

    if (trackBoundingBox)
        boundingBox.Clear();

    for (int i = 0; i < particlesAlive;) {
        qelParticle& p = particles[i];
        p.age += dt;
        if (p.age >= p.terminalAge) {
            --particlesAlive;
            p = particles[particlesAlive];
            continue;
        }

        qelVector a = p.location - location;
        a.Normalize();
        const float accelX = a.x * p.radialAccel + -a.y * p.tangentialAccel;
        const float accelY = a.y * p.radialAccel + a.x * p.tangentialAccel;
        p.velocity.x += accelX * dt;
        p.velocity.y += accelY * dt;
        p.velocity.y += p.gravity * dt;
        p.location.x += p.velocity.x * dt;
        p.location.y += p.velocity.y * dt;

        p.spin += p.spinDelta * dt;
        p.size += p.sizeDelta * dt;
        p.colour.r += p.colourDelta.r * dt;
        p.colour.g += p.colourDelta.g * dt;
        p.colour.b += p.colourDelta.b * dt;
        p.colour.a += p.colourDelta.a * dt;

        if (trackBoundingBox)
            boundingBox.Encapsulate(p.location.x, p.location.y);
        ++i;
    }

    if (age != -2.0f) {
        const float needed = static_cast<float>(info.emission) * dt + emissionResidue;
        int created = 0;
        if (needed > -2147483648.0f && needed < 2147483648.0f) {
            created = static_cast<int>(needed);
            emissionResidue = needed - static_cast<float>(created);
        } else {
            // Far more than can live at once (or no number at all): fill up to the limit, carry nothing.
            created = needed > 0.0f ? MAX_PARTICLES : 0;
            emissionResidue = 0.0f;
        }

        for (int n = 0; n < created && particlesAlive < MAX_PARTICLES; ++n) {
            qelParticle& p = particles[particlesAlive];
            // The order of the random draws is part of the effect: the same seed gives the same particles.
            p.age = 0.0f;
            p.terminalAge = qel->Random_NextFloat(info.particleLifeMin, info.particleLifeMax);

            const float along = qel->Random_NextFloat(0.0f, 1.0f);
            p.location.x = prevLocation.x + (location.x - prevLocation.x) * along;
            p.location.y = prevLocation.y + (location.y - prevLocation.y) * along;
            p.location.x += qel->Random_NextFloat(-2.0f, 2.0f);
            p.location.y += qel->Random_NextFloat(-2.0f, 2.0f);

            float angle =
                info.direction - kHalfPi + qel->Random_NextFloat(0.0f, info.spread) - info.spread / 2.0f;
            if (info.relative)
                angle += (prevLocation - location).Angle() + kHalfPi;
            const float speed = qel->Random_NextFloat(info.speedMin, info.speedMax);
            p.velocity.x = std::cos(angle) * speed;
            p.velocity.y = std::sin(angle) * speed;

            p.gravity = qel->Random_NextFloat(info.gravityMin, info.gravityMax);
            p.radialAccel = qel->Random_NextFloat(info.radialAccelMin, info.radialAccelMax);
            p.tangentialAccel = qel->Random_NextFloat(info.tangentialAccelMin, info.tangentialAccelMax);

            p.size = qel->Random_NextFloat(info.sizeStart,
                                           info.sizeStart + (info.sizeEnd - info.sizeStart) * info.sizeVar);
            // A particle without a life dies at the next update before it moves: it changes nothing, and
            // no division by its life makes infinite or undefined rates.
            const bool lives = p.terminalAge > 0.0f;
            p.sizeDelta = lives ? (info.sizeEnd - p.size) / p.terminalAge : 0.0f;

            p.spin = qel->Random_NextFloat(info.spinStart,
                                           info.spinStart + (info.spinEnd - info.spinStart) * info.spinVar);
            p.spinDelta = lives ? (info.spinEnd - p.spin) / p.terminalAge : 0.0f;

            const qelColor& cs = info.colorStart;
            const qelColor& ce = info.colorEnd;
            p.colour.r = qel->Random_NextFloat(cs.r, cs.r + (ce.r - cs.r) * info.colorVar);
            p.colour.g = qel->Random_NextFloat(cs.g, cs.g + (ce.g - cs.g) * info.colorVar);
            p.colour.b = qel->Random_NextFloat(cs.b, cs.b + (ce.b - cs.b) * info.colorVar);
            p.colour.a = qel->Random_NextFloat(cs.a, cs.a + (ce.a - cs.a) * info.alphaVar);

            if (lives) {
                p.colourDelta.r = (ce.r - p.colour.r) / p.terminalAge;
                p.colourDelta.g = (ce.g - p.colour.g) / p.terminalAge;
                p.colourDelta.b = (ce.b - p.colour.b) / p.terminalAge;
                p.colourDelta.a = (ce.a - p.colour.a) / p.terminalAge;
            } else {
                p.colourDelta = qelColor();
            }

            if (trackBoundingBox)
                boundingBox.Encapsulate(p.location.x, p.location.y);
            ++particlesAlive;
        }
    }

    prevLocation = location;
}

void qelParticleSystem::Fire() {
    age = info.lifetime == -1.0f ? -1.0f : 0.0f;
}

void qelParticleSystem::FireAt(float x, float y) {
    Stop(false);
    location = qelVector(x, y);
    prevLocation = location;
    Fire();
}

void qelParticleSystem::Stop(bool killParticles) {
    age = -2.0f;
    if (killParticles) {
        particlesAlive = 0;
        boundingBox.Clear();
    }
}

void qelParticleSystem::MoveTo(float x, float y, bool moveParticles) {
    if (moveParticles) {
        const float dx = x - location.x;
        const float dy = y - location.y;
        for (int i = 0; i < particlesAlive; ++i) {
            particles[i].location.x += dx;
            particles[i].location.y += dy;
        }
        prevLocation.x += dx;
        prevLocation.y += dy;
    } else if (age == -2.0f) {
        prevLocation = qelVector(x, y);
    } else {
        prevLocation = location;
    }
    location = qelVector(x, y);
}

void qelParticleSystem::Render(int alpha) {
    qelSprite* sprite = info.sprite;
    // A system whose block names no existing sprite has nothing to draw with.
    if (!sprite)
        return;
    const uint32_t saved = sprite->quad.v[0].col;
    for (int i = 0; i < particlesAlive; ++i) {
        const qelParticle& p = particles[i];
        uint32_t col;
        if (info.colorStart.r < 0.0f)
            col = (sprite->quad.v[0].col & 0x00FFFFFFu) | (TruncByte(p.colour.a * 255.0f) << 24);
        else
            col = p.colour.GetArgb();
        if (alpha >= 0)
            col = (col & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
        sprite->SetColor(col, -1);
        sprite->RenderEx(offsetX + p.location.x * scale, offsetY + p.location.y * scale, p.age * p.spin,
                         p.size * scale, 0.0f);
    }
    sprite->SetColor(saved, -1);
}

qelRect* qelParticleSystem::GetBoundingBox(qelRect* rect) const {
    if (!rect)
        return rect;
    *rect = boundingBox;
    rect->x1 *= scale;
    rect->y1 *= scale;
    rect->x2 *= scale;
    rect->y2 *= scale;
    return rect;
}
