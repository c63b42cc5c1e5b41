// Dialogs: opening with zoom and fade, closing with OK, cancel and Enter in their event order, sounds and
// tutorial notes, particle emitters and their copies, the background point test, and the tooltip.
#include "gui/button.h"
#include "gui/rich_text.h"
#include "gui/tool_tip.h"
#include "gui_fixture.h"
#include "layout_text.h"

#include <algorithm>
#include <set>

namespace {

// Loads small dialog layouts through the GUI loader, drives them with simulated frames, keys and
// clicks, and compares the dialog's state with the logs the fixture collects. A test normally
// starts at LoadDialog, which writes a child layout and a parent layout and attaches a listener,
// then calls Open, steps time with Frame or Frames, and closes by call, key or click. The log
// holds entries of the form name:event, where 6 is fired on opening, 7 on closing with OK, 8 on
// closing with cancel, and 9 after either of them. Logs and listeners are shared across a test, so
// tests that loop over cases clear what they compare before each row.
class Dialogs : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseSoundTable();
    }
    // A dialog at (100, 100) holding a 100 x 80 background, an OK button (id 1) and a cancel button (id 2).
    CXDialog* LoadDialog(const std::string& extra, const char* name = "dlg",
                         const char* className = nullptr) {
        WriteFile("gui.res", SpriteScript());
        // Child positions are relative to the dialog at (100, 100). OK therefore covers x 110 to
        // 150 and y 150 to 190, and cancel x 160 to 200, so the tests click (130, 170) and (180,
        // 170) to hit their centres. A point such as (180, 120) lies on the background above both
        // buttons.
        const std::string child = WriteFile(
            "dialog.xml",
            Layout(Ctrls(
                Ctrl("<type>BackGround</type><name>back</name><width>100</width><height>80</height>"
                     "<sprites><spt>a</spt></sprites>") +
                Ctrl("<type>Button</type><name>ok</name><id>1</id><pos x=\"10\" y=\"50\"/><width>40</width>"
                     "<height>40</height><sprites><spt>b</spt></sprites>") +
                Ctrl("<type>Button</type><name>cancel</name><id>2</id><pos x=\"60\" "
                     "y=\"50\"/><width>40</width>"
                     "<height>40</height><sprites><spt>c</spt></sprites>"))));
        // The extra properties go last so that they can override the defaults: a test passing
        // visible 1 gets a shown dialog although visible 0 stands earlier in the same control.
        std::string ctrl =
            std::string("<type>Dialog</type><name>") + name +
            "</name><unique_name>u_dlg</unique_name><pos x=\"100\" y=\"100\"/><width>100</width>"
            "<height>80</height><visible>0</visible><ext_path>" +
            child + "</ext_path><ok_id>1</ok_id><cancel_id>2</cancel_id>" + extra;
        if (className)
            ctrl = std::string("<class_name>") + className + "</class_name>" + ctrl;
        // The result is null when the layout does not load or no dialog of that name is found, so
        // a test should assert on it before using it.
        if (!LoadLayout(Ctrls(Ctrl(ctrl))))
            return nullptr;
        auto* dialog = FindAs<CXDialog>(name);
        // Listening begins after the load, so the log starts with what the test itself causes.
        if (dialog)
            Listen(dialog, {6, 7, 8, 9});
        return dialog;
    }
};

// A dialog of a higher subsystem that opens silently.
class CQuietDialog : public CXDialog {
public:
    // This silences the opening only; the "quiet" case below still expects the closing sound.
    bool PlaysOpenSound() override { return false; }
};
// Factory in the form RegisterGuiClass takes. It gives a new object on each call and keeps no
// pointer to it.
CBaseGui* MakeQuiet() {
    return new CQuietDialog;
}

} // namespace

