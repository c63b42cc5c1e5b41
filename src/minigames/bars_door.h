// CDoorPolice (game type 50): a door with loose bars and contacts. Bars are dragged (and, where the
// description allows it, turned an eighth by a click); the door opens when every contact lies on the line
// of a bar and every bar crosses another, after its effect has played for a while.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

// Whether the segments a1-a2 and b1-b2 cross: their lines meet in a point inside both segments' boxes
// (parallel segments never cross).
bool BarsCross(const qelVector& a1, const qelVector& a2, const qelVector& b1, const qelVector& b2);
// The distance of a point from the line through a and b.
float DistanceFromLine(const qelVector& p, const qelVector& a, const qelVector& b);

class CDoorPolice : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CDoorPolice() override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool LoadDescription(const std::string& file) override;

    TTemplateElement* BarAtPoint(const qelVector& point);
    void BarSegment(const TTemplateElement& bar, qelVector& a, qelVector& b) const;
    void CollectTouchedContacts();
    bool AllConnected() const;

    TTemplateElement* grabbed = nullptr;
    TTemplateElement* hovered = nullptr;
    qelVector previousMouse;
    qelVector grabPosition;
    int state = 0; // 0 playing, 9 solved and waiting
    int contactCount = 0;
    std::vector<TTemplateElement*> touched;
    float waiting = 0.0f;
    int effect = -1;
};
