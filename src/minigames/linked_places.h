// CMotionElement (game type 53): pieces standing on places joined by links. A click on a piece sends it,
// with a short slide, to the first free place (in description order) linked from the place it stands
// on; solved when every piece stands on the place it belongs to. Places are the elements of kind 0 (their
// "first_state" is their number, their "neighbors" the numbers they link to, each followed by "|"); every
// other element is a piece, whose "need_state" is the number of its place. A piece's pictures: 1 plain,
// 2 under the mouse, 3 selected.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <string>
#include <vector>

// The numbers of a link text: each piece followed by a "|", read as a decimal number (0 when it holds
// none); a piece after the last "|" is not read.
std::vector<int> ParseLinkedNumbers(const std::string& text);

class CMotionElement : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kIdle = 0, kSliding = 5 };
    static constexpr float kInputPause = 0.7f; // seconds after the load in which input is ignored
    static constexpr float kSlideSpeed = 333.0f;

    ~CMotionElement() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override { RenderTurnedElements(); }
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    static bool IsPlace(const TTemplateElement& e) { return e.mutex == 0; }
    // The first place (in element order) standing exactly at the point, null for none.
    TTemplateElement* PlaceAt(const qelVector& point);
    // Whether the place the piece stands on links to place number n.
    bool IsLinked(const TTemplateElement& piece, int n);
    // A place on which no piece stands.
    bool IsPlaceFree(const TTemplateElement& place) const;
    bool AllPiecesHome() const;

    TTemplateElement* selected = nullptr;
    int moveMode = kIdle;
};
