// The rank table: file order, sorting with ties, and the rank a score earns.
#include "profile_fixture.h"

namespace {

// Loads small rank files and checks the resulting table and the rank a profile takes from it. Load
// writes the text into the data folder and passes it to the profile manager, whose table Table()
// flattens into name and score pairs for comparison. UpdateRank then works from that shared table,
// so a test must load its ranks before it asks for one.
class RanksTest : public ProfileTest {
protected:
    bool Load(const std::string& text) {
        WriteDataFile("ranks.xml", text);
        return g_ProfileManager.LoadRanks((dataFolder / "ranks.xml").c_str());
    }
    std::vector<std::pair<std::string, int>> Table() {
        std::vector<std::pair<std::string, int>> table;
        for (const TRankDesc& rank : g_ProfileManager.GetRanks()) {
            table.emplace_back(rank.Name, rank.MinScores);
        }
        return table;
    }
};

TEST_F(RanksTest, TableIsSortedByScoreKeepingFileOrderOfTies) {
    // A rank needs both elements, so NoScore and the one holding only 7 drop out. Scores are read
    // leniently: " 500" and "+500xyz" both give 500, and "abc" gives 0. An empty name is kept, and
    // that rank follows Zero because it comes later in the file.
    ASSERT_TRUE(Load("<Ranks>"
                     "<Rank><Name>High</Name><MinScores>1000</MinScores></Rank>"
                     "<Rank><Name>Zero</Name><MinScores>0</MinScores></Rank>"
                     "<Rank><Name>TieA</Name><MinScores> 500</MinScores></Rank>"
                     "<Rank><Name>NoScore</Name></Rank>"
                     "<Rank><Name>TieB</Name><MinScores>+500xyz</MinScores><Extra/></Rank>"
                     "<Rank><Name>Minus</Name><MinScores>-10</MinScores></Rank>"
                     "<Rank><MinScores>7</MinScores></Rank>"
                     "<Rank><Name></Name><MinScores>abc</MinScores></Rank>"
                     "</Ranks>"));
    EXPECT_EQ(Table(),
              (std::vector<std::pair<std::string, int>>{
                  {"Minus", -10}, {"Zero", 0}, {"", 0}, {"TieA", 500}, {"TieB", 500}, {"High", 1000}}));
}

// Every profile file holds its rank's name, so the table leaves out a rank whose name passes
// kMaxRankNameBytes: a profile file with it could pass the size the game reads back.
TEST_F(RanksTest, ARankWithANameTooLongForAProfileFileIsLeftOut) {
    const std::string longest(kMaxRankNameBytes, 'n');
    const auto rank = [](const std::string& name, int score) {
        return "<Rank><Name>" + name + "</Name><MinScores>" + std::to_string(score) + "</MinScores></Rank>";
    };
    // The load still succeeds: a name of exactly the limit stays, one byte more is dropped, and
    // the ranks around a dropped one survive.
    ASSERT_TRUE(Load("<Ranks>" + rank(std::string(70000, 'x'), 0) + rank(longest, 5) +
                     rank(longest + "n", 7) + rank("High", 10) + "</Ranks>"));
    EXPECT_EQ(Table(), (std::vector<std::pair<std::string, int>>{{longest, 5}, {"High", 10}}));
}

TEST_F(RanksTest, RankFollowsTheScore) {
    ASSERT_TRUE(Load("<Ranks><Rank><Name>A</Name><MinScores>0</MinScores></Rank>"
                     "<Rank><Name>B</Name><MinScores>500</MinScores></Rank>"
                     "<Rank><Name>B2</Name><MinScores>500</MinScores></Rank>"
                     "<Rank><Name>C</Name><MinScores>1000</MinScores></Rank></Ranks>"));
    struct Case {
        int score;
        const char* rank;
    };
    // The highest threshold not above the score wins: 499 still earns A. At 500 B and B2 tie and
    // the later one, B2, is taken. A score of -1 reaches no threshold and leaves the old name.
    const Case cases[] = {{0, "A"},    {499, "A"},  {500, "B2"}, {999, "B2"},
                          {1000, "C"}, {5000, "C"}, {-1, "old"}};
    for (const Case& c : cases) {
        TProfile profile;
        profile.rank_name = "old";
        profile.score = c.score;
        profile.UpdateRank();
        EXPECT_EQ(profile.rank_name, c.rank) << c.score;
    }
}

TEST_F(RanksTest, NegativeScoresNeedNegativeRanks) {
    ASSERT_TRUE(Load("<Ranks><Rank><Name>Low</Name><MinScores>-100</MinScores></Rank>"
                     "<Rank><Name>Zero</Name><MinScores>0</MinScores></Rank></Ranks>"));
    TProfile profile;
    profile.score = -50;
    profile.UpdateRank();
    EXPECT_EQ(profile.rank_name, "Low");
}

TEST_F(RanksTest, MissingOrForeignFilesLeaveNoRanks) {
    ASSERT_TRUE(Load("<Ranks><Rank><Name>A</Name><MinScores>0</MinScores></Rank></Ranks>"));
    // A table was loaded just before, so this shows that a file with a foreign root empties it as
    // well as being refused.
    EXPECT_FALSE(Load("<Other><Rank><Name>A</Name><MinScores>0</MinScores></Rank></Other>"));
    EXPECT_TRUE(g_ProfileManager.GetRanks().empty());
    EXPECT_FALSE(g_ProfileManager.LoadRanks((dataFolder / "missing.xml").c_str()));
    EXPECT_FALSE(g_ProfileManager.LoadRanks(nullptr));
    // The root is right, so the load succeeds even though its only rank lacks a score and the
    // table stays empty.
    EXPECT_TRUE(Load("<Ranks><Rank><Name>Only a name</Name></Rank></Ranks>"));
    EXPECT_TRUE(g_ProfileManager.GetRanks().empty());
    EXPECT_EQ(g_ProfileManager.GetFirstRankName(), "");
    TProfile profile;
    profile.rank_name = "kept";
    profile.UpdateRank();
    EXPECT_EQ(profile.rank_name, "kept");
}

TEST_F(RanksTest, SavingTheGameUpdatesTheRankAndTheProfileFile) {
    ASSERT_TRUE(Load("<Ranks><Rank><Name>A</Name><MinScores>0</MinScores></Rank>"
                     "<Rank><Name>B</Name><MinScores>100</MinScores></Rank></Ranks>"));
    TProfile profile;
    profile.name = L"Bob";
    profile.progress.location_name = "Town";
    // Only the progress's score is set; saving copies it to the profile, and 150 passes B's
    // threshold of 100.
    profile.progress.score = 150;
    ASSERT_TRUE(profile.SaveOrLoadGame(false));
    EXPECT_EQ(profile.rank_name, "B");
    TProfile read;
    ASSERT_TRUE(read.ReadProfileFile(PlayerFile("Bob", ".prf")));
    // The rank is worked out again from the score on reading, so the stored B gives way to A.
    EXPECT_EQ(read.rank_name, "A") << "a profile just read has score 0 until its save is loaded";
    ASSERT_TRUE(read.LoadGame());
    EXPECT_EQ(read.score, 150);
}

} // namespace
