// Recording the running game into the progress: the state built, the texts kept from older states, the
// resume information and free search.
#include "profile_fixture.h"
#include "profiles/achievements.h"
#include "schemas/locations.h"

namespace {

// Records a scripted game into a player's progress and checks what the state holds. The fake game
// supplies texts, counters and tables, the fake flow supplies the switches and hands out that
// game, and the fixture selects the player Bob and describes one location, sub-location and game.
// Each test adjusts these, calls StoreGameState and reads the state filed under sub-location 2.
// The tests that record twice depend on order, because the state left by the first call is what
// the second one merges with.
class FakeGame : public IRecordedGame {
public:
    std::set<std::string> GetAchievementNames() const override { return {"gold"}; }
    int GetPointsA() const override { return 11; }
    int GetPointsB() const override { return 12; }
    int GetCurrentCounter() const override { return counter; }
    void SetCurrentCounter(int value) override { counter = value; }
    int GetSecondCounter() const override { return 99; }
    // The three tables have different keys, so a table recorded into the wrong field shows up in
    // the comparison.
    std::map<int, int> GetCounterTableA() const override { return {{100, 1}}; }
    std::map<int, int> GetCounterTableB() const override { return {{200, 2}}; }
    std::map<int, int> GetCounterTableC() const override { return {{300, 3}}; }
    // Only the entry whose number equals the fixture's game number, 3, is expected in
    // object_counts; "other" with 8 has to stay out.
    std::map<std::string, int> GetObjectTable() const override { return {{"lamp", 3}, {"other", 8}}; }
    std::map<std::string, int> GetFoundCounts() const override { return {{"t_lamp", 2}, {"t_cup", 1}}; }
    bool IsCompleted() const override { return true; }
    std::string GetProgressText() const override { return "(1/2)"; }
    // The same flag makes SaveState fill scene_text, so setting hidden switches both signs of a
    // hidden object scene together.
    bool RendersWorldObjectsAfter() const override { return hidden; }
    bool SaveState(TSavedGameState& s) override {
        s.state_text = stateText;
        if (hidden) {
            s.scene_text = stateText;
        }
        return true;
    }
    // Overwrites the text SaveState left with a suffixed one, which lets a test tell the text
    // taken before progress from the one taken after it.
    void SaveProgress(TSavedGameState& s) override { s.state_text = stateText + "+progress"; }
    bool SaveSecondState(TSavedGameState& s) override {
        s.start_scene_text = "second";
        return true;
    }

    bool hidden = false;
    int counter = 5;
    std::string stateText = "<Serialize/>";
};

class RecordingFlow : public QuietGameFlow {
public:
    bool IsFreeSearchMode() const override { return freeSearch; }
    bool IsAchievementsSwitchOn() const override { return achievements; }
    bool IsMiniWindowSwitchOn() const override { return miniWindow; }
    bool IsGameEndSwitchOn() const override { return gameEnd; }
    IRecordedGame* GetRecordedGame(const TGame&) override { return &game; }
    float GetRecordTimer(const TGame&) const override { return 33.5f; }
    std::set<int> GetRecordUsedObjectIds(const TGame&) const override { return {4}; }
    bool GetSubLocationFlagA(const TSubLocation&) const override { return true; }
    qelVector GetSavedViewPoint() const override { return {10.0f, 20.0f}; }
    std::string GetPreviousLocationName(const std::string& name) const override {
        return name == "Town" ? "Start" : "";
    }

    FakeGame game;
    bool freeSearch = false;
    bool achievements = false;
    bool miniWindow = false;
    bool gameEnd = false;
};

class ProgressRecordingTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The flow is a fixture member, so the pointer handed over here stays valid throughout the
        // test body.
        SetProfileGameFlow(&flow);
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Bob", "R"));
        g_ProfileManager.SelectProfile(L"Bob");
        bob = g_ProfileManager.GetCurrentProfile();
        location.TechName = "Town";
        TPlayerBlockDesc block;
        block.player_index = 0;
        // The block's 45 seconds end up as the inventory's remaining time, while the game's own 70
        // become play_seconds; different values keep the two apart.
        block.game_time = 45;
        location.Players_Desc_Blocks.push_back(block);
        subLocation.n = 2;
        game.n = 3;
        game.game_capiton = "Caption";
        game.game_name_desc_global = "Global";
        game.game_time = 70;
    }
    // The key 2 is subLocation.n. at() throws when nothing was recorded, and the reference dies
    // when the states are cleared, so tests call this again after such a change.
    const TSavedGameState& State() { return bob->progress.sub_location_states.at(2); }

    RecordingFlow flow;
    TProfile* bob = nullptr;
    TLocation location;
    TSubLocation subLocation;
    TGame game;
};

