// CGamePutInPlace (game type 71): pieces (kind 1000) on places (kinds 1 to 999, the kind being the place's
// number) joined by links. A click on a piece selects it and shows every free place it can reach along
// the links without passing an occupied place; a click on a shown place puts the piece there, a click
// anywhere else drops the selection. Solved when every piece stands exactly on its "need_position".
// Elements of any other kind are scenery. A piece's pictures: 1 plain, 2 under the mouse, 3 selected.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// The numbers of a link text: the pieces between "|"s, empty ones skipped, each read as a decimal number.
std::vector<int> ParseReachNumbers(const std::string& text);

class CGamePutInPlace : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kIdle = 0, kSelected = 5 };
    enum : int { kPiece = 1000 };
    static constexpr float kInputPause = 0.7f;

    ~CGamePutInPlace() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override { RenderShownElements(); }
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override;

    static bool IsPlace(const TTemplateElement* e) { return e && e->mutex >= 1 && e->mutex <= 999; }
    static bool IsPiece(const TTemplateElement* e) { return e && e->mutex == kPiece; }
    // The top-most piece under the point while idle, the top-most place while a piece is selected.
    TTemplateElement* ElementAtPointForMode(const qelVector& point);
    // Marks the places a piece stands on exactly as occupied and hides every place.
    void UpdateOccupancy();
    bool AllPiecesOnTarget() const;
    // Shows place n and, through its links, every free place reachable from it; occupied places stop the
    // walk.
    void ShowReachablePlaces(int n, std::set<int>& visited);

    int putMode = kIdle;
    TTemplateElement* selected = nullptr;
    TTemplateElement* hovered = nullptr;
    std::map<int, TTemplateElement*> placesByNumber;
    std::set<int> occupied;
};
