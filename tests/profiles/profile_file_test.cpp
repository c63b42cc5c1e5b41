// The settings block and the ".prf" file: golden bytes, shorter and broken files, inheritance and the
// settings pushed into the sound and cursor output.
#include "fixtures/file_faults.h"
#include "profile_fixture.h"
#include "profiles/profile.h"

#include <cwchar>
#include <limits>
#include <vector>

namespace {

// Compares what TProfile writes, reads and pushes out with results built apart from it.
// GoldenProfileFile spells out the expected bytes, and the tests compare them with the file on
// disk or cut and change them to feed ReadProfileFile. FakeOutput and MusicFlow are installed in
// place of the real output and game flow, to record the calls and answer the questions that come
// when settings are applied. Defaults come from g_GameParams, so a test sets them before it builds
// or reads a profile. The last tests make writes fail and expect the old file unchanged.
class FakeOutput : public IProfileSettingsOutput {
public:
    // Stream 0 is present whatever the switch says; secondStream decides about the others.
    bool HasMusicStream(int stream) const override { return stream == 0 || secondStream; }
    // Only the last volume of each stream is kept, while resumed below collects each call in
    // order.
    void SetMusicStreamVolume(int stream, int volume) override { volumes[stream] = volume; }
    void ResumeMusicStream(int stream) override { resumed.push_back(stream); }
    bool HasSoundTable() const override { return soundTable; }
    void SetGroupVolumes(int s, int e, int env, int v) override { groups = {s, e, env, v}; }
    void SelectCursor(int index) override { cursor = index; }
    // The switches are stored as 0 and 1 beside the difficulty, so one vector compares the whole
    // push.
    void SetEffectSettings(int difficulty, bool areas, bool hidden, bool special) override {
        effects = {difficulty, areas, hidden, special};
    }
    void ClearEffectSettings() override { effects = {-1}; }

    bool secondStream = true;
    bool soundTable = true;
    std::map<int, int> volumes;
    std::vector<int> resumed;
    std::vector<int> groups;
    // A value the tests do not expect from a push, so a cursor that was never selected cannot pass
    // for cursor 0 or 1.
    int cursor = -5;
    std::vector<int> effects; // difficulty and the three switches; {-1} once cleared
};

// Answers the music questions from two switches a test can set. The resume request is lowered only
// through ClearResumeMusicRequest, so a test can see whether ApplySettings consumed it.
class MusicFlow : public QuietGameFlow {
public:
    bool IsBackgroundMusicOn() const override { return background; }
    bool IsResumeMusicRequested() const override { return resume; }
    void ClearResumeMusicRequest() override { resume = false; }

