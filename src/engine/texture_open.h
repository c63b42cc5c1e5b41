// Opening a texture record for a picture that may not exist, with one read of its file.
#pragma once

#include "engine/qel.h"

// Opens (or shares) the texture record of an image file as Texture_Open does, reading the file once; a
// file that cannot be read gives null without posting an error of its own, so callers that probe for
// optional pictures need no separate existence check. With withPixels a new record also gets its CPU copy
// of the pixels from that one read (for a caller about to read them, a click mask say); the device
// texture is still made only when the texture is first drawn.
HTEXTURE Texture_OpenIfPresent(Qel* qel, const char* filename, bool mipmap = false, bool withPixels = false);

// A read-only lock of the whole texture (Texture_Lock(texture, true, 0, 0, 0, 0)) for a caller that builds a
// click mask of its own. When this lock is the first to read the picture's pixels, the engine makes its
// alpha mask from them on the way, and *alphaMask gets it: one bit per pixel of the image, rows laid end
// to end, the most significant bit first, made from exactly the pixels returned. Otherwise (the mask was
// made before and the pixels may have changed since, a compressed or render-target texture, an image
// smaller than its surface) *alphaMask is null.
const uint32_t* Texture_LockWithFreshMask(Qel* qel, HTEXTURE texture, const uint8_t** alphaMask);
