// Template mini-game descriptions and their board elements: round trips of both root documents, initial
// values of the record and its list items, the match-3 board texts, and the sprite lookup of elements.
#include "schemab_support.h"
#include "schemas/match3_board_text.h"
#include "schemas/sprite_groups.h"
#include "schemas/template_minigame.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using schemab::ExpectRoundTrip;
using schemab::LoadText;

TEST(TemplateDescriptionTest, BothRootDocumentsRoundTrip) {
    // The two Sprite items differ on purpose: the first carries mutex, position and neighbors, the
    // second only States and angles. The cells with -1 and the start_origin with y = -40 cover
    // negative numbers, and percent 12.5 a fraction.
    ExpectRoundTrip<TWordsDesc>(
        "TWordsDesc",
        "<TWordsDesc><Puzzle><field_data><width>400</width><height>300</height><segments>9</segments>"
        "<position><x>100</x><y>50</y></position></field_data><inactive_image>btn</inactive_image>"
        "<check_button_pos><x>10</x><y>20</y></check_button_pos></Puzzle>"
        "<start_origin><x>0</x><y>-40</y></start_origin>"
        "<Memory_Desc size=\"1\"><object_pair><name>card_a</name><cnt>2</cnt></object_pair></Memory_Desc>"
        "<CheckButtonNeed>1</CheckButtonNeed>"
        "<Sprites_Desc_States size=\"2\"><Sprite><States size=\"2\"><action>a0</action><action>a1</action>"
        "</States><mutex>1</mutex><position><x>5</x><y>6</y></position><angles>4</angles>"
        "<neighbors>1</neighbors></Sprite><Sprite><States size=\"1\"><action>b0</action></States>"
        "<angles>1</angles></Sprite></Sprites_Desc_States>"
        "<points size=\"1\"><qel_vector><x>1</x><y>2</y></qel_vector></points>"
        "<words>1 2 3 4</words>"
        "<special_counters_pos size=\"1\"><special_counter><type_name>ice</type_name><x>-1</x><y>0</y>"
        "</special_counter></special_counters_pos>"
        "<find_counters_interface_pos size=\"1\"><counter><counter_type>gem</counter_type><index>-1</index>"
        "</counter></find_counters_interface_pos>"
        "<bonuses_desc_array size=\"1\"><promt><index>3</index><type>0</type><animation>glow</animation>"
        "<param1>50</param1></promt></bonuses_desc_array>"
        "<bonus_matrix>0 3 0 0</bonus_matrix>"
        "<special_objects_up size=\"1\"><object><name>key</name><index>2</index></object>"
        "</special_objects_up>"
        "<bonus_special_array size=\"1\"><object><type_init>red</type_init><percent>12.5</percent>"
        "<no_active_collect>1</no_active_collect></object></bonus_special_array>"
        "<divide_anim_arroy>arrow</divide_anim_arroy><width>2</width>"
        "<random_objects size=\"2\"><action>red</action><action>blue</action></random_objects>"
        "<prompt_life_time>3</prompt_life_time><hide_hint>1</hide_hint></TWordsDesc>");
    // The same record that is nested as Puzzle inside TWordsDesc is also a document of its own,
    // here under the root name Puzzle.
    ExpectRoundTrip<TPuzzleDesc>("Puzzle",
                                 "<Puzzle><field_data><segments>16</segments></field_data>"
                                 "<inactive_image>p1</inactive_image><active_image>p2</active_image>"
                                 "<over_image>p3</over_image><user_sound1>click</user_sound1></Puzzle>");
}

// Puzzle is required and is read before words. Its absence ends the read at once, so words is not
// taken although the text has it, and nothing in the record is reset.
TEST(TemplateDescriptionTest, MissingPuzzleKeepsEveryInitialValue) {
    TWordsDesc desc;
    EXPECT_FALSE(LoadText("<TWordsDesc><words>1 2</words></TWordsDesc>", "TWordsDesc", desc));
    // Comparing with a freshly built record covers the members that the two checks below do not
    // name.
    EXPECT_TRUE(schemab::RecordsEqual(desc, TWordsDesc{}));
    EXPECT_FLOAT_EQ(desc.prompt_life_time, 3.0f);
    EXPECT_TRUE(desc.Sprites_Desc_States.empty());
    // This document is complete, and only the case of its root name differs from the one asked
    // for. Root names are compared case-sensitively, unlike member names, which the next test also
    // finds in capitals.
    EXPECT_FALSE(LoadText("<twordsdesc><Puzzle><field_data/></Puzzle></twordsdesc>", "TWordsDesc", desc));
}

