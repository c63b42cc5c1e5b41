// Achievements: loading, awards counted per profile, points through the score counter.
#include "profile_fixture.h"

namespace {

// Tests achievements from the XML list to the score, with a game flow whose state and remaining
// time the tests set by hand. The fixture writes the list and loads it into the global manager; an
// award then raises the manager's count and adds points to the global score counter. The tests
// copy that count into the current profile, and LoadFromProfile brings it back after a change of
// profile. Manager, profiles and counter are shared globals, so the order of selecting, loading
// and awarding matters.
class TimeFlow : public QuietGameFlow {
public:
    // Fills in the seconds even when it returns false, so a caller has to look at the result and
    // not only at the time.
    bool GetCurrentGameRemainingTime(int& seconds) const override {
        seconds = remaining;
        return gameRunning;
    }

    // By default a game runs with time left, so awards give points unless a test changes this.
    bool gameRunning = true;
    int remaining = 60;
};

// Three entries with gaps: the first has a dialog position without y and an empty radius, the
// second has text_parts and so can be awarded repeatedly, and the third has no name. The resource
// file named here does not have to exist for the list to load.
const char* kAchievements = "<Achievements><Resources>missing.res</Resources>"
                            "<achievement><name>single</name><score>10</score><desc>d1</desc>"
                            "<position><x>1.5</x><y>2</y></position><dlg_position><x>3</x></dlg_position>"
                            "<radius></radius><delta_h>4</delta_h></achievement>"
                            "<achievement><name>parts</name><score>5</score><desc>d2</desc>"
                            "<desc_dialog>dd2</desc_dialog><text_parts>%d pieces</text_parts></achievement>"
                            "<achievement><score>1</score></achievement>"
                            "</Achievements>";

class AchievementsTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // Passes the address of a member, so the flow lives as long as the fixture object.
        SetProfileGameFlow(&flow);
        // At the standard place, since creating a profile loads the list again.
        WriteDataFile(kAchievementFile, kAchievements);
        ASSERT_TRUE(g_AchievementManager.Load());
    }
    TimeFlow flow;
};

// Gaps in an entry leave default values, but an entry with nothing except a name makes the whole
// load fail.
TEST_F(AchievementsTest, LoadReadsFieldsAndFallsBackToTheDescription) {
    const auto& list = g_AchievementManager.GetAchievements();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "single");
    EXPECT_EQ(list[0].score, 10);
    EXPECT_EQ(list[0].position, qelVector(1.5f, 2.0f));
    EXPECT_EQ(list[0].dlg_position, qelVector()) << "a point needs both coordinates";
    EXPECT_EQ(list[0].radius, 0.0f);
    EXPECT_EQ(list[0].delta_h, 4);
    // Without a desc_dialog of its own the entry takes its desc.
    EXPECT_EQ(list[0].desc_dialog, L"d1");
    EXPECT_EQ(list[1].desc_dialog, L"dd2");
    EXPECT_EQ(list[2].name, "");
    EXPECT_EQ(list[0].sprite, nullptr);

    WriteDataFile("bad.xml", "<Achievements><achievement><name>x</name></achievement></Achievements>");
    EXPECT_FALSE(g_AchievementManager.LoadFile((dataFolder / "bad.xml").c_str()));
    // A failed load also drops the list that was there before, so nothing can be awarded from it.
    EXPECT_TRUE(g_AchievementManager.GetAchievements().empty());
    EXPECT_FALSE(g_AchievementManager.AwardByName("x"));
}

TEST_F(AchievementsTest, SingleAchievementsCountOncePerProfile) {
    EXPECT_FALSE(g_AchievementManager.AwardByName("single")) << "no current profile";
    g_ProfileManager.CreateProfile(L"Ann", "R");
    g_ProfileManager.SelectProfile(L"Ann");
    TProfile* ann = g_ProfileManager.GetCurrentProfile();
    g_ScoreCounter.Reset();
    ASSERT_TRUE(g_AchievementManager.AwardByName("single"));
    EXPECT_EQ(g_ScoreCounter.points, 10);
    // The count goes from the manager to the profile by hand here; the second award below is then
    // refused and the points stay at 10.
    ann->SetAchievementValue("single", g_AchievementManager.GetAchievementValue("single"));
    EXPECT_EQ(ann->progress.achievement_values.at("single"), 1);
    EXPECT_FALSE(g_AchievementManager.AwardByName("single"));
    EXPECT_EQ(g_ScoreCounter.points, 10);
    EXPECT_FALSE(g_AchievementManager.AwardByName(""));
    EXPECT_FALSE(g_AchievementManager.AwardByName("unknown"));
}

