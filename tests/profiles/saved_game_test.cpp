// The saved game: golden bytes from the layout, reading back, refused files, interrupted writes and the
// rules for restoring sub-location states.
#include "fixtures/file_faults.h"
#include "profile_fixture.h"
#include "profiles/binary_io.h"

#include <functional>
#include <malloc.h>
#include <random>

namespace {

class RestoreFlow : public QuietGameFlow {
public:
    bool IsFreeSearchMode() const override { return freeSearch; }
    int GetChosenMiniGame() const override { return chosen; }
    bool IsFirstRestoreSwitchOn() const override { return firstRestore; }
    bool IsSecondRestoreSwitchOn() const override { return secondRestore; }

    bool freeSearch = false;
    bool firstRestore = false;
    bool secondRestore = false;
    int chosen = -1;
};

TSavedGameState SampleState() {
    TSavedGameState s;
    s.caption = "cap";
    s.global_description = "glob";
    s.game_path = "not stored";
    s.sub_location = 4;
    s.game_by_player = {{0, 2}, {1, -1}};
    s.second_game_by_player = {{0, 7}};
    s.scene_text = "<Scene/>";
    s.start_scene_text = "start";
    s.state_text = "state";
    s.resume_text = "resume";
    s.progress_text = "(1/2)";
    s.texts_by_game = {{2, "t2"}};
    s.texts_after_progress_by_game = {{3, "p3"}};
    s.counters_a = {{1, 10}};
    s.counters_b = {{2, 20}};
    s.counters_c = {{3, 30}};
    s.points_by_game = {{2, qelVector(12.9f, -3.5f)}};
    s.number_set = {5, 6};
    s.counters_d = {{4, 40}};
    s.spare_text = "not stored";
    s.sub_location_flag_a = true;
    s.sub_location_flag_b = false;
    s.play_seconds = 77;
    s.score_counter = 88;
    s.object_counts = {{{"lamp", 2}, 2}};
    s.timer = 12.75f;
    s.is_sub_game = false;
    s.used_object_ids = {9};
    s.achievement_names = {"gold"};
    s.points_a = 1;
    s.points_b = 2;
    s.done_flag = true;
    s.completed = true;
    s.value_c = 3;
    s.found_counts = {{"t_lamp", 2}};
    return s;
}

TPlayerProgress SampleProgress() {
    TPlayerProgress p;
    p.location_name = "Town";
    p.resume_location_name = "Start";
    p.adventure_completed = true;
    p.player_flags = {"flag0"};
    p.named_marks = {"mark"};
    p.palette = {true, false, {1, 2}, {3}};
    p.player_index = 0;
    p.player0_game = 5;
    p.player1_game = 6;
    p.free_play_unlocked = true;
    p.sub_location_states[4] = SampleState();
    p.notepad_pages = {{0, {11}}, {1, {}}};
    p.activated_objects = {{1, {"a"}}};
    p.iterated_objects = {{2, {{"it", {3, 4}}}}};
    p.accepted_objects = {{3, {"b", "c"}}};
    p.found_global_objects = {{"key", {"p1"}}};
    p.achievement_values = {{"gold", 2}};
    p.shown_prompts = {"pr"};
    p.behavior_counters = {{"bc", 5}};
    p.shown_dialogs = {"dlg"};
    p.global_object_names = {"gon"};
    p.first_game_started = true;
    p.shown_tutorial_splashes = {8};
    p.name_list = {"n1", "n2"};
    p.game_finished_once = true;
    p.last_player_index = 1;
    p.score = 1234;
    TInventoryState& inventory = p.GetInventoryState(0);
    TInventoryItem item;
    item.name = "coin";
    item.count = 2;
    item.pending = 3;
    item.reserve = 1;
    item.value_a = 4;
    item.value_b = 5;
    item.value_c = 6;
    item.pos_x = 7.8f;
    item.pos_y = 9.0f;
    item.link = 10;
    inventory.items.push_back(item);
    inventory.remaining_time = 30;
    p.seen_objects = {"seen"};
    p.object_marks = {{"om", 200}};
    p.money = 99;
    p.play_time = 61.9f;
    p.purchases = {{"hat", 1}};
    p.placed_items = {{"chair", 1.5f, 2.5f, 3, 4}};
    p.tutorial_on = false;
    p.end_level_hint_shown = true;
    p.match3_intro_shown = true;
    p.match3_type5_intro_shown = false;
    p.reserved_number = 17;
    p.toolbar_hint_shown = true;
    p.game_started_flag = true;
    p.notepad_text_a = "na";
    p.notepad_text_b = "nb";
    p.global_object_text = "got";
    p.first_find_done = true;
    p.game_pairs = {{1, {2, 3}}};
    p.sub_location_values = {{1, 2}};
    p.toolbar_locked = true;
    p.extras_state = {"<x/>"};
    p.sub_location = 4;
    p.crucible_made = true;
    return p;
}

// The found counts stored after the states of SampleProgress.
std::string GoldenFoundCounts() {
    return GoldenBytes().U32(1).U32(1).Str("t_lamp").I32(2).str();
}

// The saved game of SampleProgress, field by field from the layout table, as written before the found
// counts were stored.
std::string GoldenSaveWithoutFoundCounts(const std::string& marker) {
    GoldenBytes b;
    b.Str(marker).Str("Town").Str("Start").I32(99).I32(5).I32(6).I32(0).I32(61).I32(1);
    b.Byte(1).Byte(0).I32(4).U32(1).U32(1).U32(1).Byte(1).U32(1).U32(1).U32(0).I32(17);
    b.Byte(1).Byte(1).Byte(0).Str("na").Str("nb").Str("got").Byte(1).Byte(1);
    b.U32(1).I32(1).U32(2).I32(2).I32(3);                   // game_pairs
    b.U32(2).I32(1).I32(2).U32(1).I32(3);                   // palette lists
    b.U32(1).Str("bc").I32(5);                              // behavior_counters
    b.U32(1).I32(11).U32(0);                                // notepad pages of players 0 and 1
    b.U32(1).I32(1).U32(1).Str("a");                        // activated
    b.U32(1).I32(2).U32(1).Str("it").I32(3).I32(4);         // iterated
    b.U32(1).I32(3).U32(2).Str("b").Str("c");               // accepted
    b.U32(1).I32(8);                                        // tutorial splashes
    b.U32(2).Str("n1").Str("n2");                           // name_list
    b.U32(1).Str("<x/>");                                   // extras_state
    b.U32(1).Str("mark");                                   // named_marks
    b.U32(1).Str("hat").I32(1);                             // purchases
    b.U32(1).Str("chair").I32(1).I32(2).I32(3);             // placed_items
    b.U32(1).Str("dlg");                                    // shown_dialogs
    b.U32(1).Str("flag0");                                  // player_flags
    b.U32(1).I32(0).I32(-1).I32(30).I32(0).I32(70).I32(-1); // inventory 0
    b.U32(1).Str("coin").I32(5).I32(7).I32(1).I32(4).I32(5).I32(6).I32(10);
    b.U32(1).Str("seen");
    b.U32(1).Str("om").Byte(200);
    b.I32(1234);
    b.U32(1).Str("gold").I32(2);
    b.U32(1).Str("pr");
    b.U32(1).Str("key").U32(1).Str("p1");
    b.U32(1).Str("gon");
    b.U32(1).I32(1).I32(2);
    // one sub-location state
    b.U32(1).Str("cap").Str("glob").Byte(0).I32(1).I32(2).I32(3).I32(88).I32(77).I32(12).Byte(1).Byte(0).I32(
        4);
    b.U32(2).I32(2).I32(-1).U32(1).I32(7);
    b.Str("<Scene/>").Str("start").Str("state");
    b.U32(1).I32(2).Str("t2");
    b.U32(2).I32(5).I32(6);
    b.U32(1).I32(3).Str("p3");
    b.U32(1).I32(1).I32(10).U32(1).I32(2).I32(20).U32(1).I32(3).I32(30);
    b.U32(1).I32(2).I32(12).I32(-3);
    b.U32(1).I32(4).I32(40);
    b.Str("resume").Str("(1/2)").Byte(1).Byte(1);
    b.U32(1).Str("gold");
    b.U32(1).Str("lamp").I32(2).I32(2);
    b.U32(1).I32(9);
    return b.str();
}

// The crucible's switch stored after the found counts (set in SampleProgress).
std::string GoldenCrucible() {
    return GoldenBytes().Byte(1).str();
}

std::string GoldenSave(const std::string& marker) {
    return GoldenSaveWithoutFoundCounts(marker) + GoldenFoundCounts() + GoldenCrucible();
}

class SavedGameTest : public ProfileTest {
protected:
    TProfile& MakeCurrent(const std::wstring& name = L"Bob") {
        EXPECT_TRUE(g_ProfileManager.CreateProfile(name, "R"));
        g_ProfileManager.SelectProfile(name);
        return *g_ProfileManager.GetCurrentProfile();
    }
};

TEST_F(SavedGameTest, WrittenFileEqualsTheLayoutAndReadsBack) {
    TProfile& bob = MakeCurrent();
    bob.progress = SampleProgress();
    bob.score = 5;
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    EXPECT_EQ(ReadAll(PlayerFile("Bob", ".save")), GoldenSave("8.7"));
    EXPECT_EQ(bob.score, 1234) << "the profile takes the progress's score";
    const TInventoryItem& coin = bob.progress.inventories.at(0).items.at(0);
    EXPECT_EQ(coin.count, 5) << "pending items became held ones in memory too";
    EXPECT_EQ(coin.pending, 0);

    TProfile fresh;
    fresh.name = L"Bob";
    ASSERT_TRUE(fresh.LoadGame());
    TPlayerProgress expected = SampleProgress();
    expected.play_time = 61.0f;
    TInventoryItem& item = expected.inventories.at(0).items.at(0);
    item.count = 5;
    item.pending = 0;
    item.pos_x = 7.0f;
    item.pos_y = 0.0f;
    expected.placed_items[0] = {"chair", 1.0f, 2.0f, 3, 0};
    TSavedGameState& state = expected.sub_location_states.at(4);
    state.game_path.clear();
    state.spare_text.clear();
    state.timer = 12.0f;
    state.points_by_game.at(2) = qelVector(12.0f, -3.0f);
    EXPECT_EQ(fresh.progress, expected);
    EXPECT_EQ(fresh.score, 1234);
}

TEST_F(SavedGameTest, RefusedFilesChangeNothing) {
    TProfile& bob = MakeCurrent();
    bob.progress = SampleProgress();
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    const std::string whole = ReadAll(PlayerFile("Bob", ".save"));
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"unfinished marker of blanks", GoldenSave("   ")},
        {"foreign marker", GoldenSave("8.6")},
        {"trailing bytes", whole + "x"},
        // 107 bytes hold the fields before the first list (game_pairs).
        {"huge list count", whole.substr(0, 107) + GoldenBytes().U32(0x7FFFFFFF).str() + whole.substr(111)},
    };
    // Every cut of the file: a save ending anywhere is refused (except right after the last state, where
    // a file written before the found counts were stored ends, and right after the found counts, where one
    // written before the crucible's switch was stored ends).
    const std::size_t crucibleAt = whole.size() - GoldenCrucible().size();
    const std::size_t olderEnd = crucibleAt - GoldenFoundCounts().size();
    for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
        if (cut != olderEnd && cut != crucibleAt) {
            cases.push_back({"cut", whole.substr(0, cut)});
        }
    }
    for (std::size_t cut = olderEnd + 1; cut < crucibleAt; ++cut) {
        cases.push_back({"cut in the found counts", whole.substr(0, cut)});
    }
    cases.push_back({"found counts of more states than stored",
                     whole.substr(0, olderEnd) + GoldenBytes().U32(2).U32(0).U32(0).str()});
    cases.push_back(
        {"found counts of fewer states than stored", whole.substr(0, olderEnd) + GoldenBytes().U32(0).str()});
    for (const Case& c : cases) {
        WriteAll(PlayerFile("Bob", ".save"), c.bytes);
        TProfile target;
        target.name = L"Bob";
        target.score = 42;
        target.progress.money = 7;
        EXPECT_FALSE(target.LoadGame()) << c.what << " " << c.bytes.size();
        EXPECT_EQ(target.progress.money, 7) << c.what;
        EXPECT_EQ(target.score, 42) << c.what;
        EXPECT_TRUE(target.progress.sub_location_states.empty()) << c.what;
    }
}

