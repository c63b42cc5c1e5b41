// The engine's random generator as the board draws from it: whole numbers with both bounds included and
// floats within a range. Without an engine the lower bound is returned.
#pragma once

int Match3RandomInt(int min, int max);
float Match3RandomFloat(float min, float max);