TEST_F(Dialogs, OpensWithZoomAndFadeAndSettles) {
    CXDialog* dlg = LoadDialog("<effect_active>1</effect_active>");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->state, DIALOG_NORMAL);
    EXPECT_FALSE(dlg->visible);
    dlg->Open();
    EXPECT_TRUE(dlg->visible);
    EXPECT_EQ(dlg->state, DIALOG_ZOOMING);
    EXPECT_FLOAT_EQ(dlg->zoom, 1.0f);
    EXPECT_EQ(EventLog(), std::vector<std::string>{"dlg:6"});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"splash_apear"});
    // Tutorial notes carry the unique name, while the event log above uses the plain name.
    EXPECT_EQ(game.notes, std::vector<std::string>{"opened:u_dlg"});
    // (120 - 1) / 250 s to reach 120 %, at 2.5 % a frame of 0.01 s.
    Frames(46, 0.01f);
    // Zoom starts at 1, and 46 frames of 2.5 bring it to 116, still short of 120.
    EXPECT_EQ(dlg->state, DIALOG_ZOOMING);
    // The fade is tied to the zoom rather than to a clock of its own: at a zoom of 116 the alpha
    // is 116 / 120 * 255, about 246.5.
    EXPECT_NEAR(dlg->dialogAlpha, dlg->zoom / 120.0f * 255.0f, 0.01f);
    Frames(2, 0.01f);
    // Two more frames would give 121. The zoom is held at exactly 120 when the state changes, so
    // the overshoot does not carry into the settling.
    EXPECT_EQ(dlg->state, DIALOG_SETTLING);
    EXPECT_FLOAT_EQ(dlg->zoom, 120.0f);
    EXPECT_FLOAT_EQ(dlg->dialogAlpha, 255.0f);
    // 20 / 250 s to settle at 100 %.
    Frames(9, 0.01f);
    // Settling from 120 to 100 takes 8 frames of 2.5; the ninth leaves room for rounding.
    EXPECT_EQ(dlg->state, DIALOG_NORMAL);
    EXPECT_FLOAT_EQ(dlg->zoom, 100.0f);
    // Drawn at its scale, centred on its unscaled rectangle.
    EXPECT_FLOAT_EQ(dlg->scale, 1.0f);
    // The open event fired once, at the call to Open. Reaching the normal state adds no event.
    EXPECT_EQ(EventLog(), std::vector<std::string>{"dlg:6"});
}

TEST_F(Dialogs, AFadeOnlyDialogRisesAtFourHundredASecond) {
    CXDialog* dlg = LoadDialog("<effect_active_only_alpha>1</effect_active_only_alpha>");
    dlg->Open();
    // Without the zoom, the zooming state is skipped and the dialog goes straight to settling,
    // fully transparent.
    EXPECT_EQ(dlg->state, DIALOG_SETTLING);
    EXPECT_FLOAT_EQ(dlg->dialogAlpha, 0.0f);
    Frame(0.1f);
    // This first frame only ends the settling. The fade begins with the next one, which is why the
    // alpha below is 0.1 * 400 = 40 and not 80.
    EXPECT_EQ(dlg->state, DIALOG_NORMAL);
    Frame(0.1f);
    EXPECT_NEAR(dlg->dialogAlpha, 40.0f, 0.01f);
    // The frames above may have drawn too, so the records are emptied to make the first one come
    // from this render call. The top byte of its colour is the alpha.
    draws.records.clear();
    g_GuiManager.RenderDialogs(false, false);
    ASSERT_FALSE(draws.records.empty());
    EXPECT_EQ(draws.records[0].colour >> 24, 40u);
}

TEST_F(Dialogs, OpenRunsOnlyFromTheNormalStateAndCloseOnlyWhenShown) {
    CXDialog* dlg = LoadDialog("<effect_active>1</effect_active>");
    dlg->Open();
    dlg->Open(); // zooming: ignored
    // One second covers the 48 frames of zooming and the 8 of settling, so the dialog is back in
    // the normal state while still visible.
    Frames(100, 0.01f);
    dlg->Open(); // shown and normal: runs again
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"dlg:6", "dlg:6"}));
    dlg->Close(true);
    // The dialog is already hidden, so this second call fires neither 7 nor 9 again.
    dlg->Close(true);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"dlg:6", "dlg:6", "dlg:7", "dlg:9"}));
    // A dialog shown at load ignores Open until it has been closed once.
    g_GuiManager.Reset();
    // The log is separate from the manager and would still hold the entries of the first dialog.
    EventLog().clear();
    CXDialog* shown = LoadDialog("<visible>1</visible>", "shown");
    EXPECT_EQ(shown->state, DIALOG_OPEN_FROM_LOAD);
    EXPECT_EQ(GetTopDialog(), shown);
    shown->Open();
    EXPECT_TRUE(EventLog().empty());
    // Closing takes the dialog out of its loaded-open state, which is what lets the next Open
    // work. Passing false makes it a cancel: 8 instead of 7, followed by 9.
    shown->Close(false);
    shown->Open();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"shown:8", "shown:9", "shown:6"}));
}

