// Initial values of the location, scene, object, map and saved-state records: fresh records, list items
// and the members a read leaves alone.
#include "schemas/locations.h"
#include "schemas/maps.h"
#include "schemas/minigame_saves.h"
#include "schemas/scene_layout.h"
#include "schemas/scene_objects.h"
#include "schemas/schema_text.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

using schema_text::Load;
using schema_text::Print;

// The record as the writer sees it (required members always, optional ones only when not empty),
// reparsed so that an empty text compares like an empty element.
template <class T> std::string Written(const T& record) {
    // The root is named "r" because Case wraps the expected text in the same element, so both
    // sides differ only in the members inside it.
    TiXmlElement element("r");
    WriteXmlStruct(element, record);
    return schema_text::Canonical(Print(element));
}

// A list item made by the list reader from an element that holds nothing (a failing item is still kept).
template <class T> T ItemFromEmptyElement() {
    // The document owns the parsed elements, so it stays alive until the reader has filled the
    // vector; the returned record is a copy.
    TiXmlDocument doc;
    doc.Parse("<list size=\"1\"><item/></list>");
    std::vector<T> items;
    // The result is ignored on purpose: a record with required members, such as TPromt, fails on
    // an empty element, yet the item it leaves behind is what the caller wants to look at.
    ReadXmlStruct(*doc.RootElement(), items);
    return items.empty() ? T{} : items[0];
}

// One table row, with all three states already turned into text. Comparing text instead of records
// lets records of different types share one table and needs no comparison operator on them; only
// bound members take part, so an unbound field with a wrong initial value would not show here.
struct InitialCase {
    const char* record;
    std::string fresh;
    // Stays empty for a record that has no XmlItemTag; the test takes the empty text as "no list
    // check". A written record holds at least its root element, so the two cases cannot be
    // confused.
    std::string item;
    std::string expected;
};

// Records that are list items are also checked as made by the list reader; the others occur only as
// record-typed members, whose temporaries are plain default-constructed values.
template <class T> InitialCase Case(const char* record, const char* expected) {
    std::string item;
    // The requires expression is resolved while the template is instantiated, so for a record
    // without an item tag the list reader is not instantiated at all. A plain if would make such a
    // record fail to compile.
    if constexpr (requires { XmlItemTag<T>::value; }) {
        item = Written(ItemFromEmptyElement<T>());
    }
    // The expected text passes through the same Canonical call as the written one, so it may spell
    // an empty member as an open and a close tag. An expected text of "" becomes a bare root,
    // which means that every member is optional and starts empty.
    return {record, Written(T{}), item, schema_text::Canonical(std::string("<r>") + expected + "</r>")};
}

