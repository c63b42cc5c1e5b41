// qelSprite: a rectangle of a texture drawn as one quad, with hot spot, rotation, scale, mirroring and inset.
#pragma once

#include "engine/qel.h"
#include "engine/qel_rect.h"

#include <atomic>

class qelSprite {
public:
    qelSprite(HTEXTURE texture, float x, float y, float w, float h);
    qelSprite(const qelSprite& other);
    qelSprite& operator=(const qelSprite& other);
    ~qelSprite();

    void Render(float x, float y);
    // A vertical scale of 0 means the horizontal scale.
    void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);
    // RenderEx(x, y, 0, scale, scale) in line: the corners of an unturned sprite placed as RenderEx places
    // them and handed to the batcher, without the calls between (an animation instance's draw, hundreds a
    // frame on a match-3 board).
    void RenderUnturned(float x, float y, float scale) {
        const float hscale = scale * scaleX;
        float vscale = scale * scaleY;
        if (vscale == 0.0f)
            vscale = hscale;
        RenderStretch(x + -hotX * hscale, y + -hotY * vscale, x + (width - hotX) * hscale,
                      y + (height - hotY) * vscale);
    }
    // RenderUnturned with every corner of one colour, which the quad keeps as SetColor(color) keeps it;
    // the colour goes into the batch from here rather than read back from the quad just after it was set.
    void RenderUnturned(float x, float y, float scale, uint32_t color) {
        for (qelVertex& v : quad.v)
            v.col = color;
        const float hscale = scale * scaleX;
        float vscale = scale * scaleY;
        if (vscale == 0.0f)
            vscale = hscale;
        const float x1 = x + -hotX * hscale, y1 = y + -hotY * vscale;
        const float x2 = x + (width - hotX) * hscale, y2 = y + (height - hotY) * vscale;
        DrawAt(x1, y1, x2, y1, x2, y2, x1, y2, &color);
    }
    // The sprite stretched over the rectangle (x1, y1)-(x2, y2).
    void RenderStretch(float x1, float y1, float x2, float y2) { DrawAt(x1, y1, x2, y1, x2, y2, x1, y2); }
    void RenderCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

    void SetTexture(HTEXTURE texture);
    void SetTextureRect(float x, float y, float w, float h, bool adjustSize = true);
    // Corner -1 sets all four.
    void SetColor(uint32_t color, int corner = -1);
    void SetZ(float z, int corner = -1);
    void SetFlip(bool bX, bool bY, bool bHotSpot = false);
    qelRect* GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, qelRect* rect) const;

    qelQuad quad;
    float tx = 0.0f, ty = 0.0f;
    float width = 0.0f, height = 0.0f;
    float texWidth = 1.0f, texHeight = 1.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float hotX = 0.0f, hotY = 0.0f;
    bool flipX = false, flipY = false;
    bool flipHotSpot = false;
    bool insetOn = false;
    float inset = 0.0f;

protected:
    // Writes texture coordinates for a rectangle in texels, keeping the current mirroring.
    void SetCoordinates(float left, float top, float right, float bottom);
    // The quad placed at these corners (top-left, top-right, bottom-right, bottom-left) and drawn. The
    // corners are kept in the quad and written from here into the batch's room for the quad, beside the
    // quad's own depths, colours and texture coordinates: read back at once after being written, the
    // corners would wait for their stores to reach the cache.
    // With oneColor, every corner's colour (already kept in the quad) is that one.
    void DrawAt(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                const uint32_t* oneColor = nullptr) {
        quad.v[0].x = x0, quad.v[0].y = y0;
        quad.v[1].x = x1, quad.v[1].y = y1;
        quad.v[2].x = x2, quad.v[2].y = y2;
        quad.v[3].x = x3, quad.v[3].y = y3;
        if (insetOn) [[unlikely]] {
            DrawInset();
            return;
        }
        if (!engine_)
            return;
        qelVertex* room = engine_->Gfx_QuadSlot(quad.tex, quad.blend);
        if (!room)
            return;
        const float xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
        for (int i = 0; i < 4; ++i) {
            // A colour set just before the draw (SetColor, then a render) is read on its own, as it was
            // stored: read in one load with the depth beside it, it would wait for its store to reach the
            // cache. A relaxed atomic load is a plain load that the compiler does not merge with others.
            const uint32_t col =
                oneColor ? *oneColor
                         : std::atomic_ref<uint32_t>(quad.v[i].col).load(std::memory_order_relaxed);
            room[i] = {xs[i], ys[i], quad.v[i].z, col, quad.v[i].tx, quad.v[i].ty};
        }
    }
    // The inset applied to the placed corners, and the quad into the batcher.
    void DrawInset();
    Qel* engine_ = nullptr;
};
