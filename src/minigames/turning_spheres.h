// CSphere (game type 47): elements turned by a fixed step at each click. Every element must show its
// wanted turn in degrees; the board is tested whenever the button is let go. Elements of kind 100 and up
// cannot be turned but still count.
#pragma once

#include "minigame_core/board_puzzle.h"

class CSphere : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    static constexpr int kFixed = 100;

    void Update(float dt) override;
    // The template's drawing: each element turned by its angle.
    void Render() override { CTemplateMiniGame::Render(); }
    std::string SerializeState() override { return SerializeElementAngles(); }
    bool DeserializeState(const std::string& text) override;
    // The board, the step (the x of its first point, in degrees) and each element's starting turn ("rotate",
    // degrees). A board whose step is missing or comes to 0 rad is refused.
    bool LoadDescription(const std::string& file) override;

    // The first element, in element order, whose hit picture is solid under the point turned back by the
    // element's angle; null when none.
    TTemplateElement* SphereAtPoint(const qelVector& point);
    // Whether every element's turn, counted in whole steps, shows its wanted degrees.
    bool AnglesMatch() const;

    float step = 0.0f; // radians, kept to thousandths
};
