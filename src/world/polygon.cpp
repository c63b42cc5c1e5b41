// Polygon tests: even-odd containment, segment intersection and polygon contact.
#include "world/polygon.h"

#include <cmath>

// Decides whether polygons touch, cheapest test first: bounding boxes, then points of one inside
// the other, then crossing edges. Containment counts the edges that pass left of the point, and an
// odd count means inside. The boxes must match the working points, since both tests trust them for
// early rejection.
bool ContainsPoint(const VMPolygon& polygon, float x, float y) {
    if (x < polygon.min_x || x > polygon.max_x || y < polygon.min_y || y > polygon.max_y)
        return false;
    const auto& p = polygon.work_points;
    size_t n = p.size();
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        // Half-open in y, so a vertex shared by two edges counts once and a level edge never,
        // which also keeps the division below from being by zero.
        bool counts = (p[i].y <= y && y < p[j].y) || (p[j].y <= y && y < p[i].y);
        if (!counts)
            continue;
        float cx = (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x;
        if (cx < x)
            inside = !inside;
    }
    return inside;
}

bool IntersectSegments(float p1x, float p1y, float p2x, float p2y, float q1x, float q1y, float q2x, float q2y,
                       qelVector* out) {
    // Zero for parallel segments, so overlapping collinear ones do not count as crossing. For
    // (0,0)-(4,0) and (1,-1)-(1,3), d is -16, t and u are 0.25, and the crossing is (1,0).
    float d = (q1y - q2y) * (p2x - p1x) - (p2y - p1y) * (q1x - q2x);
    if (d == 0.0f)
        return false;
    float t = ((q1x - p1x) * (q1y - q2y) - (q1y - p1y) * (q1x - q2x)) / d;
    float u = ((q1y - p1y) * (p2x - p1x) - (q1x - p1x) * (p2y - p1y)) / d;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    if (out)
        *out = qelVector(p1x + t * (p2x - p1x), p1y + t * (p2y - p1y));
    return true;
}

bool Intersects(const VMPolygon& a, const VMPolygon& b, qelVector* out, bool testEdges,
                const qelVector* reference) {
    float aw = a.max_x - a.min_x, ah = a.max_y - a.min_y;
    float bw = b.max_x - b.min_x, bh = b.max_y - b.min_y;
    // Compares summed widths with twice the centre distance. Boxes 0..2 and 2..4 give 4 > 4, so
    // boxes that merely share a border do not touch.
    if (!(aw + bw > std::fabs((a.min_x + a.max_x) - (b.min_x + b.max_x))) ||
        !(ah + bh > std::fabs((a.min_y + a.max_y) - (b.min_y + b.max_y))))
        return false;
    qelVector dummy;
    qelVector* target = out ? out : &dummy;
    // The first contained point wins; the reference plays no part here.
    for (const qelVector& p : a.work_points)
        if (ContainsPoint(b, p.x, p.y)) {
            *target = p;
            return true;
        }
    for (const qelVector& p : b.work_points)
        if (ContainsPoint(a, p.x, p.y)) {
            *target = p;
            return true;
        }
    if (!testEdges)
        return false;
    const auto& pa = a.work_points;
    const auto& pb = b.work_points;
    bool found = false;
    float best = 99999.0f;
    qelVector nearest;
    for (size_t i = 0; i + 1 < pa.size(); ++i) {
        for (size_t j = 0; j + 1 < pb.size(); ++j) {
            qelVector cross;
            if (!IntersectSegments(pa[i].x, pa[i].y, pa[i + 1].x, pa[i + 1].y, pb[j].x, pb[j].y, pb[j + 1].x,
                                   pb[j + 1].y, &cross))
                continue;
            if (!reference) {
                *target = cross;
                return true;
            }
            float distance = (cross - *reference).Length();
            // Strict, so the earlier of two equally near crossings stays.
            if (distance < best) {
                best = distance;
                nearest = cross;
                found = true;
            }
        }
    }
    if (found) {
        *target = nearest;
        return true;
    }
    if (pa.empty() || pb.empty())
        return false;
    return IntersectSegments(pa.back().x, pa.back().y, pa.front().x, pa.front().y, pb.back().x, pb.back().y,
                             pb.front().x, pb.front().y, target);
}