TEST_F(ProgressRecordingTest, RecordBuildsTheStateAndWritesTheSave) {
    bob->score = 250;
    flow.achievements = true;
    // The running points of the game are what a resumed game takes back.
    g_ScoreCounter.points = 640;
    // The total differs from the points, so the expected score_counter of 640 shows which of the
    // two is recorded.
    g_ScoreCounter.total = 5;
    bob->StoreGameState(&location, &subLocation, &game, false);
    // Clearing the global counter before the checks shows that the state holds its own copy of the
    // points.
    g_ScoreCounter.Reset();
    const TSavedGameState& s = State();
    EXPECT_EQ(s.game_by_player.at(0), 3);
    EXPECT_EQ(s.sub_location, 2);
    EXPECT_TRUE(s.sub_location_flag_a);
    EXPECT_EQ(s.play_seconds, 70);
    EXPECT_EQ(s.score_counter, 640);
    EXPECT_EQ(s.caption, "Caption");
    EXPECT_EQ(s.global_description, "Global");
    EXPECT_EQ(s.timer, 33.5f);
    EXPECT_EQ(s.points_a, 11);
    // The game's current counter is 5; its second counter, 99, plays no part while the mini window
    // switch is off.
    EXPECT_EQ(s.value_c, 5);
    EXPECT_EQ(s.used_object_ids, std::set<int>{4});
    EXPECT_EQ(s.progress_text, "(1/2)");
    EXPECT_TRUE(s.completed);
    EXPECT_EQ(s.object_counts, (std::map<std::pair<std::string, int>, int>{{{"lamp", 3}, 3}}));
    EXPECT_EQ(s.found_counts, (std::map<std::string, int>{{"t_cup", 1}, {"t_lamp", 2}}));
    EXPECT_EQ(s.texts_by_game.at(3), "<Serialize/>");
    EXPECT_EQ(s.texts_after_progress_by_game.at(3), "<Serialize/>+progress");
    // Two sources meet here: the current counter 5 filed under game number 3, and the entry {100,
    // 1} from table A.
    EXPECT_EQ(s.counters_a, (std::map<int, int>{{3, 5}, {100, 1}}));
    EXPECT_EQ(s.counters_b, (std::map<int, int>{{200, 2}}));
    EXPECT_EQ(s.points_by_game.at(3), qelVector(10.0f, 20.0f));
    EXPECT_EQ(bob->progress.inventories.at(0).remaining_time, 45);
    // Nothing was awarded, yet the entry must exist with 0, or at() would throw. The names come
    // from the fake game.
    EXPECT_EQ(bob->progress.achievement_values.at("gold"), 0);
    EXPECT_EQ(bob->progress.location_name, "Town");
    EXPECT_EQ(bob->progress.resume_location_name, "Start");
    EXPECT_EQ(bob->progress.score, 250);
    ASSERT_TRUE(fs::exists(PlayerFile("Bob", ".save")));
    // A separate profile reads the file back, so these checks cover what was written and not just
    // what Bob holds in memory.
    TProfile reader;
    reader.name = L"Bob";
    ASSERT_TRUE(reader.LoadGame());
    EXPECT_EQ(reader.progress.sub_location_states.at(2).texts_by_game.at(3), "<Serialize/>");
    EXPECT_EQ(reader.progress.sub_location_states.at(2).found_counts, s.found_counts);

    // Before completion the resume location is the previous one, "Start"; once the adventure is
    // completed it is the recorded location itself.
    bob->progress.adventure_completed = true;
    bob->StoreGameState(&location, &subLocation, &game, false);
    EXPECT_EQ(bob->progress.resume_location_name, "Town");
}

TEST_F(ProgressRecordingTest, SecondRecordingKeepsOlderTexts) {
    bob->StoreGameState(&location, &subLocation, &game, false);
    // These texts are planted by hand because the fake leaves them empty for a plain game; the
    // next recording can only get them from the older state.
    bob->progress.sub_location_states.at(2).scene_text = "first scene";
    bob->progress.sub_location_states.at(2).resume_text = "older resume";
    bob->progress.sub_location_states.at(2).start_scene_text = "older start";
    flow.game.stateText = "<Serialize>2</Serialize>";
    bob->StoreGameState(&location, &subLocation, &game, false);
    EXPECT_EQ(State().scene_text, "first scene") << "a mini-game keeps the older scene";
    EXPECT_EQ(State().resume_text, "older resume");
    EXPECT_EQ(State().start_scene_text, "older start");
    EXPECT_EQ(State().state_text, "<Serialize>2</Serialize>");

    // A sub-game recorded at its end takes the resume text of the new state instead.
    game.sub_game = true;
    // The sub-game mark and the game end switch are both set here. The fake never fills
    // resume_text, so taking the new state's text gives an empty string and "older resume" is
    // gone.
    flow.gameEnd = true;
    bob->StoreGameState(&location, &subLocation, &game, false);
    EXPECT_EQ(State().resume_text, "");
}

