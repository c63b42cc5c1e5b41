// Stones on lines: the line network, the stones' moves along it and the mouse kept on a dragged stone.
#include "minigames/stone_lines.h"

#include "engine/qel_sprite.h"
#include "minigame_core/mini_game_env.h"
#include "support/pixel_mask.h"

#include <algorithm>
#include <cmath>

namespace {

// Each line's start and end point.
constexpr int kLineEnds[CStoneLines::kLineCount][2] = {{8, 9},  {6, 13}, {0, 13}, {1, 12}, {7, 10},
                                                       {5, 10}, {4, 11}, {2, 13}, {3, 10}};
// A larger jump of the mouse within one update does not move the stone.
constexpr float kLargestStep = 30.0f;

float Length(const qelVector& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float StoneDistance(const qelVector& a, const qelVector& b) {
    return Length(a - b);
}

// The angle between two directions; none (NaN) when either is nothing.
float AngleBetween(const qelVector& u, const qelVector& v) {
    const float lengths = Length(u) * Length(v);
    // Guards the division below. Comparisons with NaN are false, and FollowMotion relies on that
    // to pass over a direction of no length.
    if (lengths == 0.0f)
        return std::nanf("");
    // Rounding can push the cosine slightly past 1, where acos would give NaN. The result lies
    // between 0 and pi.
    const float c = std::clamp((u.x * v.x + u.y * v.y) / lengths, -1.0f, 1.0f);
    return std::fabs(std::acos(c));
}

} // namespace

// Compares the way through the point with the straight way. On a line from (0, 0) to (100, 0), the
// point (50, 1) adds about 0.02 and lies on it, while (50, 3) adds about 0.18 and does not. The
// sideways play is therefore widest in the middle of a line.
bool PointOnSegment(const qelVector& point, float x1, float y1, float x2, float y2) {
    const qelVector start(x1, y1);
    const qelVector end(x2, y2);
    return std::fabs(StoneDistance(start, end) - StoneDistance(point, end) - StoneDistance(point, start)) <
           0.1f;
}

bool CStoneLines::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    // Cleared first, so that a description with fewer points keeps none from the one loaded
    // before.
    linePoints.fill(qelVector());
    for (size_t k = 0; k < words.points.size() && k < linePoints.size(); ++k)
        linePoints[k] = words.points[k];
    for (int k = 0; k < kLineCount; ++k) {
        const qelVector& a = linePoints[static_cast<size_t>(kLineEnds[k][0])];
        const qelVector& b = linePoints[static_cast<size_t>(kLineEnds[k][1])];
        lines[static_cast<size_t>(k)] = TStoneLine{a.x, a.y, b.x, b.y, false};
    }
    // The drag is dropped together with the records, since draggedStone is an index into them. The
    // next Update fills them again through RefreshStones.
    stones = {};
    draggedStone = -1;
    dragMode = 0;
    return loaded;
}

bool CStoneLines::DeserializeState(const std::string& text) {
    return DeserializeElementPositions(text, true, "stones on lines");
}

// Copies the elements into the records on each update but leaves "grabbed" alone in a filled
// record, so a drag survives from frame to frame. Records are numbered by element order, which
// must stay the same during a drag.
void CStoneLines::RefreshStones() {
    size_t j = 0;
    for (TTemplateElement& e : elements) {
        if (j >= stones.size())
            break;
        // A filled record thus has a mask, which IsStoneBlocked and the press test use without
        // checking.
        if (e.mutex != kStone || !e.mask_sprite)
            continue;
        TStoneRecord& stone = stones[j++];
        stone.position = e.position;
        stone.sprite = ShownSprite(e);
        stone.mask = e.mask_sprite;
        stone.sound = e.user_sound1;
        stone.element = IndexOf(&e);
    }
    // Resetting the rest puts element back to -1, so IsStone refuses them, and clears a leftover
    // "grabbed" that would keep IsSolved false.
    for (; j < stones.size(); ++j)
        stones[j] = TStoneRecord();
}

void CStoneLines::RecomputeLines() {
    for (TStoneLine& line : lines) {
        // Starting dark each time puts a line out as soon as the last stone leaves it.
        line.lit = false;
        for (int v = 0; v < kStoneCount; ++v)
            if (IsStone(v) &&
                PointOnSegment(stones[static_cast<size_t>(v)].position, line.x1, line.y1, line.x2, line.y2))
                line.lit = true;
    }
    // The first line element shows lines[0], the second lines[1] and so on, so the description
    // must list its line pictures in the order of kLineEnds.
    size_t k = 0;
    for (TTemplateElement& e : elements)
        if (e.mutex == kLine && k < lines.size())
            e.visible = lines[k++].lit;
    // Without this write-back the next RefreshStones would read the old places and undo the move.
    for (const TStoneRecord& stone : stones)
        if (TTemplateElement* e = ElementAt(stone.element))
            e->position = stone.position;
}

bool CStoneLines::IsStoneBlocked(int v, const qelVector& point) const {
    for (int i = 0; i < kStoneCount; ++i) {
        const TStoneRecord& other = stones[static_cast<size_t>(i)];
        // The limit itself blocks: with a mask 40 high, a distance of 40 is refused and 41 is
        // allowed.
        if (i != v && IsStone(i) && other.mask->height >= StoneDistance(point, other.position))
            return true;
    }
    return false;
}