TEST_F(Dialogs, ButtonsAndEnterCloseInTheirEventOrder) {
    struct Case {
        const char* what;
        bool okShown;
        bool useEnter;
        float clickX; // 0: no click
        std::vector<std::string> events;
        std::vector<std::string> sounds;
    };
    // A click on a button adds the button's own sound, and it comes before the closing sound.
    // Enter closes the dialog without pressing the button, so that sound is absent.
    const std::vector<std::string> clicked = {"splash_apear", "button_click", "splash_disapear"};
    const std::vector<std::string> typed = {"splash_apear", "splash_disapear"};
    // Enter counts as OK only while the OK button is visible. With the button hidden, the same key
    // closes the dialog as a cancel and fires 8.
    const std::vector<Case> cases = {
        {"OK button", true, false, 130, {"dlg:6", "dlg:7", "dlg:9"}, clicked},
        {"cancel button", true, false, 180, {"dlg:6", "dlg:8", "dlg:9"}, clicked},
        {"Enter with OK shown", true, true, 0, {"dlg:6", "dlg:7", "dlg:9"}, typed},
        {"Enter with OK hidden", false, true, 0, {"dlg:6", "dlg:8", "dlg:9"}, typed},
    };
    for (const Case& c : cases) {
        g_GuiManager.Reset();
        // Listeners are keyed by source pointer, and a new dialog may be allocated at the address
        // of an old one, so the registry is emptied along with the manager.
        g_GuiEventRegistry.ClearAll();
        EventLog().clear();
        ClearMedia();
        game.notes.clear();
        CXDialog* dlg = LoadDialog("");
        ASSERT_NE(dlg, nullptr) << c.what;
        dlg->Open();
        dlg->FindChildById(1)->SetVisible(c.okShown);
        Frame();
        if (c.useEnter) {
            // 13 is the Enter character. The key is only queued here; the following frame delivers
            // it.
            Key(13, 13);
            Frame();
        } else {
            ClickAt(c.clickX, 170);
        }
        EXPECT_EQ(EventLog(), c.events) << c.what;
        EXPECT_FALSE(dlg->visible) << c.what;
        EXPECT_EQ(GetTopDialog(), nullptr) << c.what;
        EXPECT_EQ(Sounds(), c.sounds) << c.what;
        // The opening note comes first in the list, so the closing one is read from the back.
        EXPECT_EQ(game.notes.back(), "closed:u_dlg") << c.what;
    }
}

TEST_F(Dialogs, EnterClosesOnlyTheDialogWithTheFocus) {
    CXDialog* dlg = LoadDialog("");
    dlg->Open();
    Frame();
    dlg->ClearFocus();
    // With the focus on the OK button, even a direct call to the dialog's OnChar must do nothing:
    // the dialog itself has to hold the focus.
    g_GuiManager.focus = Find("dlg")->FindChildById(1);
    dlg->OnChar(13);
    EXPECT_TRUE(dlg->visible);
    dlg->SetFocus();
    // 27 is Escape, which leaves the dialog open even when it has the focus.
    dlg->OnChar(27);
    EXPECT_TRUE(dlg->visible);
    dlg->OnChar(13);
    EXPECT_FALSE(dlg->visible);
}

