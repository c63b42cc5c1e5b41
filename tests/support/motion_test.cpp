// Move-towards steps, grid numbering and the segment rectangle.
#include "fixtures/engine_fixture.h"
#include "support/geometry.h"
#include "support/motion.h"

#include <memory>

using MotionTest = EngineTest;

// The step is passed in by pointer here, so the engine's timer plays no part. In the first case 50
// units a second over 0.1 seconds moves the value from 0 to 5.
TEST_F(MotionTest, MoveValueTowardsStepsAndSnaps) {
    struct Case {
        float from, to, speed, step;
        float expected;
        bool moving;
    } cases[] = {
        {0.0f, 100.0f, 50.0f, 0.1f, 5.0f, true},
        {100.0f, 0.0f, 50.0f, 0.1f, 95.0f, true},
        {99.5f, 100.0f, 1.0f, 0.1f, 100.0f, false},    // within one unit after the step
        {100.005f, 100.0f, 1.0f, 0.1f, 100.0f, false}, // within 0.01 before it
        {0.0f, 10.0f, 1000.0f, 0.1f, 10.0f, false},    // would pass the target
        {20.0f, 10.0f, 1000.0f, 0.1f, 10.0f, false},
        {0.0f, 10.0f, 1000.0f, 0.0f, 0.0f, true}, // paused timer
    };
    for (const Case& c : cases) {
        float value = c.from;
        float target = c.to;
        // The call changes value in place and returns true while the target has not been reached.
        EXPECT_EQ(MoveValueTowards(value, target, c.speed, &c.step), c.moving) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(value, c.expected) << c.from << " to " << c.to;
    }
}

TEST_F(MotionTest, StepsTakeTheFrameTimeOfTimerZero) {
    engine->timers[0].delta = 0.1f;
    float value = 0.0f;
    float target = 100.0f;
    EXPECT_TRUE(MoveValueTowards(value, target, 50.0f));
    EXPECT_FLOAT_EQ(value, 5.0f);

    float f = 0.0f;
    // A step of 10 * 0.1 = 1 would pass 0.5, so the value lands exactly on the target and the call
    // reports the end.
    EXPECT_FALSE(MoveFloatTowards(&f, 0.5f, 10.0f));
    EXPECT_EQ(f, 0.5f);
    f = 0.0f;
    EXPECT_TRUE(MoveFloatTowards(&f, 10.0f, 95.0f)); // ends at 9.5, within one unit, yet still moving
    EXPECT_FLOAT_EQ(f, 9.5f);
    // The next step would lead from 9.5 to 19, so it stops at 10.
    EXPECT_FALSE(MoveFloatTowards(&f, 10.0f, 95.0f));
    EXPECT_EQ(f, 10.0f);

    engine->timers[0].delta = 1.0f;
    qelVector p(0.0f, 0.0f);
    qelVector t(3.0f, 4.0f);
    // The way to (3, 4) has length 5 and direction (0.6, 0.8). The point covers 0.999 of it, which
    // is 333 times the speed for this one-second frame.
    EXPECT_TRUE(MovePointTowards(&p, &t, 0.003f));
    EXPECT_NEAR(p.x, 0.5994f, 1e-4);
    EXPECT_NEAR(p.y, 0.7992f, 1e-4);
    EXPECT_FALSE(MovePointTowards(&p, &t, 1.0f));
    EXPECT_EQ(p, t);

    // With the timer paused nothing moves, yet the calls return true because the target is still
    // ahead.
    engine->Timer_Pause(0);
    p = qelVector(0.0f, 0.0f);
    EXPECT_TRUE(MovePointTowards(&p, &t, 1.0f));
    EXPECT_EQ(p, qelVector(0.0f, 0.0f));
    float paused = 0.0f;
    EXPECT_TRUE(MoveValueTowards(paused, target, 50.0f));
    EXPECT_EQ(paused, 0.0f);
}

TEST_F(MotionTest, GridCellsCountRowByRow) {
    // The index is row * columns + column, here 1 * 5 + 2 = 7.
    EXPECT_EQ(GridCellToIndex(2, 1, 5, 3), 7);
    // Without the range check, column 5 of row 1 would give 10, the index of the first cell in row
    // 2.
    EXPECT_EQ(GridCellToIndex(5, 1, 5, 3), -1);
    EXPECT_EQ(GridCellToIndex(0, 3, 5, 3), -1);
    EXPECT_EQ(GridCellToIndex(-1, 0, 5, 3), -1);
    EXPECT_EQ(GridCellToIndex(0, 0, 0, 3), -1);
    TGridCell cell = GridIndexToCell(7, 5, 3);
    EXPECT_EQ(cell.column, 2);
    EXPECT_EQ(cell.row, 1);
    // A 5 by 3 grid has the indices 0 to 14, so 15 is the first one past the end.
    for (int bad : {15, -1}) {
        cell = GridIndexToCell(bad, 5, 3);
        EXPECT_EQ(cell.column, -1);
        EXPECT_EQ(cell.row, -1);
    }
    // A grid without rows has no cell, not even for index 0.
    cell = GridIndexToCell(0, 5, 0);
    EXPECT_EQ(cell.column, -1);
}

TEST_F(MotionTest, SegmentPolygonSurroundsTheSegment) {
    // The caller owns the returned polygon. The width argument is the distance to each side, so a
    // width of 2 makes the rectangle 4 high.
    std::unique_ptr<VMPolygon> poly(BuildSegmentPolygon({0.0f, 0.0f}, {10.0f, 0.0f}, 2.0f));
    // The corners run along one side from start to end and come back along the other.
    const float expected[4][2] = {{0, 2}, {10, 2}, {10, -2}, {0, -2}};
    ASSERT_EQ(poly->points.size(), 4u);
    ASSERT_EQ(poly->work_points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(poly->points[i].x, expected[i][0], 1e-4) << i;
        EXPECT_NEAR(poly->points[i].y, expected[i][1], 1e-4) << i;
        EXPECT_EQ(poly->work_points[i], poly->points[i]);
    }
    EXPECT_NEAR(poly->min_x, 0.0f, 1e-4);
    EXPECT_NEAR(poly->min_y, -2.0f, 1e-4);
    EXPECT_NEAR(poly->max_x, 10.0f, 1e-4);
    EXPECT_NEAR(poly->max_y, 2.0f, 1e-4);

    // A vertical segment downward: the first side is the one to the left of (-1, 0) turned by the direction.
    std::unique_ptr<VMPolygon> down(BuildSegmentPolygon({5.0f, 0.0f}, {5.0f, 8.0f}, 1.0f));
    EXPECT_NEAR(down->points[0].x, 4.0f, 1e-4);
    EXPECT_NEAR(down->points[2].x, 6.0f, 1e-4);
    EXPECT_NEAR(down->points[2].y, 8.0f, 1e-4);

    // A segment without length has no direction to normalise. The corners must still be finite,
    // and they fall on a flat line from 3 - 2 = 1 to 3 + 2 = 5.
    std::unique_ptr<VMPolygon> dot(BuildSegmentPolygon({3.0f, 3.0f}, {3.0f, 3.0f}, 2.0f));
    const float dotX[4] = {5, 5, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(dot->points[i].x, dotX[i], 1e-4) << i;
        EXPECT_NEAR(dot->points[i].y, 3.0f, 1e-4) << i;
    }

    // A copy must bring both point lists and the bounds with it.
    VMPolygon copy(*poly);
    EXPECT_EQ(copy.points.size(), 4u);
    EXPECT_EQ(copy.work_points.size(), 4u);
    EXPECT_EQ(copy.max_x, poly->max_x);
}
