// CHeightControlGame (game type 28): sliders that move only up and down. A pressed slider follows the
// mouse's vertical moves strictly inside its limits; let go near its target it shows its placed look.
// Solved when every element rests near its target.
#pragma once

#include "minigame_core/board_puzzle.h"

class CHeightControlGame : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kIdle = 0, kMoving = 1, kReleased = 9 };

    ~CHeightControlGame() override;
    void Update(float dt) override;
    void Render() override { RenderTurnedElements(); }
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override;

    // Strictly closer to its target than its min_length.
    static bool IsNearTarget(const TTemplateElement* element);
    bool AllNearTarget() const;

    int state = kIdle;
    TTemplateElement* held = nullptr;
    int hovered = -1;
    qelVector previousMouse;
};