// The loader goes through the members in a fixed order. When it finds one, the members it skipped
// on the way are reset to zero; when nothing more is found, the rest keep their initial values. So
// prompt_life_time stays 3 after max_time_limit, which comes before it, but drops to 0 when
// cursor, which comes after it, is present. A written value such as 1.5 or 4 is kept in either
// case.
TEST(TemplateDescriptionTest, PromptLifeTimeSurvivesOnlyAtTheEnd) {
    struct Case {
        const char* tail;
        float expected;
    } cases[] = {{"", 3.0f},
                 {"<max_time_limit>2</max_time_limit>", 3.0f},
                 {"<prompt_life_time>1.5</prompt_life_time>", 1.5f},
                 {"<cursor>hand</cursor>", 0.0f},
                 {"<PROMPT_LIFE_TIME>4</PROMPT_LIFE_TIME><hide_hint>1</hide_hint>", 4.0f}};
    for (const Case& c : cases) {
        std::string xml =
            std::string("<TWordsDesc><Puzzle><field_data/></Puzzle>") + c.tail + "</TWordsDesc>";
        TWordsDesc desc;
        EXPECT_TRUE(LoadText(xml, "TWordsDesc", desc)) << xml;
        EXPECT_FLOAT_EQ(desc.prompt_life_time, c.expected) << xml;
        EXPECT_FALSE(desc.CheckButtonNeed);
    }
}

// An item shows its initial values only where no later member of the same item was found, since a
// later one resets what it skipped. The texts below are cut off at chosen members to make both
// outcomes visible.
TEST(TemplateDescriptionTest, ListItemsStartFromTheirInitialValues) {
    TWordsDesc desc;
    // One element is put in beforehand so that the size check further down would notice the list
    // being emptied after the failure.
    desc.find_counters_interface_pos.resize(1);
    EXPECT_FALSE(
        LoadText("<TWordsDesc><Puzzle><field_data/></Puzzle>"
                 "<Sprites_Desc_States><Sprite/><Sprite><first_angle>2</first_angle>"
                 "</Sprite><Sprite><angles>0</angles></Sprite></Sprites_Desc_States>"
                 "<special_counters_pos><special_counter><type_name>ice</type_name></special_counter>"
                 "</special_counters_pos>"
                 "<find_counters_interface_pos><counter><counter_type>gem</counter_type></counter>"
                 "</find_counters_interface_pos>"
                 "<special_objects_up><object><name>key</name></object></special_objects_up>"
                 "</TWordsDesc>",
                 "TWordsDesc", desc));
    // This list comes before the one that fails. What was read before a failure stays in the
    // record, so all three items are here although the load returned false.
    ASSERT_EQ(desc.Sprites_Desc_States.size(), 3u);
    // The item is empty, nothing was found after angles, and so its initial 1 stands.
    EXPECT_EQ(desc.Sprites_Desc_States[0].angles, 1);
    // "first_angle" follows "angles": the skipped "angles" is reset, not left at 1.
    EXPECT_EQ(desc.Sprites_Desc_States[1].angles, 0);
    EXPECT_EQ(desc.Sprites_Desc_States[1].first_angle, 2);
    // A written 0 is taken as it is and is not raised to the initial 1.
    EXPECT_EQ(desc.Sprites_Desc_States[2].angles, 0);
    // These members keep their initial values even in the second item, where finding first_angle
    // reset angles. The reset of skipped members therefore does not reach them.
    for (const TSpriteStates& element : desc.Sprites_Desc_States) {
        EXPECT_EQ(element.index, -1);
        EXPECT_TRUE(element.visible);
        EXPECT_FLOAT_EQ(element.alpha, 255.0f);
        EXPECT_EQ(element.particle_fx_id, -1);
        EXPECT_EQ(element.particle_fx_highlight_id, -1);
    }
    // Loading leaves index at -1; this separate step gives each element its place in the list and
    // has to run after the list is complete.
    NumberSpriteStates(desc);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(desc.Sprites_Desc_States[static_cast<std::size_t>(i)].index, i);
    }
    // A counter item that ends after "type_name" fails ("x" is required) and keeps its -1 cell.
    // The failed list leaves "special_counters_pos" as it was and fails the description there: the
    // later lists keep their values.
    EXPECT_TRUE(desc.special_counters_pos.empty());
    EXPECT_EQ(desc.find_counters_interface_pos.size(), 1u);

    // The list is loaded as a root of its own here. Unlike the nested list above, the target then
    // keeps the item that failed, which makes the item's initial cell of -1, -1 visible.
    std::vector<TSpecialCounter> counters;
    EXPECT_FALSE(
        LoadText("<l><special_counter><type_name>ice</type_name></special_counter></l>", nullptr, counters));
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(counters[0].x, -1);
    EXPECT_EQ(counters[0].y, -1);

    std::vector<TCellCounterGui> shown;
    // The item ends after counter_type, and index is optional: the load succeeds and index keeps
    // -1.
    ASSERT_TRUE(LoadText("<l><counter><counter_type>gem</counter_type></counter></l>", nullptr, shown));
    EXPECT_EQ(shown.at(0).index, -1);
    std::vector<TSpecialObjectUp> specials;
    // The two items each lack the other's member. A missing index at the end keeps -1, and a
    // missing name before a found index leaves the name empty without failing the item.
    ASSERT_TRUE(LoadText("<l><object><name>key</name></object><object><index>4</index></object></l>", nullptr,
                         specials));
    EXPECT_EQ(specials.at(0).index, -1);
    EXPECT_EQ(specials.at(1).index, 4);
    EXPECT_TRUE(specials.at(1).name.empty());
    std::vector<TBonusDesc> bonuses;
    // The item fails after index for want of a required member, but index was stored by then. The
    // untouched type still holds its initial -1.
    EXPECT_FALSE(LoadText("<l><promt><index>2</index></promt></l>", nullptr, bonuses));
    ASSERT_EQ(bonuses.size(), 1u);
    EXPECT_EQ(bonuses[0].index, 2);
    EXPECT_EQ(bonuses[0].type, -1);
}

