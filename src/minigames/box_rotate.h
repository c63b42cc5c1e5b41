// CGameBoxRotate (game type 52): a square board of boxes, each showing one of four quarter turns. A
// click lifts the box with up to two neighbours towards the board's outer sides, turns the three a
// quarter turn and sets them down; solved when every box shows its wanted turn.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

// The boxes a click on box i turns on a board of `count` boxes read as W = count / 4 columns: the box,
// its outer horizontal neighbour and its outer vertical neighbour, those that exist.
std::vector<int> BoxTurnGroup(int i, int count);

class CGameBoxRotate : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CGameBoxRotate() override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override { return SerializeElementFirstStates(); }
    bool DeserializeState(const std::string& text) override;
    bool LoadDescription(const std::string& file) override;

    void CollectTurnGroup(int element);
    void UpdateBoxSprites();
    bool AllBoxesRight() const;

    std::vector<int> group;
    int phase = 0; // 0 idle, 3 lifting, 2 turning, 4 settling
};
