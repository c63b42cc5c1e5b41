// The save documents the board puzzles share: the elements' angles and their first states, each a list
// under "Serialize" in element order; a damaged text changes nothing, a short list leaves the rest. The
// element cursor, and the drawing of the elements alone, turned and scaled.
#include "board_puzzles_fixture.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/minigame_saves.h"
#include "support/cursor_set.h"

#include <cmath>

namespace {

// The tests call the save and cursor methods directly on one loaded board and compare its elements
// before and after, so no frame is run.
class SharedBodiesTest : public BoardPuzzleTest {
protected:
    // A board with no rules of its own: five elements whose angles are 0.1, 0.2 ... and first states 0 to 4.
    class Plain : public CBoardPuzzle {};

    // The sprite is made before the board that names it is loaded. Element k gets k as its first
    // state through the description, while the angles are set on the elements themselves and so
    // have to wait until the load has created them.
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("tile", 20, 20);
        TWordsDesc desc;
        for (int k = 0; k < 5; ++k)
            desc.Sprites_Desc_States.push_back(Element({"tile"}, {30.0f * k, 0}, k));
        ASSERT_TRUE(LoadBoard(board, desc));
        ResetAngles();
    }
    // Gives element k the angle 0.1 * (k + 1). Tests call it again whenever an earlier step has
    // overwritten the angles, because they compare the whole list exactly.
    void ResetAngles() {
        for (size_t k = 0; k < board.elements.size(); ++k)
            board.elements[k].current_angle = 0.1f * static_cast<float>(k + 1);
    }
    // Returns a copy in element order, so a list taken earlier keeps its values when the elements
    // change afterwards.
    std::vector<float> Angles() const {
        std::vector<float> out;
        for (const TTemplateElement& e : board.elements)
            out.push_back(e.current_angle);
        return out;
    }

    Plain board;
};

TEST_F(SharedBodiesTest, AnglesRoundTripAndAShortListLeavesTheRest) {
    const std::vector<float> written = Angles();
    const std::string text = board.SerializeElementAngles();
    TSerializeFloatArray record;
    ASSERT_TRUE(DeserializeRecord(text, record, "a test board"));
    EXPECT_EQ(record.float_array, written);

    // Every angle is overwritten with a value that is not in the text; otherwise a read that did
    // nothing would still pass the comparison below.
    for (TTemplateElement& e : board.elements)
        e.current_angle = 3.0f;
    ASSERT_TRUE(board.DeserializeElementAngles(text, "a test board"));
    EXPECT_EQ(Angles(), written);

    // Three values for five elements: the first three take them, the last two keep theirs.
    TSerializeFloatArray shortList;
    // The third value is a real 0: element 2 must go from 0.3 to 0, not be treated as if its value
    // were missing.
    shortList.float_array = {1.5f, 2.5f, 0.0f};
    ResetAngles();
    ASSERT_TRUE(board.DeserializeElementAngles(SerializeRecord(shortList), "a test board"));
    EXPECT_EQ(Angles(), (std::vector<float>{1.5f, 2.5f, 0.0f, 0.4f, 0.5f}));

    // More values than elements: the extra ones are ignored.
    TSerializeFloatArray longList;
    longList.float_array = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(board.DeserializeElementAngles(SerializeRecord(longList), "a test board"));
    EXPECT_EQ(Angles(), (std::vector<float>{1, 2, 3, 4, 5}));
}

TEST_F(SharedBodiesTest, ADamagedAngleTextIsRefusedAndChangesNothing) {
    const std::string decl = "<?xml version=\"1.0\" ?>";
    // Taken while the angles still hold their set-up values; its first half serves below as the
    // text that breaks off in the middle.
    const std::string good = board.SerializeElementAngles();
    // The cases are an empty text, plain words, a root element spelt differently, the right root
    // holding an int_array where a float_array is wanted, and a good text cut in half.
    for (const std::string& text : {std::string(), std::string("not xml at all"),
                                    decl + "<Serialise><float_array size=\"1\"><param>2</param>"
                                           "</float_array></Serialise>",
                                    decl + "<Serialize><int_array size=\"1\"><param>2</param></int_array>"
                                           "</Serialize>",
                                    good.substr(0, good.size() / 2)}) {
        // Reset for each text, so that a change made by one case cannot carry over into the check
        // of the next.
        ResetAngles();
        EXPECT_FALSE(board.DeserializeElementAngles(text, "a test board")) << text;
        EXPECT_EQ(Angles(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f})) << text;
    }
}

