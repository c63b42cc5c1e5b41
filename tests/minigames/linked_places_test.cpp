// Pieces moved between linked places: the link texts, the pieces numbered by the places they stand on, a
// click sending a piece to the first free linked place in description order with a slide, a piece with
// nowhere to go only selected, clicks ignored while a piece slides and in the first 0.7 s, the win judged
// when a slide ends, and the saved positions with the pieces renumbered from where they stand.
#include "minigame_core/board_puzzles_fixture.h"
#include "minigame_core/mini_game_state.h"
#include "minigames/linked_places.h"
#include "schemas/minigame_saves.h"

namespace {

TEST(LinkedNumbersTest, EachNumberIsReadOnlyWhenABarFollowsIt) {
    struct Case {
        const char* text;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"1|2|3", {1, 2}}, {"1|2|3|", {1, 2, 3}}, {"7", {}},      {"", {}},
        {"x|4|", {0, 4}},  {" 5|", {5}},          {"||", {0, 0}}, {"12|-3|", {12, -3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLinkedNumbers(c.text), c.numbers) << c.text;
}

class LinkedPlacesTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("place", 20, 20);
        MakeSprite("piece", 20, 20);
    }
    static TSpriteStates Place(int number, qelVector at, const char* links) {
        TSpriteStates e = Element({"place"}, at, number);
        e.neighbors = links;
        return e;
    }
    static TSpriteStates Piece(qelVector at, int needPlace) {
        TSpriteStates e = Element({"piece", "piece", "piece", "piece"}, at, 0, needPlace);
        e.mutex = 1;
        return e;
    }
    // Four places in a row, 40 apart: 1 links to 3 and 2 (in that order), 2 to 1, 3 to 4, 4 to 3. Piece A
    // (element 4) on place 1 belongs on 2; piece B (element 5) on place 3 belongs on 4.
    TWordsDesc Row() {
        TWordsDesc desc;
        desc.Sprites_Desc_States = {Place(1, {0, 0}, "3|2|"), Place(2, {40, 0}, "1|"),
                                    Place(3, {80, 0}, "4|"),  Place(4, {120, 0}, "3|"),
                                    Piece({0, 0}, 2),         Piece({80, 0}, 4)};
        return desc;
    }
    void ClickField(CMotionElement& game, float x, float y) {
        Click(game, kOrigin + x + 10, kOrigin + y + 10);
    }
    void SlideHome(CMotionElement& game) { Frames(game, 30); }

    CMotionElement game;
};

TEST_F(LinkedPlacesTest, PiecesAreNumberedByThePlaceTheyStandOnExactly) {
    TWordsDesc desc = Row();
    desc.Sprites_Desc_States[5].position = {80.5f, 0};
    desc.Sprites_Desc_States[5].first_state = 9;
    ASSERT_TRUE(LoadBoard(game, desc));
    EXPECT_EQ(game.elements[4].first_state, 1);
    EXPECT_EQ(game.elements[5].first_state, 9) << "half a unit off its place, a piece stands on none";
    EXPECT_EQ(game.elements[0].first_state, 1) << "places keep their numbers";
    EXPECT_TRUE(game.IsLinked(game.elements[4], 2));
    EXPECT_FALSE(game.IsLinked(game.elements[4], 4));
    EXPECT_FALSE(game.IsLinked(game.elements[5], 4)) << "a piece on no place links nowhere";
    EXPECT_FALSE(game.IsPlaceFree(game.elements[0]));
    EXPECT_TRUE(game.IsPlaceFree(game.elements[2]));
    EXPECT_FALSE(game.IsPlaceFree(game.elements[4])) << "a piece is no place";

    // It cannot move: clicked, it is only selected.
    PassStartGuard(game);
    ClickField(game, 80.5f, 0);
    SlideHome(game);
    EXPECT_EQ(game.elements[5].position, qelVector(80.5f, 0));
    EXPECT_EQ(game.selected, &game.elements[5]);
}

TEST_F(LinkedPlacesTest, AClickSlidesThePieceToTheFirstFreeLinkedPlaceInDescriptionOrder) {
    ASSERT_TRUE(LoadBoard(game, Row()));
    PassStartGuard(game);
    TTemplateElement& a = game.elements[4];
    // Place 1 links 3 first, but 3 is taken and 2 comes first among the places anyway.
    ClickField(game, 0, 0);
    EXPECT_EQ(game.moveMode, CMotionElement::kSliding);
    EXPECT_EQ(a.first_state, 2) << "the number changes when the slide starts";
    EXPECT_EQ(a.homePosition, qelVector(40, 0));
    EXPECT_EQ(a.shownState, 3);
    EXPECT_GT(a.position.x, 0.0f);
    EXPECT_LT(a.position.x, 40.0f);
    // 40 units at 333 a second: on its way after 6 frames of 1/60 s (the click's two frames count), there
    // after 8.
    Frames(game, 4);
    EXPECT_LT(a.position.x, 40.0f);
    Frames(game, 2);
    EXPECT_EQ(a.position, qelVector(40, 0));
    EXPECT_EQ(game.moveMode, CMotionElement::kIdle);
    EXPECT_EQ(game.selected, nullptr);
    EXPECT_EQ(a.shownState, 1);

    // Now place 1 is free and first: a second click takes A back.
    ClickField(game, 40, 0);
    SlideHome(game);
    EXPECT_EQ(a.position, qelVector(0, 0));
    EXPECT_EQ(a.first_state, 1);
}

