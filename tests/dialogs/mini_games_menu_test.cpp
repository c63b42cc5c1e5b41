// The mini-games mode's dialogs: the level list read from its file, the profile's place in it, the
// mini-games menu's slots (by the player's place, the slot's first level, and the game types this build
// can play) and the part map's parts, clouds, paths and gauge.
#include "controller/game_factory.h"
#include "controller/location_sequence.h"
#include "controller/mini_game_level_file.h"
#include "dialogs/mini_game_dialog.h"
#include "dialogs/part_map_dialog.h"
#include "dialogs_fixture.h"
#include "fixtures/game_types.h"
#include "profiles/profile.h"
#include "scenes/mini_game_session.h"
#include "scenes/scene_manager.h"
#include "support/shell_state.h"

#include <gtest/gtest.h>

namespace {

// Exercises the path from a level file to a started game mode. The tests write small XML files,
// LoadMiniGameLevels turns them into g_MiniGameLevelList, the entry stored for the current profile
// picks a place in that list, and the menu works out its slots from both each time it opens. A
// click passes its result on through g_miniGamesChoice, g_miniGamesChosenLevel and g_SceneManager,
// so the fixture resets these globals around each test. The function here is a factory to register
// for a game type: it makes the type count as playable without building a game.
IAdventureGame* NoGame() {
    return nullptr;
}

// Gives each test an empty level list, no registered game types, no earlier menu choice and one
// current profile without mini-game progress. The helpers build level files and the menu layout in
// code, so a test depends only on the rows it names.
class MiniGamesMenu : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        ClearGameTypes();
        g_MiniGameLevelList.levels.clear();
        g_miniGamesChoice = -1;
        g_miniGamesChosenLevel = nullptr;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // profile without checking it again.
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "Newcomer"));
        g_ProfileManager.SetCurrentName(L"Ann");
        profile = g_ProfileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
    }
    void TearDown() override {
        ClearGameTypes();
        g_MiniGameLevelList.levels.clear();
        g_miniGamesChoice = -1;
        // The chosen level points into the list's vector, which has just been cleared, so the
        // pointer must be dropped with it.
        g_miniGamesChosenLevel = nullptr;
        g_SceneManager.requestedType = 0;
        g_SceneManager.changeState = 0;
        // The part map test points this global at a resource manager local to its body, which is
        // already destroyed when TearDown runs. It is cleared before the base class tears down so
        // that nothing there can reach the dead object.
        g_pResourceManager = nullptr;
        ProfileDialogsTest::TearDown();
    }
    // Levels: title, flag, key, game type (-1 none).
    std::string LevelFile(std::initializer_list<std::tuple<const char*, int, int, int>> levels) {
        std::string rows;
        for (const auto& [title, flag, key, type] : levels)
            rows += std::string("<level><title>") + title + "</title><flag>" + std::to_string(flag) +
                    "</flag><key>" + std::to_string(key) + "</key>" +
                    (type >= 0 ? "<game_type>" + std::to_string(type) + "</game_type>" : std::string()) +
                    "</level>";
        return WriteFile("levels.xml", "<MiniGameLevels>" + rows + "</MiniGameLevels>");
    }
    // Builds the menu with a button G0 to G6 and a caption GT0 to GT6, the names the tests look
    // up: 0 is the whole list, 1 to 6 are the slots. Returns null if the layout does not load, so
    // callers assert on the result first.
    CMiniGameDialog* LoadMenu() {
        std::string children;
        for (int j = 0; j <= 6; ++j) {
            children += Ctrl("<type>Button</type><name>G" + std::to_string(j) +
                             "</name><width>20</width><height>20</height>");
            children +=
                Ctrl("<type>Text</type><name>GT" + std::to_string(j) + "</name><font_name>main</font_name>");
        }
        if (!LoadLayout(Ctrls(DialogCtrl("CMiniGameDialog", "mini_games_dialog", children, 600, 480)), 1))
            return nullptr;
        return FindAs<CMiniGameDialog>("mini_games_dialog", 1);
    }
    // A missing text control gives a marker instead of an empty string, because an empty caption
    // is what a locked slot is expected to show and the two must not be confused.
    std::wstring Caption(CMiniGameDialog* dialog, int j) {
        auto* text = dynamic_cast<CText*>(dialog->FindChild(("GT" + std::to_string(j)).c_str()));
        return text ? text->text : L"<missing>";
    }
    // Counts sprite records by pointer, so the sprite has to come from the same resource manager
    // the dialog draws with. Records pile up in draws until a test clears them.
    int DrawCount(const qelSprite* sprite) const {
        int n = 0;
        for (const TGuiDrawRecord& r : draws.records)
            n += r.kind == TGuiDrawRecord::Sprite && r.sprite == sprite;
        return n;
    }
    // Returns the list's own element, not a copy, so comparing it with g_miniGamesChosenLevel or
    // CurrentMiniGameLevel checks that both mean the same entry. The pointer holds only until the
    // list is cleared or loaded again.
    TMiniGameLevel* Level(const char* title) {
        for (TMiniGameLevel& level : g_MiniGameLevelList.levels)
            if (level.title == title)
                return &level;
        return nullptr;
    }
    // Fetched once in SetUp. The tests that call g_ProfileManager.Reset() do not use it
    // afterwards.
    TProfile* profile = nullptr;
};

