// The toolbar panel against a fake game: the view each game type and pin state calls for, pinning, the
// close sound, auto-hide, and the first-time reset on an empty list.
#include "game_widgets_fixture.h"
#include "gui/check_box.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "gui/rich_text.h"
#include "gui/toolbar_panel.h"

using namespace gamewidgets;

namespace {

// Builds a toolbar panel from a generated layout, drives it with a fake game and reads back which
// views and buttons show, where they stand and what was played. SetUp loads the sound table and
// the panel before each test on this fixture, and the tests then call the panel directly or let
// frames run when a slide needs time. Much of the input goes through shared state, such as
// g_GameScreen, the profile and the screen's record and step, so a case sets what it depends on
// before it calls the panel. View() reaches the three views by kind, while FindChild() reaches
// them by layout name.
class Toolbar : public GameWidgetTest {
protected:
    CToolbarPanel* LoadPanel() {
        // The rich text goes into a child file of its own because desc_panel takes its content
        // through ext_path, as the toolbar panel does with the file built below.
        const std::string desc =
            ChildFile("desc_child.xml", Ctrl("<type>RichText</type><name>place_desc</name>"));
        // Shared by the three views: putting one away means moving it from its home by this
        // offset, 200 along y.
        const std::string second = "<delta_second x=\"0\" y=\"200\"/>";
        // Makes a 40 by 40 control on the row at y 700. The x values used below are 50 apart,
        // which leaves a gap of 10 between neighbours.
        auto box = [](const char* type, const char* name, float x) {
            return Ctrl(std::string("<type>") + type + "</type><name>" + name + "</name><pos x=\"" +
                        std::to_string(x) + "\" y=\"700\"/><width>40</width><height>40</height>");
        };
        const std::string child = ChildFile(
            "panel_child.xml", StripBody("CInventory", "inventory", second) +
                                   Ctrl("<type>ListBox</type><name>list_game</name>" + second) +
                                   Ctrl("<type>BackGround</type><name>desc_panel</name><ext_path>" + desc +
                                        "</ext_path>" + second) +
                                   box("Button", "InventoryBtn2", 10) + box("CheckBox", "InventoryBtn", 60) +
                                   box("CheckBox", "SearchListBtn", 110) + box("CheckBox", "LockBtn", 160));
        if (!LoadLayout("<ctrls>" +
                        Ctrl("<class_name>CToolbarPanel</class_name><name>toolbar_panel</name><ext_path>" +
                             child + "</ext_path>") +
                        "</ctrls>"))
            return nullptr;
        return GetToolbarPanel();
    }
    // Gives null where the panel has no view of that kind, as with the inventory when it is kept
    // apart, so a test that flips separateInventory has to check before it dereferences.
    CBaseGui* View(int kind) { return panel->GetPanelChild(kind); }
    // The ASSERT ends this helper, not the test that called it; a failed cast is reported and the
    // test goes on without the row.
    void AddListRow() {
        auto* list = dynamic_cast<CBaseListBox*>(View(TOOLBAR_LIST));
        ASSERT_NE(list, nullptr);
        list->rows.emplace_back();
    }
    void SetUp() override {
        GameWidgetTest::SetUp();
        UseSoundTable();
        panel = LoadPanel();
        // A fatal failure here keeps the test body from running, so the tests can use panel
        // without checking it again.
        ASSERT_NE(panel, nullptr);
    }
    CToolbarPanel* panel = nullptr;
    FakeToolbarGame game;
};

} // namespace

TEST_F(Toolbar, InitFindsItsPartsAndStartsUnpinned) {
    EXPECT_NE(panel->inventoryBtn2, nullptr);
    ASSERT_NE(panel->lockBtn, nullptr);
    EXPECT_TRUE(panel->inventoryBtn->keepChecked);
    // The button reads the opposite way to the state: checked means unpinned, unchecked means
    // pinned.
    EXPECT_TRUE(panel->lockBtn->checked);
    EXPECT_FALSE(panel->pinned);
    EXPECT_FALSE(Profile().progress.toolbar_locked);
    EXPECT_EQ(dynamic_cast<CInventory*>(GetInventoryWidget()), View(TOOLBAR_INVENTORY));
}