    bool background = true;
    bool resume = false;
};

TProfileSettings SampleSettings() {
    TProfileSettings s;
    s.music_volume = 11;
    s.sound_volume = 22;
    s.effects_volume = 33;
    s.environment_volume = 44;
    s.voice_volume = 55;
    s.puzzle_picture_set = 3;
    s.full_screen = true;
    s.custom_cursor = false;
    s.relax_mode = true;
    s.play_back = true;
    s.puzzle_show_image = false;
    s.puzzle_show_picture = true;
    s.puzzle_show_cells = false;
    s.puzzle_reserved = true;
    s.play_mode = 2;
    s.inventory_introduced = true;
    s.wide_screen = true;
    s.difficulty = 3;
    s.sparkles_on_active_areas = false;
    s.sparkles_on_hidden_objects = true;
    s.special_effects = false;
    s.skip_puzzle_button = true;
    s.skip_recharge = 42.5f;
    s.hint_button = false;
    s.hint_recharge = 17.25f;
    s.tutorial = false;
    s.active_task_indication = true;
    return s;
}

// The layout table of the profile file, field by field.
std::string GoldenProfileFile(const std::string& name, const std::string& rank, const TProfileSettings& s) {
    // Each text is a 4-byte count followed by its bytes, with no terminator. The settings after
    // the two texts take 54 bytes: 24 for six numbers, 8 flags, 3 single bytes, 4 for the
    // difficulty, 3 flags, 10 for the two buttons with their recharge times, and 2 flags. Changing
    // the order or width of a field here means that profile files already on disk are read
    // differently.
    GoldenBytes b;
    b.Str(name).Str(rank);
    b.I32(s.music_volume).I32(s.sound_volume).I32(s.effects_volume).I32(s.environment_volume);
    b.I32(s.voice_volume).I32(s.puzzle_picture_set);
    for (bool flag : {s.full_screen, s.custom_cursor, s.relax_mode, s.play_back, s.puzzle_show_image,
                      s.puzzle_show_picture, s.puzzle_show_cells, s.puzzle_reserved}) {
        b.Byte(flag);
    }
    // The play mode is a whole number in memory but a single byte in the file, so the cast drops
    // the higher bits just as the writer does.
    b.Byte(static_cast<uint8_t>(s.play_mode)).Byte(s.inventory_introduced).Byte(s.wide_screen);
    b.I32(s.difficulty);
    b.Byte(s.sparkles_on_active_areas).Byte(s.sparkles_on_hidden_objects).Byte(s.special_effects);
    b.Byte(s.skip_puzzle_button).F32(s.skip_recharge).Byte(s.hint_button).F32(s.hint_recharge);
    b.Byte(s.tutorial).Byte(s.active_task_indication);
    return b.str();
}

class ProfileFileTest : public ProfileTest {};

TEST_F(ProfileFileTest, WrittenFileEqualsTheLayoutAndReadsBack) {
    TProfile profile;
    profile.name = L"Анна";
    profile.rank_name = "Scout";
    profile.settings = SampleSettings();
    ASSERT_TRUE(profile.WriteProfileFile());
    std::string golden = GoldenProfileFile("Анна", "Scout", SampleSettings());
    // The 8 is for the two 4-byte counts and the 5 for "Scout". The name is counted in UTF-8
    // bytes, two for each Cyrillic letter, not in characters.
    EXPECT_EQ(golden.size(), 8 + std::string("Анна").size() + 5 + kProfileSettingsBytes);
    EXPECT_EQ(ReadAll(PlayerFile("Анна", ".prf")), golden);

    TProfile read;
    ASSERT_TRUE(read.ReadProfileFile(PlayerFile("Анна", ".prf")));
    EXPECT_EQ(read.name, L"Анна");
    EXPECT_EQ(read.rank_name, "Scout") << "without ranks the file's rank name stays";
    EXPECT_EQ(read.settings, SampleSettings());
}

TEST_F(ProfileFileTest, BrokenFilesAreRefusedAndLeftAsTheyWere) {
    // The whole file is 66 bytes: 4 + 3 for "Bob", 4 + 1 for "R" and 54 of settings. The cuts
    // below are measured against that, so 10 bytes end after three of the four bytes of the rank
    // name's count.
    const std::string whole = GoldenProfileFile("Bob", "R", SampleSettings());
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cut in the settings has to fall inside a field. Taking 3 bytes off removes the last two
    // flags and one byte of the hint recharge time; taking 1 or 2 would end between fields, which
    // is accepted as a shorter file.
    const Case cases[] = {
        {"empty", ""},
        {"inside the first count", whole.substr(0, 2)},
        {"inside the name", whole.substr(0, 5)},
        {"ending after the name", whole.substr(0, 4 + 3)},
        {"inside the rank name's count", whole.substr(0, 10)},
        {"inside the rank name", GoldenProfileFile("Bob", "Rank", SampleSettings()).substr(0, 13)},
        {"inside a settings field", whole.substr(0, whole.size() - 3)},
        {"name count larger than the file", GoldenBytes().U32(5000).str() + "Bob"},
        {"negative name count", GoldenBytes().I32(-4).str() + "Bob"},
        {"name that climbs out of its folder", GoldenProfileFile("../x", "R", SampleSettings())},
        {"name with a separator", GoldenProfileFile("a/b", "R", SampleSettings())},
        {"oversized file", whole + std::string(kMaxProfileFileBytes, 'x')},
    };
    for (const Case& c : cases) {
        WriteAll(PlayerFile("Bob", ".prf"), c.bytes);
        TProfile profile;
        EXPECT_FALSE(profile.ReadProfileFile(PlayerFile("Bob", ".prf"))) << c.what;
        // A refused file leaves no half-read name in the profile, and the check after it shows
        // that reading did not rewrite or move the file.
        EXPECT_TRUE(profile.name.empty()) << c.what;
        EXPECT_EQ(ReadAll(PlayerFile("Bob", ".prf")), c.bytes) << c.what;
    }
    EXPECT_FALSE(fs::exists(ProfilesFolder() / "x")) << "a refused name makes no folder";
}

TEST_F(ProfileFileTest, FileEndingAfterTheRankNameKeepsDefaultsAndIsRewrittenWhole) {
    g_GameParams.default_settings.music_volume = 70;
    g_GameParams.default_settings.full_screen = true;
    g_GameParams.default_settings.sound_effects_volume = 65;
    g_GameParams.hint_charge_time = 25.0f;
    // The file is 12 bytes, two counts and two texts, with no settings at all. That is accepted,
    // unlike a file that ends inside a field.
    WriteAll(PlayerFile("Bob", ".prf"), GoldenBytes().Str("Bob").Str("R").str());
    TProfile profile;
    ASSERT_TRUE(profile.ReadProfileFile(PlayerFile("Bob", ".prf")));
    // Built after the parameters are set: expected gets no hint recharge of its own here, yet it
    // has to match the profile's 25, so the settings take that value when they are constructed.
    TProfileSettings expected;
    expected.music_volume = 70;
    expected.full_screen = true;
    expected.effects_volume = 65;
    expected.custom_cursor = false; // the game parameters' default, inherited like the volumes
    EXPECT_EQ(profile.settings, expected);
    EXPECT_EQ(profile.settings.hint_recharge, 25.0f);
    // Reading a short file also writes it back, now with all 54 bytes of settings.
    EXPECT_EQ(ReadAll(PlayerFile("Bob", ".prf")), GoldenProfileFile("Bob", "R", expected));

    // A file ending between two settings fields keeps the fields before.
    std::string cut = GoldenProfileFile("Bob", "R", SampleSettings()).substr(0, 8 + 3 + 1 + 8);
    // The 20 bytes are 8 of counts, 3 + 1 of text and 8 for the first two volumes, so the file
    // ends exactly before the effects volume.
    WriteAll(PlayerFile("Bob", ".prf"), cut);
    TProfile second;
    ASSERT_TRUE(second.ReadProfileFile(PlayerFile("Bob", ".prf")));
    EXPECT_EQ(second.settings.music_volume, 11);
    EXPECT_EQ(second.settings.sound_volume, 22);
    EXPECT_EQ(second.settings.effects_volume, 65) << "inherited, the file ends before it";
}

// Recharge times that are not finite numbers are refused field by field: the defaults stand in for them.
TEST_F(ProfileFileTest, RechargeTimesThatAreNotFiniteTakeTheDefaults) {
    // Only the hint recharge time has a game parameter here; the skip recharge time falls back to
    // 60.
    g_GameParams.hint_charge_time = 25.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float skip;
        float hint;
        float expectedSkip;
        float expectedHint;
    };
    // The two times are judged separately: 42.5 with a NaN keeps 42.5 and replaces only the other.
    // Finite values pass unchanged, even ones as small as 3.
    const Case cases[] = {
        {nan, nan, 60.0f, 25.0f},      {inf, -inf, 60.0f, 25.0f}, {42.5f, nan, 42.5f, 25.0f},
        {-inf, 17.25f, 60.0f, 17.25f}, {3.0f, 4.0f, 3.0f, 4.0f},
    };
    for (const Case& c : cases) {
        TProfileSettings stored = SampleSettings();
        stored.skip_recharge = c.skip;
        stored.hint_recharge = c.hint;
        WriteAll(PlayerFile("Bob", ".prf"), GoldenProfileFile("Bob", "R", stored));
        TProfile profile;
        ASSERT_TRUE(profile.ReadProfileFile(PlayerFile("Bob", ".prf"))) << c.skip << " " << c.hint;
        EXPECT_EQ(profile.settings.skip_recharge, c.expectedSkip) << c.skip;
        EXPECT_EQ(profile.settings.hint_recharge, c.expectedHint) << c.hint;
        EXPECT_EQ(profile.settings.music_volume, 11) << "the other fields are read as stored";
    }
}

