// The profile manager: first start, the current profile, and create, select, rename and delete seen by
// a second manager reading the same folder (a restart); delete never leaves "Profiles" nor follows links.
#include "fixtures/file_faults.h"
#include "profile_fixture.h"
#include "profiles/binary_io.h"
#include "support/shell_state.h"

#include <algorithm>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ProfileManagerTest : public ProfileTest {
protected:
    // A fresh start on the same folders: everything the manager knew is forgotten.
    void Restart() {
        g_ProfileManager.Reset();
        g_ProfileManager.LoadAll();
    }
    std::wstring OptionsName() {
        std::string bytes = ReadAll(ProfilesFolder() / "options.cfg");
        CByteReader r(bytes);
        std::string name;
        EXPECT_TRUE(r.ReadString(name));
        EXPECT_TRUE(r.AtEnd());
        return std::wstring(name.begin(), name.end());
    }
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        for (const auto& [name, profile] : g_ProfileManager.GetProfiles()) {
            names.push_back(name);
        }
        return names;
    }
};

TEST_F(ProfileManagerTest, FirstStartCreatesTheDefaultProfileAndOptions) {
    WriteDataFile("Data/Scripts/Game/RankProfiles.xml",
                  "<Ranks><Rank><Name>Expert</Name><MinScores>100</MinScores></Rank>"
                  "<Rank><Name>Novice</Name><MinScores>0</MinScores></Rank></Ranks>");
    g_ProfileManager.LoadAll();
    EXPECT_TRUE(g_FirstStartFlag);
    EXPECT_FALSE(g_ProfilesLostFlag);
    TProfile* current = g_ProfileManager.GetCurrentProfile();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name, L"Player");
    EXPECT_EQ(current->rank_name, "Novice");
    EXPECT_TRUE(fs::is_regular_file(PlayerFile("Player", ".prf")));
    // The automatic player is not chosen before its name is given: a start ended here is a first start
    // again, with the same automatic player.
    EXPECT_TRUE(g_ProfileManager.AwaitsFirstName());
    EXPECT_FALSE(fs::exists(ProfilesFolder() / "options.cfg"));
    Restart();
    EXPECT_TRUE(g_FirstStartFlag);
    EXPECT_TRUE(g_ProfileManager.AwaitsFirstName());
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Player"});
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"Player");
    EXPECT_FALSE(fs::exists(ProfilesFolder() / "options.cfg"));

    // Taken as it is (its name dialog closed), it is the player of every later start.
    g_ProfileManager.ConfirmFirstName();
    EXPECT_FALSE(g_ProfileManager.AwaitsFirstName());
    EXPECT_EQ(OptionsName(), L"Player");
    Restart();
    EXPECT_FALSE(g_FirstStartFlag);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Player"});
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"Player");
}

TEST_F(ProfileManagerTest, AnAutomaticPlayerThatKeepsMoreThanItsProfileFileIsGreeted) {
    g_ProfileManager.LoadAll();
    ASSERT_TRUE(g_ProfileManager.AwaitsFirstName());
    // Something kept in its folder (a saved game): the player played as it is, and is not asked again.
    WriteAll(ProfilesFolder() / "Player" / "Player.save", "kept");
    Restart();
    EXPECT_FALSE(g_FirstStartFlag);
    EXPECT_FALSE(g_ProfileManager.AwaitsFirstName());
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"Player");
    EXPECT_EQ(OptionsName(), L"Player");
    EXPECT_EQ(ReadAll(ProfilesFolder() / "Player" / "Player.save"), "kept");
}

TEST_F(ProfileManagerTest, AnotherPlayerChosenAtAFirstStartIsWrittenAsChosen) {
    g_ProfileManager.LoadAll();
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Anna", "R"));
    g_ProfileManager.SelectProfile(L"Anna");
    EXPECT_FALSE(g_ProfileManager.AwaitsFirstName());
    EXPECT_EQ(OptionsName(), L"Anna");
    // A named player whose options file is lost is greeted all the same.
    ASSERT_TRUE(g_ProfileManager.DeleteProfile(L"Player"));
    fs::remove(ProfilesFolder() / "options.cfg");
    Restart();
    EXPECT_FALSE(g_FirstStartFlag);
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"Anna");
    EXPECT_EQ(OptionsName(), L"Anna");
}