// A fresh record and a list item are made along different paths, by T{} and by the list reader,
// and each is compared with the same expected text.
TEST(InitialValuesTest, FreshRecordsAndListItemsStartFromTheSameState) {
    // A row has to list the required members even when they are empty, and the optional ones only
    // when they start with something else. TGame shows both: its six required members are there, n
    // with its 0 and path with no text, and of its 64 optional members only sub_game_translate
    // with -1 and game_time with 10 appear. Giving another optional member a non-empty initial
    // value therefore means extending its row, in the order of the declaration.
    const InitialCase cases[] = {
        Case<TActivateObj>("TActivateObj", "<type></type><game_n>-1</game_n><special_iter>-1</special_iter>"),
        Case<TSubGameDesc>("TSubGameDesc", "<game>-1</game><sublocation>-1</sublocation>"),
        Case<TSubGameBlock>("TSubGameBlock", ""),
        Case<TBlockFindOpen>("TBlockFindOpen", "<find></find><open></open>"),
        Case<TInventoryFinish>("TInventoryFinish", "<list size=\"0\" />"),
        Case<TPromt>(
            "TPromt",
            "<token></token><caption></caption><text></text><position><x>50</x><y>50</y></position>"),
        Case<TGame>("TGame",
                    "<n>0</n><starting_default_game_n>-1</starting_default_game_n><return_to_game_n>-1"
                    "</return_to_game_n><sub_game_translate>-1</sub_game_translate><path></path>"
                    "<back_width>1024</back_width><back_height>768</back_height>"
                    "<game_time>10</game_time>"),
        Case<TSubLocation>("TSubLocation", "<n>-1</n><enable_default>1</enable_default>"),
        Case<TPlayerBlockDesc>("TPlayerBlockDesc", "<Name></Name><player_index>0</player_index>"),
        Case<TWorldField>(
            "TWorldField",
            "<index>-1</index><rect><left>0</left><top>0</top><right>0</right><bottom>0</bottom>"
            "</rect>"),
        Case<THOObject>("THOObject",
                        "<name></name><position><x>0</x><y>0</y></position><rotation>0</rotation>"
                        "<hide>0</hide><type>-1</type>"),
        Case<TMagicParticleDescStruct>("TMagicParticleDescStruct", "<loop>1</loop>"),
        Case<TStateHidingObjDesc>("TStateHidingObjDesc", ""),
        Case<TObjectParticles>("TObjectParticles", ""),
        Case<TWorldAnimBind>("TWorldAnimBind", ""),
        Case<TGlobalMapDesc>("TGlobalMapDesc", "<room_id>-1</room_id>"),
        Case<TGlobalMapSub>("TGlobalMapSub",
                            "<sub_location>-1</sub_location><start_game>-1</start_game><n>-1</n>"),
        Case<TStateGlobalSub>("TStateGlobalSub", ""),
        Case<TTransitionGlobalMap>("TTransitionGlobalMap", "<dst_room>-1</dst_room>"),
        Case<TElementGlobalMap>(
            "TElementGlobalMap",
            "<min_level>0</min_level><max_level>0</max_level><pos><x>-1000</x><y>-1000</y>"
            "</pos>"),
        Case<TLevelSprite>("TLevelSprite", "<spt_name></spt_name><coord><x>0</x><y>0</y></coord>"),
        Case<TPairStr>("TPairStr", "<first>0</first><second>0</second>"),
        Case<TMiniGameFieldSerialize>("TMiniGameFieldSerialize", "<x>-1</x><y>-1</y><i>-1</i>"),
        Case<TIndiciesWords>("TIndiciesWords", "<indicies size=\"0\" />"),
        Case<TSpriteFlower>("TSpriteFlower",
                            "<spt_number>0</spt_number><spt_name></spt_name><coord><x>0</x><y>0</y></coord>"
                            "<coormove>0</coormove><activflower>0</activflower><angle>0</angle>"),
        Case<TMemoryCellSave>("TMemoryCellSave", "<type_obj></type_obj><index>-1</index>"),
        Case<THidingObjectDesc>("THidingObjectDesc", "<name></name><name_desc></name_desc><layer>1</layer>"
                                                     "<decor>1</decor><hide_alpha>255</hide_alpha>"
                                                     "<max_emotion>100</max_emotion>"),
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.fresh, c.expected) << c.record;
        if (!c.item.empty()) {
            EXPECT_EQ(c.item, c.expected) << c.record << " as a list item";
        }
    }
}

// exit_pos is the one initial value here that comes from shared state instead of a constant, so it
// depends on what g_GameParams holds at the moment the game is constructed.
TEST(InitialValuesTest, AGameStartsWithTheDefaultExitPositionOfTheGameParameters) {
    const qelVector saved = g_GameParams.hint_exit_from_minigame_default_pos;
    // This has to come before both records are made: byHand takes the position when it is
    // constructed on the next line, and the game in the list when the reader creates it during
    // Load.
    g_GameParams.hint_exit_from_minigame_default_pos = qelVector(980.0f, 30.0f);
    TGame byHand;
    TSubLocation sub;
    // The game's XML stops after back_height, the last required member, so the reader finds no
    // later element and leaves exit_pos as the constructor set it.
    ASSERT_TRUE(Load("<s><n>1</n><Games size=\"1\"><Game><n>1</n><starting_default_game_n>-1"
                     "</starting_default_game_n><return_to_game_n>-1</return_to_game_n><path>p</path>"
                     "<back_width>1024</back_width><back_height>768</back_height></Game></Games></s>",
                     nullptr, sub));
    // The global is shared by all tests in the program. The table above expects a TGame without an
    // exit_pos element, and a position of 980, 30 left in place would be written as one.
    g_GameParams.hint_exit_from_minigame_default_pos = saved;
    EXPECT_EQ(byHand.exit_pos, qelVector(980.0f, 30.0f));
    EXPECT_EQ(sub.Games.at(0).exit_pos, qelVector(980.0f, 30.0f));
}

// Holds exactly the six required members of a game and leaves the Game element open, so that a
// test can append the optional members it needs and then close the element itself.
const char* const kGameHead = "<Game><n>1</n><starting_default_game_n>-1</starting_default_game_n>"
                              "<return_to_game_n>-1</return_to_game_n><path>p</path>"
                              "<back_width>1024</back_width><back_height>768</back_height>";

