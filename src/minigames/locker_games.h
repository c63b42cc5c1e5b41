// Two small switch games. CLocker (game type 33): clicks hide the kind-1 elements until the visible set
// matches each one's wanted visibility; a kind-2 element shows them all again. CLockGate (game type 39):
// two turning parts (kinds 1 and 2) turned by eighth turns until both stand at their target angles.
#pragma once

#include "minigame_core/board_puzzle.h"

class CLocker : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CLocker() override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    // Every kind-1 element's visibility equals its wanted one ("accept_good_state").
    bool AreKindOneElementsInPlace() const;
};

class CLockGate : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    static constexpr float kStepAngle = 0.785f;

    ~CLockGate() override;
    void Update(float dt) override;
    void Render() override;
    // The positions, and the parts' angles after them (older saves hold the positions alone).
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    // The first turning part (kind 1 or 2, with a picture) whose picture, turned with it, is opaque at
    // the screen point; null when none.
    TTemplateElement* PartAtPoint(const qelVector& point);
    // A part's angle in whole degrees as the targets count them: rounded up, below 360.
    static int Degrees(float angle);
    bool CheckAngles() const;

    int pressState = 0;
};
