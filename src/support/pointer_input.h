// The mouse as one frame sees it: both buttons' edges and held states, the left button's tap, the wheel
// and the pointer. The shell reads them from the engine once, when the frame begins, and hands the record
// down its update calls; code that runs outside those calls (a widget's drawing, a cursor) reads the record
// the shell installed for the run (FramePointer). Nothing below the shell reads the buttons themselves, so
// every layer sees the same frame.
#pragma once

#include "engine/qel_vector.h"

#include <functional>

struct TPointerInput {
    // The left button went down, and went up, in this frame; it is down now.
    bool pressed = false;
    bool released = false;
    bool held = false;
    // The right button, likewise.
    bool rightPressed = false;
    bool rightReleased = false;
    bool rightHeld = false;
    // The wheel's notches in this frame.
    int wheel = 0;
    // The pointer where the engine has it (window picture coordinates, before the full-screen scale).
    float engineX = 0.0f;
    float engineY = 0.0f;

    // Held now, or pressed in this frame. Code that takes a click from the held state it saw in the last
    // frame reads this, so that a tap (pressed and let go between two frames, never seen held) is down for
    // its frame and up in the next; code that drags while the button is held reads held.
    bool Down() const { return held || pressed; }
    // Pressed and let go again within this frame: both edges came from the event queue, and it is up now.
    bool Tapped() const { return pressed && released && !held; }
    // The pointer in picture coordinates (the full-screen scale undone as it stands now).
    qelVector Pointer() const;
    void GetPointer(float* x, float* y) const;
};

// The record of the frame under way, as the shell installed it for the run (SetFramePointer); a record
// with nothing pressed and the pointer at the origin while none is installed.
const TPointerInput& FramePointer();
// Installs the record FramePointer answers (null: none). The shell installs its own at start-up; tests
// install theirs and take it away again.
void SetFramePointer(const TPointerInput* input);

// Where FramePointer reads instead of the installed record, at every call; null: the record. The shell
// never sets it: tests that feed the engine and update one part by itself, with no frame begun, read the
// engine through it.
using TFramePointerSource = std::function<TPointerInput()>;
void SetFramePointerSource(TFramePointerSource source);