// Saves written before the found counts were stored end after the last state: they are read, and their
// states have no found counts.
TEST_F(SavedGameTest, OlderSavesWithoutFoundCountsStayReadable) {
    WriteAll(PlayerFile("Bob", ".save"), GoldenSaveWithoutFoundCounts("8.7"));
    TProfile reader;
    reader.name = L"Bob";
    ASSERT_TRUE(reader.LoadGame());
    TSavedGameState expected = SampleState();
    expected.found_counts.clear();
    const TSavedGameState& read = reader.progress.sub_location_states.at(4);
    EXPECT_TRUE(read.found_counts.empty());
    EXPECT_EQ(read.caption, expected.caption);
    EXPECT_EQ(read.used_object_ids, expected.used_object_ids);
    EXPECT_EQ(reader.progress.money, 99);
    EXPECT_FALSE(reader.progress.crucible_made);
}

// Saves written before the crucible's switch was stored end after the found counts: they are read with the
// crucible not handed over; the switch read from a newer save is the one stored.
TEST_F(SavedGameTest, OlderSavesWithoutTheCrucibleSwitchStayReadable) {
    WriteAll(PlayerFile("Bob", ".save"), GoldenSaveWithoutFoundCounts("8.7") + GoldenFoundCounts());
    TProfile reader;
    reader.name = L"Bob";
    reader.progress.crucible_made = true;
    ASSERT_TRUE(reader.LoadGame());
    EXPECT_FALSE(reader.progress.crucible_made);
    EXPECT_EQ(reader.progress.sub_location_states.at(4).found_counts, SampleState().found_counts);

    WriteAll(PlayerFile("Bob", ".save"), GoldenSave("8.7"));
    ASSERT_TRUE(reader.LoadGame());
    EXPECT_TRUE(reader.progress.crucible_made);
}

