// CStrangePuzzleGame (game type 19): scattered pieces are dragged to their places; a piece dropped near
// its place at its upright angle snaps onto it with an effect, a piece can be turned by quarter turns, and
// while nothing happens a random displaced piece flashes from time to time.
#pragma once

#include "minigame_core/template_mini_game.h"

// How far (on each axis) a dropped piece may lie from its place and still snap onto it.
constexpr float kSnapTolerance = 20.0f;
// How far (on each axis) a piece carried with the button held must have moved for the release to drop it
// where a piece is carried between clicks: a click's own wobble keeps the piece carried.
constexpr float kDragSlack = 4.0f;

class CStrangePuzzleGame : public CTemplateMiniGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    CStrangePuzzleGame() = default;
    ~CStrangePuzzleGame() override;

    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool CheckSolved() override;
    bool OnElementReleased(int index) override;
    bool IsSingleSelection() override { return true; }
    bool DrawsElementState(TTemplateElement* element) override { return element != draggedElement; }

    // Operation this class adds.
    virtual void OnPieceDropped() {}

    // The topmost draggable element (kind 0) under the point, the point turned back by the element's
    // angle; pieces already upright on their place are not taken.
    TTemplateElement* DraggableElementAtPoint(float x, float y);
    // Whether an element lies within its "min_length" of its wanted place.
    static bool IsPlaced(const TTemplateElement& element);
    void BlinkStep(float dt);
    // Ends a drag: the drop test snaps the piece onto its place or lets it lie.
    void DropDragged();
    // The end of every frame's update: the hint's sparkles stop once its time is over, the template
    // game's own update runs and the hint button follows the solved flag.
    void FinishUpdate(float dt);

    qelVector lastMouse;
    qelVector hintPoints[2];
    bool blinking = false;
    float blinkTimer = 0.0f;
    float blinkInterval = 3.0f;
    int dragState = 0;
    qelVector dragStart;
    // The button has stayed down since the carried piece was picked up.
    bool heldSincePick = false;
};
