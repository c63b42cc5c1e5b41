// The ring fitting: rings moved, turned and resized, snapped onto free shapes.
#include "minigames/ring_fitting.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/shared_values.h"
#include "support/draw_helpers.h"

#include <cmath>

namespace {
// The kind of an element is read from its mutex field. Elements of any other kind are drawn but
// take no part in the fitting.
constexpr int kShape = 1;
constexpr int kRing = 2;
float RingDistance(const qelVector& a, const qelVector& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

CGameInsertShapeInPoint::~CGameInsertShapeInPoint() {
    SetHintButtonState(0);
}

bool CGameInsertShapeInPoint::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    // Rings are built only while the list is empty, so loading again into the same object adds no
    // second set.
    if (rings.empty()) {
        for (size_t i = 0; i < elements.size(); ++i) {
            const TTemplateElement& e = elements[i];
            if (e.mutex != kRing)
                continue;
            // The element's general fields carry the ring's data: min_length is the reach used
            // both for grabbing and for snapping, first_state the number n of circle points,
            // position the centre and need_position the first circle point. With n of 2 or less,
            // or fewer than two sprites, the ring is still added but has no points, and the other
            // methods pass over it.
            TRing ring;
            ring.element = static_cast<int>(i);
            ring.radius = e.min_length;
            const int n = e.first_state;
            if (n > 2 && e.sprites.size() >= 2) {
                ring.points.push_back({{e.sprites.front()}, e.position, 0});
                // The first sprite belongs to the centre; the rest are the looks of every circle
                // point, indexed by snapped: 0 while free, 1 once on a shape.
                const std::vector<qelSprite*> looks(e.sprites.begin() + 1, e.sprites.end());
                for (int k = 0; k < n; ++k)
                    ring.points.push_back({looks, e.position, 0});
                LayOut(ring, e.need_position);
            }
            rings.push_back(std::move(ring));
        }
    }
    dragState = kIdle;
    dragged = hitPart = -1;
    return true;
}

// Works from the centre already stored in points[0], so the centre must be in place first. The
// angle and distance of p from it fix the whole circle: with n = 4, centre (0, 0) and p = (10, 0),
// the points go to (10, 0), (0, 10), (-10, 0) and (0, -10). Covered shapes are not released here;
// PickUp has to run before.
void CGameInsertShapeInPoint::LayOut(TRing& ring, const qelVector& p) {
    const int n = ring.CircleCount();
    if (n <= 0)
        return;
    const qelVector c = ring.points[0].position;
    float a = std::atan2(p.y - c.y, p.x - c.x);
    if (a < 0.0f)
        a += 2.0f * static_cast<float>(M_PI);
    const float r = RingDistance(p, c);
    for (int i = 1; i <= n; ++i) {
        const float t =
            a + static_cast<float>(i - 1) * 2.0f * static_cast<float>(M_PI) / static_cast<float>(n);
        TRingPoint& point = ring.points[static_cast<size_t>(i)];
        // The first point takes p itself instead of the computed position, so no rounding creeps
        // in between the cursor or a saved position and the point.
        point.position = i == 1 ? p : qelVector(c.x + r * std::cos(t), c.y + r * std::sin(t));
        point.snapped = 0;
    }
    ring.placed = false;
}

void CGameInsertShapeInPoint::MoveTo(TRing& ring, const qelVector& q) {
    if (ring.points.empty())
        return;
    // The offset is fixed before the loop because the loop's first pass already moves the centre
    // it is measured from.
    const qelVector by = q - ring.points[0].position;
    for (TRingPoint& point : ring.points) {
        point.position = point.position + by;
        point.snapped = 0;
    }
    ring.placed = false;
}

// The centre is tested first and wins where it overlaps a circle point. A distance equal to the
// radius still counts as a hit, and a ring without points gives -1.
int CGameInsertShapeInPoint::HitPart(const TRing& ring, const qelVector& point) {
    for (size_t i = 0; i < ring.points.size(); ++i)
        if (RingDistance(ring.points[i].position, point) <= ring.radius)
            return i == 0 ? 0 : 1;
    return -1;
}

// On a shape, accept_good_state means "covered by a ring". It must be cleared before Drop runs
// again for this ring, since Drop skips covered shapes and would pass over the ring's own.
void CGameInsertShapeInPoint::PickUp(TRing& ring) {
    for (int shape : ring.covered)
        if (TTemplateElement* e = ElementAt(shape))
            e->accept_good_state = false;
    ring.covered.clear();
}

// Works in two passes, first collecting the free shapes in reach and then snapping, so that a
// failed match changes nothing.
void CGameInsertShapeInPoint::Drop(TRing& ring) {
    const int n = ring.CircleCount();
    if (n <= 0)
        return;
    std::vector<int> near;
    for (size_t s = 0; s < elements.size(); ++s) {
        const TTemplateElement& shape = elements[s];
        if (shape.mutex != kShape || shape.accept_good_state)
            continue;
        for (int i = 1; i <= n; ++i)
            if (RingDistance(ring.points[static_cast<size_t>(i)].position, shape.position) <= ring.radius) {
                near.push_back(static_cast<int>(s));
                // A shape counts once, even when several circle points reach it.
                break;
            }
    }
    // Too many shapes in reach fail just like too few: with n = 4, both three and five leave the
    // ring lying where it was dropped.
    if (static_cast<int>(near.size()) != n)
        return;
    qelVector sum;
    for (int s : near) {
        TTemplateElement& shape = elements[static_cast<size_t>(s)];
        for (TRingPoint& point : ring.points)
            if (RingDistance(point.position, shape.position) <= ring.radius) {
                point.position = shape.position;
                point.snapped = 1;
                break;
            }
        shape.accept_good_state = true;
        ring.covered.push_back(s);
        sum = sum + shape.position;
    }
    // The centre moves to the mean of the covered shapes: for (0, 0), (10, 0), (10, 10) and (0,
    // 10) it is (5, 5). The count equals n here, and n is above zero.
    ring.points[0].position = qelVector(sum.x / static_cast<float>(n), sum.y / static_cast<float>(n));
    ring.placed = true;
}

// A board without shapes counts as covered.
bool CGameInsertShapeInPoint::AllShapesCovered() const {
    for (const TTemplateElement& e : elements)
        if (e.mutex == kShape && !e.accept_good_state)
            return false;
    return true;
}

void CGameInsertShapeInPoint::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    if (!PastStartGuard(dt, 0.7f))
        return;
    const TMiniGameInput input = ReadMiniGameInput();
    // Ring positions are relative to the board, so hits and moves use this converted position,
    // while lastMouse keeps the unconverted one.
    const qelVector mouse = input.mouse - BoardOrigin();
    if (dragState == kIdle) {
        for (size_t k = 0; k < rings.size(); ++k) {
            const int part = HitPart(rings[k], mouse);
            if (part == -1)
                continue;
            ApplyElementCursor(ElementAt(rings[k].element));
            if (input.pressed) {
                dragged = static_cast<int>(k);
                hitPart = part;
                dragState = kDragging;
                // Freeing the shapes at the press lets the ring snap back onto the same ones when
                // it is released.
                PickUp(rings[k]);
            }
            // The first ring in the list under the cursor takes the press, so overlapping rings
            // are never dragged together.
            break;
        }
    } else if (dragState == kDragging && dragged >= 0 && dragged < static_cast<int>(rings.size())) {
        TRing& ring = rings[static_cast<size_t>(dragged)];
        // Without mouse movement the ring stays put, so a plain click does not pull its centre or
        // first point to the cursor.
        if (input.held && input.mouse != lastMouse) {
            if (hitPart == 0)
                MoveTo(ring, mouse);
            else if (hitPart == 1)
                LayOut(ring, mouse);
        }
        if (input.released) {
            Drop(ring);
            solved = AllShapesCovered();
            dragState = kIdle;
            dragged = -1;
            hitPart = -1;
        }
    }
    lastMouse = input.mouse;
    ShowHintForSolved();
}

