// The scene view as world objects see it: scroll offset and scale between picture and screen, the
// picture size, the mouse in picture coordinates, and sprite drawing in picture coordinates.
#pragma once

#include "engine/qel_vector.h"

#include <cstdint>

class qelSprite;

// The shell keeps these values current; tests set them directly.
struct TWorldView {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float width = 1024.0f;
    float height = 768.0f;
    qelVector mouse;
};

extern TWorldView g_worldView;

// screen = (view x * scale - offset x, view y * scale + offset y), and back.
qelVector WorldViewToScreen(const qelVector& view);
qelVector WorldScreenToView(const qelVector& screen);

// Draws the sprite about its hot spot at a picture position; both scales are multiplied by the view scale.
// With a colour, the sprite is drawn in it for this draw only.
void DrawSpriteInWorldView(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                           const uint32_t* color);
// Draws the sprite at a screen position in an optional colour for this draw only.
void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                  const uint32_t* color);
// Draws the sprite once in the given blend mode and colour, then puts its blend mode and colour back.
void DrawSpriteBlended(qelSprite* sprite, float x, float y, float rotation, float scale, int blend,
                       uint32_t color, bool inView);
