// CClock (game type 36): a clock face with an hour hand and a minute hand, each drawn as twelve
// elements of which the one at the hand's position is visible. A hand is dragged round the centre in
// twelfths; the clock is solved when a hand is let go on the wanted time. The hands are saved with the
// element positions.
#pragma once

#include "minigame_core/board_puzzle.h"

// The clock position (1 to 12; 3 along +x, 6 along +y) of a point seen from the centre.
int ClockPositionOf(const qelVector& point, const qelVector& centre);

class CClock : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    void Update(float dt) override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool LoadDescription(const std::string& file) override;

    TTemplateElement* VisibleElementAtPoint(const qelVector& point);
    int PointToHour(const qelVector& point) const;
    // Shows the hand of the kind at position n (every other position of that kind hidden); the element,
    // or null when the kind has no n-th element (the hand then shows nothing).
    TTemplateElement* ShowHand(int kind, int n);
    bool IsTimeRight() const;

    qelVector centre;
    TTemplateElement* dragged = nullptr;
    int dragState = 0;
    int current = 0;
    int draggedKind = -1;
    int hour = 0;
    int minute = 0;
};
