// OpenGL 3.3 core implementation of the render device.
#include "platform/gl/render_device.h"

#include "platform/gl/gl_texture.h"
#include "platform/sdl_window_handle.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstring>
#include <vector>

namespace platform {

namespace {

// How long a present waits at most for the frame before it to be drawn (a lost device never blocks).
constexpr GLuint64 kFrameFenceWaitNs = 1000000000;

// The fixed pipeline the engine draws with: colour = texture x or + vertex colour, alpha = texture x
// vertex alpha, and texels of alpha 0 never reach the target.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uMatrix;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    vColor = aColor;
    vTexCoord = aTexCoord;
}
)";

// Fragment shaders by colour operation (multiply, add) and alpha test. Texels of alpha 0 change neither
// colour nor alpha under either blend, so the test (which costs the rasteriser its fast path) is only
// needed while depth is tested or written.
// Variant i defines COLOR_ADD when bit 1 is set and ALPHA_TEST when bit 2 is set.
const char* const kFragmentShader = R"(
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vTexCoord);
#ifdef COLOR_ADD
    vec4 c = vec4(min(t.rgb + vColor.rgb, vec3(1.0)), t.a * vColor.a);
#else
    vec4 c = t * vColor;
#endif
#ifdef ALPHA_TEST
    if (c.a < 0.5 / 255.0)
        discard;
#endif
    fragColor = c;
}
)";

std::string FragmentShaderVariant(int variant) {
    std::string source = "#version 330 core\n";
    if (variant & 1)
        source += "#define COLOR_ADD\n";
    if (variant & 2)
        source += "#define ALPHA_TEST\n";
    return source + kFragmentShader;
}

GLuint CompileShader(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        if (error)
            *error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// OpenGL's rows come bottom-up: turns height rows of width pixels the other way up.
void FlipRows(uint32_t* pixels, int width, int height) {
    std::vector<uint32_t> row(width);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), pixels + static_cast<size_t>(top) * width, width * 4u);
        std::memcpy(pixels + static_cast<size_t>(top) * width, pixels + static_cast<size_t>(bottom) * width,
                    width * 4u);
        std::memcpy(pixels + static_cast<size_t>(bottom) * width, row.data(), width * 4u);
    }
}

// The format in which a texture's texels are uploaded and read as 32-bit ARGB words. Textures filled from
// our CPU copies store the words' bytes (B, G, R, A) unchanged, uploaded as if they were R, G, B, A, and
// sample with red and blue swapped: the software renderer keeps R, G, B, A storage and would otherwise
// convert every texel of every upload. Render targets are written by drawing, so they hold true R, G, B,
// A and are uploaded and read as B, G, R, A like the screen. Either way the same bytes go in and come out.
GLenum UploadFormat(const GlTexture* texture) {
    return texture->swizzled ? GL_RGBA : GL_BGRA;
}

void Multiply(const float a[16], const float b[16], float out[16]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

} // namespace

