// CFlower (game type 46): the petals of a flower painted with the paint held on the play screen's palette
// ("main_palette"). Petals are the elements of kind 0 (the first ring) and kind 1 (the second); their
// "sequence" (0 to 5) orders them round the ring. A ring is painted petal after petal in that cyclic order,
// starting anywhere; a finished ring changes look and the next begins; two rings solve the game. A petal
// out of order resets the ring and shows its error text. A description played without the palette is
// refused: the game has nothing to paint with.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <string>
#include <vector>

class CXPalette;
class qelSprite;

class CFlower : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    // A petal's looks, by their place in its "States" list (0 is the shown slot).
    enum : int { kPlain = 1, kUnderPaint = 2, kPainted = 3, kWrong = 4, kRingDone = 5, kLooks = 6 };
    static constexpr int kRings = 2;
    // How long a wrong petal shows its error look.
    static constexpr float kErrorShown = 0.5f;

    ~CFlower() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override;
    // One "level_sprite" per petal, in element order: its look, its place, the ring being painted and the
    // place in that ring's order of the first petal painted so far (-1 when none).
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    static bool IsPetal(const TTemplateElement& e) { return e.mutex == 0 || e.mutex == 1; }
    // The look a petal shows: the first look from 1 on whose picture is the shown one (1 when none is).
    static int ShownLook(const TTemplateElement& e);
    // The first petal of the ring whose shown picture shares opaque pixels with the paint picture placed at
    // the point (on the board), or null.
    TTemplateElement* PetalUnderPaint(qelSprite* paint, const qelVector& point, int ring);
    int CountInRing(int ring) const;
    // The ring's petals by "sequence" 0 to 5 (petals with other values are left out).
    std::vector<TTemplateElement*> RingOrder(int ring);
    // Whether the painted petals follow the ring's order from the place of the first of them on.
    bool RingOrderMatches(const std::vector<TTemplateElement*>& painted, int ring);
    // Opens the play screen's object balloon with the text file given; nothing for an empty text.
    void ShowHintText(const std::string& text);

    // The palette's picture that paints: the current brush's paint mask when it has one, else the paint
    // drawn on the brush, else the paint's own big picture; null without a brush and paint.
    static qelSprite* PaintSprite(CXPalette& palette);
    // The play screen's palette, null when it has none.
    static CXPalette* Palette();

    bool paintSelected = false;
    int stage = 0;
    std::vector<TTemplateElement*> painted;
    // The frame clock (seconds since the load) of the last wrong petal; negative for none.
    float errorTime = -1.0f;
    float clock = 0.0f;
};
