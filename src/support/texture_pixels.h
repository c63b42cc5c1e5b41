// Software pixel operations on engine textures: colour keys, brightening and the shading of cut-out regions.
#pragma once

#include "engine/qel.h"

#include <cstdint>

// Makes every pixel of the colour (r, g, b as fractions of 255) transparent black.
void ApplyColorKey(HTEXTURE* texture, float r, float g, float b);
HTEXTURE GetQelTextureFromMemory(const void* data, uint32_t size, qelImageInfo* info, const char* name);
// Adds amount to red, green and blue (as fractions); colours of alpha 0 stay as they are.
void BrightenColor(uint32_t* color, float amount);
// Lights the upper half of a region where its mask is dark and bevels its edges.
void ShadeRegionPixels(uint32_t* pixels, int width, int height, const uint32_t* mask, int x0, int y0,
                       int maskPitch, int maskHeight);