TEST_F(ProfileFileTest, PlayModeKeepsOnlyItsLowByte) {
    // 258 is 0x102, so its low byte is 2 and both modes read back as 2.
    for (int mode : {2, 258}) {
        TProfile profile;
        profile.name = L"Bob";
        profile.settings.play_mode = mode;
        ASSERT_TRUE(profile.WriteProfileFile());
        TProfile read;
        ASSERT_TRUE(read.ReadProfileFile(PlayerFile("Bob", ".prf")));
        EXPECT_EQ(read.settings.play_mode, mode & 0xFF);
    }
}

TEST_F(ProfileFileTest, NewProfilesInheritTheSharedSettings) {
    g_GameParams.default_settings.music_volume = 60;
    g_GameParams.default_settings.sound_effects_volume = 61;
    g_GameParams.default_settings.wide_screen = true;
    // No profile is selected yet, so the values come from the game parameters, where the effects
    // volume goes by the name sound_effects_volume.
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"First", "R"));
    TProfile* first = g_ProfileManager.GetProfile(L"First");
    EXPECT_EQ(first->settings.music_volume, 60);
    EXPECT_EQ(first->settings.effects_volume, 61);
    EXPECT_TRUE(first->settings.wide_screen);

    // A new profile takes its settings from the selected one, so First has to be current before
    // Second is created.
    g_ProfileManager.SelectProfile(L"First");
    first->settings = SampleSettings();
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Second", "R"));
    TProfileSettings expected;
    // Starting from default settings and copying only the shared fields makes the comparison work
    // both ways: a shared field not inherited fails it, and so does a private one that leaks over.
    expected.CopySharedFrom(SampleSettings());
    EXPECT_EQ(g_ProfileManager.GetProfile(L"Second")->settings, expected);
}