// Bytes the allocator has handed out and not yet taken back.
std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The bytes of a saved game with the entry made from the marker replaced by other bytes.
std::string SaveWithReplaced(const TPlayerProgress& progress, const std::string& entry,
                             const std::string& by) {
    TProfile profile;
    profile.progress = progress;
    std::string bytes = profile.EncodeSavedGame();
    bytes.replace(0, 7, GoldenBytes().Str("8.7").str());
    std::size_t at = bytes.find(entry);
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? bytes : bytes.replace(at, entry.size(), by);
}

// Hand-made saves whose lists hold as many small entries as their bytes allow: each entry becomes a
// record many times its size in the file. What a save makes in memory stays within its own size and a
// fixed allowance; the lists beyond the sane maxima are refused before anything is made for them.
TEST_F(SavedGameTest, HandMadeSavesCannotGrowTheProgramFarBeyondTheirSize) {
    if (HeapInUse() == 0) {
        GTEST_SKIP() << "the allocator reports no figures here";
    }
    const std::string marker = "entry marker 7f3a";
    TPlayerProgress base;
    base.location_name = "Town";
    constexpr uint32_t kEntries = 1000000;
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    {
        TPlayerProgress p = base;
        p.name_list = {marker};
        GoldenBytes many;
        many.U32(kEntries);
        for (uint32_t i = 0; i < kEntries; ++i) {
            many.U32(0);
        }
        cases.push_back({"names", SaveWithReplaced(p, GoldenBytes().U32(1).Str(marker).str(), many.str())});
    }
    {
        TPlayerProgress p = base;
        p.object_marks = {{marker, 7}};
        GoldenBytes many;
        many.U32(kEntries);
        for (uint32_t i = 0; i < kEntries; ++i) {
            many.U32(4).U32(i).Byte(1);
        }
        cases.push_back({"object marks",
                         SaveWithReplaced(p, GoldenBytes().U32(1).Str(marker).Byte(7).str(), many.str())});
    }
    {
        // The sub-location states, as files ended before the found counts were stored: the fewest bytes
        // each, every one under a number of its own.
        TProfile profile;
        profile.progress = base;
        std::string bytes = profile.EncodeSavedGame();
        bytes.replace(0, 7, GoldenBytes().Str("8.7").str());
        bytes.resize(bytes.size() - 8); // no states, no found counts
        constexpr uint32_t kStates = 150000;
        GoldenBytes states;
        states.U32(kStates);
        for (uint32_t i = 0; i < kStates; ++i) {
            states.Str("").Str("").Byte(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).Byte(0).Byte(0);
            states.I32(static_cast<int32_t>(20000 + i)).U32(0).U32(0).Str("").Str("").Str("");
            states.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).Str("").Str("").Byte(0).Byte(0);
            states.U32(0).U32(0).U32(0);
        }
        cases.push_back({"sub-location states", bytes + states.str()});
    }
    constexpr std::size_t kAllowance = 40u * 1024 * 1024;
    for (Case& c : cases) {
        WriteAll(PlayerFile("Bob", ".save"), c.bytes);
        const std::size_t fileBytes = c.bytes.size();
        c.bytes.clear();
        c.bytes.shrink_to_fit();
        const std::size_t before = HeapInUse();
        {
            TProfile reader;
            reader.name = L"Bob";
            const bool read = reader.LoadGame();
            const std::size_t after = HeapInUse();
            const std::size_t growth = after > before ? after - before : 0;
            EXPECT_LE(growth, fileBytes + kAllowance)
                << c.what << ": a file of " << fileBytes << " bytes " << (read ? "read" : "refused");
            EXPECT_FALSE(read) << c.what << ": more entries than any list may hold";
        }
    }
}

