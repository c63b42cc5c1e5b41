// Scene layouts, scene lists and object descriptions through their declarations.
#include "schemas/scene_layout.h"
#include "schemas/scene_objects.h"
#include "schemas/schema_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using schema_text::ExpectRoundTrip;
using schema_text::Load;
using schema_text::Save;

// Checks scene layouts, animation and particle lists, and object descriptions against their XML
// form. The constants are written as the writer would print them, apart from layout whitespace,
// because a round trip compares the written text with them. The first two tests run these through
// ExpectRoundTrip and spot-check the values read. The last two use short texts to show which child
// names are accepted, which members are required and what a failed read leaves behind.
const char* const kSceneXml = R"(<Scene>
  <fields size="2">
    <field><index>0</index><rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>
      <objects size="2">
        <object><name>lamp</name><click_type>2</click_type><layer>3</layer>
          <position><x>100.5</x><y>200</y></position><rotation>0.25</rotation><hide>0</hide><type>0</type>
          <receiver_mutex>4</receiver_mutex><bonus_score>50</bonus_score><inventory_obj>oil</inventory_obj>
          <current_state>1</current_state></object>
        <object><name>bird</name><loop>1</loop><position><x>5</x><y>6</y></position><rotation>0</rotation>
          <hide>1</hide><type>1</type><anim_idle>2</anim_idle><anim_begin>0.5</anim_begin>
          <time_secret_last>1.25</time_secret_last><manual_render>1</manual_render><disable>1</disable></object>
      </objects></field>
    <field><index>1</index><rect><left>10</left><top>20</top><right>30</right><bottom>40</bottom></rect></field>
  </fields>
</Scene>)";

// The item has the same required position, rotation, hide and type as an object placed in a scene,
// but sits in a list directly under the root.
const char* const kAnimationsXml = R"(<Animations><Objects size="1">
  <object><name>smoke</name><loop>1</loop><position><x>1</x><y>2</y></position><rotation>0</rotation>
    <hide>0</hide><type>1</type><anim_begin>3</anim_begin><under_gui>1</under_gui></object>
</Objects></Animations>)";

// There is no middle_layer, and the second instance has no position or sound. Both must load
// without them and must not gain them when written.
const char* const kParticlesXml = R"(<ParticlesScene>
  <lower_layer size="1"><instance><name>dust</name><position><x>10</x><y>20</y></position><loop>1</loop>
    <period_time_min_limit>1</period_time_min_limit><period_time_max_limit>4</period_time_max_limit>
    <sound><name>wind</name><period>1</period><period_min>2</period_min></sound></instance></lower_layer>
  <upper_layer size="1"><instance><name>sparks</name><loop>1</loop></instance></upper_layer>
</ParticlesScene>)";

// The first state fills many members and the second only two, so the round trip shows that unused
// members are left out for each item separately. The items are named states, like their list,
// because that is the name the writer gives them.
const char* const kObjectXml = R"(<Object>
  <name>lamp</name><name_desc>LAMP</name_desc><type>lamp_type</type>
  <states size="2">
    <states><sprite>lamp_off</sprite><LightDelta><x>1</x><y>2</y></LightDelta>
      <particles_array size="1"><particle><particle>glow</particle><particle_fire_max_limit>2</particle_fire_max_limit>
        </particle></particles_array>
      <mode>Click</mode><mode_param>light_on</mode_param>
      <activated_objects size="1"><object><type>door</type><game_n>-1</game_n><special_iter>-1</special_iter>
        </object></activated_objects>
      <inventory_cast_obj>oil|match</inventory_cast_obj><iterate_notebook>2</iterate_notebook>
      <event>END_MOVIE</event><event_parameters>a|b</event_parameters></states>
    <states><sprite>lamp_on</sprite><loop_sound>1</loop_sound></states>
  </states>
  <sprite>lamp_sprite</sprite>
  <animation_descs size="1"><animation><name>idle</name><states size="1"><action>lamp_idle</action></states>
    </animation></animation_descs>
  <parts_names size="1"><action>wick</action></parts_names>
  <layer>2</layer><decor>1</decor><hide_alpha>128</hide_alpha><money>15</money><max_emotion>100</max_emotion>
  <delta_text_next_location><x>3</x><y>4</y></delta_text_next_location><sleep_tiegel>1.5</sleep_tiegel>
</Object>)";

const char* const kGlobalObjectXml = R"(<global_object><name>compass</name><name_desc>COMPASS</name_desc>
  <parts size="2"><action>needle</action><action>dial</action></parts><sprite>compass_spt</sprite>
  <desc>COMPASS_DESC</desc><scores>300</scores></global_object>)";

