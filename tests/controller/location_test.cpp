// Location loading, the location sequence, the mini-games level list and the game factory.
#include "controller_fixture.h"

#include "controller/location_loader.h"
#include "editor/scene_editor_paths.h"

#include <cstring>

namespace {

// Puts small location files into the fixture's data tree, runs them through the loader and checks
// either the filled record or the emptied one a failure leaves. The first argument of LoadLocation
// picks the path: 3 is the game's load, 2 makes the folders and layout of a new location, 0 stands
// for other modes. The later tests check the order of levels, the mini-game level list and the
// making of games by type number. The text below is the shared good record; its wrong TechName and
// capitalised Resources path show which members a load replaces.
const char* const kMainXml = R"(<AnyRoot>
  <TechName>WrongName</TechName>
  <Resources>Data/Maps/Demo/main.res</Resources>
  <Players_Desc_Blocks size="1">
    <block><Name>Anna</Name><player_index>0</player_index><Promts>data/Maps/Demo/promts.xml</Promts>
      <start_game>0</start_game></block>
  </Players_Desc_Blocks>
  <Location size="2">
    <SubLocation><n>0</n><enable_default>1</enable_default>
      <Games size="1">
        <Game><n>0</n><starting_default_game_n>-1</starting_default_game_n><return_to_game_n>-1</return_to_game_n>
          <path>data/Maps/Demo/scene.xml</path><back_width>1024</back_width><back_height>768</back_height></Game>
      </Games>
    </SubLocation>
    <SubLocation><n>1</n><enable_default>1</enable_default>
      <enable_dependes size="1"><param>0</param></enable_dependes></SubLocation>
  </Location>
</AnyRoot>)";

class LocationLoadTest : public ControllerTest {};

TEST_F(LocationLoadTest, GameLoadReadsTheRecordWithTheFolderNameAndTheDependencies) {
    WriteFile("data/Maps/Demo/main.xml", kMainXml);
    WriteFile("data/Maps/Demo/promts.xml",
              "<Promts size=\"1\"><promt><token>t</token><caption>c</caption><text>x</text>"
              "<position><x>1</x><y>2</y></position></promt></Promts>");
    TLocation location;
    ASSERT_TRUE(LoadLocation(3, "Demo", "-1", 0, &location));
    // The folder name wins over the file: kMainXml says "WrongName".
    EXPECT_EQ(location.TechName, "Demo");
    EXPECT_EQ(location.Resources, "Data/Maps/Demo/main.res");
    ASSERT_EQ(location.Location.size(), 2u);
    EXPECT_TRUE(location.Location[0].enable_default);
    // The file sets enable_default to 1 for both sub-locations, but number 1 also lists a
    // dependency on 0, so the load turns it off and marks the dependency with state 1.
    EXPECT_FALSE(location.Location[1].enable_default);
    EXPECT_EQ(location.Location[1].dependency_state, 1);
    ASSERT_EQ(location.Location[0].Games.size(), 1u);
    EXPECT_EQ(location.Location[0].Games[0].file_name, "data/Maps/Demo/scene.xml");
    // The file has no game_time, so the 10 is a value the load supplies itself.
    EXPECT_EQ(location.Location[0].Games[0].game_time, 10);
    ASSERT_EQ(location.Players_Desc_Blocks[0].promts.size(), 1u);
    EXPECT_EQ(location.Players_Desc_Blocks[0].promts[0].caption, "c");

    // Any other mode reads the record and points "Resources" at the folder's "main.res".
    TLocation plain;
    ASSERT_TRUE(LoadLocation(0, "Demo", "-1", 0, &plain));
    // The lower-case "data" tells this built path from the "Data/..." one written in the file.
    EXPECT_EQ(plain.Resources, "data/Maps/Demo/main.res");
}

