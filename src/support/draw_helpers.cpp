// Drawing helpers over qelSprite and the engine's quads and lines.
#include "support/draw_helpers.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "engine/qel_vector.h"
#include "support/motion.h"
#include "support/shell_state.h"
#include "support/view_transform.h"

#include <cmath>

namespace {

// Draws sprites, quads and lines through the engine, and builds the scrolling strip and the zoomed
// backdrop on top of that. Sprite draws pass through DrawWithColor, which takes the colour of
// corner 0 as the whole sprite's, sets the override and puts the former colour back. The engine's
// sprites and the global view transform are changed only for the length of a draw, so each
// function that alters them must restore them before it returns.
void DrawWithColor(qelSprite* sprite, float x, float y, float rotation, float xScale, float yScale,
                   const uint32_t* color) {
    uint32_t former = sprite->quad.v[0].col;
    if (color)
        sprite->SetColor(*color, -1);
    sprite->RenderEx(x, y, rotation, xScale, yScale);
    if (color)
        sprite->SetColor(former, -1);
}

} // namespace

void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float xScale, float yScale,
                  const uint32_t* color, const TSpriteGlow* glow) {
    if (!sprite)
        return;
    DrawWithColor(sprite, x, y, rotation, xScale, yScale, color);
    if (!glow || glow->passes <= 0)
        return;
    // Read after DrawWithColor has put the colour back, so this is the sprite's own colour and not
    // the override.
    const uint32_t former = sprite->quad.v[0].col;
    const int formerBlend = sprite->quad.blend;
    sprite->quad.blend = 0;
    // The alpha loses its fraction and fills the top byte: 127.9 with rgb 0xFF8040 gives
    // 0x7FFF8040. It must stay within 0 to 255, since 256 would be shifted out to 0.
    const uint32_t glowColor =
        (static_cast<uint32_t>(static_cast<int>(glow->alpha)) << 24) | (glow->rgb & 0x00FFFFFFu);
    sprite->SetColor(glowColor, -1);
    for (int i = 0; i < glow->passes; ++i)
        sprite->RenderEx(x, y, rotation, xScale, yScale);
    sprite->SetColor(former, -1);
    sprite->quad.blend = formerBlend;
}

void DrawSpriteInView(qelSprite* sprite, float x, float y, float rotation, float xScale, float yScale,
                      const uint32_t* color) {
    if (!sprite)
        return;
    qelVector view(x, y);
    qelVector screen;
    g_viewTransform.ViewToScreen(&screen, &view);
    // A y scale of 0 is still 0 after the multiplication, so it keeps its meaning of "same as x".
    DrawWithColor(sprite, screen.x, screen.y, rotation, xScale * g_viewTransform.scale,
                  yScale * g_viewTransform.scale, color);
}

// The quad is taken by value, so the caller's corners stay in view coordinates and can be drawn
// again.
void RenderQuadInView(qelQuad quad) {
    for (qelVertex& vertex : quad.v) {
        qelVector view(vertex.x, vertex.y);
        qelVector screen;
        g_viewTransform.ViewToScreen(&screen, &view);
        vertex.x = screen.x;
        vertex.y = screen.y;
    }
    EngineRef qel;
    qel->Gfx_DrawQuad(&quad);
}

void DrawThickLine(float x1, float y1, float x2, float y2, uint32_t color, float w1, float w2) {
    EngineRef qel;
    if (!(w1 > 0.0f) && !(w2 > 0.0f)) {
        qel->Gfx_DrawLine(x1, y1, x2, y2, color, 0.5f);
        return;
    }
    // n becomes the unit normal of the line. The end points are used as given and only the widths
    // follow the view scale: from (0, 0) to (10, 0) with w1 = 4 and scale 1, k is 2 and the side
    // lines run at y = 2 and y = -2.
    qelVector n(x2 - x1, y2 - y1);
    n.Normalize();
    n.Rotate(static_cast<float>(M_PI / 2.0));
    const float viewScale = g_viewTransform.scale;
    if (w1 > 0.0f) {
        const float k = w1 * viewScale * 0.5f;
        const float ox = n.x * k, oy = n.y * k;
        qel->Gfx_DrawLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy, color, 0.5f);
        qel->Gfx_DrawLine(x1 - ox, y1 - oy, x2 - ox, y2 - oy, color, 0.5f);
    }
    if (w2 > 0.0f) {
        // No side lines were drawn in this case, so the centre line joins the two caps.
        if (w1 == 0.0f)
            qel->Gfx_DrawLine(x1, y1, x2, y2, color, 0.5f);
        const float k = w2 * viewScale * 0.5f;
        const float cx = n.x * k, cy = n.y * k;
        qel->Gfx_DrawLine(x1 + cx, y1 + cy, x1 - cx, y1 - cy, color, 0.5f);
        qel->Gfx_DrawLine(x2 + cx, y2 + cy, x2 - cx, y2 - cy, color, 0.5f);
    }
}

