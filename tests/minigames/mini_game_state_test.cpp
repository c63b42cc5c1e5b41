// The "Serialize" saved states: every save record round-trips through its game; a wrong root, a damaged
// text, another game's record or an index outside the game are refused with a log line and change nothing.
#include "minigame_core/find_words.h"
#include "minigame_core/mini_game_state.h"
#include "minigame_core/minigames_fixture.h"
#include "minigame_core/puzzle_game.h"
#include "minigames/safe_door_games.h"
#include "minigames/strange_puzzle_game.h"
#include "profiles/player_progress.h"
#include "schemas/minigame_saves.h"

namespace {

// Tests that need elements write a description under root first, because the games build their
// elements from it. A second game that loads the same description then reads the first one's text,
// so whatever differs from the description after reading came from the text.
class StateTest : public MiniGamesTest {
protected:
    // A board of three elements with two, three and four pictures at (10, 0), (20, 0), (30, 0).
    void WriteBoard(const std::string& name) {
        TWordsDesc desc;
        // Nine segments over a 90 by 90 field make a 3 by 3 grid, its cells numbered 0 to 8 row by
        // row. The word search tests rely on this, both for valid cells and for the one that is
        // refused.
        desc.Puzzle.field_data.width = 90;
        desc.Puzzle.field_data.height = 90;
        desc.Puzzle.field_data.segments = 9;
        // The picture count bounds an element's current_state: 0 to 1, 0 to 2 and 0 to 3 here. The
        // counts differ so that one number can be valid for one element and outside another, as 2
        // is for the second and the first.
        desc.Sprites_Desc_States = {Element({"a", "b"}, {10, 0}), Element({"a", "b", "c"}, {20, 0}),
                                    Element({"a", "b", "c", "d"}, {30, 0})};
        WriteWordsDesc(root / name, desc);
    }
};

TEST_F(StateTest, DocumentHasTheDeclarationAndTheSerializeRoot) {
    CPuzzleGame game;
    const std::string text = game.SerializeState();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << text;
    EXPECT_NE(text.find("<Serialize size=\"0\""), std::string::npos) << "an empty field: size 0, no items\n"
                                                                     << text;
    EXPECT_EQ(text.find("<coords>"), std::string::npos);
    // Reading the empty field back succeeds and changes nothing.
    game.arrangement[{1, 1}] = 4;
    EXPECT_TRUE(game.DeserializeState(text));
    EXPECT_EQ(game.arrangement, (std::map<TCellKey, int>{{{1, 1}, 4}}));
}

TEST_F(StateTest, FieldCellsRoundTripAndAddToTheArrangement) {
    CPuzzleGame saved;
    saved.arrangement = {{{0, 0}, 2}, {{1, 0}, 0}, {{0, 1}, 1}};
    saved.PlaceAllPieceSprites();
    const std::string text = saved.SerializeState();
    EXPECT_NE(text.find("<coords>"), std::string::npos) << text;

    // The field's own reading takes any cells (the swap puzzle refuses a field that is not its grid).
    CFieldMiniGame loaded;
    loaded.arrangement[{5, 5}] = 9; // not in the text: it stays
    ASSERT_TRUE(loaded.DeserializeState(text));
    // Reading merges by cell instead of clearing first: three cells from the text and the one
    // already there make four. Piece 0 at {1, 0} must survive as a real piece, not be dropped as
    // an empty value.
    EXPECT_EQ(loaded.arrangement,
              (std::map<TCellKey, int>{{{0, 0}, 2}, {{1, 0}, 0}, {{0, 1}, 1}, {{5, 5}, 9}}));
}

TEST_F(StateTest, WordSearchCellsAndFoundWordsRoundTrip) {
    WriteBoard("Data/board.xml");
    CFindWords saved;
    ASSERT_TRUE(saved.LoadDescription("Data/board.xml"));
    saved.BuildField();
    saved.foundWords = {{"tac", {2, 1, 0}}, {"dog", {3, 4, 5}}};
    const std::string text = saved.SerializeState();

    // BuildField is not called on this game, so the nine cells checked below have to arrive
    // without it.
    CFindWords loaded;
    ASSERT_TRUE(loaded.LoadDescription("Data/board.xml"));
    // The same word with another cell, to force a clash: {8} must give way to {3, 4, 5}. Appending
    // would leave four cells and fail the comparison.
    loaded.foundWords = {{"dog", {8}}};
    ASSERT_TRUE(loaded.DeserializeState(text));
    EXPECT_EQ(loaded.foundWords, saved.foundWords) << "a saved word's cells replace the ones kept";
    EXPECT_EQ(loaded.arrangement.size(), 9u);
    // The key is column, then row: cell {2, 1} holds letter 1 * 3 + 2 = 5.
    for (const auto& [cell, piece] : loaded.arrangement)
        EXPECT_EQ(piece, cell.second * 3 + cell.first) << "the letters keep their cells";
}

TEST_F(StateTest, SafeStatesAndDragPositionsRoundTrip) {
    WriteBoard("Data/board.xml");
    COpenSafeGame safe;
    ASSERT_TRUE(safe.LoadDescription("Data/board.xml"));
    // The highest valid pictures of the first and third elements; the second stays at 0 to show
    // that an untouched state comes back too.
    safe.elements[0].current_state = 1;
    safe.elements[2].current_state = 3;
    const std::string safeText = safe.SerializeState();
    COpenSafeGame safeLoaded;
    ASSERT_TRUE(safeLoaded.LoadDescription("Data/board.xml"));
    ASSERT_TRUE(safeLoaded.DeserializeState(safeText));
    EXPECT_EQ(safeLoaded.elements[0].current_state, 1);
    EXPECT_EQ(safeLoaded.elements[1].current_state, 0);
    EXPECT_EQ(safeLoaded.elements[2].current_state, 3);

    CStrangePuzzleGame drag;
    ASSERT_TRUE(drag.LoadDescription("Data/board.xml"));
    // Puts the slots out of step with the piece numbers: slot 0 holds piece 2 and slot 2 holds
    // piece 0. The order has to come back with the positions, which is why each record names its
    // piece.
    std::swap(drag.elements[0], drag.elements[2]);
    // Both numbers are exact in binary, so the equality checks below do not hinge on float
    // rounding.
    drag.elements[0].position = qelVector(5.5f, 6.25f);
    drag.elements[0].current_angle = 1.57f;
    drag.elements[2].current_angle = 1.57f; // back on its place exactly: it stands upright again
    const std::string dragText = drag.SerializeState();
    EXPECT_NE(dragText.find("<intAndQelVector>"), std::string::npos) << dragText;
    CStrangePuzzleGame dragLoaded;
    ASSERT_TRUE(dragLoaded.LoadDescription("Data/board.xml"));
    ASSERT_TRUE(dragLoaded.DeserializeState(dragText));
    ASSERT_EQ(dragLoaded.elements.size(), 3u);
    EXPECT_EQ(dragLoaded.elements[0].index, 2);
    EXPECT_EQ(dragLoaded.elements[0].position, qelVector(5.5f, 6.25f));
    // The saved point becomes the home position as well, although the description puts piece 2 at
    // (30, 0).
    EXPECT_EQ(dragLoaded.elements[0].homePosition, qelVector(5.5f, 6.25f));
    EXPECT_EQ(dragLoaded.elements[2].index, 0);
    EXPECT_EQ(dragLoaded.elements[2].current_angle, 0.0f);
}

TEST_F(StateTest, BadTextsAreRefusedAndChangeNothing) {
    WriteBoard("Data/board.xml");
    COpenSafeGame safe;
    ASSERT_TRUE(safe.LoadDescription("Data/board.xml"));
    // Differs from the starting 0, so a refused text that resets the elements is caught as well as
    // one that writes to them.
    safe.elements[1].current_state = 2;
    CStrangePuzzleGame drag;
    ASSERT_TRUE(drag.LoadDescription("Data/board.xml"));
    CFindWords words;
    ASSERT_TRUE(words.LoadDescription("Data/board.xml"));
    const std::string decl = "<?xml version=\"1.0\" ?>";
    // Valid for this board, since every element has a picture 1; the two cases with a wrong root
    // can therefore fail only because of the root.
    const std::string ints =
        "<int_array size=\"3\"><param>1</param><param>1</param><param>1</param></int_array>";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"damaged", decl + "<Serialize><int_array size=\"3\"><param>1</param>"},
        {"root differs in case", decl + "<serialize>" + ints + "</serialize>"},
        {"other root", decl + "<Scene>" + ints + "</Scene>"},
        {"another game's record", decl + "<Serialize><fields size=\"0\"/></Serialize>"},
        {"picture index past the list",
         decl + "<Serialize><int_array size=\"3\"><param>2</param><param>1</param>"
                "<param>1</param></int_array></Serialize>"},
        {"negative picture index", decl + "<Serialize><int_array size=\"1\"><param>-1</param></int_array>"
                                          "</Serialize>"},
    };
    // One game goes through all the cases without being rebuilt, so a change leaking from any of
    // them shows. In the case with 2, 1, 1 only the first number is outside its list; the valid
    // ones after it must not be applied either.
    for (const Case& c : cases) {
        EXPECT_FALSE(safe.DeserializeState(c.text)) << c.what;
        EXPECT_EQ(safe.elements[0].current_state, 0) << c.what;
        EXPECT_EQ(safe.elements[1].current_state, 2) << c.what;
    }
    // The drag puzzle refuses another piece count and a piece its description lacks.
    const std::string twoPieces = decl + "<Serialize size=\"2\"><intAndQelVector><int>0</int><coord><x>1</x>"
                                         "<y>1</y></coord></intAndQelVector><intAndQelVector><int>1</int>"
                                         "<coord><x>1</x><y>1</y></coord></intAndQelVector></Serialize>";
    std::string unknown = twoPieces;
    // A replacement of length 0 inserts before the closing tag. The size attribute, 8 characters
    // long, is then raised to 3 so that the count matches the board and piece 7 is the only thing
    // wrong.
    unknown.replace(unknown.find("</Serialize>"), 0,
                    "<intAndQelVector><int>7</int><coord><x>1</x><y>1</y></coord></intAndQelVector>");
    unknown.replace(unknown.find("size=\"2\""), 8, "size=\"3\"");
    for (const std::string& text : {twoPieces, unknown, safe.SerializeState()}) {
        EXPECT_FALSE(drag.DeserializeState(text)) << text;
        // The two built texts start with a valid record moving piece 0 to (1, 1). Its staying at
        // (10, 0) shows that nothing is applied before the whole text is accepted.
        EXPECT_EQ(drag.elements[0].position, qelVector(10, 0));
        EXPECT_EQ(drag.elements[0].index, 0);
    }
    // The word search refuses a cell outside its grid and a word without its cell list.
    const std::string outside = decl +
                                "<Serialize><fields size=\"0\"/><findings size=\"1\"><action>ab</action>"
                                "</findings><indicies size=\"1\"><iv><indicies size=\"2\"><param>0</param>"
                                "<param>9</param></indicies></iv></indicies></Serialize>";
    const std::string missingList = decl + "<Serialize><fields size=\"0\"/><findings size=\"1\"><action>ab"
                                           "</action></findings><indicies size=\"0\"/></Serialize>";
    // Cell 9 is the first past the grid and follows a valid 0; the other text has one word against
    // no cell lists. A word kept from a half-finished reading would leave foundWords filled.
    for (const std::string& text : {outside, missingList}) {
        EXPECT_FALSE(words.DeserializeState(text)) << text;
        EXPECT_TRUE(words.foundWords.empty());
    }
}

