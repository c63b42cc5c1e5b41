// The level end window: the level's score, time bonus and their sum grouped by thousands, the player's
// rank and the time, and the continue button placed by whether the bonus button shows.
#include "dialogs/level_end_dialog.h"
#include "dialogs_fixture.h"
#include "profiles/profile_manager.h"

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

} // namespace
