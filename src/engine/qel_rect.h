// Axis-aligned rectangle that can grow around points.
#pragma once

struct qelRect {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    // No point taken in yet: the next point becomes the whole extent.
    bool clean = true;

    qelRect() = default;
    qelRect(float left, float top, float right, float bottom)
        : x1(left), y1(top), x2(right), y2(bottom), clean(false) {}

    void Clear() { clean = true; }
    void Encapsulate(float x, float y);
    // Left and top edges are inside, right and bottom edges outside.
    bool TestPoint(float x, float y) const;
    // Overlap with positive area on both axes; rectangles touching at an edge do not intersect.
    bool Intersects(const qelRect& other) const;
};
