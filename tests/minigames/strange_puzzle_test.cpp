// The drag-to-place puzzle: a piece dragged near its place snaps onto it, a turned piece never snaps, a
// piece upright on its place cannot be picked up, a click without moving turns a piece, the two ways a
// drag ends (and, where pieces are carried between clicks, a drag let go), and the board judged unsolved
// while a piece is carried.
#include "minigame_core/minigames_fixture.h"
#include "minigames/strange_puzzle_game.h"

namespace {

class DragTest : public MiniGamesTest {
protected:
    void SetUp() override {
        MiniGamesTest::SetUp();
        MakeSprite("piece", 20, 20);
        MakeSprite("piece_place", 20, 20);
        record.game_type = 19;
        game.SetSceneRecord(&record);
    }
    // A board at (100, 100) with one piece lying at `at` that belongs at (0, 0).
    void Load(qelVector at, bool noDemo = false, const std::string& words = "") {
        TWordsDesc desc;
        desc.Puzzle.field_data.position = qelVector(100, 100);
        desc.type_no_demo = noDemo;
        desc.words = words;
        TSpriteStates piece = Element({"piece"}, at);
        piece.States_Press = {"piece"};
        piece.States_Finished = {"piece_place"};
        piece.need_position = qelVector(0, 0);
        piece.min_length = 2;
        desc.Sprites_Desc_States = {piece};
        WriteWordsDesc(root / "Data/drag.xml", desc);
        ASSERT_TRUE(game.LoadDescription("Data/drag.xml"));
    }
    // Presses on the board point, moves the mouse there with the button held, releases.
    void DragTo(qelVector from, qelVector to) {
        Mouse(from.x, from.y);
        Frame(game, true);
        Mouse(to.x, to.y);
        Frame(game, true);
        Frame(game, false);
    }
    TTemplateElement& Piece() { return game.elements[0]; }

    CStrangePuzzleGame game;
};

TEST_F(DragTest, APieceDroppedNearItsPlaceSnapsOntoItAndSolvesTheBoard) {
    Load({60, 40});
    Frame(game, false);
    EXPECT_FALSE(game.solved);
    // Carried to 12 units off its place, it snaps there.
    DragTo({170, 150}, {122, 122});
    EXPECT_EQ(game.dragState, 0);
    EXPECT_EQ(Piece().position, qelVector(0, 0));
    Frame(game, false);
    EXPECT_TRUE(game.solved);
    // Upright on its place, it cannot be picked up again.
    Mouse(110, 110);
    Frame(game, true);
    EXPECT_EQ(game.dragState, 0);
    EXPECT_EQ(game.draggedElement, nullptr);
}

TEST_F(DragTest, APieceDroppedFarOffOrTurnedLiesWhereItWasDropped) {
    struct Case {
        qelVector dropAt; // board point of the piece's corner after the drop
        float angle;
        qelVector expected;
    } cases[] = {{{30, 0}, 0.0f, {30, 0}},
                 {{5, 5}, 1.57f, {5, 5}},
                 {{-19, 19}, 0.0f, {0, 0}},
                 {{-21, 0}, 0.0f, {-21, 0}}};
    for (const Case& c : cases) {
        Load({60, 40});
        Piece().current_angle = c.angle;
        // Pressed on the piece's centre, carried so that its corner lands at the drop point.
        const qelVector grab = c.angle == 0.0f ? qelVector(170, 150) : qelVector(150, 150);
        DragTo(grab, qelVector(grab.x + c.dropAt.x - 60, grab.y + c.dropAt.y - 40));
        EXPECT_EQ(Piece().position, c.expected) << c.dropAt.x << "," << c.dropAt.y << " angle " << c.angle;
    }
}

TEST_F(DragTest, TheBoardIsUnsolvedWhileAPieceIsCarried) {
    Load({1, 0}); // within min_length of its place, but not exactly on it
    Frame(game, false);
    EXPECT_TRUE(game.solved);
    Mouse(111, 110);
    Frame(game, true);
    ASSERT_EQ(game.dragState, 1);
    EXPECT_FALSE(game.CheckSolved());
    EXPECT_FALSE(game.solved);
}

TEST_F(DragTest, WithoutADemoAClickThatDoesNotMoveTurnsThePiece) {
    Load({60, 40}, true);
    Mouse(170, 150);
    Frame(game, true);
    Frame(game, false);
    EXPECT_EQ(game.dragState, 0);
    EXPECT_FLOAT_EQ(Piece().current_angle, 1.57f);
    EXPECT_EQ(Piece().position, qelVector(60, 40));
    // The piece turns about its corner: each later click lands on it where it lies now.
    for (qelVector at : {qelVector(150, 150), qelVector(150, 130), qelVector(170, 130)})
        Click(game, at.x, at.y);
    EXPECT_NEAR(Piece().current_angle, 0.0f, 0.01f) << "four quarter turns come round";
}

TEST_F(DragTest, WithWordsThePieceFollowsUntilTheNextPress) {
    Load({60, 40}, false, "follow");
    Click(game, 170, 150);
    ASSERT_EQ(game.dragState, 1) << "the release does not drop it";
    Mouse(190, 150);
    Frame(game, false);
    EXPECT_EQ(Piece().position, qelVector(80, 40)) << "it follows without the button";
    Frame(game, true);
    EXPECT_EQ(game.dragState, 0) << "the next press drops it";
}

// Where a piece is carried between clicks, a press carried away with the button held ends at the release:
// dragged near its place it snaps there, dragged elsewhere it lies where it was let go. A click whose
// pointer wobbles by a few units keeps the piece carried.
TEST_F(DragTest, WithWordsADragEndsWhereTheButtonGoesUp) {
    struct Case {
        qelVector to; // where the pointer is let go, pressed at (170, 150)
        int dragState;
        qelVector position;
    } cases[] = {{{122, 122}, 0, {0, 0}}, {{200, 180}, 0, {90, 70}}, {{172, 153}, 1, {62, 43}}};
    for (const Case& c : cases) {
        Load({60, 40}, false, "follow");
        DragTo({170, 150}, c.to);
        EXPECT_EQ(game.dragState, c.dragState) << c.to.x << "," << c.to.y;
        EXPECT_EQ(Piece().position, c.position) << c.to.x << "," << c.to.y;
    }
}

} // namespace
