// Drawing a sprite of a movie with a colour of its own for one draw.
#pragma once

#include <cstdint>

class qelSprite;

// Draws the sprite about its hot spot at (x, y), turned and scaled, with the ARGB colour in place of its
// own for this draw only.
void DrawMovieSprite(qelSprite* sprite, float x, float y, float rotation, float scale, uint32_t color);
