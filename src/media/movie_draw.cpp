// Drawing a sprite of a movie with a colour of its own for one draw.
#include "media/movie_draw.h"

#include "engine/qel_sprite.h"

void DrawMovieSprite(qelSprite* sprite, float x, float y, float rotation, float scale, uint32_t color) {
    if (!sprite)
        return;
    uint32_t own[4];
    for (int i = 0; i < 4; ++i) {
        own[i] = sprite->quad.v[i].col;
        sprite->quad.v[i].col = color;
    }
    sprite->RenderEx(x, y, rotation, scale, 0.0f);
    for (int i = 0; i < 4; ++i)
        sprite->quad.v[i].col = own[i];
}