TEST_F(ProfileFileTest, ApplySettingsPushesVolumesAndCursor) {
    FakeOutput output;
    MusicFlow flow;
    SetProfileSettingsOutput(&output);
    SetProfileGameFlow(&flow);
    TProfile profile;
    profile.settings = SampleSettings();

    // The resume request is raised while the sound table is missing, to see that it is held back.
    // The group volumes are pushed all the same.
    flow.resume = true;
    output.soundTable = false;
    profile.ApplySettings();
    // One of the two streams is audible at a time: with background music on, stream 0 gets the
    // music volume and stream 1 gets 0.
    EXPECT_EQ(output.volumes, (std::map<int, int>{{0, 11}, {1, 0}}));
    EXPECT_EQ(output.resumed, (std::vector<int>{0, 1}));
    EXPECT_TRUE(flow.resume) << "the request stays until the sound table is there";
    EXPECT_EQ(output.groups, (std::vector<int>{22, 33, 44, 55}));
    // The cursor index runs opposite to the setting: 1 without the custom cursor, 0 with it.
    EXPECT_EQ(output.cursor, 1);
    EXPECT_EQ(output.effects, (std::vector<int>{3, 0, 1, 0})) << "difficulty and the effect switches";

    // With background music off the volumes change places, and with the sound table present the
    // waiting resume request is used up.
    flow.background = false;
    output.soundTable = true;
    profile.settings.custom_cursor = true;
    profile.ApplySettings();
    EXPECT_EQ(output.volumes, (std::map<int, int>{{0, 0}, {1, 11}}));
    EXPECT_FALSE(flow.resume);
    EXPECT_EQ(output.cursor, 0);

    // The music volume is both stored and pushed to the stream now audible, stream 1.
    // SetSoundVolumes below only pushes, so the profile keeps 22.
    profile.SetMusicVolume(90);
    EXPECT_EQ(profile.settings.music_volume, 90);
    EXPECT_EQ(output.volumes.at(1), 90);
    profile.SetSoundVolumes(1, 2, 3, 4);
    EXPECT_EQ(output.groups, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(profile.settings.sound_volume, 22) << "the slider's values are not stored here";
}

// The particle effects' rule follows the profile: selecting one pushes its difficulty and switches, a
// change of them is pushed again, and no current profile clears them.
TEST_F(ProfileFileTest, SelectingAProfilePushesItsEffectSettings) {
    FakeOutput output;
    SetProfileSettingsOutput(&output);
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Hard", "R"));
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Easy", "R"));
    // Hard is changed before it is selected, so its values can reach the output only through the
    // selection.
    TProfileSettings& hard = g_ProfileManager.GetProfile(L"Hard")->settings;
    hard.difficulty = 2;
    hard.sparkles_on_active_areas = false;
    hard.sparkles_on_hidden_objects = false;

    struct Step {
        const wchar_t* name;
        std::vector<int> effects;
    };
    // "Nobody" is no existing profile, and selecting it clears the effects just as the empty name
    // does. Hard comes a second time to show that its settings are pushed again after a clear.
    const Step steps[] = {{L"Hard", {2, 0, 0, 1}},
                          {L"Easy", {0, 1, 1, 1}},
                          {L"Nobody", {-1}},
                          {L"Hard", {2, 0, 0, 1}},
                          {L"", {-1}}};
    for (const Step& step : steps) {
        // Emptied before each step, so a push left over from the step before cannot pass for this
        // one.
        output.effects.clear();
        g_ProfileManager.SelectProfile(step.name);
        EXPECT_EQ(output.effects, step.effects) << std::string(step.name, step.name + wcslen(step.name));
    }

    g_ProfileManager.SelectProfile(L"Easy");
    TProfile* easy = g_ProfileManager.GetCurrentProfile();
    ASSERT_NE(easy, nullptr);
    easy->settings.special_effects = false;
    // Writing to the settings alone pushes nothing; whoever changes a switch has to call this for
    // the output to follow.
    easy->ApplyEffectSettings();
    EXPECT_EQ(output.effects, (std::vector<int>{0, 1, 1, 0}));
    // The output is a local object, so the pointer to it is taken back before it goes out of
    // scope.
    SetProfileSettingsOutput(nullptr);
}

TEST_F(ProfileFileTest, WriteFailureKeepsTheOldFile) {
    TProfile profile;
    profile.name = L"Bob";
    ASSERT_TRUE(profile.WriteProfileFile());
    const std::string before = ReadAll(PlayerFile("Bob", ".prf"));
    profile.settings.music_volume = 99;
    // With an empty rank name the file is 65 bytes, 4 + 3 + 4 + 54, so the limits stop the write
    // at its start, within the first fields and just before its end.
    for (long long limit : {0LL, 1LL, 10LL, 60LL}) {
        SetFileWriteLimitForTesting(limit);
        EXPECT_FALSE(profile.WriteProfileFile()) << limit;
        // Lifted before the checks, so that a failed expectation does not leave the limit on for
        // later writes.
        SetFileWriteLimitForTesting(-1);
        EXPECT_EQ(ReadAll(PlayerFile("Bob", ".prf")), before) << limit;
        // The new bytes go to a ".tmp" file beside the old one, so a failed write must not leave
        // that file behind.
        EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".prf.tmp"))) << limit;
    }
}

} // namespace

