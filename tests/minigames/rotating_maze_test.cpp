// The rotating maze: the wall test in the board's turned frame and only inside its unturned box, the ball
// falling 3 a frame until it stands on a wall, the board turned 0.03 a frame by the buttons or by circling
// the held mouse (the short way across the seam), a turn refused when it would put the ball's top in a
// wall, the reset, the way out below y = 700, a board without switches, and the positions saved.
#include "half_turn.h"
#include "media/sound_manager.h"
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/rotating_maze.h"

#include <cmath>

namespace {

class RotatingMazeTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        // The board: 60 x 60 turned about its middle; a floor 10 to 16 below the middle, and a post on the
        // right from 20 to 30 right of the middle, 10 above to 10 below.
        qelSprite* wall = MakeSprite("maze", 60, 60, [](int x, int y) {
            return (y >= 40 && y < 46) || (x >= 50 && y >= 20 && y < 40);
        });
        wall->hotX = 30.0f;
        wall->hotY = 30.0f;
        qelSprite* solid = MakeSprite("solid", 60, 60);
        solid->hotX = 30.0f;
        solid->hotY = 30.0f;
        MakeSprite("ball", 6, 6);
        MakeSprite("button", 10, 10);
        g_SoundManager.channelsBySound.clear();
        g_SoundManager.samples["turn"] = 0;
    }
    void TearDown() override {
        g_SoundManager.channelsBySound.clear();
        g_SoundManager.samples.clear();
        BoardPuzzleTest::TearDown();
    }
    static TSpriteStates Kind(const char* picture, qelVector at, int mutex) {
        TSpriteStates e = Element({picture}, at);
        e.mutex = mutex;
        return e;
    }
    // The board at (50, 50) with its turning sound, the ball resting on its floor at (50, 61), the
    // buttons forward at (0, 150), back at (20, 150) and reset at (40, 150); both ways of turning on
    // unless told otherwise.
    TWordsDesc Maze(std::vector<qelVector> points = {qelVector(1, 1)}, const char* board = "maze") {
        TWordsDesc desc;
        TSpriteStates b = Kind(board, {50, 50}, CMaze::kBoard);
        b.user_sound1 = "turn";
        desc.Sprites_Desc_States = {
            b, Kind("ball", {50, 61}, CMaze::kBall), Kind("button", {0, 150}, CMaze::kTurnForward),
            Kind("button", {20, 150}, CMaze::kTurnBack), Kind("button", {40, 150}, CMaze::kReset)};
        desc.points = std::move(points);
        return desc;
    }
    // The mouse at a field point.
    void FieldMouse(float x, float y) { Mouse(kOrigin + x, kOrigin + y); }
    bool Turned() { return g_SoundManager.channelsBySound.count("turn") != 0; }
    float Angle() { return game.board->current_angle; }

    CMaze game;
};

TEST_F(RotatingMazeTest, WallsAreFoundInTheTurnedBoardOnlyInsideItsUnturnedBox) {
    ASSERT_TRUE(LoadBoard(game, Maze()));
    ASSERT_NE(game.board, nullptr);
    struct Case {
        float angle;
        qelVector point;
        bool blocked;
        const char* what;
    };
    const Case cases[] = {
        {0.0f, {50, 62}, true, "on the floor"},
        {0.0f, {50, 59}, false, "just above the floor"},
        {0.0f, {50, 66}, false, "just below the floor"},
        {0.0f, {75, 45}, true, "on the post"},
        {kPi, {50, 38}, true, "the floor turned half round is above the middle"},
        {kPi, {50, 62}, false, "nor below it any more"},
        {kPi / 2, {38, 50}, true, "a quarter clockwise the floor stands left of the middle"},
        {kPi / 2, {62, 50}, false, "and not on the right"},
        {kPi / 2, {45, 75}, true, "the post is below the middle"},
    };
    for (const Case& c : cases) {
        game.board->current_angle = c.angle;
        EXPECT_EQ(game.IsBlocked(c.point), c.blocked) << c.what;
    }

    // A whole square turned an eighth: its corner reaches 42 from the middle, yet only the box counts.
    CMaze solid;
    ASSERT_TRUE(LoadBoard(solid, Maze({qelVector(1, 1)}, "solid")));
    solid.board->current_angle = kPi / 4;
    EXPECT_TRUE(solid.IsBlocked({79, 50}));
    EXPECT_FALSE(solid.IsBlocked({81, 50}));
    EXPECT_FALSE(solid.IsBlocked({50, 81}));
}

