// The profile manager: first start, the current profile, and create, select, rename and delete seen by
// a second manager reading the same folder (a restart); delete never leaves "Profiles" nor follows links.
#include "profile_fixture.h"
#include "profiles/binary_io.h"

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
    EXPECT_EQ(OptionsName(), L"Player");
    EXPECT_TRUE(fs::is_regular_file(PlayerFile("Player", ".prf")));

    Restart();
    EXPECT_FALSE(g_FirstStartFlag);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Player"});
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"Player");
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
    const Case cases[] = {{L"Player", L"Two"},
                          {L"Nobody", L"New"},
                          {L"Player", L".."},
                          {L"Player", L"a/b"},
                          {L"Player", std::wstring(300, L'x')}};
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

} // namespace
