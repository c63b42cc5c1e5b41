// Initial values of the description records: fresh records, list items made by the list reader, and
// records that only occur as members, all compared in the form the writer gives them.
#include "schemab_support.h"
#include "schemas/conversations.h"
#include "schemas/effects.h"
#include "schemas/puzzles.h"
#include "schemas/shop.h"
#include "schemas/sprite_groups.h"
#include "schemas/template_minigame.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

using schemab::Print;

// The record as the writer sees it: required members always, optional ones only when not empty.
template <class T> std::string Written(const T& record) {
    TiXmlElement element("r");
    WriteXmlStruct(element, record);
    return Print(element);
}

// The item the list reader makes from an element that holds nothing (a failing item is kept too).
template <class T> T ItemFromEmptyElement() {
    TiXmlDocument doc;
    doc.Parse("<list size=\"1\"><item/></list>");
    std::vector<T> items;
    ReadXmlStruct(*doc.RootElement(), items);
    EXPECT_EQ(items.size(), 1u);
    return items.empty() ? T{} : items[0];
}

struct InitialCase {
    const char* record;
    std::string fresh;
    std::string item; // empty for records that are never list items
    std::string expected;
};

template <class T> InitialCase Case(const char* record, const char* expected) {
    std::string item;
    if constexpr (requires { XmlItemTag<T>::value; }) {
        item = Written(ItemFromEmptyElement<T>());
    }
    std::string body = expected;
    return {record, Written(T{}), item, body.empty() ? std::string("<r />") : "<r>" + body + "</r>"};
}

const char* const kZeroVector = "<x>0</x><y>0</y>";

TEST(DescriptionInitialValuesTest, FreshRecordsAndListItemsStartFromTheSameState) {
    const std::string zero = kZeroVector;
    const InitialCase cases[] = {
        // Records that are list items or record-typed members.
        Case<TMiniGameField>("TMiniGameField", ""),
        Case<TPuzzleDesc>("TPuzzleDesc", "<field_data />"),
        Case<TBonusDesc>("TBonusDesc", "<index>-1</index><type>-1</type><animation></animation>"),
        Case<TMemoryDesc>("TMemoryDesc", "<name></name><cnt>0</cnt>"),
        Case<TSpecialCounter>("TSpecialCounter", "<type_name></type_name><x>-1</x><y>-1</y>"),
        Case<TCellCounterGui>("TCellCounterGui", "<counter_type></counter_type><index>-1</index>"),
        Case<TSpecialObjectUp>("TSpecialObjectUp", "<index>-1</index>"),
        Case<TBonusesSpecArray>("TBonusesSpecArray", ""),
        Case<TSpriteStates>("TSpriteStates", "<angles>1</angles>"),
        Case<TPaletteElementXML>("TPaletteElementXML", ""),
        Case<TLightManagerData>("TLightManagerData", "<name></name><path></path>"),
        Case<TMovieDesc>("TMovieDesc", "<Name></Name><Dir></Dir>"),
        Case<TAffineBehavior>("TAffineBehavior", "<type></type><coeff>0</coeff>"),
        Case<TLayerMovie>("TLayerMovie",
                          "<hot_spot>0</hot_spot><enable_time>0</enable_time><life_time>0</life_time>"
                          "<alpha_enable_coeff>100</alpha_enable_coeff>"
                          "<alpha_disable_coeff>100</alpha_disable_coeff><max_alpha>255</max_alpha>"),
        Case<TDeclaration>("TDeclaration", "<Name></Name><Dir></Dir>"),
        Case<TImage>("TImage", ""),
        Case<TConversation>("TConversation", "<time>2</time>"),
        Case<TPersDialog>("TPersDialog", ""),
        Case<THintDesc>("THintDesc", "<range_arrow_modulations>10</range_arrow_modulations>"
                                     "<coeff_speed_arrow_modulations>0.1</coeff_speed_arrow_modulations>"),
        Case<TStepHint>("TStepHint", "<type_action></type_action><close_type></close_type>"),
        Case<TBlockHint>("TBlockHint", "<steps size=\"0\" />"),
        Case<TTutorial>("TTutorial", "<game_type>-1</game_type>"),
        Case<TDialogHintObjDesc>(
            "TDialogHintObjDesc",
            ("<Sprite_Back></Sprite_Back><first_position>" + zero + "</first_position>" + "<view_position>" +
             zero + "</view_position><interpolate_coeff>0</interpolate_coeff>" +
             "<time_view>0</time_view><text_position>" + zero + "</text_position>" +
             "<width_text>0</width_text><height_text>0</height_text><list_text size=\"0\" />")
                .c_str()),
        Case<TGardenField>(
            "TGardenField",
            "<n>0</n><rect><left>0</left><top>0</top><right>0</right><bottom>0</bottom></rect>"),
        Case<TParticleConst>("TParticleConst",
                             ("<particle_constantly></particle_constantly><particle_constantly_pos>" + zero +
                              "</particle_constantly_pos>")
                                 .c_str()),
        Case<TLabDesc>("TLabDesc",
                       ("<name></name><icon_spt></icon_spt><element_spt></element_spt><position>" + zero +
                        "</position><particle></particle><money>0</money>")
                           .c_str()),
        // Root records whose loaders start from a fresh record.
        Case<TWordsDesc>("TWordsDesc",
                         "<Puzzle><field_data /></Puzzle><prompt_life_time>3</prompt_life_time>"),
        Case<TLightDesc>("TLightDesc", "<Sprite></Sprite><Ability>-1</Ability><Receiver>0</Receiver>"
                                       "<MaxLightDensity>1</MaxLightDensity><TimeFrequency>1</TimeFrequency>"
                                       "<Emission>1</Emission><Param1></Param1><Param2></Param2>"),
        Case<TWindStruct>("TWindStruct",
                          ("<Sprites size=\"0\" /><density>1</density><coeff_speed>10</coeff_speed>"
                           "<gravity>" +
                           zero + "</gravity><max_alpha>255</max_alpha>")
                              .c_str()),
        Case<TLightManagerDesc>("TLightManagerDesc", "<Resources></Resources><Lights size=\"0\" />"),
        Case<TVarlinMovie>("TVarlinMovie", "<life_time>0</life_time><Layers size=\"0\" />"),
        Case<TPaletteDesc>("TPaletteDesc", ""),
        Case<TPersDialogs>("TPersDialogs", ""),
        Case<TShopingObjectDesc>("TShopingObjectDesc", "<name></name><name_desc></name_desc><sprite></sprite>"
                                                       "<sprite_icon></sprite_icon><price>0</price>"
                                                       "<category>0</category><shop_cnt>0</shop_cnt>"),
    };
    for (const InitialCase& c : cases) {
        EXPECT_EQ(c.fresh, c.expected) << c.record;
        if (!c.item.empty()) {
            EXPECT_EQ(c.item, c.expected) << c.record << " as a list item";
        }
    }
}

