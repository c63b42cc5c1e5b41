// Achievement pop-ups: at most two open, stacked below each other; the rest wait until one has closed and
// the other has slid up; clicks close a pop-up; clone names keep counting; counter texts are formatted
// only with exactly one integer placeholder.
#include "dialogs_fixture.h"

#include "profiles/achievements.h"

#include <gtest/gtest.h>

namespace {

class AchievementPopups : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        g_GameParams.achiev_dlg_pos = qelVector(600, 100);
        g_GameParams.achiev_dlg_y_offset = 10;
        g_GameParams.achiev_dlg_life_time = 1.0f;
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl(
            "CAchievementDialog", "achiev_dialog",
            Ctrl("<type>Text</type><name>rich_text_name</name><font_name>main</font_name>"), 100, 40))));
        for (int i = 0; i < 4; ++i) {
            achievements[i].name = "a" + std::to_string(i);
            achievements[i].desc_name = L"Name " + std::to_wstring(i);
        }
    }
    // One frame of the play screen with the queue's update, as the controller runs it.
    void PlayFrame(float dt = 0.1f) {
        Frame(dt);
        g_AchievementPopupQueue.Update(dt);
    }
    std::vector<std::string> OpenNames() const {
        std::vector<std::string> names;
        for (CAchievementDialog* d : g_AchievementPopupQueue.open)
            names.push_back(d->name);
        return names;
    }
    TAchievementDesc achievements[4];
};

TEST_F(AchievementPopups, TwoShowAndTheThirdWaitsForTheSlide) {
    for (int i = 0; i < 3; ++i)
        g_AchievementPopupQueue.Enqueue(&achievements[i]);
    ASSERT_EQ(OpenNames(), (std::vector<std::string>{"achiev_dialog_0", "achiev_dialog_1"}));
    ASSERT_EQ(g_AchievementPopupQueue.pending.size(), 1u);
    CAchievementDialog* first = g_AchievementPopupQueue.open[0];
    CAchievementDialog* second = g_AchievementPopupQueue.open[1];
    EXPECT_EQ(first->position, qelVector(600, 100));
    EXPECT_EQ(second->position, qelVector(600, 150)); // below by its height plus the gap
    auto* text = dynamic_cast<CText*>(first->FindChild("rich_text_name"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, L"Name 0");
    // The template itself never draws and never closes.
    EXPECT_TRUE(FindAs<CAchievementDialog>("achiev_dialog")->isTemplate);

    // Both time out together; the pending one then opens at the top.
    for (int i = 0; i < 12 && !g_AchievementPopupQueue.pending.empty(); ++i)
        PlayFrame();
    EXPECT_TRUE(g_AchievementPopupQueue.pending.empty());
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"achiev_dialog_2"}));
    EXPECT_EQ(g_AchievementPopupQueue.open[0]->position, qelVector(600, 100));
    // The closed clones left the layer.
    PlayFrame();
    EXPECT_EQ(Find("achiev_dialog_0"), nullptr);
}

TEST_F(AchievementPopups, ClickingTheUpperOneSlidesTheLowerOneUp) {
    g_AchievementPopupQueue.Enqueue(&achievements[0]);
    PlayFrame(0.3f);
    g_AchievementPopupQueue.Enqueue(&achievements[1]);
    g_AchievementPopupQueue.Enqueue(&achievements[2]);
    ASSERT_EQ(g_AchievementPopupQueue.open.size(), 2u);
    CAchievementDialog* lower = g_AchievementPopupQueue.open[1];
    // A click on the upper pop-up closes it at once.
    MoveMouse(610, 110);
    PlayFrame(0.01f);
    Button(true);
    PlayFrame(0.01f);
    Button(false);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"achiev_dialog_1"}));
    EXPECT_TRUE(g_AchievementPopupQueue.sliding || lower->position.y < 150.0f);
    // The lower one slides up at 800 pixels a second; only when it has arrived does the waiting one open.
    PlayFrame(0.02f);
    EXPECT_GT(lower->position.y, 100.0f);
    EXPECT_LT(lower->position.y, 150.0f);
    EXPECT_EQ(g_AchievementPopupQueue.pending.size(), 1u);
    for (int i = 0; i < 10; ++i)
        PlayFrame(0.02f);
    EXPECT_EQ(lower->position.y, 100.0f);
    ASSERT_EQ(g_AchievementPopupQueue.open.size(), 2u);
    EXPECT_EQ(g_AchievementPopupQueue.open[1]->name, "achiev_dialog_2");
    EXPECT_EQ(g_AchievementPopupQueue.open[1]->position, qelVector(600, 150));
}

TEST_F(AchievementPopups, ClearDropsTheWaitingOnesForGood) {
    for (int i = 0; i < 4; ++i)
        g_AchievementPopupQueue.Enqueue(&achievements[i]);
    EXPECT_EQ(g_AchievementPopupQueue.pending.size(), 2u);
    g_AchievementPopupQueue.Clear();
    EXPECT_TRUE(g_AchievementPopupQueue.open.empty());
    EXPECT_TRUE(g_AchievementPopupQueue.pending.empty());
    for (int i = 0; i < 20; ++i)
        PlayFrame();
    EXPECT_TRUE(g_AchievementPopupQueue.open.empty());
    // Clone numbers keep counting.
    g_AchievementPopupQueue.Enqueue(&achievements[0]);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"achiev_dialog_2"}));
}

TEST_F(AchievementPopups, WithoutTheTemplateEverythingWaits) {
    g_GuiManager.Reset();
    g_AchievementPopupQueue.Enqueue(&achievements[0]);
    EXPECT_TRUE(g_AchievementPopupQueue.open.empty());
    EXPECT_EQ(g_AchievementPopupQueue.pending.size(), 1u);
}

TEST(AchievementCounterText, OnlyOneIntegerPlaceholderIsFormatted) {
    struct Case {
        std::wstring format;
        std::wstring expected;
    } cases[] = {
        {L"%d of 5", L"3 of 5"}, {L"found %i", L"found 3"}, {L"100%% and %d", L"100% and 3"},
        {L"%s", L"%s"},          {L"%d/%d", L"%d/%d"},      {L"no number", L"no number"},
        {L"%n %d", L"%n %d"},    {L"tail %", L"tail %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCounterText(c.format, 3), c.expected);
}

} // namespace
