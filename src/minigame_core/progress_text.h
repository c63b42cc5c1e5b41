// Pieces of the words the mini-games describe their progress in (DescribeProgress): numbers joined by
// spaces, points and angles rounded to whole numbers, and the hint button's state that most games end with.
#pragma once

#include "engine/qel_vector.h"
#include "gui/hint_button.h"

#include <cmath>
#include <string>
#include <vector>

namespace progress_text {

// The values separated by single spaces.
template <class T> std::string Join(const std::vector<T>& values) {
    std::string text;
    for (const T& v : values) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(v);
    }
    return text;
}

inline std::string Rounded(float v) {
    return std::to_string(static_cast<int>(std::lround(v)));
}

// "x,y" rounded.
inline std::string Point(const qelVector& p) {
    return Rounded(p.x) + "," + Rounded(p.y);
}

// An angle in radians as whole degrees.
inline std::string Degrees(float radians) {
    return std::to_string(static_cast<int>(std::lround(radians * 180.0 / M_PI)));
}

// " hint <state>": the hint button's state, which the games' lines end with.
inline std::string Hint() {
    return " hint " + std::to_string(GetHintButtonState());
}

} // namespace progress_text
