// The closing message: it closes with OK after three seconds without input, or at once on a click or
// Enter; a second open while it shows keeps its timer.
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

TEST_F(FinalDialog, ClosesWithOkInTheFirstFrameAtItsTimeLimit) {
    struct Case {
        float step;
        int framesOpen; // frames after which it is still open
    };
    // 0.5 s steps: open after 5 frames (2.5 s), closed at the sixth (3.0 s). 0.7 s: 2.8 s open, 3.5 s closed.
    // 0.25 s: open after 11 frames (2.75 s), closed at the twelfth.
    const std::vector<Case> cases = {{0.5f, 5}, {0.7f, 4}, {0.25f, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EventLog().clear();
        dialog->Open();
        ASSERT_TRUE(dialog->shown);
        for (int i = 0; i < c.framesOpen; ++i)
            Frame(c.step);
        EXPECT_TRUE(dialog->shown);
        EXPECT_TRUE(dialog->enabled);
        EXPECT_EQ(OkCount(), 0);
        Frame(c.step);
        EXPECT_FALSE(dialog->shown);
        EXPECT_EQ(OkCount(), 1);
        Frames(3, c.step);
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
    Frame(0.5f);
    EXPECT_FALSE(dialog->shown) << "closed three seconds after the first open";
    EXPECT_EQ(OkCount(), 1);
}

} // namespace
