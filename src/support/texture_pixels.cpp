// Colour keys, brightening and region shading over 32-bit ARGB pixels.
#include "support/texture_pixels.h"

#include "engine/engine_ref.h"

#include <algorithm>
#include <vector>

namespace {

int ToByte(float fraction) {
    if (fraction >= 1.0f)
        return 255;
    if (fraction <= 0.0f)
        return 0;
    return static_cast<int>(fraction * 255.0f + 0.5f);
}

float Fraction(uint32_t color, int shift) {
    return static_cast<float>((color >> shift) & 0xFF) / 255.0f;
}

uint32_t Pack(float a, float r, float g, float b) {
    return static_cast<uint32_t>(ToByte(a)) << 24 | static_cast<uint32_t>(ToByte(r)) << 16 |
           static_cast<uint32_t>(ToByte(g)) << 8 | static_cast<uint32_t>(ToByte(b));
}

// The mask pixel at a column and row, 0 where the mask has none.
uint32_t MaskAt(const uint32_t* mask, int column, int row, int pitch, int rows) {
    if (!mask || column < 0 || column >= pitch || row < 0 || row >= rows)
        return 0;
    return mask[static_cast<size_t>(row) * pitch + column];
}

} // namespace

void ApplyColorKey(HTEXTURE* texture, float r, float g, float b) {
    if (!texture || !*texture)
        return;
    EngineRef qel;
    int width = qel->Texture_GetWidth(texture, true);
    int height = qel->Texture_GetHeight(texture, true);
    uint32_t* pixels = qel->Texture_Lock(*texture, false, 0, 0, width, height);
    if (pixels) {
        const float factor = 1.0f / 255.0f;
        for (int i = 0; i < width * height; ++i) {
            uint32_t p = pixels[i];
            if (static_cast<float>((p >> 16) & 0xFF) * factor == r &&
                static_cast<float>((p >> 8) & 0xFF) * factor == g &&
                static_cast<float>(p & 0xFF) * factor == b)
                pixels[i] = 0;
        }
        qel->Texture_Unlock(*texture);
    }
}

HTEXTURE GetQelTextureFromMemory(const void* data, uint32_t size, qelImageInfo* info, const char* name) {
    if (!data)
        return nullptr;
    EngineRef qel;
    HTEXTURE tex = qel->Texture_CreateFromMemory(data, size, info, name);
    return tex;
}

void BrightenColor(uint32_t* color, float amount) {
    if (!color || (*color >> 24) == 0)
        return;
    uint32_t c = *color;
    *color =
        Pack(Fraction(c, 24), Fraction(c, 16) + amount, Fraction(c, 8) + amount, Fraction(c, 0) + amount);
}

namespace {

// What the shading adds, as tables by the mask byte that gives the amount and the channel byte it is added
// to: each entry is the byte BrightenColor gives for that channel and amount, worked out once. A region is
// shaded pixel by pixel, and the float sum and rounding per channel was most of its cost.
struct TShadeTables {
    // The light pass: the amount 1 - m, m the mask's red.
    uint8_t light[256][256];
    // The bevel: the amount (1 - m) + 0.2 on the side that faces the light, its negative on the other; m
    // the mask's alpha.
    uint8_t raise[256][256];
    uint8_t lower[256][256];
    // An alpha byte below 0.01 as a fraction, and one above it.
    bool faint[256];
    bool solid[256];
    TShadeTables() {
        for (uint32_t m = 0; m < 256; ++m) {
            const float fraction = Fraction(m, 0);
            faint[m] = fraction < 0.01f;
            solid[m] = fraction > 0.01f;
            const float lightAmount = 1.0f - fraction;
            const float raiseAmount = (1.0f - fraction) + 0.2f;
            const float lowerAmount = -((1.0f - fraction) + 0.2f);
            for (uint32_t c = 0; c < 256; ++c) {
                light[m][c] = Brightened(c, lightAmount);
                raise[m][c] = Brightened(c, raiseAmount);
                lower[m][c] = Brightened(c, lowerAmount);
            }
        }
    }
    // The byte BrightenColor makes of a channel byte, read from the blue channel of an opaque colour.
    static uint8_t Brightened(uint32_t channel, float amount) {
        uint32_t color = 0xFF000000u | channel;
        BrightenColor(&color, amount);
        return static_cast<uint8_t>(color & 0xFF);
    }
};

const TShadeTables& ShadeTables() {
    static const TShadeTables tables;
    return tables;
}

// BrightenColor by a table row: the colour channels looked up, the alpha kept; alpha 0 stays as it is.
inline void BrightenBy(uint32_t& color, const uint8_t* row) {
    if ((color >> 24) == 0)
        return;
    color = (color & 0xFF000000u) | static_cast<uint32_t>(row[(color >> 16) & 0xFF]) << 16 |
            static_cast<uint32_t>(row[(color >> 8) & 0xFF]) << 8 | row[color & 0xFF];
}

} // namespace

