// The save documents the board puzzles share: the elements' angles and their first states, each a list
// under "Serialize" in element order; a damaged text changes nothing, a short list leaves the rest.
#include "board_puzzles_fixture.h"
#include "minigames/mini_game_state.h"
#include "schemas/minigame_saves.h"

namespace {

class SharedBodiesTest : public BoardPuzzleTest {
protected:
    // A board with no rules of its own: five elements whose angles are 0.1, 0.2 ... and first states 0 to 4.
    class Plain : public CBoardPuzzle {};

    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("tile", 20, 20);
        TWordsDesc desc;
        for (int k = 0; k < 5; ++k)
            desc.Sprites_Desc_States.push_back(Element({"tile"}, {30.0f * k, 0}, k));
        ASSERT_TRUE(LoadBoard(board, desc));
        ResetAngles();
    }
    void ResetAngles() {
        for (size_t k = 0; k < board.elements.size(); ++k)
            board.elements[k].current_angle = 0.1f * static_cast<float>(k + 1);
    }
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

    for (TTemplateElement& e : board.elements)
        e.current_angle = 3.0f;
    ASSERT_TRUE(board.DeserializeElementAngles(text, "a test board"));
    EXPECT_EQ(Angles(), written);

    // Three values for five elements: the first three take them, the last two keep theirs.
    TSerializeFloatArray shortList;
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
    const std::string good = board.SerializeElementAngles();
    for (const std::string& text : {std::string(), std::string("not xml at all"),
                                    decl + "<Serialise><float_array size=\"1\"><param>2</param>"
                                           "</float_array></Serialise>",
                                    decl + "<Serialize><int_array size=\"1\"><param>2</param></int_array>"
                                           "</Serialize>",
                                    good.substr(0, good.size() / 2)}) {
        ResetAngles();
        EXPECT_FALSE(board.DeserializeElementAngles(text, "a test board")) << text;
        EXPECT_EQ(Angles(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f})) << text;
    }
}

TEST_F(SharedBodiesTest, FirstStatesAreWrittenInElementOrder) {
    board.elements[3].first_state = 7;
    TSerializeIntArray record;
    ASSERT_TRUE(DeserializeRecord(board.SerializeElementFirstStates(), record, "a test board"));
    EXPECT_EQ(record.int_array, (std::vector<int>{0, 1, 2, 7, 4}));

    Plain empty;
    ASSERT_TRUE(LoadBoard(empty, TWordsDesc(), "Data/empty.xml"));
    ASSERT_TRUE(DeserializeRecord(empty.SerializeElementFirstStates(), record, "a test board"));
    EXPECT_TRUE(record.int_array.empty());
}

} // namespace
