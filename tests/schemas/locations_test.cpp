// Location descriptions: the "main.xml" and prompt files through their declarations, the lookups by
// number and the lookup of a game's parameter strings.
#include "schemas/game_param_strings.h"
#include "schemas/locations.h"
#include "schemas/schema_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using schema_text::ExpectRoundTrip;
using schema_text::Load;

// The elements follow the order of the declarations, which the reader depends on. Optional members
// with a non-empty initial value are spelled out even where they only repeat it: without the
// game_time at the end of the second game, the record would keep its initial 10 and the writer
// would emit an element that this text does not have. A new optional member that starts non-empty
// has to be added here for the same reason.
const char* const kLocationXml = R"(<Location_Desc>
  <TechName>harbour</TechName>
  <Resources>data/Maps/harbour/main.res</Resources>
  <LevelSpritesPath>data/Maps/harbour/levels.xml</LevelSpritesPath>
  <MusicArray size="2"><action>harbour_theme</action><action>harbour_night</action></MusicArray>
  <PauseMusicArray size="2"><param>2.5</param><param>0</param></PauseMusicArray>
  <Players_Desc_Blocks size="2">
    <block>
      <Name>keeper</Name><player_index>0</player_index><global_map>data/Maps/harbour/map.xml</global_map>
      <Promts>data/Maps/harbour/promts.xml</Promts><game_time>120</game_time>
      <comics size="1"><action>comic_start</action></comics>
      <splash_title>HARBOUR_TITLE</splash_title><splash_time>3</splash_time>
      <Default_SubLocation>1</Default_SubLocation><start_game>2</start_game>
    </block>
    <block><Name>sailor</Name><player_index>1</player_index></block>
  </Players_Desc_Blocks>
  <Location size="2">
    <SubLocation>
      <n>1</n><enable_default>1</enable_default>
      <enable_work_dependes size="1"><action>subloc 0 game 3</action></enable_work_dependes>
      <Games size="2">
        <Game>
          <n>1</n><starting_default_game_n>-1</starting_default_game_n><return_to_game_n>-1</return_to_game_n>
          <time_wait_end>1.5</time_wait_end><Location>1</Location><unique_name>pier</unique_name>
          <sub_game_translate>-1</sub_game_translate><title_game>PIER</title_game>
          <path>data/Maps/harbour/Subs/Sub1/game1.xml</path>
          <back_width>1400</back_width><back_height>768</back_height>
          <mask_exit_pos><x>10</x><y>20</y></mask_exit_pos>
          <Backgrounds size="1"><action>pier_back</action></Backgrounds>
          <SoundsBack><sounds size="1"><sound><name>waves</name><loop>1</loop></sound></sounds></SoundsBack>
          <game_time>10</game_time>
          <game_params size="2"><action>finds:12</action><action>bonus:2</action></game_params>
          <game_capiton>Pier</game_capiton>
          <subgames size="1">
            <subgame>
              <clk_object>chest</clk_object><game>2</game><sublocation>1</sublocation><state>1</state>
              <mini_window>1</mini_window>
              <sub_game_block><back_spt>mini_back</back_spt><window_pos><x>100</x><y>80</y></window_pos>
                <category_mutex>3</category_mutex></sub_game_block>
              <activated_objects size="1"><object><type>chest_lid</type><game_n>-1</game_n>
                <special_iter>-1</special_iter></object></activated_objects>
            </subgame>
          </subgames>
          <find_open_objects size="1"><block><find>key</find><open>door</open>
            <dlg_pos><x>5</x><y>6</y></dlg_pos></block></find_open_objects>
          <inventory_finish><image>medal</image><list size="2"><action>medal</action><action>rope</action></list>
            <title_text>GOT_IT</title_text></inventory_finish>
          <activated_objects size="1"><object><type>gate</type><game_n>2</game_n><special_iter>3</special_iter>
            </object></activated_objects>
          <exit_pos><x>900</x><y>700</y></exit_pos><disable_hint>1</disable_hint>
        </Game>
        <Game>
          <n>2</n><starting_default_game_n>-1</starting_default_game_n><return_to_game_n>1</return_to_game_n>
          <sub_game>1</sub_game><sub_game_translate>-1</sub_game_translate>
          <path>data/Maps/harbour/chest.xml</path><back_width>1024</back_width><back_height>768</back_height>
          <game_type>17</game_type><game_time>10</game_time>
        </Game>
      </Games>
    </SubLocation>
    <SubLocation><n>2</n><player_index>1</player_index><enable_default>1</enable_default>
      <enable_dependes size="1"><param>1</param></enable_dependes><game_data>extra</game_data></SubLocation>
  </Location>
