// Grid cell numbering, polygon points and the segment rectangle.
#include "support/geometry.h"

#include <cmath>

int GridCellToIndex(int column, int row, int columns, int rows) {
    if (columns <= 0 || rows <= 0 || column < 0 || column >= columns || row < 0 || row >= rows)
        return -1;
    return row * columns + column;
}

TGridCell GridIndexToCell(int index, int columns, int rows) {
    if (columns <= 0 || rows <= 0 || index < 0 ||
        static_cast<long long>(index) >= static_cast<long long>(columns) * rows)
        return {};
    return {index % columns, index / columns};
}

void VPolygon::AddPoint(float x, float y) {
    points.emplace_back(x, y);
    if (points.size() == 1) {
        min_x = max_x = x;
        min_y = max_y = y;
    } else {
        if (x < min_x)
            min_x = x;
        if (x > max_x)
            max_x = x;
        if (y < min_y)
            min_y = y;
        if (y > max_y)
            max_y = y;
    }
    UpdatePoints();
}

VMPolygon* BuildSegmentPolygon(qelVector a, qelVector b, float halfWidth) {
    auto* polygon = new VMPolygon();
    qelVector d = b - a;
    d.Normalize();
    // The side offsets are (-w, 0) turned to either side of the direction, so they keep length w exactly.
    // A zero-length segment has no direction: its angle from (-1, 0) counts as a quarter turn.
    const float quarter = 1.5707964f;
    const float angle =
        (d.x == 0.0f && d.y == 0.0f) ? quarter : std::atan2(d.y, d.x) - std::atan2(0.0f, -1.0f);
    qelVector left = qelVector(-halfWidth, 0.0f).Rotate(angle + quarter);
    qelVector right = qelVector(-halfWidth, 0.0f).Rotate(angle - quarter);
    polygon->AddPoint(a.x + left.x, a.y + left.y);
    polygon->AddPoint(b.x + left.x, b.y + left.y);
    polygon->AddPoint(b.x + right.x, b.y + right.y);
    polygon->AddPoint(a.x + right.x, a.y + right.y);
    return polygon;
}