TEST_F(ProfileManagerTest, LostProfilesWithOptionsSetTheOtherFlagAndAnEmptyRankTableGivesAnUnnamedRank) {
    fs::create_directories(ProfilesFolder());
    WriteAll(ProfilesFolder() / "options.cfg", GoldenBytes().Str("Gone").str());
    g_ProfileManager.LoadAll();
    EXPECT_TRUE(g_ProfilesLostFlag);
    EXPECT_FALSE(g_FirstStartFlag);
    ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);
    EXPECT_EQ(g_ProfileManager.GetCurrentProfile()->rank_name, "");
}

TEST_F(ProfileManagerTest, CreateSelectRenameDeleteSurviveARestart) {
    g_ProfileManager.LoadAll();
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Анна", "R"));
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"bob", "R"));
    EXPECT_FALSE(g_ProfileManager.CreateProfile(L"..", "R"));
    EXPECT_FALSE(g_ProfileManager.CreateProfile(L"x", nullptr));
    g_ProfileManager.SelectProfile(L"bob");
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Player", L"bob", L"Анна"}));
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"bob");

    ASSERT_TRUE(g_ProfileManager.RenameProfile(L"bob", L"Robert"));
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"Robert") << "the current profile follows the rename";
    EXPECT_EQ(OptionsName(), L"Robert");
    EXPECT_FALSE(fs::exists(ProfilesFolder() / "bob"));
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Player", L"Robert", L"Анна"}));
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"Robert");

    ASSERT_TRUE(g_ProfileManager.DeleteProfile(L"Анна"));
    EXPECT_FALSE(g_ProfileManager.DeleteProfile(L"анна"));
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Player", L"Robert"}));
    EXPECT_FALSE(fs::exists(ProfilesFolder() / "Анна"));
}

TEST_F(ProfileManagerTest, OptionsNamingAMissingProfileFallsBackToTheFirst) {
    g_ProfileManager.LoadAll();
    g_ProfileManager.CreateProfile(L"Zed", "R");
    g_ProfileManager.SelectProfile(L"Zed");
    fs::remove_all(ProfilesFolder() / "Zed");
    Restart();
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"Player");
    EXPECT_EQ(OptionsName(), L"Player");
}

TEST_F(ProfileManagerTest, BrokenOptionsFilesNameNoProfile) {
    g_ProfileManager.LoadAll();
    g_ProfileManager.CreateProfile(L"Amy", "R");
    const std::string cases[] = {"", "\x03", GoldenBytes().U32(100).str() + "Amy",
                                 GoldenBytes().I32(-1).str() + "Amy", std::string(100000, 'x')};
    for (const std::string& bytes : cases) {
        WriteAll(ProfilesFolder() / "options.cfg", bytes);
        EXPECT_EQ(g_ProfileManager.ReadOptionsFile(), L"");
    }
    WriteAll(ProfilesFolder() / "options.cfg", GoldenBytes().Str("Player").str());
    EXPECT_EQ(g_ProfileManager.ReadOptionsFile(), L"Player");
}

TEST_F(ProfileManagerTest, FindProfileFoldsOnlyAToZ) {
    g_ProfileManager.LoadAll();
    g_ProfileManager.CreateProfile(L"bob", "R");
    g_ProfileManager.CreateProfile(L"Bob", "R");
    g_ProfileManager.CreateProfile(L"Ёж", "R");
    TProfile* found = g_ProfileManager.FindProfile(L"BOB");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, L"Bob") << "upper-case letters sort first";
    EXPECT_EQ(g_ProfileManager.FindProfile(L"ёж"), nullptr);
    EXPECT_NE(g_ProfileManager.FindProfile(L"Ёж"), nullptr);
    g_ProfileManager.SelectProfile(L"BOB");
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"");
}

