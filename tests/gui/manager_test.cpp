// The GUI manager: drawing order of controls and dialog passes, the widget under the mouse with and without
// open dialogs, what open dialogs keep from the layer, the open-dialog list, effects of the base widget
// (fade, slide, game type, sounds) and the cheat buttons.
#include "gui/background.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/edit_field.h"
#include "gui/list_box.h"
#include "gui/rich_text.h"
#include "gui/status_check.h"
#include "gui/tool_tip.h"
#include "gui_fixture.h"
#include "layout_text.h"

#include <algorithm>
#include <set>

namespace {

// Builds one control for a layout. The sprite name doubles as the control's mark in the drawing
// checks, so tests give different controls different letters where order matters. The extra tags
// go in last.
std::string Widget(const char* type, const char* name, float x, float y, const char* sprite, int w = 40,
                   int h = 20, const std::string& extra = "") {
    return Ctrl(std::string("<type>") + type + "</type><name>" + name + "</name><pos x=\"" +
                std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><width>" + std::to_string(w) +
                "</width><height>" + std::to_string(h) + "</height><sprites><spt>" + sprite +
                "</spt></sprites>" + extra);
}

class Manager : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The sound tests below play sounds by name and need the table for that.
        UseSoundTable();
    }
    // A dialog whose child interface holds a background and a button.
    std::string DialogFile() {
        WriteFile("gui.res", SpriteScript());
        // The last two numbers place the child interface on the screen, which the search test
        // relies on when it works out where the items are.
        return WriteFile("dialog.xml", Layout(Ctrls(Widget("BackGround", "dlg_back", 0, 0, "d", 100, 100) +
                                                    Widget("BackGround", "dlg_item", 10, 10, "e", 20, 20)),
                                              "gui.res", 200, 100));
    }
    // Looks in layer 2's own resources, so a layout has to be loaded first. A child interface has
    // resources of its own, and its sprites must be fetched through it even when the names are the
    // same.
    const qelSprite* Sprite(const char* name) { return g_GuiManager.layers[2]->resources->GetSprite(name); }
};

} // namespace

TEST_F(Manager, ControlsDrawInFileOrderAndDialogsInTheirPasses) {
    const std::string dialog = DialogFile();
    // The dialogs stand among the other controls in deliberately wrong order, so the result can
    // only come from the passes. One control is hidden and one is marked for manual rendering;
    // neither may appear.
    ASSERT_TRUE(LoadLayout(
        Ctrls(Widget("Dialog", "top_dlg", 0, 0, "c", 10, 10, "<visible>1</visible>") +
              Widget("BackGround", "back", 0, 0, "a") + Widget("Dialog", "low_dlg", 0, 0, "e", 10, 10) +
              Widget("Button", "btn", 50, 0, "b") +
              Widget("BackGround", "hidden", 0, 0, "d", 40, 20, "<visible>0</visible>") +
              Widget("BackGround", "manual", 0, 0, "d", 40, 20, "<manual_render>1</manual_render>") +
              Widget("Dialog", "mid_dlg", 0, 0, "d", 10, 10, "<ext_path>" + dialog + "</ext_path>"))));
    // The passes are chosen in code after loading. A dialog given neither, such as mid_dlg, is
    // drawn between the two.
    Find("top_dlg")->SetTopDrawPass(true);
    Find("low_dlg")->SetLowerDrawPass(true);
    Frame();
    // First the controls in file order (a, b), then the lower pass (e), the middle dialog with its
    // children right after it (d, d, e), and the top pass last (c).
    const std::vector<const qelSprite*> expected = {
        Sprite("a"),
        Sprite("b"),
        Sprite("e"),
        Sprite("d"),
        Find("mid_dlg")->GetChildInterface()->resources->GetSprite("d"),
        Find("mid_dlg")->GetChildInterface()->resources->GetSprite("e"),
        Sprite("c")};
    EXPECT_EQ(draws.Sprites(), expected);
}

