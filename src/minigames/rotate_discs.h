// CGameRotateDisc (game type 60): discs turned by dragging the mouse round their centres. A disc may be
// linked to a second one that turns with it, the same way or the other way. Let go, the turned disc
// settles onto the nearest of its steps (a full turn divided by its "angles"); the board is solved when
// every disc has come back to within 0.05 rad of its zero turn.
#pragma once

#include "minigame_core/board_puzzle.h"

// The nearest whole multiple of the step to the angle: the fraction of angle / step rounds away from zero
// from its first decimal 5 on.
float SnapToStep(float angle, float step);
// Moves value towards target by step. Nothing changes when it stands there already or the step would reach
// it; otherwise out receives the signed step taken. True while the target is still ahead.
bool StepAngleTowards(float& value, float target, float step, float& out);

class CGameRotateDisc : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum TTurnMode : int { Idle = 0, Turning = 2, Settling = 7 };

    ~CGameRotateDisc() override;
    void Update(float dt) override;
    void Render() override { RenderTurnedElements(); }
    std::string SerializeState() override { return SerializeElementAngles(); }
    bool DeserializeState(const std::string& text) override;
    // The board, then each disc at its starting step. A disc of no steps ("angles" 0) refuses the board.
    bool LoadDescription(const std::string& file) override;

    // The angle the mouse swept round the disc's centre from previous to mouse, across the zero direction.
    float SweptAngle(const TTemplateElement& disc, const qelVector& mouse, const qelVector& previous) const;
    // The disc's angle brought onto its nearest step.
    static float SnapAngle(const TTemplateElement& disc);
    bool AllDiscsHome() const;
    // The disc a disc turns with (its "mutex" as an element index), null when none.
    TTemplateElement* LinkedDisc(const TTemplateElement& disc);

    TTemplateElement* selectedDisc = nullptr;
    int turnMode = Idle;
    float settleSpeed = 1.0f;
    qelVector lastMouse;
};