TEST_F(LinkedPlacesTest, APieceWithNowhereToGoIsOnlySelectedAndAnotherClickMovesTheSelection) {
    TWordsDesc desc = Row();
    desc.Sprites_Desc_States[3].neighbors = "1|"; // place 4 leads nowhere free
    desc.Sprites_Desc_States[5].position = {120, 0};
    desc.Sprites_Desc_States[2].neighbors = "";
    ASSERT_TRUE(LoadBoard(game, desc));
    PassStartGuard(game);
    TTemplateElement& a = game.elements[4];
    TTemplateElement& b = game.elements[5];
    ClickField(game, 120, 0);
    EXPECT_EQ(game.selected, &b);
    EXPECT_EQ(b.shownState, 3);
    EXPECT_EQ(game.moveMode, CMotionElement::kIdle);
    SlideHome(game);
    EXPECT_EQ(b.position, qelVector(120, 0));
    EXPECT_EQ(b.shownState, 3) << "the selected look stays";
    ClickField(game, 0, 0);
    EXPECT_EQ(b.shownState, 1);
    EXPECT_EQ(game.selected, &a);
}

TEST_F(LinkedPlacesTest, ClicksAreIgnoredWhileAPieceSlidesAndInTheFirstMoments) {
    ASSERT_TRUE(LoadBoard(game, Row()));
    Mouse(-50, -50);
    Frame(game, false, 0.6f);
    ClickField(game, 0, 0); // 0.6 s and a frame: still too early
    EXPECT_EQ(game.selected, nullptr);
    EXPECT_EQ(game.elements[4].position, qelVector(0, 0));
    Frame(game, false, 0.1f);
    ClickField(game, 0, 0);
    EXPECT_EQ(game.moveMode, CMotionElement::kSliding);
    // B clicked during A's slide: neither selected nor moved.
    ClickField(game, 80, 0);
    EXPECT_EQ(game.selected, &game.elements[4]);
    SlideHome(game);
    EXPECT_EQ(game.elements[5].position, qelVector(80, 0));
    EXPECT_EQ(game.elements[5].first_state, 3);
}

TEST_F(LinkedPlacesTest, TheWinIsJudgedWhenASlideEnds) {
    ASSERT_TRUE(LoadBoard(game, Row()));
    PassStartGuard(game);
    ClickField(game, 80, 0); // B to 4
    SlideHome(game);
    EXPECT_FALSE(game.solved) << "A is not home yet";
    ClickField(game, 0, 0); // A to 2
    Frames(game, 2);
    EXPECT_FALSE(game.solved) << "not while sliding";
    SlideHome(game);
    EXPECT_TRUE(game.solved);
    EXPECT_TRUE(game.IsCompleted());
}

TEST_F(LinkedPlacesTest, ARestoredGameNumbersItsPiecesByWhereTheyStand) {
    ASSERT_TRUE(LoadBoard(game, Row()));
    PassStartGuard(game);
    ClickField(game, 80, 0); // B to 4
    SlideHome(game);
    ClickField(game, 0, 0); // A on its way to 2: saved where it goes
    const std::string text = game.SerializeState();
    TBoardPositionsSave saved;
    ASSERT_TRUE(DeserializeRecord(text, saved, "a test"));
    ASSERT_EQ(saved.qel_vec_array.size(), 6u);
    EXPECT_EQ(saved.qel_vec_array[4], qelVector(40, 0));

    CMotionElement restored;
    ASSERT_TRUE(Restore(game, restored));
    EXPECT_EQ(restored.elements[4].first_state, 2);
    EXPECT_EQ(restored.elements[5].first_state, 4);
    EXPECT_EQ(restored.elements[5].homePosition, qelVector(120, 0));
    EXPECT_TRUE(restored.solved) << "both pieces stand on their places";
    // And it plays on from there: A sent back to 1 leaves the game unsolved once its slide ends.
    PassStartGuard(restored);
    ClickField(restored, 40, 0);
    SlideHome(restored);
    EXPECT_EQ(restored.elements[4].first_state, 1);
    EXPECT_FALSE(restored.solved);
}

TEST_F(LinkedPlacesTest, ASavedPieceOnNoPlaceIsRefusedAndChangesNothing) {
    ASSERT_TRUE(LoadBoard(game, Row()));
    TBoardPositionsSave record;
    record.qel_vec_array = {{0, 0}, {40, 0}, {80, 0}, {120, 0}, {40, 0}, {100, 0}};
    TSavedGameState state;
    state.game_path = "Data/board.xml";
    state.scene_text = SerializeRecord(record);
    CMotionElement restored;
    restored.SetSceneRecord(&this->record);
    EXPECT_FALSE(restored.LoadSavedState(&state, true));
    EXPECT_EQ(restored.elements[4].position, qelVector(0, 0));
    EXPECT_EQ(restored.elements[4].first_state, 1);
    EXPECT_EQ(restored.elements[5].position, qelVector(80, 0));

    // A shorter list moves the pieces it names.
    record.qel_vec_array = {{0, 0}, {40, 0}, {80, 0}, {120, 0}, {40, 0}};
    state.scene_text = SerializeRecord(record);
    EXPECT_TRUE(restored.LoadSavedState(&state, true));
    EXPECT_EQ(restored.elements[4].first_state, 2);
    EXPECT_EQ(restored.elements[5].first_state, 3);
    EXPECT_FALSE(restored.solved);
}

} // namespace
