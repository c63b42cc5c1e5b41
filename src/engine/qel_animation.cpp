// qelAnimation: frame layout over rows of the texture and the play modes.
#include "engine/qel_animation.h"

#include "engine/float_convert.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Frame steps one update may take: a huge frame rate or a long pause cannot hold the frame loop.
constexpr int kMaxStepsPerUpdate = 1000;

} // namespace

qelAnimation::qelAnimation(HTEXTURE texture, int frameCount, float fps, float x, float y, float w, float h)
    : qelSprite(texture, x, y, w, h), frames(frameCount) {
    if (engine_)
        origWidth = engine_->Texture_GetWidth(&texture, true);
    speed = 1.0f / fps;
    SetFrame(0);
}

bool qelAnimation::FrameCorner(float* outX, float* outY) {
    int w = TruncToInt(width);
    if (w == 0)
        return false;
    int columns = origWidth / w;
    if (width > static_cast<float>(origWidth))
        width = static_cast<float>(origWidth);
    float x = current * width + tx, y = ty;
    if (x > origWidth - width) {
        int inRow = TruncToInt(origWidth - tx) / w;
        int64_t k = static_cast<int64_t>(current) - inRow;
        if (columns == 0)
            return false;
        x = static_cast<float>(k % columns) * width;
        y = static_cast<float>(k / columns + 1) * height + ty;
    }
    *outX = x;
    *outY = y;
    return true;
}

namespace {

// A vertex's texture coordinates, both at once.
inline uint64_t CornerCoordinates(const qelVertex& vertex) {
    uint64_t both = 0;
    std::memcpy(&both, reinterpret_cast<const unsigned char*>(&vertex) + offsetof(qelVertex, tx),
                sizeof both);
    return both;
}

} // namespace

void qelAnimation::RememberFrame(int frame) {
    FrameCoordinates& s = shown_;
    s.valid = true;
    s.frame = frame;
    s.origWidth = origWidth;
    s.flips = (flipX ? 1 : 0) | (flipY ? 2 : 0);
    s.tx = tx, s.ty = ty, s.width = width, s.height = height, s.texWidth = texWidth, s.texHeight = texHeight;
    for (int i = 0; i < 4; ++i)
        s.coordinates[i] = CornerCoordinates(quad.v[i]);
}

namespace {

// The frame index an animation of the given frames takes for any index.
[[gnu::always_inline]] inline int WrappedFrame(int frame, int frames) {
    // Nearly every frame set is one the animation has: no division for it.
    if (frame >= 0 && frame < frames) [[likely]]
        return frame;
    const int wrapped = frame % frames;
    return wrapped < 0 ? wrapped + frames : wrapped;
}

} // namespace

void qelAnimation::SetFrameIndex(int frame) {
    if (TruncToInt(width) == 0 || frames <= 0)
        return;
    current = WrappedFrame(frame, frames);
}

[[gnu::flatten]] void qelAnimation::SetFrame(int frame) {
    // Every draw of a shared animation sets its frame: the checks are made once, and the comparison with
    // the frame shown is made in place (the function is flattened).
    if (TruncToInt(width) == 0 || frames <= 0)
        return;
    current = WrappedFrame(frame, frames);
    if (ShowsFrame(current))
        return;
    PlaceFrame();
}

void qelAnimation::PlaceFrame() {
    float x = 0.0f, y = 0.0f;
    if (!FrameCorner(&x, &y))
        return;
    SetCoordinates(x / texWidth, y / texHeight, (x + width) / texWidth, (y + height) / texHeight);
    RememberFrame(current);
}

void qelAnimation::SetTextureRect(float, float, float w, float h) {
    float x = 0.0f, y = 0.0f;
    if (TruncToInt(width) == 0 || !FrameCorner(&x, &y))
        return;
    SetCoordinates(x / texWidth, y / texHeight, (x + w) / texWidth, (y + h) / texHeight);
}

void qelAnimation::SetDelayRange(float min, float max) {
    delayMin = min;
    delayMax = max;
    delay = engine_ ? engine_->Random_NextFloat(min, max) : min;
}

void qelAnimation::SetMode(int m, bool jump) {
    mode = m;
    delta = (mode & QELANIM_REV) ? -1 : 1;
    if (jump)
        SetFrame((mode & QELANIM_REV) ? frames - 1 : 0);
}

void qelAnimation::Play() {
    sinceLastFrame = -1.0f;
    playing = true;
    if (mode & QELANIM_REV) {
        delta = -1;
        SetFrame(frames - 1);
    } else {
        delta = 1;
        SetFrame(0);
    }
}

void qelAnimation::Update(float dt) {
    if (!playing)
        return;
    delay -= dt;
    if (delay > 0.0f)
        return;
    looped = false;
    if (sinceLastFrame == -1.0f) {
        sinceLastFrame = 0.0f;
        delay = engine_ ? engine_->Random_NextFloat(delayMin, delayMax) : delayMin;
    } else {
        sinceLastFrame += dt;
    }
    // A speed of 0 or less would never use up the time.
    if (!(speed > 0.0f))
        return;
    int steps = 0;
    while (sinceLastFrame >= speed) {
        if (++steps > kMaxStepsPerUpdate) {
            // The time left over is dropped; only the part of a frame already begun is kept.
            sinceLastFrame = std::fmod(sinceLastFrame, speed);
            if (!std::isfinite(sinceLastFrame))
                sinceLastFrame = 0.0f;
            break;
        }
        sinceLastFrame -= speed;
        int next = current + delta;
        bool stop = false;
        if (next == frames) {
            switch (mode) {
            case 0:
            case 3:
                stop = true;
                break;
            case 2:
            case 6:
            case 7:
                delta = -delta;
                break;
            default:
                break;
            }
        } else if (next < 0) {
            switch (mode) {
            case 1:
            case 2:
                stop = true;
                break;
            case 3:
            case 6:
            case 7:
                delta = -delta;
                break;
            default:
                break;
            }
        }
        if (stop) {
            playing = false;
            delay = engine_ ? engine_->Random_NextFloat(delayMin, delayMax) : delayMin;
            return;
        }
        SetFrame(current + delta);
        if (current == 0)
            looped = true;
    }
}
