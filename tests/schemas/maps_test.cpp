// Global maps, rooms, the map decoration by level and level sprites through their declarations.
#include "schemas/maps.h"
#include "schemas/schema_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using schema_text::ExpectRoundTrip;
using schema_text::Load;
using schema_text::Save;

// The item name "tranisition" is the spelling the writer uses, so it must not be corrected here.
// The second location entry gives only the three numbers that start at -1; without them the record
// would keep them and they would appear in the written text but not in this one.
const char* const kRoomXml = R"(<Room>
  <room_id>2</room_id>
  <transitions size="1"><tranisition><particle>arrow_fx</particle><position><x>40</x><y>50</y></position>
    <click_radius>25</click_radius><dst_room>3</dst_room></tranisition></transitions>
  <back_sprite>room2_back</back_sprite>
  <location size="2">
    <sub><name>mill</name><sub_location>4</sub_location><start_game>1</start_game><n>5</n>
      <state_general><sprite>mill_on</sprite><font>big</font></state_general>
      <state_inactive><sprite>mill_off</sprite></state_inactive>
      <position><x>300</x><y>200</y></position><rect><left>1</left><top>2</top><right>3</right><bottom>4</bottom></rect>
      <finish_text>MILL_DONE</finish_text>
      <transition><dst_room>-1</dst_room><sprite_select>sel</sprite_select></transition><is_match3>1</is_match3></sub>
    <sub><sub_location>-1</sub_location><start_game>-1</start_game><n>-1</n></sub>
  </location>
</Room>)";

// The background positions repeat the initial -1000, -1000. Each is the last element of its entry,
// so if left out it would keep that value, which is not empty, and be written anyway.
const char* const kAdvancedXml = R"(<Global_Map_Desc>
  <BackGrounds size="2"><element><min_level>0</min_level><max_level>2</max_level><back_spt>map_a</back_spt>
    <pos><x>-1000</x><y>-1000</y></pos></element>
    <element><min_level>3</min_level><max_level>9</max_level><back_spt>map_b</back_spt>
    <pos><x>-1000</x><y>-1000</y></pos></element></BackGrounds>
  <Arrow_Pos size="1"><element><min_level>0</min_level><max_level>9</max_level><pos><x>12</x><y>34</y></pos>
    </element></Arrow_Pos>
  <Movies size="1"><element><min_level>1</min_level><max_level>1</max_level><pos><x>-1000</x><y>-1000</y></pos>
    <text>intro_movie</text></element></Movies>
</Global_Map_Desc>)";

const char* const kLevelSpritesXml = R"(<map_level_sprites><map_level_sprites_array size="2">
  <level_sprite><spt_name>lvl1</spt_name><coord><x>10</x><y>20</y></coord></level_sprite>
  <level_sprite><spt_name>lvl2</spt_name><coord><x>30.5</x><y>40</y></coord></level_sprite>
</map_level_sprites_array></map_level_sprites>)";