TEST_F(SharedBodiesTest, FirstStatesAreWrittenInElementOrder) {
    // The 7 differs from the element's index, so the expected 0, 1, 2, 7, 4 shows that the stored
    // states are written and not the positions in the list.
    board.elements[3].first_state = 7;
    TSerializeIntArray record;
    ASSERT_TRUE(DeserializeRecord(board.SerializeElementFirstStates(), record, "a test board"));
    EXPECT_EQ(record.int_array, (std::vector<int>{0, 1, 2, 7, 4}));

    // A board without elements must still write a text that can be read. The record holds five
    // values from above, so finding it empty also shows that reading replaces the old list.
    Plain empty;
    ASSERT_TRUE(LoadBoard(empty, TWordsDesc(), "Data/empty.xml"));
    ASSERT_TRUE(DeserializeRecord(empty.SerializeElementFirstStates(), record, "a test board"));
    EXPECT_TRUE(record.int_array.empty());
}

TEST_F(SharedBodiesTest, AnElementCursorNameSelectsItsCursorAndAnUnknownNameHidesIt) {
    struct Case {
        const char* name;
        int before;
        int expected;
    };
    // Expected indexes are looked up by name, so the table may be reordered without touching these
    // rows; -1 stands for a hidden cursor.
    const Case cases[] = {
        {"spt_cursor_hand", 0, CCursorSet::FindCursor("spt_cursor_hand")},
        {"spt_cursor_lupa", 6, CCursorSet::FindCursor("spt_cursor_lupa")},
        {"no_such_cursor", 6, -1},  // a name the table lacks hides the cursor
        {"SPT_CURSOR_HAND", 6, -1}, // names are matched exactly
        {"", 6, 6},                 // no name keeps the cursor the last element set
    };
    // Guards the table itself: with an index of 0 or -1 the first row could not tell a selected
    // cursor from an unchanged or a hidden one.
    ASSERT_GT(cases[0].expected, 0);
    g_CursorSet.locked = false;
    for (const Case& c : cases) {
        // The shared cursor set and the board's own index start from the same value, since both
        // are checked after the call.
        g_CursorSet.SelectCursor(c.before);
        board.cursor = c.before;
        board.elements[2].cursor = c.name;
        board.ApplyElementCursor(&board.elements[2]);
        EXPECT_EQ(board.cursor, c.expected) << c.name;
        EXPECT_EQ(g_CursorSet.currentIndex, c.expected) << c.name;
    }
    // The last row left the cursor at 6, and a null element must leave it there.
    board.ApplyElementCursor(nullptr);
    EXPECT_EQ(board.cursor, 6);
    // The cursor set is global, so the index goes back to 0 for the tests that follow.
    g_CursorSet.SelectCursor(0);
}

// The elements drawn on the 64 x 64 screen, read back: a bar 20 x 4 drawn plain, turned a quarter clockwise
// and doubled, an element without pictures passed over, and the board's back picture left out.
class TurnedElementsTest : public BoardPuzzleTest {
protected:
    // Replaces the board's whole drawing with one of the two element routines, so the pixels read
    // back come from that routine alone.
    class Turned : public CBoardPuzzle {
    public:
        void Render() override {
            if (onlyShown)
                RenderShownElements();
            else
                RenderTurnedElements();
        }
        bool onlyShown = false;
    };

