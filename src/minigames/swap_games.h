// The swap games: the player picks two elements and they exchange places.
// - CSwapCounters (game type 24): two clicked counters glide to each other's place, an effect following
//   each; solved when every counter lies within its "min_length" of its wanted place.
// - CCollectRightGame (game type 20): two clicked elements exchange places at once and their pictures
//   glide after them; the same solved test.
// - CGameSwapObject (game type 59): two neighbours of the element list travel along curves into each
//   other's slots; solved when the list holds matching pairs in order.
#pragma once

#include "minigame_core/board_puzzle.h"
#include "minigames/strange_puzzle_game.h"

#include <string>

// The glide speed of the counters, in units of the point step (333 units a second each), when the
// description gives none.
constexpr float kDefaultSwapCoeff = 1.5f;

class CSwapCounters : public CStrangePuzzleGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CSwapCounters() override;

    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    // The position document of every counter; a glide under way is completed first.
    std::string SerializeState() override;
    // Each counter takes its saved position (and home position).
    bool DeserializeState(const std::string& text) override;
    void OnElementActivated(int index) override;
    // The first pick stays finished while a second counter is chosen.
    bool IsSingleSelection() override { return false; }
    bool DrawsElementState(TTemplateElement*) override { return true; }

    // The glide speed in units a second ("coeff_swap", its default when 0 or less).
    float GlideSpeed() const;

    int firstPick = -1;
    int secondPick = -1;
    bool gliding = false;
    qelVector firstOrigin;
    qelVector secondOrigin;
    int effects[2] = {-1, -1};

private:
    void PlaceEffects(bool moveParticles);
};

class CCollectRightGame : public CStrangePuzzleGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    bool Init() override;
    void Update(float dt) override;
    bool DrawsStateAtHome() override { return true; }
    bool IsSingleSelection() override { return true; }

    int pickMode = 0; // 0 idle, 1 one element picked, 2 gliding
    bool prevHeld = false;
    int active = -1;
    int glideFirst = -1;
    int glideSecond = -1;
};

// A point of the cubic curve from p0 to p3 with the control points p1 and p2, at t in [0, 1].
qelVector CubicBezier(float t, const qelVector& p0, const qelVector& p1, const qelVector& p2,
                      const qelVector& p3);

class CGameSwapObject : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CGameSwapObject() override;

    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override { RenderTurnedElements(); }
    // Every element's "first_state", in list order.
    std::string SerializeState() override { return SerializeElementFirstStates(); }
    // The saved "first_state" values name, slot by slot, which of the description's elements stands
    // there: each slot takes that element (at the slot's place). Values that are not one of each
    // element's own "first_state" are refused with nothing changed.
    bool DeserializeState(const std::string& text) override;

    // Elements 2k-2 and 2k-1 both of kind k, for every whole pair of the list.
    bool PairsMatch() const;

    int firstPick = -1;
    int secondPick = -1;
    int hovered = -1;
    int swapMode = 0; // 0 idle, 7 travelling
    float progress = 0.0f;
};
