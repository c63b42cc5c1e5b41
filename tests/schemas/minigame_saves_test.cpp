// Saved states of single mini-games: every record and bare list written under "Serialize" and read back.
#include "schemas/minigame_saves.h"
#include "schemas/schema_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using schema_text::ExpectRoundTrip;
using schema_text::Load;
using schema_text::Save;

// Checks that saved mini-game states survive a load, a save and a second load. ExpectRoundTrip
// fills first from a fixture, writes it, reads that text into second, compares the two records and
// then compares the written root with the fixture. The spot checks on first are still needed,
// because two members swapped alike in reading and writing would pass those comparisons. The other
// two tests cover empty lists and texts that must be refused.
TEST(MiniGameSavesTest, EverySaveRecordRoundTripsUnderSerialize) {
    {
        // Each record gets its own block, so first and second start fresh and cannot carry values
        // over from the record before.
        TMatch3Serialize first, second;
        ExpectRoundTrip<TMatch3Serialize>(
            "Serialize",
            R"(<Serialize><iteration_matrix size="3"><param>0</param><param>1</param><param>2</param>
              </iteration_matrix><bonus_iteration_matrix size="3"><param>0</param><param>0</param><param>1</param>
              </bonus_iteration_matrix><objects_matrix size="3"><param>4</param><param>-1</param><param>2</param>
              </objects_matrix><counters_finding size="1"><action>shell</action></counters_finding>
              <counters_finding_int size="1"><param>7</param></counters_finding_int>
              <current_clicks>15</current_clicks><accepted_counters>9</accepted_counters>
              <open_hints size="0"/></Serialize>)",
            first, second);
        EXPECT_EQ(first.objects_matrix, (std::vector<int>{4, -1, 2}));
    }
    {
        TPairStrExVec first, second;
        ExpectRoundTrip<TPairStrExVec>("Serialize",
                                       R"(<Serialize><mode>1</mode><vector size="2"><pairs><first>0</first>
              <second>64</second></pairs><pairs><first>128</first><second>0</second></pairs></vector></Serialize>)",
                                       first, second);
        // A failed ASSERT inside ExpectRoundTrip leaves only that helper, so this line still runs
        // and the list may be empty. at() then throws and the test fails, where operator[] would
        // read out of bounds.
        EXPECT_EQ(first.vector.at(1).first, 128);
    }
    {
        TMiniGameWordsSerialize first, second;
        ExpectRoundTrip<TMiniGameWordsSerialize>(
            "Serialize",
            R"(<Serialize><fields size="2"><coords><x>0</x><y>0</y><i>5</i></coords><coords><x>1</x><y>0</y>
              <i>-1</i></coords></fields><findings size="1"><action>SEA</action></findings>
              <indicies size="1"><iv><indicies size="2"><param>0</param><param>1</param></indicies></iv>
              </indicies></Serialize>)",
            first, second);
        // The name occurs at two levels: the outer list holds iv items, and each item holds its
        // own list of numbers. Item 0 must give 0 and 1.
        EXPECT_EQ(first.indicies.at(0).indicies, (std::vector<int>{0, 1}));
    }
    {
        TSVecStringSerialize first, second;
        ExpectRoundTrip<TSVecStringSerialize>(
            "Serialize",
            "<Serialize><serialize_string size=\"2\"><action>море</action><action>sky</action>"
            "</serialize_string></Serialize>",
            first, second);
        // Non-ASCII text has to come back as the same bytes after parsing.
        EXPECT_EQ(first.serialize_string.at(0), "море");
    }
    {
        TSerializePaletteFlower first, second;
        ExpectRoundTrip<TSerializePaletteFlower>(
            "Serialize",
            R"(<Serialize><disabled><int_array size="2"><param>3</param><param>5</param></int_array></disabled>
              <current>2</current></Serialize>)",
            first, second);
        EXPECT_EQ(first.disabled.int_array, (std::vector<int>{3, 5}));
    }
    {
        std::vector<TMiniGameFieldSerialize> first, second;
        // The record is a bare vector, so no member element wraps it: the root itself carries size
        // and the coords items are its direct children.
        ExpectRoundTrip<std::vector<TMiniGameFieldSerialize>>(
            "Serialize", R"(<Serialize size="1"><coords><x>2</x><y>3</y><i>4</i></coords></Serialize>)",
            first, second);
        EXPECT_EQ(first.at(0).i, 4);
    }
    {
        std::vector<TSpriteFlower> first, second;
        // The final text comparison also fixes the number format: 10.5, -3 and 1.5708 must be
        // written just as they were read, without padding zeros or rounding noise.
        ExpectRoundTrip<std::vector<TSpriteFlower>>(
            "Serialize",
            R"(<Serialize size="1"><level_sprite><spt_number>2</spt_number><spt_name>petal_b</spt_name>
              <coord><x>10.5</x><y>-3</y></coord><coormove>-1</coormove><activflower>1</activflower>
              <angle>1.5708</angle></level_sprite></Serialize>)",
            first, second);
        EXPECT_FLOAT_EQ(first.at(0).angle, 1.5708f);
    }
    {
        std::vector<TMemoryCellSave> first, second;
        ExpectRoundTrip<std::vector<TMemoryCellSave>>(
            "Serialize",
            R"(<Serialize size="2"><block><type_obj>card_fish</type_obj><index>0</index></block>
              <block><type_obj>card_boat</type_obj><index>7</index></block></Serialize>)",
            first, second);
        // The first block's index is 0 and still has to appear in the written text, or the
        // comparison with the fixture would fail.
        EXPECT_EQ(first.at(1).index, 7);
    }
}

TEST(MiniGameSavesTest, EmptyListsAreWrittenBecauseEveryMemberIsRequired) {
    EXPECT_EQ(Save(std::vector<TMemoryCellSave>{}, "Serialize"),
              "<?xml version=\"1.0\" ?><Serialize size=\"0\" />");
    TMiniGameWordsSerialize words;
    // The braces fill x, y and i in that order, which is why y is expected to be 2 below. The
    // other two lists stay empty on purpose.
    words.fields.push_back({1, 2, 3});
    std::string text = Save(words, "Serialize");
    // Searching for both elements as one string also checks that they are neighbours and in this
    // order.
    EXPECT_NE(text.find("<findings size=\"0\" /><indicies size=\"0\" />"), std::string::npos) << text;
    TMiniGameWordsSerialize back;
    ASSERT_TRUE(Load(text, "Serialize", back));
    EXPECT_EQ(back.fields.at(0).y, 2);
}

TEST(MiniGameSavesTest, AMissingMemberFailsTheRead) {
    TMatch3Serialize board;
    // Only open_hints is left out. An empty list must therefore be present as an element with size
    // 0, and its absence is not read as empty.
    EXPECT_FALSE(
        Load("<Serialize><iteration_matrix size=\"0\"/><bonus_iteration_matrix size=\"0\"/>"
             "<objects_matrix size=\"0\"/><counters_finding size=\"0\"/><counters_finding_int size=\"0\"/>"
             "<current_clicks>3</current_clicks><accepted_counters>1</accepted_counters></Serialize>",
             "Serialize", board));
    TPairStrExVec puzzle;
    // Here the list is present and the plain number mode is absent, so the rule holds for scalars
    // as well.
    EXPECT_FALSE(Load("<Serialize><vector size=\"0\"/></Serialize>", "Serialize", puzzle));
}

} // namespace
