// The custom difficulty dialog: recharge seconds from a bar's percentage and back, boxes ticked on open
// for the options that are on, and clicks on the boxes writing the options.
#include "dialogs_fixture.h"

#include "dialogs/custom_difficulty_dialog.h"
#include "gui/check_box.h"
#include "gui/status_check.h"
#include "gui/text.h"

#include <gtest/gtest.h>

namespace {

// A bar's percentage spreads over 15 to 90 seconds, 0.75 s for each percent, rounded to the
// nearest second. 20 % gives floor(15 + 15 + 0.5) = 30, while 50 % gives 52.5 before rounding and
// so 53.
TEST(CustomDifficulty, RechargeSecondsFromTheBar) {
    const std::pair<float, int> cases[] = {{0.0f, 15}, {50.0f, 53}, {100.0f, 90}, {20.0f, 30}};
    for (const auto& [percent, seconds] : cases)
        EXPECT_EQ(RechargeSecondsOf(percent), seconds) << percent;
    // The way back must return the same second although the percentages differ: 53 s becomes 38 /
    // 75, about 50.67 %, and not the 50 % that also rounds to 53.
    for (int seconds : {15, 30, 53, 90})
        EXPECT_EQ(RechargeSecondsOf(RechargePercentOf(seconds)), seconds);
}

class CustomDifficultyDialog : public DialogsTest {
protected:
    // Builds a dialog that holds just the six check boxes, under the names the dialog looks for.
    // They are 20 wide and 30 apart, so box i covers x from 30 * i to 30 * i + 20, and the tests
    // work out their click points from that.
    void SetUp() override {
        DialogsTest::SetUp();
        std::string boxes;
        int x = 0;
        for (const char* name :
             {"button_tutorial", "button_active_task_indication", "button_sparkles_on_active_areas",
              "button_sparkles_on_hidden_objects", "button_hint", "button_skip_puzzle"}) {
            boxes += Ctrl(
                std::string("<type>CheckBox</type><name>") + name + "</name><pos x=\"" + std::to_string(x) +
                "\" y=\"0\"/><width>20</width><height>20</height>"
                "<sprites><spt>n0</spt><spt>n1</spt><spt>n2</spt><spt>n3</spt><spt>n4</spt></sprites>");
            x += 30;
        }
        ASSERT_TRUE(LoadLayout(
            Ctrls(DialogCtrl("CCustomDifficultyDialog", "CustomDifficlutyDialog", boxes, 200, 40))));
        dialog = FindAs<CCustomDifficultyDialog>("CustomDifficlutyDialog");
        ASSERT_NE(dialog, nullptr);
    }
    CCustomDifficultyDialog* dialog = nullptr;
};

TEST_F(CustomDifficultyDialog, OpenTicksTheOptionsThatAreOnAndClicksWriteThem) {
    // The values are read, changed and written back as a whole, so the options not named here keep
    // what the dialog started with. The checks on the other boxes count on those being on.
    TCustomDifficulty values = dialog->GetDifficultyValues();
    values.tutorial = false;
    values.hintButton = false;
    dialog->SetDifficultyValues(values);
    dialog->Open();
    EXPECT_FALSE(dialog->tutorialBox->checked);
    EXPECT_FALSE(dialog->hintBox->checked);
    EXPECT_TRUE(dialog->taskIndicationBox->checked);
    EXPECT_TRUE(dialog->skipBox->checked);

    // Clicking the hint box ticks it and turns the option on; clicking the skip box clears it.
    ClickAt(4 * 30 + 10, 10);
    EXPECT_TRUE(dialog->hintBox->checked);
    EXPECT_TRUE(dialog->GetDifficultyValues().hintButton);
    // The skip box is the sixth, from x = 150 to 170, so the click at 160 lands in its middle.
    ClickAt(5 * 30 + 10, 10);
    EXPECT_FALSE(dialog->GetDifficultyValues().skipButton);
    // A click writes its own option only: the tutorial stays off, and the recharge time keeps its
    // 90 s, as this layout has no bars.
    EXPECT_FALSE(dialog->GetDifficultyValues().tutorial);
    EXPECT_FLOAT_EQ(dialog->GetDifficultyValues().hintSeconds, 90.0f);
}

} // namespace

