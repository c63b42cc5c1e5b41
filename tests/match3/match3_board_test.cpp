// The board model: cell corners with the board's turn and scale, layers and effective kinds, quarter
// turns, the scroll snap, the pointer's cell and adjacency.
#include "match3_fixture.h"

#include "support/view_transform.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using BoardModel = Match3Test;

// Starts small levels from rows of cell kinds, one character to a cell, then sets the board's
// fields directly and checks what its geometry and rules answer. Cells are numbered row by row
// from 0, and the geometry tests share a board of three by two cells of 40 with its corner at
// (100, 100), hence its middle at (160, 140). Corners and centres go from cell to screen and
// PointToCell goes back, so both have to agree on scale and turn. The scroll snap is tested with
// plain numbers and again through the base game, which reads the global scroller. The fall plan
// and cell set at the end need no board.
TEST_F(BoardModel, CellCornersFollowTheOriginTurnAndScale) {
    LevelSpec spec;
    spec.kinds = {"111", "111"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    qelVector at;
    ASSERT_TRUE(board->CellCorner(0, &at, false));
    EXPECT_FLOAT_EQ(at.x, 100.0f);
    EXPECT_FLOAT_EQ(at.y, 100.0f);
    board->board_scale = 0.5f;
    // Cell 5 is column 2 of row 1. The scale shrinks the steps between cells but not the origin,
    // which gives (140, 120).
    ASSERT_TRUE(board->CellCorner(5, &at, false));
    EXPECT_FLOAT_EQ(at.x, 100.0f + 2 * 40 * 0.5f);
    EXPECT_FLOAT_EQ(at.y, 100.0f + 1 * 40 * 0.5f);
    board->board_scale = 1.0f;
    // A quarter turn clockwise: the board turns about its middle (160, 140), the cell right of cell 0
    // comes to lie under it.
    board->board_angle = 1.5707964f;
    // Corner 0 lies (-60, -40) from the middle. With y pointing down, a clockwise quarter turns
    // (x, y) into (-y, x), here (40, -60), which puts the corner at (200, 80). Corner 1, at (-20,
    // -40), goes to (40, -20) and so to (200, 120).
    qelVector first;
    ASSERT_TRUE(board->CellCorner(0, &first, false));
    EXPECT_NEAR(first.x, 200.0f, 1e-3);
    EXPECT_NEAR(first.y, 80.0f, 1e-3);
    ASSERT_TRUE(board->CellCorner(1, &at, false));
    EXPECT_NEAR(at.x, 200.0f, 1e-3);
    EXPECT_NEAR(at.y, 120.0f, 1e-3);
    // Turned either way or upside down, the board stays where it stood: its middle does not move.
    for (float angle : {1.5707964f, -1.5707964f, 3.1415927f, -3.1415927f, 0.7853982f}) {
        board->board_angle = angle;
        // The mean of the six cell centres is the middle of the board at any angle, so a drift
        // would show here even though each centre moves.
        qelVector sum;
        for (int cell = 0; cell < 6; ++cell) {
            const qelVector centre = board->CellCentre(cell);
            sum.x += centre.x;
            sum.y += centre.y;
        }
        EXPECT_NEAR(sum.x / 6.0f, 160.0f, 1e-3) << angle;
        EXPECT_NEAR(sum.y / 6.0f, 140.0f, 1e-3) << angle;
    }
    board->board_angle = 1.5707964f;
    // The first index outside either end. Without the last argument the call refuses and leaves
    // the output as it was; with it, a corner is worked out for such a cell too.
    for (int cell : {-1, 6}) {
        qelVector untouched(7.0f, 8.0f);
        EXPECT_FALSE(board->CellCorner(cell, &untouched, false)) << cell;
        EXPECT_FLOAT_EQ(untouched.x, 7.0f);
        EXPECT_TRUE(board->CellCorner(cell, &untouched, true)) << cell;
    }
}

TEST_F(BoardModel, LayersLeftAndEffectiveKindsByCellKindAndProgress) {
    struct Case {
        // Kinds 2 to 5 keep their kind while layers are left and then count as 1: kind 5 with 3
        // iterations and progress 1 has 2 left, and progress 5 of 2 gives 0, not -3. Kinds 7 and 8
        // count layers but already act as 1. Kinds 0, -2 and 6 keep their kind and report no
        // layers whatever their iterations say.
        int kind, iterations, progress, layersLeft, effective;
    } cases[] = {
        {0, 3, 0, 0, 0}, {-2, 3, 0, 0, -2}, {1, 0, 0, 0, 1}, {2, 2, 0, 2, 2},
        {2, 2, 2, 0, 1}, {2, 2, 5, 0, 1},   {3, 1, 0, 1, 3}, {3, 1, 1, 0, 1},
        {4, 2, 1, 1, 4}, {4, 1, 1, 0, 1},   {5, 3, 1, 2, 5}, {5, 1, 1, 0, 1},
        {6, 4, 0, 0, 6}, {7, 2, 0, 2, 1},   {8, 1, 0, 1, 1}, {9, 0, 0, 0, 1},
    };
    LevelSpec spec;
    spec.kinds = {"1"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    for (const Case& c : cases) {
        // The three lists run in parallel by cell index, so they are replaced together, one entry
        // each.
        board->cells = {c.kind};
        board->cell_iterations = {c.iterations};
        board->cell_progress = {c.progress};
        EXPECT_EQ(board->LayersLeft(0), c.layersLeft) << "kind " << c.kind << " progress " << c.progress;
        EXPECT_EQ(board->EffectiveCellKind(0), c.effective)
            << "kind " << c.kind << " progress " << c.progress;
    }
    // -1 is the answer for an index off the board, which is distinct from -2, a kind a cell can
    // really have.
    EXPECT_EQ(board->EffectiveCellKind(1), -1);
    EXPECT_EQ(board->EffectiveCellKind(-1), -1);
}

TEST_F(BoardModel, QuarterTurnsStepTheOrientationAndAddUpTheAngle) {
    LevelSpec spec;
    spec.kinds = {"11"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    // Each turn with false lowers the orientation by one and wraps from 0 to 3, while the target
    // angle grows by a quarter turn.
    const int clockwise[] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i) {
        board->RotateBoard(false);
        EXPECT_EQ(board->orientation, clockwise[i]);
        EXPECT_NEAR(board->rotation_left, std::fabs(board->target_angle - board->board_angle), 1e-5);
    }
    // Four quarters add up to a full turn and are not folded back to 0, so the board turns on in
    // the same direction instead of jumping back.
    EXPECT_NEAR(board->target_angle, 6.2831855f, 1e-4);
    board->RotateBoard(true);
    EXPECT_EQ(board->orientation, 1);
    // One sound for each call: four turns one way and one the other.
    EXPECT_EQ(SoundsPlayed("rotate_field"), 5);
}

TEST_F(BoardModel, ScrollSnapPutsTheViewBackOnTheGridAndRefusesCellsWithoutSize) {
    LevelSpec spec;
    spec.kinds = {"11"};
    spec.cell = 40;
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    struct Case {
        // The answer is the distance to the next grid line in the direction of travel. At x 90
        // with cells of 40, moving up gives 30 (to 120) and moving down gives -10 (to 80); at y
        // -50 they are 10 and -30. An axis already on a line, such as 80 or -40, is left
        // untouched, and the result is false when neither has to move.
        float sx, sy, vx, vy;
        bool result;
        float x, y; // 99 means untouched
    } cases[] = {
        {80, -40, 0, 0, false, 99, 99},  {90, -40, 1, 0, true, 30, 99}, {90, -40, -1, 0, true, -10, 99},
        {80, -50, 0, -1, true, 99, -30}, {80, -50, 0, 1, true, 99, 10}, {95, -45, 1, 1, true, 25, 5},
    };
    for (const Case& c : cases) {
        qelVector out(99.0f, 99.0f);
        EXPECT_EQ(board->GetScrollSnap(c.sx, c.sy, c.vx, c.vy, &out), c.result) << c.sx << "," << c.sy;
        EXPECT_FLOAT_EQ(out.x, c.x) << c.sx << "," << c.sy;
        EXPECT_FLOAT_EQ(out.y, c.y) << c.sx << "," << c.sy;
    }
    // Without a cell width there is no grid to snap to or to find a cell in, so both calls report
    // false and the snap leaves its output alone.
    board->level.width_segment = 0;
    qelVector out(99.0f, 99.0f);
    EXPECT_FALSE(board->GetScrollSnap(90, -45, 1, 1, &out));
    EXPECT_FLOAT_EQ(out.x, 99.0f);
    int column = -1, row = -1;
    EXPECT_FALSE(board->PointToCell(qelVector(110, 110), &column, &row, false));
}

// The game answers the scroller through the base game's operation, from the scroller's own offset and
// speed.
TEST_F(BoardModel, TheGameSnapsTheScrollersViewThroughTheBaseGame) {
    LevelSpec spec;
    spec.kinds = {"11"};
    spec.cell = 40;
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    // Called through the base type, as this form takes no offset or speed and has to fetch both
    // from the globals set below.
    CBaseGame* game = board.get();
    // The view and the scroller are shared by the whole program, so both are put back at the end;
    // the checks in the loop do not return early.
    const TViewTransform savedView = g_viewTransform;
    const qelVector savedVelocity = g_viewScroller.velocity;
    struct Case {
        // The speeds of 2 give the same distances as the speeds of 1 in the test above: the sign
        // picks the grid line, the size does not matter.
        float sx, sy, vx, vy;
        bool result;
        float x, y; // 99 means untouched
    } cases[] = {
        {80, -40, 0, 0, false, 99, 99},   {90, -40, 2, 0, true, 30, 99}, {90, -40, -2, 0, true, -10, 99},
        {120, -50, 0, -2, true, 99, -30}, {95, -45, 1, 1, true, 25, 5},
    };
    for (const Case& c : cases) {
        g_viewTransform.offsetX = c.sx;
        g_viewTransform.offsetY = c.sy;
        g_viewScroller.velocity = qelVector(c.vx, c.vy);
        qelVector out(99.0f, 99.0f);
        EXPECT_EQ(game->GetScrollSnap(&out), c.result) << c.sx << "," << c.sy;
        EXPECT_FLOAT_EQ(out.x, c.x) << c.sx << "," << c.sy;
        EXPECT_FLOAT_EQ(out.y, c.y) << c.sx << "," << c.sy;
    }
    g_viewTransform = savedView;
    g_viewScroller.velocity = savedVelocity;
}

TEST_F(BoardModel, PointToCellTakesCellsInsideTheBoardOnlyAndFollowsTheTurn) {
    LevelSpec spec;
    spec.kinds = {"111", "111"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    struct Case {
        float x, y;
        // The board covers x from 100 up to 220 and y from 100 up to 180. A cell owns its left and
        // top edge but not its right and bottom one: 139.9 is still column 0, 140 is column 1, and
        // 220 is already outside.
        int cell;
    } cases[] = {{100, 100, 0},  {139.9f, 139.9f, 0}, {140, 100, 1}, {219, 179, 5},
                 {220, 150, -1}, {150, 180, -1},      {99, 120, -1}, {150, 99, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(board->CellAtPoint(qelVector(c.x, c.y)), c.cell) << c.x << "," << c.y;
    int column = -1, row = -1;
    EXPECT_FALSE(board->PointToCell(qelVector(220, 110), &column, &row, false));
    // With the last argument true, a point off the board still gets its place on the grid: (220 -
    // 100) / 40 is column 3, one past the last.
    EXPECT_TRUE(board->PointToCell(qelVector(220, 110), &column, &row, true));
    EXPECT_EQ(column, 3);
    // Turned a quarter about the board's middle: every cell's turned centre finds its cell again.
    for (float angle : {1.5707964f, -1.5707964f, 3.1415927f}) {
        board->board_angle = angle;
        for (int cell = 0; cell < 6; ++cell)
            EXPECT_EQ(board->CellAtPoint(board->CellCentre(cell)), cell) << angle;
    }
    board->board_angle = 1.5707964f;
    // The point is (20, 0) from the middle. Undoing the turn makes it (0, -20), which is (160,
    // 120) on the unturned board, the centre of cell 1.
    EXPECT_EQ(board->CellAtPoint(qelVector(180, 140)), 1);
}

TEST_F(BoardModel, NeighboursShareAnEdgeAndCrossGapsOnlyWhileTheDivideArrowShows) {
    LevelSpec spec;
    // Cells 1 and 2 are the gap, of kind 6. While the arrow shows, cell 0 reaches both 2 and 3
    // across it, but 4 and 7 stay apart because ordinary cells lie between them. Diagonals such as
    // 0 and 5 do not count in either state.
    spec.kinds = {"1661", "1111"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    struct Case {
        int a, b;
        bool plain, divided;
    } cases[] = {{0, 1, true, true},   {0, 4, true, true},  {0, 5, false, false}, {0, 3, false, true},
                 {4, 7, false, false}, {0, 2, false, true}, {1, 0, true, true}};
    for (const Case& c : cases) {
        board->divide_alpha = 0.0f;
        EXPECT_EQ(board->AreCellIndicesAdjacent(c.a, c.b), c.plain) << c.a << "-" << c.b;
        board->divide_alpha = 1.0f;
        EXPECT_EQ(board->AreCellIndicesAdjacent(c.a, c.b), c.divided) << c.a << "-" << c.b;
    }
}

// The fall plan of a step: moves walked in source order whatever order they were planned in, a cell
// planned again keeps its latest target, a cleared plan forgets everything and fills again, and cells
// below 0 or past the end are never in it.
TEST(FallPlan, MovesByCellInSourceOrderAndTargetsAsASet) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> planned;
        std::map<int, int> expected;
    } cases[] = {
        {"nothing planned", {}, {}},
        {"bottom-up planning walks top-down",
         {{7, 10}, {4, 7}, {1, 4}, {8, 11}},
         {{1, 4}, {4, 7}, {7, 10}, {8, 11}}},
        {"a cell planned again keeps the later target", {{3, 6}, {2, 5}, {3, 7}}, {{2, 5}, {3, 7}}},
        {"a cell below 0 is not planned", {{-1, 2}, {0, 3}}, {{0, 3}}},
    };
    // One plan serves all the cases, so anything clear() left behind would turn up in the next
    // one.
    TFallMoves plan;
    for (const Case& c : cases) {
        plan.clear();
        EXPECT_TRUE(plan.empty()) << c.what;
        for (const auto& [source, target] : c.planned)
            plan.Set(source, target);
        // The expected map is ordered by source cell, so it spells out the order the moves have to
        // be walked in.
        EXPECT_EQ(plan, c.expected) << c.what;
        EXPECT_EQ(plan.size(), c.expected.size()) << c.what;
        EXPECT_EQ(plan.empty(), c.expected.empty()) << c.what;
        // Runs from below 0 to past the highest planned source, so cells without a move are asked
        // too: they count 0 and have target -1.
        for (int cell = -2; cell < 14; ++cell) {
            const auto it = c.expected.find(cell);
            EXPECT_EQ(plan.count(cell), it == c.expected.end() ? 0u : 1u) << c.what << " cell " << cell;
            EXPECT_EQ(plan.TargetOf(cell), it == c.expected.end() ? -1 : it->second)
                << c.what << " cell " << cell;
        }
    }
    // The plan still holds the last case, 0 to 3. One extra move, or the same source with another
    // target, must make the comparison fail.
    EXPECT_FALSE((plan == std::map<int, int>{{0, 3}, {1, 4}}));
    EXPECT_FALSE((plan == std::map<int, int>{{0, 4}}));

    TCellSet targets;
    // insert() tells whether the cell is new: the second 9 and the negative cell both give false,
    // which leaves two cells in the set.
    EXPECT_TRUE(targets.insert(9));
    EXPECT_TRUE(targets.insert(2));
    EXPECT_FALSE(targets.insert(9));
    EXPECT_FALSE(targets.insert(-1));
    EXPECT_EQ(targets.size(), 2u);
    for (int cell : {-1, 0, 1, 3, 8, 10, 50})
        EXPECT_EQ(targets.count(cell), 0u) << cell;
    EXPECT_EQ(targets.count(2), 1u);
    EXPECT_EQ(targets.count(9), 1u);
    targets.clear();
    EXPECT_TRUE(targets.empty());
    EXPECT_EQ(targets.count(9), 0u);
    // After clear() the same cell counts as new again.
    EXPECT_TRUE(targets.insert(9));
}

} // namespace