std::unique_ptr<RenderDevice> RenderDevice::Create(void* sdlWindow, std::string* error) {
    if (!sdlWindow) {
        if (error)
            *error = "no window";
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(SdlWindowOf(sdlWindow));
    if (!context) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->window_ = sdlWindow;
    device->context_ = context;
    // The new context is current here until set-up ends, as if the device lock were held.
    device->mutex_.lock();
    device->lockDepth_ = 1;
    struct SetupLock {
        RenderDevice* device;
        ~SetupLock() { device->Unlock(); }
    } setupLock{device.get()};

    GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs)
        return nullptr;
    for (int i = 0; i < 4; ++i) {
        GLuint fs = CompileShader(GL_FRAGMENT_SHADER, FragmentShaderVariant(i).c_str(), error);
        if (!fs) {
            glDeleteShader(vs);
            return nullptr;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        device->programs_[i] = program;
        if (!linked) {
            if (error)
                *error = "shader link failed";
            glDeleteShader(vs);
            return nullptr;
        }
        glUseProgram(program);
        device->matrixLocations_[i] = glGetUniformLocation(program, "uMatrix");
        glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    }
    glDeleteShader(vs);
    device->program_ = 0;
    device->UseProgram();

    // Drawing without a texture samples opaque white, so the vertex colour shows unchanged.
    glGenTextures(1, &device->whiteTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, device->whiteTexture_);
    const uint32_t white = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    glGenSamplers(1, &device->sampler_);
    glSamplerParameteri(device->sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(device->sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindSampler(0, device->sampler_);
    device->linear_ = false;
    device->SetLinearFilter(true);

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    device->SetRenderTarget(nullptr);
    return device;
}

RenderDevice::~RenderDevice() {
    mutex_.lock();
    ++lockDepth_;
    SDL_GL_MakeCurrent(SdlWindowOf(window_), static_cast<SDL_GLContext>(context_));
    DestroyBuffers();
    if (keptBuffer_)
        glDeleteBuffers(1, &keptBuffer_);
    if (frameFence_)
        glDeleteSync(static_cast<GLsync>(frameFence_));
    if (sampler_)
        glDeleteSamplers(1, &sampler_);
    if (whiteTexture_)
        glDeleteTextures(1, &whiteTexture_);
    for (GLuint program : programs_)
        if (program)
            glDeleteProgram(program);
    SDL_GL_MakeCurrent(SdlWindowOf(window_), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    --lockDepth_;
    mutex_.unlock();
}

void RenderDevice::Lock() {
    const std::thread::id self = std::this_thread::get_id();
    // Another thread says so before it waits, so that the keeper lets the context go at its next unlock.
    const bool other = keeper_.load() != self;
    if (other)
        ++othersWaiting_;
    mutex_.lock();
    // The context is still current on the keeper since its last call; anyone else waits until the keeper
    // has let it go (the lock is given up while waiting, so the keeper can come and do so).
    if (lockDepth_ == 0 && !(keeperHolds_ && keeper_.load() == self)) {
        while (keeperHolds_)
            released_.wait(mutex_);
        SDL_GL_MakeCurrent(SdlWindowOf(window_), static_cast<SDL_GLContext>(context_));
        keeperHolds_ = keeper_.load() == self;
    }
    ++lockDepth_;
    if (other)
        --othersWaiting_;
}

void RenderDevice::Unlock() {
    // The context is let go at the outermost unlock, so that whichever thread takes the lock next can
    // make it current; the keeper holds on to it unless the device is shared or another thread waits.
    if (--lockDepth_ == 0) {
        const bool keep = keeperHolds_ && sharing_ == 0 && othersWaiting_.load() == 0 &&
                          keeper_.load() == std::this_thread::get_id();
        if (!keep)
            ReleaseContext();
    }
    mutex_.unlock();
}

void RenderDevice::ReleaseContext() {
    SDL_GL_MakeCurrent(SdlWindowOf(window_), nullptr);
    keeperHolds_ = false;
    released_.notify_all();
}

void RenderDevice::KeepContextOnThisThread(bool keep) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    const std::thread::id self = std::this_thread::get_id();
    if (keep) {
        keeper_ = self;
        return;
    }
    if (keeper_.load() != self)
        return;
    keeper_ = std::thread::id();
    if (keeperHolds_ && lockDepth_ == 0)
        ReleaseContext();
}

void RenderDevice::BeginSharing() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    ++sharing_;
    if (keeperHolds_ && lockDepth_ == 0 && keeper_.load() == std::this_thread::get_id())
        ReleaseContext();
}

void RenderDevice::EndSharing() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (sharing_ > 0)
        --sharing_;
}

std::string RenderDevice::Describe() {
    RenderDeviceLock lock(this);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

GlTexture* RenderDevice::CreateTexture(int width, int height, bool mipmap, const uint32_t* pixels) {
    return NewTexture(width, height, mipmap, pixels, true);
}

GlTexture* RenderDevice::NewTexture(int width, int height, bool mipmap, const uint32_t* pixels,
                                    bool swizzled) {
    if (width <= 0 || height <= 0)
        return nullptr;
    RenderDeviceLock lock(this);
    auto* texture = new GlTexture;
    texture->width = width;
    texture->height = height;
    texture->swizzled = swizzled;
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, UploadFormat(texture), GL_UNSIGNED_BYTE,
                 pixels);
    if (pixels)
        texelsUploaded_ += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (swizzled) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    }
    if (mipmap && pixels) {
        ApplyPixelsDiscarded(false);
        glGenerateMipmap(GL_TEXTURE_2D);
        texture->mipmapped = true;
    } else
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture->id);
        delete texture;
        texture = nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->id : whiteTexture_);
    return texture;
}

