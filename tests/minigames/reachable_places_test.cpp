// Pieces moved to reachable places: the link texts, the places shown for a selected piece (free ones,
// reached through free ones only), the piece put on a shown place or the selection dropped, clicks ignored
// in the first 0.7 s, scenery never hit, the win judged when a selection ends, the drawing of shown
// elements only, and the saved positions.
#include "minigame_core/board_puzzles_fixture.h"
#include "minigame_core/mini_game_state.h"
#include "minigames/reachable_places.h"
#include "schemas/minigame_saves.h"

namespace {

TEST(ReachNumbersTest, EmptyPiecesAreSkippedAndTheLastIsRead) {
    struct Case {
        const char* text;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"3|4", {3, 4}}, {"3||4", {3, 4}}, {"2|5|7", {2, 5, 7}}, {"|6|", {6}},
        {"", {}},        {"9", {9}},       {"x|2", {0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseReachNumbers(c.text), c.numbers) << c.text;
}

class ReachablePlacesTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("place", 20, 20);
        MakeSprite("piece", 20, 20);
    }
    static TSpriteStates Place(int number, qelVector at, const char* links) {
        TSpriteStates e = Element({"place"}, at);
        e.mutex = number;
        e.neighbors = links;
        return e;
    }
    static TSpriteStates Piece(qelVector at, qelVector target) {
        TSpriteStates e = Element({"piece", "piece", "piece", "piece"}, at);
        e.mutex = CGamePutInPlace::kPiece;
        e.need_position = target;
        return e;
    }
    // Five places in a row, 40 apart, each linked to its neighbours (place 5 also to 1); piece A (element
    // 5) on place 1 wants place 4, piece B (element 6) on place 3 wants place 3; scenery (element 7, kind
    // 2000) covers place 5.
    TWordsDesc Row() {
        TWordsDesc desc;
        desc.Sprites_Desc_States = {Place(1, {0, 0}, "2"),     Place(2, {40, 0}, "1|3"),
                                    Place(3, {80, 0}, "2|4"),  Place(4, {120, 0}, "3|5"),
                                    Place(5, {160, 0}, "4|1"), Piece({0, 0}, {120, 0}),
                                    Piece({80, 0}, {80, 0})};
        TSpriteStates scenery = Element({"place"}, {160, 0});
        scenery.mutex = 2000;
        desc.Sprites_Desc_States.push_back(scenery);
        return desc;
    }
    void ClickField(float x, float y) { Click(game, kOrigin + x + 10, kOrigin + y + 10); }
    std::vector<int> Shown() {
        std::vector<int> out;
        for (const TTemplateElement& e : game.elements)
            if (CGamePutInPlace::IsPlace(&e) && e.visible)
                out.push_back(e.mutex);
        return out;
    }

    CGamePutInPlace game;
};

TEST_F(ReachablePlacesTest, ASelectedPieceShowsTheFreePlacesItReachesThroughFreePlacesOnly) {
    ASSERT_TRUE(LoadBoard(game, Row()));
    EXPECT_EQ(Shown(), std::vector<int>{}) << "places are hidden until shown";
    EXPECT_EQ(game.occupied, (std::set<int>{1, 3}));
    PassStartGuard(game);
    // A on 1: 2 is free; 3 is taken and stops the walk, so 4 is not reached that way, but 5 is linked to
    // 1 only from 5's side, which does not count.
    ClickField(0, 0);
    EXPECT_EQ(game.putMode, CGamePutInPlace::kSelected);
    EXPECT_EQ(game.selected, &game.elements[5]);
    EXPECT_EQ(game.elements[5].shownState, 3);
    EXPECT_EQ(Shown(), std::vector<int>{2});
    // A click on place 4, hidden: the selection is dropped and nothing moves.
    ClickField(120, 0);
    EXPECT_EQ(game.putMode, CGamePutInPlace::kIdle);
    EXPECT_EQ(game.elements[5].position, qelVector(0, 0));
    EXPECT_EQ(game.elements[5].shownState, 1);
    EXPECT_EQ(Shown(), std::vector<int>{});

    // B on 3 reaches 2, 1 is taken; and 4, then 5 through it.
    ClickField(80, 0);
    EXPECT_EQ(Shown(), (std::vector<int>{2, 4, 5}));
    ClickField(40, 0);
    EXPECT_EQ(game.elements[6].position, qelVector(40, 0));
    EXPECT_EQ(game.occupied, (std::set<int>{1, 2}));
    // Now A reaches nothing: its only link leads to the taken place 2.
    ClickField(0, 0);
    EXPECT_EQ(Shown(), std::vector<int>{});
}