TEST_F(Dialogs, SoundsDependOnTheDialogAndTheShellFlag) {
    // From here on, a layout naming this class builds a CQuietDialog, which is how the last row
    // gets its override.
    RegisterGuiClass("CPromtDialog", &MakeQuiet);
    struct Case {
        const char* name;
        const char* className;
        bool dialogSound;
        std::vector<std::string> sounds;
    };
    // Opening and closing sounds are dropped independently. The names hint_splash and
    // dialog_dialogs lose only the closing sound, while a cleared shell flag or the PlaysOpenSound
    // override loses only the opening one.
    const std::vector<Case> cases = {
        {"plain", nullptr, true, {"splash_apear", "splash_disapear"}},
        {"hint_splash", nullptr, true, {"splash_apear"}},
        {"dialog_dialogs", nullptr, true, {"splash_apear"}},
        {"loading", nullptr, false, {"splash_disapear"}},
        {"quiet", "CPromtDialog", true, {"splash_disapear"}},
    };
    for (const Case& c : cases) {
        g_GuiManager.Reset();
        ClearMedia();
        g_GuiFrame.dialogSound = c.dialogSound;
        CXDialog* dlg = LoadDialog("", c.name, c.className);
        ASSERT_NE(dlg, nullptr) << c.name;
        dlg->Open();
        // No effect is set in these layouts, so the dialog can be closed right after opening,
        // without frames in between.
        dlg->Close(true);
        EXPECT_EQ(Sounds(), c.sounds) << c.name;
    }
}

TEST_F(Dialogs, NoDialogOpensOverTheSubSubLocationDialog) {
    WriteFile("gui.res", SpriteScript());
    ASSERT_TRUE(
        LoadLayout(Ctrls(Ctrl("<type>Dialog</type><name>subsublocation_dlg</name><visible>0</visible>") +
                         Ctrl("<type>Dialog</type><name>other</name><visible>0</visible>"))));
    FindAs<CXDialog>("subsublocation_dlg")->Open();
    // The refusal depends on the name of the dialog already open: this call neither shows the
    // other dialog nor changes which one is on top.
    FindAs<CXDialog>("other")->Open();
    EXPECT_EQ(GetTopDialog(), Find("subsublocation_dlg"));
    EXPECT_FALSE(Find("other")->visible);
}

