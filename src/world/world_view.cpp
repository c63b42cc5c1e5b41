// The scene view of world objects: picture/screen conversion and sprite drawing in picture coordinates.
#include "world/world_view.h"

#include "engine/qel_sprite.h"

TWorldView g_worldView;

qelVector WorldViewToScreen(const qelVector& view) {
    return {view.x * g_worldView.scale - g_worldView.offsetX,
            view.y * g_worldView.scale + g_worldView.offsetY};
}

qelVector WorldScreenToView(const qelVector& screen) {
    float scale = g_worldView.scale != 0.0f ? g_worldView.scale : 1.0f;
    return {(screen.x + g_worldView.offsetX) / scale, (screen.y - g_worldView.offsetY) / scale};
}

namespace {

void RenderColored(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                   const uint32_t* color) {
    if (!color) {
        sprite->RenderEx(x, y, rotation, hscale, vscale);
        return;
    }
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
    float v = vscale == 0.0f ? hscale : vscale;
    RenderColored(sprite, screen.x, screen.y, rotation, hscale * g_worldView.scale, v * g_worldView.scale,
                  color);
}

void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                  const uint32_t* color) {
    if (sprite)
        RenderColored(sprite, x, y, rotation, hscale, vscale, color);
}

void DrawSpriteBlended(qelSprite* sprite, float x, float y, float rotation, float scale, int blend,
                       uint32_t color, bool inView) {
    if (!sprite)
        return;
    int savedBlend = sprite->quad.blend;
    sprite->quad.blend = blend;
    if (inView)
        DrawSpriteInWorldView(sprite, x, y, rotation, scale, 0.0f, &color);
    else
        DrawSpriteEx(sprite, x, y, rotation, scale, 0.0f, &color);
    sprite->quad.blend = savedBlend;
}