TEST_F(RotatingMazeTest, TheBallFallsThreeAFrameUntilItStandsOnAWall) {
    TWordsDesc desc = Maze();
    desc.Sprites_Desc_States[1].position = {50, 40};
    ASSERT_TRUE(LoadBoard(game, desc));
    FieldMouse(-50, -50);
    std::vector<float> heights;
    for (int i = 0; i < 9; ++i) {
        Frame(game, false);
        heights.push_back(game.ball->position.y);
    }
    // 40 + 3k until the first height on the floor (60 to 65), then it stays.
    EXPECT_EQ(heights, (std::vector<float>{43, 46, 49, 52, 55, 58, 61, 61, 61}));
    EXPECT_FALSE(game.solved);
}

TEST_F(RotatingMazeTest, AHeldButtonTurnsTheBoardEachFrameAndHidesUntilReleased) {
    ASSERT_TRUE(LoadBoard(game, Maze()));
    TTemplateElement& forward = game.elements[2];
    TTemplateElement& back = game.elements[3];
    FieldMouse(5, 155);
    Frames(game, 5, true);
    EXPECT_NEAR(Angle(), 5 * CMaze::kTurnStep, 1e-5f);
    EXPECT_FALSE(forward.visible) << "a held button is not drawn";
    EXPECT_TRUE(Turned());
    Frame(game, false);
    EXPECT_TRUE(forward.visible);
    EXPECT_NEAR(Angle(), 5 * CMaze::kTurnStep, 1e-5f) << "released, nothing turns";

    FieldMouse(25, 155);
    Frames(game, 8, true);
    EXPECT_NEAR(Angle(), -3 * CMaze::kTurnStep, 1e-5f);
    // Slid off while held: the button stays hidden after the release, until pressed and released again.
    FieldMouse(25, 200);
    Frame(game, true);
    Frame(game, false);
    EXPECT_FALSE(back.visible);
    EXPECT_NEAR(Angle(), -3 * CMaze::kTurnStep, 1e-5f);
    FieldMouse(25, 155);
    Frame(game, true);
    Frame(game, false);
    EXPECT_TRUE(back.visible);
}

TEST_F(RotatingMazeTest, CirclingTheHeldMouseTurnsTheBoardOneStepInItsDirection) {
    struct Case {
        qelVector from, to;
        float turn;
        const char* what;
    };
    // Points on the floor (left and right below the middle) and on the post (just below and just above the
    // line right of the middle).
    const Case cases[] = {
        {{30, 62}, {70, 62}, -CMaze::kTurnStep, "left to right below the middle: anticlockwise"},
        {{70, 62}, {30, 62}, CMaze::kTurnStep, "right to left below the middle: clockwise"},
        {{70, 62}, {70, 62}, 0.0f, "held still"},
        {{75, 52}, {75, 48}, -CMaze::kTurnStep, "up across the seam on the right: anticlockwise"},
        {{75, 48}, {75, 52}, CMaze::kTurnStep, "down across the seam on the right: clockwise"},
    };
    for (const Case& c : cases) {
        CMaze maze;
        ASSERT_TRUE(LoadBoard(maze, Maze()));
        g_SoundManager.channelsBySound.clear();
        FieldMouse(c.from.x, c.from.y);
        Frame(maze, false);
        FieldMouse(c.to.x, c.to.y);
        Frame(maze, true);
        EXPECT_NEAR(maze.board->current_angle, c.turn, 1e-6f) << c.what;
        EXPECT_TRUE(Turned()) << c.what << ": the sound plays in every frame the board is held";
        Frame(maze, false);
    }

    // With dragging switched off the board does not turn; with the buttons off they do nothing.
    for (qelVector points : {qelVector(1, 0), qelVector(0, 1)}) {
        CMaze maze;
        ASSERT_TRUE(LoadBoard(maze, Maze({points})));
        g_SoundManager.channelsBySound.clear();
        FieldMouse(30, 62);
        Frame(maze, false);
        FieldMouse(70, 62);
        Frame(maze, true);
        const float dragged = maze.board->current_angle;
        Frame(maze, false);
        FieldMouse(5, 155);
        Frames(maze, 3, true);
        Frame(maze, false);
        if (points.y == 0.0f) {
            EXPECT_EQ(dragged, 0.0f);
            EXPECT_NEAR(maze.board->current_angle, 3 * CMaze::kTurnStep, 1e-5f);
        } else {
            EXPECT_NEAR(dragged, -CMaze::kTurnStep, 1e-6f);
            EXPECT_NEAR(maze.board->current_angle, -CMaze::kTurnStep, 1e-6f);
        }
    }
}

