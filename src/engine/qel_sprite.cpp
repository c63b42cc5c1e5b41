// qelSprite: texture rectangle, mirroring and the four ways of placing the quad.
#include "engine/qel_sprite.h"

#include <cmath>
#include <utility>

// Keeps one textured quad and draws it at positions worked out anew for each draw. The
// constructor, SetTextureRect, SetTexture and SetFlip maintain the texture coordinates, while the
// Render methods compute corners and pass them through DrawAt to the engine. Vertices run
// top-left, top-right, bottom-right, bottom-left, and the mirroring and inset code depends on that
// order. Texture coordinates are fractions of texWidth and texHeight, which stay 1 without a
// texture. Each sprite obtains its own engine pointer with CreateEngine and gives it back with
// Release in the destructor.
qelSprite::qelSprite(HTEXTURE texture, float x, float y, float w, float h)
    : tx(x), ty(y), width(w), height(h), engine_(CreateEngine(QEL_VERSION)) {
    if (texture && engine_) {
        texWidth = static_cast<float>(engine_->Texture_GetWidth(&texture, false));
        texHeight = static_cast<float>(engine_->Texture_GetHeight(&texture, false));
    }
    quad.tex = texture;
    quad.blend = BLEND_DEFAULT;
    for (qelVertex& v : quad.v) {
        v.col = 0xFFFFFFFFu;
        v.z = 0.5f;
    }
    float left = x / texWidth, top = y / texHeight, right = (x + w) / texWidth, bottom = (y + h) / texHeight;
    quad.v[0].tx = left, quad.v[0].ty = top;
    quad.v[1].tx = right, quad.v[1].ty = top;
    quad.v[2].tx = right, quad.v[2].ty = bottom;
    quad.v[3].tx = left, quad.v[3].ty = bottom;
}

// Calls CreateEngine again instead of copying the pointer, because both sprites will call Release
// when destroyed.
qelSprite::qelSprite(const qelSprite& other)
    : quad(other.quad), tx(other.tx), ty(other.ty), width(other.width), height(other.height),
      texWidth(other.texWidth), texHeight(other.texHeight), scaleX(other.scaleX), scaleY(other.scaleY),
      hotX(other.hotX), hotY(other.hotY), flipX(other.flipX), flipY(other.flipY),
      flipHotSpot(other.flipHotSpot), insetOn(other.insetOn), inset(other.inset),
      engine_(CreateEngine(QEL_VERSION)) {}

// Takes over everything except engine_: the target still has to release the one its own
// constructor obtained.
qelSprite& qelSprite::operator=(const qelSprite& other) {
    if (this == &other)
        return *this;
    Qel* engine = engine_;
    quad = other.quad;
    tx = other.tx, ty = other.ty, width = other.width, height = other.height;
    texWidth = other.texWidth, texHeight = other.texHeight, scaleX = other.scaleX, scaleY = other.scaleY;
    hotX = other.hotX, hotY = other.hotY, flipX = other.flipX, flipY = other.flipY;
    flipHotSpot = other.flipHotSpot, insetOn = other.insetOn, inset = other.inset;
    engine_ = engine;
    return *this;
}

qelSprite::~qelSprite() {
    if (engine_)
        engine_->Release();
}

// Pulls each corner inwards along both axes, so with an inset of 0.5 a span of 10 to 42 becomes
// 10.5 to 41.5. DrawAt rewrites the positions before each call, which keeps the inset from adding
// up over frames.
void qelSprite::DrawInset() {
    quad.v[0].x += inset, quad.v[0].y += inset;
    quad.v[1].x -= inset, quad.v[1].y += inset;
    quad.v[2].x -= inset, quad.v[2].y -= inset;
    quad.v[3].x += inset, quad.v[3].y -= inset;
    if (engine_)
        engine_->Gfx_DrawQuad(&quad);
}

void qelSprite::Render(float x, float y) {
    // The hot spot lands on (x, y): with width 64, hotX 32, scaleX 2 and x 100, the quad spans 36
    // to 164.
    float x1 = x - hotX * scaleX, y1 = y - hotY * scaleY;
    float x2 = x + (width - hotX) * scaleX, y2 = y + (height - hotY) * scaleY;
    RenderStretch(x1, y1, x2, y2);
}

namespace {

// Corner offsets from the hot spot for the given scales, turned by rot, placed at (x, y).
void PlaceCorners(float x, float y, float rot, float hs, float vs, float width, float height, float hotX,
                  float hotY, float outX[4], float outY[4]) {
    // Left, top, right and bottom edges relative to the hot spot, which is therefore the point the
    // rotation leaves in place.
    float a1 = -hotX * hs, b1 = -hotY * vs, a2 = (width - hotX) * hs, b2 = (height - hotY) * vs;
    const float as[4] = {a1, a2, a2, a1};
    const float bs[4] = {b1, b1, b2, b2};
    if (rot == 0.0f) {
        for (int i = 0; i < 4; ++i)
            outX[i] = x + as[i], outY[i] = y + bs[i];
        return;
    }
    // The angle is in radians, and with y growing downwards a positive one turns clockwise: at a
    // quarter turn the offset (10, 0) becomes (0, 10), below the hot spot.
    float c = std::cos(rot), s = std::sin(rot);
    for (int i = 0; i < 4; ++i) {
        outX[i] = x + as[i] * c - bs[i] * s;
        outY[i] = y + as[i] * s + bs[i] * c;
    }
}

} // namespace

