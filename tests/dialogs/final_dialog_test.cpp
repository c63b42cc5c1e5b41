// The closing message: without input it stays open however long it shows; a click or Enter closes it with
// OK at once; a second open while it shows keeps its timer.
#include "dialogs_fixture.h"

#include "dialogs/final_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class FinalDialog : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CFinalDialog", "FinalDialog", "", 200, 100))));
        dialog = FindAs<CFinalDialog>("FinalDialog");
        ASSERT_NE(dialog, nullptr);
        Listen(dialog, {GUI_EVENT_DIALOG_OK, GUI_EVENT_DIALOG_CANCEL});
    }
    int OkCount() const {
        return static_cast<int>(std::count(EventLog().begin(), EventLog().end(), "FinalDialog:7"));
    }
    CFinalDialog* dialog = nullptr;
};

TEST_F(FinalDialog, StaysOpenWithoutInputHoweverLongItShows) {
    for (const float step : {0.02f, 0.5f, 2.0f}) {
        SCOPED_TRACE(step);
        EventLog().clear();
        dialog->Open();
        ASSERT_TRUE(dialog->shown);
        // A minute without a click or Enter.
        Frames(static_cast<int>(60.0f / step), step);
        EXPECT_TRUE(dialog->shown);
        EXPECT_TRUE(dialog->visible);
        EXPECT_EQ(OkCount(), 0);
        EXPECT_GE(dialog->timer, 59.0f);
        Button(true);
        Frame(step);
        Button(false);
        EXPECT_FALSE(dialog->shown);
        EXPECT_EQ(OkCount(), 1);
        Frames(3, step);
        EXPECT_EQ(OkCount(), 1) << "a closed dialog closes no more";
    }
}

TEST_F(FinalDialog, AClickOrEnterClosesItAtOnce) {
    dialog->Open();
    Frame(0.1f);
    Button(true);
    Frame(0.1f);
    EXPECT_FALSE(dialog->shown);
    EXPECT_EQ(OkCount(), 1);
    Button(false);
    Frame(0.1f);

    dialog->Open();
    Frame(0.1f);
    ASSERT_TRUE(dialog->shown);
    Key(13);
    Frame(0.1f);
    EXPECT_FALSE(dialog->shown);
    EXPECT_EQ(OkCount(), 2);
}

TEST_F(FinalDialog, ASecondOpenWhileShownKeepsTheTimer) {
    dialog->Open();
    Frames(4, 0.5f);
    dialog->Open();
    EXPECT_FLOAT_EQ(dialog->timer, 2.0f);
    Frames(1, 0.5f);
    EXPECT_TRUE(dialog->shown);
    EXPECT_FLOAT_EQ(dialog->timer, 2.5f);
    EXPECT_EQ(OkCount(), 0);
}

} // namespace