TEST(MapFilesTest, RoomsMapsDecorationAndLevelSpritesRoundTrip) {
    {
        // Each block has its own pair of records, so no map is read into a record that an earlier
        // one has filled.
        TGlobalMapDesc first, second;
        ExpectRoundTrip<TGlobalMapDesc>("Room", kRoomXml, first, second);
        ASSERT_EQ(first.location.size(), 2u);
        EXPECT_EQ(first.location[0].state_general.font, "big");
        EXPECT_EQ(first.transitions.at(0).dst_room, 3);
    }
    {
        // Reuses the room as the single item of a Rooms list, so the nested record is covered
        // without a second copy of its text.
        std::string xml = std::string("<map><Rooms size=\"1\">") + kRoomXml + "</Rooms></map>";
        // Gives the room the lower-case name of a list item, for its opening and its closing tag.
        // The closing bracket in the search text keeps "<Rooms" and "</Rooms>" from matching, and
        // since old and new text have the same length, the first replacement does not move the
        // second.
        xml.replace(xml.find("<Room>"), 6, "<room>").replace(xml.find("</Room>"), 7, "</room>");
        TGlobalRoomDesc first, second;
        ExpectRoundTrip<TGlobalRoomDesc>("map", xml, first, second);
        EXPECT_EQ(first.Rooms.at(0).room_id, 2);
    }
    {
        TGlobalMapAdvanced first, second;
        ExpectRoundTrip<TGlobalMapAdvanced>("Global_Map_Desc", kAdvancedXml, first, second);
        // The XML has no Level_Text element, and a list that is left out ends up empty without
        // failing the map.
        EXPECT_TRUE(first.Level_Text.empty());
        EXPECT_EQ(first.BackGrounds.at(1).back_spt, "map_b");
    }
    {
        TMapLevelSprites first, second;
        ExpectRoundTrip<TMapLevelSprites>("map_level_sprites", kLevelSpritesXml, first, second);
        EXPECT_EQ(first.map_level_sprites_array.at(1).coord, qelVector(30.5f, 40.0f));
        // sprite is not part of the binding, which covers only spt_name and coord, so reading
        // leaves the pointer null.
        EXPECT_EQ(first.map_level_sprites_array.at(1).sprite, nullptr);
    }
}

TEST(MapFilesTest, TransitionItemsAreWrittenWithTheFilesSpellingAndReadUnderAnyName) {
    TGlobalMapDesc room;
    // The item is deliberately named "transition" here: the list reader goes by position and does
    // not check the names of the items.
    ASSERT_TRUE(Load("<Room><transitions size=\"1\"><transition><dst_room>5</dst_room></transition>"
                     "</transitions></Room>",
                     "Room", room));
    ASSERT_EQ(room.transitions.size(), 1u);
    EXPECT_EQ(room.transitions[0].dst_room, 5);
    // The item comes out under the binding's own name, whatever it was called when it was read.
    // dst_room is the only member with something to write, as the other five are empty, which is
    // why the searched text can contain the complete item.
    EXPECT_NE(Save(room, "Room").find("<tranisition><dst_room>5</dst_room></tranisition>"),
              std::string::npos);
}

TEST(MapFilesTest, AnElementWithoutItsLevelsFailsItsListAndTheMap) {
    // The arrow position without its "min_level" fails its list and the map; the lists after it keep their
    // values.
    TGlobalMapAdvanced desc;
    // Two entries set beforehand, against one in the XML: a size of 2 afterwards means that the
    // list was not touched.
    desc.Level_Text.resize(2);
    EXPECT_FALSE(
        Load("<Global_Map_Desc><BackGrounds size=\"1\"><element><min_level>0</min_level><max_level>2"
             "</max_level></element></BackGrounds><Arrow_Pos size=\"1\"><element><max_level>3</max_level>"
             "</element></Arrow_Pos><Level_Text size=\"1\"><element><min_level>0</min_level><max_level>1"
             "</max_level><text>t</text></element></Level_Text></Global_Map_Desc>",
             "Global_Map_Desc", desc));
    // Its entry has only the two levels, which are the required members, so this list reads
    // successfully and is kept although the map as a whole fails.
    EXPECT_EQ(desc.BackGrounds.size(), 1u);
    // The entry's max_level was there, but the list is dropped together with its failing entry.
    EXPECT_TRUE(desc.Arrow_Pos.empty());
    EXPECT_EQ(desc.Level_Text.size(), 2u);
    EXPECT_TRUE(desc.Movies.empty());

    // The level sprites' list and both members of an entry are required.
    TMapLevelSprites sprites;
    // A root without any child already fails, because the list is required; an empty list would
    // have to be written out with a size of 0.
    EXPECT_FALSE(Load("<map_level_sprites/>", "map_level_sprites", sprites));
    // This entry has its name but no coord, and the failure passes from the entry through the list
    // to the whole record.
    EXPECT_FALSE(Load("<map_level_sprites><map_level_sprites_array size=\"1\"><level_sprite><spt_name>a"
                      "</spt_name></level_sprite></map_level_sprites_array></map_level_sprites>",
                      "map_level_sprites", sprites));
}

} // namespace
