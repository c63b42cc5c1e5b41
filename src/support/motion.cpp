// Move-towards steps: each snaps onto the target when it arrives or would pass it.
#include "support/motion.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"

#include <cmath>

namespace {

// The last frame's duration of timer 0 (0 while paused).
float FrameDelta() {
    return EngineRef()->Timer_GetDelta(0);
}

} // namespace

float UnpausedFrameDelta() {
    return EngineRef()->Timer_GetDelta(1);
}

bool MoveValueTowards(float& value, const float& target, float speed, const float* step) {
    const float dt = step ? *step : FrameDelta();
    const float diff = value - target;
    const bool above = diff > 0.0f;
    // Returning here also keeps the division below away from a zero distance.
    if (std::fabs(diff) < 0.01f) {
        value = target;
        return false;
    }
    // From 0 to 100 at speed 200 with a step of 0.1, the fraction is 0.2 and the value becomes 20.
    value = value + (dt * speed / std::fabs(diff)) * (target - value);
    const float newDiff = value - target;
    // A changed sign means the step went past the target. Being within one unit counts as arrival
    // too, even when the step was zero.
    if (std::fabs(newDiff) < 1.0f || (newDiff > 0.0f && !above) || (newDiff < 0.0f && above)) {
        value = target;
        return false;
    }
    return true;
}

bool MoveFloatTowards(float* value, float target, float speed) {
    const float d = target - *value;
    const float len = std::sqrt(d * d);
    if (len < 1.0f) {
        *value = target;
        return false;
    }
    const float k = FrameDelta() * speed / len;
    *value = *value + d * k;
    // The product is negative only after passing the target. Landing exactly on it gives zero and
    // returns true; the next call then reports arrival.
    if (d * (target - *value) < 0.0f) {
        *value = target;
        return false;
    }
    return true;
}

bool MovePointTowards(qelVector* position, const qelVector* target, float speed) {
    const float dx = target->x - position->x;
    const float dy = target->y - position->y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1.0f) {
        *position = *target;
        return false;
    }
    // Dividing by the distance makes the step's length independent of how far the target is.
    const float k = speed * 333.0f * FrameDelta() / len;
    position->x += dx * k;
    position->y += dy * k;
    const float rx = target->x - position->x;
    const float ry = target->y - position->y;
    // A negative dot product of the old and new offsets means the point has passed the target.
    if (dx * rx + dy * ry < 0.0f) {
        *position = *target;
        return false;
    }
    return true;
}