TEST_F(Toolbar, TheViewFollowsTheGameTypeAndTheListRows) {
    struct Case {
        const char* what;
        int gameType;
        bool rows;
        bool separate;
        // The close type of the tutorial step for this case; a case that names none runs without a
        // step.
        const char* closeType;
        bool inventoryVisible, listVisible, descVisible;
        bool btn2Visible, inventoryBtnVisible, listBtnVisible;
        bool listBtnChecked;
    };
    const Case cases[] = {
        {"a list game shows the list", 1, true, false, "", false, true, true, false, true, true, true},
        {"an empty list leaves only the inventory button", 1, false, false, "", true, false, false, true,
         false, false, false},
        {"a tutorial step that gives an item forces the inventory", 1, true, false,
         "ET_GIVE_INVENTORY_OBJECT", true, false, true, false, true, true, false},
        {"a description game shows its description", 3, true, false, "", false, true, true, false, false,
         false, true},
        {"separate inventory: visibility untouched, buttons still set", 1, true, true, "", true, true, true,
         false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has already loaded a panel and every case loads another, so the widgets and event
        // registrations of the one before are dropped first.
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        // Set before the panel loads, so that loading and set-up both run under the case's choice.
        g_GameScreen.separateInventory = c.separate;
        panel = LoadPanel();
        ASSERT_NE(panel, nullptr);
        if (c.rows)
            AddListRow();
        TStepHint step;
        step.close_type = c.closeType;
        screen.step = *c.closeType ? &step : nullptr;
        Profile().progress.tutorial_on = false;
        // A fresh record for every case; otherwise the description given to the type 3 case would
        // carry over into the case after it.
        game.record = TGame();
        game.record.game_type = c.gameType;
        if (c.gameType == 3)
            game.record.game_desc_local = "find_the_lamp";
        screen.gameState = 1;
        panel->AttachGame(&game);
        panel->SetupForGame(&game);
        if (!c.separate) {
            EXPECT_EQ(View(TOOLBAR_INVENTORY)->visible, c.inventoryVisible);
        } else {
            // With the inventory kept apart the panel has no such view to ask, so the
            // inventoryVisible value of that row is not read.
            EXPECT_EQ(View(TOOLBAR_INVENTORY), nullptr);
        }
        EXPECT_EQ(View(TOOLBAR_LIST)->visible, c.listVisible);
        EXPECT_EQ(View(TOOLBAR_DESCRIPTION)->visible, c.descVisible);
        // Wherever the list shows, the description panel goes away to its second position.
        if (c.listVisible && c.gameType != 3) {
            CBaseGui* desc = View(TOOLBAR_DESCRIPTION);
            // No frame has run since the set-up, so a slide that has just begun (slideState 1)
            // counts as well as one that has arrived. The type 3 case is left out because there
            // the description is what the player should see.
            EXPECT_TRUE(desc->IsAtSecondPos() || desc->slideState == 1);
        }
        EXPECT_EQ(panel->inventoryBtn2->visible, c.btn2Visible);
        EXPECT_EQ(panel->inventoryBtn->visible, c.inventoryBtnVisible);
        EXPECT_EQ(panel->listBtn->visible, c.listBtnVisible);
        EXPECT_EQ(panel->listBtn->state == BUTTON_PRESSED, c.listBtnChecked);
        if (c.gameType == 3) {
            EXPECT_TRUE(panel->descriptionMode);
            auto* place = dynamic_cast<CRichText*>(View(TOOLBAR_DESCRIPTION)->FindChild("place_desc"));
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->text, L"find_the_lamp");
        }
        // The step lives in this pass of the loop only, so the screen's pointer to it is cleared
        // before it goes out of scope.
        screen.step = nullptr;
        g_GameScreen.separateInventory = false;
    }
}