void DrawSpriteBeam(qelSprite* sprite, float x1, float y1, float x2, float y2, const uint32_t* color) {
    if (!sprite)
        return;
    const qelVector d(x2 - x1, y2 - y1);
    const float angle = d.Angle();
    const float rx = sprite->tx, ry = sprite->ty, rw = sprite->width, rh = sprite->height;
    // The length goes into the rectangle's width, not into a scale: from (0, 0) to (30, 40) it is
    // 50. The old rectangle is set again below, or the sprite would keep this beam's length.
    sprite->SetTextureRect(rx, ry, d.Length(), rh, true);
    DrawSpriteEx(sprite, x1, y1, angle, 1.0f, 0.0f, color, nullptr);
    sprite->SetTextureRect(rx, ry, rw, rh, true);
}

void CLoopingStrip::Update(float) {
    if (paused)
        return;
    const float target = -2048.0f;
    if (!MoveValueTowards(offset, target, 30.0f))
        offset = 0.0f;
}

void CLoopingStrip::Render() {
    if (!sprite)
        return;
    DrawSpriteEx(sprite, offset, 0.0f, 0.0f, 1.0f, 1.0f);
    // A second copy follows 2048 to the right: at offset -1500 it stands at 548. It nears 0 as the
    // offset nears -2048, so starting over at 0 shows no jump.
    if (offset > -2048.0f && offset < -1024.0f)
        DrawSpriteEx(sprite, offset + 2048.0f, 0.0f, 0.0f, 1.0f, 1.0f);
}

float g_backdropAlpha = 0.0f;
bool g_gameReady = true;
CDeferredDraws g_DeferredDraws;

namespace {

void StepEffect(IBackdropEffect* effect) {
    if (!effect)
        return;
    const float dt = EngineRef()->Timer_GetDelta(0);
    effect->Update(dt);
}

} // namespace

void CScreenBackdrop::SetTexture(const HTEXTURE* handle) {
    if (handle)
        texture = *handle;
    StepEffect(wind);
}

void CScreenBackdrop::SetSprites(qelSprite* main, qelSprite* overlay, int,
                                 const std::vector<qelSprite*>* list) {
    if (!g_gameReady)
        return;
    if (main) {
        // Render's zoom shift counts from the sprite's top left corner, so the hot spot must be
        // there.
        main->hotX = 0.0f;
        main->hotY = 0.0f;
    }
    mainSprite = main;
    if (overlay)
        overlaySprite = overlay;
    if (list)
        layers = *list;
}

void CScreenBackdrop::Update() {
    StepEffect(wind);
}

void CScreenBackdrop::Render(bool overlayPass) {
    const float formerX = g_viewTransform.offsetX;
    const float formerY = g_viewTransform.offsetY;
    g_viewTransform.offsetX *= scale;
    g_viewTransform.offsetY *= scale;
    // The zoom keeps the picture's centre in place (the objects zoom about the same point), whatever the
    // size of the window or desktop the picture is scaled onto.
    const float cx = g_screenScale.pictureWidth / 2.0f;
    const float cy = g_screenScale.pictureHeight / 2.0f;
    // With a picture 1024 wide and scale 1.5, cx is 512 and shiftX 256; drawn from -256, the
    // centre lands at -256 + 512 * 1.5 = 512 again.
    const float shiftX = scale * cx - cx;
    const float shiftY = scale * cy - cy;
    const uint32_t color = (static_cast<uint32_t>(static_cast<int>(g_backdropAlpha)) << 24) | 0x00FFFFFFu;
    if (overlayPass) {
        if (overlaySprite)
            DrawSpriteEx(overlaySprite, -shiftX, -shiftY, 0.0f, scale, 0.0f, &color);
    } else {
        IViewScrollHost* host = g_viewScroller.Host();
        const bool match3 = host && host->IsCurrentGameMatch3();
        const float ox = match3 ? 0.0f : -g_viewTransform.offsetX;
        const float oy = match3 ? 0.0f : g_viewTransform.offsetY;
        if (mainSprite)
            DrawSpriteEx(mainSprite, ox - shiftX, oy - shiftY, 0.0f, scale, 0.0f, &color);
        for (qelSprite* layer : layers)
            DrawSpriteEx(layer, ox - shiftX, oy - shiftY, 0.0f, scale, 0.0f, &color);
        if (wind)
            wind->Render();
    }
    // Restored only after the effect has drawn, which therefore sees the scaled offsets; leaving
    // earlier would multiply them again on the next call.
    g_viewTransform.offsetX = formerX;
    g_viewTransform.offsetY = formerY;
}

void CDeferredDraws::FlushIfEnabled() {
    if (enabled && flush)
        flush();
}
