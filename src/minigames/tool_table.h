// CTable (game type 37): one tool dragged across a table area in small steps. The tool moves only onto
// opaque points of the area's picture; while dragging the cursor is hidden and the mouse is put back onto
// the tool after every step. Touching an item clears it ("type_no_demo") or sends the tool back to its
// start; solved when the tool reaches the goal rectangle (and, clearing, every item is gone).
//
// Elements by "mutex": 0 the table area (hidden), 1 the tool, 2 an item, 3 a reset button. Every position
// is relative to the field origin, the tool's too: the step's hit tests, the item test and the mouse put
// back onto the tool all take the field origin plus the tool's position as the screen point.
#pragma once

#include "minigame_core/board_puzzle.h"

// The largest mouse step the tool follows when the description gives none.
constexpr float kDefaultToolStep = 10.0f;

class CTable : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    // The shown elements, turned and scaled; the table area and cleared items are not drawn.
    void Render() override;
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override {
        return DeserializeElementPositions(text, true, "a table game");
    }

    void ResetTool();
    bool AllItemsCleared() const;
    // The first item under the screen point is cleared or sends the tool back; false when none is.
    bool TouchItems(const qelVector& point);
    bool GoalReached() const;
    float Step() const { return words.step > 0.0f ? words.step : kDefaultToolStep; }

    // The mouse as the game last used it: where it put the mouse after a step (the grab point on the
    // tool), or where it read it. The next step is measured from here, so a display that ignores the
    // request to move the mouse does not lose the drag.
    qelVector lastMouse;
    qelVector grabOffset;
    int tool = -1;
    int tableArea = -1;
    int dragMode = 0; // 0 idle, 1 dragging
};
