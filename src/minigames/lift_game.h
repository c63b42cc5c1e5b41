// CLift (game type 48): a handle dragged along a track, one axis and at most 13 pixels a frame, with the
// car following it. Leaving the track's staying area ends the drag: the handle goes home and the car
// sinks back. Solved once the held handle is brought above its "min_height".
#pragma once

#include "minigame_core/board_puzzle.h"

class CLift : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kIdle = 0, kDragging = 1 };
    static constexpr float kMaxStep = 13.0f;

    ~CLift() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override {
        return DeserializeElementPositions(text, false, "a lift");
    }

    // The move a mouse delta makes: each component limited to 13 (its whole part), then only the
    // component of the axis nearest the delta's direction kept.
    static qelVector AxisStep(qelVector delta);
    // Whether the track's picture n is opaque at the board point.
    bool TrackHas(int n, const qelVector& point);

    TTemplateElement* car = nullptr;
    TTemplateElement* handle = nullptr;
    TTemplateElement* track = nullptr;
    TTemplateElement* held = nullptr;
    qelVector grab;
    bool sinking = false;
    bool enabled = true;
    int phase = kIdle;
};