    void SetUp() override {
        BoardPuzzleTest::SetUp();
        engine->active = true;
        MakeSprite("bar", 20, 4);
        MakeSprite("back", 64, 64);
        TWordsDesc desc;
        // The field's offset is added to each element's position: the bar at (0, 0) covers x 4 to
        // 23 and y 4 to 7 on the screen.
        desc.Puzzle.field_data.position = qelVector(4, 4);
        desc.Puzzle.back_image = "back";
        desc.Sprites_Desc_States.push_back(Element({"bar"}, {0, 0}));
        desc.Sprites_Desc_States.push_back(Element({"bar"}, {40, 10}));
        desc.Sprites_Desc_States.push_back(Element({"bar"}, {0, 40}));
        desc.Sprites_Desc_States.push_back(Element({}, {20, 20}));
        ASSERT_TRUE(LoadBoard(game, desc));
        ASSERT_EQ(game.elements.size(), 4u);
        game.elements[1].current_angle = static_cast<float>(M_PI / 2);
        game.elements[2].scale = 2.0f;
    }
    // Done here and not at the end of the test, so the globals are restored even when an assertion
    // ends the test early.
    void TearDown() override {
        // Back at its resting value: outside a game's calls drawing takes the window's alpha.
        g_MiniGameInWindow = true;
        g_PlayState.windowAlpha = 255.0f;
        BoardPuzzleTest::TearDown();
    }
    std::vector<uint32_t> Draw() {
        // An ASSERT cannot be used in a function that returns a value, so a failed start of the
        // scene is recorded and the drawing goes on.
        EXPECT_TRUE(engine->Gfx_BeginScene(nullptr));
        // Opaque black makes red 0 wherever nothing is drawn.
        engine->Gfx_Clear(0xFF000000u);
        game.Render();
        engine->Gfx_EndScene();
        std::vector<uint32_t> pixels(64 * 64);
        engine->gfx->device->ReadPixels(0, 0, 64, 64, pixels.data());
        return pixels;
    }
    // Rows of 64 pixels follow one another and red sits in bits 16 to 23: the point (42, 30) is
    // entry 30 * 64 + 42 = 1962.
    static int Red(const std::vector<uint32_t>& screen, int x, int y) {
        return static_cast<int>((screen[static_cast<size_t>(y) * 64 + x] >> 16) & 0xFF);
    }

    Turned game;
};

TEST_F(TurnedElementsTest, EachElementIsDrawnTurnedAndScaledAndNothingElse) {
    const std::vector<uint32_t> screen = Draw();
    struct Spot {
        int x, y;
        bool lit;
        const char* what;
    };
    // The second bar's corner is at (44, 14). A quarter turn clockwise about it covers x 40 to 43
    // and y 14 to 33, so (42, 30) is lit and (50, 15) is not. The doubled bar starts at (4, 44)
    // and ends before x 44 and y 52.
    const Spot spots[] = {
        {5, 5, true, "plain bar, first pixel"},
        {22, 6, true, "plain bar, last column"},
        {25, 6, false, "right of the plain bar"},
        {42, 30, true, "turned bar, down from its point"},
        {50, 15, false, "where the turned bar would lie unturned"},
        {40, 45, true, "doubled bar, far end"},
        {8, 50, true, "doubled bar, second row of its height"},
        {46, 46, false, "past the doubled bar"},
        {60, 60, false, "the back picture is not drawn"},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(Red(screen, s.x, s.y) > 200, s.lit) << s.what << " red " << Red(screen, s.x, s.y);
}

TEST_F(TurnedElementsTest, TheShownElementsAreDrawnUnturnedAtScaleOneAndHiddenOnesNot) {
    game.onlyShown = true;
    // The angle and scale given in the set-up stay in place, so the spots below show that this
    // routine ignores them while it respects the visible flag.
    game.elements[0].visible = false;
    const std::vector<uint32_t> screen = Draw();
    struct Spot {
        int x, y;
        bool lit;
        const char* what;
    };
    // Unturned, the second bar covers x 44 to 63 and y 14 to 17; at its own size the third covers
    // x 4 to 23 and y 44 to 47.
    const Spot spots[] = {
        {5, 5, false, "the hidden bar"},
        {42, 30, false, "the turned bar is not turned"},
        {50, 15, true, "but lies where it would unturned"},
        {22, 45, true, "the doubled bar at its own size"},
        {26, 45, false, "not doubled"},
        {8, 50, false, "nor doubled in height"},
        {60, 60, false, "the back picture is not drawn"},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(Red(screen, s.x, s.y) > 200, s.lit) << s.what << " red " << Red(screen, s.x, s.y);
}

TEST_F(TurnedElementsTest, TheElementsTakeTheWindowsAlpha) {
    g_MiniGameInWindow = true;
    g_PlayState.windowAlpha = 128.4f;
    const std::vector<uint32_t> screen = Draw();
    // Alpha 128.4 over black leaves about half the red, and the 3 allows for rounding. The second
    // point lies in the turned bar, so both kinds of drawing are covered.
    EXPECT_NEAR(Red(screen, 5, 5), 128, 3);
    EXPECT_NEAR(Red(screen, 42, 30), 128, 3);
}

} // namespace