bool CStoneLines::IsSolved() const {
    for (const TStoneRecord& stone : stones)
        if (stone.grabbed)
            return false;
    for (const TStoneLine& line : lines)
        if (!line.lit)
            return false;
    return true;
}

void CStoneLines::FollowMotion(int v, const qelVector& delta) {
    TStoneRecord& stone = stones[static_cast<size_t>(v)];
    // Above the largest possible angle, pi, so the first line with a usable direction is taken.
    float best = 100.0f;
    qelVector direction;
    for (const TStoneLine& line : lines) {
        if (!PointOnSegment(stone.position, line.x1, line.y1, line.x2, line.y2))
            continue;
        const qelVector towardsStart = qelVector(line.x1, line.y1) - stone.position;
        const qelVector towardsEnd = qelVector(line.x2, line.y2) - stone.position;
        // Towards the start when that is no more than a right angle from the motion, else towards the end.
        // A stone standing on the start has no way towards it.
        float a = AngleBetween(towardsStart, delta);
        qelVector way = towardsStart;
        // Written as a negation so that NaN, from a stone standing on the start, also turns to the
        // end. With a line from (0, 0) to (100, 0), a stone at (40, 0) and a motion of (5, 1), the
        // start is about 169 degrees off, so the end is taken at about 11.
        if (!(a <= static_cast<float>(M_PI) / 2.0f)) {
            a = AngleBetween(towardsEnd, delta);
            way = towardsEnd;
        }
        if (best > a) {
            best = a;
            direction = way;
        }
    }
    // Still zero when the stone lies on no line or no line offers a direction; the stone then
    // stays.
    const float length = Length(direction);
    if (length == 0.0f)
        return;
    // The stone travels the full length of the mouse's step, not its projection: a motion of (3,
    // 4) moves it 5 units along the line.
    const float scale = Length(delta) / length;
    const qelVector candidate = stone.position + qelVector(direction.x * scale, direction.y * scale);
    // A step that would leave the network or come too close to another stone is refused whole, not
    // shortened.
    for (const TStoneLine& line : lines)
        if (PointOnSegment(candidate, line.x1, line.y1, line.x2, line.y2) && !IsStoneBlocked(v, candidate)) {
            stone.position = candidate;
            PlayMiniGameSound(stone.sound);
        }
}

void CStoneLines::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CTemplateMiniGame::Update(dt);
    // Must come before the input is handled, so that the records hold the elements' current
    // places, also after a state was loaded.
    RefreshStones();
    const TMiniGameInput input = ReadMiniGameInput();
    qelVector mouse = input.mouse;
    const qelVector delta = mouse - lastMouse;
    TTemplateElement* under = ElementAtPoint(mouse, nullptr);
    if (under && under->mutex == kStone)
        ApplyElementCursor(under);
    if (dragMode == 1 && IsStone(draggedStone)) {
        const int v = draggedStone;
        // A motion of (12, -7) is followed; one of (35, 0) is ignored, and the pointer is still
        // put back on the stone below.
        if ((delta.x != 0.0f || delta.y != 0.0f) && std::fabs(delta.x) < kLargestStep &&
            std::fabs(delta.y) < kLargestStep)
            FollowMotion(v, delta);
        const TStoneRecord& stone = stones[static_cast<size_t>(v)];
        const qelVector origin = BoardOrigin();
        pinnedMouse = qelVector(std::trunc(stone.position.x + origin.x + grabOffset.x + 2.0f),
                                std::trunc(stone.position.y + origin.y + grabOffset.y + 0.0f));
        // A pointer already standing there is not moved again (a move is an event of the display's).
        if (input.mouse.x != pinnedMouse.x || input.mouse.y != pinnedMouse.y)
            MoveMiniGameMouse(pinnedMouse);
        // lastMouse takes this value at the end, so the next motion is measured from the pinned
        // place.
        mouse = pinnedMouse;
        if (input.released) {
            // Cleared before the test below, because IsSolved refuses while a stone is grabbed.
            stones[static_cast<size_t>(v)].grabbed = false;
            draggedStone = -1;
            dragMode = 0;
        }
        if (draggedStone < 0)
            solved = IsSolved();
    } else if (dragMode == 1) {
        // The held stone is gone from the board (a reloaded description): nothing is held any more.
        draggedStone = -1;
        dragMode = 0;
    }
    // Comes after the release handling, so a press reported in the same update can already take
    // another stone.
    if (dragMode == 0 && input.pressed) {
        const qelVector origin = BoardOrigin();
        for (int v = 0; v < kStoneCount; ++v) {
            TStoneRecord& stone = stones[static_cast<size_t>(v)];
            if (!IsStone(v))
                continue;
            // The position marks the mask's hot spot, so the corner lies that far up and left.
            // Position (200, 150), hot spot (20, 20), origin (0, 0) and mouse (205, 148) give
            // corner (180, 130) and point (25, 18) before tx and ty are added.
            const qelVector corner = stone.position + origin - qelVector(stone.mask->hotX, stone.mask->hotY);
            const qelVector at = mouse - corner + qelVector(stone.mask->tx, stone.mask->ty);
            if (TestSpritePixel(stone.mask, at, 0.0f, 0.0f, false)) {
                stone.grabbed = true;
                draggedStone = v;
                // Remembers where the stone was gripped; the pinned mouse is worked out from it
                // during the drag.
                grabOffset = mouse - origin - stone.position;
                dragMode = 1;
                break;
            }
        }
    }
    RecomputeLines();
    lastMouse = mouse;
}
