// 2-D vector of two floats and the fast inverse square root used to normalise it.
#pragma once

// Approximate 1 / sqrt(x) by one Newton step from the classic bit-level first guess.
float InvSqrtFast(float x);

struct qelVector {
    float x = 0.0f;
    float y = 0.0f;

    qelVector() = default;
    qelVector(float vx, float vy) : x(vx), y(vy) {}

    qelVector operator-(const qelVector& other) const { return {x - other.x, y - other.y}; }
    qelVector operator+(const qelVector& other) const { return {x + other.x, y + other.y}; }
    bool operator==(const qelVector& other) const { return x == other.x && y == other.y; }
    bool operator!=(const qelVector& other) const { return !(*this == other); }

    float Length() const;
    qelVector& Normalize();
    qelVector& Rotate(float angle);
    // Without another vector: the direction angle (atan2). With one: the unsigned angle between both.
    float Angle(const qelVector* other = nullptr) const;
};