TEST_F(Toolbar, PinnedViewsStayAndListsJumpHome) {
    CBaseGui* inventory = View(TOOLBAR_INVENTORY);
    CBaseGui* list = View(TOOLBAR_LIST);
    // Instant slides take the frame time of the timer: run one frame first.
    Frame();
    // Both views start put away, so that the pin has an inventory to bring home and the list has a
    // way to jump.
    panel->MoveChildToSecondPos(TOOLBAR_INVENTORY, true);
    panel->MoveChildToSecondPos(TOOLBAR_LIST, true);
    EXPECT_TRUE(inventory->IsAtSecondPos());
    // Unchecking the lock button pins once the inventory has come home.
    panel->lockBtn->SetState(BUTTON_NORMAL);
    panel->OnLockChanged();
    // The wish to pin is noted and saved in the profile at once, but pinned itself waits for the
    // slide, which gets its time from the frames below.
    EXPECT_TRUE(panel->pinPending);
    EXPECT_TRUE(Profile().progress.toolbar_locked);
    Frames(30);
    EXPECT_TRUE(panel->pinned);
    EXPECT_FALSE(inventory->IsAtSecondPos());
    // Once pinned, a request to put the inventory away has no effect, even with 30 frames to carry
    // it out.
    panel->MoveChildToSecondPos(TOOLBAR_INVENTORY, false);
    Frames(30);
    EXPECT_FALSE(inventory->IsAtSecondPos());
    panel->MoveChildToHomePos(TOOLBAR_LIST, false);
    // The move was asked for without the instant flag and no frame has run since, yet the list is
    // exactly at home: while pinned it jumps instead of sliding.
    EXPECT_EQ(list->position, list->home);
    // Checking it again unpins at once.
    panel->lockBtn->SetState(BUTTON_PRESSED);
    panel->OnLockChanged();
    EXPECT_FALSE(panel->pinned);
}

TEST_F(Toolbar, ClosingPlaysItsSoundOnlyWhenItShows) {
    struct Case {
        const char* what;
        bool ready;
        bool instant;
        bool visible;
        bool playing;
        int sounds;
    };
    const Case cases[] = {
        {"animated, visible, ready", true, false, true, false, 1},
        {"instant", true, true, true, false, 0},
        {"hidden view", true, false, false, false, 0},
        {"location still loading", false, false, true, false, 0},
        {"already playing", true, false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBaseGui* list = View(TOOLBAR_LIST);
        // The cases share one panel, so the list is put back at home and at rest; otherwise the
        // close of the case before would leave it already away.
        list->position = list->home;
        list->slideState = 0;
        list->SetVisible(c.visible);
        g_GameScreen.locationReady = c.ready;
        screen.playingSounds = c.playing ? std::set<std::string>{"close_inventory"} : std::set<std::string>{};
        // Forgets the sounds of earlier cases, so the count below belongs to this one close.
        ClearMedia();
        // Raised beforehand so that finding it lowered proves the close did it; that must hold in
        // the silent cases too.
        panel->hintHold = true;
        panel->MoveChildToSecondPos(TOOLBAR_LIST, c.instant);
        EXPECT_EQ(SoundCount("close_inventory"), c.sounds);
        EXPECT_FALSE(panel->hintHold);
    }
}

TEST_F(Toolbar, AutoHideClosesAwayFromThePointerAndGameTypeFortyThreeKeepsItOpen) {
    TGame record;
    panel->SetController(&screen);
    screen.record = &record;
    panel->inventoryBtn->SetVisible(false);
    View(TOOLBAR_DESCRIPTION)->SetVisible(false);
    CBaseGui* inventory = View(TOOLBAR_INVENTORY);
    // Far from the button row at y 700, so the pointer does not hold the inventory open.
    MoveMouse(900, 100);

    record.game_type = 1;
    Frames(40);
    EXPECT_TRUE(inventory->IsAtSecondPos());

    // Starting from the put-away inventory of the step before, this type has to bring it back as
    // well as keep it there. The last step relies on finding it at home.
    record.game_type = 43;
    panel->inventoryBtn2->SetVisible(true);
    Frames(40);
    EXPECT_FALSE(inventory->IsAtSecondPos());

    // Nothing moves while an object flies into the inventory.
    record.game_type = 1;
    // Type 1 sent the inventory away within 40 frames above; with one object in flight the same 40
    // frames must leave it where it is.
    g_GameScreen.flyCounter = 1;
    Frames(40);
    EXPECT_FALSE(inventory->IsAtSecondPos());
}

// The Pin stands beside the view the player sees (its place plus the view's lock offset): a view at its home
// place before one put away at its second; with the inventory kept apart from the panel (where the panel has
// no inventory view of its own kind), the panel's own strip still counts when a game brings it up.
TEST_F(Toolbar, ThePinStandsBesideTheViewThePlayerSees) {
    enum Place { kHidden, kHome, kSecond };
    struct Case {
        const char* what;
        bool separate;
        Place strip, list, desc;
        int pinnedTo; // the panel child the Pin stands beside, -1 where it stays
    };
    const Case cases[] = {
        {"the inventory up, the others put away", false, kHome, kSecond, kSecond, 0},
        {"the list up, the description put away", false, kHidden, kHome, kSecond, 1},
        {"every view put away: the last of them", false, kSecond, kSecond, kSecond, 2},
        {"kept apart, the panel's strip up", true, kHome, kSecond, kSecond, 0},
        {"kept apart, every view put away", true, kSecond, kSecond, kSecond, 2},
        {"kept apart, the strip hidden, the list up", true, kHidden, kHome, kSecond, 1},
        {"no view shows: the Pin stays", false, kHidden, kHidden, kHidden, -1},
    };
    // Looked up by name because GetPanelChild() has no inventory to give while it is kept apart,
    // and the strip is needed in those cases as well.
    CBaseGui* const views[] = {panel->FindChild("inventory"), panel->FindChild("list_game"),
                               panel->FindChild("desc_panel")};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(views[i], nullptr);
        // A different offset for each view, (-10, -20), (-20, -40) and (-30, -60), so the Pin's
        // place tells which view it was put beside.
        views[i]->lockOffset = qelVector(-10.0f * (i + 1), -20.0f * (i + 1));
    }
    // Where the Pin is put before every case. The case without a visible view expects it still
    // here, and no result of an earlier case can pass for a new one.
    const qelVector stood(600, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_GameScreen.separateInventory = c.separate;
        const Place places[] = {c.strip, c.list, c.desc};
        for (int i = 0; i < 3; ++i) {
            views[i]->SetVisible(places[i] != kHidden);
            // Places are written directly and slideState is cleared, so the views count as at rest
            // and no frames are needed.
            views[i]->position =
                places[i] == kSecond ? views[i]->home + views[i]->secondOffset : views[i]->home;
            views[i]->slideState = 0;
        }
        panel->lockBtn->SetPosition(stood.x, stood.y);
        // Drawing the panel is what moves the Pin, so the position is read only after this call.
        panel->RenderPanel();
        // With every view put away the description is the one that counts: its home plus its
        // second offset, then (-30, -60) on top.
        const qelVector expected =
            c.pinnedTo < 0 ? stood : views[c.pinnedTo]->position + views[c.pinnedTo]->lockOffset;
        EXPECT_EQ(panel->lockBtn->position, expected);
    }
    g_GameScreen.separateInventory = false;
}

