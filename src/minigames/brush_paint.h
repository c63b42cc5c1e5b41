// CGamePaint (game type 67): a brush picked up with a click is dipped into a paint pot and painted onto
// targets; a click on nothing puts it back, clean. Brushes have kind -1, pots 1 to 99 (the colour they
// give), targets 100 and above (wanting the colour of their "need_state"). An element's colour is the
// number of the picture it shows. The game is judged each time a brush is put back: solved when every
// target shows its colour. Colours are not saved; a restored game starts unpainted.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <string>

class CGamePaint : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    static constexpr int kBrush = -1;
    static constexpr int kFirstTarget = 100;
    enum : int { PaintIdle = 0, PaintCarrying = 5 };

    ~CGamePaint() override;

    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override { return SerializeElementPositions(); }
    // The colours are not in the saved state, so nothing is ever restored from it: always false.
    bool DeserializeState(const std::string&) override { return false; }

    // The element the carried brush reaches (the last in element order that overlaps its paint, or its
    // first paint while clean), or none.
    TTemplateElement* FindPaintTarget(TTemplateElement* brush);
    bool AllTargetsPainted() const;
    // The colour an element shows.
    static int ColourOf(const TTemplateElement& e) { return e.shownState; }

    int paintMode = PaintIdle;
    TTemplateElement* carriedBrush = nullptr;
    qelVector grabOffset;
};