TEST_F(RotatingMazeTest, ATurnThatPutsTheBallsTopInAWallIsUndoneSilently) {
    // The ball just below the floor: 10 above it lies in the floor, whatever the small turn.
    TWordsDesc desc = Maze();
    desc.Sprites_Desc_States[1].position = {50, 71};
    ASSERT_TRUE(LoadBoard(game, desc));
    FieldMouse(5, 155);
    // The first frame drops the ball to 74 (its top 64, still in the floor): the turn is refused.
    Frame(game, true);
    EXPECT_EQ(game.ball->position.y, 74.0f);
    EXPECT_EQ(Angle(), 0.0f);
    EXPECT_FALSE(Turned());
    // Next frame it is at 77, its top at 67 below the floor: the board turns.
    Frame(game, true);
    EXPECT_NEAR(Angle(), CMaze::kTurnStep, 1e-6f);
    EXPECT_TRUE(Turned());
}

TEST_F(RotatingMazeTest, ResetPutsTheBoardUprightAndTheBallAtItsStart) {
    ASSERT_TRUE(LoadBoard(game, Maze()));
    game.board->current_angle = 2.0f;
    game.ball->position = {20, 300};
    FieldMouse(45, 155);
    Frame(game, true);
    EXPECT_EQ(Angle(), 0.0f);
    EXPECT_EQ(game.ball->position, qelVector(50, 61));
    EXPECT_FALSE(Turned()) << "a reset is no turn";
}

TEST_F(RotatingMazeTest, TheBallIsOutOnlyBelowLine700) {
    // The board low down and solid, so the ball stands still at the height it is given.
    struct Case {
        float y;
        bool solved;
    };
    for (const Case& c : {Case{700.0f, false}, Case{700.5f, true}}) {
        TWordsDesc desc = Maze({qelVector(1, 1)}, "solid");
        desc.Sprites_Desc_States[0].position = {50, 710};
        desc.Sprites_Desc_States[1].position = {50, c.y};
        CMaze maze;
        ASSERT_TRUE(LoadBoard(maze, desc));
        FieldMouse(-50, -50);
        Frame(maze, false);
        EXPECT_EQ(maze.ball->position.y, c.y);
        EXPECT_EQ(maze.solved, c.solved) << c.y;
    }
}

TEST_F(RotatingMazeTest, ABoardWithoutSwitchesCannotBeTurnedAndResetStillWorks) {
    ASSERT_TRUE(LoadBoard(game, Maze({})));
    EXPECT_FALSE(game.buttonsOn);
    EXPECT_FALSE(game.draggingOn);
    FieldMouse(5, 155);
    Frames(game, 3, true);
    Frame(game, false);
    FieldMouse(30, 62);
    Frame(game, false);
    FieldMouse(70, 62);
    Frame(game, true);
    Frame(game, false);
    EXPECT_EQ(Angle(), 0.0f);
    EXPECT_FALSE(Turned());
    game.ball->position = {50, 20};
    FieldMouse(45, 155);
    Frame(game, true);
    EXPECT_EQ(game.ball->position, qelVector(50, 61));
}

TEST_F(RotatingMazeTest, TheSavedPositionsComeBackAndTheBoardStandsAtItsStartAngle) {
    ASSERT_TRUE(LoadBoard(game, Maze()));
    game.ball->position = {20, 30};
    game.board->current_angle = 1.0f;
    CMaze restored;
    ASSERT_TRUE(Restore(game, restored));
    ASSERT_NE(restored.ball, nullptr);
    EXPECT_EQ(restored.ball->position, qelVector(20, 30));
    EXPECT_EQ(restored.ball->homePosition, qelVector(20, 30));
    EXPECT_EQ(restored.board->current_angle, 0.0f);
    EXPECT_FALSE(restored.solved);

    // A damaged text restores nothing and says so.
    CMaze damaged;
    TSavedGameState state;
    state.game_path = record.path;
    state.scene_text = "<Serialize><qel_vec_array";
    damaged.SetSceneRecord(&record);
    EXPECT_FALSE(damaged.LoadSavedState(&state, true));
    EXPECT_EQ(damaged.ball->position, qelVector(50, 61));
}

} // namespace
