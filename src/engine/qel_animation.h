// qelAnimation: a sprite stepping through equally sized frames laid out in rows on its texture.
#pragma once

#include "engine/qel_sprite.h"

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
    FrameCoordinates shown_;
};
