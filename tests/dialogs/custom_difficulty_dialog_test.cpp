// The custom difficulty dialog: recharge seconds from a bar's percentage and back, boxes ticked on open
// for the options that are on, and clicks on the boxes writing the options.
#include "dialogs_fixture.h"

#include "dialogs/custom_difficulty_dialog.h"
#include "gui/check_box.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomDifficulty, RechargeSecondsFromTheBar) {
    const std::pair<float, int> cases[] = {{0.0f, 15}, {50.0f, 53}, {100.0f, 90}, {20.0f, 30}};
    for (const auto& [percent, seconds] : cases)
        EXPECT_EQ(RechargeSecondsOf(percent), seconds) << percent;
    for (int seconds : {15, 30, 53, 90})
        EXPECT_EQ(RechargeSecondsOf(RechargePercentOf(seconds)), seconds);
}

class CustomDifficultyDialog : public DialogsTest {
protected:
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
    ClickAt(5 * 30 + 10, 10);
    EXPECT_FALSE(dialog->GetDifficultyValues().skipButton);
    EXPECT_FALSE(dialog->GetDifficultyValues().tutorial);
    EXPECT_FLOAT_EQ(dialog->GetDifficultyValues().hintSeconds, 90.0f);
}

} // namespace