TEST_F(ProfileManagerTest, AProfileFileLoadsUnderTheNameItHolds) {
    fs::create_directories(ProfilesFolder() / "folder");
    TProfile other;
    other.name = L"Other";
    WriteAll(ProfilesFolder() / "folder" / "x.prf", other.EncodeProfileFile());
    // A ".prf" holding a name that would climb out of "Profiles" is not a profile.
    WriteAll(ProfilesFolder() / "evil" / "evil.prf", GoldenBytes().Str("..").Str("R").str());
    g_ProfileManager.LoadAll();
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Other"});
    EXPECT_TRUE(fs::is_regular_file(PlayerFile("Other", ".prf")));
}

class NoticeRecorder : public IPlayerNoticeSink {
public:
    void ShowNotice(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

std::vector<std::string> g_log;
void RecordLog(const std::string& line) {
    g_log.push_back(line);
}

// A player file that cannot be read is moved aside to "<file>.bad" with a log line and a notice naming
// it; the player's saved game and the other players stay, and the next start finds nothing to tell.
TEST_F(ProfileManagerTest, ADamagedProfileFileIsSetAsideAndTold) {
    g_ProfileManager.LoadAll();
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Amy", "R"));
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Bob", "R"));
    TProfile* bob = g_ProfileManager.GetProfile(L"Bob");
    ASSERT_NE(bob, nullptr);
    bob->progress.location_name = "Town";
    ASSERT_TRUE(bob->SaveOrLoadGame(false));
    const std::string whole = ReadAll(PlayerFile("Bob", ".prf"));
    const std::string save = ReadAll(PlayerFile("Bob", ".save"));
    const auto Named = [](const wchar_t* name) {
        TProfile profile;
        profile.name = name;
        return profile.EncodeProfileFile();
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"a name that is no player name", Named(L"..")},
        {"larger than a player file may be", whole + std::string(kMaxProfileFileBytes, 'x')},
    };
    NoticeRecorder notices;
    SetPlayerNoticeSink(&notices);
    SetProfileLogSink(&RecordLog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices.texts.clear();
        g_log.clear();
        WriteAll(PlayerFile("Bob", ".prf"), c.bytes);
        Restart();
        EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Amy", L"Player"}));
        EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".prf")));
        EXPECT_TRUE(ReadAll(PlayerFile("Bob", ".prf.bad")) == c.bytes);
        EXPECT_EQ(ReadAll(PlayerFile("Bob", ".save")), save);
        EXPECT_EQ(notices.texts, std::vector<std::string>{
                                     "The player Bob could not be read; the file was kept as Bob.prf.bad."});
        EXPECT_EQ(std::count_if(g_log.begin(), g_log.end(),
                                [](const std::string& line) {
                                    return line.find("Bob.prf") != std::string::npos &&
                                           line.find("Bob.prf.bad") != std::string::npos;
                                }),
                  1);
        // Set aside, it is neither read nor told again.
        Restart();
        EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Amy", L"Player"}));
        EXPECT_EQ(notices.texts.size(), 1u);
    }
}

// Each folder's profile is its own "<folder>.prf": a player whose name holds ".prf" keeps the saved game
// and the mini-games file beside it, and other profile files count only when that one is missing.
TEST_F(ProfileManagerTest, TheFoldersOwnProfileFileIsTheProfile) {
    g_ProfileManager.LoadAll();
    for (const wchar_t* name : {L"Ann.prf", L"b.prf.prf"}) {
        ASSERT_TRUE(g_ProfileManager.CreateProfile(name, "R"));
        TProfile* player = g_ProfileManager.GetProfile(name);
        ASSERT_NE(player, nullptr);
        player->settings.music_volume = 77;
        player->progress.location_name = "Town";
        player->progress.money = 5;
        ASSERT_TRUE(player->SaveOrLoadGame(false));
        ASSERT_TRUE(player->SaveMiniGameSession(nullptr));
    }
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann.prf", L"Player", L"b.prf.prf"}));
    for (const wchar_t* name : {L"Ann.prf", L"b.prf.prf"}) {
        TProfile* player = g_ProfileManager.GetProfile(name);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->settings.music_volume, 77);
        ASSERT_TRUE(player->LoadGame());
        EXPECT_EQ(player->progress.money, 5);
    }
    // Without its own file the folder's other profile file counts; files that only hold ".prf" do not.
    fs::remove(PlayerFile("Ann.prf", ".prf"));
    TProfile stray;
    stray.name = L"Stray";
    WriteAll(ProfilesFolder() / "Ann.prf" / "zz.prf", stray.EncodeProfileFile());
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Player", L"Stray", L"b.prf.prf"}));
}

