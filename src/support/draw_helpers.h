// Drawing helpers shared by the game's renderers: sprites with colour override and glow passes, sprites
// and quads in view coordinates, thick lines, stretched beams, the endlessly scrolling strip, and the play
// screen's backdrop with the deferred draws that hold it.
#pragma once

#include "engine/qel_types.h"

#include <cstdint>
#include <vector>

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

// An effect attached to the backdrop (the wind of the play screen): stepped with the backdrop and drawn
// over it. The game controller attaches it; the backdrop does not own it.
class IBackdropEffect {
public:
    virtual ~IBackdropEffect() = default;
    virtual void Update(float dt) = 0;
    virtual void Render() = 0;
};

// The play screen's backdrop alpha (0 to 255); the game controller owns and moves it.
extern float g_backdropAlpha;
// The game-ready flag: true at start, cleared while a location loads and set again by the frame callback.
extern bool g_gameReady;

// The play screen's backdrop: a main sprite and layer sprites drawn at the view origin, zoomed by scale
// about the screen centre and faded by the backdrop alpha, with an attached effect drawn over them.
class CScreenBackdrop {
public:
    // Stores the texture handle and steps the attached effect once.
    void SetTexture(const HTEXTURE* handle);
    // Replaces the sprites while the game is ready: a null main clears it, a null overlay keeps the
    // previous one, a null list keeps the layers. The int has no effect.
    void SetSprites(qelSprite* main, qelSprite* overlay, int unused, const std::vector<qelSprite*>* list);
    void ClearLayers() { layers.clear(); }
    // Steps the attached effect by the frame time.
    void Update();
    // The overlay pass draws only the overlay sprite; the normal pass the main sprite, the layers and the
    // effect.
    void Render(bool overlayPass);

    HTEXTURE texture = nullptr;
    qelSprite* mainSprite = nullptr;
    qelSprite* overlaySprite = nullptr;
    std::vector<qelSprite*> layers;
    float scale = 1.0f;
    IBackdropEffect* wind = nullptr;
};

// Draws that wait for the end of a scene's picture, and the backdrop they hold. The free-standing
// animations are drawn by the media layer; the shell installs that draw as the flush.
class CDeferredDraws {
public:
    using TFlush = void (*)();
    // When enabled, runs the installed flush (nothing while none is installed).
    void FlushIfEnabled();

    bool enabled = true;
    CScreenBackdrop backdrop;
    TFlush flush = nullptr;
};

extern CDeferredDraws g_DeferredDraws;