// The notices the player would see, sorted by what they say.
class RecordingNotices : public IPlayerNoticeSink {
public:
    void ShowNotice(const std::string& text) override {
        if (text.find("could not be saved") != std::string::npos)
            ++notSaved;
        else
            setAside.push_back(text);
    }

    int notSaved = 0;
    std::vector<std::string> setAside;
};

// A saved game that cannot be read is moved aside to "<name>.save.bad", where the next save cannot
// overwrite it, and the player is told once; no saved game at all is nothing to tell.
TEST_F(SavedGameTest, UnreadableSavesAreMovedAsideAndTold) {
    TProfile& bob = MakeCurrent();
    bob.progress = SampleProgress();
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    const std::string whole = ReadAll(PlayerFile("Bob", ".save"));
    RecordingNotices notices;
    SetPlayerNoticeSink(&notices);
    const std::string damaged[] = {"",
                                   "8.7",
                                   GoldenSave("8.6"),
                                   whole.substr(0, whole.size() / 2),
                                   whole + "x",
                                   std::string(100, '\xff')};
    for (const std::string& bytes : damaged) {
        notices.setAside.clear();
        WriteAll(PlayerFile("Bob", ".save"), bytes);
        TProfile reader;
        reader.name = L"Bob";
        EXPECT_FALSE(reader.LoadGame()) << bytes.size();
        EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".save"))) << bytes.size();
        EXPECT_EQ(ReadAll(PlayerFile("Bob", ".save.bad")), bytes) << bytes.size();
        EXPECT_EQ(notices.setAside,
                  std::vector<std::string>{
                      "The saved game could not be read and was kept as Bob.save.bad; a new game starts."})
            << bytes.size();
        // Gone from its place, it is not read, moved or told again.
        EXPECT_FALSE(reader.LoadGame());
        EXPECT_EQ(notices.setAside.size(), 1u);
    }
    // Starting over saves beside the damaged copy, which stays.
    bob.progress.money = 5;
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    EXPECT_EQ(ReadAll(PlayerFile("Bob", ".save.bad")), damaged[5]);
    TProfile reader;
    reader.name = L"Bob";
    EXPECT_TRUE(reader.LoadGame());
    EXPECT_EQ(reader.progress.money, 5);
    EXPECT_EQ(notices.setAside.size(), 1u);
    EXPECT_EQ(notices.notSaved, 0);
}

// A save that fails (a full disk, a folder the game cannot write) is told to the player: once for a run of
// failures, and again after a save has succeeded in between.
TEST_F(SavedGameTest, FailedSavesAreToldOnceARun) {
    TProfile& bob = MakeCurrent();
    bob.progress = SampleProgress();
    RecordingNotices notices;
    SetPlayerNoticeSink(&notices);
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    };
    const Case cases[] = {
        {"writes fail", [] { SetFileWriteLimitForTesting(0); }, [] { SetFileWriteLimitForTesting(-1); }},
        {"the player folder cannot be made",
         [this] {
             fs::remove_all(ProfilesFolder() / "Bob");
             WriteAll(ProfilesFolder() / "Bob", "a file where the folder belongs");
         },
         [this] { fs::remove(ProfilesFolder() / "Bob"); }},
    };
    for (const Case& c : cases) {
        notices.notSaved = 0;
        c.breakIt();
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(bob.SaveOrLoadGame(false)) << c.what;
        }
        EXPECT_EQ(notices.notSaved, 1) << c.what;
        c.mendIt();
        EXPECT_TRUE(bob.SaveOrLoadGame(false)) << c.what;
        c.breakIt();
        EXPECT_FALSE(bob.SaveOrLoadGame(false)) << c.what;
        EXPECT_EQ(notices.notSaved, 2) << c.what;
        c.mendIt();
        EXPECT_TRUE(bob.SaveOrLoadGame(false)) << c.what;
    }
    // Nothing to save, or free search, is no failure.
    notices.notSaved = 0;
    bob.progress.location_name.clear();
    EXPECT_FALSE(bob.SaveOrLoadGame(false));
    EXPECT_EQ(notices.notSaved, 0);
}

