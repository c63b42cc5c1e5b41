// CMaze (game type 34): a maze board drawn as one turning picture, with a ball inside it that falls
// through the board's see-through pixels. The player turns the board with two buttons held down or by
// pressing on the board and circling the mouse round it; a reset button puts the maze back. Solved once
// the ball has dropped below the line y = 700 of the field.
#pragma once

#include "minigame_core/board_puzzle.h"

class CMaze : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    // Element kinds ("mutex").
    enum : int { kBoard = 0, kBall = 1, kTurnForward = 3, kTurnBack = 5, kReset = 6 };
    static constexpr float kTurnStep = 0.03f; // radians a frame
    static constexpr float kFallStep = 3.0f;  // units a frame
    static constexpr float kOutLine = 700.0f; // the ball is out below this field line

    CMaze();
    ~CMaze() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override;

    // Whether a field point lies on a wall of the board: false outside the board's unturned box.
    bool IsBlocked(const qelVector& point);
    // One step of gravity: the ball moves down while its position is free.
    void DropBall();
    // The board back at angle 0 and the ball at its start.
    void ResetMaze();

    qelVector lastMouse;
    TTemplateElement* board = nullptr;
    TTemplateElement* ball = nullptr;
    TTemplateElement* pressedElement = nullptr;
    // The two ways of turning, from the description's first "points" entry: x the buttons, y dragging.
    bool buttonsOn = false;
    bool draggingOn = false;
};