void CGameInsertShapeInPoint::Render() {
    const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
    const qelVector origin = BoardOrigin();
    for (size_t i = 0; i < elements.size(); ++i) {
        TTemplateElement& e = elements[i];
        if (e.sprites.empty())
            continue;
        if (e.mutex != kRing) {
            const qelVector at = origin + e.position;
            DrawSpriteEx(e.sprites.front(), at.x, at.y, 0.0f, 1.0f, 1.0f, &colour);
            continue;
        }
        for (const TRing& ring : rings) {
            if (ring.element != static_cast<int>(i))
                continue;
            const int n = ring.CircleCount();
            for (int k = 1; k <= n; ++k) {
                const qelVector a = origin + ring.points[static_cast<size_t>(k)].position;
                // The last point joins back to the first: with n = 4 the lines run 1-2, 2-3, 3-4
                // and 4-1.
                const qelVector b = origin + ring.points[static_cast<size_t>(k == n ? 1 : k + 1)].position;
                DrawThickLine(a.x, a.y, b.x, b.y, colour, 1.0f, 1.0f);
            }
            // Points are drawn after the lines and so lie over them. A look missing from the list
            // is skipped.
            for (const TRingPoint& point : ring.points)
                if (point.snapped >= 0 && point.snapped < static_cast<int>(point.sprites.size()) &&
                    point.sprites[static_cast<size_t>(point.snapped)]) {
                    const qelVector at = origin + point.position;
                    DrawSpriteEx(point.sprites[static_cast<size_t>(point.snapped)], at.x, at.y, 0.0f, 1.0f,
                                 1.0f, &colour);
                }
        }
    }
}

// Two positions per ring are enough, because LayOut derives the other points from them and Drop
// finds the covered shapes again. Rings without points are left out, and DeserializeState must
// skip the same ones to keep the pairs aligned.
std::string CGameInsertShapeInPoint::SerializeState() {
    TSerializeQelVectorArray record;
    for (const TRing& ring : rings)
        if (ring.points.size() >= 2) {
            record.qel_vec_array.push_back(ring.points[0].position);
            record.qel_vec_array.push_back(ring.points[1].position);
        }
    return SerializeRecord(record);
}

bool CGameInsertShapeInPoint::DeserializeState(const std::string& text) {
    TSerializeQelVectorArray record;
    if (!DeserializeRecord(text, record, "a ring-fitting puzzle"))
        return false;
    size_t k = 0;
    for (TRing& ring : rings) {
        if (ring.points.size() < 2)
            continue;
        // The k-th ring with points owns entries 2k and 2k + 1, so the second reads 2 and 3. A
        // record that is too short leaves the remaining rings as they are.
        if (2 * k + 1 >= record.qel_vec_array.size())
            break;
        // The order matters: shapes are freed first, the centre is set before LayOut measures from
        // it, and Drop snaps last, once all points stand in place.
        PickUp(ring);
        MoveTo(ring, record.qel_vec_array[2 * k]);
        LayOut(ring, record.qel_vec_array[2 * k + 1]);
        Drop(ring);
        ++k;
    }
    return true;
}