void ShadeRegionPixels(uint32_t* pixels, int width, int height, const uint32_t* mask, int x0, int y0,
                       int maskPitch, int maskHeight) {
    if (!pixels || width <= 0 || height <= 0)
        return;
    const TShadeTables& t = ShadeTables();
    // The shading is a light pass over the upper half, where the mask is dark, and a bevel along the
    // region's edges. The bevel is defined as a walk column by column in which each pixel takes the mask's
    // red as its alpha as it is passed (alpha 0 stays 0): a pixel's neighbours before it in the walk are
    // seen with their new alphas, those after it with their old ones, and the changes land on a copy of the
    // pixels in the walk's order. Both alphas of every pixel are known beforehand, so each pixel gathers the
    // changes that land on it, in the order the walk makes them, and the pixels are shaded in place, row by
    // row. The alpha planes have a border of two empty pixels.
    const int pw = width + 4;
    std::vector<uint8_t> oldAlpha(static_cast<size_t>(pw) * (height + 4), 0);
    std::vector<uint8_t> newAlpha(oldAlpha.size(), 0);
    // A region that lies inside the mask reads the mask's rows straight; one that reaches past it, pixel by
    // pixel with 0 outside.
    const bool inside = mask && x0 >= 0 && y0 >= 0 && x0 + width <= maskPitch && y0 + height <= maskHeight;
    std::vector<uint32_t> edgeRow(inside ? 0 : static_cast<size_t>(width));
    auto maskRow = [&](int y) -> const uint32_t* {
        if (inside)
            return mask + static_cast<size_t>(y + y0) * maskPitch + x0;
        for (int x = 0; x < width; ++x)
            edgeRow[static_cast<size_t>(x)] = MaskAt(mask, x + x0, y + y0, maskPitch, maskHeight);
        return edgeRow.data();
    };
    for (int y = 0; y < height; ++y) {
        const uint32_t* in = pixels + static_cast<size_t>(y) * width;
        const uint32_t* masks = maskRow(y);
        const size_t row = static_cast<size_t>(y + 2) * pw + 2;
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = in[x] >> 24;
            oldAlpha[row + x] = static_cast<uint8_t>(alpha);
            if (alpha != 0)
                newAlpha[row + x] = static_cast<uint8_t>(masks[x] >> 16);
        }
    }
    const size_t up = 2 * static_cast<size_t>(pw);
    for (int y = 0; y < height; ++y) {
        uint32_t* line = pixels + static_cast<size_t>(y) * width;
        const uint32_t* masks = maskRow(y);
        const size_t row = static_cast<size_t>(y + 2) * pw + 2;
        const bool upper = y <= height / 2;
        for (int x = 0; x < width; ++x) {
            uint32_t& p = line[x];
            // Neither pass changes a pixel of alpha 0.
            if ((p >> 24) == 0)
                continue;
            const uint32_t m = masks[x];
            if (upper)
                BrightenBy(p, t.light[(m >> 16) & 0xFF]);
            const size_t at = row + x;
            // From the pixel on the left, from the one above, from the one below, from the one on the right:
            // the order in which the walk reaches them.
            const bool solidHere = t.solid[oldAlpha[at]], solidNew = t.solid[newAlpha[at]];
            if (solidHere && x > 0 && t.faint[newAlpha[at - 2]])
                BrightenBy(p, t.raise[m >> 24]);
            if (solidHere && y > 0 && t.faint[newAlpha[at - up]])
                BrightenBy(p, t.raise[m >> 24]);
            if (solidNew && y + 1 < height && t.faint[oldAlpha[at + up]])
                BrightenBy(p, t.lower[m >> 24]);
            if (solidNew && x + 1 < width && t.faint[oldAlpha[at + 2]])
                BrightenBy(p, t.lower[m >> 24]);
        }
    }
}