TEST_F(LocationLoadTest, FailuresLeaveNothingLoaded) {
    WriteFile("data/Maps/Demo/main.xml", kMainXml);
    WriteFile("data/Maps/Demo/promts.xml",
              "<promts size=\"1\"><promt><token>t</token><caption>c</caption>"
              "<text>x</text><position><x>1</x><y>2</y></position></promt></promts>");
    TLocation location;
    // A prompts file whose root differs in case gives no prompts; the load itself succeeds.
    ASSERT_TRUE(LoadLocation(3, "Demo", "-1", 0, &location));
    EXPECT_TRUE(location.Players_Desc_Blocks[0].promts.empty());

    struct Case {
        const char* name;
        const char* subText;
        bool withRecord;
    };
    const Case cases[] = {
        {"Missing", "-1", true}, // no "main.xml": failure, not an empty location
        {"../Demo", "-1", true}, // names that leave the locations folder are refused
        {"Demo/..", "-1", true}, {"", "-1", true},
        {"Demo", "-1", false}, // the game's load needs a record to fill
        {"Demo", "7", true},   // no sub-location 7 and not "-1"
    };
    for (const Case& c : cases) {
        // A failed row empties the record, so it is filled again before the next call; without
        // this the check below could not tell a cleared list from one that was empty already.
        location.Location.assign(1, TSubLocation{});
        EXPECT_FALSE(LoadLocation(3, c.name, c.subText, 0, c.withRecord ? &location : nullptr)) << c.name;
        // With a record passed, a failure must clear it. In the row without one the loader gets
        // nullptr and cannot reach this variable, so the seeded sub-location stays and empty() is
        // false, like withRecord.
        EXPECT_EQ(location.Location.empty(), c.withRecord) << c.name;
    }
    // One game of a sub-location: a game number it lacks is a failure.
    EXPECT_FALSE(LoadLocation(3, "Demo", "0", 5, &location));
}

TEST_F(LocationLoadTest, ADamagedMainFileFailsTheLoad) {
    std::string noResources = kMainXml;
    // The erased length is that of the literal, counted from the two leading spaces to the line
    // break, so it must match the line in kMainXml exactly or the cut would damage its neighbours
    // too.
    noResources.erase(noResources.find("  <Resources>"),
                      std::strlen("  <Resources>Data/Maps/Demo/main.res</Resources>\n"));
    std::string deep = kMainXml;
    std::string nest;
    // The tags are never closed, so the text is both very deep and malformed. A parser that
    // recursed once for every tag could run out of stack here instead of returning a failure.
    for (int i = 0; i < 100000; ++i)
        nest += "<x>";
    deep.insert(deep.find("</AnyRoot>"), nest);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a required member missing", noResources},
        {"cut off half way", std::string(kMainXml, std::strlen(kMainXml) / 2)},
        {"nested 100,000 deep", deep},
        {"ends inside a multi-byte sequence", "<?xml><AnyRoot>\xF0"},
    };
    for (const auto& c : cases) {
        WriteFile("data/Maps/Demo/main.xml", c.text);
        // Mode 2 accepts a location without "main.xml" and starts from an empty record, but a file
        // that is there and cannot be read must fail in this mode as well.
        for (int mode : {3, 0, 2}) {
            TLocation location;
            location.Location.assign(1, TSubLocation{});
            EXPECT_FALSE(LoadLocation(mode, "Demo", "0", 0, &location)) << c.name << ", mode " << mode;
            EXPECT_TRUE(location.Location.empty()) << c.name;
        }
    }
    // The same file whole loads.
    WriteFile("data/Maps/Demo/main.xml", kMainXml);
    TLocation location;
    EXPECT_TRUE(LoadLocation(3, "Demo", "-1", 0, &location));
}

TEST_F(LocationLoadTest, NewLocationRefusesNamesThatLeaveItsFolder) {
    WriteFile("data/Maps/Demo/main.xml", kMainXml);
    const fs::path edited = EditorDataRoot();
    // An empty root would turn edited / "data" into a relative path, and the checks below would
    // look in the wrong folder.
    ASSERT_FALSE(edited.empty());
    // Pairs of location name and sub-location text. Since both become parts of a path, either one
    // alone is enough for a refusal: separators of both kinds, "..", a trailing dot, an empty text
    // or 65 characters.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"..", "0"},
        {"../Demo", "0"},
        {"Demo/..", "0"},
        {"/tmp/x", "0"},
        {"a\\b", "0"},
        {"", "0"},
        {"Demo", ""},
        {"Demo", ".."},
        {"Demo", "0/../.."},
        {"Demo", "0\\.."},
        {"Demo", "/"},
        {"Demo.", "0"},
        {std::string(65, 'a'), "0"},
        {"Demo", std::string(65, '1')},
    };
    for (const auto& [name, sub] : cases) {
        SCOPED_TRACE(name + " | " + sub);
        TLocation location;
        location.Location.assign(1, TSubLocation{});
        EXPECT_FALSE(LoadLocation(2, name, sub, 0, &location));
        EXPECT_TRUE(location.Location.empty());
        // Mode 2 creates folders, so the refusal has to come before the first of them is made. The
        // "main.xml" written above lies outside this root and does not disturb the check.
        EXPECT_FALSE(fs::exists(edited / "data"));
    }
    // A negative game number names no layout file.
    EXPECT_FALSE(LoadLocation(2, "Demo", "0", -1, nullptr));
    EXPECT_FALSE(fs::exists(edited / "data"));
}

