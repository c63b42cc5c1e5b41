// qelVector operations and InvSqrtFast.
#include "engine/qel_vector.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Measures, turns and normalises 2-D vectors. Normalize scales both components by the estimate
// from InvSqrtFast, so its unit lengths are approximate, and Angle normalises copies, leaving both
// operands unchanged.
float InvSqrtFast(float x) {
    int32_t i = 0;
    std::memcpy(&i, &x, sizeof i);
    i = 0x5F3759DF - (i >> 1);
    float y = 0.0f;
    std::memcpy(&y, &i, sizeof y);
    // Slightly under 0.5, so with an exact guess, where x * y * y is 1, the step returns y *
    // 1.0001.
    const float half = 0.4999f;
    return y * (1.5f - (x * half) * y * y);
}

float qelVector::Length() const {
    return std::sqrt(x * x + y * y);
}

qelVector& qelVector::Normalize() {
    float squared = x * x + y * y;
    // For a zero vector the factor is large but finite, so the vector stays zero.
    float factor = InvSqrtFast(squared);
    x *= factor;
    y *= factor;
    return *this;
}

qelVector& qelVector::Rotate(float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    // Both results are computed before either is stored, because ny still needs the old x.
    float nx = c * x - s * y;
    float ny = s * x + c * y;
    x = nx;
    y = ny;
    return *this;
}

float qelVector::Angle(const qelVector* other) const {
    if (!other)
        return std::atan2(y, x);
    qelVector a = *this;
    qelVector b = *other;
    a.Normalize();
    b.Normalize();
    float dot = a.y * b.y + a.x * b.x;
    // The fast normalisation may leave a length slightly above 1; the cosine is kept inside acos's domain.
    if (dot > 1.0f)
        dot = 1.0f;
    else if (dot < -1.0f)
        dot = -1.0f;
    return std::acos(dot);
}
