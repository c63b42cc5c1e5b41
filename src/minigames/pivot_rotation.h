// CGameRotationAround (game type 63): pieces stand around pivots. A click on a pivot moves the four pieces
// round it (one in each quarter about it) one place on, clockwise or the other way as the board says. The
// board is solved when every piece of the kind 15 stands exactly on its wanted place.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

class CGameRotationAround : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    static constexpr int kPivot = 5;
    static constexpr int kCounted = 15;
    enum TTurnMode : int { Idle = 0, Turning = 2, Solved = 9 };

    ~CGameRotationAround() override;
    void Update(float dt) override;
    // Each element's first picture at its place, unturned, at the window's alpha.
    void Render() override;
    // Every element's place; the pieces of a turn under way at the places they are heading for, so a game
    // left in the middle of a turn comes back with its pieces on their places, not between them.
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    // Gives the four pieces round the centre (one per quarter, strictly) their next places; false, with
    // nothing changed, unless the group is exactly one piece in each quarter.
    bool AssignTargets(const qelVector& centre, const std::vector<TTemplateElement*>& pieces);
    bool AllPlaced() const;

    std::vector<TTemplateElement*> group;
    int turnMode = Idle;
};
