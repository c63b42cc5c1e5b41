// The records table: every profile's saved score and play time read when it opens, ordered by score with
// equal scores by name, the ten best shown with two-digit places, grouped scores and h:m:s times.
#include "dialogs_fixture.h"

#include "dialogs/records_dialog.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordsDialog : public ProfileDialogsTest {
protected:
    void Load(bool withTime = true) {
        std::string children;
        for (const char* name : {"num", "name", "rank", "score", "left_time"})
            if (withTime || std::string(name) != "left_time")
                children += Ctrl(std::string("<type>RichText</type><name>") + name +
                                 "</name><width>100</width><height>200</height><font_name>main</font_name>");
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CRecordsDialog", "records", children, 600, 400)), 1));
        dialog = FindAs<CRecordsDialog>("records", 1);
        ASSERT_NE(dialog, nullptr);
    }
    // A player whose saved game holds a score and a play time.
    void AddPlayer(const std::wstring& name, int score, float playTime = 0.0f) {
        ASSERT_TRUE(g_ProfileManager.CreateProfile(name, "Newcomer"));
        TProfile* profile = g_ProfileManager.GetProfile(name);
        ASSERT_NE(profile, nullptr);
        // A saved game always belongs to a location.
        profile->progress.location_name = "Demo";
        profile->progress.score = score;
        profile->progress.play_time = playTime;
        ASSERT_TRUE(profile->SaveOrLoadGame(false));
        // The table reads the saved game, not what the profile holds in memory.
        profile->score = -1;
        profile->progress = TPlayerProgress();
    }
    std::wstring Column(const char* name) { return dynamic_cast<CText*>(dialog->FindChild(name))->text; }
    // The column's lines ("@" ends each).
    std::vector<std::wstring> Lines(const char* name) {
        std::vector<std::wstring> lines;
        std::wstring line;
        for (wchar_t c : Column(name)) {
            if (c == L'@') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        EXPECT_TRUE(line.empty()) << "every line ends with @";
        return lines;
    }
    CRecordsDialog* dialog = nullptr;
};

TEST_F(RecordsDialog, RowsGoByScoreThenNameWithPlacesScoresAndTimesFormatted) {
    AddPlayer(L"Cora", 500, 59.0f);
    AddPlayer(L"Abel", 1234567, 3725.9f);
    AddPlayer(L"Bert", 500, 0.5f);
    AddPlayer(L"Dan", 0, 360000.0f);
    Load();
    dialog->Open();
    Frame();
    EXPECT_EQ(Lines("num"), (std::vector<std::wstring>{L"01", L"02", L"03", L"04"}));
    EXPECT_EQ(Lines("name"), (std::vector<std::wstring>{L"Abel", L"Bert", L"Cora", L"Dan"}));
    EXPECT_EQ(Lines("score"), (std::vector<std::wstring>{L"1,234,567", L"500", L"500", L"0"}));
    EXPECT_EQ(Lines("left_time"),
              (std::vector<std::wstring>{L"01:02:05", L"00:00:00", L"00:00:59", L"100:00:00"}));
    EXPECT_EQ(Lines("rank"), (std::vector<std::wstring>(4, L"Newcomer")));
}

// The longest play time a save holds, 2^31 - 1 seconds (the writer's bound, read back as the float 2^31),
// and a negative one from a damaged save are shown as whole hours, minutes and seconds.
TEST_F(RecordsDialog, TheLongestAndNegativeSavedTimesShowAsTimes) {
    AddPlayer(L"Abel", 2, 2147483647.0f);
    AddPlayer(L"Bert", 1, -5.0f);
    Load();
    dialog->Open();
    Frame();
    EXPECT_EQ(Lines("left_time"), (std::vector<std::wstring>{L"596523:14:07", L"00:00:00"}));
}

TEST_F(RecordsDialog, TheTenHighestScoresAreShown) {
    const std::vector<std::wstring> tenPlaces = {L"01", L"02", L"03", L"04", L"05",
                                                 L"06", L"07", L"08", L"09", L"10"};
    struct Case {
        int players;
        const wchar_t* bestScore;
        const wchar_t* tenthScore;
    } cases[] = {{10, L"1,000", L"100"}, {11, L"1,100", L"200"}, {12, L"1,200", L"300"}};
    for (const Case& c : cases) {
        g_ProfileManager.Reset();
        // Player "P00" scores least, "P<n-1>" most.
        for (int i = 0; i < c.players; ++i) {
            wchar_t name[8];
            std::swprintf(name, 8, L"P%02d", i);
            AddPlayer(name, 100 * (i + 1));
        }
        Load();
        dialog->Open();
        Frame();
        ASSERT_EQ(dialog->rows.size(), static_cast<size_t>(c.players));
        EXPECT_EQ(Lines("num"), tenPlaces) << c.players;
        EXPECT_EQ(dialog->rows.back().placeText, std::to_wstring(c.players)) << "every row has its place";
        const std::vector<std::wstring> names = Lines("name");
        ASSERT_EQ(names.size(), 10u);
        wchar_t best[8];
        std::swprintf(best, 8, L"P%02d", c.players - 1);
        EXPECT_EQ(names.front(), best) << "the best player leads";
        wchar_t tenth[8];
        std::swprintf(tenth, 8, L"P%02d", c.players - 10);
        EXPECT_EQ(names.back(), tenth) << "the tenth best closes the table";
        EXPECT_EQ(Lines("score").front(), c.bestScore);
        EXPECT_EQ(Lines("score").back(), c.tenthScore);
    }
}

TEST_F(RecordsDialog, ANewScoreIsReadWhenTheTableOpensAgain) {
    AddPlayer(L"Abel", 300);
    AddPlayer(L"Bert", 200);
    Load();
    dialog->Open();
    Frame();
    EXPECT_EQ(Lines("name"), (std::vector<std::wstring>{L"Abel", L"Bert"}));
    dialog->Close(false);

    // Bert finishes a level: his saved game now holds more.
    TProfile* bert = g_ProfileManager.GetProfile(L"Bert");
    bert->LoadGame();
    bert->progress.score = 4500;
    bert->progress.play_time = 90.0f;
    ASSERT_TRUE(bert->SaveOrLoadGame(false));
    dialog->Open();
    Frame();
    EXPECT_EQ(Lines("name"), (std::vector<std::wstring>{L"Bert", L"Abel"}));
    EXPECT_EQ(Lines("score"), (std::vector<std::wstring>{L"4,500", L"300"}));
    EXPECT_EQ(Lines("left_time").front(), L"00:01:30");
}

TEST_F(RecordsDialog, NoProfileOrAMissingColumnShowsNoRows) {
    Load();
    dialog->Open();
    Frame();
    for (const char* column : {"num", "name", "rank", "score", "left_time"})
        EXPECT_EQ(Column(column), L"") << column;

    AddPlayer(L"Abel", 300);
    Load(false);
    dialog->Open();
    Frame();
    EXPECT_EQ(dialog->rows.size(), 1u);
    for (const char* column : {"num", "name", "rank", "score"})
        EXPECT_EQ(Column(column), L"") << column;
}

} // namespace