</Location_Desc>)";

// All four members of a prompt are required, so both entries are complete. The first position
// equals the initial 50, 50; the second differs, with a fraction in y, so it can only come from
// the XML.
const char* const kPromtsXml = R"(<Promts size="2">
  <promt><token>door_locked</token><caption>DOOR</caption><text>DOOR_LOCKED</text>
    <position><x>50</x><y>50</y></position></promt>
  <promt><token>need_key</token><caption>KEY</caption><text>NEED_KEY</text>
    <position><x>300</x><y>120.5</y></position></promt>
</Promts>)";

TEST(LocationFilesTest, MainFileRoundTripsAndIsReadByAnyRootName) {
    TLocation first, second;
    // A null root name stands for any root, so the Location_Desc element is accepted without being
    // named; other tests load the same record from differently named roots.
    ExpectRoundTrip<TLocation>(nullptr, kLocationXml, first, second);
    ASSERT_EQ(first.Location.size(), 2u);
    // A reference into first, used for the checks below; first must not be changed while it is in
    // use.
    const TGame& pier = first.Location[0].Games[0];
    EXPECT_FLOAT_EQ(pier.back_width, 1400.0f);
    // This is the game's own Location member, a value set to 1 in the XML, not the list of
    // sub-locations that has the same name in TLocation.
    EXPECT_TRUE(pier.Location);
    EXPECT_EQ(pier.SoundsBack.sounds.at(0).name, "waves");
    EXPECT_EQ(pier.subgames.at(0).sub_game_block.category_mutex, 3);
    // The extra parentheses keep the comma of the braced list from being taken as a separator
    // between macro arguments.
    EXPECT_EQ(pier.inventory_finish.list, (std::vector<std::string>{"medal", "rope"}));
    EXPECT_EQ(first.Location[1].enable_dependes, std::vector<int>{1});
    EXPECT_FLOAT_EQ(first.PauseMusicArray.at(0), 2.5f);
}

TEST(LocationFilesTest, PromptListIsABareListUnderItsRoot) {
    std::vector<TPromt> first, second;
    // The vector itself is the record here: the root carries the size attribute and the prompts
    // are its direct children, with no wrapping struct.
    ExpectRoundTrip<std::vector<TPromt>>("Promts", kPromtsXml, first, second);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].position, qelVector(300.0f, 120.5f));
}

TEST(LocationFilesTest, RequiredMembersFailTheirRecordAndTheListsAboveIt) {
    // A game without its picture size fails, and with it the sub-location's optional game list, which
    // keeps its empty value, and the sub-location itself: the members after the list keep their values.
    TSubLocation sub;
    // A value set beforehand shows whether the reader gets as far as game_data, for which the XML
    // offers a different text.
    sub.game_data = "before";
    EXPECT_FALSE(Load("<SubLocation><n>4</n><Games size=\"1\"><Game><n>1</n><starting_default_game_n>-1"
                      "</starting_default_game_n><return_to_game_n>-1</return_to_game_n><path>p.xml</path>"
                      "</Game></Games><game_data>kept?</game_data></SubLocation>",
                      nullptr, sub));
    // n precedes the failing list and keeps the value that was read, so a failed read leaves the
    // record partly filled. A caller has to look at the result before using it.
    EXPECT_EQ(sub.n, 4);
    // The game in the list did get its n and path, but the list is handed over only when all of it
    // has been read, so nothing of it reaches the sub-location.
    EXPECT_TRUE(sub.Games.empty());
    EXPECT_EQ(sub.game_data, "before");

    // A location without player blocks fails to read.
    TLocation location;
    // The other three required members are present, with Location as an empty list, so the missing
    // Players_Desc_Blocks is what makes this fail.
    EXPECT_FALSE(Load("<L><TechName>t</TechName><Resources>r</Resources><Location size=\"0\"/></L>", nullptr,
                      location));

    // "inventory_finish" without its required "list" fails the game: the member keeps its empty value and
    // every later member of the game keeps its value.
    TGame game;
    game.disable_hint = true;
    // back_width and back_height are given, so all six required members are read and the first
    // failure comes from inventory_finish. An optional member may be absent, but once its element
    // is there it has to be complete.
    EXPECT_FALSE(
        Load("<Game><n>1</n><starting_default_game_n>-1</starting_default_game_n><return_to_game_n>-1"
             "</return_to_game_n><path>p</path><back_width>800</back_width><back_height>600"
             "</back_height><inventory_finish><image>medal</image></inventory_finish>"
             "<kill_inventory><list size=\"1\"><action>rope</action></list></kill_inventory>"
             "<disable_hint>1</disable_hint></Game>",
             nullptr, game));
    // The image was read before the missing list was noticed, yet it does not show, because the
    // nested record is dropped as a whole.
    EXPECT_EQ(game.inventory_finish.image, "");
    // The XML holds a valid kill_inventory with one entry after the failing element; the empty
    // list shows that reading stopped before it.
    EXPECT_TRUE(game.kill_inventory.list.empty());
    EXPECT_TRUE(game.disable_hint);
    // Members ahead of the failure keep what was read from the XML.
    EXPECT_FLOAT_EQ(game.back_width, 800.0f);
}

