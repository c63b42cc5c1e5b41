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
        LoadAchievements({"a0", "a1", "a2", "a3"});
    }
    void TearDown() override {
        g_AchievementManager.Clear();
        DialogsTest::TearDown();
    }
    // The manager's list, as the games award from it; each record named "Name <i>" for its pop-up.
    void LoadAchievements(const std::vector<std::string>& names, const std::wstring& prefix = L"Name ") {
        std::string text = "<Achievements><Resources>none.res</Resources>";
        for (const std::string& n : names)
            text += "<achievement><name>" + n + "</name></achievement>";
        const std::string file = WriteFile("achievements.xml", text + "</Achievements>");
        ASSERT_TRUE(g_AchievementManager.LoadFile(file.c_str()));
        for (int i = 0; i < 4; ++i) {
            achievements[i] = g_AchievementManager.FindAchievement("a" + std::to_string(i));
            if (achievements[i])
                achievements[i]->desc_name = prefix + std::to_wstring(i);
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
    TAchievementDesc* achievements[4] = {};
};

TEST_F(AchievementPopups, TwoShowAndTheThirdWaitsForTheSlide) {
    for (int i = 0; i < 3; ++i)
        g_AchievementPopupQueue.Enqueue(achievements[i]);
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

// The waiting pop-ups are kept by name: when the manager loads its list again meanwhile, a waiting one shows
// the record of the new list, and one the new list lacks is dropped.
TEST_F(AchievementPopups, WaitingOnesAreLookedUpWhenTheirTurnComes) {
    for (int i = 0; i < 4; ++i)
        g_AchievementPopupQueue.Enqueue(achievements[i]);
    ASSERT_EQ(g_AchievementPopupQueue.pending.size(), 2u);
    LoadAchievements({"a2", "a0", "a1"}, L"Again ");
    for (int i = 0; i < 12 && !g_AchievementPopupQueue.pending.empty(); ++i)
        PlayFrame();
    EXPECT_TRUE(g_AchievementPopupQueue.pending.empty());
    ASSERT_EQ(OpenNames(), (std::vector<std::string>{"achiev_dialog_2"}));
    auto* text = dynamic_cast<CText*>(g_AchievementPopupQueue.open[0]->FindChild("rich_text_name"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, L"Again 2");
}

TEST_F(AchievementPopups, ClickingTheUpperOneSlidesTheLowerOneUp) {
    g_AchievementPopupQueue.Enqueue(achievements[0]);
    PlayFrame(0.3f);
    g_AchievementPopupQueue.Enqueue(achievements[1]);
    g_AchievementPopupQueue.Enqueue(achievements[2]);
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
        g_AchievementPopupQueue.Enqueue(achievements[i]);
    EXPECT_EQ(g_AchievementPopupQueue.pending.size(), 2u);
    g_AchievementPopupQueue.Clear();
    EXPECT_TRUE(g_AchievementPopupQueue.open.empty());
    EXPECT_TRUE(g_AchievementPopupQueue.pending.empty());
    for (int i = 0; i < 20; ++i)
        PlayFrame();
    EXPECT_TRUE(g_AchievementPopupQueue.open.empty());
    // Clone numbers keep counting.
    g_AchievementPopupQueue.Enqueue(achievements[0]);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"achiev_dialog_2"}));
}

TEST_F(AchievementPopups, WithoutTheTemplateEverythingWaits) {
    g_GuiManager.Reset();
    g_AchievementPopupQueue.Enqueue(achievements[0]);
    EXPECT_TRUE(g_AchievementPopupQueue.open.empty());
    EXPECT_EQ(g_AchievementPopupQueue.pending.size(), 1u);
}

TEST_F(AchievementPopups, ClickingTheLowerOneSlidesNothingAndAWaitingOneTakesItsPlace) {
    for (int i = 0; i < 3; ++i)
        g_AchievementPopupQueue.Enqueue(achievements[i]);
    ASSERT_EQ(g_AchievementPopupQueue.open.size(), 2u);
    CAchievementDialog* upper = g_AchievementPopupQueue.open[0];
    MoveMouse(610, 160);
    PlayFrame(0.01f);
    Button(true);
    PlayFrame(0.01f);
    Button(false);
    // The upper one was already in place: it stays, and the waiting one opens below it at once.
    EXPECT_EQ(upper->position, qelVector(600, 100));
    EXPECT_FALSE(g_AchievementPopupQueue.sliding);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"achiev_dialog_0", "achiev_dialog_2"}));
    EXPECT_EQ(g_AchievementPopupQueue.open[1]->position, qelVector(600, 150));
    EXPECT_EQ(Find("achiev_dialog_1"), nullptr);
}