// A click made while a dialog is open is the dialog's (its button's when one took it) from its press to the
// frame after its release, also when it closed the dialog in the frame it was made: the room under it never
// sees it as free. Under the sub-location view the click stays free for the room.
TEST_F(Dialogs, AClickOnAnOpenDialogIsItsOwnUntilTheFrameAfterItsRelease) {
    struct Case {
        const char* what;
        const char* name;
        float x; // on the OK button (130), on the background (180, 120)
        float y;
        bool tap; // pressed and released within one frame, else held for two frames
        EClickOwner owner;
        // A button is reported by its unique name, which the layout leaves unset and the loop
        // fills in. A dialog is reported by its plain name, so "dlg" is expected and not "u_dlg".
        const char* takenBy;
        bool closes;
    };
    const Case cases[] = {
        {"a tap on OK", "dlg", 130, 170, true, EClickOwner::Widget, "u_ok", true},
        {"a held press on OK", "dlg", 130, 170, false, EClickOwner::Widget, "u_ok", true},
        {"a tap on the background", "dlg", 180, 120, true, EClickOwner::Dialog, "dlg", false},
        {"a held press on the background", "dlg", 180, 120, false, EClickOwner::Dialog, "dlg", false},
        {"a press on the sub-location view", "subsublocation_dlg", 180, 120, false, EClickOwner::None, "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        CXDialog* dlg = LoadDialog("", c.name);
        ASSERT_NE(dlg, nullptr);
        dlg->FindChildById(1)->uniqueName = "u_ok";
        dlg->Open();
        MoveMouse(c.x, c.y);
        Frame();
        // The pointer is in place and one frame has run before the press, so an owner found later
        // can only come from this click.
        ASSERT_TRUE(input.click.Free());
        Button(true);
        // Releasing before the frame runs puts press and release into the same frame, so the owner
        // must be set although the button is already up.
        if (c.tap)
            Button(false);
        Frame();
        if (!c.tap) {
            EXPECT_EQ(input.click.Owner(), c.owner) << "pressed";
            // A held press is checked in the frame of the press, while held, and in the frame of
            // the release; the owner must be the same in all three.
            Frame();
            EXPECT_EQ(input.click.Owner(), c.owner) << "held";
            Button(false);
            Frame();
        }
        EXPECT_EQ(input.click.Owner(), c.owner) << "released";
        EXPECT_EQ(input.click.TakenBy(), c.takenBy);
        EXPECT_EQ(GetTopDialog() == nullptr, c.closes);
        Frame();
        EXPECT_TRUE(input.click.Free()) << "the frame after the release";
    }
}

TEST_F(Dialogs, ContainsPointUsesTheBackgroundSizeWithBothEdgesInside) {
    CXDialog* dlg = LoadDialog("");
    struct Case {
        float x, y;
        bool inside;
    };
    // The fraction is dropped before comparing. From 100 with a width of 100, the last column
    // inside is 200, so 200.9 counts as 200 and is inside, 201 is outside, and 99.5 counts as 99
    // and is outside on the left.
    const Case cases[] = {{100, 100, true},  {200, 180, true},  {200.9f, 180.9f, true},
                          {201, 150, false}, {150, 181, false}, {99.5f, 150, false}};
    for (const Case& c : cases)
        EXPECT_EQ(dlg->ContainsPoint(qelVector(c.x, c.y)), c.inside) << c.x << "," << c.y;
    TGuiRect rect;
    dlg->GetBackgroundRect(&rect);
    EXPECT_EQ(rect.width, 100);
    EXPECT_EQ(rect.height, 80);
}

TEST_F(Dialogs, ParticlesStartAtFullZoomStopWhenTheirTimeIsUpAndCopiesOwnTheirEmitters) {
    // The effect has to be declared before the load, since the dialog makes its emitters while
    // loading: a density of 2 gives two.
    DeclareEffects({"stars"});
    CXDialog* dlg = LoadDialog("<effect_active>0.2</effect_active><particle>stars</particle>"
                               "<density_particle>2</density_particle>");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->emitters.size(), 2u);
    EXPECT_FALSE(dlg->zoomEffect); // "0.2" read as an integer is 0: particles only
    // The zoom is switched on by hand because the test needs emitters that wait for full zoom.
    dlg->zoomEffect = true;
    for (int handle : dlg->emitters)
        EXPECT_EQ(GuiEffects::State(handle), MAGIC_STATE_STOP) << "made, not started before the zoom";
    dlg->Open();
    // States are sampled each frame and collected, since an emitter seen running may have stopped
    // again by the end. The zoom uses about 48 of the 90 frames, leaving the rest for the emitters
    // to start and stop.
    std::set<int> started;
    for (int i = 0; i < 90; ++i) {
        Frame(0.01f);
        for (int handle : dlg->emitters)
            if (GuiEffects::State(handle) == MAGIC_STATE_UPDATE)
                started.insert(handle);
    }
    EXPECT_EQ(started.size(), 2u);
    for (int handle : dlg->emitters)
        EXPECT_NE(GuiEffects::State(handle), MAGIC_STATE_UPDATE) << "stopped when their time was up";
    EXPECT_GE(effects.ParticlesDrawn(), 2);

    CBaseGui* copy = nullptr;
    dlg->CloneDialog("copy", &copy);
    ASSERT_NE(copy, nullptr);
    auto* copyDialog = static_cast<CXDialog*>(copy);
    EXPECT_EQ(copy->name, "copy");
    ASSERT_EQ(copyDialog->emitters.size(), 2u);
    // Every handle of the copy must be new. A shared handle would be destroyed twice, once by each
    // dialog.
    for (int handle : copyDialog->emitters)
        EXPECT_EQ(std::count(dlg->emitters.begin(), dlg->emitters.end(), handle), 0);
    EXPECT_NE(copy->GetChildInterface(), dlg->GetChildInterface());
    ASSERT_NE(copy->GetChildInterface(), nullptr);
    EXPECT_TRUE(copy->GetChildInterface()->sharesResources);
    EXPECT_EQ(effects.LiveEmitters(), 4);
    // The handles are saved outside the dialogs because they are checked after the dialogs holding
    // them are gone.
    const std::vector<int> own = dlg->emitters;
    const std::vector<int> copied = copyDialog->emitters;
    // The clone belongs to the caller, so the test deletes it itself; the original is left to the
    // manager's reset below.
    delete copy;
    // Each dialog destroys its own emitters and no other.
    for (int handle : copied)
        EXPECT_FALSE(GuiEffects::Alive(handle));
    for (int handle : own)
        EXPECT_TRUE(GuiEffects::Alive(handle)) << "the copy leaves the original's emitters alone";
    EXPECT_EQ(effects.LiveEmitters(), 2);
    g_GuiManager.Reset();
    for (int handle : own)
        EXPECT_FALSE(GuiEffects::Alive(handle));
    EXPECT_EQ(effects.LiveEmitters(), 0);
}