TEST(LocationFilesTest, LookupsReturnTheFirstMatchOrNull) {
    TLocation location;
    ASSERT_TRUE(Load(kLocationXml, nullptr, location));
    // Adds a second block with player_index 0, so that a lookup has two candidates. Passing an
    // element of the vector to its own push_back is allowed by the standard, even when the vector
    // has to grow.
    location.Players_Desc_Blocks.push_back(location.Players_Desc_Blocks[0]);
    // The copy equals the first block in everything else, so the name is what tells the two apart.
    location.Players_Desc_Blocks.back().Name = "second keeper";

    ASSERT_NE(location.FindPlayerBlock(0), nullptr);
    EXPECT_EQ(location.FindPlayerBlock(0)->Name, "keeper");
    EXPECT_EQ(location.FindPlayerBlock(1)->Name, "sailor");
    EXPECT_EQ(location.FindPlayerBlock(2), nullptr);
    // Looking up through a const reference picks the const overload, while the call on sub below
    // uses the one that returns a modifiable pointer.
    const TLocation& constLocation = location;
    ASSERT_NE(constLocation.FindSubLocation(2), nullptr);
    EXPECT_EQ(constLocation.FindSubLocation(2)->game_data, "extra");
    EXPECT_EQ(location.FindSubLocation(-1), nullptr);
    // FindGame searches only the sub-location it is called on, so the game number 2 below means
    // the second game of sub-location 1.
    TSubLocation* sub = location.FindSubLocation(1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->FindGame(2)->game_type, 17);
    EXPECT_EQ(sub->FindGame(3), nullptr);
}

TEST(GameParamStringsTest, FirstEntryContainingTheKeyGivesTheRestAfterItsColon) {
    // The key is searched for as plain text anywhere in an entry, not compared with a whole name,
    // and the first entry that contains it decides. So "time" finds "max_time:30" and gives "30"
    // although "time:5" follows, and "bonus" finds "bonus_artefact:3". Where one key is part of
    // another, the order of the entries matters: with "bonus:5" in front, "bonus" would give "5".
    struct Case {
        std::vector<std::string> params;
        const char* key;
        const char* value;
    } cases[] = {
        {{"finds:12", "bonus:2"}, "bonus", "2"},
        {{"bonus_artefact:3", "bonus:5"}, "bonus", "3"},
        {{"bonus:5", "bonus_artefact:3"}, "bonus_artefact", "3"},
        {{"finds", "finds:7"}, "finds", ""},
        {{"finds:7"}, "time", ""},
        {{}, "finds", ""},
        {{"count:4"}, "count", "4"},
        {{"time: 1.5 sec"}, "time", " 1.5 sec"},
        {{"a:b:c"}, "a", "b:c"},
        {{"x:1 key_y:2"}, "key_y", "2"},
        {{"mode:key:3"}, "key", "3"},
        {{"max_time:30", "time:5"}, "time", "30"},
        {{"prefix key"}, "key", ""},
        {{"key:"}, "key", ""},
    };
    // The value starts after the first colon behind the key and runs to the end of the entry: "x:1
    // key_y:2" gives "2" for "key_y", not "1", "a:b:c" gives "b:c", and spaces are kept. An entry
    // that contains the key but no colon ends the search with an empty text, so {"finds",
    // "finds:7"} does not give "7". The caller cannot tell this from a key that is absent.
    for (const auto& c : cases) {
        EXPECT_EQ(GetGameParamValue(c.params, c.key), c.value)
            << c.key << " in " << testing::PrintToString(c.params);
    }
}

} // namespace