TEST_F(Manager, DialogsOfOnePassFollowTheirDrawOrderOnlyWhenTwoHaveOne) {
    ASSERT_TRUE(LoadLayout(Ctrls(Widget("Dialog", "first", 0, 0, "a", 10, 10) +
                                 Widget("Dialog", "second", 0, 0, "b", 10, 10) +
                                 Widget("Dialog", "third", 0, 0, "c", 10, 10))));
    // An order of -1 means none. With 5, 2 and -1, two dialogs have an order: the one without goes
    // first, then 2, then 5, giving c, b, a. With -1, 7 and -1 only one has an order, so it is
    // ignored and the layout's order stands.
    struct Case {
        int orders[3];
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {{5, 2, -1}, {"c", "b", "a"}},
        {{-1, 7, -1}, {"a", "b", "c"}},
        {{3, -1, 1}, {"b", "c", "a"}},
    };
    for (const Case& c : cases) {
        Find("first")->SetDrawOrder(c.orders[0]);
        Find("second")->SetDrawOrder(c.orders[1]);
        Find("third")->SetDrawOrder(c.orders[2]);
        // The records of earlier drawing are dropped, and only the middle pass is then run, so the
        // comparison sees nothing but these three dialogs.
        draws.records.clear();
        g_GuiManager.RenderDialogs(false, false);
        std::vector<const qelSprite*> expected;
        for (const char* s : c.expected)
            expected.push_back(Sprite(s));
        EXPECT_EQ(draws.Sprites(), expected) << c.orders[0] << " " << c.orders[1] << " " << c.orders[2];
    }
}