std::vector<std::string> g_profileLog;
void RecordProfileLog(const std::string& line) {
    g_profileLog.push_back(line);
}

class AllNotices : public IPlayerNoticeSink {
public:
    void ShowNotice(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// The game reads no saved game over its size limit, so none is written: the previous save stays, the log
// names the file and its size, and the player is told once for a run of such saves.
TEST_F(SavedGameTest, ASaveLargerThanTheGameReadsIsNotWrittenAndTold) {
    TProfile& bob = MakeCurrent();
    bob.progress = SampleProgress();
    TSavedGameState& state = bob.progress.sub_location_states.at(4);
    state.scene_text.clear();
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    const std::size_t emptyText = ReadAll(PlayerFile("Bob", ".save")).size();
    ASSERT_LT(emptyText, kMaxSavedGameBytes);
    g_profileLog.clear();
    SetProfileLogSink(&RecordProfileLog);
    AllNotices notices;
    SetPlayerNoticeSink(&notices);

    // A save of exactly the limit is written and read back.
    state.scene_text.assign(kMaxSavedGameBytes - emptyText, 'a');
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    const std::string atLimit = ReadAll(PlayerFile("Bob", ".save"));
    ASSERT_EQ(atLimit.size(), kMaxSavedGameBytes);
    TProfile reader;
    reader.name = L"Bob";
    ASSERT_TRUE(reader.LoadGame());

    // One byte more is refused, again and again, with one notice.
    state.scene_text += 'a';
    bob.progress.money = 7;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(bob.SaveOrLoadGame(false)) << i;
    EXPECT_TRUE(ReadAll(PlayerFile("Bob", ".save")) == atLimit) << "the previous save stays";
    EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".save.tmp")));
    EXPECT_EQ(notices.texts,
              std::vector<std::string>{"Your progress could not be saved: it grew larger than a "
                                       "saved game may be. The last save is kept."});
    const std::string size = std::to_string(kMaxSavedGameBytes + 1);
    ASSERT_FALSE(g_profileLog.empty());
    EXPECT_NE(g_profileLog.back().find("Bob.save"), std::string::npos) << g_profileLog.back();
    EXPECT_NE(g_profileLog.back().find(size), std::string::npos) << g_profileLog.back();
    TProfile after;
    after.name = L"Bob";
    ASSERT_TRUE(after.LoadGame());
    EXPECT_EQ(after.progress.money, 99);

    // After a save that fits, the next one too large is told again.
    state.scene_text = "<Scene/>";
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    state.scene_text.assign(kMaxSavedGameBytes, 'a');
    EXPECT_FALSE(bob.SaveOrLoadGame(false));
    EXPECT_EQ(notices.texts.size(), 2u);
    TProfile last;
    last.name = L"Bob";
    ASSERT_TRUE(last.LoadGame());
    EXPECT_EQ(last.progress.money, 7);
}

TEST_F(SavedGameTest, InterruptedWriteLeavesThePreviousSaveReadable) {
    TProfile& bob = MakeCurrent();
    bob.progress = SampleProgress();
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    const std::string before = ReadAll(PlayerFile("Bob", ".save"));
    bob.progress.money = 1000;
    bob.score = 55;
    bob.progress.score = 56;
    for (long long limit :
         {0LL, 1LL, 3LL, 7LL, 8LL, 100LL, static_cast<long long>(before.size()) - 1,
          static_cast<long long>(before.size()), static_cast<long long>(before.size()) + 6}) {
        SetFileWriteLimitForTesting(limit);
        bob.score = 55;
        EXPECT_FALSE(bob.SaveOrLoadGame(false)) << limit;
        SetFileWriteLimitForTesting(-1);
        EXPECT_EQ(bob.score, 55) << "a failed save keeps the score";
        EXPECT_EQ(ReadAll(PlayerFile("Bob", ".save")), before) << limit;
        EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".save.tmp"))) << limit;
        TProfile reader;
        reader.name = L"Bob";
        ASSERT_TRUE(reader.LoadGame()) << limit;
        EXPECT_EQ(reader.progress.money, 99);
    }
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    TProfile reader;
    reader.name = L"Bob";
    ASSERT_TRUE(reader.LoadGame());
    EXPECT_EQ(reader.progress.money, 1000);
}

TEST_F(SavedGameTest, NothingIsWrittenWithoutALocationOrInFreeSearch) {
    TProfile& bob = MakeCurrent();
    bob.score = 9;
    EXPECT_FALSE(bob.SaveOrLoadGame(false));
    EXPECT_EQ(bob.score, 9);
    EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".save")));
    RestoreFlow flow;
    flow.freeSearch = true;
    SetProfileGameFlow(&flow);
    bob.progress.location_name = "Town";
    bob.SaveGame();
    EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".save")));
    flow.freeSearch = false;
    bob.SaveGame();
    ASSERT_TRUE(fs::exists(PlayerFile("Bob", ".save")));
    flow.freeSearch = true;
    EXPECT_TRUE(bob.LoadGame()) << "loading is not affected by free search";
}

