// CMagicCircles (game type 23): rings turned by dragging the mouse around their centres. A ring turns in
// steps of a full turn divided by its "angles" and settles onto the nearest step when let go; solved when
// every ring stands at ring 0's angle advanced by its own "need_delta_first_angle" steps.
// CSuperMagicCircles (game type 30): the same with linked rings: turning a ring turns its partner (the
// ring its "mutex" names) by the opposite amount.
#pragma once

#include "minigame_core/board_puzzle.h"

// Snapped angles are cut to hundredths of a radian; the solved test compares within that.
constexpr float kCircleSnapPrecision = 0.01f;
constexpr float kTwoPi = 6.28318530718f;

// The angle [0, 2pi) a settling ring turns to: the nearer of the two steps around the angle (the upper one
// on a tie), the angle itself when it is a step.
float NearestCircleStep(float angle, int angles);
// The settled angle: brought into [0, 2pi), rounded to whole steps (a full turn counting as 0) and cut
// toward zero to hundredths.
float SnapCircleAngle(float angle, int angles);

class CMagicCircles : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CMagicCircles() override;

    // A ring whose "angles" is 0 or less has no step: the whole description is refused with a log line.
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override;
    void ResetPositions() override;
    bool CheckSolved() override;
    std::string SerializeState() override { return SerializeElementAngles(); }
    // Each ring's angle and target angle from the angle document.
    bool DeserializeState(const std::string& text) override;

    virtual bool IsSuper() const { return false; }

    // Turns the active ring (and the opposite way its partner) by the mouse's motion, given reversed.
    void TurnByMouse(const qelVector& delta);
    void SnapTarget();
    void SnapAll();
    // The angle ring i must show for the board to be solved (ring 0 gives its own).
    float WantedAngle(size_t ring) const;
    TTemplateElement* Partner();

    qelVector lastMouse;
    bool finished = false;
    float effectTimer = 0.0f;
    int turnMode = 0; // 0 idle, 2 turning, 1 settling
    int active = -1;
    int turnChannel = -1;

protected:
    void EndTurnSound();
};

class CSuperMagicCircles : public CMagicCircles {
public:
    void Update(float dt) override;
    bool IsSuper() const override { return true; }
};