// A dialog opened later is drawn over the dialogs open before it, whatever their order in the layout and
// their passes (the question opened over a full-screen page is seen, not hidden under it); a closed one is
// no longer drawn and the others keep their order.
TEST_F(Manager, ADialogOpenedLaterIsDrawnOverTheOnesOpenBefore) {
    // All three start hidden, so the order of opening is entirely the one each case asks for.
    ASSERT_TRUE(LoadLayout(Ctrls(Widget("Dialog", "question", 0, 0, "a", 10, 10, "<visible>0</visible>") +
                                 Widget("Dialog", "page", 0, 0, "b", 10, 10, "<visible>0</visible>") +
                                 Widget("Dialog", "card", 0, 0, "c", 10, 10, "<visible>0</visible>"))));
    struct Case {
        const char* name;
        bool topPass;                      // the page is drawn in the top pass
        std::vector<const char*> opens;    // in this order
        const char* closes;                // then this one closes (or none)
        std::vector<const char*> expected; // the pictures of the three passes, in the frame's order
    };
    // The page comes after the question in the layout and in most cases is in the top pass too.
    // Either rule alone would draw it over the question, so an expected "b" before "a" shows that
    // the order of opening wins.
    const Case cases[] = {
        {"one pass", false, {"page", "question"}, nullptr, {"b", "a"}},
        {"the page in the top pass", true, {"page", "question"}, nullptr, {"b", "a"}},
        {"three", true, {"card", "page", "question"}, nullptr, {"c", "b", "a"}},
        {"in the layout's order", true, {"question", "card"}, nullptr, {"a", "c"}},
        {"one closed", true, {"page", "card", "question"}, "card", {"b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dialogs left open by the case before are closed first, since their place in the open
        // list would decide the drawing order of this one.
        for (const char* name : {"question", "page", "card"})
            if (FindAs<CXDialog>(name)->visible)
                FindAs<CXDialog>(name)->Close(false);
        ASSERT_TRUE(g_GuiManager.openDialogs.empty());
        // The pass stays on the dialog between cases, so it is set each time, to false as well as
        // to true.
        Find("page")->SetTopDrawPass(c.topPass);
        for (const char* name : c.opens)
            FindAs<CXDialog>(name)->Open();
        if (c.closes)
            FindAs<CXDialog>(c.closes)->Close(false);
        draws.records.clear();
        // The three passes in the order a frame runs them: lower, middle, top. Calling them
        // directly keeps other drawing out of the records.
        g_GuiManager.RenderDialogs(false, true);
        g_GuiManager.RenderDialogs(false, false);
        g_GuiManager.RenderDialogs(true, false);
        std::vector<const qelSprite*> expected;
        for (const char* sprite : c.expected)
            expected.push_back(Sprite(sprite));
        EXPECT_EQ(draws.Sprites(), expected);
        // This holds for the closing case too, because there the closed card is not the last one
        // opened.
        EXPECT_EQ(GetTopDialog(), FindAs<CXDialog>(c.opens.back())) << "the one drawn on top takes the input";
    }
}

TEST_F(Manager, TheWidgetUnderTheMouseIsFoundInTheOrderOfTheSearch) {
    const std::string dialog = DialogFile();
    ASSERT_TRUE(LoadLayout(Ctrls(Widget("BackGround", "under", 0, 0, "a", 400, 300) +
                                 Widget("BackGround", "over", 0, 0, "b", 100, 100) +
                                 Widget("Dialog", "dlg", 0, 0, "c", 300, 300,
                                        "<visible>0</visible><ext_path>" + dialog + "</ext_path>"))));
    auto* dlg = FindAs<CXDialog>("dlg");
    ASSERT_NE(dlg, nullptr);
    // A null expected name means that nothing is found at that point.
    struct Case {
        float x, y;
        const char* expected;
    };
    auto check = [this](const std::vector<Case>& cases, const char* when) {
        for (const Case& c : cases) {
            // The result starts as a pointer that is not null and belongs to no widget. A search
            // that finds nothing must therefore write null itself; leaving the variable alone
            // would not pass.
            CBaseGui* out = reinterpret_cast<CBaseGui*>(1);
            const bool found = g_GuiManager.FindWidgetAtPointTop(c.x, c.y, 2, &out);
            EXPECT_EQ(found, c.expected != nullptr) << when << " " << c.x << "," << c.y;
            EXPECT_EQ(out ? out->name : std::string("-"), c.expected ? c.expected : "-")
                << when << " " << c.x << "," << c.y;
        }
    };
    Frame();
    // Both backgrounds cover (50, 50). The one later in the file is drawn over the other and is
    // the one found.
    check({{50, 50, "over"}, {150, 150, "under"}, {500, 500, nullptr}}, "without dialogs");

    // The dialog's own 300 x 300 area also covers (50, 50) and (150, 150), yet the search there
    // goes on to the layer. Only the controls in its child interface can catch the pointer.
    dlg->Open();
    Frame();
    ASSERT_EQ(GetTopDialog(), dlg);
    // The dialog's child interface sits at (200, 100): its item at (210, 110), its background at (200, 100).
    check({{215, 115, "dlg_item"}, {250, 150, "dlg_back"}, {50, 50, "over"}, {150, 150, "under"}},
          "with a dialog");
    // A dialog is never the answer itself; the control scan also passes over dialogs.
    CBaseGui* out = nullptr;
    // Unlike the search from the top, this one goes through the controls in file order and returns
    // the first hit, so it gives "under" where the other gave "over".
    EXPECT_TRUE(g_GuiManager.FindWidgetAtPoint(50, 50, 2, -1, &out));
    EXPECT_EQ(out->name, "under");
    // The fourth argument is a type to leave out: with both backgrounds skipped, the dialog is the
    // next control at this point. With -1 no type is skipped.
    EXPECT_TRUE(g_GuiManager.FindWidgetAtPoint(50, 50, 2, GUI_TYPE_BACKGROUND, &out));
    EXPECT_EQ(out->name, "dlg");
    // Nothing was loaded into layer 6, so the search has to cope with a layer that is not there.
    EXPECT_FALSE(g_GuiManager.FindWidgetAtPoint(50, 50, 6, -1, &out));

    // Without a current layer the search fails even though layer 2 still exists and is named in
    // the call, and Render reports -1.
    g_GuiManager.currentLayer = -1;
    EXPECT_FALSE(g_GuiManager.FindWidgetAtPointTop(50, 50, 2, &out));
    EXPECT_EQ(g_GuiManager.Render(), -1);
}

TEST_F(Manager, ATooltipNeverCatchesThePointer) {
    WriteFile("gui.res", SpriteScript());
    const std::string tipFile =
        WriteFile("tip.xml", Layout(Ctrls(Widget("BackGround", "up", 0, 0, "a", 50, 10))));
    ASSERT_TRUE(
        LoadLayout(Ctrls(Widget("BackGround", "below", 0, 0, "b", 100, 100) +
                         Ctrl("<class_name>CToolTip</class_name><type>Dialog</type><name>tip</name><width>"
                              "100</width><height>100</height><ext_path>" +
                              tipFile + "</ext_path>"))));
    auto* tip = FindAs<CToolTip>("tip");
    ASSERT_NE(tip, nullptr);
    // Opening shows the tool tip but does not enter it in the open-dialog list, so it does not
    // shut the layer off from input.
    tip->Open();
    EXPECT_TRUE(tip->visible);
    EXPECT_EQ(GetTopDialog(), nullptr);
    // Negative coordinates are held at 0, which keeps the tip from leaving the screen at the left
    // or the top.
    tip->SetPosition(-5, -7);
    EXPECT_EQ(tip->position, qelVector(0, 0));
    Frame();
    CBaseGui* out = nullptr;
    // The tip covers 0 to 100 both ways and comes later in the file, so an ordinary widget in its
    // place would be the one found.
    ASSERT_TRUE(g_GuiManager.FindWidgetAtPointTop(20, 20, 2, &out));
    EXPECT_EQ(out->name, "below");
    EXPECT_FALSE(tip->HitTest(20, 20));
}

TEST_F(Manager, WhileADialogIsOpenTheLayerRunsOnlyItsEffects) {
    ASSERT_TRUE(LoadLayout(Ctrls(
        Widget("Button", "btn", 0, 0, "a", 40, 40) +
        Widget("BackGround", "fader", 100, 0, "b", 10, 10, "<coeff_visible_speed>255</coeff_visible_speed>") +
        Widget("Dialog", "dlg", 300, 300, "c", 10, 10, "<visible>0</visible>"))));
    auto* btn = FindAs<CButton>("btn");
    auto* dlg = FindAs<CXDialog>("dlg");
    dlg->Open();
    CBaseGui* fader = Find("fader");
    // The speed is 255 alpha units a second, so the 30 frames of a sixtieth below take it about
    // halfway. It must be strictly between the ends: moving, but not finished.
    fader->StartFade(false, false);
    MoveMouse(20, 20);
    Frames(30, 1.0f / 60.0f);
    // The pointer has been over the button all this time, but with a dialog open the layer's
    // controls get no input, so it does not turn to hover.
    EXPECT_EQ(btn->state, BUTTON_NORMAL);
    EXPECT_LT(fader->alpha, 255);
    EXPECT_GT(fader->alpha, 0);
    dlg->Close(false);
    // One frame after closing, the button reacts without a new mouse move.
    Frame();
    EXPECT_EQ(btn->state, BUTTON_HOVER);
}

TEST_F(Manager, TypedInputGoesToTheTopDialogAloneWhileOneIsOpen) {
    ASSERT_TRUE(LoadLayout(Ctrls(Widget("Edit", "edit", 0, 0, "a", 100, 20,
                                        "<font_name>main</font_name><available_chars>xyz</available_chars>") +
                                 Widget("Dialog", "dlg", 300, 300, "c", 10, 10, "<visible>0</visible>"))));
    auto* edit = dynamic_cast<CEditField*>(Find("edit"));
    ASSERT_NE(edit, nullptr);
    edit->BeginEdit();
    // The first key shows that the field does take input, so that the second one, sent with the
    // dialog open, proves something.
    Key('X', 'x');
    Frame();
    EXPECT_EQ(edit->GetText(), L"x");
    FindAs<CXDialog>("dlg")->Open();
    // The letter y is among the available characters, so only the open dialog can be what keeps it
    // out.
    Key('Y', 'y');
    Frame();
    EXPECT_EQ(edit->GetText(), L"x");
}

TEST_F(Manager, TheOpenDialogListKeepsTheTopAtTheBack) {
    ASSERT_TRUE(LoadLayout(Ctrls(Widget("Dialog", "a", 0, 0, "a", 10, 10, "<visible>0</visible>") +
                                 Widget("Dialog", "b", 0, 0, "b", 10, 10, "<visible>0</visible>") +
                                 Widget("Dialog", "c", 0, 0, "c", 10, 10, "<visible>0</visible>"))));
    auto* a = FindAs<CXDialog>("a");
    auto* b = FindAs<CXDialog>("b");
    auto* c = FindAs<CXDialog>("c");
    a->Open();
    b->Open();
    c->Open();
    EXPECT_EQ(GetTopDialog(), c);
    EXPECT_TRUE(c->HasFocus());
    // Every open dialog but the one given is hidden, disabled and taken off the list, even those
    // opened after it.
    HideOpenDialogs(b);
    EXPECT_EQ(g_GuiManager.openDialogs, std::vector<CXDialog*>{b});
    EXPECT_FALSE(a->visible);
    EXPECT_FALSE(c->enabled);
    EXPECT_TRUE(b->visible);
    EXPECT_TRUE(c->HasFocus()); // the focus is not changed

    // The second music stream, paused while the dialogs are open, resumes when the last one closes.
    const int second = g_SoundManager.PlaySound("loop_a", true);
    ASSERT_GT(second, 0);
    // Closing looks up the stream to resume in nextMusicChannel, so the channel has to be entered
    // there before it is paused.
    g_SoundManager.nextMusicChannel = second;
    g_SoundManager.PauseChannel(second);
    // The dialog b is the only one left in the list, so closing it empties the list, and that is
    // what resumes the stream.
    b->Close(true);
    EXPECT_EQ(GetTopDialog(), nullptr);
    EXPECT_FALSE(g_SoundManager.IsChannelPaused(second));
    EXPECT_TRUE(g_SoundManager.IsChannelPlaying(second));
    // Removing a dialog that is not in the list only hides it.
    g_SoundManager.PauseChannel(second);
    // SetVisible shows the dialog without entering it in the list, which sets up the case of
    // removing one that was never there.
    a->SetVisible(true);
    RemoveOpenDialog(a);
    EXPECT_FALSE(a->visible);
    // The list is empty here too, but it was not this call that emptied it, so the stream stays
    // paused.
    EXPECT_TRUE(g_SoundManager.IsChannelPaused(second));

    a->Open();
    b->Open();
    // With null there is no dialog to keep, and all of them are hidden.
    HideOpenDialogs(nullptr);
    EXPECT_TRUE(g_GuiManager.openDialogs.empty());
    EXPECT_FALSE(b->visible);
}

// A modeless dialog (a tool tip) takes the focus while shown, outside the open-dialog list; hidden again, it
// gives the focus back to the dialog on top, so the keys reach that dialog, and without one it keeps none.
TEST_F(Manager, AHiddenModelessDialogGivesTheFocusBackToTheDialogOnTop) {
    ASSERT_TRUE(LoadLayout(Ctrls(Widget("Dialog", "a", 0, 0, "a", 10, 10, "<visible>0</visible>"))));
    auto* a = FindAs<CXDialog>("a");
    a->Open();
    // The tip is a local object and not part of the layer. Each showing below is matched by a
    // removal, and the last one leaves the focus null, so the manager's focus does not point to it
    // once it is gone.
    CToolTip tip;
    AddOpenDialog(&tip);
    EXPECT_TRUE(tip.HasFocus());
    // Focus and top dialog differ at this point: the tip has the keys while the list still ends
    // with a.
    EXPECT_EQ(GetTopDialog(), a);
    RemoveOpenDialog(&tip);
    EXPECT_FALSE(tip.visible);
    EXPECT_TRUE(a->HasFocus());

    // Hidden while another widget holds the focus, it leaves the focus there.
    AddOpenDialog(&tip);
    // The focus moves away before the tip is hidden, so hiding it has nothing to give back.
    a->SetFocus();
    RemoveOpenDialog(&tip);
    EXPECT_TRUE(a->HasFocus());

    // With the list empty there is no dialog to take the focus, and it must become null rather
    // than stay on the hidden tip.
    a->Close(true);
    AddOpenDialog(&tip);
    RemoveOpenDialog(&tip);
    EXPECT_EQ(g_GuiManager.focus, nullptr);
}

TEST_F(Manager, DestroyingTheLayerEmptiesTheDialogListAndClearsTheFocus) {
    ASSERT_TRUE(LoadLayout(Ctrls(Widget("Dialog", "dlg", 0, 0, "a", 10, 10))));
    // Having no visible tag, the dialog is open right after loading, which gives the list and the
    // focus something to lose.
    ASSERT_EQ(GetTopDialog(), Find("dlg"));
    ASSERT_NE(g_GuiManager.focus, nullptr);
    g_GuiManager.DestroyCurrentLayer();
    EXPECT_EQ(GetTopDialog(), nullptr);
    EXPECT_EQ(g_GuiManager.focus, nullptr);
    // The layer object itself stays in its slot; only its controls are gone.
    EXPECT_TRUE(g_GuiManager.layers[2]->controls.empty());
    Frame(); // nothing left to reach
    // With no current layer the call has nothing to destroy and must simply return.
    g_GuiManager.currentLayer = -1;
    g_GuiManager.DestroyCurrentLayer();
}

TEST_F(Manager, CheatButtonsAreInertWithoutTheCheatSwitch) {
    const std::string body =
        Ctrls(Widget("Button", "button_scenes", 0, 0, "a", 40, 40, "<visible>1</visible>") +
              Widget("Button", "button_other", 100, 0, "b", 40, 40) +
              Widget("BackGround", "button_active", 200, 0, "c", 40, 40));
    for (bool cheats : {false, true}) {
        // The reset removes the layer of the first round, so the second one loads the same
        // controls afresh under the other switch.
        g_GuiManager.Reset();
        g_GuiFrame.cheatsOn = cheats;
        ASSERT_TRUE(LoadLayout(body));
        // The point lies on button_scenes, so one frame checks both effects of the switch: whether
        // the button is drawn and whether it reacts to the pointer.
        MoveMouse(20, 20);
        Frame();
        const std::vector<const qelSprite*> sprites = draws.Sprites();
        EXPECT_EQ(std::count(sprites.begin(), sprites.end(), Sprite("a")), cheats ? 1 : 0);
        // Only buttons are skipped; a background of that name is drawn.
        EXPECT_EQ(std::count(sprites.begin(), sprites.end(), Sprite("c")), 1);
        EXPECT_EQ(FindAs<CButton>("button_scenes")->state, cheats ? BUTTON_HOVER : BUTTON_NORMAL);
    }
}

TEST_F(Manager, FadesAndSlidesRunOnTheTimerOfFrameZero) {
    // One widget fades at 255 units a second, one has no speed given, and the panel has the
    // distance and the speed for a slide.
    ASSERT_TRUE(LoadLayout(Ctrls(
        Widget("BackGround", "slow", 0, 0, "a", 10, 10, "<coeff_visible_speed>255</coeff_visible_speed>") +
        Widget("BackGround", "fast", 0, 0, "b") +
        Widget("BackGround", "panel", 10, 10, "c", 10, 10,
               "<delta_second x=\"0\" y=\"100\"/><coeff_int_second>0.3</coeff_int_second>"))));
    CBaseGui* slow = Find("slow");
    CBaseGui* fast = Find("fast");
    slow->StartFade(false, false);
    fast->StartFade(false, false);
    // A tenth of a second is enough for the widget without a set speed to finish: it is hidden and
    // its fade state is back to 0.
    Frame(0.1f);
    EXPECT_FALSE(fast->visible);
    EXPECT_EQ(fast->fadeState, 0);
    EXPECT_TRUE(slow->visible);
    // 255 units a second for 0.1 s is 25.5. The tolerance of 1 allows for the alpha being kept as
    // a whole number.
    EXPECT_NEAR(slow->alpha, 255 - 25.5, 1.0);
    // Together with the frame before, this makes 1.1 s, just over the one second a full fade
    // takes.
    Frames(10, 0.1f);
    EXPECT_FALSE(slow->visible);
    EXPECT_EQ(slow->alpha, 0);
    // Fading in makes the widget visible at once but with alpha 0, so it does not flash at full
    // strength before the first update.
    slow->StartFade(true, false);
    EXPECT_TRUE(slow->visible);
    EXPECT_EQ(slow->alpha, 0);
    Frames(11, 0.1f);
    EXPECT_EQ(slow->alpha, 255);

    CBaseGui* panel = Find("panel");
    // The place given in the layout is remembered as home, and the slide back returns to it.
    EXPECT_EQ(panel->home, qelVector(10, 10));
    panel->SlideTo(true, false);
    Frame(0.1f); // 0.3 * 333 units per second
    EXPECT_NEAR(panel->position.y, 20.0f, 0.1f);
    // At about 100 units a second, two more seconds would cover some 200, twice the delta of 100.
    // The panel has to stop at its second position instead of running past it.
    Frames(20, 0.1f);
    EXPECT_TRUE(panel->IsAtSecondPos());
    EXPECT_EQ(panel->slideState, 0);
    // The second argument makes the change immediate: the panel is home again without a frame in
    // between.
    panel->SlideTo(false, true);
    EXPECT_EQ(panel->position, qelVector(10, 10));
}

TEST_F(Manager, GameTypeWidgetsFollowTheGameBeingPlayed) {
    ASSERT_TRUE(
        LoadLayout(Ctrls(Widget("BackGround", "typed", 0, 0, "a", 10, 10, "<game_type>5</game_type>"))));
    CBaseGui* typed = Find("typed");
    // The game's type differs from the widget's 5, so the next frame both hides and disables the
    // widget; a matching type reverses both.
    game.gameType = 3;
    Frame();
    EXPECT_FALSE(typed->visible);
    EXPECT_FALSE(typed->enabled);
    game.gameType = 5;
    Frame();
    EXPECT_TRUE(typed->visible);
    EXPECT_TRUE(typed->enabled);
    // With type -1 the widget is left as it is. It is hidden by hand first, so a frame that
    // treated -1 as a match would show it again.
    game.gameType = -1;
    typed->SetVisible(false);
    Frame();
    EXPECT_FALSE(typed->visible);
}

TEST_F(Manager, LoopedSoundsStartOneAFrameInRandomOrderThenCycleAgain) {
    // All three sounds are loops, so each keeps a channel that can be checked after it has been
    // started.
    ASSERT_TRUE(LoadLayout(Ctrls(Widget("BackGround", "noisy", 0, 0, "a", 10, 10,
                                        "<sounds><sound><name>s1</name><loop>1</loop></sound>"
                                        "<sound><name>s2</name><loop>1</loop></sound>"
                                        "<sound><name>s3</name><loop>1</loop></sound></sounds>"))));
    // The load's first update started one sound already.
    Frames(2);
    const std::vector<std::string> started = Sounds();
    // One start during loading and one in each of the two frames make three.
    ASSERT_EQ(started.size(), 3u);
    // The order is random, so the names are compared as a set; together with the count of three
    // this means that none came twice.
    EXPECT_EQ(std::set<std::string>(started.begin(), started.end()),
              (std::set<std::string>{"s1", "s2", "s3"}));
    std::vector<TSoundDesc>& sounds = Find("noisy")->soundSet.sounds;
    for (const TSoundDesc& sound : sounds)
        EXPECT_TRUE(g_SoundManager.IsChannelPlaying(sound.loopChannel)) << sound.name;
    // The next frame begins the cycle again: one sound is started anew, its loop still playing (not doubled).
    Frame();
    // When all have been started the marks are cleared, and the same frame starts one again, so
    // exactly one is marked.
    EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), [](const TSoundDesc& s) { return s.started; }), 1);
    EXPECT_EQ(Sounds().size(), 3u);
    // The channels are copied first because StopSounds empties the descriptions, after which there
    // would be no way to ask about them.
    std::vector<int> channels;
    for (const TSoundDesc& sound : sounds)
        channels.push_back(sound.loopChannel);
    Find("noisy")->StopSounds();
    EXPECT_TRUE(sounds[0].name.empty());
    for (int channel : channels)
        EXPECT_FALSE(g_SoundManager.IsChannelPlaying(channel));
}