TEST_F(SavedGameTest, ReadingMergesContainersAsTheFileSays) {
    TProfile& bob = MakeCurrent();
    bob.progress = SampleProgress();
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    TProfile target;
    target.name = L"Bob";
    TPlayerProgress& p = target.progress;
    p.achievement_values = {{"gold", 9}, {"silver", 1}};
    p.shown_prompts = {"old"};
    p.activated_objects = {{8, {"gone"}}};
    p.behavior_counters = {{"bc", 1}, {"other", 2}};
    p.notepad_pages[0] = {1, 2, 3};
    p.name_list = {"old"};
    ASSERT_TRUE(target.LoadGame());
    EXPECT_EQ(p.achievement_values, (std::map<std::string, int>{{"gold", 9}, {"silver", 1}}));
    EXPECT_EQ(p.shown_prompts, (std::set<std::string>{"old", "pr"}));
    EXPECT_EQ(p.activated_objects, (std::map<int, std::set<std::string>>{{1, {"a"}}}));
    EXPECT_EQ(p.behavior_counters, (std::map<std::string, int>{{"bc", 5}, {"other", 2}}));
    EXPECT_EQ(p.notepad_pages.at(0), std::vector<int>{11});
    EXPECT_EQ(p.name_list, (std::vector<std::string>{"n1", "n2"}));
}

TEST_F(SavedGameTest, ReadingReplacesTheListsTheFileOwnsAndFilesInventoriesByTheirId) {
    TProfile& bob = MakeCurrent();
    bob.progress = SampleProgress();
    // An inventory kept under a key other than its id is written with its id, and read back under it.
    bob.progress.inventories[4] = bob.progress.inventories.at(0);
    bob.progress.inventories.erase(0);
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    TProfile target;
    target.name = L"Bob";
    TPlayerProgress& p = target.progress;
    p.iterated_objects = {{9, {{"old", {1, 1}}}}};
    p.accepted_objects = {{9, {"old"}}};
    p.placed_items = {{"stool", 1.0f, 1.0f, 1, 0}};
    p.sub_location_values = {{7, 7}};
    p.palette.palette_list_a = {9, 9, 9};
    p.game_pairs = {{5, {1}}};
    p.named_marks = {"old"};
    p.purchases = {{"hat", 9}, {"cap", 1}};
    p.GetInventoryState(3);
    ASSERT_TRUE(target.LoadGame());
    EXPECT_EQ(p.iterated_objects,
              (std::map<int, std::map<std::string, std::pair<int, int>>>{{2, {{"it", {3, 4}}}}}));
    EXPECT_EQ(p.accepted_objects, (std::map<int, std::set<std::string>>{{3, {"b", "c"}}}));
    ASSERT_EQ(p.placed_items.size(), 1u);
    EXPECT_EQ(p.placed_items[0].name, "chair");
    EXPECT_EQ(p.sub_location_values, (std::map<int, int>{{1, 2}}));
    EXPECT_EQ(p.palette.palette_list_a, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.game_pairs, (std::map<int, std::set<int>>{{1, {2, 3}}, {5, {1}}}));
    EXPECT_EQ(p.named_marks, (std::set<std::string>{"mark", "old"}));
    EXPECT_EQ(p.purchases, (std::map<std::string, int>{{"cap", 1}, {"hat", 1}}));
    ASSERT_EQ(p.inventories.count(0), 1u);
    EXPECT_EQ(p.inventories.at(0).items.size(), 1u);
    EXPECT_EQ(p.inventories.count(4), 0u);
    EXPECT_EQ(p.inventories.count(3), 1u) << "inventories the file does not hold stay";
}

TEST_F(SavedGameTest, SubLocationStatesFollowTheRestoreRules) {
    RestoreFlow flow;
    SetProfileGameFlow(&flow);
    struct Case {
        const char* what;
        int number;
        bool subGame;
        int gameOfPlayer0;
        bool firstRestore;
        bool secondRestore;
        std::vector<int> storedUnder;
        std::vector<int> copiedUnder; // where the state carries its own number less the offset
    };
    const Case cases[] = {
        {"plain", 4, false, 2, false, false, {4}, {}},
        {"dropped without a game of the player", 4, false, -1, false, false, {}, {}},
        {"dropped with number -1", -1, false, 2, false, false, {}, {}},
        {"second state of a plain game", 1005, false, 2, false, false, {1005, 5}, {5}},
        {"second state of a sub-game without the switch", 10005, true, 2, false, false, {10005}, {}},
        {"second state of a sub-game with the switch", 10005, true, 2, false, true, {10005, 5}, {5}},
    };
    for (const Case& c : cases) {
        flow.firstRestore = c.firstRestore;
        flow.secondRestore = c.secondRestore;
        TProfile writer;
        writer.name = L"Bob";
        writer.progress.location_name = "Town";
        TSavedGameState state;
        state.sub_location = c.number;
        state.is_sub_game = c.subGame;
        state.game_by_player = {{0, c.gameOfPlayer0}, {1, 0}};
        state.caption = "c";
        writer.progress.sub_location_states[0] = state;
        ASSERT_TRUE(writer.SaveOrLoadGame(false));
        TProfile reader;
        reader.name = L"Bob";
        ASSERT_TRUE(reader.LoadGame()) << c.what;
        std::vector<int> keys;
        for (const auto& [key, s] : reader.progress.sub_location_states) {
            keys.push_back(key);
        }
        std::sort(keys.begin(), keys.end());
        std::vector<int> expected = c.storedUnder;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << c.what;
        for (int n : c.copiedUnder) {
            EXPECT_EQ(reader.progress.sub_location_states.at(n).sub_location, n) << c.what;
            EXPECT_EQ(reader.progress.sub_location_states.at(n).caption, "c") << c.what;
        }
    }
}

