// qelAnimation: a sprite stepping through equally sized frames laid out in rows on its texture.
#pragma once

#include "engine/qel_sprite.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Play mode bits.
enum : int { QELANIM_FWD = 0, QELANIM_REV = 1, QELANIM_PINGPONG = 2, QELANIM_LOOP = 4 };

class qelAnimation : public qelSprite {
public:
    qelAnimation(HTEXTURE texture, int frames, float fps, float x, float y, float w, float h);
    qelAnimation(const qelAnimation& other) = default;
    qelAnimation& operator=(const qelAnimation& other) = default;

    void SetDelayRange(float min, float max);
    void SetMode(int mode, bool jump = true);
    void Play();
    void Update(float dt);
    // Any index; wrapped into 0 .. frames - 1.
    void SetFrame(int frame);
    // The current frame as SetFrame makes it, without setting its texture coordinates: for a state that is
    // only advanced (an advance sets them whenever it steps), the next SetFrame sets them before a draw.
    void SetFrameIndex(int frame);
    // Shows the current frame cropped to w x h from its corner.
    void SetTextureRect(float x, float y, float w, float h);

    // True when the frame width lays frames out at all: its whole part is not 0 (the test SetFrame makes).
    bool HasFrameWidth() const { return std::fabs(width) >= 1.0f; }
    // SetFrame for a frame the animation has (0 .. frames - 1) on an animation with a frame width: the
    // caller has made SetFrame's checks, and the comparison with the frame shown is made in place. Many
    // instances share one animation and set their frame on it before every draw.
    void ShowFrame(int frame) {
        current = frame;
        if (!ShowsFrame(frame)) [[unlikely]]
            PlaceFrame();
    }

    float delay = 0.0f;
    float delayMin = 0.0f, delayMax = 0.0f;
    int origWidth = 0;
    bool playing = false;
    bool looped = false;
    float speed = 0.0f;
    float sinceLastFrame = -1.0f;
    int mode = QELANIM_FWD | QELANIM_LOOP;
    int delta = 1;
    int frames = 0;
    int current = 0;

private:
    // Texel corner of the current frame; false when the layout leaves the coordinates as they are.
    bool FrameCorner(float* x, float* y);

    // What the texture coordinates were last worked out from, and what they came to. Many objects share
    // one animation and set their own frame on it before each advance and draw, mostly the frame it
    // already shows: while the frame, the layout, the mirroring and the coordinates themselves are as they
    // were left, setting the frame again leaves them as they are instead of working them out anew.
    struct FrameCoordinates {
        bool valid = false;
        int frame = 0;
        int origWidth = 0;
        int flips = 0; // bit 0 mirrored across, bit 1 up and down
        float tx = 0.0f, ty = 0.0f, width = 0.0f, height = 0.0f, texWidth = 0.0f, texHeight = 0.0f;
        uint64_t coordinates[4] = {}; // each corner's tx and ty, as they lie in the vertex
    };
    bool ShowsFrame(int frame) const;
    void RememberFrame(int frame);
    // Works the current frame's texture coordinates out and remembers what they came from.
    void PlaceFrame();
    FrameCoordinates shown_;
};

// The six floats the frame's coordinates are worked out from lie side by side in the sprite and in the
// remembered record, so each is read as three words. The sprite has no virtual base: its members'
// offsets are supported.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
inline constexpr size_t kSpriteFrameInputs = offsetof(qelSprite, tx);
static_assert(offsetof(qelSprite, ty) == kSpriteFrameInputs + sizeof(float) &&
              offsetof(qelSprite, width) == kSpriteFrameInputs + 2 * sizeof(float) &&
              offsetof(qelSprite, height) == kSpriteFrameInputs + 3 * sizeof(float) &&
              offsetof(qelSprite, texWidth) == kSpriteFrameInputs + 4 * sizeof(float) &&
              offsetof(qelSprite, texHeight) == kSpriteFrameInputs + 5 * sizeof(float));
#pragma GCC diagnostic pop

// The inputs and the coordinates are compared bit for bit: the same inputs give the same coordinates, and
// anything written over them since (a crop, a new texture rectangle) no longer matches. The differences
// are gathered without a branch each: nearly every comparison finds them all the same.
inline bool qelAnimation::ShowsFrame(int frame) const {
    static_assert(offsetof(FrameCoordinates, texHeight) ==
                  offsetof(FrameCoordinates, tx) + 5 * sizeof(float));
    static_assert(offsetof(qelVertex, ty) == offsetof(qelVertex, tx) + sizeof(float));
    const FrameCoordinates& s = shown_;
    const int flips = (flipX ? 1 : 0) | (flipY ? 2 : 0);
    uint64_t inputs[3], remembered[3];
    const auto* sprite = reinterpret_cast<const unsigned char*>(static_cast<const qelSprite*>(this));
    std::memcpy(inputs, sprite + kSpriteFrameInputs, sizeof inputs);
    std::memcpy(remembered, reinterpret_cast<const unsigned char*>(&s) + offsetof(FrameCoordinates, tx),
                sizeof remembered);
    uint64_t differ =
        static_cast<uint32_t>((s.frame ^ frame) | (s.origWidth ^ origWidth) | (s.flips ^ flips));
    differ |= (inputs[0] ^ remembered[0]) | (inputs[1] ^ remembered[1]) | (inputs[2] ^ remembered[2]);
    for (int i = 0; i < 4; ++i) {
        uint64_t corner = 0;
        std::memcpy(&corner, reinterpret_cast<const unsigned char*>(&quad.v[i]) + offsetof(qelVertex, tx),
                    sizeof corner);
        differ |= s.coordinates[i] ^ corner;
    }
    return s.valid && differ == 0;
}
