// The engine's random generator for the board.
#include "match3/match3_random.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"

// Draws the board's numbers through an engine reference taken anew on each call.
int Match3RandomInt(int min, int max) {
    EngineRef qel;
    if (!qel)
        return min;
    // An empty or reversed range skips the draw: (5, 3) gives 5.
    const int value = max <= min ? min : qel->Random_NextInt(min, max);
    return value;
}

float Match3RandomFloat(float min, float max) {
    EngineRef qel;
    if (!qel)
        return min;
    const float value = qel->Random_NextFloat(min, max);
    return value;
}
