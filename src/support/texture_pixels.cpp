// Colour keys, brightening and region shading over 32-bit ARGB pixels.
#include "support/texture_pixels.h"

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

float Fraction(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; }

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
    Qel* qel = CreateEngine(QEL_VERSION);
    int width = qel->Texture_GetWidth(texture, true);
    int height = qel->Texture_GetHeight(texture, true);
    uint32_t* pixels = qel->Texture_Lock(*texture, false, 0, 0, width, height);
    if (pixels) {
        const float factor = 1.0f / 255.0f;
        for (int i = 0; i < width * height; ++i) {
            uint32_t p = pixels[i];
            if (static_cast<float>((p >> 16) & 0xFF) * factor == r && static_cast<float>((p >> 8) & 0xFF) * factor == g &&
                static_cast<float>(p & 0xFF) * factor == b)
                pixels[i] = 0;
        }
        qel->Texture_Unlock(*texture);
    }
    qel->Release();
}

HTEXTURE GetQelTextureFromMemory(const void* data, uint32_t size, qelImageInfo* info, const char* name) {
    if (!data)
        return nullptr;
    Qel* qel = CreateEngine(QEL_VERSION);
    HTEXTURE tex = qel->Texture_CreateFromMemory(data, size, info, name);
    qel->Release();
    return tex;
}

void BrightenColor(uint32_t* color, float amount) {
    if (!color || (*color >> 24) == 0)
        return;
    uint32_t c = *color;
    *color = Pack(Fraction(c, 24), Fraction(c, 16) + amount, Fraction(c, 8) + amount, Fraction(c, 0) + amount);
}

void ShadeRegionPixels(uint32_t* pixels, int width, int height, const uint32_t* mask, int x0, int y0, int maskPitch,
                       int maskHeight) {
    if (!pixels || width <= 0 || height <= 0)
        return;
    auto at = [&](int x, int y) -> uint32_t& { return pixels[static_cast<size_t>(y) * width + x]; };
    // Light pass: the upper half is lightened where the mask is dark.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            uint32_t& p = at(x, y);
            p = Pack(Fraction(p, 24), Fraction(p, 16), Fraction(p, 8), Fraction(p, 0));
            if ((p >> 24) != 0 && y <= height / 2)
                BrightenColor(&p, 1.0f - Fraction(MaskAt(mask, x + x0, y + y0, maskPitch, maskHeight), 16));
        }
    std::vector<uint32_t> work(pixels, pixels + static_cast<size_t>(width) * height);
    auto alphaOf = [&](int x, int y) {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : Fraction(at(x, y), 24);
    };
    auto maskAlpha = [&](int column, int row) {
        return Fraction(MaskAt(mask, column, row, maskPitch, maskHeight), 24);
    };
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            uint32_t& p = at(x, y);
            if ((p >> 24) != 0) {
                uint32_t red = (MaskAt(mask, x + x0, y + y0, maskPitch, maskHeight) >> 16) & 0xFF;
                p = (p & 0x00FFFFFFu) | red << 24;
            }
            float left = alphaOf(x - 1, y), right = alphaOf(x + 1, y), up = alphaOf(x, y - 1),
                  down = alphaOf(x, y + 1);
            int mx = x + x0, my = y + y0;
            float mLeft = maskAlpha(mx - 1, my), mRight = maskAlpha(mx + 1, my), mUp = maskAlpha(mx, my - 1),
                  mDown = maskAlpha(mx, my + 1);
            if (left < 0.01f && right > 0.01f)
                BrightenColor(&work[static_cast<size_t>(y) * width + x + 1], (1.0f - mRight) + 0.2f);
            if (up < 0.01f && down > 0.01f)
                BrightenColor(&work[static_cast<size_t>(y + 1) * width + x], (1.0f - mDown) + 0.2f);
            if (right < 0.01f && left > 0.01f)
                BrightenColor(&work[static_cast<size_t>(y) * width + x - 1], -((1.0f - mLeft) + 0.2f));
            if (down < 0.01f && up > 0.01f)
                BrightenColor(&work[static_cast<size_t>(y - 1) * width + x], -((1.0f - mUp) + 0.2f));
        }
    std::copy(work.begin(), work.end(), pixels);
}
