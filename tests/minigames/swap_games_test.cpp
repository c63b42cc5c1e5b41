// The swap games: counters that glide into each other's places (at a default speed when the description
// gives none), elements exchanged at once with their pictures gliding after, and neighbours of the list
// that travel along curves; their solved tests and saves.
#include "minigame_core/board_puzzles_fixture.h"
#include "minigame_core/mini_game_state.h"
#include "minigames/swap_games.h"
#include "schemas/shared_values.h"

#include <cmath>

namespace {

// Drives three swap games with simulated mouse input and checks the fields they expose. A test
// builds a description in memory, Load writes it to disk and reads it back through the game, and
// the mouse helpers then run frames so that picks, glides and solved tests take place. Element
// positions are relative to the field at kOrigin, while mouse positions are on screen, so every
// click adds kOrigin. The save tests hand the state of one game to a second one and compare the
// boards.
class SwapGamesTest : public BoardPuzzleTest {
protected:
    // The size matters to every click in these tests: adding 20 to an element's corner lands in
    // the middle of a 40 by 40 counter.
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("counter", 40, 40);
    }
    // Takes the description by value, so placing the field at kOrigin leaves the caller's copy
    // alone. The game is given a pointer to the fixture's record, whose path the save tests reuse
    // as the saved game's path.
    bool Load(CTemplateMiniGame& game, TWordsDesc desc) {
        desc.Puzzle.field_data.position = qelVector(kOrigin, kOrigin);
        WriteWordsDesc(root / "Data/swap.xml", desc);
        record.path = "Data/swap.xml";
        game.SetSceneRecord(&record);
        return game.LoadDescription("Data/swap.xml");
    }
    // A press through the elements' press states: over the element until it shows hovered, the button
    // down and up, and time for the release to be taken.
    template <class Game> void Press(Game& game, qelVector at) {
        Mouse(kOrigin + at.x + 20, kOrigin + at.y + 20);
        Frames(game, 20);
        // The button is down for this one frame only. Holding it longer would act on the choice
        // just made, as the test of the held button shows.
        Frame(game, true);
        Frames(game, 20);
    }
    // Three counters in a row, 100 apart; counters 0 and 2 each want the other's place.
    static TWordsDesc Counters(float coeff) {
        // Both outer counters must cross the whole row, 200 units, so one exchange of 0 and 2
        // solves the board and any exchange with counter 1 does not.
        TWordsDesc desc;
        desc.coeff_swap = coeff;
        for (int k = 0; k < 3; ++k) {
            TSpriteStates e = Element({"counter"}, {100.0f * k, 0});
            e.min_length = 5;
            desc.Sprites_Desc_States.push_back(e);
        }
        desc.Sprites_Desc_States[0].need_position = {200, 0};
        desc.Sprites_Desc_States[2].need_position = {0, 0};
        return desc;
    }
};

TEST_F(SwapGamesTest, TwoPickedCountersGlideIntoEachOthersPlacesAtTheirSpeed) {
    // A coefficient is a multiple of 333 units a second. Zero and negative values both fall back
    // to kDefaultSwapCoeff.
    struct Case {
        float coeff;
        float speed; // units a second
    } cases[] = {{0.0f, kDefaultSwapCoeff * 333.0f},
                 {-2.0f, kDefaultSwapCoeff * 333.0f},
                 {1.0f, 333.0f},
                 {3.0f, 999.0f}};
    for (const Case& c : cases) {
        CSwapCounters game;
        ASSERT_TRUE(Load(game, Counters(c.coeff)));
        game.Init();
        Press(game, {0, 0});
        EXPECT_EQ(game.firstPick, 0) << c.coeff;
        EXPECT_EQ(game.elements[0].press_state, kPressFinished) << c.coeff;
        Press(game, {200, 0});
        ASSERT_TRUE(game.gliding) << c.coeff;
        // Read here and not assumed to be 0, because Press runs 20 more frames after the button
        // goes down and the glide may already be under way.
        const float before = game.elements[0].position.x;
        Frames(game, 6, false, 0.025f);
        // Six frames of 0.025 make 0.15 seconds: coefficient 1 covers 333 * 0.15 = 49.95 units and
        // coefficient 3 covers 149.85. The minimum caps the expected step at what is left of the
        // 200, since a counter does not run past its place.
        EXPECT_NEAR(game.elements[0].position.x - before, std::min(c.speed * 0.15f, 200.0f - before), 0.5f)
            << c.coeff;
        // The glide ends where the board is solved: within each counter's "min_length" of its place.
        Frames(game, 200);
        EXPECT_TRUE(game.solved) << c.coeff;
        EXPECT_NEAR(game.elements[0].position.x, 200.0f, 5.0f) << c.coeff;
        EXPECT_NEAR(game.elements[2].position.x, 0.0f, 5.0f) << c.coeff;
        for (const TTemplateElement& e : game.elements)
            EXPECT_EQ(e.press_state, kPressFinished) << "a solved board takes no more input";
    }
}

