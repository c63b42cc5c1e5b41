// The level end window: the level's score, time bonus and their sum grouped by thousands, the player's
// rank and the time, and the continue button placed by whether the bonus button shows.
#include "controller/location_sequence.h"
#include "dialogs/level_end_dialog.h"
#include "dialogs_fixture.h"
#include "profiles/profile_manager.h"
#include "scenes/mini_game_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class LevelEndDialog : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        g_ProfileManager.Reset();
        std::string children;
        for (const char* name : {"game_score", "bonus", "scores", "rank", "time_btn_int"})
            children +=
                Ctrl(std::string("<type>Text</type><name>") + name + "</name><font_name>main</font_name>");
        children += Ctrl("<type>BackGround</type><name>button_ok</name><width>20</width><height>20</height>");
        children +=
            Ctrl("<type>BackGround</type><name>button_bonus</name><width>20</width><height>20</height>"
                 "<visible>0</visible>");
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CLevelEndDialog", "exit_splash", children, 400, 300))));
        dialog = FindAs<CLevelEndDialog>("exit_splash");
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        g_ProfileManager.Reset();
        g_MiniGameLevelList.levels.clear();
        g_currentMiniGameLevel = nullptr;
        DialogsTest::TearDown();
    }
    std::wstring Text(const char* name) {
        auto* text = dynamic_cast<CText*>(dialog->FindChild(name));
        return text ? text->text : L"<missing>";
    }
    CLevelEndDialog* dialog = nullptr;
};

TEST_F(LevelEndDialog, ShowsTheLevelsResultsWithAProfile) {
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "Newcomer"));
    g_ProfileManager.SetCurrentName(L"Ann");
    struct Case {
        int bonus, score;
        float time;
        const wchar_t *total, *bonusText, *scoreText, *timeText;
    } cases[] = {
        {0, 1234567, 75.0f, L"1,234,567", L"0", L"1,234,567", L"01:15"},
        {250, 500, 9.5f, L"750", L"250", L"500", L"00:09"},
    };
    for (const Case& c : cases) {
        dialog->bonus = c.bonus;
        dialog->levelScore = c.score;
        dialog->time = c.time;
        dialog->Open();
        EXPECT_EQ(Text("game_score"), c.total);
        EXPECT_EQ(Text("bonus"), c.bonusText);
        EXPECT_EQ(Text("scores"), c.scoreText);
        EXPECT_EQ(Text("time_btn_int"), c.timeText);
        EXPECT_NE(Text("rank"), L"");
        dialog->Close(true);
    }
}

// What an opener hands the window through its values interface shows at the next opening: a bonus of
// time left, none once the time is used up (the sum is then the score alone).
TEST_F(LevelEndDialog, ShowsTheValuesItsOpenerHandsIt) {
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "Newcomer"));
    g_ProfileManager.SetCurrentName(L"Ann");
    auto* values = dynamic_cast<ILevelEndValues*>(dialog);
    ASSERT_NE(values, nullptr);
    struct Case {
        int bonus, score;
        float time;
        const wchar_t *total, *bonusText, *scoreText, *timeText;
    } cases[] = {
        {199, 1234, 100.6f, L"1,433", L"199", L"1,234", L"01:40"},
        {0, 1234, 420.25f, L"1,234", L"0", L"1,234", L"07:00"},
        {0, 0, 61.0f, L"0", L"0", L"0", L"01:01"},
        // The longest play time a save holds (2^31 - 1 seconds, read back as the float 2^31), and a
        // negative one from a damaged save.
        {0, 0, 2147483648.0f, L"0", L"0", L"0", L"14:07"},
        {0, 0, -5.0f, L"0", L"0", L"0", L"00:00"},
    };
    for (const Case& c : cases) {
        values->SetLevelEndScores(c.bonus, c.score);
        values->SetLevelEndTime(c.time);
        dialog->Open();
        EXPECT_EQ(Text("game_score"), c.total);
        EXPECT_EQ(Text("bonus"), c.bonusText);
        EXPECT_EQ(Text("scores"), c.scoreText);
        EXPECT_EQ(Text("time_btn_int"), c.timeText);
        dialog->Close(true);
    }
}

