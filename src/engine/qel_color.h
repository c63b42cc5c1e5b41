// Colour of four float channels and its packing into a 32-bit ARGB word.
#pragma once

#include <cstdint>

struct qelColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    qelColor() = default;
    qelColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    // Channels are truncated to bytes without clamping, so out-of-range values carry into neighbours.
    // A NaN channel counts as 0.
    uint32_t GetArgb() const;
};