void qelSprite::RenderEx(float x, float y, float rot, float hscale, float vscale) {
    hscale *= scaleX;
    vscale *= scaleY;
    // Tested after the multiplication, so a scaleY of 0 selects the horizontal scale too. The
    // replacement already contains scaleX: hscale 2 with scaleX 1.5 gives 3 on both axes, whatever
    // scaleY is.
    if (vscale == 0.0f)
        vscale = hscale;
    if (rot == 0.0f) {
        // Unturned (most sprites): the corners straight from the hot spot, as PlaceCorners places them.
        RenderStretch(x + -hotX * hscale, y + -hotY * vscale, x + (width - hotX) * hscale,
                      y + (height - hotY) * vscale);
        return;
    }
    float xs[4], ys[4];
    PlaceCorners(x, y, rot, hscale, vscale, width, height, hotX, hotY, xs, ys);
    DrawAt(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], xs[3], ys[3]);
}

void qelSprite::RenderCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                              float y3) {
    DrawAt(x0, y0, x1, y1, x2, y2, x3, y3);
}

qelRect* qelSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale,
                                     qelRect* rect) const {
    if (!rect)
        return rect;
    // Emptied first so that the caller's earlier bounds do not widen the new box.
    rect->Clear();
    float xs[4], ys[4];
    PlaceCorners(x, y, rot, hscale, vscale, width, height, hotX, hotY, xs, ys);
    for (int i = 0; i < 4; ++i)
        rect->Encapsulate(xs[i], ys[i]);
    return rect;
}

void qelSprite::SetCoordinates(float left, float top, float right, float bottom) {
    // The arguments describe the unmirrored rectangle. The flags are cleared while the plain
    // coordinates are written, so SetFlip sees a change for each saved flag that was set and swaps
    // the corners again.
    bool bX = flipX, bY = flipY;
    flipX = flipY = false;
    quad.v[0].tx = left, quad.v[0].ty = top;
    quad.v[1].tx = right, quad.v[1].ty = top;
    quad.v[2].tx = right, quad.v[2].ty = bottom;
    quad.v[3].tx = left, quad.v[3].ty = bottom;
    SetFlip(bX, bY, flipHotSpot);
}

void qelSprite::SetTextureRect(float x, float y, float w, float h, bool adjustSize) {
    tx = x;
    ty = y;
    // Without adjustSize the old width and height remain, and the new texture rectangle is drawn
    // stretched or squeezed into them.
    if (adjustSize) {
        width = w;
        height = h;
    }
    float left = x / texWidth, top = y / texHeight, right = (x + w) / texWidth, bottom = (y + h) / texHeight;
    // The inset counts in texels here and in pixels in DrawInset, so at scale 1 both shrink
    // equally: a 32-wide sprite with inset 0.5 draws 31 texels over 31 pixels. A changed inset
    // reaches the texture coordinates only when this method runs again.
    if (insetOn) {
        left += inset / texWidth;
        right -= inset / texWidth;
        top += inset / texHeight;
        bottom -= inset / texHeight;
    }
    SetCoordinates(left, top, right, bottom);
}

void qelSprite::SetTexture(HTEXTURE texture) {
    quad.tex = texture;
    float w = 1.0f, h = 1.0f;
    if (texture && engine_) {
        w = static_cast<float>(engine_->Texture_GetWidth(&texture, false));
        h = static_cast<float>(engine_->Texture_GetHeight(&texture, false));
    }
    // With equal sizes the stored fractions still select the same texels.
    if (w == texWidth && h == texHeight)
        return;
    // Converts the fractions to texels with the old size and back with the new one, keeping the
    // same texel rectangle: 0.25 of a 256-wide texture is texel 64, or 0.125 of a 512-wide one.
    // Vertices 0 and 2 are diagonal opposites even when mirrored, so the flips survive.
    float left = quad.v[0].tx * texWidth / w, top = quad.v[0].ty * texHeight / h;
    float right = quad.v[2].tx * texWidth / w, bottom = quad.v[2].ty * texHeight / h;
    texWidth = w;
    texHeight = h;
    quad.v[0].tx = left, quad.v[0].ty = top;
    quad.v[1].tx = right, quad.v[1].ty = top;
    quad.v[2].tx = right, quad.v[2].ty = bottom;
    quad.v[3].tx = left, quad.v[3].ty = bottom;
}

void qelSprite::SetColor(uint32_t color, int corner) {
    // A corner outside -1 to 3 changes nothing.
    if (corner == -1) {
        for (qelVertex& v : quad.v)
            v.col = color;
    } else if (corner >= 0 && corner < 4) {
        quad.v[corner].col = color;
    }
}

void qelSprite::SetZ(float z, int corner) {
    if (corner == -1) {
        for (qelVertex& v : quad.v)
            v.z = z;
    } else if (corner >= 0 && corner < 4) {
        quad.v[corner].z = z;
    }
}

void qelSprite::SetFlip(bool bX, bool bY, bool bHotSpot) {
    if (flipHotSpot) {
        if (flipX)
            hotX = width - hotX;
        if (flipY)
            hotY = height - hotY;
    }
    flipHotSpot = bHotSpot;
    if (flipHotSpot) {
        if (flipX)
            hotX = width - hotX;
        if (flipY)
            hotY = height - hotY;
    }
    auto swapCoords = [this](int a, int b) {
        std::swap(quad.v[a].tx, quad.v[b].tx);
        std::swap(quad.v[a].ty, quad.v[b].ty);
    };
    // Swapping only on a change makes repeated calls with the same flags harmless; an
    // unconditional swap would undo the mirroring. Left and right neighbours are exchanged here,
    // upper and lower ones below.
    if (bX != flipX) {
        swapCoords(0, 1);
        swapCoords(3, 2);
        flipX = bX;
    }
    if (bY != flipY) {
        swapCoords(0, 3);
        swapCoords(1, 2);
        flipY = bY;
    }
}
