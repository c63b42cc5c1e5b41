// The scene view of world objects over the view transform: picture/screen conversion, the mouse and
// sprite drawing in picture coordinates.
#include "world/world_view.h"

#include "engine/qel_sprite.h"
#include "support/pointer_input.h"
#include "support/view_transform.h"

qelVector WorldViewToScreen(const qelVector& view) {
    qelVector screen;
    g_viewTransform.ViewToScreen(&screen, &view);
    return screen;
}

qelVector WorldScreenToView(const qelVector& screen) {
    qelVector view;
    g_viewTransform.ScreenToView(&view, &screen);
    return view;
}

qelVector WorldViewMouse() {
    // The coordinates start at zero so that they are defined whatever GetPointer does with them.
    float x = 0.0f, y = 0.0f;
    FramePointer().GetPointer(&x, &y);
    return WorldScreenToView(qelVector(x, y));
}

// Half of each picture dimension, divided as floats: a picture 1000 by 600 gives (500, 300).
qelVector WorldPictureCentre() {
    return qelVector(g_screenScale.pictureWidth / 2.0f, g_screenScale.pictureHeight / 2.0f);
}

namespace {

// Callers check the sprite for null beforehand. A null color draws with the vertex colours the
// sprite already has.
void RenderColored(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                   const uint32_t* color) {
    if (!color) {
        sprite->RenderEx(x, y, rotation, hscale, vscale);
        return;
    }
    // The four corners can hold different colours, which SetColor would flatten into one, so each
    // is saved and put back separately.
    uint32_t saved[4];
    for (int i = 0; i < 4; ++i)
        saved[i] = sprite->quad.v[i].col;
    sprite->SetColor(*color);
    sprite->RenderEx(x, y, rotation, hscale, vscale);
    for (int i = 0; i < 4; ++i)
        sprite->quad.v[i].col = saved[i];
}

} // namespace

void DrawSpriteInWorldView(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                           const uint32_t* color) {
    if (!sprite)
        return;
    qelVector screen = WorldViewToScreen({x, y});
    // A vscale of 0 means the same as hscale, settled before the view scale is applied: hscale
    // 0.5, vscale 0 and a view scale of 2 draw at 1.0 both ways.
    float v = vscale == 0.0f ? hscale : vscale;
    RenderColored(sprite, screen.x, screen.y, rotation, hscale * g_viewTransform.scale,
                  v * g_viewTransform.scale, color);
}

// Position and scales go to RenderEx unchanged, including a vscale of 0.
void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                  const uint32_t* color) {
    if (sprite)
        RenderColored(sprite, x, y, rotation, hscale, vscale, color);
}

void DrawSpriteBlended(qelSprite* sprite, float x, float y, float rotation, float scale, int blend,
                       uint32_t color, bool inView) {
    // The null check must come first here, because the blend mode is read before either drawing
    // function makes its own check.
    if (!sprite)
        return;
    int savedBlend = sprite->quad.blend;
    sprite->quad.blend = blend;
    // Both paths get a vscale of 0 and the address of the local colour copy, which outlives the
    // draw. Colours are restored inside RenderColored, the blend mode below.
    if (inView)
        DrawSpriteInWorldView(sprite, x, y, rotation, scale, 0.0f, &color);
    else
        DrawSpriteEx(sprite, x, y, rotation, scale, 0.0f, &color);
    sprite->quad.blend = savedBlend;
}