TEST_F(LocationLoadTest, NewLocationIsWrittenUnderTheUsersCopyOfTheData) {
    WriteFile("data/Maps/Demo/main.xml", kMainXml);
    // Mode 2 also writes the global map path into the current location's player blocks; one block
    // is needed here for that to be seen.
    g_PlayState.currentLocation.Players_Desc_Blocks.assign(1, TPlayerBlockDesc{});
    TLocation location;
    ASSERT_TRUE(LoadLocation(2, "Demo", "2", 3, &location));
    const fs::path folder = EditorDataRoot() / "data/Maps/Demo";
    // "Sub2" and "sub2" are both expected: on a case-sensitive file system they are two folders,
    // and the layout file lies in the lower-case one.
    for (const char* expected : {"Subs", "Subs/Sub2", "Dialogs", "Subs/sub2/game3.xml"})
        EXPECT_TRUE(fs::exists(folder / expected)) << expected;
    EXPECT_EQ(location.TechName, "Demo");
    EXPECT_EQ(location.Resources, "data/Maps/Demo/main.res");
    // The two sub-locations come from "main.xml"; making folders for number 2 adds none to the
    // record.
    ASSERT_EQ(location.Location.size(), 2u);
    ASSERT_EQ(location.Players_Desc_Blocks.size(), 1u);
    EXPECT_EQ(location.Players_Desc_Blocks[0].global_map, "data/Maps/Demo/Global_Map.xml");
    EXPECT_EQ(g_PlayState.currentLocation.Players_Desc_Blocks[0].global_map, "data/Maps/Demo/Global_Map.xml");

    // A location that has no "main.xml" yet starts from an empty record.
    TLocation fresh;
    ASSERT_TRUE(LoadLocation(2, "Forest", "0", 0, &fresh));
    EXPECT_TRUE(fresh.Location.empty());
    EXPECT_EQ(fresh.TechName, "Forest");
    EXPECT_TRUE(fs::exists(EditorDataRoot() / "data/Maps/Forest/Subs/sub0/game0.xml"));
}

TEST_F(LocationLoadTest, ControllerLoadOpensTheLocationResources) {
    WriteFile("data/Maps/Demo/main.xml", kMainXml);
    CGameController controller;
    // The laboratory's once is a location's: a location loaded again has it back.
    g_PlayState.currentLocation.laboratory_opened = true;
    EXPECT_TRUE(controller.LoadLocation("Demo"));
    EXPECT_NE(g_PlayState.locationResources, nullptr);
    EXPECT_EQ(g_PlayState.currentLocation.TechName, "Demo");
    EXPECT_FALSE(g_PlayState.currentLocation.laboratory_opened);
    EXPECT_FALSE(controller.LoadLocation("Nowhere"));
    // A failed load does not keep the earlier location's resources open, so code after it must
    // expect a null pointer here.
    EXPECT_EQ(g_PlayState.locationResources, nullptr);
}

