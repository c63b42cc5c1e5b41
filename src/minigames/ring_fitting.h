// CGameInsertShapeInPoint (game type 68): rings of points fitted onto the shapes of the board. A ring
// (kind 2) is a centre with n points evenly on a circle; dragged by its centre it moves, by a point it
// turns and resizes about the centre. Dropped with its points near exactly n free shapes (kind 1) it snaps
// onto them. Solved when every shape is covered.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

class CGameInsertShapeInPoint : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kIdle = 0, kDragging = 5 };

    struct TRingPoint {
        std::vector<qelSprite*> sprites;
        qelVector position; // on the board
        int snapped = 0;
    };
    struct TRing {
        std::vector<TRingPoint> points; // the centre, then the circle points
        float radius = 0.0f;
        int element = -1;
        bool placed = false;
        std::vector<int> covered; // the shapes it snapped onto
        int CircleCount() const { return points.empty() ? 0 : static_cast<int>(points.size()) - 1; }
    };

    ~CGameInsertShapeInPoint() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override;
    // Every ring's centre and first circle point.
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    // The first circle point goes to p; the others follow evenly on the circle about the centre.
    static void LayOut(TRing& ring, const qelVector& p);
    // The whole ring moves so that its centre stands on q.
    static void MoveTo(TRing& ring, const qelVector& q);
    // 0 when the centre is within the ring's radius of the point, 1 for a circle point, -1 for neither.
    static int HitPart(const TRing& ring, const qelVector& point);
    // Snaps the ring onto the free shapes near its circle points when there are exactly as many.
    void Drop(TRing& ring);
    // Frees the shapes the ring covers.
    void PickUp(TRing& ring);
    bool AllShapesCovered() const;

    std::vector<TRing> rings;
    int dragState = kIdle;
    int dragged = -1;
    int hitPart = -1;
    qelVector lastMouse;
};
