// A half turn in radians, the angle the mini-game tests turn their pieces by.
#pragma once

inline constexpr float kPi = 3.1415927f;