TEST(LocationSequenceTest, NamesAroundAnEntry) {
    CLocationSequence sequence;
    ASSERT_TRUE(
        sequence.ParseText("<Room/><Levels><Level><name>A</name></Level><Level><mini_game>1</mini_game>"
                           "<name>B</name></Level><Level><name></name></Level><Level/>"
                           "<Level><name>C</name></Level></Levels>"));
    // Five levels are given, but the one with an empty name and the one with no members are left
    // out. Neighbours are therefore counted over the gap, and B is followed by C.
    ASSERT_EQ(sequence.Entries().size(), 3u);
    EXPECT_TRUE(sequence.Entries()[1].mini_game);
    struct Case {
        const char* name;
        const char* next;
        const char* previous;
    };
    // An empty name stands before the first entry, so its next is "A". An empty answer means
    // either the end of the list or an unknown name, and "a" is unknown because names are compared
    // with their case.
    const Case cases[] = {{"A", "B", ""}, {"B", "C", "A"}, {"C", "", "B"},
                          {"", "A", ""},  {"X", "", ""},   {"a", "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(sequence.GetNextName(c.name), c.next) << c.name;
        EXPECT_EQ(sequence.GetPreviousName(c.name), c.previous) << c.name;
    }
    std::set<std::string> names{"Z"};
    EXPECT_TRUE(sequence.CollectUpTo("B", names));
    EXPECT_EQ(names, (std::set<std::string>{"A", "B", "Z"}));
    // A name that is found adds to the set, which is why "Z" survived above. An unknown name
    // replaces the whole content with the first entry, and with no entries the set is left as it
    // was.
    EXPECT_FALSE(sequence.CollectUpTo("X", names));
    EXPECT_EQ(names, (std::set<std::string>{"A"}));
    EXPECT_EQ(sequence.First()->name, "A");
    EXPECT_EQ(sequence.Find("a"), nullptr);

    EXPECT_FALSE(sequence.ParseText("<Other/>"));
    EXPECT_TRUE(sequence.Entries().empty());
    EXPECT_EQ(sequence.GetNextName(""), "");
    std::set<std::string> untouched{"Q"};
    EXPECT_FALSE(sequence.CollectUpTo("A", untouched));
    EXPECT_EQ(untouched, std::set<std::string>{"Q"});
}

TEST_F(LocationLoadTest, SequenceLoadNeedsBothTheLevelsAndTheRooms) {
    CLocationSequence sequence;
    EXPECT_FALSE(sequence.Load(nullptr));
    EXPECT_FALSE(sequence.Load("Data/Maps/Global_Map_Locations.xml"));
    WriteFile("Data/Maps/Global_Map_Locations.xml", "<Levels><Level><name>Demo</name></Level></Levels>");
    // The levels alone are not enough: the rooms record of the same file is missing.
    EXPECT_FALSE(sequence.Load("Data/Maps/Global_Map_Locations.xml"));
    // The levels read before the failure stay in place, so a filled list is no sign that Load
    // succeeded.
    EXPECT_EQ(sequence.Entries().size(), 1u);
    WriteFile("Data/Maps/Global_Map_Locations.xml",
              "<Room/><Levels><Level><name>Demo</name></Level></Levels>");
    EXPECT_TRUE(sequence.Load("Data/Maps/Global_Map_Locations.xml"));
}

TEST(MiniGameLevelListTest, IndexesNextLevelsAndScores) {
    CMiniGameLevelList list;
    list.levels.resize(3);
    list.levels[1].flag = 1;
    list.levels[1].key = 4;
    // With true, flagged levels up to and including the asked one are not counted. Level 1 is
    // flagged, so level 2 moves from 2 to 1, and level 1 itself from 1 to 0.
    EXPECT_EQ(list.IndexOf(&list.levels[2], true), 1);
    EXPECT_EQ(list.IndexOf(&list.levels[1], true), 0);
    EXPECT_EQ(list.IndexOf(&list.levels[1], false), 1);
    EXPECT_EQ(list.IndexOf(nullptr, false), -1);
    EXPECT_EQ(list.FindNext(&list.levels[0], -1), &list.levels[1]);
    EXPECT_EQ(list.FindNext(&list.levels[0], 4), &list.levels[1]);
    EXPECT_EQ(list.FindNext(&list.levels[1], 4), nullptr);
    EXPECT_EQ(list.FindNext(&list.levels[2], -1), nullptr);
    // The vector starts with an unflagged level to show that collecting replaces the old content
    // instead of adding to it.
    std::vector<TMiniGameLevel*> flagged{&list.levels[0]};
    list.CollectFlagged(flagged);
    EXPECT_EQ(flagged, std::vector<TMiniGameLevel*>{&list.levels[1]});
    const int scores[][2] = {{-1, -1},  {0, 100},  {1, 400},  {2, 1000},
                             {3, 1600}, {4, 2500}, {5, 6000}, {6, 7700}};
    for (const auto& s : scores)
        EXPECT_EQ(CMiniGameLevelList::ScoreForRank(s[0]), s[1]) << s[0];
    // Level 2 scores as rank 2. Its position without flagged levels would be 1 and would give 400.
    EXPECT_EQ(list.ScoreForLevel(&list.levels[2]), 1000);
}

TEST_F(ControllerTest, FactoryMakesRegisteredTypesOnly) {
    // Type 3 lies inside the range but has no maker registered, and it gives the same null as
    // numbers outside the range.
    for (int type : {game_type::kNoGame, kMaxGameType + 1, -1, 3})
        EXPECT_EQ(CreateGame(type), nullptr) << type;
    EXPECT_FALSE(RegisterGameType(game_type::kNoGame, &MakeFakeGame<0>));
    EXPECT_FALSE(RegisterGameType(kMaxGameType + 1, &MakeFakeGame<0>));
    EXPECT_FALSE(RegisterGameType(-1, &MakeFakeGame<0>));
    // The upper bound is inclusive: kMaxGameType registers, one more is refused above.
    EXPECT_TRUE(RegisterGameType(kMaxGameType, &MakeFakeGame<7>));
    auto a = CreateGame(kMaxGameType);
    auto b = CreateGame(kMaxGameType);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(static_cast<FakeGame*>(a.get())->type, 7);
}

} // namespace
