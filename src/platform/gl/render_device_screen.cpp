// The render device's screen picture: the drawable's size, the picture's place in it, the viewport, the
// scissor and the clear colour as set, the frame begun on the screen, and the picture kept and read back.
#include "platform/gl/render_device.h"

#include "platform/gl/gl_texture.h"
#include "platform/sdl_window_handle.h"
#include "platform/window.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace platform {

void RenderDevice::GetScreenSize(int* width, int* height) {
    SDL_GL_GetDrawableSize(SdlWindowOf(window_), width, height);
}

void RenderDevice::SetScreenPicture(int width, int height, bool place) {
    RenderDeviceLock lock(this);
    pictureW_ = width > 0 && height > 0 ? width : 0;
    pictureH_ = width > 0 && height > 0 ? height : 0;
    if (place)
        ComputePictureRect();
}

void RenderDevice::ComputePictureRect() {
    GetScreenSize(&drawableW_, &drawableH_);
    int w = pictureW_ ? pictureW_ : drawableW_;
    int h = pictureH_ ? pictureH_ : drawableH_;
    FitPicture(w, h, drawableW_, drawableH_, &pictureX_, &pictureY_, &pictureRectW_, &pictureRectH_);
}

void RenderDevice::ApplyViewport() {
    if (target_)
        GlViewport(0, 0, target_->width, target_->height);
    else
        GlViewport(pictureX_, drawableH_ - (pictureY_ + pictureRectH_), pictureRectW_, pictureRectH_);
}

// The context's state is set only where it changes: each setting costs the renderer a check of its
// state at the next draw or clear.
void RenderDevice::GlViewport(int x, int y, int width, int height) {
    const int box[4] = {x, y, width, height};
    if (viewportKnown_ && std::memcmp(box, viewport_, sizeof box) == 0)
        return;
    glViewport(x, y, width, height);
    std::memcpy(viewport_, box, sizeof box);
    viewportKnown_ = true;
}

void RenderDevice::GlScissor(bool on, int x, int y, int width, int height) {
    if (!scissorKnown_ || on != scissorOn_) {
        if (on)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        scissorOn_ = on;
    }
    scissorKnown_ = true;
    if (!on)
        return;
    const int box[4] = {x, y, width, height};
    if (scissorBoxKnown_ && std::memcmp(box, scissorBox_, sizeof box) == 0)
        return;
    glScissor(x, y, width, height);
    std::memcpy(scissorBox_, box, sizeof box);
    scissorBoxKnown_ = true;
}

void RenderDevice::GlClearColor(uint32_t argb) {
    if (clearColorKnown_ && argb == clearColor_)
        return;
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                 static_cast<float>(argb >> 24) / 255.0f);
    clearColor_ = argb;
    clearColorKnown_ = true;
}

void RenderDevice::ApplyPixelsDiscarded(bool discarded) {
    if (discarded == discardApplied_)
        return;
    // Rasteriser discard drops primitives before rasterisation and makes clears do nothing.
    if (discarded)
        glEnable(GL_RASTERIZER_DISCARD);
    else
        glDisable(GL_RASTERIZER_DISCARD);
    discardApplied_ = discarded;
}

void RenderDevice::BeginScreenFrame() {
    RenderDeviceLock lock(this);
    ComputePictureRect();
    if (target_)
        return;
    ApplyViewport();
    // The bars beside or above and below a letterboxed picture are black; the back buffer holds no
    // earlier frame to rely on. Boxes are (left, top, right, bottom) in drawable pixels.
    int bars[2][4] = {};
    bool barred = false;
    if (pictureRectW_ < drawableW_) {
        barred = true;
        const int left[4] = {0, 0, pictureX_, drawableH_};
        const int right[4] = {pictureX_ + pictureRectW_, 0, drawableW_, drawableH_};
        std::memcpy(bars[0], left, sizeof left);
        std::memcpy(bars[1], right, sizeof right);
    } else if (pictureRectH_ < drawableH_) {
        barred = true;
        const int top[4] = {0, 0, drawableW_, pictureY_};
        const int bottom[4] = {0, pictureY_ + pictureRectH_, drawableW_, drawableH_};
        std::memcpy(bars[0], top, sizeof top);
        std::memcpy(bars[1], bottom, sizeof bottom);
    }
    if (barred) {
        ApplyPixelsDiscarded(pixelsDiscarded_);
        GlClearColor(0xFF000000u);
        for (const int* bar : bars) {
            if (bar[2] <= bar[0] || bar[3] <= bar[1])
                continue;
            GlScissor(true, bar[0], drawableH_ - bar[3], bar[2] - bar[0], bar[3] - bar[1]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    ApplyScissor();
}

void RenderDevice::GetPictureRect(int* x, int* y, int* width, int* height) {
    RenderDeviceLock lock(this);
    *x = pictureX_;
    *y = pictureY_;
    *width = pictureRectW_;
    *height = pictureRectH_;
}

void RenderDevice::KeepPicture() {
    RenderDeviceLock lock(this);
    if (target_ || pictureRectW_ <= 0 || pictureRectH_ <= 0)
        return;
    // Read into a buffer on the device in the drawable's own byte order (R, G, B, A), which the software
    // renderer copies without converting; the order is turned only when a screenshot reads it.
    if (!keptBuffer_)
        glGenBuffers(1, &keptBuffer_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, keptBuffer_);
    if (keptW_ != pictureRectW_ || keptH_ != pictureRectH_) {
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(pictureRectW_) * pictureRectH_ * 4,
                     nullptr, GL_STREAM_READ);
        keptW_ = pictureRectW_;
        keptH_ = pictureRectH_;
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(pictureX_, drawableH_ - (pictureY_ + pictureRectH_), keptW_, keptH_, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void RenderDevice::GetKeptPictureSize(int* width, int* height) {
    RenderDeviceLock lock(this);
    *width = keptW_;
    *height = keptH_;
}

bool RenderDevice::ReadKeptPicture(int x, int y, int width, int height, uint32_t* out) {
    if (!out || width <= 0 || height <= 0 || x < 0 || y < 0)
        return false;
    RenderDeviceLock lock(this);
    if (!keptBuffer_ || x + width > keptW_ || y + height > keptH_)
        return false;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, keptBuffer_);
    const auto* kept = static_cast<const uint8_t*>(glMapBufferRange(
        GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(keptW_) * keptH_ * 4, GL_MAP_READ_BIT));
    if (kept) {
        // Rows are bottom-up in the buffer.
        for (int row = 0; row < height; ++row) {
            const uint8_t* src = kept + (static_cast<size_t>(keptH_ - 1 - (y + row)) * keptW_ + x) * 4;
            uint32_t* dst = out + static_cast<size_t>(row) * width;
            for (int i = 0; i < width; ++i, src += 4)
                dst[i] = static_cast<uint32_t>(src[3]) << 24 | static_cast<uint32_t>(src[0]) << 16 |
                         static_cast<uint32_t>(src[1]) << 8 | src[2];
        }
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return kept && glGetError() == GL_NO_ERROR;
}

void RenderDevice::ReadViewport(int box[4]) {
    RenderDeviceLock lock(this);
    glGetIntegerv(GL_VIEWPORT, box);
}

bool RenderDevice::ReadScissor(int box[4]) {
    RenderDeviceLock lock(this);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

} // namespace platform