// Each non-blank character of words starts a number at its own offset. In "12 3" the offsets 0, 1
// and 3 read 12, 2 and 3, which makes three cells. The other matrices are read at the same
// character offset, not at the same cell number, so their columns of text must line up with words.
TEST(Match3BoardTextTest, CellsComeFromEveryNonBlankCharacter) {
    // The expected cell, in the order the tables below fill it. The hasFill flag tells a fill of 0
    // that was read from one that does not exist.
    struct Cell {
        int kind, iterations, alpha, spec, bonus;
        bool hasFill;
        int fill, column, row;
    };
    struct Case {
        // The texts stand in the order words, iterations, alpha, spec_obj, bonus and fill,
        // followed by the width. Cells are numbered in reading order and laid out by width: with
        // width 2 the third cell, number 2, falls on column 2 % 2 = 0 and row 2 / 2 = 1. With
        // width 0 the column is the cell number itself and the row stays 0.
        TMatch3BoardText text;
        std::vector<Cell> cells;
    } cases[] = {
        {{"1 2 3 4", "", "", "", "", "", 2},
         {{1, 0, 0, 0, 0, false, 0, 0, 0},
          {2, 0, 0, 0, 0, false, 0, 1, 0},
          {3, 0, 0, 0, 0, false, 0, 0, 1},
          {4, 0, 0, 0, 0, false, 0, 1, 1}}},
        // Two digits make two cells: the number, then its last digit.
        {{"12 3", "", "", "", "", "", 3},
         {{12, 0, 0, 0, 0, false, 0, 0, 0},
          {2, 0, 0, 0, 0, false, 0, 1, 0},
          {3, 0, 0, 0, 0, false, 0, 2, 0}}},
        // Every matrix is read at the cell's position; "matrix_fill" only as far as it reaches.
        {{"1 2", "3 4", "0 1", "5 0", "0 7", "9", 2},
         {{1, 3, 0, 5, 0, true, 9, 0, 0}, {2, 4, 1, 0, 7, false, 0, 1, 0}}},
        // A sign belongs to the number; any other character reads 0 and still makes a cell.
        {{"-3 x", "", "", "", "", "", 4},
         {{-3, 0, 0, 0, 0, false, 0, 0, 0},
          {3, 0, 0, 0, 0, false, 0, 1, 0},
          {0, 0, 0, 0, 0, false, 0, 2, 0}}},
        // A blank in a matrix at a cell's position skips to the next number there.
        {{"1 2", " 5 ", "", "", "", "", 2},
         {{1, 5, 0, 0, 0, false, 0, 0, 0}, {2, 0, 0, 0, 0, false, 0, 1, 0}}},
        // Matrices shorter than "words" read 0 past their end.
        {{"1 1 1", "2", "", "", "3 ", "", 3},
         {{1, 2, 0, 0, 3, false, 0, 0, 0}, {1, 0, 0, 0, 0, false, 0, 1, 0}, {1, 0, 0, 0, 0, false, 0, 2, 0}}},
        // Without a width every cell lies on the first row.
        {{"5 6", "", "", "", "", "", 0}, {{5, 0, 0, 0, 0, false, 0, 0, 0}, {6, 0, 0, 0, 0, false, 0, 1, 0}}},
        {{"   ", "1 1", "", "", "", "", 2}, {}},
    };
    for (const Case& c : cases) {
        // The loop runs many boards through the same checks; the trace adds the text of words to a
        // failure message, since the index printed by the checks names only the cell.
        SCOPED_TRACE(c.text.words);
        std::vector<TMatch3BoardCell> cells = ParseMatch3Board(c.text);
        // This has to be fatal: the loop below uses one index for both vectors and would run past
        // the shorter one.
        ASSERT_EQ(cells.size(), c.cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Cell& e = c.cells[i];
            EXPECT_EQ(cells[i].kind, e.kind) << i;
            EXPECT_EQ(cells[i].iterations, e.iterations) << i;
            EXPECT_EQ(cells[i].alpha, e.alpha) << i;
            EXPECT_EQ(cells[i].spec_obj, e.spec) << i;
            EXPECT_EQ(cells[i].bonus, e.bonus) << i;
            EXPECT_EQ(cells[i].has_fill, e.hasFill) << i;
            EXPECT_EQ(cells[i].fill, e.fill) << i;
            EXPECT_EQ(cells[i].column, e.column) << i;
            EXPECT_EQ(cells[i].row, e.row) << i;
        }
    }
}

