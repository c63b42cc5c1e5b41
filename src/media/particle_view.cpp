// The plain effect view and the installed-view pointer.
#include "media/particle_view.h"

#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "support/pointer_input.h"
#include "support/view_transform.h"

namespace {

// Keeps the pointer to the installed view and implements the plain view used in its absence.
// EffectView picks between the two on each call, so callers get a usable reference before a view
// is set and after it is taken away. Draws at view positions are converted to screen pixels and
// end in DrawSpriteEx.
CPlainEffectView g_plainView;
IEffectView* g_view = nullptr;

} // namespace

void SetEffectView(IEffectView* view) {
    g_view = view;
}

IEffectView& EffectView() {
    return g_view ? *g_view : g_plainView;
}

// Exact inverse of ViewToScreen, with opposite signs for the two offsets; scale must not be 0.
// With scale 2 and offsets (10, 20), screen (90, 120) gives view (50, 50).
qelVector CPlainEffectView::ScreenToView(const qelVector& screen) {
    return {(screen.x + offsetX) / scale, (screen.y - offsetY) / scale};
}

qelVector CPlainEffectView::ViewToScreen(const qelVector& view) {
    return {view.x * scale - offsetX, view.y * scale + offsetY};
}

float CPlainEffectView::ViewScale() {
    return scale;
}

void CPlainEffectView::GetVirtualMousePos(float* x, float* y) {
    float mx = 0.0f, my = 0.0f;
    FramePointer().GetPointer(&mx, &my);
    if (x)
        *x = mx;
    if (y)
        *y = my;
}

float CPlainEffectView::EffectAreaWidth() {
    return areaWidth;
}

float CPlainEffectView::EffectAreaHeight() {
    return areaHeight;
}

void CPlainEffectView::DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float hscale,
                                    float vscale, const uint32_t* color, const TEffectGlow* glow) {
    if (!sprite)
        return;
    // Vertex 0 stands for the whole sprite, so the restore relies on all corners sharing one
    // colour.
    const uint32_t own = sprite->quad.v[0].col;
    if (color)
        sprite->SetColor(*color);
    sprite->RenderEx(x, y, rotation, hscale, vscale);
    if (color)
        sprite->SetColor(own);
    if (glow && glow->passes > 0) {
        const uint32_t kept = sprite->quad.v[0].col;
        const int blend = sprite->quad.blend;
        sprite->quad.blend = BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE;
        // The alpha is cut to an integer and becomes the top byte: 127.9 with RGB 0x00FF00 gives
        // 0x7F00FF00. It must lie within 0 to 255, as higher bits are shifted out.
        sprite->SetColor(static_cast<uint32_t>(static_cast<int>(glow->alpha)) << 24 |
                         (glow->rgb & 0xFFFFFFu));
        for (int i = 0; i < glow->passes; ++i)
            sprite->RenderEx(x, y, rotation, hscale, vscale);
        sprite->SetColor(kept);
        sprite->quad.blend = blend;
    }
}

void CPlainEffectView::DrawSpriteInView(qelSprite* sprite, float x, float y, float rotation, float hscale,
                                        float vscale, const uint32_t* color) {
    const qelVector p = ViewToScreen(qelVector(x, y));
    DrawSpriteEx(sprite, p.x, p.y, rotation, hscale * scale, vscale * scale, color, nullptr);
}