TEST_F(SwapGamesTest, HoldingTheButtonOnTheChosenCounterDropsTheChoice) {
    CSwapCounters game;
    ASSERT_TRUE(Load(game, Counters(1.0f)));
    Press(game, {100, 0});
    ASSERT_EQ(game.firstPick, 1);
    // The mouse still rests on counter 1 after the Press, so a single frame with the button down
    // is enough to clear firstPick and return the counter to its normal state.
    Frame(game, true);
    EXPECT_EQ(game.firstPick, -1);
    EXPECT_EQ(game.elements[1].press_state, kPressNormal);
    Frames(game, 20);
    // The next two picks start a glide of counters 1 and 2.
    Press(game, {100, 0});
    Press(game, {200, 0});
    EXPECT_TRUE(game.gliding);
    EXPECT_EQ(game.secondPick, 2);
}

// The limit is inclusive: with min_length 5, a counter 5 units off still counts as placed and one
// 5.5 off does not.
TEST_F(SwapGamesTest, CountersAreSolvedWithinTheirMinLengthOfTheirPlaces) {
    struct Case {
        float offset;
        bool solved;
    } cases[] = {{0.0f, true}, {5.0f, true}, {5.5f, false}};
    for (const Case& c : cases) {
        TWordsDesc desc = Counters(1.0f);
        desc.Sprites_Desc_States[0].position = {200 + c.offset, 0};
        // Counter 2 is shifted down while counter 0 is shifted sideways, so both directions are
        // measured.
        desc.Sprites_Desc_States[2].position = {0, c.offset};
        CSwapCounters game;
        ASSERT_TRUE(Load(game, desc));
        Frame(game, false);
        EXPECT_EQ(game.solved, c.solved) << c.offset;
    }
}

// Saving in the middle of a glide stores its end: counters 0 and 1 come back in each other's
// places, at 100 and 0. The board is unsolved because counter 0 wants 200.
TEST_F(SwapGamesTest, ASavedCounterBoardCompletesItsGlideAndComesBack) {
    CSwapCounters game;
    ASSERT_TRUE(Load(game, Counters(1.0f)));
    Press(game, {0, 0});
    Press(game, {100, 0});
    ASSERT_TRUE(game.gliding);
    TSavedGameState state;
    state.game_path = record.path;
    game.SaveState(state);
    CSwapCounters restored;
    restored.SetSceneRecord(&record);
    // Load is not called on this game, so LoadSavedState alone has to bring up the elements
    // checked below.
    ASSERT_TRUE(restored.LoadSavedState(&state, true));
    EXPECT_EQ(restored.elements[0].position, qelVector(100, 0));
    EXPECT_EQ(restored.elements[1].position, qelVector(0, 0));
    EXPECT_EQ(restored.elements[1].homePosition, qelVector(0, 0));
    EXPECT_EQ(restored.elements[2].position, qelVector(200, 0));
    EXPECT_FALSE(restored.solved);
    // A refused state must return false and leave the board as it stood, not half changed.
    for (const char* damaged : {"", "not a document", "<Other/>"}) {
        EXPECT_FALSE(restored.DeserializeState(damaged)) << damaged;
        EXPECT_EQ(restored.elements[0].position, qelVector(100, 0)) << damaged;
    }
}

