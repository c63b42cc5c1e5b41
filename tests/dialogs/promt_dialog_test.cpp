// The prompt dialog filled and placed from a prompt record, through the games' presenter too; the nested
// view forgets its number when it closes.
#include "dialogs_fixture.h"

#include "dialogs/promt_dialog.h"
#include "dialogs/subsublocation_dialog.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

namespace {

using PromptDialog = DialogsTest;

// Shows a prompt through the presenter and checks the dialog's position and texts. The prompt's
// text is UTF-8, so the two bytes c3 a9 must arrive in the widget as the single character U+00E9.
TEST_F(PromptDialog, FilledAndPlacedByThePrompt) {
    struct Case {
        // The caption widget is optional: without it the prompt must still be shown, with its
        // description filled.
        bool withCaption;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        std::string children = Ctrl("<type>Text</type><name>desc_text</name><font_name>main</font_name>");
        if (c.withCaption)
            children += Ctrl("<type>Text</type><name>caption_text</name><font_name>main</font_name>");
        // Removes the previous case's dialog, so the lookup below finds the one loaded for this
        // case.
        g_GuiManager.Reset();
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CPromtDialog", "promt_dialog", children))));
        auto* dialog = FindAs<CPromtDialog>("promt_dialog");
        ASSERT_NE(dialog, nullptr);
        TPromt prompt{"hello", "Look", "Under the lamp \xc3\xa9", qelVector(120, 40)};
        ASSERT_NE(GetGamePresenter(), nullptr);
        EXPECT_TRUE(GetGamePresenter()->ShowPrompt(prompt));
        EXPECT_EQ(dialog->position, qelVector(120, 40));
        EXPECT_TRUE(dialog->visible);
        auto* desc = dynamic_cast<CText*>(dialog->FindChild("desc_text"));
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->text, L"Under the lamp \u00e9");
        if (c.withCaption) {
            auto* caption = dynamic_cast<CText*>(dialog->FindChild("caption_text"));
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text, L"Look");
        }
    }
    // Without the dialog the presenter says so.
    g_GuiManager.Reset();
    // No layout is loaded after the reset, so there is no dialog to fill and the result is false.
    EXPECT_FALSE(GetGamePresenter()->ShowPrompt(TPromt{}));
}

TEST_F(PromptDialog, NestedViewForgetsItsNumberOnClose) {
    ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CSubSubLocationDialog", "subsublocation_dlg", ""))));
    auto* dialog = FindAs<CSubSubLocationDialog>("subsublocation_dlg");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->viewNumber, -1);
    Listen(dialog, {GUI_EVENT_DIALOG_OK, GUI_EVENT_DIALOG_CANCEL});
    // The log holds the dialog's name and the event number: 7 when closed with OK, 8 when
    // cancelled.
    struct Case {
        bool open, ok;
        std::vector<std::string> events;
    } cases[] = {
        {true, true, {"subsublocation_dlg:7"}},
        {true, false, {"subsublocation_dlg:8"}},
        // Closing a window that is not open announces nothing, and still leaves it without a view.
        {false, true, {}},
    };
    for (const Case& c : cases) {
        EventLog().clear();
        if (c.open) {
            dialog->Open();
            Frames(30);
            EXPECT_EQ(GetOpenSubSubLocationDialog(), dialog);
        }
        // Set in the unopened case as well; otherwise the number would already be -1 and the check
        // after Close would prove nothing.
        dialog->viewNumber = 4;
        dialog->Close(c.ok);
        EXPECT_EQ(dialog->viewNumber, -1);
        EXPECT_EQ(EventLog(), c.events);
        EXPECT_EQ(GetOpenSubSubLocationDialog(), nullptr);
    }
}

// The size is halved as an integer before it is added to the position. A width of 7 gives 3, so x
// goes from 10 to 13 and not 13.5, and a width of 1 adds nothing to -5. A fraction in the position
// itself is kept: 0.5 plus 50 is 50.5.
TEST(WidgetCentre, HalfTheSizeWithoutTheRemainder) {
    struct Case {
        float x, y;
        int width, height;
        qelVector centre;
    } cases[] = {
        {10, 20, 8, 4, qelVector(14, 22)},
        {10, 20, 7, 5, qelVector(13, 22)},
        {-5, 0, 1, 0, qelVector(-5, 0)},
        {0.5f, 2, 100, 41, qelVector(50.5f, 22)},
    };
    for (const Case& c : cases) {
        CXDialog widget;
        widget.position = qelVector(c.x, c.y);
        widget.rect.width = c.width;
        widget.rect.height = c.height;
        EXPECT_EQ(widget.GetCenter(), c.centre) << c.width << "x" << c.height;
    }
}

} // namespace
