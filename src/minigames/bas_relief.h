// CBasRelief (game type 38): relief pieces turning in eighth turns. A click turns every piece of the
// clicked piece's kind, and every piece of the second kind it names; solved while every piece shows its
// target angle. The pieces' angles are saved with their positions.
#pragma once

#include "minigame_core/board_puzzle.h"

// An angle (radians) read in whole degrees the way the relief's targets are written: the angle x 100
// truncated, x 1.8 / 3.14, truncated, less 360 from 360 on (an eighth turn reads 44, not 45).
int ReliefDegrees(float angle);

class CBasRelief : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool LoadDescription(const std::string& file) override;

    // Turns every element of the kind one step; nothing for a kind above the element count.
    void RotateKind(int kind);
    bool AllAnglesRight() const;

    TTemplateElement* held = nullptr;
    float step = 0.7853982f;
};
