// The effect file format (".ptc"): a small line-based text that describes the emitters of one effect.
// The format is documented in docs/particles.md; the reader refuses anything it does not understand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A value over a particle's life: keys at life shares 0..1, linear in between.
struct MP_ColorKey {
    float at = 0.0f;
    uint32_t rgb = 0xFFFFFF;
};
struct MP_AlphaKey {
    float at = 0.0f;
    float alpha = 255.0f;
};

// Everything an emitter needs from its file. Angles are degrees; 0 points along +x and 90 up the screen.
struct MP_EmitterDesc {
    std::string name;
    std::string texture; // image file of the emitter's one texture frame
    int frameWidth = 0;  // size of the frame in the atlas
    int frameHeight = 0;
    bool additive = true;       // additive glow, else alpha blending
    bool positionMode = true;   // particles follow the emitter when it is moved
    bool directionMode = false; // live particles turn with the emitter's direction
    float x = 0.0f, y = 0.0f;   // starting position
    float rate = 10.0f;         // particles per second while emitting
    float duration = 1.0f;      // seconds of one pass of the timeline
    float lifeMin = 1.0f, lifeMax = 1.0f;
    float speedMin = 0.0f, speedMax = 0.0f;
    float direction = 90.0f;
    float spread = 360.0f;
    float gravityX = 0.0f, gravityY = 0.0f; // pixels per second squared; +y is down the screen
    float sizeStart = 16.0f, sizeEnd = 16.0f;
    float spinMin = 0.0f, spinMax = 0.0f; // degrees per second
    float radius = 0.0f;                  // particles are born within this distance of the emitter
    int maxParticles = 1000;
    uint32_t seed = 1;
    std::vector<MP_ColorKey> colors; // at least one after a successful read
    std::vector<MP_AlphaKey> alphas;
};

// Reads an effect file held in memory. True with at least one emitter; false with a message naming the
// line at fault otherwise (out is then empty).
bool MP_ReadEffectFile(const void* data, size_t size, std::vector<MP_EmitterDesc>& out, std::string& error);
