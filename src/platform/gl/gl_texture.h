// A texture of the render device as OpenGL holds it: the files of the device share it, the engine sees only
// the handle.
#pragma once

#include <GL/gl.h>

namespace platform {

struct GlTexture {
    GLuint id = 0;
    bool mipmapped = false;
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
    // Holds the bytes of 32-bit ARGB words as they lie in memory (B, G, R, A) and swaps red and blue when
    // sampled; see UploadFormat.
    bool swizzled = false;
};

} // namespace platform