TEST(Match3BoardTextTest, DescriptionTextsMakeTheBoard) {
    TWordsDesc desc;
    // With width 1 the two cells lie below each other. The second cell starts at offset 2, where
    // iterations_matrix "2 3" gives 3 and bonus_matrix "0 1" gives 1, while matrix_fill "4" is one
    // character long and reaches only the first cell.
    ASSERT_TRUE(LoadText("<TWordsDesc><Puzzle><field_data/></Puzzle><words>1 2</words>"
                         "<matrix_fill>4</matrix_fill><iterations_matrix>2 3</iterations_matrix>"
                         "<bonus_matrix>0 1</bonus_matrix><width>1</width></TWordsDesc>",
                         "TWordsDesc", desc));
    // The board reader works on its own small record, not on the description, so the texts and the
    // width are carried over member by member.
    TMatch3BoardText text;
    text.words = desc.words;
    text.iterations_matrix = desc.iterations_matrix;
    text.alpha_matrix = desc.alpha_matrix;
    text.spec_obj_matrix = desc.spec_obj_matrix;
    text.bonus_matrix = desc.bonus_matrix;
    text.matrix_fill = desc.matrix_fill;
    text.width = desc.width;
    std::vector<TMatch3BoardCell> cells = ParseMatch3Board(text);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].row, 1);
    EXPECT_EQ(cells[1].iterations, 3);
    EXPECT_EQ(cells[1].bonus, 1);
    EXPECT_TRUE(cells[0].has_fill);
    EXPECT_EQ(cells[0].fill, 4);
}

// Distinct sprite addresses for a lookup that knows a few names.
class FakeSprites {
public:
    // The address points at a long, not at a sprite. It is good for comparing and passing on and
    // must not be dereferenced.
    qelSprite* Get(int i) { return reinterpret_cast<qelSprite*>(&storage_[i]); }
    // The returned function holds a pointer to this object, so it must not be used after the
    // FakeSprites is gone. A name that is not in the map yields nullptr.
    TSpriteLookup Lookup() {
        return [this](const std::string& name) -> qelSprite* {
            auto it = names_.find(name);
            return it == names_.end() ? nullptr : Get(it->second);
        };
    }

private:
    // One slot for each number in names_, 0 to 7; a further name needs a further slot, or Get
    // would point outside the array.
    long storage_[8] = {};
    std::map<std::string, int> names_{{"a", 0},     {"b", 1},    {"c", 2},    {"over", 3},
                                      {"press", 4}, {"icon", 5}, {"drop", 6}, {"mask", 7}};
};

