// Click masks of object states and the point-in-sprite test.
#include "support/pixel_mask.h"

#include "engine/engine_ref.h"
#include "engine/opaque_bits.h"
#include "engine/texture_open.h"

#include <algorithm>
#include <cstring>

bool BuildPixelMask(TPixelMask* state, const qelSprite* sprite) {
    if (!state)
        return false;
    if (state->maskBits)
        return true;
    if (!sprite || !sprite->quad.tex)
        return false;
    EngineRef qel;
    HTEXTURE tex = sprite->quad.tex;
    int texWidth = qel->Texture_GetWidth(&tex, false);
    int texHeight = qel->Texture_GetHeight(&tex, false);
    state->maskLeft = sprite->tx;
    state->maskTop = sprite->ty;
    state->maskRight = std::min(sprite->tx + sprite->width, static_cast<float>(texWidth));
    state->maskBottom = std::min(sprite->ty + sprite->height, static_cast<float>(texHeight));
    const uint8_t* engineMask = nullptr;
    const uint32_t* pixels = Texture_LockWithFreshMask(qel.Get(), tex, &engineMask);
    if (!pixels)
        return false;
    int left = std::max(0, static_cast<int>(state->maskLeft)),
        top = std::max(0, static_cast<int>(state->maskTop));
    int columns = std::max(0, static_cast<int>(state->maskRight) - left);
    int rows = std::max(0, static_cast<int>(state->maskBottom) - top);
    state->maskLeft = static_cast<float>(left);
    state->maskTop = static_cast<float>(top);
    state->maskBytes = (rows * columns + 7) / 8;
    state->maskBits = new uint8_t[state->maskBytes > 0 ? state->maskBytes : 1]();
    uint8_t* bits = state->maskBits;
    if (engineMask && left == 0 && top == 0 && columns == texWidth && rows == texHeight) {
        // The sprite is the whole picture, whose pixels the engine has just masked in the other bit
        // order: its mask is that one, byte for byte, without a second pass over the pixels.
        for (int i = 0; i < state->maskBytes; ++i)
            bits[i] = ReversedBits(engineMask[i]);
        qel->Texture_Unlock(tex);
        return true;
    }
    // Bit k is pixel k of the rectangle's rows laid end to end: whole bytes are made eight pixels at a
    // time, the bits before and after them one by one.
    auto setBit = [bits](size_t k, uint32_t pixel) {
        bits[k / 8] |= static_cast<uint8_t>(((pixel >> 24) != 0 ? 1u : 0u) << (k % 8));
    };
    size_t bit = 0;
    for (int r = top; r < top + rows; ++r) {
        const uint32_t* row = pixels + static_cast<size_t>(r) * texWidth + left;
        const size_t n = static_cast<size_t>(columns);
        size_t c = 0;
        for (; c < n && bit % 8 != 0; ++c, ++bit)
            setBit(bit, row[c]);
        for (; c + 16 <= n; c += 16, bit += 16)
            OpaqueBytesLsbFirst(row + c, bits + bit / 8);
        for (; c + 8 <= n; c += 8, bit += 8)
            bits[bit / 8] = OpaqueBitsLsbFirst(row + c);
        for (; c < n; ++c, ++bit)
            setBit(bit, row[c]);
    }
    qel->Texture_Unlock(tex);
    return true;
}

bool TestPixelMask(const TPixelMask* state, const qelVector& point) {
    if (!state || !state->maskBits)
        return false;
    int columns = static_cast<int>(state->maskRight) - static_cast<int>(state->maskLeft);
    int rows = static_cast<int>(state->maskBottom) - static_cast<int>(state->maskTop);
    if (point.x < 0.0f || point.y < 0.0f || point.x >= static_cast<float>(columns) ||
        point.y >= static_cast<float>(rows))
        return false;
    int k = columns * static_cast<int>(point.y) + static_cast<int>(point.x);
    int byte = k / 8;
    if (byte >= state->maskBytes)
        return false;
    return (state->maskBits[byte] >> (k % 8)) & 1;
}

void FreePixelMask(TPixelMask* state) {
    if (!state || !state->maskBits)
        return;
    delete[] state->maskBits;
    state->maskBits = nullptr;
}

bool TestSpritePixel(const qelSprite* sprite, const qelVector& point, float, float, bool boundsOnly) {
    if (!sprite || !sprite->quad.tex)
        return false;
    EngineRef qel;
    bool hit = qel->Texture_TestPixel(sprite->quad.tex, static_cast<int>(point.x), static_cast<int>(point.y),
                                      boundsOnly);
    return hit;
}
