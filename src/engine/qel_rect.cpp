// qelRect operations.
#include "engine/qel_rect.h"

#include <cmath>

// Grows a rectangle around points and tests points and other rectangles against it, reading only
// the edges in both tests.
void qelRect::Encapsulate(float x, float y) {
    if (clean) {
        x1 = x2 = x;
        y1 = y2 = y;
        clean = false;
        return;
    }
    if (x < x1)
        x1 = x;
    if (x > x2)
        x2 = x;
    if (y < y1)
        y1 = y;
    if (y > y2)
        y2 = y;
}

bool qelRect::TestPoint(float x, float y) const {
    return x >= x1 && x < x2 && y >= y1 && y < y2;
}

bool qelRect::Intersects(const qelRect& other) const {
    // Doubled centre distance against summed widths: 0..2 and 1..5 give |2 - 6| = 4 under 6, an
    // overlap.
    float distanceX = std::fabs(x1 + x2 - other.x1 - other.x2);
    float extentX = (x2 - x1) + other.x2 - other.x1;
    if (!(extentX > distanceX))
        return false;
    float distanceY = std::fabs(y1 + y2 - other.y1 - other.y2);
    float extentY = (y2 - y1) + other.y2 - other.y1;
    return extentY > distanceY;
}
