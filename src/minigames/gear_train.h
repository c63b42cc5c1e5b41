// CGears (game type 41): gears dragged onto axle spots. A dropped gear snaps onto the nearest free spot
// where it does not jam against another gear, else it goes back; the train is solved when gears on the
// spots mesh in a chain from the first spot to the last. The description's first point gives the
// smallest (x) and largest (y) overlap of two meshing gears.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

class CGears : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kIdle = 0, kDragging = 1 };

    ~CGears() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override {
        return DeserializeElementPositions(text, false, "a gear train");
    }

    // The first gear standing exactly on spot i that is not the dragged one; null for no such gear or an
    // index outside the spots.
    TTemplateElement* GearOnSpot(int i);
    // Half the sum of the two gears' widths minus the distance between their centres.
    static float Overlap(const TTemplateElement& a, const TTemplateElement& b);
    bool Meshes(int i, std::vector<bool>& visited);
    bool IsChainComplete();
    bool TryDrop(const qelVector& mouse);

    int state = kIdle;
    TTemplateElement* dragged = nullptr;
    qelVector grabOffset;
    qelVector grabPosition;
    qelVector previousMouse;
    std::vector<int> spots;
};