TEST_F(MiniGamesMenu, TheLevelFileFillsTheListAndKeepsFileNamesInsideTheData) {
    const std::string file = WriteFile(
        "levels.xml",
        "<MiniGameLevels><level><title>Mill</title><help_text>Help</help_text><help_sprite>h</help_sprite>"
        "<background_sprite>b</background_sprite><resources>Data/mill.res</resources><scene>Data/mill.xml</"
        "scene>"
        "<time_limit>90.5</time_limit><flag>1</flag><key>3</key><game_type>5</game_type></level>"
        "<level><title>Escape</title><resources>../outside.res</resources><scene>/etc/passwd</scene></level>"
        "</MiniGameLevels>");
    ASSERT_TRUE(LoadMiniGameLevels(file.c_str(), g_MiniGameLevelList));
    ASSERT_EQ(g_MiniGameLevelList.levels.size(), 2u);
    const TMiniGameLevel& mill = g_MiniGameLevelList.levels[0];
    EXPECT_EQ(mill.title, "Mill");
    EXPECT_EQ(mill.help_text, "Help");
    EXPECT_EQ(mill.help_sprite, "h");
    EXPECT_EQ(mill.background_sprite, "b");
    EXPECT_EQ(mill.resource_script, "Data/mill.res");
    EXPECT_EQ(mill.scene_path, "Data/mill.xml");
    EXPECT_FLOAT_EQ(mill.time_limit, 90.5f);
    // The remaining time starts out equal to the limit read from the file.
    EXPECT_FLOAT_EQ(mill.remaining_time, 90.5f);
    EXPECT_EQ(mill.flag, 1);
    EXPECT_EQ(mill.key, 3);
    EXPECT_EQ(mill.game_type, 5);
    const TMiniGameLevel& escape = g_MiniGameLevelList.levels[1];
    // A path that leaves the data folder, whether by a parent step or as an absolute path, is
    // emptied, but the level itself stays in the list. The missing elements show the defaults:
    // flag 0 and game type -1.
    EXPECT_EQ(escape.resource_script, "");
    EXPECT_EQ(escape.scene_path, "");
    EXPECT_EQ(escape.flag, 0);
    EXPECT_EQ(escape.game_type, -1);
    // The file with the wrong root comes first, while the list still holds two levels, so the
    // empty check shows that a failed load drops the earlier content instead of keeping it.
    for (const std::string& bad : {WriteFile("wrong.xml", "<Levels/>"), Path("missing.xml")}) {
        EXPECT_FALSE(LoadMiniGameLevels(bad.c_str(), g_MiniGameLevelList)) << bad;
        EXPECT_TRUE(g_MiniGameLevelList.levels.empty());
    }
}

