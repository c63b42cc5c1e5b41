// The shell's rules: window size, full-screen scale and the virtual mouse, Escape per GUI layer, cursor
// choice, command words, the exit page and the profile folder's deletion.
#include "fixtures/engine_fixture.h"

#include "app/shell.h"
#include "app/shell_services.h"
#include "gui/gui_manager.h"
#include "schemas/game_params.h"
#include "support/cursor_set.h"
#include "support/pointer_input.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Each row gives the flags and the window size from the parameters, and what the rule must make of
// them on a 1920 x 1080 desktop. The wide flag swaps the windowed 1024 x 768 for 1280 x 800.
// Without a profile the desktop size is used even though the row's fullScreen is false.
TEST(WindowSizeRule, PictureSizeWhenWindowedElseDesktop) {
    struct Case {
        bool profile, fullScreen, wide;
        int paramW, paramH;
        int width, height;
    };
    // Width and height fall back separately when a parameter is 0: 0 x 0 becomes 1024 x 768, while
    // 0 x 600 becomes 1024 x 600 and keeps the height it was given.
    const Case cases[] = {
        {true, false, false, 1024, 768, 1024, 768}, {true, false, true, 1024, 768, 1280, 800},
        {true, true, false, 1024, 768, 1920, 1080}, {false, false, false, 1024, 768, 1920, 1080},
        {true, false, false, 800, 600, 800, 600},   {true, false, false, 0, 0, 1024, 768},
        {true, false, false, 0, 600, 1024, 600},
    };
    for (const Case& c : cases) {
        const TWindowSize size =
            WindowSizeRule(c.profile, c.fullScreen, c.wide, c.paramW, c.paramH, 1920, 1080);
        EXPECT_EQ(size.width, c.width) << c.profile << c.fullScreen << c.wide << " " << c.paramW;
        EXPECT_EQ(size.height, c.height) << c.profile << c.fullScreen << c.wide << " " << c.paramH;
    }
    // With its first flag false, PictureSize answers a width of 0 and ignores the 1024 passed in.
    // The last row of the ScreenScale test shows what a picture of zero size then gives: a scale
    // of 0, not a division by zero.
    EXPECT_EQ(PictureSize(false, true, 1024, 768).width, 0);
}