TEST_F(Manager, TheOverlayAnimationFadesOutWhileAButtonIsHovered) {
    DeclareAnimations({"glow"});
    ASSERT_TRUE(LoadLayout(Ctrls(Widget("Button", "btn", 0, 0, "a", 40, 40,
                                        "<gui_anim>glow</gui_anim><anim_delta_x>3</anim_delta_x>"))));
    auto* btn = FindAs<CButton>("btn");
    // An index of -1 would mean that the button has no overlay animation.
    ASSERT_NE(btn->overlayAnim, -1);
    EXPECT_TRUE(g_AnimationManager.IsAnimationPlaying(btn->overlayAnim));
    // With the pointer away from the button the overlay has to stay at full strength, which is the
    // starting point for the fade.
    MoveMouse(500, 500);
    Frames(30, 0.01f);
    EXPECT_FLOAT_EQ(btn->overlayAlpha, 255.0f);
    MoveMouse(20, 20);
    Frames(10, 0.01f);
    EXPECT_EQ(btn->state, BUTTON_HOVER);
    // The overlay loses 1000 units a second. Of the ten frames of 0.01 s nine count, which takes
    // off 90 and leaves 165.
    EXPECT_NEAR(btn->overlayAlpha, 255.0f - 1000.0f * 0.09f, 2.0f);
}