TEST_F(ProgressRecordingTest, AGameStoredAfterAnotherKeepsTheOthersFinds) {
    // Another game of the sub-location found a ribbon and one lamp; the game stored now found two lamps and
    // a cup: its own counts stand, and the ribbon stays found.
    bob->progress.sub_location_states[2].found_counts = {{"t_lamp", 1}, {"twins_ribbon", 1}};
    bob->StoreGameState(&location, &subLocation, &game, false);
    EXPECT_EQ(State().found_counts,
              (std::map<std::string, int>{{"t_cup", 1}, {"t_lamp", 2}, {"twins_ribbon", 1}}));
}

TEST_F(ProgressRecordingTest, HiddenObjectScenesUseTheirSceneAsStartScene) {
    flow.game.hidden = true;
    flow.game.stateText = "<Scene/>";
    bob->StoreGameState(&location, &subLocation, &game, true);
    EXPECT_EQ(State().scene_text, "<Scene/>");
    EXPECT_EQ(State().start_scene_text, "<Scene/>");
    // A scene played alone keeps an older start scene, and takes its second state without one.
    game.alone_game = true;
    // SaveSecondState would give "second", so still finding "<Scene/>" shows that the older start
    // scene wins.
    bob->StoreGameState(&location, &subLocation, &game, true);
    EXPECT_EQ(State().start_scene_text, "<Scene/>");
    // With the older state gone there is no start scene to keep, and the second state's text is
    // used.
    bob->progress.sub_location_states.clear();
    bob->StoreGameState(&location, &subLocation, &game, true);
    EXPECT_EQ(State().start_scene_text, "second");
}

TEST_F(ProgressRecordingTest, TextsAreFiledUnderTheReturnGame) {
    // A return game of 7 files the text under 7, while -1 means there is none and the game's own
    // number 3 is used.
    for (int returnTo : {7, -1}) {
        game.return_to_game_n = returnTo;
        // Each round starts without states, so the size check counts only the text recorded in
        // that round.
        bob->progress.sub_location_states.clear();
        bob->StoreGameState(&location, &subLocation, &game, false);
        EXPECT_EQ(State().texts_by_game.count(returnTo == -1 ? 3 : 7), 1u) << returnTo;
        EXPECT_EQ(State().texts_by_game.size(), 1u) << returnTo;
    }
}

TEST_F(ProgressRecordingTest, MiniWindowTakesTheSecondCounter) {
    flow.miniWindow = true;
    bob->StoreGameState(&location, &subLocation, &game, false);
    // Recording also changes the running game: its counter goes from 5 to 99, and value_c holds
    // the same number.
    EXPECT_EQ(flow.game.counter, 99);
    EXPECT_EQ(State().value_c, 99);
}

TEST_F(ProgressRecordingTest, FreeSearchAndMissingInputsRecordNothing) {
    flow.freeSearch = true;
    bob->StoreGameState(&location, &subLocation, &game, false);
    EXPECT_TRUE(bob->progress.sub_location_states.empty());
    EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".save")));
    // Free search has to be off again, otherwise it would stop the next two calls before their
    // null arguments mattered.
    flow.freeSearch = false;
    bob->StoreGameState(&location, nullptr, &game, false);
    bob->StoreGameState(&location, &subLocation, nullptr, false);
    EXPECT_TRUE(bob->progress.sub_location_states.empty());
}

// The achievement counts belong to the selected player: another player's game never records the counts
// of the one before.
TEST_F(ProgressRecordingTest, AchievementCountsFollowTheSelectedPlayer) {
    // The file must exist before Ann is created, since that call loads the list AwardByName looks
    // in.
    WriteDataFile(kAchievementFile,
                  "<Achievements><Resources>none.res</Resources><achievement><name>gold</name>"
                  "<text_parts>%d pieces</text_parts></achievement></Achievements>");
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "R")); // loads the achievement list
    flow.achievements = true;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g_AchievementManager.AwardByName("gold"));
        // Copies the manager's running count into Bob's progress after each award; this stored 3
        // is what selecting him again brings back.
        bob->SetAchievementValue("gold", g_AchievementManager.GetAchievementValue("gold"));
    }
    ASSERT_EQ(g_AchievementManager.GetAchievementValue("gold"), 3);

    g_ProfileManager.SelectProfile(L"Ann");
    TProfile* ann = g_ProfileManager.GetCurrentProfile();
    EXPECT_EQ(g_AchievementManager.GetAchievementValue("gold"), 0);
    ann->StoreGameState(&location, &subLocation, &game, false);
    // Bob's 3 was in the manager until Ann was selected; a count left behind by the switch would
    // be recorded here.
    EXPECT_EQ(ann->progress.achievement_values.at("gold"), 0);

    g_ProfileManager.SelectProfile(L"Bob");
    EXPECT_EQ(g_AchievementManager.GetAchievementValue("gold"), 3);
}

} // namespace
