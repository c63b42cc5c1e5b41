// The lift: a handle dragged along its track, the car following and sinking back from the track's end.
#include "minigames/lift_game.h"

#include "engine/qel_sprite.h"
#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "support/cursor_set.h"
#include "support/pixel_mask.h"

#include <cmath>

// Runs a drag puzzle in which the mouse is tied to a handle and the track's pictures act as masks
// for where it may go. LoadDescription picks the parts out of the elements and decides whether the
// board can be played. Update then turns each frame's mouse movement into one straight step, and
// takes the step only where the track's picture 1 is opaque. Stepping off picture 2 ends the drag
// and starts the sinking, during which input is not read.
CLift::~CLift() {
    SetHintButtonState(0);
}

bool CLift::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    // These point into elements, so they are looked up again after each load. A kind that is
    // absent stays null; of several elements of one kind the last is kept.
    car = handle = track = held = nullptr;
    for (TTemplateElement& e : elements) {
        if (e.mutex == 1)
            car = &e;
        else if (e.mutex == 2)
            track = &e;
        else if (e.mutex == 3)
            handle = &e;
    }
    // TrackHas reads the track's pictures 1 and 2, hence at least three. The car is optional, and
    // Update checks for it.
    enabled = track && handle && track->sprites.size() >= 3 && handle->sprites.size() >= 3;
    sinking = false;
    phase = kIdle;
    return true;
}

qelVector CLift::AxisStep(qelVector delta) {
    // Whole parts are compared, so 13.9 passes unchanged while 14.2 becomes 13.
    if (std::trunc(delta.x) > kMaxStep)
        delta.x = kMaxStep;
    else if (std::trunc(delta.x) < -kMaxStep)
        delta.x = -kMaxStep;
    if (std::trunc(delta.y) > kMaxStep)
        delta.y = kMaxStep;
    else if (std::trunc(delta.y) < -kMaxStep)
        delta.y = -kMaxStep;
    // The nearest quarter turn of the direction: 0 along x, 1 along y (and their opposites).
    const int quarter = static_cast<int>(std::lround(std::atan2(delta.y, delta.x) / (M_PI / 2.0)));
    // The quarter runs from -2 to 2. (10, 4) gives 0 and moves along x; (-3, -8) gives -1, whose
    // remainder is -1 and not 0, and moves along y.
    if (quarter % 2 == 0)
        return qelVector(delta.x, 0.0f);
    return qelVector(0.0f, delta.y);
}

bool CLift::TrackHas(int n, const qelVector& point) {
    if (!track || n < 0 || n >= static_cast<int>(track->sprites.size()) ||
        !track->sprites[static_cast<size_t>(n)])
        return false;
    const qelSprite* s = track->sprites[static_cast<size_t>(n)];
    // With the track at x 100 and hotX 40, board x 75 is 15 pixels into the picture, before tx is
    // added.
    const qelVector at(point.x - (track->position.x - s->hotX) + s->tx,
                       point.y - (track->position.y - s->hotY) + s->ty);
    return TestSpritePixel(s, at, 0.0f, 0.0f, false);
}

void CLift::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CTemplateMiniGame::Update(dt);
    if (!enabled)
        return;
    if (sinking) {
        // The step is 2 a frame whatever dt is. With home at y 300, a car at 297 goes to 299, 301
        // and then rests at 302.
        if (car) {
            // The frame that finds the car past its home puts it there, and still moves it down.
            if (car->position.y > car->homePosition.y) {
                car->position = car->homePosition;
                sinking = false;
            }
            car->position.y += 2.0f;
        } else {
            sinking = false;
        }
        return;
    }
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
    ApplyElementCursor(under);
    const qelVector delta = input.mouse - grab;
    if (phase == kIdle && input.held && under && under->mutex == 3) {
        held = under;
        phase = kDragging;
    }
    if (phase == kDragging && held && track) {
        if (delta != qelVector()) {
            const qelVector candidate = held->position + AxisStep(delta);
            // A refused step is dropped whole, not shortened: the handle stays, and the mouse is
            // put back on it below.
            if (TrackHas(1, candidate)) {
                held->position = candidate;
                if (car)
                    car->position = held->position;
                // The handle jumps home at once, while the car stays at the last step and sinks
                // from there. Clearing held also skips the mouse pinning and the solved test
                // below.
                if (!TrackHas(2, candidate)) {
                    sinking = true;
                    held->position = held->homePosition;
                    ShowElementState(held, 1);
                    held = nullptr;
                    phase = kIdle;
                }
            }
        }
        if (held && input.released) {
            ShowElementState(held, 1);
            held = nullptr;
            phase = kIdle;
        }
    }
    if (held) {
        const qelVector at = held->position + BoardOrigin();
        // The mouse is put onto the handle, so the next frame's delta is measured from there.
        // Keeping grab in whole pixels keeps the handle's fraction out of that delta.
        grab = qelVector(std::floor(at.x), std::floor(at.y));
        MoveMiniGameMouse(grab);
        g_CursorSet.SelectCursor(0);
        ShowElementState(held, 2);
        if (held->min_height > held->position.y)
            solved = true;
    } else {
        grab = input.mouse;
    }
}

void CLift::Render() {
    for (TTemplateElement& e : elements)
        if (e.visible)
            DrawElement(e, e.current_angle, e.scale);
}
