// CCollectorPuzzle (game type 66): pieces sliding along straight rails. A dragged piece follows the mouse
// only along its rail; let go near its target it snaps there. Solved when every piece rests on its
// target.
#pragma once

#include "minigame_core/board_puzzle.h"

class CCollectorPuzzle : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CCollectorPuzzle() override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override;

    // Whether the element's position lies on its rail (from particle_fx_delta to
    // particle_fx_highlight_delta), within a unit.
    static bool IsOnRail(const TTemplateElement* element);
    static bool IsAtTarget(const TTemplateElement& element);
    // The point of the element's rail line nearest to p.
    static qelVector ProjectOnRail(const TTemplateElement& element, const qelVector& p);
    bool AllPiecesPlaced() const;

    int dragState = 0; // 0 idle, 5 dragging
    TTemplateElement* dragged = nullptr;
    qelVector grabOffset;
    qelVector previousMouse;
};
