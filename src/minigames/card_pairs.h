// CGameCard (game type 54): face-down cards in pairs. Two turned cards of the same kind shrink away,
// others turn back; solved when no card is left in its place. The positions are saved: removed cards
// come back off the board.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

class CGameCard : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kFlipGrow = 0, kFlipShrink = 1, kFlipGrowBack = 2, kFlipDone = 3 };
    struct TFlipJob {
        int phase = kFlipGrow;
        int element = -1;
        int show = 0;
    };

    ~CGameCard() override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override {
        return DeserializeElementPositions(text, false, "a card game");
    }

    void RunFlipJobs(float dt);
    bool AllCardsGone() const;

    std::vector<TFlipJob> flips;
    std::vector<int> removal;
    bool removing = false;
    int firstPick = -1;
    int secondPick = -1;
    int hovered = -1;
};