TEST_F(Toolbar, FirstTimeResetCopesWithAnEmptyList) {
    g_GameParams.first_inventory_kill = true;
    Items().clear();
    panel->ResetForLocation();
    EXPECT_TRUE(Items().empty());
    // The introduction counts as done even though there was no item to take away.
    EXPECT_TRUE(Profile().settings.inventory_introduced);
    EXPECT_TRUE(panel->firstOpeningPending);
    Items().AddItem("a", -1, 1, 0, -1);
    Items().AddItem("b", -1, 1, 0, -1);
    // The first reset raised this flag, so it is lowered again to make the second one a first time
    // too.
    Profile().settings.inventory_introduced = false;
    panel->ResetForLocation();
    ASSERT_EQ(Items().size(), 1u);
    // Of two items the reset takes the first, \"a\", and leaves the second.
    EXPECT_EQ(Items()[0].name, "b");
}

// The demo game's adventure layer: the panel with its views and buttons and the right-hand menu.
TEST_F(GameWidgetTest, TheDemoAdventureLayerHoldsTheToolbar) {
    const std::filesystem::path saved = std::filesystem::current_path();
    // The layer is loaded with the plugin's directory as the working directory, and the old one
    // comes back before the first check that could end the test early.
    std::filesystem::current_path(QEL_GUI_PLUGIN_DIR);
    g_GuiManager.Reset();
    g_GuiManager.LoadLayer(2);
    std::filesystem::current_path(saved);
    CToolbarPanel* panel = GetToolbarPanel();
    ASSERT_NE(panel, nullptr);
    for (const char* child : {"inventory", "list_game", "desc_panel", "InventoryBtn2", "InventoryBtn",
                              "SearchListBtn", "LockBtn"})
        EXPECT_NE(panel->FindChild(child), nullptr) << child;
    EXPECT_NE(dynamic_cast<CInventory*>(panel->FindChild("inventory")), nullptr);
    EXPECT_NE(panel->remainingCounter, nullptr);
    EXPECT_NE(panel->lockBtn, nullptr);
    CBaseGui* menu = Find("right_menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->FindChild("TiegelButton"), nullptr);
    // A few frames with the whole layer in place; nothing is checked afterwards, the test only has
    // to get through them.
    Frames(3);
}