TEST_F(Manager, ALayoutWithEveryStandardWidgetLoadsDrawsInOrderAndIsSearchedFromTheTop) {
    // The controls differ in how they are declared: some need only their type, while the composite
    // list and the tool tip name their class as well. Position and size may be left out.
    ASSERT_TRUE(LoadLayout(Ctrls(
        Widget("BackGround", "bg", 0, 0, "a", 200, 200) + Widget("Button", "btn", 10, 10, "b", 40, 40) +
        Widget("CheckBox", "cb", 60, 10, "c") + Widget("StatusCheck", "sc", 10, 60, "d") +
        Ctrl("<type>Text</type><name>tx</name><font_name>main</font_name><default_text>T</default_text>") +
        Ctrl("<type>ListBox</type><name>lb</name><width>10</width><height>10</height>") +
        Ctrl("<type>Edit</type><name>ed</name><font_name>main</font_name>") +
        Ctrl("<type>RichText</type><name>rt</name><width>50</width><height>20</height><font_name>main</"
             "font_name>"
             "<default_text>R</default_text>") +
        Ctrl("<class_name>CCompositeListBox</class_name><type>ListBox</type><name>clb</name>") +
        Widget("Dialog", "dlg", 300, 300, "e", 10, 10) +
        Ctrl("<class_name>CToolTip</class_name><type>Dialog</type><name>tip</name><visible>0</visible>"))));
    EXPECT_NE(FindAs<CBackGround>("bg"), nullptr);
    EXPECT_NE(FindAs<CButton>("btn"), nullptr);
    EXPECT_NE(FindAs<CCheckBox>("cb"), nullptr);
    EXPECT_NE(FindAs<CStatusCheck>("sc"), nullptr);
    EXPECT_NE(FindAs<CText>("tx"), nullptr);
    EXPECT_NE(FindAs<CBaseListBox>("lb"), nullptr);
    EXPECT_NE(FindAs<CEditField>("ed"), nullptr);
    EXPECT_NE(FindAs<CRichText>("rt"), nullptr);
    EXPECT_NE(FindAs<CCompositeListBox>("clb"), nullptr);
    EXPECT_NE(FindAs<CXDialog>("dlg"), nullptr);
    EXPECT_NE(FindAs<CToolTip>("tip"), nullptr);
    // One entry for each control above; the dialog and the tool tip count as controls of the layer
    // too.
    EXPECT_EQ(g_GuiManager.layers[2]->controls.size(), 11u);

    Frame();
    // Texts and sprites go into one list in the order they were drawn, which allows comparing the
    // order across both kinds. Empty texts are left out.
    std::vector<std::string> order;
    for (const TGuiDrawRecord& r : draws.records) {
        if (r.kind == TGuiDrawRecord::Text && !r.text.empty())
            order.push_back(std::string(r.text.begin(), r.text.end()));
        for (const char* s : {"a", "b", "c", "d", "e"})
            if (r.kind == TGuiDrawRecord::Sprite && r.sprite == Sprite(s))
                order.push_back(s);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "T", "R", "e"}));

    // The dialog is open (shown at load) but holds no controls: the search falls through to the layer.
    ASSERT_EQ(GetTopDialog(), Find("dlg"));
    CBaseGui* out = nullptr;
    // The button lies on the background, and both cover this point; the later control wins.
    ASSERT_TRUE(g_GuiManager.FindWidgetAtPointTop(30, 30, 2, &out));
    EXPECT_EQ(out->name, "btn");
    ASSERT_TRUE(g_GuiManager.FindWidgetAtPointTop(150, 150, 2, &out));
    EXPECT_EQ(out->name, "bg");
    // The point is inside the dialog's own area, 300 to 310, and outside the background, which
    // ends at 200. The dialog itself is no answer, so nothing is found.
    EXPECT_FALSE(g_GuiManager.FindWidgetAtPointTop(305, 305, 2, &out));
}