TEST(SceneFilesTest, LayoutsAndSceneListsRoundTrip) {
    {
        THOScene first, second;
        ExpectRoundTrip<THOScene>("Scene", kSceneXml, first, second);
        // The list size is checked fatally before operator[] is used on it.
        ASSERT_EQ(first.fields.size(), 2u);
        EXPECT_EQ(first.fields[0].objects.at(1).type, 1);
        // The second field has no objects element, so its list is empty and must not be written;
        // bottom is the last member of its rectangle.
        EXPECT_EQ(first.fields[1].rect.bottom, 40);
    }
    {
        TSceneAnimations first, second;
        ExpectRoundTrip<TSceneAnimations>("Animations", kAnimationsXml, first, second);
        EXPECT_TRUE(first.Objects.at(0).under_gui);
    }
    // The same record type is stored under two root names. The name is no part of the record: it
    // is only passed to Load and Save.
    for (const char* root : {"ParticlesScene", "MoviesScene"}) {
        std::string xml = kParticlesXml;
        // 14 is the length of "ParticlesScene". The first replace changes the opening tag, and
        // rfind then has to search the changed text: "MoviesScene" is three characters shorter, so
        // the closing tag has moved. This relies on the C++17 rule that the first call finishes
        // before the second call's arguments are evaluated.
        xml.replace(xml.find("ParticlesScene"), 14, root).replace(xml.rfind("ParticlesScene"), 14, root);
        TSceneMagicParticles first, second;
        ExpectRoundTrip<TSceneMagicParticles>(root, xml, first, second);
        EXPECT_TRUE(first.middle_layer.empty());
        EXPECT_FLOAT_EQ(first.lower_layer.at(0).sound.period_min, 2.0f);
    }
}

TEST(SceneFilesTest, DescriptionsRoundTripWithTheirStateItems) {
    THidingObjectDesc first, second;
    // A null root accepts any root name. The helper then saves under "root" and renames that
    // element to the fixture's "Object" before comparing texts.
    ExpectRoundTrip<THidingObjectDesc>(nullptr, kObjectXml, first, second);
    ASSERT_EQ(first.states.size(), 2u);
    EXPECT_EQ(first.states[0].particles_array.at(0).particle, "glow");
    EXPECT_EQ(first.states[0].activated_objects.at(0).type, "door");
    // These states are plain strings in action elements, unlike the state records directly under
    // the object.
    EXPECT_EQ(first.animation_descs.at(0).states.at(0), "lamp_idle");
    EXPECT_EQ(first.hide_alpha, 128);

    TGlobalObject global, globalAgain;
    ExpectRoundTrip<TGlobalObject>("global_object", kGlobalObjectXml, global, globalAgain);
    EXPECT_EQ(global.scores, 300);
}

TEST(SceneFilesTest, StateItemsAreReadUnderAnyNameAndWrittenWithoutTheBlank) {
    THidingObjectDesc desc;
    // The two children are named state and anything, yet both must become items: the reader goes
    // by position in the list and not by the child's name.
    ASSERT_TRUE(Load("<o><name>n</name><name_desc>d</name_desc><states size=\"2\"><state><sprite>a</sprite>"
                     "</state><anything><sprite>b</sprite></anything></states><layer>1</layer>"
                     "<hide_alpha>255</hide_alpha></o>",
                     nullptr, desc));
    ASSERT_EQ(desc.states.size(), 2u);
    EXPECT_EQ(desc.states[1].sprite, "b");
    std::string written = Save(desc, "o");
    // Whatever name an item was read under, it is written as states. The closing tag directly
    // after sprite also shows that the state's other members were left out.
    EXPECT_NE(written.find("<states size=\"2\"><states><sprite>a</sprite></states>"), std::string::npos)
        << written;
}

TEST(SceneFilesTest, RequiredMembersOfPlacedObjectsAndDescriptions) {
    // A placed object without "type" fails, and with it its field and the scene, whose list keeps its
    // value.
    THOScene scene;
    // Two default fields serve as a marker. The text below has one field, so a list that was
    // replaced would have size 1 and a cleared one size 0; only an untouched list still has 2.
    scene.fields.resize(2);
    EXPECT_FALSE(Load("<Scene><fields size=\"1\"><field><index>3</index><rect><left>1</left><top>2</top>"
                      "<right>3</right><bottom>4</bottom></rect><objects size=\"1\"><object><name>a</name>"
                      "<position><x>0</x><y>0</y></position><rotation>0</rotation><hide>0</hide></object>"
                      "</objects></field></fields></Scene>",
                      "Scene", scene));
    EXPECT_EQ(scene.fields.size(), 2u);

    THOScene empty;
    // An empty list is a valid scene as long as the fields element is there.
    ASSERT_TRUE(Load("<Scene><fields size=\"0\"/></Scene>", "Scene", empty));
    EXPECT_TRUE(empty.fields.empty());

    // An object file without "layer" or without "hide_alpha" fails to read.
    THidingObjectDesc desc;
    EXPECT_FALSE(
        Load("<o><name>n</name><name_desc>d</name_desc><hide_alpha>255</hide_alpha></o>", nullptr, desc));
    // Now layer is present and hide_alpha is not, so each of the two is shown to be required
    // without the other hiding it.
    EXPECT_FALSE(Load("<o><name>n</name><name_desc>d</name_desc><layer>1</layer></o>", nullptr, desc));
}

} // namespace
