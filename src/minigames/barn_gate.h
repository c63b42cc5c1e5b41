// CBarnGate (game type 40): a gate of vertical bars. Bars are pressed down one at a time; when three are
// down the choice is tested: the right three open the gate, otherwise every down bar but the last
// pressed one slides back up.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

class CBarnGate : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kBarUp = 0, kBarDown = 1, kBarRising = 2, kBarFalling = 3 };
    struct TBar {
        int element = -1; // index into the elements
        int state = kBarUp;
    };

    void Update(float dt) override;
    bool LoadSavedState(TSavedGameState* state, bool fromOpening) override;
    std::string SerializeState() override { return SerializeElementPositions(); }
    // The saved positions move the bars but not their homes: a bar restored below its home is down.
    bool DeserializeState(const std::string& text) override {
        return DeserializeElementPositions(text, false, "a barn gate");
    }
    bool LoadDescription(const std::string& file) override;

    int CountBarsInState(int state) const;
    bool AnyBarMoving() const;
    bool IsChoiceRight() const;
    bool IsBarAway(const TBar& bar) const;

    std::vector<TBar> bars;
    float slideStep = 2.0f;
    float slideDistance = 50.0f;
    int lastPressed = -1; // element index of the bar pressed last
};
