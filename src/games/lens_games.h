// The hidden-object scenes seen through a lens that follows the mouse: CGlassFinding (game type 9) shows an
// unscaled window of the scene under a glass picture, CLupaFinding (game type 8) an enlarged one under the
// magnifier's picture "spt_lupa". Both draw the scene every update into the off-screen target
// "LupaEmulation" and cut the lens picture out of it.
//
// The target belongs to the render-target list: the game takes a use of it as it starts (made at the
// screen's size when the list has none) and gives it back when it goes, and it looks the target up again
// at every use, because a device restore (a window mode switch) replaces the target and its sprite.
#pragma once

#include "games/find_object.h"

struct TRenderTargetEntry;
class qelSprite;

class CLensFinding : public CFindObject {
public:
    static constexpr const char* kTargetName = "LupaEmulation";

    // Where the lens picture comes from in the target and where it is drawn on the screen.
    struct TLensCut {
        float srcX = 0.0f, srcY = 0.0f, srcW = 0.0f, srcH = 0.0f;
        float x = 0.0f, y = 0.0f;
        float scale = 1.0f;
    };

    ~CLensFinding() override;

    // The target, looked up now; null before Init, after the game gave it back, or when none could be made.
    TRenderTargetEntry* Target() const;
    // The hidden-object start, the lens size and offsets from the "width", "height", "dx" and "dy"
    // parameters (0 when missing) and a use of the target.
    bool StartLens();
    // The screen backdrop and the scene's middle and game layers drawn into the target over opaque black,
    // with the drawing flag up meanwhile (the lens is not drawn into its own picture). Only the pixels
    // `cut` reads are drawn: the rest of the target is never shown.
    void DrawSceneIntoTarget(const TLensCut& cut);
    // Cuts `cut` out of the target's sprite and draws it; the sprite's texture rectangle is as before
    // afterwards. Nothing without a target.
    void DrawCut(const TLensCut& cut);
    // Whether a dialog is open.
    static bool DialogOpen();

    float width = 0.0f;
    float height = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    bool rendering = false;
    bool holdsTarget = false;
};

class CGlassFinding : public CLensFinding {
public:
    static constexpr float kGlassAlpha = 100.0f;

    // The lens start and the glass picture named by the "glass" parameter.
    bool Init() override;
    // Nothing while a dialog is open; else the hidden-object update, the cursor hidden over a field of the
    // game, and the scene drawn into the target.
    void Update(float dt) override;
    // The hidden-object drawing, then the lens at the mouse.
    void Render() override;
    bool RendersWorldObjectsAfter() override { return false; }

    // The unscaled window of the scene around the mouse point (mx, my).
    TLensCut CutAt(float mx, float my) const;

    qelSprite* glassSprite = nullptr;
    float glassAlpha = kGlassAlpha;
};

class CLupaFinding : public CLensFinding {
public:
    // The lens start, the magnifier's picture "spt_lupa" and the "radius" and "scale" parameters.
    bool Init() override;
    // The hidden-object update; the cursor hidden over a field of the game where no object is under the
    // mouse and no dialog is open; the scene drawn into the target.
    void Update(float dt) override;
    // The hidden-object effects, then the enlarged lens at the mouse.
    void RenderEffects() override;

    // The window of the scene around the mouse point (mx, my), enlarged by the scale.
    TLensCut CutAt(float mx, float my) const;

    qelSprite* lupaSprite = nullptr;
    float radius = 5.0f;
    float scale = 2.0f;
};
