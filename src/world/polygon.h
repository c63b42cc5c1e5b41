// Tests on the program's polygons: point inside, segment crossing and polygon contact.
#pragma once

#include "engine/qel_vector.h"
#include "support/geometry.h"

// Even-odd test over the working points, after an inclusive bounding-box test.
bool ContainsPoint(const VMPolygon& polygon, float x, float y);
// Whether the segments p1-p2 and q1-q2 cross; the crossing point goes to out.
bool IntersectSegments(float p1x, float p1y, float p2x, float p2y, float q1x, float q1y, float q2x, float q2y,
                       qelVector* out);
// Whether two polygons touch: a point of one inside the other, or (with edges) crossing edges, the one
// nearest the reference point when one is given; the contact point goes to out.
bool Intersects(const VMPolygon& a, const VMPolygon& b, qelVector* out, bool testEdges,
                const qelVector* reference);