// The notices the player would see.
class Notices : public IPlayerNoticeSink {
public:
    // Each notice is kept, repeated ones too, so the size of the list tells how often the player
    // was told.
    void ShowNotice(const std::string& text) override { told.push_back(text); }
    std::vector<std::string> told;
};

// A player file the game would refuse to read at the next start (".prf" and ".minisave" are read with
// kMaxProfileFileBytes) is not written: the file written before stays and the player is told, once for a
// run of such refusals. A file of exactly the limit is written and reads back.
TEST_F(ProfileFileTest, APlayerFileThatWouldPassTheReadLimitIsNotWritten) {
    Notices notices;
    SetPlayerNoticeSink(&notices);
    TProfile profile;
    profile.name = L"Bob";
    profile.rank_name = "r";
    ASSERT_TRUE(profile.WriteProfileFile());
    const fs::path prf = PlayerFile("Bob", ".prf");
    // The file just written is 66 bytes with a one-letter rank name, so 65 of them are not rank
    // name. A rank name of the limit less 65 letters brings the file to exactly the limit.
    profile.rank_name.resize(kMaxProfileFileBytes - (ReadAll(prf).size() - 1), 'r');
    ASSERT_TRUE(profile.WriteProfileFile());
    const std::string atLimit = ReadAll(prf);
    EXPECT_EQ(atLimit.size(), kMaxProfileFileBytes);
    TProfile reader;
    ASSERT_TRUE(reader.ReadProfileFile(prf));
    EXPECT_EQ(reader.rank_name, profile.rank_name);

    // One letter more makes the file one byte too large. It is written twice because the second
    // refusal has to stay silent.
    profile.rank_name += 'r';
    EXPECT_FALSE(profile.WriteProfileFile());
    EXPECT_FALSE(profile.WriteProfileFile());
    EXPECT_EQ(ReadAll(prf), atLimit);
    EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".prf.tmp")));
    ASSERT_EQ(notices.told.size(), 1u);
    EXPECT_NE(notices.told[0].find("could not be saved"), std::string::npos) << notices.told[0];

    // The mini-games-mode file: an entry name that would make it too large leaves the one before.
    profile.rank_name = "r";
    const std::string level = "level_1";
    ASSERT_TRUE(profile.SaveMiniGameSession(&level));
    const fs::path minisave = PlayerFile("Bob", ".minisave");
    const std::string before = ReadAll(minisave);
    // The entry name alone is as long as the limit, so anything stored with it takes the file
    // over.
    const std::string huge(kMaxProfileFileBytes, 'e');
    EXPECT_FALSE(profile.SaveMiniGameSession(&huge));
    EXPECT_EQ(ReadAll(minisave), before);
    // The refused entry does not stay in memory either: the profile still names the level that the
    // file on disk holds.
    ASSERT_NE(profile.GetMiniGameEntry(), nullptr);
    EXPECT_EQ(*profile.GetMiniGameEntry(), level);
    // The earlier notice about the profile file does not silence this one.
    EXPECT_EQ(notices.told.size(), 2u) << "told of the mini-games-mode file too";
    SetPlayerNoticeSink(nullptr);
}