TEST(DescriptionInitialValuesTest, NestedRecordsStartFromTheirOwnInitialValues) {
    // A step's hint look and a line's picture are record-typed members: they start in their records' state.
    const TStepHint step = ItemFromEmptyElement<TStepHint>();
    EXPECT_FLOAT_EQ(step.hint_desc.range_arrow_modulations, 10.0f);
    EXPECT_FLOAT_EQ(step.hint_desc.coeff_speed_arrow_modulations, 0.1f);
    // A "hint_desc" that is present but ends early keeps the rest of that state.
    std::vector<TStepHint> steps;
    ASSERT_TRUE(
        schemab::LoadText("<steps><step><type_action>ET_OK</type_action><close_type>ET_OK</close_type>"
                          "<hint_desc><back_spt>b</back_spt></hint_desc></step></steps>",
                          nullptr, steps));
    EXPECT_EQ(steps.at(0).hint_desc.back_spt, "b");
    EXPECT_FLOAT_EQ(steps.at(0).hint_desc.range_arrow_modulations, 10.0f);

    const TSpriteStates element = ItemFromEmptyElement<TSpriteStates>();
    EXPECT_EQ(element.index, -1);
    EXPECT_EQ(element.current_state, 0);
    EXPECT_FLOAT_EQ(element.alpha, 255.0f);
    EXPECT_TRUE(element.visible);
    EXPECT_TRUE(element.sprites.empty());
    EXPECT_EQ(element.icon_sprite, nullptr);
}

// Where the descriptions of a record and of the game that uses it gave different starting values, the
// game's values are taken: the jigsaw's preview at its own scale and its faint copy at alpha 10.
TEST(DescriptionInitialValuesTest, JigsawStartsWithThePreviewScaleAndBackAlphaItsGameUses) {
    const TClassicPuzzleDesc fresh;
    EXPECT_FLOAT_EQ(fresh.scale_mini, 1.0f);
    EXPECT_EQ(fresh.alpha_back, 10);
    // A read that stops before them leaves them so.
    TClassicPuzzleDesc read;
    schemab::LoadText("<Puzzle><back>b</back></Puzzle>", "Puzzle", read);
    EXPECT_FLOAT_EQ(read.scale_mini, 1.0f);
    EXPECT_EQ(read.alpha_back, 10);
    // Written, they appear with those values.
    TiXmlElement element("Puzzle");
    WriteXmlStruct(element, fresh);
    const std::string written = Print(element);
    EXPECT_NE(written.find("<scale_mini>1</scale_mini>"), std::string::npos) << written;
    EXPECT_NE(written.find("<alpha_back>10</alpha_back>"), std::string::npos) << written;
}

} // namespace