namespace {

// The dialog with its two recharge bars (200 wide, knob at their left) and, unless left out, the texts
// that show their seconds.
class CustomDifficultyBars : public DialogsTest {
protected:
    // Both bars take their knob from the one file written here; act_but_id 3 has to match the
    // knob's id. The hint bar lies at y = 0 and the skip bar at y = 40. Without the hint text the
    // skip bar still gets its own.
    void Load(bool withHintText) {
        const std::string knob = WriteFile(
            "knob.xml",
            Layout(Ctrls(Ctrl("<type>Button</type><name>knob</name><id>3</id><pos x=\"0\" y=\"0\"/>"
                              "<width>4</width><height>20</height><sprites><spt>b</spt></sprites>"))));
        std::string children;
        int y = 0;
        for (const char* bar : {"hint_recharge_status_check", "skip_recharge_status_check"}) {
            children += Ctrl(std::string("<type>StatusCheck</type><name>") + bar +
                             "</name><pos x=\"0\" y=\"" + std::to_string(y) +
                             "\"/><width>200</width><height>20</height><sprites><spt>a</spt></sprites>"
                             "<ext_path>" +
                             knob + "</ext_path><act_but_id>3</act_but_id>");
            y += 40;
        }
        for (const char* text : {"hint_recharge_value_text", "skip_puzzle_recharge_value_text"})
            if (withHintText || std::string(text) != "hint_recharge_value_text")
                children += Ctrl(std::string("<type>Text</type><name>") + text +
                                 "</name><font_name>main</font_name>");
        ASSERT_TRUE(LoadLayout(
            Ctrls(DialogCtrl("CCustomDifficultyDialog", "CustomDifficlutyDialog", children, 300, 100))));
        dialog = FindAs<CCustomDifficultyDialog>("CustomDifficlutyDialog");
        ASSERT_NE(dialog, nullptr);
    }
    // A missing text gives a marker instead of a null access, so a comparison fails with a
    // readable value.
    std::wstring Text(CText* text) { return text ? text->text : L"(none)"; }
    CCustomDifficultyDialog* dialog = nullptr;
};

TEST_F(CustomDifficultyBars, OpenPutsTheBarsAtTheTimesAndTheBarsSetThem) {
    Load(true);
    struct Case {
        float hint, skip;
        float hintPercent, skipPercent;
        const wchar_t *hintShown, *skipShown;
    } cases[] = {{90.0f, 90.0f, 100.0f, 100.0f, L"90", L"90"}, {15.0f, 53.0f, 0.0f, 50.666f, L"15", L"53"}};
    // The percentages are the times turned back: 53 s is (53 - 15) / 75 = 50.666 %.
    for (const Case& c : cases) {
        TCustomDifficulty values = dialog->GetDifficultyValues();
        values.hintSeconds = c.hint;
        values.skipSeconds = c.skip;
        dialog->SetDifficultyValues(values);
        dialog->Open();
        EXPECT_NEAR(dialog->hintBar->percent, c.hintPercent, 0.01f);
        EXPECT_NEAR(dialog->skipBar->percent, c.skipPercent, 0.01f);
        EXPECT_EQ(Text(dialog->hintText), c.hintShown);
        EXPECT_EQ(Text(dialog->skipText), c.skipShown);
        // Putting the bar in place on open must not change the time it was placed from.
        EXPECT_FLOAT_EQ(dialog->GetDifficultyValues().hintSeconds, c.hint);
        dialog->Close(false);
    }
    // A click halfway along the skip bar: 50 % is floor(37.5 + 15 + 0.5) = 53 s.
    dialog->Open();
    // The point is half of the bar's 200 width and inside the skip bar's rows, 40 to 60.
    ClickAt(100, 50);
    EXPECT_FLOAT_EQ(dialog->skipBar->percent, 50.0f);
    EXPECT_FLOAT_EQ(dialog->GetDifficultyValues().skipSeconds, 53.0f);
    EXPECT_EQ(Text(dialog->skipText), L"53");
}

TEST_F(CustomDifficultyBars, WithoutItsTextABarStoresNothing) {
    Load(false);
    dialog->Open();
    // x = 20 of 200 moves the bar to 10 %, which would be 23 s. The stored 90 s stays, because the
    // bar has no text to go with it.
    ClickAt(20, 10);
    EXPECT_FLOAT_EQ(dialog->hintBar->percent, 10.0f);
    EXPECT_FLOAT_EQ(dialog->GetDifficultyValues().hintSeconds, 90.0f);
}

} // namespace