// Here position is the logical place and changes in the frame of the second click, while
// homePosition follows with the picture. pickMode goes from 0 to 1 with the first pick, to 2
// during the glide and back to 0 when it ends.
TEST_F(SwapGamesTest, TwoClickedElementsExchangeAtOnceAndTheirPicturesGlideAfter) {
    CCollectRightGame game;
    ASSERT_TRUE(Load(game, Counters(0.0f)));
    ASSERT_TRUE(game.Init());
    Click(game, kOrigin + 20, kOrigin + 20);
    EXPECT_EQ(game.pickMode, 1);
    EXPECT_FALSE(game.solved);
    // The mouse and the button are driven by hand instead of through Click, so that the state can
    // be checked in the very frame of the press.
    Mouse(kOrigin + 220, kOrigin + 20);
    Frame(game, true);
    EXPECT_EQ(game.pickMode, 2);
    EXPECT_EQ(game.elements[0].position, qelVector(200, 0));
    EXPECT_EQ(game.elements[2].position, qelVector(0, 0));
    EXPECT_EQ(game.elements[0].homePosition, qelVector(0, 0)) << "the picture has not moved yet";
    Frame(game, false);
    EXPECT_TRUE(game.solved) << "the solved test sees the exchange at once";
    Frames(game, 30, false, 0.1f);
    EXPECT_EQ(game.pickMode, 0);
    EXPECT_EQ(game.elements[0].homePosition, qelVector(200, 0));
    EXPECT_EQ(game.elements[2].homePosition, qelVector(0, 0));
}

TEST_F(SwapGamesTest, ASecondClickOnNothingOrOnThePickedElementCancelsThePick) {
    // The first point is the picked counter itself; the second lies 300 below the field's top,
    // well under the row of 40 high counters.
    for (const qelVector second :
         {qelVector(kOrigin + 20, kOrigin + 20), qelVector(kOrigin + 20, kOrigin + 300)}) {
        CCollectRightGame game;
        ASSERT_TRUE(Load(game, Counters(0.0f)));
        Click(game, kOrigin + 20, kOrigin + 20);
        ASSERT_EQ(game.pickMode, 1);
        Click(game, second.x, second.y);
        EXPECT_EQ(game.pickMode, 0);
        EXPECT_EQ(game.elements[0].position, qelVector(0, 0));
        // A new pick starts over.
        Click(game, kOrigin + 120, kOrigin + 20);
        EXPECT_EQ(game.pickMode, 1);
        EXPECT_EQ(game.active, 1);
    }
}

TEST(CubicBezierTest, RunsFromTheFirstPointToTheLast) {
    const qelVector p0(0, 0), p1(10, 40), p2(30, -40), p3(40, 0);
    EXPECT_EQ(CubicBezier(0.0f, p0, p1, p2, p3), p0);
    EXPECT_EQ(CubicBezier(1.0f, p0, p1, p2, p3), p3);
    // At one half the weights are 1, 3, 3 and 1 eighths: x is (30 + 90 + 40) / 8 = 20, and the two
    // bows cancel to y 0.
    const qelVector half = CubicBezier(0.5f, p0, p1, p2, p3);
    EXPECT_FLOAT_EQ(half.x, (0 + 3 * 10 + 3 * 30 + 40) / 8.0f);
    EXPECT_FLOAT_EQ(half.y, (3 * 40 - 3 * 40) / 8.0f);
    // The quarter point tells the inner points apart: y is 16.875 - 5.625 = 11.25, and would be
    // -11.25 if p1 and p2 changed places. At one half both orders give 0.
    const qelVector quarter = CubicBezier(0.25f, p0, p1, p2, p3);
    EXPECT_FLOAT_EQ(quarter.y, 3 * 0.25f * 0.75f * 0.75f * 40 - 3 * 0.25f * 0.25f * 0.75f * 40);
}