// Both numbers must lie in 1 to 16384, joined by a lower-case x, with nothing before, between or
// after them. The rows sit on the edges of that range: 16384 is taken, 16385 and 0 are refused.
TEST(RunDisplaySizes, SizeWordsAreTwoWholeNumbersAroundAnX) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    const Case cases[] = {
        {"1920x1080", true, 1920, 1080}, {"1x1", true, 1, 1},        {"16384x16384", true, 16384, 16384},
        {"16385x100", false, 0, 0},      {"0x768", false, 0, 0},     {"1024x", false, 0, 0},
        {"x768", false, 0, 0},           {"1024X768", false, 0, 0},  {"1024x768x2", false, 0, 0},
        {"-1024x768", false, 0, 0},      {" 1024x768", false, 0, 0}, {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // The outputs start at 0 and the refused rows expect 0, so a word that fails halfway, such
        // as "1024x", must not leave the 1024 it had already read in w.
        int w = 0, h = 0;
        EXPECT_EQ(ReadSizeWord(c.text, &w, &h), c.ok) << c.text;
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
    // A null text is refused before anything is written, so null output pointers do no harm here.
    EXPECT_FALSE(ReadSizeWord(nullptr, nullptr, nullptr));
}

// A desktop wider in proportion than the picture gets one scale for both axes, taken from the
// heights, and bars at the sides. A desktop narrower in proportion, such as 1280 x 1024, gets a
// separate scale per axis and no bars.
TEST(ScreenScale, WideDesktopsGetBarsOthersAreStretched) {
    struct Case {
        float pw, ph, sw, sh;
        float scaleX, scaleY, leftX1, rightX2, dx;
    };
    // First row traced: 1080 / 768 = 1.40625, so the picture is 1440 wide and (1920 - 1440) / 2 =
    // 240 desktop pixels remain on each side, which is dx. The bars are in picture units: 240 /
    // 1.40625 = 170.6667, hence a left edge at -170.6667 and a right edge at 1024 + 170.6667 =
    // 1194.6667.
    const Case cases[] = {
        {1024, 768, 1920, 1080, 1.40625f, 1.40625f, -170.6667f, 1194.6667f, 240.0f},
        {1024, 768, 1280, 1024, 1.25f, 1.3333334f, 0.0f, 0.0f, 0.0f},
        {1024, 768, 1024, 768, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        {1280, 800, 1920, 1080, 1.35f, 1.35f, -71.1111f, 1351.1111f, 96.0f},
        {0, 0, 1920, 1080, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const TFullScreenScale s = ComputeFullScreenScale(c.pw, c.ph, c.sw, c.sh);
        EXPECT_NEAR(s.scaleX, c.scaleX, 1e-4f) << c.sw << "x" << c.sh;
        EXPECT_NEAR(s.scaleY, c.scaleY, 1e-4f) << c.sw << "x" << c.sh;
        // The bar edges are thirds and ninths rounded to four decimals in the table, so they get a
        // wider tolerance than the scales.
        EXPECT_NEAR(s.leftBar.x1, c.leftX1, 1e-3f) << c.sw << "x" << c.sh;
        EXPECT_NEAR(s.rightBar.x2, c.rightX2, 1e-3f) << c.sw << "x" << c.sh;
        EXPECT_NEAR(s.dx, c.dx, 1e-3f) << c.sw << "x" << c.sh;
    }
}

class VirtualMouseTest : public EngineTest {
protected:
    // The scale is a global that the pointer conversion reads, so it goes back to its defaults
    // here; otherwise a later test in the same process would see its pointer positions converted.
    void TearDown() override {
        g_screenScale = TScreenScale();
        EngineTest::TearDown();
    }
};

// GetPointer and SetVirtualMousePos must be inverses of each other: each row goes from screen to
// picture and back to the same screen position.
TEST_F(VirtualMouseTest, FullScreenConvertsThroughTheScaleAndBars) {
    const TFullScreenScale s = ComputeFullScreenScale(1024, 768, 1920, 1080);
    // The test copies the computed scale into the global itself. The conversion also depends on
    // profilePresent and on the engine not being windowed; the second half of the test turns these
    // off one at a time.
    g_screenScale.scaleX = s.scaleX;
    g_screenScale.scaleY = s.scaleY;
    g_screenScale.leftBar = s.leftBar;
    g_screenScale.profilePresent = true;
    engine->System_SetStateBool(QEL_WINDOWED, false);
    struct Case {
        float screenX, screenY, pictureX, pictureY;
    };
    // Middle row traced: 960 / 1.40625 = 682.6667, and adding the left bar's edge of -170.6667
    // gives 512; 540 / 1.40625 = 384. The last point lies in the left bar and gives a negative x,
    // so positions outside the picture are not clamped to it.
    const Case cases[] = {
        {240.0f, 0.0f, 0.0f, 0.0f}, {960.0f, 540.0f, 512.0f, 384.0f}, {0.0f, 1080.0f, -170.6667f, 768.0f}};
    for (const Case& c : cases) {
        TPointerInput mouse;
        mouse.engineX = c.screenX;
        mouse.engineY = c.screenY;
        float x = 0.0f, y = 0.0f;
        mouse.GetPointer(&x, &y);
        EXPECT_NEAR(x, c.pictureX, 1e-3f);
        EXPECT_NEAR(y, c.pictureY, 1e-3f);
        // The call converts in place: x and y go in as picture coordinates and come out as screen
        // coordinates.
        SetVirtualMousePos(&x, &y);
        EXPECT_NEAR(x, c.screenX, 1e-3f) << "set writes the screen position back";
        EXPECT_NEAR(y, c.screenY, 1e-3f);
    }
    // Windowed (or without a profile) the window position is the picture position.
    for (bool windowed : {true, false}) {
        engine->System_SetStateBool(QEL_WINDOWED, windowed);
        // The flag ends up equal to windowed, so the first pass is windowed with a profile and the
        // second is full screen without one. The 1.40625 scale is still in the global both times,
        // and either condition alone must keep it from being applied.
        g_screenScale.profilePresent = !windowed ? false : true;
        TPointerInput mouse;
        mouse.engineX = 300.0f;
        mouse.engineY = 200.0f;
        float x = 0.0f, y = 0.0f;
        mouse.GetPointer(&x, &y);
        EXPECT_FLOAT_EQ(x, 300.0f);
        EXPECT_FLOAT_EQ(y, 200.0f);
        float sx = 50.0f, sy = 60.0f;
        SetVirtualMousePos(&sx, &sy);
        EXPECT_FLOAT_EQ(sx, 50.0f);
        EXPECT_FLOAT_EQ(sy, 60.0f);
    }
}

// A GUI whose widgets the test lays out: (layer, name) -> flags; -1 reads the current layer.
class FakeGui : public IShellGui {
public:
    int layer = 1;
    std::map<std::pair<int, std::string>, TWidgetState> widgets;
    // The calls in the order they came, with the layer as the caller passed it. A -1 stays -1 in
    // the text even though the widget map resolves it to the current layer, so expectations such
    // as "close -1 exit_dialog false" also pin which form the shell used.
    std::vector<std::string> calls;

    bool IsAvailable() override { return true; }
    int CurrentLayer() override { return layer; }
    void LoadLayer(int l) override { layer = l; }
    void DestroyCurrentLayer() override {}
    // A null state asks only whether the widget exists. When it does not, the caller's state is
    // left as it was.
    bool FindWidget(int l, const char* name, TWidgetState* state) override {
        auto it = widgets.find({l == -1 ? layer : l, name});
        if (it == widgets.end())
            return false;
        if (state)
            *state = it->second;
        return true;
    }
    // Only logs: the widget's entry in the map keeps the flags the test gave it, so a later
    // FindWidget does not see this change.
    void SetWidgetShown(int l, const char* name, bool visible, bool enabled) override {
        calls.push_back("show " + std::to_string(l) + " " + name + (visible ? " visible" : " hidden") +
                        (enabled ? " enabled" : " disabled"));
    }
    void SetWidgetText(int, const char*, const std::wstring&) override {}
    void DrawWidget(int l, const char* name) override {
        calls.push_back("draw " + std::to_string(l) + " " + name);
    }
    // Besides logging, this marks the widget visible, so that a second Escape in the same test
    // finds the dialog open. The enabled flag is not touched, and a name the test did not lay out
    // is added to the map.
    void OpenDialog(int l, const char* name) override {
        calls.push_back("open " + std::to_string(l) + " " + name);
        widgets[{l == -1 ? layer : l, name}].visible = true;
    }
    // The mirror of OpenDialog: clearing visible is what lets the next Escape move on to another
    // dialog instead of closing this one again.
    void CloseDialog(int l, const char* name, bool result) override {
        calls.push_back("close " + std::to_string(l) + " " + name + (result ? " true" : " false"));
        widgets[{l == -1 ? layer : l, name}].visible = false;
    }
    void SetDrawOrder(int l, const char* name, int order) override {
        calls.push_back("order " + std::to_string(l) + " " + name + " " + std::to_string(order));
    }
    // Only logs; the dialogs' visible flags stay as they were.
    void HideOpenDialogs() override { calls.push_back("hide all"); }
    bool HasOpenDialogs() override { return false; }
    // The top open dialog's name, empty for none.
    std::string top;
    // The test sets the top dialog by hand; opening and closing dialogs does not change it. With
    // no name set this returns false and leaves both outputs alone, so such tests exercise the
    // shell's own dialog lists rather than its handling of the top dialog.
    bool TopDialog(std::string* name, bool* enabled) override {
        if (top.empty())
            return false;
        *name = top;
        *enabled = true;
        return true;
    }
    // A dialog asked for that opens after a fade.
    bool opening = false;
    bool DialogOpening() override { return opening; }
    void FocusTopDialog() override {}
    void Update(float, TFrameInput&) override {}
    void Render() override {}
    void RenderDialogs(bool, bool) override {}
    void OnChar(int) override {}
    void OnKeyDown(int) override {}
    void FireEvent(int, int, const void*) override {}
    void ClearEvents() override {}
    bool WidgetAt(float, float, std::string*, float*, float*) override { return false; }
    void MoveWidget(const std::string&, float, float, float*, float*) override {}
};

TEST(Escape, ActionPerLayerWithoutOpenDialogs) {
    struct Case {
        int layer;
        EscapeAction action;
        std::vector<std::string> calls;
    };
    // Layer 2 must raise its menu's draw order before opening it, and the log comparison checks
    // that sequence. Layers 3 and 0 both hide the open dialogs and go to the main menu, while -1
    // ends the run without touching the GUI.
    const Case cases[] = {
        {1, EscapeAction::OpenedExitDialog, {"open 1 exit_dialog"}},
        {2, EscapeAction::OpenedMenuDialog, {"order 2 menu_dialog 100", "open 2 menu_dialog"}},
        {3, EscapeAction::MainMenu, {"hide all"}},
        {4, EscapeAction::None, {}},
        {5, EscapeAction::None, {}},
        {0, EscapeAction::MainMenu, {"hide all"}},
        {-1, EscapeAction::EndRun, {}},
    };
    for (const Case& c : cases) {
        FakeGui gui;
        gui.layer = c.layer;
        // Both dialogs are laid out hidden in every case, so the current layer alone decides the
        // action.
        gui.widgets[{1, "exit_dialog"}] = {false, false};
        gui.widgets[{2, "menu_dialog"}] = {false, false};
        EXPECT_EQ(HandleEscape(gui), c.action) << "layer " << c.layer;
        EXPECT_EQ(gui.calls, c.calls) << "layer " << c.layer;
    }
}

// While a dialog asked for has not opened yet (the main menu fades to black first), Escape opens neither
// the exit question nor the in-game menu, which the dialog would then cover.
TEST(Escape, OpensNothingWhileADialogIsOpening) {
    for (int layer : {1, 2}) {
        FakeGui gui;
        gui.layer = layer;
        gui.opening = true;
        gui.widgets[{1, "exit_dialog"}] = {false, false};
        gui.widgets[{2, "menu_dialog"}] = {false, false};
        EXPECT_EQ(HandleEscape(gui), EscapeAction::None) << "layer " << layer;
        EXPECT_TRUE(gui.calls.empty()) << "layer " << layer;
        // The same GUI with just this flag cleared now acts on Escape, which shows that the
        // pending dialog was what held the first press back.
        gui.opening = false;
        EXPECT_NE(HandleEscape(gui), EscapeAction::None) << "layer " << layer;
    }
}

// Depends on the fake's OpenDialog setting visible: the first press opens the dialog, and the
// second finds it in the map and closes it. The dialog was laid out with enabled false, so being
// visible is enough to count as open.
TEST(Escape, SecondPressClosesWhatTheFirstOpened) {
    FakeGui gui;
    gui.layer = 1;
    gui.widgets[{1, "exit_dialog"}] = {false, false};
    EXPECT_EQ(HandleEscape(gui), EscapeAction::OpenedExitDialog);
    EXPECT_TRUE(IsEscapeDialogOpen(gui));
    EXPECT_EQ(HandleEscape(gui), EscapeAction::ClosedDialog);
    EXPECT_EQ(gui.calls.back(), "close -1 exit_dialog false");

    FakeGui play;
    play.layer = 2;
    play.widgets[{2, "menu_dialog"}] = {false, false};
    EXPECT_EQ(HandleEscape(play), EscapeAction::OpenedMenuDialog);
    EXPECT_EQ(HandleEscape(play), EscapeAction::ClosedDialog);
    // The menu dialog is closed by its own layer number, the exit dialog above by -1 for the
    // current layer.
    EXPECT_EQ(play.calls.back(), "close 2 menu_dialog false");
}

TEST(Escape, PlayLayerClosesSettingsAndKeepsAVisibleExitDialog) {
    FakeGui gui;
    gui.layer = 2;
    gui.widgets[{2, "exit_dialog"}] = {true, true};
    // exit_dialog is itself an escape dialog: it is closed, one dialog per press.
    EXPECT_EQ(HandleEscape(gui), EscapeAction::ClosedDialog);
    EXPECT_EQ(gui.calls, (std::vector<std::string>{"close -1 exit_dialog false"}));
}

// No top dialog is set, so the fixed list decides: records, then the offer, then the confirmation.
// The last argument is the result handed to the closed dialog, and it differs by entry: false for
// records, true for the other two.
TEST(Escape, OneDialogClosedPerPressInListOrder) {
    FakeGui gui;
    gui.layer = 1;
    gui.widgets[{1, "records"}] = {true, true};
    gui.widgets[{1, "offer_dialog"}] = {true, true};
    gui.widgets[{1, "play_game_confirm_dialog"}] = {true, true};
    EXPECT_TRUE(CloseEscapeDialog(gui));
    EXPECT_EQ(gui.calls.back(), "close 1 records false");
    gui.widgets[{1, "records"}].enabled = false;
    EXPECT_TRUE(CloseEscapeDialog(gui));
    EXPECT_EQ(gui.calls.back(), "close 1 offer_dialog true") << "the layer-1 offer closes with true";
    EXPECT_TRUE(CloseEscapeDialog(gui));
    EXPECT_EQ(gui.calls.back(), "close 1 play_game_confirm_dialog true");
    // Three presses made exactly three calls, so no press closed two dialogs or did anything else
    // to the GUI.
    EXPECT_EQ(gui.calls.size(), 3u);
}

// The layouts leave most dialogs hidden but enabled: such a dialog is not open. With the settings shown
// in the main menu, Escape closes them, not a hidden dialog earlier in the list; the next Escape, with
// nothing shown, opens the exit dialog.
TEST(Escape, OnlyAShownDialogIsOpen) {
    FakeGui gui;
    gui.layer = 1;
    for (const char* hidden : {"new_profile_dialog", "edit_profile_dialog", "delete_profile_confirm_dialog",
                               "records", "CustomDifficlutyDialog", "play_game_confirm_dialog"})
        gui.widgets[{1, hidden}] = {false, true};
    gui.widgets[{2, "help_global"}] = {false, true};
    gui.widgets[{1, "exit_dialog"}] = {false, false};
    // Every dialog here is hidden, and all but exit_dialog are enabled. If enabled counted as
    // open, Escape would try to close a dialog the player cannot see.
    EXPECT_FALSE(IsEscapeDialogOpen(gui));
    gui.widgets[{1, "setting_dialog"}] = {true, true};
    EXPECT_EQ(HandleEscape(gui), EscapeAction::ClosedDialog);
    EXPECT_EQ(gui.calls, (std::vector<std::string>{"close -1 setting_dialog false"}));
    EXPECT_EQ(HandleEscape(gui), EscapeAction::OpenedExitDialog);
    EXPECT_EQ(gui.calls.back(), "open 1 exit_dialog");
}

// The menus' and the play screen's other dialogs close (as their cancel) when shown on top; a dialog of
// that kind that is not on top, or not shown, is left alone and the layer's own Escape runs.
TEST(Escape, TheShownTopDialogOfTheOtherMenusCloses) {
    const struct Case {
        const char* top;
        int layer;
        bool shown;
        EscapeAction action;
        const char* call;
    } cases[] = {
        {"extra_dialog", 1, true, EscapeAction::ClosedDialog, "close -1 extra_dialog false"},
        {"mini_games_dialog", 1, true, EscapeAction::ClosedDialog, "close -1 mini_games_dialog false"},
        {"achievements_dialog", 1, true, EscapeAction::ClosedDialog, "close -1 achievements_dialog false"},
        {"help_global", 1, true, EscapeAction::ClosedDialog, "close -1 help_global false"},
        {"shop_dialog", 2, true, EscapeAction::ClosedDialog, "close -1 shop_dialog false"},
        {"laboratory_dialog", 2, true, EscapeAction::ClosedDialog, "close -1 laboratory_dialog false"},
        {"map_levels_dialog", 2, true, EscapeAction::ClosedDialog, "close -1 map_levels_dialog false"},
        {"strategy_guide", 2, true, EscapeAction::ClosedDialog, "close -1 strategy_guide false"},
        {"show_all_game_dialog", 2, true, EscapeAction::ClosedDialog, "close -1 show_all_game_dialog false"},
        {"title_game_dialog", 2, true, EscapeAction::ClosedDialog, "close -1 title_game_dialog false"},
        {"minigame_help_dialog", 2, true, EscapeAction::ClosedDialog, "close -1 minigame_help_dialog false"},
        {"skip_minigame_confirm_dialog", 2, true, EscapeAction::ClosedDialog,
         "close -1 skip_minigame_confirm_dialog false"},
        {"extra_dialog", 1, false, EscapeAction::OpenedExitDialog, "open 1 exit_dialog"},
        {"exit_splash", 2, true, EscapeAction::OpenedMenuDialog, "open 2 menu_dialog"},
    };
    // The expectations look at the last call because the row that falls through to the in-game
    // menu logs two: the draw order first, then the opening.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        FakeGui gui;
        gui.layer = c.layer;
        gui.top = c.top;
        // A row with shown false still has the name reported as the top dialog, but its widget is
        // hidden. The shell must check the widget too and then run the layer's own Escape, which
        // opens the exit dialog.
        gui.widgets[{c.layer, c.top}] = {c.shown, true};
        gui.widgets[{1, "exit_dialog"}] = {false, false};
        gui.widgets[{2, "menu_dialog"}] = {false, false};
        EXPECT_EQ(HandleEscape(gui), c.action);
        ASSERT_FALSE(gui.calls.empty());
        EXPECT_EQ(gui.calls.back(), c.call);
    }
    // Shown but under another dialog: the top one decides.
    FakeGui gui;
    // shop_dialog closes on Escape when it is on top, as a row above shows. Here exit_splash is
    // reported on top, so the visible shop below must not count as an open escape dialog.
    gui.layer = 2;
    gui.top = "exit_splash";
    gui.widgets[{2, "shop_dialog"}] = {true, true};
    gui.widgets[{2, "exit_splash"}] = {true, true};
    EXPECT_FALSE(IsEscapeDialogOpen(gui));
}

// Escape acts on the dialog shown on top, which the player sees and which takes the input: a card, a
// comic or a question over another listed dialog closes, with the result the lists give it, and the
// dialog under it stays; a shown top dialog Escape does not close keeps the lists from closing one under
// it, and the layer's own Escape runs.
TEST(Escape, TheShownTopDialogClosesAndTheOneUnderItStays) {
    // The result passed on closing can depend on the layer: offer_dialog closes with true on layer
    // 1 and with false on layer 2. Other listed dialogs here close with false.
    const struct Case {
        const char* top;
        const char* under;
        int layer;
        EscapeAction action;
        const char* call;
    } cases[] = {
        {"help_global", "setting_dialog", 1, EscapeAction::ClosedDialog, "close -1 help_global false"},
        {"comics_dialog", "exit_dialog", 1, EscapeAction::ClosedDialog, "close -1 comics_dialog false"},
        {"offer_dialog", "setting_dialog", 1, EscapeAction::ClosedDialog, "close -1 offer_dialog true"},
        {"CustomDifficlutyDialog", "offer_dialog", 1, EscapeAction::ClosedDialog,
         "close -1 CustomDifficlutyDialog false"},
        {"exit_dialog", "comics_dialog", 1, EscapeAction::ClosedDialog, "close -1 exit_dialog false"},
        {"HelperGame_Help_Dialog", "menu_dialog", 2, EscapeAction::ClosedDialog,
         "close -1 HelperGame_Help_Dialog false"},
        {"comics_dialog", "setting_dialog", 2, EscapeAction::ClosedDialog, "close -1 comics_dialog false"},
        {"offer_dialog", "setting_dialog", 2, EscapeAction::ClosedDialog, "close -1 offer_dialog false"},
        {"setting_dialog", "menu_dialog", 2, EscapeAction::ClosedDialog, "close -1 setting_dialog false"},
        {"restart_game_confirm_dialog", "setting_dialog", 1, EscapeAction::OpenedExitDialog,
         "open 1 exit_dialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.top) + " over " + c.under);
        FakeGui gui;
        gui.layer = c.layer;
        gui.top = c.top;
        gui.widgets[{c.layer, c.top}] = {true, true};
        gui.widgets[{c.layer, c.under}] = {true, true};
        // Uses insert, not assignment, because exit_dialog is itself the top or the lower dialog
        // in some rows. insert leaves an existing entry alone; assigning would hide the very
        // dialog the row has just shown.
        gui.widgets.insert({{1, "exit_dialog"}, {false, false}});
        EXPECT_EQ(HandleEscape(gui), c.action);
        // One call in total means that the dialog below was not closed as well, and that nothing
        // was opened after a close.
        ASSERT_EQ(gui.calls.size(), 1u);
        EXPECT_EQ(gui.calls.back(), c.call);
        TWidgetState under;
        ASSERT_TRUE(gui.FindWidget(c.layer, c.under, &under));
        // The fake's CloseDialog clears visible, so a flag that is still set proves the lower
        // dialog was not closed.
        EXPECT_TRUE(under.visible) << "the dialog under the top one stays";
    }
}

// --- cursor choice ---

struct FakeCursorHost : ICursorHost {
    // The setting as the cursor set reads it: -1 without a profile, 0 for the custom cursor off, 1
    // for on.
    int custom = -1;
    bool skipHovered = false;
    bool dialogs = false;
    int CustomCursorSetting() override { return custom; }
    bool TutorialSkipHovered() override { return skipHovered; }
    bool DialogDialogsVisible() override { return dialogs; }
};

TEST(CursorSet, SelectionOverrides) {
    struct Case {
        int custom;
        bool skip, dialogs, locked;
        int select;
        int index;
    };
    // The overrides stack in an order. With the custom cursor off, a request for 0 becomes 1, and
    // an open dialogue window or a hovered skip button then puts it back to 0. A request for -1
    // stays -1 even with the dialogue window open, and a locked set ignores the request
    // altogether.
    const Case cases[] = {
        {-1, false, false, false, 0, 0}, // no profile keeps 0
        {1, false, false, false, 0, 0},  // custom cursor on
        {0, false, false, false, 0, 1},  // custom cursor off: the system-like cursor
        {1, false, true, false, 6, 0},   // the dialogue window forces the default
        {0, true, false, false, 1, 0},   // the tutorial's skip button forces it too
        {0, false, true, false, 0, 0},   // and replaces the 1 made from 0
        {1, false, true, false, -1, -1}, // none stays none
        {1, false, false, true, 6, 3},   // locked: nothing changes
        {1, false, false, true, -1, 3},  {1, false, false, false, 7, 7},
    };
    // Distinct stand-in pointers; the cursor set only hands them on.
    static char markers[CCursorSet::kCursorCount];
    // The markers are addresses of separate bytes cast to sprite pointers. They can be compared
    // but must not be dereferenced, which would read a byte as if it were a sprite.
    auto marker = [](int i) { return reinterpret_cast<qelSprite*>(&markers[i]); };
    for (const Case& c : cases) {
        CCursorSet set;
        FakeCursorHost host;
        host.custom = c.custom;
        host.skipHovered = c.skip;
        host.dialogs = c.dialogs;
        set.SetHost(&host);
        for (int i = 0; i < CCursorSet::kCursorCount; ++i)
            set.cursors[i].sprite = marker(i);
        // Starts at 3, an index that no unlocked row expects, so a selection that failed to take
        // effect cannot pass for a correct one.
        set.currentIndex = 3;
        set.locked = c.locked;
        set.SelectCursor(c.select);
        EXPECT_EQ(set.currentIndex, c.index) << "select " << c.select << " custom " << c.custom;
        // In the locked row the index was written directly and current was not set to match, so
        // there is no sprite to compare.
        if (!c.locked) {
            EXPECT_EQ(set.current, c.index >= 0 ? marker(c.index) : nullptr);
        }
    }
}

// Names match whole and case-sensitively: "spt_cursor_lupa" is 7, while the longer
// "spt_cursor_lupa-shest" is 9 and is not caught by its beginning. A number in a name is not the
// index, as "spt_cursor_10" is 19. Unknown, empty and null names give -1.
TEST(CursorSet, FindCursorByExactName) {
    EXPECT_EQ(CCursorSet::FindCursor("spt_cursor_lupa"), 7);
    EXPECT_EQ(CCursorSet::FindCursor("SPT_CURSOR_LUPA"), -1);
    EXPECT_EQ(CCursorSet::FindCursor("spt_cursor_lupa-shest"), 9);
    EXPECT_EQ(CCursorSet::FindCursor("spt_cursor_10"), 19);
    EXPECT_EQ(CCursorSet::FindCursor(""), -1);
    EXPECT_EQ(CCursorSet::FindCursor(nullptr), -1);
}

// --- command words, exit page, profile folder ---

TEST(CommandWords, SubstringTestsAndTheWholeLineWord) {
    // The words are found anywhere in the line, even inside a longer word: "cheats_onx" still
    // turns the cheats on.
    TCommandWords w = ReadCommandWords("-x log_adv -y cheats_onx");
    EXPECT_TRUE(w.advancedLog);
    EXPECT_TRUE(w.cheats);
    EXPECT_FALSE(w.noVfs);
    EXPECT_FALSE(w.forceFullScreen);
    w = ReadCommandWords("-forcefullscreen");
    EXPECT_TRUE(w.forceFullScreen);
    // Unlike the others, this word counts only when it is the entire command line; another word
    // after it turns it off.
    EXPECT_FALSE(ReadCommandWords("-forcefullscreen novfs").forceFullScreen);
    EXPECT_TRUE(ReadCommandWords("novfs fast_hint").fastHint);
    EXPECT_FALSE(ReadCommandWords("LOG_ADV").advancedLog) << "case-sensitive";
    // The word starts at index 511, just past the part that is read, so none of it is seen.
    EXPECT_FALSE(ReadCommandWords((std::string(511, 'x') + "cheats_on").c_str()).cheats)
        << "only the first 511 characters count";
    EXPECT_FALSE(ReadCommandWords(nullptr).cheats);
}

// Letters, digits, dots, hyphens and underscores are kept, and each other byte becomes one
// underscore. "../etc/x" turns into ".._etc_x", which has no separator left and so stays a plain
// file name. The two-byte letter in the last row becomes two underscores, and an empty name falls
// back to "game".
TEST(InstanceLock, OneNamePerGameFromItsParameters) {
    // technical name from the parameters, lock file name
    const std::pair<const char*, const char*> cases[] = {
        {"QelAdventure", "qel-QelAdventure.lock"},
        {"Other Game", "qel-Other_Game.lock"},
        {"../etc/x", "qel-.._etc_x.lock"}, // never a path
        {"", "qel-game.lock"},
        {"B\xC3\xA4r-2_v1.0", "qel-B__r-2_v1.0.lock"},
    };
    for (const auto& [game, lock] : cases)
        EXPECT_EQ(InstanceLockName(game), lock) << game;
    EXPECT_NE(InstanceLockName("GameOne"), InstanceLockName("GameTwo"));
}

// The report reads global state, so the first check holds only if tests that ran earlier in this
// process cleaned up after themselves. A current layer of 1 is enough to be reported as left
// behind, and Reset clears it.
TEST(ShutdownReport, NamesTheGuiLayersLeftBehind) {
    EXPECT_EQ(ShutdownReport(), "clean") << "a process that made nothing";
    g_GuiManager.currentLayer = 1;
    EXPECT_EQ(ShutdownReport(), "GUI layers");
    g_GuiManager.Reset();
    EXPECT_EQ(ShutdownReport(), "clean");
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep test programs that run at the same time, and
        // tests within one program, out of each other's folders.
        root = std::filesystem::temp_directory_path() /
               ("qel_shell_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers are reused, so a folder left by a run that was cut short could have this
        // name; it is emptied before the test relies on its contents.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Creates the missing folders on the way, so a name such as "game/Profiles/a/a.prf" works in
    // an empty root. An existing file is overwritten, and the stream closes at the end of its
    // statement, so the text is written before the path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }
    std::filesystem::path root;
};

TEST_F(TempFolder, ExitPageOnlyForWebAddresses) {
    struct Case {
        const char* text;
        const char* address;
    };
    // Just the http and https schemes are accepted; a file address or a shell command gives an
    // empty string. The section heading is not required, a carriage return at the line's end is
    // dropped, and a space inside the address is kept.
    const Case cases[] = {
        {"[InternetShortcut]\nURL=https://example.org/thanks\n", "https://example.org/thanks"},
        {"URL=http://example.org/a b\r\n", "http://example.org/a b"},
        {"[InternetShortcut]\nURL=file:///etc/passwd\n", ""},
        {"URL=calc.exe & rm -rf /\n", ""},
        {"[InternetShortcut]\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadExitUrl(Write("page.url", c.text).c_str()), c.address) << c.text;
    // A file that cannot be found and an empty path give the same empty answer as a page without
    // an address, so the caller has one case to check.
    EXPECT_EQ(ReadExitUrl((root / "missing.url").c_str()), "");
    EXPECT_EQ(ReadExitUrl(""), "");
}

TEST_F(TempFolder, FolderTreeIsDeletedOnlyStrictlyBelowTheRoot) {
    Write("game/Profiles/a/a.prf", "x");
    Write("game/Profiles/b.save", "x");
    Write("outside/keep.txt", "x");
    // The link sits inside the tree to be deleted and points outside it. Deleting the tree must
    // remove the link itself and leave keep.txt behind it alone.
    std::filesystem::create_directory_symlink(root / "outside", root / "game" / "link");
    // A read-only save must not stop the deletion of the tree that holds it.
    std::filesystem::permissions(root / "game" / "Profiles" / "b.save", std::filesystem::perms::owner_read);

    // The refusals come first, while the tree is still whole; the one call that succeeds removes
    // the folder that several of them name.
    EXPECT_FALSE(DeleteFolderTree(root.string(), root.string())) << "the root itself";
    // The path begins with the root's own text but resolves to the root's parent, so comparing the
    // beginning of the text would not be enough.
    EXPECT_FALSE(DeleteFolderTree((root / "game" / ".." / "..").string(), root.string()));
    EXPECT_FALSE(DeleteFolderTree((root / "game" / "link").string(), root.string()))
        << "a link is not a folder";
    EXPECT_FALSE(DeleteFolderTree((root / "missing").string(), root.string()));
    EXPECT_FALSE(DeleteFolderTree("", root.string()));
    EXPECT_TRUE(DeleteFolderTree((root / "game").string(), root.string()));
    EXPECT_FALSE(std::filesystem::exists(root / "game"));
    EXPECT_TRUE(std::filesystem::exists(root / "outside" / "keep.txt")) << "links are not followed";
}

} // namespace

namespace {

// By default nothing stands in the way of scrolling: it is enabled and unlocked, no dialog is
// open, there is no snap target and the zoom is 1. Tests change match3 or locked to block it.
struct FakeScrollHost : IViewScrollHost {
    bool match3 = true;
    bool locked = false;
    bool IsScrollLocked() override { return locked; }
    bool IsScrollEnabled() override { return true; }
    float BackdropZoom() override { return 1.0f; }
    bool IsCurrentGameMatch3() override { return match3; }
    // Returning false means there is no snap target, and the vector is left unwritten.
    bool GetScrollSnap(qelVector*) override { return false; }
    bool IsDialogOpen() override { return false; }
    // Answers that a profile exists and is not wide, which fits the 1024 x 768 view set up by the
    // fixture.
    bool CurrentProfile(bool* wide) override {
        *wide = false;
        return true;
    }
};

class EdgeScrollTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_viewTransform = TViewTransform();
        g_viewTransform.width = 1024;
        g_viewTransform.height = 768;
        // The scrollable picture is twice the view in both directions, which leaves 2048 - 1024 =
        // 1024 of travel across and 1536 - 768 = 768 down.
        g_viewTransform.scrollWidth = 2048;
        g_viewTransform.scrollHeight = 1536;
        g_GameParams.default_window_width = 1024;
        g_GameParams.default_window_height = 768;
        // The host is set after the scroller is replaced; the other way round, the assignment
        // would overwrite the host with that of a new scroller.
        g_viewScroller = CViewScroller();
        g_viewScroller.SetHost(&host);
        // Windowed, the engine's pointer position is the picture position, so the coordinates in
        // these tests need no scaling.
        engine->System_SetStateBool(QEL_WINDOWED, true);
    }
    void TearDown() override {
        // The global scroller was given a pointer to this fixture's host, so it is replaced before
        // the fixture, and the host with it, is destroyed.
        g_viewScroller = CViewScroller();
        g_viewTransform = TViewTransform();
        g_GameParams = TGameParams();
        EngineTest::TearDown();
    }
    // Runs the scroller for a number of frames with the pointer held still. Each frame is given a
    // fixed 0.02 seconds, so 400 frames stand for 8 seconds and the result does not depend on the
    // machine's speed.
    void Frames(int count, float x, float y) {
        for (int i = 0; i < count; ++i) {
            engine->timers[0].delta = 0.02f;
            TPointerInput mouse;
            mouse.engineX = x;
            mouse.engineY = y;
            g_viewScroller.Update(mouse);
        }
    }
    FakeScrollHost host;
};

TEST_F(EdgeScrollTest, PlainZonesGiveTenPerFrameInsideThePicture) {
    struct Case {
        float x, y, vx, vy;
    };
    // The two axes have opposite signs: the left edge gives -10 and the right edge +10, but the
    // top edge gives +10 and the bottom edge -10. A pointer in the middle gives no movement.
    const Case cases[] = {
        {10, 400, -10, 0}, {1020, 400, 10, 0}, {500, 10, 0, 10}, {500, 760, 0, -10}, {500, 400, 0, 0}};
    for (const Case& c : cases) {
        // A new scroller for each row keeps the moved flag of one row from carrying over into the
        // next.
        CViewScroller scroller;
        const qelVector v = scroller.ComputeEdgeScroll(c.x, c.y, TPointerInput());
        EXPECT_FLOAT_EQ(v.x, c.vx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(v.y, c.vy) << c.x << "," << c.y;
        EXPECT_EQ(scroller.moved, c.vx != 0 || c.vy != 0);
    }
    // The top zone asks for upward scrolling; the offset never rises above 0.
    Frames(30, 500, 10);
    // The vertical offset is 0 at the top of the picture and goes negative further down, so the
    // +10 of the top zone has nowhere to go from here.
    EXPECT_FLOAT_EQ(g_viewTransform.offsetY, 0.0f);
    // The right zone scrolls into the picture, never past its right edge.
    Frames(400, 1020, 400);
    EXPECT_GT(g_viewTransform.offsetX, 0.0f);
    EXPECT_LE(g_viewTransform.offsetX, 2048.0f - 1024.0f);
    // Follows from the offsets just reached: a positive offsetX leaves picture to the left, while
    // an offsetY of 0 means the view is already at the top.
    EXPECT_TRUE(CanScrollLeft());
    EXPECT_FALSE(CanScrollUp());
}

TEST_F(EdgeScrollTest, NoScrollingOutsideMatch3OrWhileLocked) {
    host.match3 = false;
    // The point lies in the right and the bottom zone at once, so without the block both axes
    // would scroll.
    Frames(50, 1020, 760);
    EXPECT_FLOAT_EQ(g_viewTransform.offsetX, 0.0f);
    host.match3 = true;
    host.locked = true;
    Frames(50, 1020, 760);
    EXPECT_FLOAT_EQ(g_viewTransform.offsetX, 0.0f);
    EXPECT_FLOAT_EQ(g_viewTransform.offsetY, 0.0f);
    // These answer whether there is picture left in a direction, not whether scrolling is allowed
    // at the moment: they stay true while the lock holds the view at its start.
    EXPECT_TRUE(CanScrollRight());
    EXPECT_TRUE(CanScrollDown());
}

} // namespace

// The debug widgets of the picture: the hint splash's debug text follows the splash, the frame counter
// shows only while switched on. The engine has no device here, so nothing else is drawn.
class RenderDebugWidgets : public EngineTest {
protected:
    // The shell's GUI pointer, the debug flags and the shell state are all globals that the test
    // changes, so each goes back to its default before the engine is torn down.
    void TearDown() override {
        SetShellGui(nullptr);
        g_debug = TDebugFlags();
        g_shell = TShellState();
        EngineTest::TearDown();
    }
};

// A debug text that exists is first shown or hidden to match the splash and then drawn, even when
// it was just hidden. The frame counter needs both its widget and its switch: the first row has
// only the switch and the third only the widget, and neither draws it.
TEST_F(RenderDebugWidgets, DebugTextFollowsTheHintSplashAndFpsFollowsItsSwitch) {
    struct Case {
        bool debugText, splash, fps, showFps;
        std::vector<std::string> calls;
    } cases[] = {
        {false, true, false, true, {}},
        {true,
         false,
         false,
         false,
         {"show -1 text_debug_gui_int hidden disabled", "draw -1 text_debug_gui_int"}},
        {true,
         true,
         true,
         false,
         {"show -1 text_debug_gui_int visible enabled", "draw -1 text_debug_gui_int"}},
        {false, false, true, true, {"draw 2 fps"}},
    };
    for (const Case& c : cases) {
        FakeGui gui;
        gui.layer = 2;
        // A widget's presence in the map is what matters here; its flags stay at their defaults.
        if (c.debugText)
            gui.widgets[{2, "text_debug_gui_int"}] = TWidgetState();
        if (c.splash)
            gui.widgets[{2, "hint_splash"}] = TWidgetState();
        if (c.fps)
            gui.widgets[{2, "fps"}] = TWidgetState();
        g_debug.showFps = c.showFps;
        SetShellGui(&gui);
        g_shell.interfaceReady = true;
        EXPECT_FALSE(OnRender());
        EXPECT_EQ(gui.calls, c.calls);
        // The GUI is local to this pass, so the shell must let go of it before it is destroyed.
        SetShellGui(nullptr);
    }
}
