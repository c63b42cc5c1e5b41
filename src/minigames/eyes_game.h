// CGameEyes (game type 58): two-faced elements, the eyes. Clicking an eye that is not open opens it, then
// closes the eyes its close list names and opens those its open list names; solved when every eye is
// open. The shown state carries the game: 2 open, 1 closed, 0 the first picture at start.
#pragma once

#include "minigame_core/board_puzzle.h"

class CGameEyes : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kWaiting = 0, kApplying = 7, kSolved = 9 };

    ~CGameEyes() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override { RenderTurnedElements(); }
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    bool AllOpen() const;

    int state = kWaiting;
    int clicked = -1;
};