TEST_F(ProfileManagerTest, RenameKeepsTheSaveAndTheScreenshot) {
    g_ProfileManager.LoadAll();
    TProfile* player = g_ProfileManager.GetCurrentProfile();
    player->progress.location_name = "Town";
    player->progress.money = 321;
    player->SaveGame();
    WriteAll(ProfilesFolder() / "Player" / "screen", "picture");
    // The progress in memory has nothing to write, so only the file on disk keeps the save.
    player->progress.location_name.clear();

    ASSERT_TRUE(g_ProfileManager.RenameProfile(L"Player", L"Hero"));
    EXPECT_EQ(ReadAll(ProfilesFolder() / "Hero" / "screen"), "picture");
    EXPECT_TRUE(fs::is_regular_file(PlayerFile("Hero", ".save")));
    EXPECT_FALSE(fs::exists(ProfilesFolder() / "Hero" / "Player.prf"));
    Restart();
    TProfile* hero = g_ProfileManager.GetCurrentProfile();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name, L"Hero");
    ASSERT_TRUE(hero->LoadGame());
    EXPECT_EQ(hero->progress.money, 321);
}

TEST_F(ProfileManagerTest, RenameRefusalsChangeNothing) {
    g_ProfileManager.LoadAll();
    g_ProfileManager.CreateProfile(L"Two", "R");
    struct Case {
        std::wstring from;
        std::wstring to;
    };
    const Case cases[] = {{L"Player", L"Two"}, {L"Nobody", L"New"},  {L"Player", L".."},
                          {L"Player", L"a/b"}, {L"Player", L".svn"}, {L"Player", std::wstring(300, L'x')}};
    for (const Case& c : cases) {
        EXPECT_FALSE(g_ProfileManager.RenameProfile(c.from, c.to));
    }
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Player", L"Two"}));
    EXPECT_TRUE(fs::is_regular_file(PlayerFile("Player", ".prf")));

    // A folder already there under the new name is not merged into.
    WriteAll(ProfilesFolder() / "Taken" / "notes", "x");
    EXPECT_FALSE(g_ProfileManager.RenameProfile(L"Player", L"Taken"));
    EXPECT_TRUE(fs::is_regular_file(PlayerFile("Player", ".prf")));

    // A failed write of the new profile file puts everything back.
    SetFileWriteLimitForTesting(5);
    EXPECT_FALSE(g_ProfileManager.RenameProfile(L"Player", L"Later"));
    SetFileWriteLimitForTesting(-1);
    EXPECT_FALSE(fs::exists(ProfilesFolder() / "Later"));
    EXPECT_TRUE(fs::is_regular_file(PlayerFile("Player", ".prf")));
    EXPECT_NE(g_ProfileManager.GetProfile(L"Player"), nullptr);
}

