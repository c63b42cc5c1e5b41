// The scene view as world objects see it, read from the one view transform: scroll offset and scale
// between picture and screen, the picture's centre, the mouse in picture coordinates, and sprite drawing
// in picture coordinates.
#pragma once

#include "engine/qel_vector.h"

#include <cstdint>

class qelSprite;

// screen = (view x * scale - offset x, view y * scale + offset y), and back.
qelVector WorldViewToScreen(const qelVector& view);
qelVector WorldScreenToView(const qelVector& screen);
// The mouse in view coordinates: the pointer's picture position through the view's scroll and zoom.
qelVector WorldViewMouse();
// The centre of the game's picture (not of the window or the desktop it is scaled onto): the point a
// game's zoom keeps in place.
qelVector WorldPictureCentre();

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