TEST(InitialValuesTest, AMissingOptionalMemberKeepsItsInitialValueOnlyAtTheEnd) {
    // Both games start with game_time 10 and sub_game_translate -1. They differ in the element
    // that follows the head: game_type stands before game_time in the declaration, game_params
    // after it.
    TGame endsEarly, laterElement;
    ASSERT_TRUE(Load(std::string(kGameHead) + "<game_type>3</game_type></Game>", nullptr, endsEarly));
    ASSERT_TRUE(
        Load(std::string(kGameHead) + "<game_params size=\"1\"><action>a:1</action></game_params></Game>",
             nullptr, laterElement));
    // After game_type the elements run out, so the reader stops and game_time keeps its 10.
    EXPECT_EQ(endsEarly.game_time, 10);
    // To match game_params the reader has to move past game_time, and an optional number passed
    // over in this way becomes 0 instead of keeping its 10.
    EXPECT_EQ(laterElement.game_time, 0);
    // sub_game_translate is declared before path, which the head contains, so both games pass over
    // it and both lose the initial -1.
    EXPECT_EQ(laterElement.sub_game_translate, 0);
    EXPECT_EQ(endsEarly.sub_game_translate, 0);

    // The same rule for a flag that starts as true: with nothing after n it survives, but even an
    // empty Games list makes the reader pass over enable_default and clear it.
    TSubLocation open, closed;
    ASSERT_TRUE(Load("<s><n>1</n></s>", nullptr, open));
    ASSERT_TRUE(Load("<s><n>1</n><Games size=\"0\"/></s>", nullptr, closed));
    EXPECT_TRUE(open.enable_default);
    EXPECT_FALSE(closed.enable_default);

    // A record-typed member passed over is reset to its record's initial state, not to zeros.
    TGlobalMapSub spot;
    // The 7 differs both from the initial -1 and from 0, so the check below can tell a reset to
    // the initial state from a zeroed or an untouched member.
    spot.transition.dst_room = 7;
    ASSERT_TRUE(Load("<sub><name>a</name><is_match3>1</is_match3></sub>", nullptr, spot));
    EXPECT_EQ(spot.transition.dst_room, -1);
    // A plain number is treated differently from a record: sub_location starts at -1, is passed
    // over on the way to is_match3 and ends as 0.
    EXPECT_EQ(spot.sub_location, 0);

    // One record is loaded twice without being reset in between, so the second result also shows
    // that passing over a member overwrites what an earlier read left there.
    TMagicParticleDescStruct effect;
    ASSERT_TRUE(
        Load("<instance><name>fx</name><position><x>1</x><y>1</y></position></instance>", nullptr, effect));
    // position is the last element and loop comes after it in the declaration, so loop keeps its
    // initial true.
    EXPECT_TRUE(effect.loop);
    // sound comes after loop, so this time loop is passed over and cleared.
    ASSERT_TRUE(Load("<instance><name>fx</name><sound><name>s</name></sound></instance>", nullptr, effect));
    EXPECT_FALSE(effect.loop);
}

TEST(InitialValuesTest, FailedReadsLeaveInitialValuesInLaterMembers) {
    // A list item whose required member is missing is still appended, in its initial state from there on.
    std::vector<TPromt> promts;
    // The prompt has a token and a caption but no text, and all four members of a prompt are
    // required. Reading stops at text, before position is reached.
    TiXmlDocument doc;
    doc.Parse("<Promts size=\"1\"><promt><token>t</token><caption>c</caption></promt></Promts>");
    EXPECT_FALSE(ReadXmlStruct(*doc.RootElement(), promts));
    // Asserted, not just expected, because the lines below index the vector.
    ASSERT_EQ(promts.size(), 1u);
    EXPECT_EQ(promts[0].token, "t");
    EXPECT_EQ(promts[0].position, qelVector(50.0f, 50.0f));

    // A rectangle the XML does not fill holds zeros, never a leftover value.
    TWorldField field;
    // Four different non-zero values show which sides, if any, the failed read touches.
    field.rect = TRECT{5, 6, 7, 8};
    EXPECT_FALSE(Load("<field><index>2</index><rect><left>1</left></rect></field>", nullptr, field));
    // The rectangle fails for want of its top, right and bottom. It is read as a whole and handed
    // over only on success, so the field keeps the old rectangle.
    EXPECT_EQ(field.rect.right, 7);
    std::vector<TWorldField> fields;
    TiXmlDocument fieldsDoc;
    // The same broken field once more, now as a list item, where no earlier rectangle exists and
    // the record's initial one has to show through.
    fieldsDoc.Parse("<fields size=\"1\"><field><index>2</index><rect><left>1</left></rect></field></fields>");
    EXPECT_FALSE(ReadXmlStruct(*fieldsDoc.RootElement(), fields));
    ASSERT_EQ(fields.size(), 1u);
    // index was read before the failure, so it stays: members read up to the failing one are not
    // rolled back.
    EXPECT_EQ(fields[0].index, 2);
    // The XML does give a left of 1, but the unfinished rectangle is dropped whole, so even the
    // side that was read does not arrive.
    EXPECT_EQ(fields[0].rect.left, 0);
    EXPECT_EQ(fields[0].rect.bottom, 0);
}

} // namespace
