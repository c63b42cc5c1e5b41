// Drawing helpers shared by the game's renderers: sprites with colour override and glow passes, sprites
// and quads in view coordinates, thick lines, stretched beams and the endlessly scrolling strip.
#pragma once

#include "engine/qel_types.h"

#include <cstdint>

class qelSprite;

// Extra additive passes drawn over a sprite.
struct TSpriteGlow {
    int passes = 0;
    float alpha = 0.0f;
    uint32_t rgb = 0;
};

// Draws the sprite at (x, y); a y scale of 0 means the x scale. A colour replaces the sprite's own for this
// draw; a glow adds its passes afterwards. The sprite's colour and blend mode are as before afterwards.
void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float xScale, float yScale,
                  const uint32_t* color = nullptr, const TSpriteGlow* glow = nullptr);
// As DrawSpriteEx at a position in view coordinates, both scales multiplied by the view scale.
void DrawSpriteInView(qelSprite* sprite, float x, float y, float rotation, float xScale, float yScale,
                      const uint32_t* color = nullptr);
// Draws a quad whose corners are given in view coordinates.
void RenderQuadInView(qelQuad quad);
// A line (w1 and w2 not above 0), or two side lines w1 apart, with end caps w2 long.
void DrawThickLine(float x1, float y1, float x2, float y2, uint32_t color, float w1, float w2);
// The sprite stretched and turned to span from (x1, y1) to (x2, y2).
void DrawSpriteBeam(qelSprite* sprite, float x1, float y1, float x2, float y2,
                    const uint32_t* color = nullptr);

// A 2048-unit-wide sprite that scrolls to the left at 30 units a second and starts over.
class CLoopingStrip {
public:
    CLoopingStrip() = default;
    void Update(float dt);
    void Render();

    qelSprite* sprite = nullptr;
    bool paused = false;
    float offset = 0.0f;
};