TEST_F(LevelEndDialog, ContinueButtonFollowsTheBonusButton) {
    g_GameParams.default_continue_pos = qelVector(10, 200);
    g_GameParams.bonus_continue_pos = qelVector(150, 240);
    CBaseGui* ok = dialog->FindChild("button_ok");
    CBaseGui* bonus = dialog->FindChild("button_bonus");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(bonus, nullptr);
    dialog->Update(0.0f);
    EXPECT_EQ(ok->position, qelVector(150, 240)) << "no bonus button";
    bonus->visible = true;
    dialog->Update(0.0f);
    EXPECT_EQ(ok->position, qelVector(10, 200)) << "with the bonus button";
}

TEST_F(LevelEndDialog, WithoutProfileTheLayoutsTextsStay) {
    dialog->levelScore = 99;
    dialog->Open();
    EXPECT_EQ(Text("scores"), L"");
    EXPECT_TRUE(dialog->visible);
}

TEST(LevelEndCircles, ProgressThroughThePartOfTheLevelList) {
    struct Case {
        int b, unflagged, circles;
    } cases[] = {
        // Fewer than five levels: no parts, no circles.
        {0, 4, 0},
        {3, 4, 0},
        // A level outside the list.
        {-1, 10, 0},
        // Parts of two levels: the level that starts a part shows half, the next one all.
        {0, 10, 7},
        {1, 10, 14},
        {2, 10, 7},
        {3, 10, 14},
        {8, 10, 7},
        {9, 10, 14},
        // Parts of ten levels: one circle's worth at a part's start, most just before the next part.
        {0, 50, 1},
        {9, 50, 14},
        {10, 50, 1},
        {45, 50, 8},
        {49, 50, 14},
        // Parts of one level each.
        {0, 5, 14},
        {4, 5, 14},
        // A list that is not a multiple of five: its last part is longer, and never shows more than full.
        {10, 11, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelEndCircleCount(c.b, c.unflagged), c.circles) << c.b << " of " << c.unflagged;
}

TEST_F(LevelEndDialog, OpeningCountsTheCirclesOfTheMiniGamesModesCurrentLevel) {
    // Twelve levels, two of them flagged: ten count, in parts of two.
    g_MiniGameLevelList.levels.resize(12);
    g_MiniGameLevelList.levels[0].flag = 1;
    g_MiniGameLevelList.levels[5].flag = 1;
    struct Case {
        int level, circles;
    } cases[] = {{3, 7}, {4, 14}, {11, 14}, {10, 7}};
    for (const Case& c : cases) {
        g_currentMiniGameLevel = &g_MiniGameLevelList.levels[static_cast<size_t>(c.level)];
        dialog->Open();
        EXPECT_EQ(dialog->circleCount, c.circles) << "level " << c.level;
        dialog->Close(true);
    }
    // Without a level (the adventure's level end) the count stays as it was.
    g_currentMiniGameLevel = nullptr;
    dialog->circleCount = 5;
    dialog->Open();
    EXPECT_EQ(dialog->circleCount, 5);
}

TEST_F(LevelEndDialog, CirclesAreDrawnInARowBelowTheTitle) {
    qelSprite* circle = globalResources->GetSprite("select");
    ASSERT_NE(circle, nullptr);
    dialog->circleSprite = circle;
    dialog->position = qelVector(312, 184);
    struct Case {
        int count;
        float lastX;
    } cases[] = {{1, 312 + 148}, {3, 312 + 148 + 60}, {14, 312 + 148 + 390}};
    for (const Case& c : cases) {
        dialog->circleCount = c.count;
        circle->quad.v[0].x = circle->quad.v[0].y = -1.0f;
        dialog->Render();
        // The sprite keeps the place of the last circle drawn.
        EXPECT_EQ(circle->quad.v[0].x, c.lastX) << c.count;
        EXPECT_EQ(circle->quad.v[0].y, 184.0f + 125.0f) << c.count;
    }
    // No circles: the sprite is not drawn.
    dialog->circleCount = 0;
    circle->quad.v[0].x = -1.0f;
    dialog->Render();
    EXPECT_EQ(circle->quad.v[0].x, -1.0f);
}

} // namespace
