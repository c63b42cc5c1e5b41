// CGameGatherColumn (game type 61): tokens of several kinds swapped two at a time, when close enough,
// until each kind stands in one column and the columns go from left to right in kind order.
#pragma once

#include "minigame_core/board_puzzle.h"

class CGameGatherColumn : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kPicking = 0, kGliding = 7 };

    ~CGameGatherColumn() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override { RenderTurnedElements(); }
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override {
        return DeserializeElementPositions(text, false, "a gather-columns game");
    }

    bool ColumnsAligned() const;

    int state = kPicking;
    int firstPick = -1;
    int secondPick = -1;
    int hovered = -1;
};