TEST_F(MiniGamesMenu, LevelsWithATimeLimitOrGameTypeOutOfRangeAreLeftOut) {
    const auto level = [](const std::string& title, const std::string& values) {
        return "<level><title>" + title + "</title>" + values + "</level>";
    };
    const auto typeValue = [](int type) { return "<game_type>" + std::to_string(type) + "</game_type>"; };
    // Both upper bounds are inclusive: 86400 seconds and kMaxGameType are kept, one more of either
    // is left out. 1e40 is beyond the largest float, and nan compares false with any number, so a
    // plain "greater than the limit" check would let it pass. For types, -1 is accepted as "none",
    // yet -7 is not treated as another way to say it.
    const std::string file = WriteFile(
        "levels.xml", "<MiniGameLevels>" +
                          level("Kept", "<time_limit>86400</time_limit>" + typeValue(kMaxGameType)) +
                          level("Endless", "<time_limit>inf</time_limit>") +
                          level("NotANumber", "<time_limit>nan</time_limit>") +
                          level("Huge", "<time_limit>1e40</time_limit>") +
                          level("Negative", "<time_limit>-1</time_limit>") +
                          level("OverADay", "<time_limit>86401</time_limit>") +
                          level("BelowNone", "<game_type>-7</game_type>") +
                          level("PastTheTypes", typeValue(kMaxGameType + 1)) +
                          level("None", "<game_type>-1</game_type>") + "</MiniGameLevels>");
    ASSERT_TRUE(LoadMiniGameLevels(file.c_str(), g_MiniGameLevelList));
    std::vector<std::string> titles;
    for (const TMiniGameLevel& l : g_MiniGameLevelList.levels)
        titles.push_back(l.title);
    // One bad level costs only itself: the good level after seven rejected ones is still read, and
    // the order of the file is kept.
    EXPECT_EQ(titles, (std::vector<std::string>{"Kept", "None"}));
    EXPECT_FLOAT_EQ(g_MiniGameLevelList.levels[0].time_limit, 86400.0f);
    EXPECT_EQ(g_MiniGameLevelList.levels[0].game_type, kMaxGameType);
    EXPECT_EQ(g_MiniGameLevelList.levels[1].game_type, -1);
}