TEST_F(AchievementPopups, AFrameWithAClickDoesNotCountTowardItsTime) {
    g_AchievementPopupQueue.Enqueue(achievements[0]);
    CAchievementDialog* popup = g_AchievementPopupQueue.open[0];
    PlayFrame(0.5f);
    PlayFrame(0.4f);
    EXPECT_FLOAT_EQ(popup->timer, 0.9f);
    // A click beside the pop-up: it stays and its time stands still in that frame.
    MoveMouse(10, 10);
    Button(true);
    PlayFrame(0.5f);
    Button(false);
    EXPECT_FLOAT_EQ(popup->timer, 0.9f);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"achiev_dialog_0"});
    PlayFrame(0.05f);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"achiev_dialog_0"});
    // Its time is over at the life time itself.
    PlayFrame(0.05f);
    EXPECT_TRUE(g_AchievementPopupQueue.open.empty());
}

TEST_F(AchievementPopups, ChildrenAreFilledFromTheAchievement) {
    g_GuiManager.Reset();
    const std::string children =
        Ctrl("<type>Text</type><name>rich_text_name</name><font_name>main</font_name>") +
        Ctrl("<type>Text</type><name>rich_text_desc</name><font_name>main</font_name><delta_h>7</delta_h>") +
        Ctrl("<type>Text</type><name>rich_text_extra</name><font_name>main</font_name>"
             "<default_text>from the layout</default_text>") +
        Ctrl("<type>BackGround</type><name>icon</name><sprites><spt>a</spt></sprites>");
    ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CAchievementDialog", "achiev_dialog", children, 100, 40))));
    qelSprite* icon = globalResources->GetSprite("select");
    ASSERT_NE(icon, nullptr);
    struct Case {
        std::wstring textParts;
        int deltaH;
        std::wstring extra;
    } cases[] = {
        // No counter text: the layout's text stays.
        {L"", 0, L"from the layout"},
        // The counter text with the value the achievement manager keeps (none here: 0).
        {L"%d of 3 pieces", 4, L"0 of 3 pieces"},
    };
    for (const Case& c : cases) {
        TAchievementDesc a;
        a.name = "collector";
        a.desc_name = L"Collector";
        a.desc = L"Found every piece";
        a.text_parts = c.textParts;
        a.delta_h = c.deltaH;
        a.sprite_icon = icon;
        ASSERT_TRUE(g_AchievementPopupQueue.ShowPopup(&a));
        CAchievementDialog* popup = g_AchievementPopupQueue.open.back();
        auto text = [popup](const char* name) { return dynamic_cast<CText*>(popup->FindChild(name)); };
        ASSERT_NE(text("rich_text_desc"), nullptr);
        EXPECT_EQ(text("rich_text_name")->text, L"Collector");
        EXPECT_EQ(text("rich_text_desc")->text, L"Found every piece");
        EXPECT_EQ(text("rich_text_desc")->lineSpacing, c.deltaH);
        EXPECT_EQ(text("rich_text_extra")->text, c.extra);
        EXPECT_EQ(popup->FindChild("icon")->GetCurrentSprite(), icon);
        // The template itself keeps its layout.
        auto* templ = FindAs<CAchievementDialog>("achiev_dialog");
        EXPECT_EQ(dynamic_cast<CText*>(templ->FindChild("rich_text_desc"))->lineSpacing, 7);
        g_AchievementPopupQueue.Clear();
        PlayFrame();
    }
}

TEST_F(AchievementPopups, CloneNumbersCountForTheWholeRun) {
    for (int i = 0; i < 10; ++i) {
        g_AchievementPopupQueue.Enqueue(achievements[0]);
        g_AchievementPopupQueue.Clear();
        PlayFrame();
    }
    EXPECT_EQ(g_AchievementPopupQueue.createdCount, 10);
    g_AchievementPopupQueue.Enqueue(achievements[1]);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"achiev_dialog_10"});
    // Only the template and the open clone are left in the layer.
    EXPECT_EQ(Find("achiev_dialog_9"), nullptr);
    EXPECT_NE(Find("achiev_dialog_10"), nullptr);
}

TEST_F(AchievementPopups, PopupsDestroyedWithTheLayerLeaveTheQueue) {
    for (int i = 0; i < 3; ++i)
        g_AchievementPopupQueue.Enqueue(achievements[i]);
    g_AchievementPopupQueue.ClosePopup(g_AchievementPopupQueue.open[0]);
    ASSERT_EQ(g_AchievementPopupQueue.closed.size(), 1u);
    g_GuiManager.Reset();
    EXPECT_TRUE(g_AchievementPopupQueue.open.empty());
    EXPECT_TRUE(g_AchievementPopupQueue.closed.empty());
    // Nothing is left to delete twice, and without a template the waiting one stays waiting.
    g_AchievementPopupQueue.sliding = true;
    g_AchievementPopupQueue.Update(0.1f);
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
