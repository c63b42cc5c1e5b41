// CDoorAdel (game type 42): a door with dials. A dial is turned by dragging round its centre (the mouse
// is kept on the point it grabbed), or two dials swap their angles when each is clicked without turning.
// The door opens when every dial points into its wanted range.
#pragma once

#include "minigame_core/board_puzzle.h"

// Brings an angle (radians) into [0, 2 pi), kept to hundredths.
void NormalizeDialAngle(float& angle);
// Whether an angle (radians) lies in the range from wanted + lo to wanted + hi degrees, the range read
// across the zero direction for angles in the last quarter.
bool IsDialRight(float angle, int wanted, float lo, float hi);

class CDoorAdel : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CDoorAdel() override;
    void Update(float dt) override;
    std::string SerializeState() override { return SerializeElementAngles(); }
    bool DeserializeState(const std::string& text) override {
        return DeserializeElementAngles(text, "a dials door");
    }
    bool LoadDescription(const std::string& file) override;

    TTemplateElement* DialAtPoint(const qelVector& point);
    bool AllDialsRight() const;

    qelVector mouse;
    qelVector previousMouse;
    qelVector grab;
    TTemplateElement* dragged = nullptr;
    int state = 0; // 0 idle, 1 turning, 7 swapping
    float lastStep = 0.0f;
    float angleAtGrab = 0.0f;
    TTemplateElement* firstCandidate = nullptr;
    TTemplateElement* secondCandidate = nullptr;
};
