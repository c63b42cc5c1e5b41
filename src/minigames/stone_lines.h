// CStoneLines (game type 32): three stones slide along a fixed network of nine straight lines. A line
// lights while a stone lies on it; the board is solved when a stone is let go with all nine lit. A stone
// follows the mouse along the line whose direction is closest to the motion, never comes closer to another
// stone than that one's radius (its mask's height), and keeps the mouse on itself while it is dragged.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <array>
#include <string>

// Whether the point lies on the segment from (x1, y1) to (x2, y2), within a tenth of a unit of path.
bool PointOnSegment(const qelVector& point, float x1, float y1, float x2, float y2);

class CStoneLines : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    static constexpr int kLineCount = 9;
    static constexpr int kStoneCount = 3;
    static constexpr int kPointCount = 14;
    static constexpr int kLine = 0;
    static constexpr int kStone = 1;

    struct TStoneLine {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool lit = false;
    };
    struct TStoneRecord {
        qelVector position;
        qelSprite* sprite = nullptr;
        qelSprite* mask = nullptr; // the grab area; its height is the stone's radius
        bool grabbed = false;
        std::string sound;
        int element = -1; // the element the stone shows as; -1 for a record no stone fills
    };

    void Update(float dt) override;
    // The template's drawing: the lit lines' pictures and the stones.
    void Render() override { CTemplateMiniGame::Render(); }
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override;
    // The board, its fourteen points (missing ones at (0, 0)) and the nine lines between them, unlit.
    bool LoadDescription(const std::string& file) override;

    // Fills the stone records from the first three stones, in element order. A stone without a mask takes
    // no part: it fills no record.
    void RefreshStones();
    // Lights every line a stone lies on; shows the lit lines' pictures and puts the stones' elements at
    // their stones.
    void RecomputeLines();
    // Whether a stone other than v lies no farther from the point than its own radius.
    bool IsStoneBlocked(int v, const qelVector& point) const;
    bool IsSolved() const;
    // Whether a stone record is filled by a stone.
    bool IsStone(int v) const {
        return v >= 0 && v < kStoneCount && stones[static_cast<size_t>(v)].element >= 0;
    }

    std::array<qelVector, kPointCount> linePoints{};
    std::array<TStoneLine, kLineCount> lines{};
    std::array<TStoneRecord, kStoneCount> stones{};
    int draggedStone = -1;
    int dragMode = 0; // 0 idle, 1 dragging
    qelVector grabOffset;
    // Where the mouse was put while dragging: the game goes on from this value, whether the display moved
    // the pointer there or not.
    qelVector pinnedMouse;
    qelVector lastMouse;

private:
    // Moves stone v along its lines by the mouse's motion.
    void FollowMotion(int v, const qelVector& delta);
};
