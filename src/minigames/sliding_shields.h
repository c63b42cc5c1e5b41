// CShield (game type 49): pieces wider than a fixed window slide sideways and must always cover it. A piece
// is dragged inside the window or driven by holding one of its two arrow buttons (kind 100 * (piece + 1),
// + 0 towards smaller x, + 1 towards larger x). A piece let go closer to its wanted place than its
// "min_length" snaps onto it and starts its effect; the board is solved when every piece stands exactly on
// its place.
#pragma once

#include "engine/qel_rect.h"
#include "minigame_core/board_puzzle.h"

class CShield : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    // The looks of a button (and of a piece: 1 at rest, 2 held, 3 placed).
    enum TLook : int { LookNormal = 1, LookHovered = 2, LookPressed = 3, LookDisabled = 4 };

    ~CShield() override;
    void Update(float dt) override;
    // The elements turned and scaled, then every element's effect.
    void Render() override;
    std::string SerializeState() override { return SerializeElementPositions(); }
    // The saved places; a piece restored onto its wanted place shows its placed look.
    bool DeserializeState(const std::string& text) override;
    // The board, an effect for every piece and the window (from the first two points).
    bool LoadDescription(const std::string& file) override;

    static bool IsPiece(const TTemplateElement& e) { return e.mutex >= 0 && e.mutex <= 19; }
    static bool IsButton(const TTemplateElement& e) { return e.mutex >= 100; }
    // The first element of the kind, null when none.
    TTemplateElement* FindPiece(int number);
    // From the last element to the first, the first piece or button whose picture is under the point.
    TTemplateElement* ShieldAt(const qelVector& point);
    // The buttons of the piece take their disabled look at the limit they drive towards, else the normal one.
    void UpdateButtons(TTemplateElement& piece);
    bool AllPiecesPlaced() const;
    bool InsideWindow(const qelVector& point) const;

    qelVector lastMouse;
    TTemplateElement* hoveredButton = nullptr;
    TTemplateElement* grabbedPiece = nullptr;
    int pressMode = 0; // 0 idle, 1 the button is held after a press on a piece or button
    qelRect grabRect;  // the window on the screen; empty without two points

private:
    // The piece the held input drives: the grabbed one, else the hovered button's.
    TTemplateElement* DrivenPiece();
};
