// qelSprite: a rectangle of a texture drawn as one quad, with hot spot, rotation, scale, mirroring and inset.
#pragma once

#include "engine/qel.h"
#include "engine/qel_rect.h"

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
    // The quad placed at these corners (top-left, top-right, bottom-right, bottom-left) and drawn.
    void DrawAt(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
        quad.v[0].x = x0, quad.v[0].y = y0;
        quad.v[1].x = x1, quad.v[1].y = y1;
        quad.v[2].x = x2, quad.v[2].y = y2;
        quad.v[3].x = x3, quad.v[3].y = y3;
        if (insetOn) [[unlikely]] {
            DrawInset();
            return;
        }
        if (engine_)
            engine_->Gfx_DrawQuad(&quad);
    }
    // The inset applied to the placed corners, and the quad into the batcher.
    void DrawInset();
    Qel* engine_ = nullptr;
};