GlTexture* RenderDevice::CreateRenderTarget(int width, int height) {
    RenderDeviceLock lock(this);
    GlTexture* texture = NewTexture(width, height, false, nullptr, false);
    if (!texture)
        return nullptr;
    glGenFramebuffers(1, &texture->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, texture->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->id, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        ApplyPixelsDiscarded(false);
        GlScissor(false, 0, 0, 0, 0);
        GlClearColor(0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->framebuffer : 0);
    ApplyScissor();
    if (!complete) {
        DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

void RenderDevice::DestroyTexture(GlTexture* texture) {
    if (!texture)
        return;
    RenderDeviceLock lock(this);
    if (texture == texture_)
        SetTexture(nullptr);
    if (texture == target_)
        SetRenderTarget(nullptr);
    if (texture->framebuffer)
        glDeleteFramebuffers(1, &texture->framebuffer);
    glDeleteTextures(1, &texture->id);
    delete texture;
}

int RenderDevice::TextureWidth(const GlTexture* texture) const {
    return texture ? texture->width : 0;
}
int RenderDevice::TextureHeight(const GlTexture* texture) const {
    return texture ? texture->height : 0;
}

void RenderDevice::UploadTexture(GlTexture* texture, int x, int y, int width, int height,
                                 const uint32_t* pixels, int pitch) {
    if (!texture || !pixels || width <= 0 || height <= 0)
        return;
    RenderDeviceLock lock(this);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, UploadFormat(texture), GL_UNSIGNED_BYTE, pixels);
    texelsUploaded_ += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Only a texture made with its mipmaps has levels above 0 (the others are limited to level 0).
    if (texture->mipmapped) {
        ApplyPixelsDiscarded(false);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->id : whiteTexture_);
}

bool RenderDevice::ReadTexture(GlTexture* texture, uint32_t* out) {
    if (!texture || !out)
        return false;
    RenderDeviceLock lock(this);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glGetTexImage(GL_TEXTURE_2D, 0, UploadFormat(texture), GL_UNSIGNED_BYTE, out);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->id : whiteTexture_);
    return glGetError() == GL_NO_ERROR;
}

bool RenderDevice::CreateBuffers() {
    RenderDeviceLock lock(this);
    DestroyBuffers();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, kMaxVertices * sizeof(DeviceVertex), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DeviceVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DeviceVertex),
                          reinterpret_cast<void*>(offsetof(DeviceVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(DeviceVertex),
                          reinterpret_cast<void*>(offsetof(DeviceVertex, u)));
    std::vector<uint16_t> indices(kMaxQuads * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        auto n = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[q * 6];
        i[0] = n;
        i[1] = static_cast<uint16_t>(n + 1);
        i[2] = static_cast<uint16_t>(n + 2);
        i[3] = static_cast<uint16_t>(n + 2);
        i[4] = static_cast<uint16_t>(n + 3);
        i[5] = n;
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
    return glGetError() == GL_NO_ERROR;
}

void RenderDevice::DestroyBuffers() {
    RenderDeviceLock lock(this);
    if (vao_) {
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vao_);
    }
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (ibo_)
        glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

bool RenderDevice::SetRenderTarget(GlTexture* target) {
    RenderDeviceLock lock(this);
    if (target && !target->framebuffer)
        return false;
    target_ = target;
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : 0);
    if (!target) {
        ComputePictureRect();
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
    }
    ApplyViewport();
    ApplyMatrix();
    ApplyScissor();
    return glGetError() == GL_NO_ERROR;
}

void RenderDevice::SetTransform(const float view[16], float projWidth, float projHeight) {
    RenderDeviceLock lock(this);
    std::memcpy(view_, view, sizeof view_);
    projWidth_ = projWidth > 0.0f ? projWidth : 1.0f;
    projHeight_ = projHeight > 0.0f ? projHeight : 1.0f;
    ApplyMatrix();
}

void RenderDevice::ApplyMatrix() {
    // Pixel space to clip space. Render targets are drawn upside down in OpenGL's bottom-up rows, so
    // that their first row in memory is the top of the picture, like every uploaded texture.
    float flip = target_ ? 1.0f : -1.0f;
    const float projection[16] = {2.0f / projWidth_,
                                  0,
                                  0,
                                  0,
                                  0,
                                  flip * 2.0f / projHeight_,
                                  0,
                                  0,
                                  0,
                                  0,
                                  2.0f,
                                  0,
                                  -1.0f,
                                  -flip,
                                  -1.0f,
                                  1.0f};
    float matrix[16];
    Multiply(view_, projection, matrix);
    // The program in use holds matrix_ (a program taken into use is given it): an unchanged matrix is
    // not sent again, which would have the renderer take the program's constants anew at the next draw.
    if (std::memcmp(matrix_, matrix, sizeof matrix_) == 0 && programUsed_)
        return;
    std::memcpy(matrix_, matrix, sizeof matrix_);
    glUniformMatrix4fv(matrixLocations_[program_], 1, GL_FALSE, matrix_);
}

void RenderDevice::UseProgram() {
    int program = (colorAdd_ ? 1 : 0) | (depthWrite_ || depthTest_ ? 2 : 0);
    if (program == program_ && programUsed_)
        return;
    program_ = program;
    programUsed_ = true;
    glUseProgram(programs_[program]);
    glUniformMatrix4fv(matrixLocations_[program], 1, GL_FALSE, matrix_);
}

void RenderDevice::SetClip(int x, int y, int width, int height) {
    RenderDeviceLock lock(this);
    clipX_ = x;
    clipY_ = y;
    clipH_ = height > 0 ? height : 0;
    clipW_ = width > 0 ? width : 0;
    clipOn_ = true;
    ApplyScissor();
}

void RenderDevice::ResetClip() {
    RenderDeviceLock lock(this);
    clipOn_ = false;
    ApplyScissor();
}

void RenderDevice::ApplyScissor() {
    if (target_) {
        GlScissor(clipOn_, clipX_, clipY_, clipW_, clipH_);
        return;
    }
    // On the screen the clip rectangle is in picture pixels: scaled into the picture's place in the
    // drawable; without one, a letterboxed picture still keeps its bars untouched.
    bool letterboxed = pictureRectW_ != drawableW_ || pictureRectH_ != drawableH_;
    if (!clipOn_ && !letterboxed) {
        GlScissor(false, 0, 0, 0, 0);
        return;
    }
    int x0 = pictureX_, y0 = pictureY_, x1 = pictureX_ + pictureRectW_, y1 = pictureY_ + pictureRectH_;
    if (clipOn_) {
        long long pw = pictureW_ ? pictureW_ : drawableW_, ph = pictureH_ ? pictureH_ : drawableH_;
        if (pw <= 0 || ph <= 0)
            pw = ph = 1;
        x0 = pictureX_ + static_cast<int>(clipX_ * static_cast<long long>(pictureRectW_) / pw);
        x1 = pictureX_ + static_cast<int>((clipX_ + static_cast<long long>(clipW_)) * pictureRectW_ / pw);
        y0 = pictureY_ + static_cast<int>(clipY_ * static_cast<long long>(pictureRectH_) / ph);
        y1 = pictureY_ + static_cast<int>((clipY_ + static_cast<long long>(clipH_)) * pictureRectH_ / ph);
    }
    GlScissor(true, x0, drawableH_ - y1, x1 - x0 > 0 ? x1 - x0 : 0, y1 - y0 > 0 ? y1 - y0 : 0);
}

void RenderDevice::SetTexture(GlTexture* texture) {
    RenderDeviceLock lock(this);
    texture_ = texture;
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id : whiteTexture_);
    ApplyFilter();
}

