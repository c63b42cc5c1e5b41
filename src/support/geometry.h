// Grid cell numbering, the polygon records and the rectangle built around a segment.
#pragma once

#include "engine/qel_vector.h"

#include <vector>

struct TGridCell {
    int column = -1;
    int row = -1;
};

// Cells are numbered row by row from 0; -1 (or (-1, -1)) outside the grid or for an empty grid.
int GridCellToIndex(int column, int row, int columns, int rows);
TGridCell GridIndexToCell(int index, int columns, int rows);

class VPolygon {
public:
    VPolygon() = default;
    VPolygon(const VPolygon&) = default;
    VPolygon& operator=(const VPolygon&) = default;
    virtual ~VPolygon() = default;

    virtual void UpdatePoints() {}
    // Appends a point, grows the bounding box around it (the first point sets it) and updates the points.
    void AddPoint(float x, float y);

    std::vector<qelVector> points;
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 0.0f;
    float max_y = 0.0f;
};

class VMPolygon : public VPolygon {
public:
    VMPolygon() = default;
    VMPolygon(const VMPolygon&) = default;
    VMPolygon& operator=(const VMPolygon&) = default;

    void UpdatePoints() override { work_points = points; }

    // The copy of the points on which the polygon tests run.
    std::vector<qelVector> work_points;
};

// A new rectangle polygon of total width 2 * halfWidth around the segment from a to b (owned by the caller).
VMPolygon* BuildSegmentPolygon(qelVector a, qelVector b, float halfWidth);