TEST_F(Dialogs, TheTooltipStretchesItsMiddleToItsTextsWithoutEventsOrSounds) {
    WriteFile("gui.res", SpriteScript());
    // The parts carry no ids and are told apart by name. The y of each rich text, 15 for the
    // description and 5 for the extra text, is part of the heights expected below.
    const std::string tip = WriteFile(
        "tip.xml",
        Layout(
            Ctrls(Ctrl("<type>BackGround</type><name>up</name><width>100</width><height>12</height>"
                       "<sprites><spt>a</spt></sprites>") +
                  Ctrl("<type>BackGround</type><name>middle</name><width>100</width><height>5</height>"
                       "<sprites><spt>b</spt></sprites>") +
                  Ctrl("<type>BackGround</type><name>down</name><width>100</width><height>12</height>"
                       "<sprites><spt>c</spt></sprites>") +
                  Ctrl("<type>Text</type><name>title_text</name><font_name>main</font_name>") +
                  Ctrl("<type>RichText</type><name>desc_text</name><pos x=\"0\" y=\"15\"/><width>80</width>"
                       "<height>200</height><font_name>main</font_name>") +
                  Ctrl("<type>RichText</type><name>extra_text</name><pos x=\"0\" y=\"5\"/><width>80</width>"
                       "<height>200</height><font_name>main</font_name>"))));
    ASSERT_TRUE(LoadLayout(Ctrls(Ctrl("<class_name>CToolTip</class_name><type>Dialog</type><name>tip</name>"
                                      "<visible>0</visible><ext_path>" +
                                      tip + "</ext_path>"))));
    auto* tooltip = FindAs<CToolTip>("tip");
    ASSERT_NE(tooltip, nullptr);
    Listen(tooltip, {6, 7, 8, 9});
    // Drops whatever the load recorded, so the empty sound list at the end speaks for opening and
    // closing only.
    ClearMedia();
    tooltip->Open();
    tooltip->SetTitle(L"Title");
    // Ten characters of 8 pixels a line: three lines of 10 pixels.
    tooltip->SetDescription(L"aaaa bbbb cccc dddd eeee ffff");
    EXPECT_EQ(tooltip->descText->wrapped.size(), 3u);
    // The height is the text's y offset plus 10 for each line. The title, set before, adds
    // nothing.
    EXPECT_FLOAT_EQ(tooltip->middleHeight, 15.0f + 30.0f);
    // Two words of four letters and a space take 9 of the 10 characters, so a third word wraps.
    // Eight words make four lines.
    tooltip->SetDescription(L"aaaa bbbb cccc dddd eeee ffff gggg hhhh");
    EXPECT_FLOAT_EQ(tooltip->middleHeight, 15.0f + 40.0f);
    // The height above is known as soon as the text is set, while the parts are read after a frame
    // has laid them out: the middle starts under the 12 pixel top, and the bottom at 12 + 55 = 67.
    Frame();
    EXPECT_EQ(tooltip->middlePart->rect.height, 55);
    EXPECT_EQ(tooltip->middlePart->position, qelVector(0, 12));
    EXPECT_EQ(tooltip->bottomPart->position, qelVector(0, 12 + 55));
    tooltip->SetExtraText(L"x");
    // The extra text replaces the description in the height instead of adding to it: one line
    // gives 5 + 10 = 15, down from 55.
    EXPECT_FLOAT_EQ(tooltip->middleHeight, 5.0f + 10.0f);
    tooltip->Close(true);
    EXPECT_FALSE(tooltip->visible);
    EXPECT_TRUE(EventLog().empty());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(dynamic_cast<CText*>(tooltip->titleText)->text, L"Title");
}
