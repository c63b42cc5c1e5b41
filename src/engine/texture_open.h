// Opening a texture record for a picture that may not exist, with one read of its file.
#pragma once

#include "engine/qel.h"

// Opens (or shares) the texture record of an image file as Texture_Open does, reading the file once; a
// file that cannot be read gives null without posting an error of its own, so callers that probe for
// optional pictures need no separate existence check. With withPixels a new record also gets its CPU copy
// of the pixels from that one read (for a caller about to read them, a click mask say); the device
// texture is still made only when the texture is first drawn.
HTEXTURE Texture_OpenIfPresent(Qel* qel, const char* filename, bool mipmap = false, bool withPixels = false);
