// The play screen's HUD test: which screen points belong to the menu buttons, the palette and the dialogs
// rather than to the scene, and the nested-view dialog that leaves the scene usable.
#include "controller/hint_particle.h"
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "fixtures/game_screen.h"
#include "games/find_object.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_fixture.h"
#include "gui/hint_button.h"
#include "gui/list_box.h"
#include "gui/toolbar_panel.h"
#include "schemas/game_params.h"

#include <gtest/gtest.h>

namespace {

std::string Ctrl(const std::string& body) {
    return "<ctrl>" + body + "</ctrl>";
}

std::string ButtonCtrl(const char* name, int x, int y, bool visible = true) {
    return Ctrl(std::string("<type>BackGround</type><name>") + name + "</name><pos x=\"" + std::to_string(x) +
                "\" y=\"" + std::to_string(y) + "\"/><width>20</width><height>20</height><visible>" +
                (visible ? "1" : "0") + "</visible>");
}

class GameHud : public GuiTest {
protected:
    // The right menu at (800, 500), 100 x 100, with buttons placed around it (relative positions).
    void LoadScreen(const std::string& menuChildren, const std::string& others = std::string()) {
        const std::string menu = WriteFile("menu.xml", Layout("<ctrls>" + menuChildren + "</ctrls>"));
        ASSERT_TRUE(LoadLayout("<ctrls>" +
                               Ctrl("<type>BackGround</type><name>right_menu</name><pos x=\"800\" y=\"500\"/>"
                                    "<width>100</width><height>100</height><ext_path>" +
                                    menu + "</ext_path>") +
                               others + "</ctrls>"));
        game.rightMenu = g_GuiManager.FindWidget(2, "right_menu");
        ASSERT_NE(game.rightMenu, nullptr);
    }
    CFindObject game;
};

TEST_F(GameHud, ButtonsMenuAndPalette) {
    LoadScreen(ButtonCtrl("ButtonMenu", -100, 0, false) + ButtonCtrl("ButtonPlayer1", -100, 40, false) +
                   ButtonCtrl("ButtonPlayer2", -100, 80) + ButtonCtrl("NotepadBtn", -200, 0) +
                   ButtonCtrl("NotepadBtnReading", -200, 40, false) + ButtonCtrl("MapLevelsBtn", -200, 80),
               Ctrl("<type>BackGround</type><name>main_palette</name><pos x=\"10\" y=\"10\"/><width>30</"
                    "width><height>30</height><visible>0</visible>"));
    struct Case {
        float x, y;
        bool over;
        const char* what;
    } cases[] = {
        {710, 510, true, "hidden menu button still catches clicks"},
        {710, 550, false, "hidden player button"},
        {710, 590, true, "visible player button"},
        {850, 550, true, "the right menu itself"},
        {610, 510, true, "notepad button"},
        {610, 550, false, "hidden reading notepad button"},
        {610, 590, true, "map levels button"},
        {20, 20, false, "hidden palette"},
        {400, 300, false, "empty scene"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.IsPointOverHud(c.x, c.y), c.over) << c.what;
    // The stored positions of the buttons are put back after the test.
    EXPECT_EQ(game.rightMenu->FindChild("ButtonMenu")->position, qelVector(-100, 0));

    g_GuiManager.FindWidget(2, "main_palette")->visible = true;
    EXPECT_TRUE(game.IsPointOverHud(20, 20));
    MoveMouse(20, 20);
    Frame();
    EXPECT_TRUE(game.IsMouseOverHud());
    MoveMouse(400, 300);
    Frame();
    EXPECT_FALSE(game.IsMouseOverHud());
}

TEST_F(GameHud, OpenDialogsAndTheNestedView) {
    const std::string dialogs =
        Ctrl("<type>Dialog</type><name>subsublocation_dlg</name><pos x=\"100\" y=\"100\"/><width>200</"
             "width><height>200</height><visible>0</visible>") +
        Ctrl("<type>Dialog</type><name>other_dlg</name><pos x=\"400\" "
             "y=\"100\"/><width>100</width><height>100</"
             "height><visible>0</visible>");
    LoadScreen(ButtonCtrl("ButtonMenu", -100, 0), dialogs);
    auto* nested = FindAs<CXDialog>("subsublocation_dlg");
    auto* other = FindAs<CXDialog>("other_dlg");
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(other, nullptr);
    // A hidden dialog takes nothing; an open one holds the points it covers.
    EXPECT_FALSE(game.IsPointOverHud(150, 150));
    nested->Open();
    EXPECT_TRUE(game.IsPointOverHud(150, 150));
    g_GuiManager.openDialogs = {nested};
    EXPECT_EQ(GetOpenSubSubLocationDialog(), nested);
    g_GuiManager.openDialogs = {other, nested};
    EXPECT_EQ(GetOpenSubSubLocationDialog(), nullptr) << "two modal dialogs open";
}

// The mouse over a window game: the play screen's buttons count as the window; then the background's
// rectangle (strictly inside), or the frame when there is no background; nothing without either.
TEST_F(GameHud, MouseOverTheGameWindow) {
    LoadScreen(ButtonCtrl("ButtonMenu", -100, 0));
    qelSprite back(0, 0, 0, 200, 100);
    struct Case {
        float x, y;
        bool withBack, withFrame;
        bool over;
        const char* what;
    } cases[] = {
        {150, 150, true, false, true, "inside the background"},
        {100, 150, true, false, false, "on its left edge"},
        {350, 150, true, false, false, "right of it"},
        {710, 510, true, false, true, "over the menu button"},
        {150, 150, false, true, true, "inside the frame without background"},
        {150, 150, false, false, false, "neither background nor frame"},
        {710, 510, false, false, true, "the menu button counts even then"},
    };
    game.windowPosition = qelVector(100, 100);
    for (const Case& c : cases) {
        game.backgroundSprite = c.withBack ? &back : nullptr;
        game.overlaySprite = c.withFrame ? &back : nullptr;
        MoveMouse(c.x, c.y);
        Frame();
        EXPECT_EQ(game.IsMouseOverGameWindow(), c.over) << c.what;
    }
    game.backgroundSprite = nullptr;
    game.overlaySprite = nullptr;
}

// The first hint effect's arrival gives the search list back: the game's search-list mode returns from
// 1 (swapped out) to -1; any other mode stays.
TEST_F(GameHud, TheHintsArrivalGivesTheSearchListBack) {
    LoadScreen(ButtonCtrl("ButtonMenu", -100, 0));
    ASSERT_TRUE(game.Init());
    ASSERT_NE(game.hintParticles[0], nullptr);
    struct Case {
        int before;
        void* source;
        int after;
    } cases[] = {
        {1, game.hintParticles[0].get(), -1},
        {2, game.hintParticles[0].get(), 2},
        {1, game.hintParticles[1].get(), 1},
    };
    for (const Case& c : cases) {
        game.searchListMode = c.before;
        g_GuiEventRegistry.Fire(1, 2, c.source);
        EXPECT_EQ(game.searchListMode, c.after) << c.before;
    }
}

// A click over the play screen's buttons is not a miss.
TEST_F(GameHud, MissesOverTheButtonsAreNotCounted) {
    LoadScreen(ButtonCtrl("ButtonMenu", -100, 0));
    CBaseListBox list;
    list.AddRow(L"row", 0, nullptr);
    game.listWidget = &list;
    MoveMouse(710, 510);
    Frame();
    game.OnMisclick();
    EXPECT_EQ(game.misclicks, 0);
    MoveMouse(400, 300);
    Frame();
    game.OnMisclick();
    EXPECT_EQ(game.misclicks, 1);
    game.listWidget = nullptr;
}

// While the hint recharges, its button is hidden under the charge indicator: a press there belongs to the
// waiting button and is no miss. A charged button hidden under an open dialog, one taken away by its mode
// or disabled (the map) leaves the point to the scene.
TEST_F(GameHud, TheRechargingHintButtonTakesItsClick) {
    LoadScreen(ButtonCtrl("ButtonMenu", -100, 0));
    g_GameParams.first_hint_charge_time = 2.0f;
    g_GameParams.hint_charge_time = 30.0f;
    auto* toolbar = new CToolbarPanel();
    toolbar->name = "toolbar_panel";
    toolbar->position = qelVector(100.0f, 600.0f);
    auto* button = new CButton();
    button->name = "ButtonHint";
    button->position = qelVector(20.0f, 30.0f);
    // One frame without a picture: the button's own shape (a circle in its rectangle) takes the point.
    button->tracks.emplace_back();
    button->tracks[0].frames.emplace_back();
    button->currentTrack = 0;
    button->currentFrame = 0;
    button->SetRect(0, 0, 40, 40);
    button->rect2 = button->rect;
    CInterface children;
    children.controls.push_back(button);
    toolbar->AttachChildInterface(99, &children);
    g_GuiManager.layers[2]->controls.push_back(toolbar);
    ResetHintButton();
    BindHintButton();
    ASSERT_EQ(GetHintButton(), button);
    // The middle of the button where the play screen shows it, and a point beside it.
    const qelVector on = button->GetScreenPos(true) + qelVector(20.0f, 20.0f);
    const qelVector beside = on + qelVector(60.0f, 0.0f);

    const struct Case {
        const char* what;
        float charge;
        bool visible, enabled;
        int mode;
        bool onButton;
        bool over;
    } cases[] = {
        {"recharging, on its place", 5.0f, false, true, HINT_BUTTON_NORMAL, true, true},
        {"recharging, beside it", 5.0f, false, true, HINT_BUTTON_NORMAL, false, false},
        {"charged and shown", 32.0f, true, true, HINT_BUTTON_NORMAL, true, true},
        {"charged, hidden under a dialog", 32.0f, false, true, HINT_BUTTON_NORMAL, true, false},
        {"recharging, taken away", 5.0f, false, false, HINT_BUTTON_HIDDEN_DISABLED, true, false},
        {"recharging, disabled on the map", 5.0f, false, false, HINT_BUTTON_NORMAL, true, false},
    };
    CBaseListBox list;
    list.AddRow(L"row", 0, nullptr);
    game.listWidget = &list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetHintButtonMode(c.mode);
        ShowHintButton(c.visible, c.enabled);
        g_PlayState.hintChargeTimer = c.charge;
        const qelVector point = c.onButton ? on : beside;
        EXPECT_EQ(game.IsPointOverHud(point.x, point.y), c.over);
        MoveMouse(point.x, point.y);
        Frame();
        const int before = game.misclicks;
        game.OnMisclick();
        EXPECT_EQ(game.misclicks - before, c.over ? 0 : 1);
    }
    game.listWidget = nullptr;
    ResetHintButton();
    g_PlayState.hintChargeTimer = 1000.0f;
    g_GameParams = TGameParams();
    toolbar->AttachChildInterface(0, nullptr);
}

// A hint that points into the inventory opens it: the toolbar's "InventoryBtn" check box, looked up on the
// play screen, is pressed, and the panel holds still for the hint. Without the box nothing else changes.
TEST_F(GameHud, AHintIntoTheInventoryPressesTheInventoryButton) {
    auto* toolbar = new CToolbarPanel();
    toolbar->name = "toolbar_panel";
    auto* box = new CCheckBox();
    box->name = "InventoryBtn";
    CInterface children;
    children.controls.push_back(box);
    toolbar->AttachChildInterface(98, &children);
    g_GuiManager.layers[2]->controls.push_back(toolbar);

    game.OpenInventoryForHint();
    EXPECT_TRUE(box->checked);
    EXPECT_TRUE(toolbar->hintHold);

    box->SetChecked(false);
    box->name = "OtherBtn";
    game.OpenInventoryForHint();
    EXPECT_FALSE(box->checked) << "only the inventory's button";
    toolbar->AttachChildInterface(-1, nullptr);
}

} // namespace