// A copy that the rules drop leaves no record behind, so saving and loading again neither adds a state
// nor replaces the real one of sub-location 0; a player index other than 0 or 1 refuses the file.
TEST_F(SavedGameTest, DroppedCopiesLeaveNoRecordAndForeignPlayerIndexesAreRefused) {
    RestoreFlow flow;
    SetProfileGameFlow(&flow);
    TProfile writer;
    writer.name = L"Bob";
    writer.progress.location_name = "Town";
    TSavedGameState real;
    real.sub_location = 0;
    real.caption = "real";
    real.game_by_player = {{0, 1}, {1, 1}};
    TSavedGameState second;
    second.sub_location = 10005;
    second.is_sub_game = true;
    second.caption = "second";
    second.game_by_player = {{0, 2}, {1, 2}};
    writer.progress.sub_location_states = {{0, real}, {10005, second}};
    ASSERT_TRUE(writer.SaveOrLoadGame(false));
    for (int round = 0; round < 2; ++round) {
        TProfile reader;
        reader.name = L"Bob";
        ASSERT_TRUE(reader.LoadGame()) << round;
        std::vector<int> keys;
        for (const auto& [key, state] : reader.progress.sub_location_states) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, (std::vector<int>{0, 10005})) << round;
        EXPECT_EQ(reader.progress.sub_location_states.at(0).caption, "real") << round;
        ASSERT_TRUE(reader.SaveOrLoadGame(false)) << round;
    }

    for (int index : {-1, 2, 7}) {
        TProfile other;
        other.name = L"Bob";
        other.progress.location_name = "Town";
        other.progress.player_index = index;
        other.progress.sub_location_states = {{0, real}};
        ASSERT_TRUE(other.SaveOrLoadGame(false));
        TProfile reader;
        reader.name = L"Bob";
        reader.progress.money = 3;
        EXPECT_FALSE(reader.LoadGame()) << index;
        EXPECT_EQ(reader.progress.money, 3) << index;
    }
}

namespace {

// A progress at "Town" holding one plain state (or a sub-game's) under each number, each captioned by it.
TPlayerProgress StatesNumbered(const std::vector<std::pair<int, bool>>& numbers) {
    TPlayerProgress p;
    p.location_name = "Town";
    for (const auto& [number, subGame] : numbers) {
        TSavedGameState state;
        state.sub_location = number;
        state.is_sub_game = subGame;
        state.caption = std::to_string(number);
        state.game_by_player = {{0, 1}, {1, 1}};
        p.sub_location_states[number] = state;
    }
    return p;
}

// The bytes a profile's saved game is written to, with the version marker the file write puts in front.
std::string SavedBytes(TProfile& profile) {
    std::string bytes = profile.EncodeSavedGame();
    CByteWriter marker;
    marker.WriteString("8.7");
    bytes.replace(0, marker.Size(), marker.Bytes());
    return bytes;
}

std::vector<std::pair<int, bool>> PlainStatesFrom(int first, int count) {
    std::vector<std::pair<int, bool>> numbers;
    for (int i = 0; i < count; ++i)
        numbers.emplace_back(first + i, false);
    return numbers;
}

} // namespace

// The copies of second states are filed by the restore rules in turn, so a save that reads is written
// to bytes that read back into the very same states: reading and writing again neither adds states nor
// changes one, however often it is repeated. A save whose states would pass the limit once copied is
// refused whole.
TEST_F(SavedGameTest, ASaveReadAndWrittenAgainKeepsItsStates) {
    RestoreFlow flow;
    SetProfileGameFlow(&flow);
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> numbers;
        bool firstRestore, secondRestore;
        bool accepted;
        std::vector<int> keys; // after the first read
    };
    const Case cases[] = {
        {"second state of a second state", {{2000, false}}, false, false, true, {0, 1000, 2000}},
        {"the highest second state",
         {{9999, false}},
         false,
         false,
         true,
         {999, 1999, 2999, 3999, 4999, 5999, 6999, 7999, 8999, 9999}},
        {"a later state's copy replaces the earlier one's",
         {{1000, false}, {2000, false}},
         false,
         false,
         true,
         {0, 1000, 2000}},
        {"a sub-game's state stops the copies",
         {{1000, true}, {2000, false}},
         false,
         false,
         true,
         {1000, 2000}},
        {"sub-games' second states with the switch", {{20005, true}}, false, true, true, {5, 10005, 20005}},
        {"sub-games' second states without it", {{20005, true}}, false, false, true, {20005}},
        {"4096 states that copies would pass the limit with",
         PlainStatesFrom(2000, 4096),
         false,
         false,
         false,
         {}},
        {"2048 states that their copies bring to the limit",
         PlainStatesFrom(1000, 2048),
         false,
         false,
         true,
         {}},
        {"a sub-game's second state copied down 200000 times", {{2000000005, true}}, false, true, false, {}},
    };
    for (const Case& c : cases) {
        flow.firstRestore = c.firstRestore;
        flow.secondRestore = c.secondRestore;
        TProfile writer;
        writer.progress = StatesNumbered(c.numbers);
        const std::string file = SavedBytes(writer);
        TProfile first;
        ASSERT_EQ(first.DecodeSavedGame(file), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_TRUE(first.progress.sub_location_states.empty()) << c.what;
            continue;
        }
        if (!c.keys.empty()) {
            std::vector<int> keys;
            for (const auto& [key, state] : first.progress.sub_location_states)
                keys.push_back(key);
            EXPECT_EQ(keys, c.keys) << c.what;
        }
        EXPECT_LE(first.progress.sub_location_states.size(), 4096u) << c.what;
        std::string written = SavedBytes(first);
        for (int round = 0; round < 3; ++round) {
            TProfile again;
            ASSERT_TRUE(again.DecodeSavedGame(written)) << c.what << ", round " << round;
            EXPECT_EQ(again.progress.sub_location_states, first.progress.sub_location_states)
                << c.what << ", round " << round;
            const std::string rewritten = SavedBytes(again);
            EXPECT_TRUE(rewritten == written) << c.what << ", round " << round;
            written = rewritten;
        }
    }
}