// A key, flag or game type an int cannot hold leaves its level out as a time limit out of range does, where
// reading it as an int would wrap it to another value (2^32 to game type 0).
TEST_F(MiniGamesMenu, LevelsWithAKeyFlagOrGameTypePastAnIntAreLeftOut) {
    const auto level = [](const std::string& title, const std::string& values) {
        return "<level><title>" + title + "</title>" + values + "</level>";
    };
    // The two ends of the int range are accepted and the next value on either side is rejected.
    // The long flag value does not fit 64 bits either, so parsing into a wider integer and then
    // checking the range is not enough unless overflow of the parse is noticed too.
    const std::string file = WriteFile(
        "levels.xml", "<MiniGameLevels>" + level("Highest", "<key>2147483647</key><flag>2147483647</flag>") +
                          level("Lowest", "<key>-2147483648</key><flag>-2147483648</flag>") +
                          level("KeyPast", "<key>2147483648</key>") +
                          level("KeyBelow", "<key>-2147483649</key>") +
                          level("FlagPast", "<flag>2147483648</flag>") +
                          level("FlagFarPast", "<flag>99999999999999999999999</flag>") +
                          level("TypeWrapping", "<game_type>4294967296</game_type>") +
                          level("Plain", "<key>3</key>") + "</MiniGameLevels>");
    ASSERT_TRUE(LoadMiniGameLevels(file.c_str(), g_MiniGameLevelList));
    std::vector<std::string> titles;
    for (const TMiniGameLevel& l : g_MiniGameLevelList.levels)
        titles.push_back(l.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Highest", "Lowest", "Plain"}));
    ASSERT_EQ(g_MiniGameLevelList.levels.size(), 3u);
    EXPECT_EQ(g_MiniGameLevelList.levels[0].key, 2147483647);
    // The flag is stored as 0 or 1: both 2147483647 and -2147483648 come out as 1. The key keeps
    // its exact value.
    EXPECT_EQ(g_MiniGameLevelList.levels[0].flag, 1);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int cannot be
    // written as one negated int literal.
    EXPECT_EQ(g_MiniGameLevelList.levels[1].key, -2147483647 - 1);
    EXPECT_EQ(g_MiniGameLevelList.levels[1].flag, 1);
    EXPECT_EQ(g_MiniGameLevelList.levels[2].key, 3);
    EXPECT_EQ(g_MiniGameLevelList.levels[2].flag, 0);
}

TEST_F(MiniGamesMenu, ALevelsPiecesAreReadInOrderAndMustTakeEachPlaceOnce) {
    const auto level = [](const std::string& title, const std::string& pieces) {
        return "<level><title>" + title + "</title><pieces>" + pieces + "</pieces></level>";
    };
    // With n pieces, the places must be 0 to n-1, each used once. Mill has 2, 0, 1 for three
    // pieces and passes; Gap has two pieces but a place 2, so place 1 stays empty and the level is
    // dropped. A place that is missing, negative or not a number also drops the whole level, not
    // just the piece.
    const std::string file =
        WriteFile("levels.xml",
                  "<MiniGameLevels>" +
                      level("Mill", "<piece place=\"2\">Wheel</piece><piece place=\"0\">Sack</piece>"
                                    "<piece place=\"1\">Stone</piece>") +
                      level("Twice", "<piece place=\"0\">A</piece><piece place=\"0\">B</piece>") +
                      level("Gap", "<piece place=\"0\">A</piece><piece place=\"2\">B</piece>") +
                      level("NoPlace", "<piece>A</piece>") + level("Word", "<piece place=\"one\">A</piece>") +
                      level("Negative", "<piece place=\"-1\">A</piece>") + level("Empty", "") +
                      "<level><title>Plain</title></level></MiniGameLevels>");
    ASSERT_TRUE(LoadMiniGameLevels(file.c_str(), g_MiniGameLevelList));
    std::vector<std::string> titles;
    for (const TMiniGameLevel& l : g_MiniGameLevelList.levels)
        titles.push_back(l.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Mill", "Empty", "Plain"}));
    const std::vector<TMiniGamePiece>& mill = g_MiniGameLevelList.levels[0].pieces;
    ASSERT_EQ(mill.size(), 3u);
    // Pieces stay in file order and are not sorted by place, so the position in the vector and the
    // place are separate facts: Wheel is at index 0 but belongs at place 2.
    const std::pair<const char*, int> expected[] = {{"Wheel", 2}, {"Sack", 0}, {"Stone", 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mill[i].name, expected[i].first);
        EXPECT_EQ(mill[i].place, expected[i].second);
    }
    // An empty pieces element is valid and gives the same result as no pieces element at all.
    EXPECT_TRUE(g_MiniGameLevelList.levels[1].pieces.empty());
    EXPECT_TRUE(g_MiniGameLevelList.levels[2].pieces.empty());
}

TEST_F(MiniGamesMenu, TheProfilesPlaceIsTheEntryOfItsMiniGamesFile) {
    ASSERT_TRUE(LoadMiniGameLevels(LevelFile({{"A", 0, 0, -1}, {"B", 1, 1, -1}, {"C", 0, 0, -1}}).c_str(),
                                   g_MiniGameLevelList));
    EXPECT_EQ(profile->GetMiniGameEntry(), nullptr) << "no file yet";
    EXPECT_EQ(CurrentMiniGameLevel(*profile), Level("A")) << "a new player stands at the first level";
    const std::string entry = "C";
    // The session stores the level's title, and CurrentMiniGameLevel finds the level by it.
    // Passing null saves a session without an entry, after which GetMiniGameEntry returns null
    // again although a file now exists.
    ASSERT_TRUE(profile->SaveMiniGameSession(&entry));
    ASSERT_NE(profile->GetMiniGameEntry(), nullptr);
    EXPECT_EQ(*profile->GetMiniGameEntry(), "C");
    EXPECT_NE(profile->FindMiniGameEntry("C"), nullptr);
    EXPECT_EQ(profile->FindMiniGameEntry("B"), nullptr);
    EXPECT_EQ(CurrentMiniGameLevel(*profile), Level("C"));
    ASSERT_TRUE(profile->SaveMiniGameSession(nullptr));
    EXPECT_EQ(profile->GetMiniGameEntry(), nullptr) << "a file with the score only";
}

TEST_F(MiniGamesMenu, APlayerWithoutProgressStandsAtTheFirstLevelOfTheParts) {
    // The rows pin down the order of choice in PlaceOf: the level with the stored title, flagged
    // or not; otherwise the first level with flag 0; otherwise the first level; otherwise null for
    // an empty list. "Gone" is no longer in its list, so that player falls back to Path just like
    // one without an entry.
    const struct {
        std::vector<std::tuple<const char*, int, int, int>> levels;
        const char* entry; // stored for the player; null for none
        const char* place; // null: no level
    } cases[] = {
        {{{"Mill", 1, 1, -1}, {"Path", 0, 0, -1}, {"Bank", 0, 0, -1}}, nullptr, "Path"},
        {{{"Mill", 1, 1, -1}, {"Path", 0, 0, -1}, {"Bank", 0, 0, -1}}, "Bank", "Bank"},
        {{{"Mill", 1, 1, -1}, {"Path", 0, 0, -1}, {"Bank", 0, 0, -1}}, "Mill", "Mill"},
        {{{"Mill", 1, 1, -1}, {"Path", 0, 0, -1}}, "Gone", "Path"},
        {{{"Mill", 1, 1, -1}, {"Tiles", 1, 2, -1}}, nullptr, "Mill"},
        {{}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        std::string rows;
        for (const auto& [title, flag, key, type] : c.levels)
            rows += std::string("<level><title>") + title + "</title><flag>" + std::to_string(flag) +
                    "</flag><key>" + std::to_string(key) + "</key></level>";
        g_MiniGameLevelList.levels.clear();
        LoadMiniGameLevels(WriteFile("levels.xml", "<MiniGameLevels>" + rows + "</MiniGameLevels>").c_str(),
                           g_MiniGameLevelList);
        const std::string entry = c.entry ? c.entry : "";
        // No stored entry is passed as a null pointer, not as an empty title.
        const TMiniGameLevel* place = g_MiniGameLevelList.PlaceOf(c.entry ? &entry : nullptr);
        if (!c.place) {
            EXPECT_EQ(place, nullptr);
            continue;
        }
        ASSERT_NE(place, nullptr) << c.place;
        EXPECT_EQ(place->title, c.place) << (c.entry ? c.entry : "none");
    }
}

TEST_F(MiniGamesMenu, AllLevelsPlaysTheWholeListFromThePlayersPlace) {
    ASSERT_TRUE(
        LoadMiniGameLevels(LevelFile({{"Mill", 1, 1, -1}, {"Path", 0, 0, -1}, {"Bank", 0, 0, -1}}).c_str(),
                           g_MiniGameLevelList));
    CMiniGameDialog* dialog = LoadMenu();
    ASSERT_NE(dialog, nullptr);
    CBaseGui* all = dialog->FindChild("G0");
    ASSERT_NE(all, nullptr);

    // A new player: the whole list waits at its first plain level, and the mill's slot is open.
    dialog->Open();
    EXPECT_TRUE(all->enabled);
    EXPECT_EQ(Caption(dialog, 0), L"Path");
    EXPECT_EQ(Caption(dialog, 1), L"Mill (1/1)");
    const std::string bank = "Bank";
    ASSERT_TRUE(profile->SaveMiniGameSession(&bank));
    // The qualified call runs CXDialog's own Close and bypasses virtual dispatch. The dialog is
    // closed and opened again because the captions are refreshed by Open, not by saving the
    // session.
    dialog->CXDialog::Close(true);
    dialog->Open();
    EXPECT_EQ(Caption(dialog, 0), L"Bank");

    // A slot chosen before is forgotten: the mode plays the list in order, which shows the part map.
    g_miniGamesChoice = 1;
    g_miniGamesChosenLevel = Level("Mill");
    dialog->OnGameButton(all);
    // A choice of -1 with no chosen level stands for the whole list; a slot click sets both
    // instead.
    EXPECT_EQ(g_miniGamesChoice, -1);
    EXPECT_EQ(g_miniGamesChosenLevel, nullptr);
    EXPECT_EQ(g_SceneManager.requestedType, SCENE_MINI_GAMES);
    EXPECT_FALSE(dialog->visible);

    // Without a profile the entry is locked and a click does nothing.
    g_SceneManager.requestedType = 0;
    g_SceneManager.changeState = 0;
    g_ProfileManager.Reset();
    dialog->Open();
    EXPECT_FALSE(all->enabled);
    EXPECT_EQ(Caption(dialog, 0), L"");
    dialog->OnGameButton(all);
    EXPECT_EQ(g_SceneManager.changeState, 0);
    EXPECT_TRUE(dialog->visible);
}

TEST_F(MiniGamesMenu, SlotsOpenUpToThePlayersPlaceForTypesThisBuildPlays) {
    // A slot collects the flagged levels whose key is its number. Mill and Bridge share key 1,
    // which gives the "/2" in slot 1's caption; Path has flag 0 and belongs to no slot. No level
    // has key 5 or 6, so those slots stay locked throughout.
    ASSERT_TRUE(LoadMiniGameLevels(LevelFile({{"Mill", 1, 1, -1},
                                              {"Path", 0, 0, -1},
                                              {"Bridge", 1, 1, -1},
                                              {"Tiles", 1, 2, 5},
                                              {"Lantern", 1, 3, 17},
                                              {"Late", 1, 4, -1}})
                                       .c_str(),
                                   g_MiniGameLevelList));
    CMiniGameDialog* dialog = LoadMenu();
    ASSERT_NE(dialog, nullptr);
    // A slot opens when its first level is at or before the player's place and that level's game
    // type is -1 or registered. At Lantern, Tiles is already passed and opens once type 5 is
    // registered, while Lantern stays locked since type 17 is not. At Late, slot 4 opens because
    // the place itself counts. The first row needs a player without an entry, so it must stay
    // ahead of the rows that save one.
    const struct {
        const char* place; // the entry stored for the player, null for none
        bool swapBuilt;
        std::vector<std::wstring> captions; // GT1 to GT6
    } cases[] = {
        {nullptr, false, {L"Mill (1/2)", L"", L"", L"", L"", L""}},
        {"Bridge", false, {L"Mill (1/2)", L"", L"", L"", L"", L""}},
        // Type 5 is not built: its slot stays locked; type 17 neither.
        {"Lantern", false, {L"Mill (1/2)", L"", L"", L"", L"", L""}},
        {"Lantern", true, {L"Mill (1/2)", L"Tiles (1/1)", L"", L"", L"", L""}},
        {"Late", true, {L"Mill (1/2)", L"Tiles (1/1)", L"", L"Late (1/1)", L"", L""}},
    };
    for (const auto& c : cases) {
        // A null factory leaves the type unplayable. The registration lasts beyond the row, so
        // each row sets it anew.
        RegisterGameType(5, c.swapBuilt ? &NoGame : nullptr);
        if (c.place) {
            const std::string entry = c.place;
            ASSERT_TRUE(profile->SaveMiniGameSession(&entry));
        }
        dialog->Open();
        for (int j = 1; j <= 6; ++j) {
            EXPECT_EQ(Caption(dialog, j), c.captions[static_cast<size_t>(j - 1)])
                << (c.place ? c.place : "none") << " slot " << j;
            CBaseGui* button = dialog->FindChild(("G" + std::to_string(j)).c_str());
            // The button and the caption must agree: a slot is enabled exactly when a caption is
            // expected for it.
            EXPECT_EQ(button->enabled, !c.captions[static_cast<size_t>(j - 1)].empty()) << j;
        }
        dialog->CXDialog::Close(true);
    }
    EXPECT_NE(EngineLog().find("type 17"), std::string::npos) << "the locked game is logged";

    // A locked slot does nothing; an open one starts the mode with its first level.
    dialog->Open();
    dialog->OnGameButton(dialog->FindChild("G3"));
    EXPECT_EQ(g_miniGamesChoice, -1);
    EXPECT_EQ(g_SceneManager.changeState, 0);
    dialog->OnGameButton(dialog->FindChild("G1"));
    EXPECT_EQ(g_miniGamesChoice, 1);
    // Key 1 has two levels, and the mode starts with the first of them in list order, Mill rather
    // than Bridge.
    EXPECT_EQ(g_miniGamesChosenLevel, Level("Mill"));
    EXPECT_EQ(g_SceneManager.requestedType, SCENE_MINI_GAMES);
    EXPECT_FALSE(dialog->visible);

    // Without a profile every slot is locked.
    g_ProfileManager.Reset();
    ASSERT_EQ(g_ProfileManager.GetCurrentProfile(), nullptr);
    dialog->Open();
    for (int j = 1; j <= 6; ++j)
        EXPECT_EQ(dialog->slots[j], nullptr);
}

TEST(PartMapGauge, SegmentsFollowThePlaceInsideThePart) {
    // The unflagged levels are split over five parts, and the gauge has 14 segments for the part
    // under the mouse. With 20 levels a part holds 4, so level 3 is 3/4 of part 0: 10.5, cut to
    // 10. Level 5 is one level into part 1: 1/4 of 14 is 3.5, cut to 3. A part already passed
    // shows all 14, while a part still in progress shows 13 at most.
    const struct {
        int level, unflagged, hovered, segments;
    } cases[] = {
        {0, 20, 0, 0},                   // the first level of part 0
        {2, 20, 0, 7},                   // halfway through part 0 (4 levels a part)
        {3, 20, 0, 10},                  // three quarters
        {5, 20, 0, 14},                  // part 0 already passed: full
        {5, 20, 1, 3},                   // one level into part 1
        {13, 5, 0, 14},                  // beyond the list: every part passed
        {1, 3, 1, 0},                    // fewer than five levels: a part per level, no division by zero
        {2, 3, 0, 14},   {-1, 20, 0, 0}, // no current level
        {16, 20, 4, 0},                  // the first level of the last part
        {17, 20, 4, 13},                 // past the five steps of the walk: the computed 14 or more shows 13
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartMapGaugeSegments(c.level, c.unflagged, c.hovered), c.segments)
            << c.level << " of " << c.unflagged << " over part " << c.hovered;
    // 99 of 500 is 99/100 of part 0: 13.86 segments.
    EXPECT_EQ(PartMapGaugeSegments(99, 500, 0), 13);
}

TEST_F(MiniGamesMenu, PartMapOpensOnThePartItIsGivenWithItsCloudAndPath) {
    WriteFile("main.res",
              "Sprite spt_cloud { rect = 0, 0, 8, 8 }\nSprite spt_circle_point { rect = 0, 0, 4, 4 }\n"
              "Sprite spt_circle_point_tiny { rect = 0, 0, 2, 2 }\n");
    qelResourceManager resources(Path("main.res").c_str());
    // The global refers to a local object here, so it is valid only inside this test body;
    // TearDown clears it.
    g_pResourceManager = &resources;
    std::string children = Ctrl("<type>Text</type><name>scores_text</name><font_name>main</font_name>"
                                "<default_text>Score:</default_text>");
    ASSERT_TRUE(
        LoadLayout(Ctrls(DialogCtrl("CGlobalMapDialog", "global_map_dialog", children, 1024, 768)), 0));
    auto* map = FindAs<CGlobalMapDialog>("global_map_dialog", 0);
    ASSERT_NE(map, nullptr);
    std::string rows;
    // Part n gets 3 + n points, so the six paths have 3 to 8 points and no two are equal. A wrong
    // path then shows up as a wrong count in the checks below.
    for (int part = 0; part <= 5; ++part)
        for (int n = 0; n < 3 + part; ++n)
            rows += "<level><part>" + std::to_string(part) + "</part><num>" + std::to_string(n) +
                    "</num><coords><x>" + std::to_string(10 * n) + "</x><y>" + std::to_string(part) +
                    "</y></coords></level>";
    ASSERT_TRUE(
        map->LoadPaths(WriteFile("paths.xml", "<MainMapLevels>" + rows + "</MainMapLevels>").c_str()));
    ASSERT_EQ(map->paths[3].size(), 6u);

    // Opened with animation at part 2: its cloud drifts left from its place, path 3 appears dot by dot.
    map->SetProperty("part", "2");
    map->SetProperty("first_of_part", "1");
    map->Open();
    EXPECT_EQ(map->currentPart, 2);
    EXPECT_TRUE(map->cloudMoving);
    EXPECT_FLOAT_EQ(map->cloudX, 65.0f);
    EXPECT_FLOAT_EQ(map->cloudY, 122.0f);
    EXPECT_FLOAT_EQ(map->shownPoints, 0.0f);
    // Path 3 has six points and the target is 5, so shownPoints runs up to the index of the last
    // point, not to the number of points.
    EXPECT_FLOAT_EQ(map->targetPoints, 5.0f);
    map->Update(0.05f);
    EXPECT_FLOAT_EQ(map->cloudX, 60.0f) << "100 a second";
    EXPECT_FLOAT_EQ(map->shownPoints, 2.5f) << "50 points a second";
    // Another 0.1 seconds at 50 points a second would give 7.5; the value is held at the target
    // and the path animation ends.
    map->Update(0.1f);
    EXPECT_FLOAT_EQ(map->shownPoints, 5.0f);
    EXPECT_FALSE(map->pathAnimating);
    // The cloud is at 50 by now. Five more seconds at 100 a second would take it to -450, but it
    // stops at exactly -300 and is marked as no longer moving. The long steps also check that an
    // overshoot is cut back.
    for (int i = 0; i < 10; ++i)
        map->Update(0.5f);
    EXPECT_FLOAT_EQ(map->cloudX, -300.0f);
    EXPECT_FALSE(map->cloudMoving);

    // Without animation the next path shows whole and no cloud moves.
    map->SetProperty("first_of_part", "0");
    map->SetProperty("part", "1");
    map->Open();
    EXPECT_FALSE(map->cloudMoving);
    // The moving cloud is parked far to the left instead of being hidden, which is why Render
    // still draws it and the count below includes it.
    EXPECT_FLOAT_EQ(map->cloudX, -1000.0f);
    EXPECT_FLOAT_EQ(map->shownPoints, 4.0f);
    // Cleared so that the counts come from this one Render.
    draws.records.clear();
    map->Render();
    // Resting clouds on parts 2, 3 and 4, the parked cloud, paths 0 and 1 whole, path 2 whole plus its head.
    EXPECT_EQ(DrawCount(resources.GetSprite("spt_cloud")), 4);
    // The sum is the point counts of paths 0, 1 and 2. Path 2 is the one that leads on from part
    // 1, and its head is drawn with the larger point sprite, counted on the next line.
    EXPECT_EQ(DrawCount(resources.GetSprite("spt_circle_point_tiny")), 3 + 4 + 5);
    EXPECT_EQ(DrawCount(resources.GetSprite("spt_circle_point")), 1);

    // The last part has no cloud place: it opens with animation but no moving cloud, and there is no path
    // after it. Parts outside 0-5 show part 0.
    map->SetProperty("first_of_part", "1");
    map->SetProperty("part", "5");
    map->Open();
    EXPECT_EQ(map->currentPart, 5);
    EXPECT_FALSE(map->cloudMoving);
    // SetPart returns the number of points in the path after the part, here 4 for path 1, whereas
    // shownPoints counts up to the last index.
    EXPECT_EQ(map->SetPart(7), 4) << "part 0, path 1 of four points";
    EXPECT_EQ(map->currentPart, 0);
    EXPECT_EQ(map->SetPart(-1), 4);
    draws.records.clear();
    // Part 5 is set directly, without Open, so this also covers drawing the last part when no
    // opening has prepared it.
    map->SetPart(5);
    map->Render();
    EXPECT_EQ(DrawCount(resources.GetSprite("spt_circle_point")), 0) << "no path after the last part";

    // Without the cloud sprite nothing of the map is drawn.
    map->cloudSprite = nullptr;
    draws.records.clear();
    map->Render();
    EXPECT_EQ(DrawCount(resources.GetSprite("spt_circle_point_tiny")), 0);
}

} // namespace
