// Move-towards steps that drive the game's slides, scrolls and fly-ins, timed by the engine's frame timer.
#pragma once

#include "engine/qel_vector.h"

// The last frame's duration of timer 1, which nothing pauses: timer 0 stops while a menu dialog holds the
// play, and what must go on under a menu (a fade, the wait of a scene change) steps by this one.
float UnpausedFrameDelta();
// Moves value towards target at speed units per second over the step (timer 0's frame time when step is
// null). Returns true while still moving; false once the value has arrived and equals target exactly.
bool MoveValueTowards(float& value, const float& target, float speed, const float* step = nullptr);
// As MoveValueTowards, timed by timer 0, but a value within one unit only snaps before a step.
bool MoveFloatTowards(float* value, float target, float speed);
// Moves a point towards target at speed * 333 units per second of timer 0.
bool MovePointTowards(qelVector* position, const qelVector* target, float speed);