// Adds helpers for the game that exchanges neighbours of the list. An element's kind is its mutex,
// and its first state tells apart two elements of the same kind.
class SwapObjectTest : public SwapGamesTest {
protected:
    // Elements of the given kinds in a row, 50 apart, each with its own first state (its index).
    bool LoadKinds(CGameSwapObject& game, const std::vector<int>& kinds, std::vector<qelVector> points = {}) {
        TWordsDesc desc;
        desc.points = std::move(points);
        for (size_t k = 0; k < kinds.size(); ++k) {
            TSpriteStates e = Element({"counter"}, {50.0f * static_cast<float>(k), 0}, static_cast<int>(k));
            e.mutex = kinds[k];
            desc.Sprites_Desc_States.push_back(e);
        }
        return Load(game, desc);
    }
    // Takes an index in the list, not a particular element: slots keep their places when their
    // contents are exchanged, so k names the same spot before and after.
    void Pick(CGameSwapObject& game, int k) {
        Click(game, kOrigin + 50.0f * static_cast<float>(k) + 20, kOrigin + 20);
    }
    static std::vector<int> Kinds(const CGameSwapObject& game) {
        std::vector<int> kinds;
        for (const TTemplateElement& e : game.elements)
            kinds.push_back(e.mutex);
        return kinds;
    }
};

// Pair number i, counted from 1, must hold kind i twice, so {2, 2, 1, 1} fails although its pairs
// are equal. An odd last element is skipped whatever its kind, and an empty list has no pair that
// could fail.
TEST_F(SwapObjectTest, PairsMatchWhenEveryWholePairHoldsItsKindInOrder) {
    struct Case {
        std::vector<int> kinds;
        bool match;
    } cases[] = {{{1, 1, 2, 2, 3, 3, 4, 4}, true},
                 {{1, 1, 2, 2, 3, 3, 4, 4, 0}, true},
                 {{1, 1, 2, 2, 3, 3, 4, 4, 9}, true},
                 {{1, 2, 1, 2}, false},
                 {{2, 2, 1, 1}, false},
                 {{}, true},
                 {{1, 1, 2}, true},
                 {{1, 1, 2, 3}, false}};
    for (const Case& c : cases) {
        CGameSwapObject game;
        ASSERT_TRUE(LoadKinds(game, c.kinds));
        EXPECT_EQ(game.PairsMatch(), c.match) << ::testing::PrintToString(c.kinds);
    }
}

TEST_F(SwapObjectTest, OnlyNeighboursOfTheListAreExchangedAndFixedElementsCannotBePicked) {
    CGameSwapObject game;
    ASSERT_TRUE(LoadKinds(game, {1, 2, 1, 2, 3, 3, 0}));
    // Without this the first pick would be ignored, as it is in a game's first moments.
    PassStartGuard(game);
    Pick(game, 2);
    Pick(game, 4);
    EXPECT_EQ(game.swapMode, 0);
    EXPECT_EQ(game.firstPick, -1) << "not neighbours: both picks are dropped";
    Pick(game, 6);
    EXPECT_EQ(game.firstPick, -1) << "a fixed element is not picked";
    Pick(game, 2);
    // Picked in falling order on purpose, to show that firstPick ends up as the lower index
    // whichever was clicked first.
    Pick(game, 1);
    EXPECT_EQ(game.swapMode, 7);
    EXPECT_EQ(game.firstPick, 1) << "the lower index travels first";
    EXPECT_EQ(game.elements[1].need_position, qelVector(100, 0));
    EXPECT_EQ(game.elements[2].need_position, qelVector(50, 0));
    EXPECT_FALSE(game.solved);
    Frames(game, 20, false, 0.1f);
    EXPECT_EQ(game.swapMode, 0);
    // On arrival the contents of slots 1 and 2 are exchanged and the slots return to 50 and 100,
    // so the list order always matches the order on screen.
    EXPECT_EQ(Kinds(game), (std::vector<int>{1, 1, 2, 2, 3, 3, 0}));
    EXPECT_EQ(game.elements[1].position, qelVector(50, 0)) << "each slot keeps its place";
    EXPECT_EQ(game.elements[2].position, qelVector(100, 0));
    EXPECT_TRUE(game.solved) << "an odd last element takes no part";
}

