// Pixel-exact hit testing: the 1-bit click mask of an object state and the point-in-sprite test.
#pragma once

#include "engine/qel_sprite.h"
#include "engine/qel_vector.h"

#include <cstdint>

// The click-mask fields an object state carries. The mask covers the texture rectangle
// [maskLeft, maskRight) x [maskTop, maskBottom) in texture pixels, one bit per pixel, least significant bit
// first, rows one after the other without padding.
struct TPixelMask {
    uint8_t* maskBits = nullptr;
    float maskLeft = 0.0f;
    float maskTop = 0.0f;
    float maskRight = 0.0f;
    float maskBottom = 0.0f;
    int maskBytes = 0;
};

// Builds the mask once from the alpha of the sprite's texture rectangle; true when a mask exists afterwards.
bool BuildPixelMask(TPixelMask* state, const qelSprite* sprite);
// Whether the bit at a point given in the sprite's own pixels (0, 0 = its top-left texel) is set.
bool TestPixelMask(const TPixelMask* state, const qelVector& point);
void FreePixelMask(TPixelMask* state);
// The engine's per-texture alpha test at a point in texture pixels; the two floats are not used.
bool TestSpritePixel(const qelSprite* sprite, const qelVector& point, float unused1, float unused2,
                     bool boundsOnly);
