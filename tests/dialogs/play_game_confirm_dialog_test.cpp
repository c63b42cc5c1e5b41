// The play confirmation dialog: which of "new game" and "restart" shows, with the restart warning, by
// whether the current profile has started the adventure; without a screenshot it opens with no picture.
#include "dialogs_fixture.h"

#include "dialogs/play_game_confirm_dialog.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Load builds the dialog with or without its restart button, and the test then opens it under
// different profile states and reads which children are visible.
class PlayConfirm : public ProfileDialogsTest {
protected:
    void SetUp() override { ProfileDialogsTest::SetUp(); }
    void TearDown() override { ProfileDialogsTest::TearDown(); }
    // The picture widget gets a size but no sprite. Leaving out button_restart_ok stands for a
    // layout that has no such button.
    void Load(bool withRestart) {
        std::string children =
            Ctrl("<type>BackGround</type><name>screen_image</name><width>64</width><height>48</height>") +
            Ctrl("<type>Button</type><name>button_new_game</name>") +
            Ctrl("<type>Text</type><name>restart_game_text</name><font_name>main</font_name>");
        if (withRestart)
            children += Ctrl("<type>Button</type><name>button_restart_ok</name>");
        ASSERT_TRUE(
            LoadLayout(Ctrls(DialogCtrl("CPlayGameConfirmDialog", "play_game_confirm_dialog", children)), 1));
        dialog = FindAs<CPlayGameConfirmDialog>("play_game_confirm_dialog", 1);
        ASSERT_NE(dialog, nullptr);
    }
    // The child is used without a null check, so ask just for names that are in the loaded layout.
    bool Visible(const char* name) { return dialog->FindChild(name)->visible; }
    CPlayGameConfirmDialog* dialog = nullptr;
};

TEST_F(PlayConfirm, TheButtonsFollowWhetherTheAdventureWasStarted) {
    // The first three fields set up the case; the last three are the visibility expected after
    // Open.
    struct Case {
        bool profile, started, restartButton;
        bool newGame, restart, warning;
    } cases[] = {
        {false, false, true, true, false, false},
        {true, false, true, true, false, false},
        {true, true, true, false, true, true},
        // Without "button_restart_ok" the new-game button is left as it is.
        {true, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        // Each case starts with no profile and a newly loaded dialog, so visibility set by the
        // case before cannot carry over.
        g_ProfileManager.Reset();
        if (c.profile) {
            ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Gil", "Newcomer"));
            g_ProfileManager.SelectProfile(L"Gil");
            // The flag has to be set before Open, because the buttons are checked straight after
            // it with no frame in between.
            g_ProfileManager.GetCurrentProfile()->progress.game_started_flag = c.started;
        }
        Load(c.restartButton);
        dialog->Open();
        EXPECT_TRUE(dialog->visible);
        EXPECT_EQ(Visible("button_new_game"), c.newGame) << c.profile << c.started << c.restartButton;
        // The restart button is looked up only in layouts that have it; otherwise Visible would
        // use a null child.
        if (c.restartButton) {
            EXPECT_EQ(Visible("button_restart_ok"), c.restart) << c.profile << c.started;
        }
        EXPECT_EQ(Visible("restart_game_text"), c.warning) << c.profile << c.started << c.restartButton;
        // No screenshot file: no picture.
        EXPECT_EQ(dialog->screenshotTexture, nullptr);
        EXPECT_EQ(dialog->screenshotSprite, nullptr);
        dialog->Close(false);
        EXPECT_FALSE(dialog->visible);
    }
}

} // namespace
