// The toolbar lock: everything off while locked, the search-list button and the lock button back to what
// they were, the active player's button checked again.
#include "controller/play_state.h"
#include "controller/toolbar_lock.h"
#include "fixtures/game_screen.h"
#include "fixtures/play_state_reset.h"
#include "gui/game_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Stands in for the real widgets: the lock reads its answers from the public fields, and its
// writes land there for the test to inspect.
class FakeToolbar : public IToolbarWidgets {
public:
    struct Flags {
        bool enabled = true;
        bool visible = true;
        int state = 0;
    };
    // The getters use operator[], so asking about an unknown name adds it as enabled and visible,
    // and Exists then answers true for it. Exists itself uses count and adds nothing.
    std::map<std::string, Flags> widgets;
    bool rightMenu = true;
    std::vector<std::string> checked;
    std::vector<int> hintModes;
    bool crucible = true;
    bool toolbar = true;

    FakeToolbar() {
        // Naming a key is enough to create it with the default flags: enabled, visible, state 0.
        for (const char* name : {"NotepadBtn", "ButtonMenu", "ButtonPlayer1", "ButtonPlayer2",
                                 "SearchListBtn", "LockBtn", "Buttonleft", "back_inv"})
            widgets[name];
    }
    bool HasRightMenu() override { return rightMenu; }
    bool Exists(const char* name) override { return widgets.count(name) > 0; }
    bool IsEnabled(const char* name) override { return widgets[name].enabled; }
    bool IsVisible(const char* name) override { return widgets[name].visible; }
    void Set(const char* name, bool e, bool v) override {
        widgets[name].enabled = e;
        widgets[name].visible = v;
    }
    int GetButtonState(const char* name) override { return widgets[name].state; }
    void SetButtonState(const char* name, int state) override { widgets[name].state = state; }
    void Check(const char* name) override { checked.push_back(name); }
    void SetHintButtonMode(int mode) override { hintModes.push_back(mode); }
    void SetCrucible(bool active) override { crucible = active; }
    void SetToolbarEnabled(bool enabled) override { toolbar = enabled; }
};

class ToolbarLockTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPlayState(); }
    void TearDown() override { ResetPlayState(); }
    FakeToolbar widgets;
    CToolbarLock lock;
};

TEST_F(ToolbarLockTest, LockSwitchesEverythingOffAndUnlockBack) {
    // Players count from 0 here while the buttons count from 1, so player 1 must get
    // "ButtonPlayer2" checked after the unlock.
    g_PlayState.currentPlayer = 1;
    lock.Lock(true, widgets);
    EXPECT_TRUE(g_PlayState.toolbarLocked);
    for (const auto& [name, flags] : widgets.widgets) {
        EXPECT_FALSE(flags.enabled) << name;
        EXPECT_FALSE(flags.visible) << name;
    }
    EXPECT_FALSE(widgets.crucible);
    EXPECT_FALSE(widgets.toolbar);
    lock.Lock(false, widgets);
    EXPECT_FALSE(g_PlayState.toolbarLocked);
    for (const auto& [name, flags] : widgets.widgets)
        EXPECT_TRUE(flags.enabled && flags.visible) << name;
    EXPECT_EQ(widgets.checked, std::vector<std::string>{"ButtonPlayer2"});
    // One lock and one unlock together send two hint modes, 2 first and then 0.
    EXPECT_EQ(widgets.hintModes, (std::vector<int>{2, 0}));
    EXPECT_TRUE(widgets.crucible);
}

TEST_F(ToolbarLockTest, SearchListAndLockButtonGetBackTheirOwnValues) {
    // Both flags true is left out because the test above covers it. These rows fail if unlocking
    // simply switches the search list on.
    const std::vector<std::pair<bool, bool>> table = {{true, false}, {false, true}, {false, false}};
    for (const auto& [enabled, visible] : table) {
        widgets.widgets["SearchListBtn"] = {enabled, visible, 0};
        widgets.widgets["LockBtn"].state = 3;
        lock.Lock(true, widgets);
        // The state is overwritten while locked, so the 3 found after unlocking can only be the
        // value saved by Lock(true). A lock that merely left the button alone would end with 0.
        widgets.widgets["LockBtn"].state = 0;
        lock.Lock(false, widgets);
        EXPECT_EQ(widgets.widgets["SearchListBtn"].enabled, enabled);
        EXPECT_EQ(widgets.widgets["SearchListBtn"].visible, visible);
        EXPECT_EQ(widgets.widgets["LockBtn"].state, 3);
    }
}

TEST_F(ToolbarLockTest, WithoutARightMenuItsButtonsAreLeftAlone) {
    // The notepad button and the hint mode belong to the right-hand menu and stay as they were,
    // whereas the search-list button is switched off even without that menu.
    widgets.rightMenu = false;
    lock.Lock(true, widgets);
    EXPECT_TRUE(widgets.widgets["NotepadBtn"].enabled);
    EXPECT_TRUE(widgets.hintModes.empty());
    EXPECT_FALSE(widgets.widgets["SearchListBtn"].enabled);
}

// Starts at -1, a value the lock does not send, so a test can tell that the callback was never
// called.
int g_hintMode = -1;
void RecordHintMode(int mode) {
    g_hintMode = mode;
}

TEST_F(ToolbarLockTest, GuiWidgetsWithoutAScreenOnlyFlagTheToolbar) {
    // The fixture resets the play state but not the game screen, so this test clears the global
    // screen itself before and after.
    ResetGameScreen();
    CGuiToolbarWidgets gui(RecordHintMode);
    EXPECT_FALSE(gui.HasRightMenu());
    EXPECT_FALSE(gui.Exists("SearchListBtn"));
    lock.Lock(true, gui);
    EXPECT_TRUE(g_GameScreen.toolbarLocked);
    EXPECT_EQ(g_hintMode, -1) << "no right-hand menu: the hint button is left alone";
    lock.Lock(false, gui);
    EXPECT_FALSE(g_GameScreen.toolbarLocked);
    ResetGameScreen();
}

} // namespace