TEST_F(ProfileManagerTest, DeleteStaysInsideProfilesAndFollowsNoLink) {
    g_ProfileManager.LoadAll();
    g_ProfileManager.ConfirmFirstName();
    g_ProfileManager.CreateProfile(L"Bob", "R");
    WriteAll(root / "outside" / "precious.txt", "keep");
    fs::create_directory_symlink(root / "outside", ProfilesFolder() / "Bob" / "linked_folder");
    fs::create_symlink(root / "outside" / "precious.txt", ProfilesFolder() / "Bob" / "linked_file");
    WriteAll(ProfilesFolder() / "Bob" / "sub" / "inner.txt", "x");
    ASSERT_TRUE(g_ProfileManager.DeleteProfile(L"Bob"));
    EXPECT_EQ(ReadAll(root / "outside" / "precious.txt"), "keep");
    EXPECT_FALSE(fs::exists(ProfilesFolder() / "Bob" / "sub"));
    EXPECT_FALSE(fs::exists(PlayerFile("Bob", ".prf")));
    EXPECT_TRUE(fs::exists(ProfilesFolder() / "options.cfg"));
    EXPECT_TRUE(fs::is_regular_file(PlayerFile("Player", ".prf")));

    // A player folder that is itself a link is not walked at all.
    g_ProfileManager.CreateProfile(L"Eve", "R");
    fs::remove_all(ProfilesFolder() / "Eve");
    fs::create_directory_symlink(root / "outside", ProfilesFolder() / "Eve");
    ASSERT_TRUE(g_ProfileManager.DeleteProfile(L"Eve"));
    EXPECT_EQ(ReadAll(root / "outside" / "precious.txt"), "keep");

    // "Thumbs.db" stays, and so does its folder.
    g_ProfileManager.CreateProfile(L"Tom", "R");
    WriteAll(ProfilesFolder() / "Tom" / "Thumbs.db", "x");
    ASSERT_TRUE(g_ProfileManager.DeleteProfile(L"Tom"));
    EXPECT_TRUE(fs::exists(ProfilesFolder() / "Tom" / "Thumbs.db"));
    EXPECT_FALSE(fs::exists(PlayerFile("Tom", ".prf")));
    EXPECT_TRUE(fs::exists(GameFolder()));
}

TEST_F(ProfileManagerTest, CurrentProfileFolderEndsWithASlash) {
    EXPECT_EQ(g_ProfileManager.GetCurrentProfileFolder(), L"");
    g_ProfileManager.LoadAll();
    std::wstring expected;
    std::string utf8 = (ProfilesFolder() / "Player").string() + "/";
    expected.assign(utf8.begin(), utf8.end());
    EXPECT_EQ(g_ProfileManager.GetCurrentProfileFolder(), expected);
}

// A rename killed at any point leaves one whole player: its folder, its settings, its saved game and
// its mini-games file under one name, and nothing of the other name once the next start has run.
class RenameKillTest : public ProfileManagerTest {
protected:
    void SetUp() override {
        ProfileManagerTest::SetUp();
        g_ProfileManager.LoadAll();
        TProfile* player = g_ProfileManager.GetCurrentProfile();
        ASSERT_NE(player, nullptr);
        player->settings.music_volume = 42;
        player->score = 9;
        ASSERT_TRUE(player->SaveMiniGameSession(nullptr));
        player->progress.location_name = "Town";
        player->progress.money = 321;
        ASSERT_TRUE(player->SaveOrLoadGame(false));
        ASSERT_TRUE(player->WriteProfileFile());
    }
    void TearDown() override {
        KillAfterFileChanges(0);
        ProfileManagerTest::TearDown();
    }
    // Runs the body in a child process and waits for it; true when a kill ended it.
    template <typename Body> bool InChild(Body body, std::mt19937* random = nullptr) {
        pid_t child = fork();
        if (child == 0) {
            body();
            _exit(0);
        }
        if (random != nullptr) {
            usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(*random));
            kill(child, SIGKILL);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return WIFSIGNALED(status);
    }
    // After a restart exactly one of the two names is the player, whole, with nothing left of the other.
    std::wstring CheckOnePlayerWhole(const std::string& what) {
        Restart();
        std::vector<std::wstring> names = Names();
        EXPECT_EQ(names.size(), 1u) << what;
        if (names.size() != 1) {
            return {};
        }
        const std::wstring live = names[0];
        EXPECT_TRUE(live == L"Player" || live == L"Hero") << what;
        const std::string liveName = live == L"Hero" ? "Hero" : "Player";
        const std::string otherName = live == L"Hero" ? "Player" : "Hero";
        EXPECT_EQ(g_ProfileManager.GetCurrentName(), live) << what;
        TProfile* player = g_ProfileManager.GetCurrentProfile();
        EXPECT_EQ(player->settings.music_volume, 42) << what;
        EXPECT_TRUE(player->LoadGame()) << what;
        EXPECT_EQ(player->progress.money, 321) << what;
        EXPECT_TRUE(fs::is_regular_file(PlayerFile(liveName, ".minisave"))) << what;
        EXPECT_FALSE(fs::exists(ProfilesFolder() / otherName)) << what;
        for (const char* ending : {".prf", ".save", ".minisave"}) {
            EXPECT_FALSE(fs::exists(ProfilesFolder() / liveName / (otherName + ending))) << what << ending;
        }
        return live;
    }
};