TEST_F(Manager, DestroyingAWidgetsChildrenRemovesThemAndTheirInterface) {
    const std::string dialog = DialogFile();
    // Both widgets load the same child file, but each gets controls of its own, so destroying
    // those of one must not touch the other's.
    ASSERT_TRUE(LoadLayout(
        Ctrls(Widget("BackGround", "panel", 0, 0, "a", 10, 10, "<ext_path>" + dialog + "</ext_path>") +
              Widget("BackGround", "other", 0, 0, "b", 10, 10, "<ext_path>" + dialog + "</ext_path>"))));
    CBaseGui* panel = Find("panel");
    // The id is kept from before, to show afterwards that the manager no longer knows the
    // interface under it.
    const int childId = panel->childId;
    CBaseGui* item = panel->FindChild("dlg_item");
    ASSERT_NE(item, nullptr);
    // The focus is put on a control that is about to be destroyed, where it would be left pointing
    // at a dead widget unless it is cleared.
    g_GuiManager.focus = item;
    // Two widgets with two child controls each make six entries in the manager's table.
    EXPECT_EQ(g_GuiManager.widgets.size(), 6u);
    panel->DestroyChildren();
    EXPECT_EQ(panel->GetChildInterface(), nullptr);
    EXPECT_EQ(g_GuiManager.FindInterfaceById(childId), nullptr);
    // Only the panel's two child controls leave the table; the panel itself stays registered.
    EXPECT_EQ(g_GuiManager.widgets.size(), 4u);
    EXPECT_EQ(g_GuiManager.focus, nullptr);
    EXPECT_TRUE(panel->tracks.empty());

    CBaseGui* other = Find("other");
    // The pointer is taken before Release, which cuts the widget's link to its child interface.
    CInterface* otherChild = other->GetChildInterface();
    other->Release();
    EXPECT_EQ(other->GetChildInterface(), nullptr);
    EXPECT_TRUE(otherChild->controls.empty());
    // Release takes the widget itself out of the table along with its two children. Of the four
    // entries only the panel remains.
    EXPECT_EQ(g_GuiManager.widgets.count(other->number), 0u);
    EXPECT_EQ(g_GuiManager.widgets.size(), 1u);
}