TEST_F(StateTest, ADragSaveNamingAPieceTwiceIsRefusedWithTheFileAndThePiece) {
    CaptureLog();
    WriteBoard("Data/board.xml");
    CStrangePuzzleGame drag;
    ASSERT_TRUE(drag.LoadDescription("Data/board.xml"));
    // Builds the record directly, so that it can hold piece lists a game's own elements would not
    // give. Piece n lies at (n, 1), off the description's row, so an applied record is visible.
    const auto save = [](std::vector<int> pieces) {
        std::vector<TIntAndQelVector> record;
        for (int piece : pieces)
            record.push_back({piece, qelVector(static_cast<float>(piece), 1.0f)});
        return SerializeRecord(record);
    };
    // Three records, each naming an existing piece, pass the checks on count and piece number;
    // only the repeated 0 is left to refuse.
    EXPECT_FALSE(drag.DeserializeState(save({0, 2, 0})));
    ASSERT_EQ(drag.elements.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(drag.elements[static_cast<size_t>(i)].index, i) << "nothing changed";
        EXPECT_EQ(drag.elements[static_cast<size_t>(i)].position, qelVector(10.0f * (i + 1), 0.0f));
    }
    EXPECT_NE(CapturedLog().find("\"Data/board.xml\" names the piece 0 twice"), std::string::npos)
        << CapturedLog();
    // Each piece once, in any order, is taken.
    ASSERT_TRUE(drag.DeserializeState(save({2, 0, 1})));
    EXPECT_EQ(drag.elements[0].index, 2);
    EXPECT_EQ(drag.elements[2].index, 1);
}

