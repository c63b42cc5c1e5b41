// CXPalette: the palette panel of the adventure screen. Small, it shows the brushes and paints the player
// has collected; big (while a game that uses it runs), the player takes a brush, dips it into a paint and
// puts it down again. New brushes and paints blink once, and the small panel blinks once per player.
#pragma once

#include "gui/background.h"
#include "schemas/puzzles.h"

#include <map>
#include <utility>
#include <vector>

struct TGame;
struct TPaletteProgress;

// Palette drag states.
enum : int { PALETTE_EMPTY = 0, PALETTE_BRUSH = 1, PALETTE_PAINTED = 2, PALETTE_PUT_DOWN = 3 };

// The sprites resolved for one brush or paint.
struct TPaletteElementSprites {
    qelSprite* small = nullptr;
    qelSprite* big = nullptr;
    qelSprite* bigMask = nullptr;
    qelSprite* bigPaintMask = nullptr;
};

class CXPalette : public CBackGround {
public:
    CXPalette() = default;
    ~CXPalette() override = default;

    bool HitTest(float x, float y) override;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;

    void LoadDescription(const char* fileName);
    // (brush type, paint type) when both are current; out is left alone otherwise.
    void GetDragPair(std::pair<int, int>* out) const;
    TPaletteElementXML* FindCollectedElementAt(const qelVector& point, qelVector* offset);
    TPaletteElementXML* FindCollectedElementOverlapping(const qelVector& point);
    bool HitTestPanel(const qelVector& point);
    bool TrySelectCursor(const qelVector& point);
    TPaletteElementXML* FindElementById(int id);
    void ClearBrushAndPaint() {
        currentBrush = nullptr;
        currentPaint = nullptr;
    }

    TPaletteDesc description;
    qelSprite* panelSmall = nullptr;
    qelSprite* panelBigMask = nullptr;
    qelSprite* panelSmallMask = nullptr;
    qelSprite* panelBig = nullptr;
    bool smallMode = true;
    int dragState = PALETTE_EMPTY;
    // The game record current in the last update: another one lets go of the brush and paint.
    const TGame* lastGameRecord = nullptr;
    TPaletteElementXML* currentBrush = nullptr;
    TPaletteElementXML* currentPaint = nullptr;
    int cursorIndex = 0;
    bool drawHeldBrush = true;
    qelVector grabOffset;
    bool heldLastFrame = false;
    int elementBlinkAlpha = 0;
    int panelBlinkAlpha = 0;
    unsigned panelBlinkStart = 0;
    unsigned elementBlinkStart = 0;
    int knownPaintCount = 0;
    int knownBrushCount = 0;
    std::map<const TPaletteElementXML*, TPaletteElementSprites> sprites;

private:
    TPaletteProgress* ActiveProgress();
    std::vector<TPaletteElementXML*> CollectedBrushes();
    std::vector<TPaletteElementXML*> CollectedPaints();
    qelSprite* SpriteOf(const TPaletteElementXML* e);
    qelVector PositionOf(const TPaletteElementXML* e) const;
    qelVector PanelPosition() const;
    bool PixelAt(const qelSprite* sprite, const qelVector& at, const qelVector& point) const;
    // One step of the element blink; true while it runs (the blink alpha replaces the colour).
    bool BlinkStep(int collected, int* known, bool paints);
};

// The palette's millisecond clock (the engine's timer 0, so tests drive it).
unsigned PaletteClockMs();
