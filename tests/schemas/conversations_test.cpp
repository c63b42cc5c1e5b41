// Conversations, hint scripts, tutorial cards, comics, balloons and the collection window: round trips
// of every root document, initial values and the hint event table.
#include "schemab_support.h"
#include "schemas/conversations.h"

#include <gtest/gtest.h>

namespace {

using schemab::ExpectRoundTrip;
using schemab::LoadText;

// These tests feed literal XML to the schema readers and check the structures that come out, along
// with two helpers that work on plain strings. One table drives the round trips through a shared
// template, while the later tests call LoadText directly to look at partial, rejected or
// incomplete input. LoadText takes the text, an expected root name or null, and the object to
// fill, and its return value tells whether the read succeeded. Every test builds its own objects,
// so none depends on another having run first.
TEST(ConversationFilesTest, EveryRootDocumentRoundTrips) {
    struct Row {
        // Each instantiation of ExpectRoundTrip has the same signature whatever its document type,
        // so a plain function pointer lets one table cover unrelated root types.
        void (*run)(const char*, const char*);
        // Null is used for the conversation row because that document accepts any root name; the
        // other rows give the exact name of their root element.
        const char* root;
        const char* xml;
    } rows[] = {
        {&ExpectRoundTrip<TPersDialogs>, nullptr,
         "<conversation><Resources>Data/Dialogs/d1.res</Resources><Click_to_continue>1</Click_to_continue>"
         "<Show_button_dialog>3</Show_button_dialog><Dialogs size=\"1\"><Dialog><Conversations size=\"2\">"
         "<Conversation><image><sprite>face</sprite><pos><x>10</x><y>20</y></pos><sound><name>hum</name>"
         "<loop>1</loop></sound></image><Particles size=\"1\"><image><sprite>sparks</sprite>"
         "<start_time>0.5</start_time></image></Particles><speech>KEY_1</speech><type>1</type>"
         "<talk_pos><x>1.5</x><y>-2</y></talk_pos><time>5</time><sound>voice</sound></Conversation>"
         "<Conversation><speech>KEY_2</speech><align>2</align><time>2</time></Conversation></Conversations>"
         "<no_black_blender>1</no_black_blender></Dialog></Dialogs><Static_Images size=\"1\"><image>"
         "<sprite>bg</sprite><draw_layer>-1</draw_layer></image></Static_Images><Static_Sound size=\"2\">"
         "<action>wind</action><action>birds</action></Static_Sound></conversation>"},
        {&ExpectRoundTrip<THintBehavior>, "hint_behavior",
         "<hint_behavior><Blocks size=\"1\"><Block><steps size=\"2\"><step><type_action>ET_TIME</type_action>"
         "<close_type>ET_OK</close_type><param1>3</param1><hint_desc><text>HINT_1</text>"
         "<range_arrow_modulations>10</range_arrow_modulations>"
         "<coeff_speed_arrow_modulations>0.1</coeff_speed_arrow_modulations></hint_desc></step><step>"
         "<type_action>ET_BUTTON_CLICK</type_action><close_type>ET_CHOICE_BTNS</close_type>"
         "<special_offline>1</special_offline><param13>x</param13></step></steps></Block></Blocks>"
         "</hint_behavior>"},
        {&ExpectRoundTrip<TTutorialDesc>, "Tutorial_Desc",
         "<Tutorial_Desc><Array size=\"2\"><tutorial><game_type>5</game_type><text_caption>Cap</text_caption>"
         "</tutorial><tutorial><game_type>-1</game_type><inventory_obj>key</inventory_obj>"
         "<anim_name>glow</anim_name></tutorial></Array></Tutorial_Desc>"},
        {&ExpectRoundTrip<THistoryCommics>, "History",
         "<History><vector size=\"2\"><action>page1</action><action>page2</action></vector></History>"},
        {&ExpectRoundTrip<TDialogHintObj>, "Desc",
         "<Desc><Resources>balloon.res</Resources><Dialog><Sprite_Back>back</Sprite_Back><first_position>"
         "<x>0</x><y>-100</y></first_position><view_position><x>0</x><y>50</y></view_position>"
         "<interpolate_coeff>2</interpolate_coeff><time_view>3.5</time_view><text_position><x>10</x>"
         "<y>10</y></text_position><width_text>200</width_text><height_text>80</height_text>"
         "<list_text size=\"1\"><action>KEY|spt</action></list_text></Dialog></Desc>"},
        {&ExpectRoundTrip<TGlobalObjectStr>, "Global_Object",
         "<Global_Object><Images size=\"1\"><image><part_name>p1</part_name><sprite>s1</sprite><pos><x>5</x>"
         "<y>6</y></pos></image></Images></Global_Object>"},
    };
    for (const Row& row : rows) {
        row.run(row.root, row.xml);
    }
}

TEST(ConversationFilesTest, RootNamesAreComparedExactly) {
    THistoryCommics history;
    // Only the case of the first letter differs, yet the load fails, and the well-formed item
    // inside is not read into the list.
    EXPECT_FALSE(LoadText("<history><vector><action>p</action></vector></history>", "History", history));
    EXPECT_TRUE(history.vector.empty());
    TDialogHintObj balloon;
    EXPECT_FALSE(LoadText("<desc><Resources>r</Resources></desc>", "Desc", balloon));
    // A conversation file takes its first element whatever its name.
    TPersDialogs dialogs;
    EXPECT_TRUE(LoadText("<Anything><Resources>r.res</Resources></Anything>", nullptr, dialogs));
    EXPECT_EQ(dialogs.Resources, "r.res");
}

// A missing member keeps its initial value only if no further element follows in its parent;
// otherwise it is reset to zero as the reader passes it.
TEST(ConversationFilesTest, LineTimeAndHintLookKeepInitialValuesOnlyAtTheEnd) {
    TPersDialog step;
    // The lists carry no size attribute here, and all three items must still be loaded.
    ASSERT_TRUE(LoadText("<Dialog><Conversations><Conversation><speech>A</speech></Conversation>"
                         "<Conversation><speech>B</speech><sound>voice</sound></Conversation>"
                         "<Conversation><time>7</time></Conversation></Conversations></Dialog>",
                         nullptr, step));
    ASSERT_EQ(step.Conversations.size(), 3u);
    // Nothing follows speech in the first line, so time keeps its initial 2.
    EXPECT_EQ(step.Conversations[0].time, 2);
    // The sound element comes after the place of time, so time was passed over with input still
    // waiting and became 0 instead of 2.
    EXPECT_EQ(step.Conversations[1].time, 0);
    EXPECT_EQ(step.Conversations[1].sound, "voice");
    EXPECT_EQ(step.Conversations[2].time, 7);

    THintBehavior script;
    ASSERT_TRUE(LoadText("<hint_behavior><Blocks><Block><steps><step><type_action>ET_TIME</type_action>"
                         "<close_type>ET_OK</close_type></step><step><type_action>ET_OK</type_action>"
                         "<close_type>ET_OK</close_type><hint_desc><text>T</text><global>1</global>"
                         "</hint_desc></step></steps></Block></Blocks></hint_behavior>",
                         "hint_behavior", script));
    const auto& steps = script.Blocks.at(0).steps;
    ASSERT_EQ(steps.size(), 2u);
    // The first step has no hint_desc at all, so both modulation members keep their initial 10 and
    // 0.1.
    EXPECT_FLOAT_EQ(steps[0].hint_desc.range_arrow_modulations, 10.0f);
    EXPECT_FLOAT_EQ(steps[0].hint_desc.coeff_speed_arrow_modulations, 0.1f);
    // "global" follows both modulation members, so they were skipped while elements followed.
    EXPECT_FLOAT_EQ(steps[1].hint_desc.range_arrow_modulations, 0.0f);
    EXPECT_FLOAT_EQ(steps[1].hint_desc.coeff_speed_arrow_modulations, 0.0f);
    EXPECT_TRUE(steps[1].hint_desc.global);
}

TEST(ConversationFilesTest, RequiredMembersStopTheRead) {
    // A step without "close_type" fails; the failing item is still kept in its list.
    TBlockHint block;
    // The missing member sits two levels down, and its failure passes up through the steps list to
    // the result for the whole block.
    EXPECT_FALSE(LoadText("<Block><steps><step><type_action>ET_OK</type_action></step></steps></Block>",
                          nullptr, block));
    TDialogHintObj balloon;
    EXPECT_FALSE(
        LoadText("<Desc><Resources>r</Resources><Dialog><Sprite_Back>b</Sprite_Back></Dialog></Desc>", "Desc",
                 balloon));
    // A failed load is not rolled back: Resources was read before Dialog failed and keeps its
    // value. Callers must therefore check the result before using the object.
    EXPECT_EQ(balloon.Resources, "r");
    // Sprite_Back is present in the XML, but Dialog fails as a whole and the value does not reach
    // the balloon.
    EXPECT_TRUE(balloon.Dialog.Sprite_Back.empty());
}

// Lookup is case-sensitive and does no trimming, so "et_time" and "ET_TIME " both give -1, as does
// an empty name. The ET_ prefix belongs to some names only: "FIND_OBJ" gives 13, while
// "ET_FIND_OBJ" is unknown.
TEST(ConversationFilesTest, HintEventTypesByExactName) {
    struct Case {
        const char* name;
        int type;
    } cases[] = {{"ET_ACTIVE_DLG", 0}, {"ET_TIME", 2},        {"DRAG_COMBI_OBJ", 11},
                 {"FIND_OBJ", 13},     {"ET_START_GAME", 24}, {"ET_TIEGEL_DRAG", 41},
                 {"et_time", -1},      {"ET_TIME ", -1},      {"", -1},
                 {"ET_FIND_OBJ", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(HintEventTypeFromName(c.name), c.type) << c.name;
    }
    // The highest number checked above is 41, which fits 42 types numbered from 0. Adding a type
    // means updating this count, and inserting one in the middle would shift the numbers expected
    // in the table.
    EXPECT_EQ(HintEventTypeCount(), 42);
}

// Only the first bar separates, so "KEY|a|b" gives the key "KEY" and the sprite "a|b". Either side
// may be empty, and an entry without a bar is all key.
TEST(ConversationFilesTest, BalloonTextsSplitAtTheFirstBar) {
    struct Case {
        const char* entry;
        const char* key;
        const char* sprite;
        // Tells "KEY|" from "KEY": both give an empty sprite, but only the first contains a bar
        // and so sets has_sprite.
        bool hasSprite;
    } cases[] = {{"HINT_KEY", "HINT_KEY", "", false}, {"HINT_KEY|picture", "HINT_KEY", "picture", true},
                 {"KEY|a|b", "KEY", "a|b", true},     {"|picture", "", "picture", true},
                 {"KEY|", "KEY", "", true},           {"", "", "", false}};
    for (const Case& c : cases) {
        THintTextEntry entry = SplitHintText(c.entry);
        // The entry is printed on failure because the loop shares these checks among all rows, and
        // the line number alone would not show which one failed.
        EXPECT_EQ(entry.key, c.key) << c.entry;
        EXPECT_EQ(entry.sprite, c.sprite) << c.entry;
        EXPECT_EQ(entry.has_sprite, c.hasSprite) << c.entry;
    }
}

} // namespace
