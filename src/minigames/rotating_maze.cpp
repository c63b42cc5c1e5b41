// The rotating maze: the board turned by buttons or by circling the mouse, the ball falling through it.
#include "minigames/rotating_maze.h"

#include "engine/qel_sprite.h"
#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "support/pixel_mask.h"

#include <cmath>
#include <numbers>

namespace {

// Runs a maze puzzle in which the ball drops a fixed distance per update and the board turns in
// small fixed steps. Loading binds the board and ball pointers into the element list. Each update
// then drops the ball, turns the board if the player asks for it, and takes that turn back if it
// would push a wall into the ball. Walls are found by reading the pixels of the board's unturned
// picture, so a turn changes nothing but an angle. Element positions are relative to the board
// origin, whereas the mouse is not.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// The direction from c to p in [0, 2 pi), measured from +x with y pointing down.
float DirectionFrom(const qelVector& c, const qelVector& p) {
    // The angle grows clockwise on screen: a point straight below c gives pi / 2, one straight
    // above gives -pi / 2 and so becomes 3 pi / 2.
    float a = std::atan2(p.y - c.y, p.x - c.x);
    if (a < 0.0f)
        a += kTwoPi;
    return a;
}

} // namespace

CMaze::CMaze() {
    lastMouse = ReadMiniGameInput().mouse;
}

CMaze::~CMaze() {
    SetHintButtonState(0);
}

bool CMaze::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    // These point into the element list, so they are cleared and bound again after each load, even
    // a failed one. If two elements share a kind, the later one is used.
    board = nullptr;
    ball = nullptr;
    pressedElement = nullptr;
    for (TTemplateElement& e : elements) {
        if (e.mutex == kBoard)
            board = &e;
        else if (e.mutex == kBall)
            ball = &e;
    }
    // The switches stand in the first "points" entry; a description without one can be turned neither way.
    buttonsOn = false;
    draggingOn = false;
    if (!words.points.empty()) {
        buttonsOn = words.points.front().x != 0.0f;
        draggingOn = words.points.front().y != 0.0f;
    } else if (loaded) {
        MiniGameLog("The maze " + file + " names no way of turning its board (no \"points\" entry)");
    }
    return loaded;
}

bool CMaze::IsBlocked(const qelVector& point) {
    if (!board)
        return false;
    qelSprite* wall = ShownSprite(*board);
    if (!wall)
        return false;
    const qelVector d = point - board->position;
    if (std::fabs(d.x) > wall->width / 2.0f || std::fabs(d.y) > wall->height / 2.0f)
        return false;
    // The board's turn is undone on the point instead of turning the picture. With a = pi / 2, a
    // point 10 below the centre (d = 0, 10) lands 10 to the right of the hot spot in the picture.
    const float a = board->current_angle;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Back into the picture's own frame: turned by -a about the hot spot, plus where the picture starts.
    const qelVector at(c * d.x + s * d.y + wall->hotX + wall->tx, c * d.y - s * d.x + wall->hotY + wall->ty);
    return TestSpritePixel(wall, at, 0.0f, 0.0f, false);
}

void CMaze::DropBall() {
    // The test is on the position before the step, so the ball comes to rest up to 3 units inside
    // the floor.
    if (board && ball && !IsBlocked(ball->position))
        ball->position.y += kFallStep;
}

void CMaze::ResetMaze() {
    if (board)
        board->current_angle = 0.0f;
    if (ball)
        ball->position = ball->startPosition;
}

void CMaze::Update(float dt) {
    if (IsAnyDialogOpen()) {
        ShowHintForSolved();
        return;
    }
    CBoardPuzzle::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    const qelVector m = input.mouse;
    DropBall();
    if (input.held) {
        const float before = board ? board->current_angle : 0.0f;
        bool turned = false;
        pressedElement = ElementAtPoint(m, nullptr);
        ApplyElementCursor(pressedElement);
        const int kind = pressedElement ? pressedElement->mutex : -1;
        if (board && buttonsOn && (kind == kTurnForward || kind == kTurnBack)) {
            pressedElement->visible = false;
            board->current_angle += kind == kTurnForward ? kTurnStep : -kTurnStep;
            turned = true;
        } else if (board && draggingOn && pressedElement == board) {
            const qelVector c = board->position + BoardOrigin();
            float now = DirectionFrom(c, m);
            float was = DirectionFrom(c, lastMouse);
            // Across the seam to the right of the board the short way round counts.
            if (was < kHalfPi && now > 3.0f * kHalfPi)
                was += kTwoPi;
            if (now < kHalfPi && was > 3.0f * kHalfPi)
                now += kTwoPi;
            // Only the direction of the sweep counts, not its size. From was = 0.1 to now = 6.2,
            // was becomes about 6.38, so the board turns back by one step.
            if (was < now)
                board->current_angle += kTurnStep;
            else if (now < was)
                board->current_angle -= kTurnStep;
            turned = true;
        } else if (kind == kReset) {
            ResetMaze();
        }
        if (turned && ball) {
            // The probes sit 10 units above the ball's position because a resting ball is already
            // slightly inside the floor; testing the position itself would refuse turns of a board
            // the ball merely lies on.
            const qelVector left(ball->position.x - 3.0f, ball->position.y - 10.0f);
            const qelVector right(ball->position.x + 3.0f, ball->position.y - 10.0f);
            if (IsBlocked(left) || IsBlocked(right))
                board->current_angle = before;
            else
                PlayMiniGameSound(board->user_sound1);
        } else if (turned) {
            PlayMiniGameSound(board->user_sound1);
        }
    } else {
        if (pressedElement)
            pressedElement->visible = true;
        pressedElement = nullptr;
    }
    lastMouse = m;
    // Worked out afresh in each update, so a reset that lifts the ball back above the line also
    // clears solved.
    solved = ball && ball->position.y > kOutLine;
    ShowHintForSolved();
}

bool CMaze::DeserializeState(const std::string& text) {
    return DeserializeElementPositions(text, true, "a maze");
}