TEST_F(RenameKillTest, KilledAfterEachChangeToTheFiles) {
    // Stopped right after its first change of names, then its second, and so on until a rename runs to
    // its end: the old name stays until one change (the folder's rename) and the new one from it on.
    constexpr int kMostChanges = 60;
    bool renamedYet = false;
    int changes = 0;
    for (int killAt = 1; killAt <= kMostChanges; ++killAt) {
        const std::wstring before = CheckOnePlayerWhole("before " + std::to_string(killAt));
        const std::wstring after = before == L"Hero" ? L"Player" : L"Hero";
        const bool killed = InChild([&] {
            KillAfterFileChanges(killAt);
            g_ProfileManager.RenameProfile(before, after);
        });
        const std::wstring live = CheckOnePlayerWhole("killed after change " + std::to_string(killAt));
        if (!killed) {
            EXPECT_EQ(live, after) << "a rename that runs to its end";
            changes = killAt - 1;
            break;
        }
        if (killAt == 1) {
            EXPECT_EQ(live, before) << "the first change only prepares the new name";
        }
        EXPECT_TRUE(!renamedYet || live == after)
            << "once the new name stands, later kills keep it: " << killAt;
        renamedYet = renamedYet || live == after;
    }
    EXPECT_TRUE(renamedYet) << "some kill left the new name";
    // The new profile file, the two links, the folder's rename and the three removals of the old names
    // at least.
    EXPECT_GE(changes, 7);
}

TEST_F(RenameKillTest, KilledAtRandomMoments) {
    std::mt19937 random(20261214);
    for (int round = 0; round < 40; ++round) {
        const std::wstring start = CheckOnePlayerWhole("round " + std::to_string(round));
        InChild(
            [&] {
                // Renames back and forth until the kill.
                std::wstring from = start;
                for (;;) {
                    std::wstring to = from == L"Hero" ? L"Player" : L"Hero";
                    if (!g_ProfileManager.RenameProfile(from, to)) {
                        _exit(3);
                    }
                    from = to;
                }
            },
            &random);
    }
    CheckOnePlayerWhole("last round");
}

} // namespace

// Writing the current player's saved game asks the shell for the profile's screenshot; another player's
// save, a read and a save that writes nothing do not.
TEST_F(ProfileManagerTest, SavingTheCurrentPlayersGameAsksForItsScreenshot) {
    g_ProfileManager.LoadAll();
    for (const wchar_t* name : {L"Ann", L"Ben"}) {
        ASSERT_TRUE(g_ProfileManager.CreateProfile(name, "R"));
        g_ProfileManager.GetProfile(name)->progress.location_name = "Town";
    }
    g_ProfileManager.SelectProfile(L"Ann");
    struct Case {
        const wchar_t* player;
        bool write;
        bool withLocation;
        bool asked;
    } cases[] = {{L"Ann", true, true, true},
                 {L"Ben", true, true, false},
                 {L"Ann", false, true, false},
                 {L"Ann", true, false, false}};
    for (const Case& c : cases) {
        g_profileScreenshotRequest = false;
        TProfile* player = g_ProfileManager.GetProfile(c.player);
        if (!c.withLocation)
            player->progress.location_name.clear();
        player->SaveOrLoadGame(!c.write);
        EXPECT_EQ(g_profileScreenshotRequest, c.asked) << c.write << c.withLocation;
        player->progress.location_name = "Town";
    }
    g_profileScreenshotRequest = false;
}