TEST_F(StateTest, DamagedSaveLeavesTheGameAtItsStartAndIsNotReportedAsLoaded) {
    WriteFile("Data/p.xml", "<Puzzle><field_data><width>90</width><height>90</height><segments>9</segments>"
                            "</field_data></Puzzle>");
    record.path = "Data/p.xml";
    CPuzzleGame saved;
    saved.SetSceneRecord(&record);
    ASSERT_TRUE(saved.LoadInitialState(&record));
    TSavedGameState good;
    EXPECT_TRUE(saved.SaveState(good)) << "saving answers whether the text was written";
    ASSERT_FALSE(good.scene_text.empty());

    for (const std::string& text : {std::string("<?xml version=\"1.0\" ?><Serialise/>"),
                                    good.scene_text.substr(0, good.scene_text.size() / 2)}) {
        CPuzzleGame game;
        game.SetSceneRecord(&record);
        TSavedGameState state;
        state.game_path = record.path;
        // The path is the record's own, as for the good state below, so the two loads differ only
        // in their text.
        state.scene_text = text;
        EXPECT_FALSE(game.LoadSavedState(&state, true));
        EXPECT_TRUE(game.cells.empty()) << "left as it was: the caller builds the start";
    }
    CPuzzleGame restored;
    restored.SetSceneRecord(&record);
    good.game_path = record.path;
    ASSERT_TRUE(restored.LoadSavedState(&good, true));
    // Sizes are compared first because operator[] in the loop would add a cell that is missing
    // from the restored game.
    ASSERT_EQ(restored.cells.size(), saved.cells.size());
    for (const auto& [cell, entry] : saved.cells)
        EXPECT_EQ(restored.cells[cell].piece, entry.piece);

    // Saving leaves the record untouched when the game has no text to give.
    class Silent : public CPuzzleGame {
    public:
        // An empty text stands for a failed write: SaveState must answer false and leave the
        // earlier scene_text in place, or a good save would be lost.
        std::string SerializeState() override { return std::string(); }
    } silent;
    TSavedGameState untouched;
    untouched.scene_text = "kept";
    EXPECT_FALSE(silent.SaveState(untouched)) << "nothing was written";
    EXPECT_EQ(untouched.scene_text, "kept");
}

} // namespace