TEST_F(SwapObjectTest, PicksInTheFirstMomentsAreIgnored) {
    CGameSwapObject game;
    ASSERT_TRUE(LoadKinds(game, {2, 1, 1, 2}));
    Pick(game, 0);
    EXPECT_EQ(game.firstPick, -1);
    Frames(game, 20);
    Pick(game, 0);
    EXPECT_EQ(game.firstPick, 0);
}

TEST_F(SwapObjectTest, WithACurveOffsetThePicksTravelApartAlongTheirCurves) {
    CGameSwapObject game;
    ASSERT_TRUE(LoadKinds(game, {2, 1, 1, 2}, {{0, 40}}));
    PassStartGuard(game);
    Pick(game, 0);
    Pick(game, 1);
    ASSERT_EQ(game.swapMode, 7);
    // The clicks have already run frames, so the travel is put back to its start; the next frame
    // of 0.5 seconds then ends exactly half way.
    game.progress = 0.0f;
    Frame(game, false, 0.5f);
    // Half way: mid (25, 0), offset (0, 40): the first curve bows up, the second down.
    const qelVector first = game.elements[0].position, second = game.elements[1].position;
    EXPECT_NEAR(first.x, 25.0f, 0.01f);
    // With both inner points 40 off the line, the weights at one half give (3 * 40 + 3 * 40) / 8 =
    // 30, not the full 40.
    EXPECT_NEAR(first.y, -30.0f, 0.01f);
    EXPECT_NEAR(second.x, 25.0f, 0.01f);
    EXPECT_NEAR(second.y, 30.0f, 0.01f);
}

TEST_F(SwapObjectTest, ARestoredBoardStandsAsItWasSaved) {
    CGameSwapObject game;
    ASSERT_TRUE(LoadKinds(game, {1, 2, 1, 2}));
    PassStartGuard(game);
    Pick(game, 1);
    Pick(game, 2);
    Frames(game, 20, false, 0.1f);
    ASSERT_EQ(Kinds(game), (std::vector<int>{1, 1, 2, 2}));
    ASSERT_TRUE(game.solved);
    TSavedGameState state;
    state.game_path = record.path;
    game.SaveState(state);

    CGameSwapObject restored;
    restored.SetSceneRecord(&record);
    ASSERT_TRUE(restored.LoadSavedState(&state, true));
    EXPECT_EQ(Kinds(restored), (std::vector<int>{1, 1, 2, 2}));
    // The first states moved with the kinds, giving the order 0, 2, 1, 3, while the positions
    // stayed with the slots. Kinds alone would not show which of two equal elements came back
    // where.
    EXPECT_EQ(restored.elements[1].first_state, 2);
    EXPECT_EQ(restored.elements[2].first_state, 1);
    EXPECT_EQ(restored.elements[1].position, qelVector(50, 0));
    EXPECT_EQ(restored.elements[2].position, qelVector(100, 0));
    EXPECT_TRUE(restored.solved);

    // Values that do not name each element once change nothing.
    CGameSwapObject other;
    ASSERT_TRUE(LoadKinds(other, {1, 2, 1, 2}));
    // For four elements the values must be 0 to 3, once each. These lists fail by a repeated 0, by
    // being one short, and by a 7 that names no element.
    for (const std::vector<int>& bad :
         {std::vector<int>{0, 0, 1, 2}, std::vector<int>{0, 1, 2}, std::vector<int>{0, 1, 2, 7}}) {
        TSerializeIntArray values;
        values.int_array = bad;
        EXPECT_FALSE(other.DeserializeState(SerializeRecord(values)));
        EXPECT_EQ(Kinds(other), (std::vector<int>{1, 2, 1, 2}));
    }
}

} // namespace