TEST_F(ReachablePlacesTest, ThePieceJumpsToAShownPlaceAndTheLastOneHomeWins) {
    TWordsDesc desc = Row();
    desc.Sprites_Desc_States[6].position = {200, 0}; // B off every place, out of A's way
    desc.Sprites_Desc_States[6].need_position = {200, 0};
    ASSERT_TRUE(LoadBoard(game, desc));
    PassStartGuard(game);
    ClickField(200, 0);
    EXPECT_EQ(game.selected, &game.elements[6]) << "a piece on no place can be selected";
    EXPECT_EQ(Shown(), std::vector<int>{}) << "but it reaches nothing";
    ClickField(200, 0);
    EXPECT_FALSE(game.solved) << "A is not on its target";
    ClickField(0, 0);
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5}));
    // Place 5 lies under the scenery: scenery is never hit, the place is.
    ClickField(160, 0);
    EXPECT_EQ(game.elements[5].position, qelVector(160, 0)) << "moved at once, no slide";
    EXPECT_FALSE(game.solved);
    ClickField(160, 0);
    ClickField(120, 0);
    EXPECT_EQ(game.elements[5].position, qelVector(120, 0));
    EXPECT_TRUE(game.solved);
}

TEST_F(ReachablePlacesTest, ClicksInTheFirstMomentsAreIgnored) {
    ASSERT_TRUE(LoadBoard(game, Row()));
    Mouse(-50, -50);
    Frame(game, false, 0.6f);
    ClickField(0, 0);
    EXPECT_EQ(game.putMode, CGamePutInPlace::kIdle);
    Frame(game, false, 0.1f);
    ClickField(0, 0);
    EXPECT_EQ(game.putMode, CGamePutInPlace::kSelected);
}

TEST_F(ReachablePlacesTest, SavedPositionsComeBackWithTheirOccupancy) {
    ASSERT_TRUE(LoadBoard(game, Row()));
    PassStartGuard(game);
    ClickField(80, 0);
    ClickField(160, 0);
    CGamePutInPlace restored;
    ASSERT_TRUE(Restore(game, restored));
    EXPECT_EQ(restored.elements[6].position, qelVector(160, 0));
    EXPECT_EQ(restored.elements[6].homePosition, qelVector(80, 0)) << "home positions are not restored";
    EXPECT_EQ(restored.occupied, (std::set<int>{1, 5}));
    EXPECT_FALSE(restored.solved);

    // A winning layout restores solved; a damaged text moves nothing and is reported.
    TBoardPositionsSave record;
    record.qel_vec_array = {{0, 0}, {40, 0}, {80, 0}, {120, 0}, {160, 0}, {120, 0}, {80, 0}};
    TSavedGameState state;
    state.game_path = "Data/board.xml";
    state.scene_text = SerializeRecord(record);
    CGamePutInPlace won;
    won.SetSceneRecord(&this->record);
    EXPECT_TRUE(won.LoadSavedState(&state, true));
    EXPECT_TRUE(won.solved);
    EXPECT_EQ(won.occupied, (std::set<int>{3, 4}));
    state.scene_text = "not a saved game";
    CGamePutInPlace damaged;
    damaged.SetSceneRecord(&this->record);
    EXPECT_FALSE(damaged.LoadSavedState(&state, true));
    EXPECT_EQ(damaged.elements[5].position, qelVector(0, 0));
    EXPECT_EQ(damaged.occupied, (std::set<int>{1, 3}));
}

} // namespace