void RenderDevice::ApplyFilter() {
    // Mip levels are sampled only where a texture has them, which keeps the rasteriser's fast path for the
    // rest.
    GLint min = GL_NEAREST;
    if (texture_ && texture_->mipmapped)
        min = linear_ ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (linear_)
        min = GL_LINEAR;
    if (min != samplerMin_) {
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, min);
        samplerMin_ = min;
    }
    GLint mag = linear_ ? GL_LINEAR : GL_NEAREST;
    if (mag != samplerMag_) {
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, mag);
        samplerMag_ = mag;
    }
}

void RenderDevice::SetColorAdd(bool add) {
    RenderDeviceLock lock(this);
    colorAdd_ = add;
    UseProgram();
}

void RenderDevice::SetAlphaBlend(bool blend) {
    RenderDeviceLock lock(this);
    additive_ = !blend;
    glBlendFunc(GL_SRC_ALPHA, blend ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
}

void RenderDevice::SetDepthWrite(bool write) {
    RenderDeviceLock lock(this);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    depthWrite_ = write;
    UseProgram();
}

void RenderDevice::SetDepthTest(bool test) {
    RenderDeviceLock lock(this);
    if (test)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    depthTest_ = test;
    UseProgram();
}

void RenderDevice::SetLinearFilter(bool linear) {
    RenderDeviceLock lock(this);
    if (linear == linear_)
        return;
    linear_ = linear;
    ApplyFilter();
}

void RenderDevice::SetSwapInterval(bool waitForDisplay) {
    RenderDeviceLock lock(this);
    SDL_GL_SetSwapInterval(waitForDisplay ? 1 : 0); // may be refused (offscreen): not an error
}

void RenderDevice::SetPixelsDiscarded(bool discarded) {
    RenderDeviceLock lock(this);
    // Set on the context at the next clear or draw: a run of discarded frames leaves it on between them.
    pixelsDiscarded_ = discarded;
}

void RenderDevice::Clear(uint32_t argb, bool depth) {
    RenderDeviceLock lock(this);
    ApplyPixelsDiscarded(pixelsDiscarded_);
    GlClearColor(argb);
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    GLboolean depthMask = GL_FALSE;
    if (depth) {
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (recordedCalls_)
        RecordCall(0, 0, argb, nullptr);
    glClear(bits);
    if (depth)
        glDepthMask(depthMask);
}

void RenderDevice::Draw(int kind, const DeviceVertex* vertices, int primitives) {
    if (!vertices || primitives <= 0)
        return;
    int count = primitives * kind;
    if (count > kMaxVertices)
        return;
    RenderDeviceLock lock(this);
    if (recordedCalls_)
        RecordCall(kind, primitives, 0, vertices);
    ApplyPixelsDiscarded(pixelsDiscarded_);
    // The vertex buffer stays bound from its making: nothing else binds an array buffer on this context.
    // A new store of the batch's own size, filled at once: a store of the largest batch's size, made for
    // every batch, was cleared whole by the software renderer each time (about a fifth of a frame's time).
    glBufferData(GL_ARRAY_BUFFER, count * sizeof(DeviceVertex), vertices, GL_STREAM_DRAW);
    switch (kind) {
    case 4:
        glDrawElements(GL_TRIANGLES, primitives * 6, GL_UNSIGNED_SHORT, nullptr);
        break;
    case 3:
        glDrawArrays(GL_TRIANGLES, 0, count);
        break;
    case 2:
        glDrawArrays(GL_LINES, 0, count);
        break;
    default:
        return;
    }
    ++drawCalls_;
    if (recorded_)
        recorded_->push_back(primitives);
}

void RenderDevice::RecordCall(int kind, int primitives, uint32_t clearColor, const DeviceVertex* vertices) {
    DeviceCall call;
    call.kind = kind;
    call.primitives = primitives;
    call.clearColor = clearColor;
    call.texture = texture_ ? texture_->id : whiteTexture_;
    call.framebuffer = target_ ? target_->framebuffer : 0;
    if (target_) {
        call.targetWidth = target_->width;
        call.targetHeight = target_->height;
    } else {
        call.targetWidth = drawableW_;
        call.targetHeight = drawableH_;
    }
    call.additive = additive_;
    call.colorAdd = colorAdd_;
    call.scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, call.scissorBox);
    glGetIntegerv(GL_VIEWPORT, call.viewport);
    std::memcpy(call.matrix, matrix_, sizeof call.matrix);
    if (vertices)
        call.vertices.assign(vertices, vertices + static_cast<size_t>(primitives) * kind);
    recordedCalls_->push_back(std::move(call));
}

void RenderDevice::Present() {
    RenderDeviceLock lock(this);
    if (frameFence_) {
        glClientWaitSync(static_cast<GLsync>(frameFence_), GL_SYNC_FLUSH_COMMANDS_BIT, kFrameFenceWaitNs);
        glDeleteSync(static_cast<GLsync>(frameFence_));
    }
    SDL_GL_SwapWindow(SdlWindowOf(window_));
    frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void RenderDevice::Finish() {
    RenderDeviceLock lock(this);
    glFinish();
    // Every command sent so far has run, the last present's with them: its fence is signalled, and the
    // next present has nothing to wait for.
    if (frameFence_) {
        glDeleteSync(static_cast<GLsync>(frameFence_));
        frameFence_ = nullptr;
    }
}

bool RenderDevice::ReadPixels(int x, int y, int width, int height, uint32_t* out) {
    if (!out || width <= 0 || height <= 0)
        return false;
    RenderDeviceLock lock(this);
    int targetHeight = 0;
    if (target_) {
        targetHeight = target_->height;
    } else {
        int targetWidth = 0;
        GetScreenSize(&targetWidth, &targetHeight);
    }
    int glY = target_ ? y : targetHeight - (y + height);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(x, glY, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
    if (!target_)
        FlipRows(out, width, height); // the screen's rows come bottom-up
    return glGetError() == GL_NO_ERROR;
}

} // namespace platform