TEST(SpriteGroupsTest, ResolutionDropsMissingNormalSpritesAndKeepsOtherPlaces) {
    FakeSprites fake;
    TSpriteStates element;
    element.States = {"a", "missing", "c"};
    element.States_Over = {"over", "missing"};
    element.States_Press = {"press"};
    element.icon_spt = "icon";
    element.drop_spt = "drop";
    element.mask_spt = "mask";
    element.rotate = 0.5f;
    element.position = qelVector(3.0f, 4.0f);
    // Only the States list closes up over names that are not found: a, missing, c becomes two
    // sprites, and c moves from place 2 to place 1. The hover list keeps a null at the place of
    // its missing name, so its places still match the names.
    ResolveSpriteStates(element, fake.Lookup());

    EXPECT_EQ(element.sprites, (std::vector<qelSprite*>{fake.Get(0), fake.Get(2)}));
    EXPECT_EQ(element.sprites_over, (std::vector<qelSprite*>{fake.Get(3), nullptr}));
    EXPECT_TRUE(element.sprites_error.empty());
    EXPECT_EQ(element.icon_sprite, fake.Get(5));
    EXPECT_EQ(element.drop_sprite, fake.Get(6));
    EXPECT_EQ(element.mask_sprite, fake.Get(7));
    // Resolving also starts the current angle and position from the rotate and position of the
    // description.
    EXPECT_FLOAT_EQ(element.current_angle, 0.5f);
    EXPECT_EQ(element.current_position, qelVector(3.0f, 4.0f));

    struct Case {
        int state;
        int press;
        qelSprite* shown;
    } cases[] = {
        {1, kPressNormal, fake.Get(2)},   // the third name moved up into place 1
        {0, kPressHover, fake.Get(3)},    //
        {1, kPressHover, nullptr},        // a name of the hover list that named nothing
        {1, kPressPressed, fake.Get(2)},  // no entry for state 1: the "States" sprite instead
        {0, kPressHeld, fake.Get(4)},     //
        {1, kPressFinished, fake.Get(2)}, //
        {0, kPressError, fake.Get(0)},    //
        {0, kPressHidden, nullptr},       //
        {5, kPressNormal, fake.Get(0)},   // beyond the "States" sprites: back to state 0
        {-2, kPressNormal, fake.Get(0)},  //
    };
    // A list for the pointer state is used when it has an entry for current_state, even a null
    // one: hover in state 1 shows nothing. Without an entry the States sprite steps in: the press
    // list has one entry, so pressed in state 1 shows c.
    for (const Case& c : cases) {
        // The state has to be set anew for each case, because the call below may change it.
        element.current_state = c.state;
        EXPECT_EQ(SpriteStatesDisplaySprite(element, c.press), c.shown) << c.state << " " << c.press;
    }
    element.current_state = 5;
    // The lookup is not read-only: a state beyond the States sprites is written back as 0 on the
    // element itself.
    SpriteStatesDisplaySprite(element, kPressNormal);
    EXPECT_EQ(element.current_state, 0);

    // Resolving again starts the lists afresh; names that all name nothing leave nothing to draw.
    element.States = {"missing"};
    ResolveSpriteStates(element, fake.Lookup());
    EXPECT_TRUE(element.sprites.empty());
    // The hover list still has a sprite for state 0, but an element without any States sprite
    // shows nothing in whatever pointer state it is.
    EXPECT_EQ(SpriteStatesDisplaySprite(element, kPressHover), nullptr);
    // A default-constructed lookup behaves like one that finds no name. The icon found before is
    // cleared, and the hover list keeps its two places, both null.
    ResolveSpriteStates(element, TSpriteLookup{});
    EXPECT_EQ(element.icon_sprite, nullptr);
    EXPECT_EQ(element.sprites_over, (std::vector<qelSprite*>{nullptr, nullptr}));
}

TEST(SpriteGroupsTest, ElementNumbersAndListAccess) {
    struct Case {
        const char* text;
        std::vector<int> numbers;
    } cases[] = {{"3|7", {3, 7}}, {"", {}}, {"12", {12}}, {" 4| -1", {4, -1}}};
    // Numbers are separated by a bar, and blanks before a number as well as a minus sign are
    // accepted: " 4| -1" gives 4 and -1.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseElementNumbers(c.text), c.numbers) << c.text;
    }
    std::vector<TSpriteStates> list(2);
    EXPECT_EQ(GetSpriteStatesCount(list), 2);
    // The result points into the vector itself, so it is valid only until the vector is resized.
    EXPECT_EQ(TSpriteStatesVectorAt(list, 1), &list[1]);
    // The index equal to the size is the first one refused; negative indexes are refused in the
    // same way, with nullptr instead of an access outside the list.
    EXPECT_EQ(TSpriteStatesVectorAt(list, 2), nullptr);
    EXPECT_EQ(TSpriteStatesVectorAt(list, -1), nullptr);
}

} // namespace