// The manager holds the counts of one profile at a time, so a change of profile needs
// SelectProfile and then LoadFromProfile.
TEST_F(AchievementsTest, PartsCountOnAndDoNotLeakIntoTheNextProfile) {
    g_ProfileManager.CreateProfile(L"Ann", "R");
    g_ProfileManager.CreateProfile(L"Ben", "R");
    g_ProfileManager.SelectProfile(L"Ann");
    TProfile* ann = g_ProfileManager.GetProfile(L"Ann");
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(g_AchievementManager.AwardByName("parts"));
        ann->SetAchievementValue("parts", g_AchievementManager.GetAchievementValue("parts"));
        EXPECT_EQ(ann->progress.achievement_values.at("parts"), i);
    }
    // Three awards of 5 points each; there is no Reset here, so the counter has to start the test
    // at 0.
    EXPECT_EQ(g_ScoreCounter.points, 15);

    g_ProfileManager.SelectProfile(L"Ben");
    g_AchievementManager.LoadFromProfile();
    EXPECT_EQ(g_AchievementManager.GetAchievementValue("parts"), 0);
    ASSERT_TRUE(g_AchievementManager.AwardByName("parts"));
    EXPECT_EQ(g_AchievementManager.GetAchievementValue("parts"), 1) << "Ben counts from his own zero";

    // Going back to Ann must give her 3, not Ben's 1.
    g_ProfileManager.SelectProfile(L"Ann");
    g_AchievementManager.LoadFromProfile();
    EXPECT_EQ(g_AchievementManager.GetAchievementValue("parts"), 3);
}

// A count saved at the largest int (a hand-made or very old save) stays there at the next award, which
// still gives its points.
TEST_F(AchievementsTest, ACountAtTheLargestIntStaysThere) {
    g_ProfileManager.CreateProfile(L"Ann", "R");
    g_ProfileManager.SelectProfile(L"Ann");
    TProfile* ann = g_ProfileManager.GetCurrentProfile();
    ann->progress.achievement_values["parts"] = std::numeric_limits<int>::max();
    g_ScoreCounter.Reset();
    for (int i = 0; i < 2; ++i) {
        // Adding 1 to the largest int would overflow, so the count has to stay while the award
        // still succeeds.
        ASSERT_TRUE(g_AchievementManager.AwardByName("parts")) << i;
        EXPECT_EQ(g_AchievementManager.GetAchievementValue("parts"), std::numeric_limits<int>::max()) << i;
        ann->SetAchievementValue("parts", g_AchievementManager.GetAchievementValue("parts"));
    }
    EXPECT_EQ(ann->progress.achievement_values.at("parts"), std::numeric_limits<int>::max());
    // Two awards of 5, though the count never moved.
    EXPECT_EQ(g_ScoreCounter.points, 10);
}

TEST_F(AchievementsTest, AwardAllStoresEveryCountThatCounts) {
    g_ProfileManager.CreateProfile(L"Ann", "R");
    g_ProfileManager.SelectProfile(L"Ann");
    g_AchievementManager.AwardAll();
    const auto& values = g_ProfileManager.GetCurrentProfile()->progress.achievement_values;
    // The whole map is compared, so the entry without a name must leave no key behind.
    EXPECT_EQ(values, (std::map<std::string, int>{{"single", 1}, {"parts", 1}}));
}

// A refused call adds nothing and returns the remaining seconds if a game runs, so -3 comes back
// as -3, or 0 if none runs. With force the points count even without a game.
TEST_F(AchievementsTest, ScoreCounterAddsOnlyWhileTheGameHasTime) {
    struct Case {
        bool running;
        int remaining;
        bool force;
        int added;
        int result;
    };
    const Case cases[] = {
        {true, 60, false, 7, 7},  {true, 0, false, 0, 0}, {true, -3, false, 0, -3},
        {false, 60, false, 0, 0}, {false, 0, true, 7, 7},
    };
    for (const Case& c : cases) {
        g_ScoreCounter.Reset();
        flow.gameRunning = c.running;
        flow.remaining = c.remaining;
        EXPECT_EQ(g_ScoreCounter.AddPoints(7, c.force), c.result);
        EXPECT_EQ(g_ScoreCounter.points, c.added);
    }
}

} // namespace
