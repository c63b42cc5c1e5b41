// The view the particle, light, wind and sprite effects draw into: the view transform between screen
// pixels and view coordinates, the virtual mouse, the effects' picture area and the two sprite draws.
// The shell installs its real view; until then (and in tests) a plain view with scale 1 and no scroll
// offset stands in.
#pragma once

#include "engine/qel_vector.h"

#include <cstdint>

class qelSprite;

// Extra additive passes of a sprite draw: passes count, their alpha (truncated), their RGB (low 24 bits).
struct TEffectGlow {
    int passes = 0;
    float alpha = 0.0f;
    uint32_t rgb = 0xFFFFFF;
};

class IEffectView {
public:
    virtual ~IEffectView() = default;
    // Screen pixels to view coordinates and back, with the current scroll offset.
    virtual qelVector ScreenToView(const qelVector& screen) = 0;
    virtual qelVector ViewToScreen(const qelVector& view) = 0;
    // The zoom of the view alone (what the conversions do with the offsets taken as 0).
    virtual float ViewScale() = 0;
    // The mouse in the game's virtual picture.
    virtual void GetVirtualMousePos(float* x, float* y) = 0;
    // Width and height, in screen pixels, of the picture effects spread over (the scene picture once a
    // location has set it; the screen width and 10000 before).
    virtual float EffectAreaWidth() = 0;
    virtual float EffectAreaHeight() = 0;
    // The sprite at (x, y) screen pixels about its hot spot, with a colour for this draw only, then the glow
    // passes additively; the sprite's own colour and blend mode are kept.
    virtual void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                              const uint32_t* color, const TEffectGlow* glow) = 0;
    // As DrawSpriteEx without glow, at the screen position of a view position, scaled by the view's zoom.
    virtual void DrawSpriteInView(qelSprite* sprite, float x, float y, float rotation, float hscale,
                                  float vscale, const uint32_t* color) = 0;
};

// The plain view: scale 1, offsets 0, the engine's mouse, an area of 1024 by 10000, and the draws done
// straight through the sprite.
class CPlainEffectView : public IEffectView {
public:
    qelVector ScreenToView(const qelVector& screen) override;
    qelVector ViewToScreen(const qelVector& view) override;
    float ViewScale() override;
    void GetVirtualMousePos(float* x, float* y) override;
    float EffectAreaWidth() override;
    float EffectAreaHeight() override;
    void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                      const uint32_t* color, const TEffectGlow* glow) override;
    void DrawSpriteInView(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                          const uint32_t* color) override;

    // Fields a test may set.
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float areaWidth = 1024.0f;
    float areaHeight = 10000.0f;
};

// The installed view (not owned), or null to go back to the plain one.
void SetEffectView(IEffectView* view);
IEffectView& EffectView();