// Seeded sets of states under numbers near the offsets of second states, plain and sub-games', each
// read with the switches as drawn: whatever the first read takes, its written bytes read back into the
// same states and write the same bytes.
TEST_F(SavedGameTest, DrawnSavesReadBackAsTheyWereWritten) {
    RestoreFlow flow;
    SetProfileGameFlow(&flow);
    std::mt19937 random(20261225);
    const int bases[] = {0, 1000, 2000, 8999, 9999, 10000, 11000, 20000, 30000};
    for (int draw = 0; draw < 400; ++draw) {
        flow.firstRestore = random() % 4 == 0;
        flow.secondRestore = random() % 2 == 0;
        std::vector<std::pair<int, bool>> numbers;
        const int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
            numbers.emplace_back(bases[random() % std::size(bases)] + static_cast<int>(random() % 3),
                                 random() % 3 == 0);
        TProfile writer;
        writer.progress = StatesNumbered(numbers);
        TProfile first;
        ASSERT_TRUE(first.DecodeSavedGame(SavedBytes(writer))) << draw;
        const std::string written = SavedBytes(first);
        TProfile second;
        ASSERT_TRUE(second.DecodeSavedGame(written)) << draw;
        EXPECT_EQ(second.progress.sub_location_states, first.progress.sub_location_states) << draw;
        EXPECT_TRUE(SavedBytes(second) == written) << draw;
    }
}

// A progress holding more states than the game reads is not written, as a save too large is not.
TEST_F(SavedGameTest, ASaveOfMoreStatesThanTheGameReadsIsNotWritten) {
    TProfile& bob = MakeCurrent();
    bob.progress = StatesNumbered(PlainStatesFrom(0, 4096));
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    const std::string atLimit = ReadAll(PlayerFile("Bob", ".save"));
    g_profileLog.clear();
    SetProfileLogSink(&RecordProfileLog);
    AllNotices notices;
    SetPlayerNoticeSink(&notices);
    bob.progress.sub_location_states[4096] = bob.progress.sub_location_states.at(0);
    EXPECT_FALSE(bob.SaveOrLoadGame(false));
    EXPECT_TRUE(ReadAll(PlayerFile("Bob", ".save")) == atLimit) << "the previous save stays";
    ASSERT_FALSE(g_profileLog.empty());
    EXPECT_NE(g_profileLog.back().find("4097 sub-location states"), std::string::npos) << g_profileLog.back();
    EXPECT_EQ(notices.texts.size(), 1u);
    TProfile reader;
    reader.name = L"Bob";
    ASSERT_TRUE(reader.LoadGame());
    EXPECT_EQ(reader.progress.sub_location_states.size(), 4096u);
}

TEST_F(SavedGameTest, MiniGamesModeFileHasItsOwnName) {
    TProfile& bob = MakeCurrent();
    bob.progress = SampleProgress();
    ASSERT_TRUE(bob.SaveOrLoadGame(false));
    const std::string save = ReadAll(PlayerFile("Bob", ".save"));
    bob.score = 300;
    ASSERT_TRUE(bob.SaveMiniGameSession(nullptr));
    EXPECT_EQ(ReadAll(PlayerFile("Bob", ".minisave")), GoldenBytes().I32(300).str());
    std::string entry = "level_1";
    ASSERT_TRUE(bob.SaveMiniGameSession(&entry));
    std::string file = ReadAll(PlayerFile("Bob", ".minisave"));
    CByteReader r(file);
    int32_t score = 0;
    std::string name;
    std::string block;
    ASSERT_TRUE(r.ReadI32(score) && r.ReadString(name) && r.ReadString(block) && r.AtEnd());
    EXPECT_EQ(score, 300);
    EXPECT_EQ(name, "level_1");
    for (char& c : block) {
        c = static_cast<char>(static_cast<uint8_t>(c) - kMiniGameBlockShift);
    }
    EXPECT_NE(block.find("<?xml version=\"1.0\" ?>"), std::string::npos);
    EXPECT_NE(block.find("<Scene />"), std::string::npos);
    EXPECT_EQ(ReadAll(PlayerFile("Bob", ".save")), save) << "the saved game is untouched";

    RestoreFlow flow;
    flow.chosen = 2;
    SetProfileGameFlow(&flow);
    fs::remove(PlayerFile("Bob", ".minisave"));
    EXPECT_FALSE(bob.SaveMiniGameSession(nullptr));
    EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".minisave")));
    EXPECT_EQ(bob.FindMiniGameEntry("level_1"), nullptr);
    EXPECT_EQ(bob.GetMiniGameEntry(), nullptr);
}

} // namespace
