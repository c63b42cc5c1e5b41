// Layouts whose second state copies widgets, as the loader meets them: in a copy of the demo data, the
// adventure layer's controls become state 0, and state 1 starts from them and re-declares the toolbar
// panel, the match-3 board's tool strip and the settings dialog; the toolbar's layout gets a state 1 that
// re-declares its list of objects to find and its inventory strip; the settings dialog's own layout one that
// re-declares a volume slider. The loader makes each re-declared widget as a copy of the inherited one (a
// dialog, which has no copy of its own, stays as inherited). Nothing switches these layouts' states, so the
// player keeps seeing state 0: the room of the two desks plays as on the demo's layouts, the settings open
// with their sliders from the in-game menu, and every copy is freed once at shutdown. (The layouts that do
// follow the current player, the right menu and the toolbar's list, inventory and description panels, have
// their second state in the demo itself: tests/app/gui_states_e2e_test.cpp.)
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The room's spot on the location map (64 x 64 at 917, 676) and the hidden-object card's button.
const int kSpot[2] = {917 + 32, 676 + 32};
const int kCardOk[2] = {600, 146};
// Theo's button on the right menu, beside Mira's.
const int kTheo[2] = {932, 36};
// The toolbar's list panel (640 x 96 at 140, 664), its rows, and Theo's picture of it.
const TTextBox kListRows(150, 664, 200, 90);
const char* const kTheosPanel = "Data/Gui/Hiding/Pictures/toolbar_back_theo.png";
// The settings dialog's title and the captions of its first three sliders.
const TTextBox kSettingsTitle(312, 150, 400, 50);
const TTextBox kSettingsSliders(212, 190, 300, 200);
// The in-game menu's Settings button.
const int kMenuSettings[2] = {592, 304};
// The sign over the desk (248 x 68 at 352, 296) with its owner's name.
const TTextBox kSign(356, 300, 240, 60);

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

class WidgetCopiesRun : public GameRunTest {
protected:
    // Wraps the file's controls into state 0 and adds state 1, inheriting them, with the given controls.
    static void GiveASecondState(const fs::path& file, const std::string& secondStateControls) {
        std::string text = ReadTextFile(file);
        const size_t open = text.find("<ctrls>");
        const size_t close = text.rfind("</ctrls>");
        ASSERT_NE(open, std::string::npos) << file;
        ASSERT_NE(close, std::string::npos) << file;
        const std::string second =
            "<state id=\"1\" inherit_from_id=\"0\"><ctrls>" + secondStateControls + "</ctrls></state>";
        text.insert(close + 8, "</state>" + second + "</states>");
        text.insert(open, "<states><state id=\"0\">");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    static void ExpectNamed(const fs::path& file, const std::string& entry) {
        EXPECT_NE(ReadTextFile(file).find(entry), std::string::npos) << file << " no longer holds " << entry;
    }

    void CopyTheAdventureWidgets(const fs::path& data) {
        const fs::path hiding = data / "Gui" / "Hiding";
        ExpectNamed(hiding / "main.xml", "<ctrl><name>toolbar_panel</name><class_name>CToolbarPanel<");
        ExpectNamed(hiding / "main.xml", "<ctrl><name>inventory</name><class_name>CStaticInventory<");
        ExpectNamed(hiding / "main.xml", "<ctrl><name>setting_dialog</name><class_name>CSettingDialog<");
        ExpectNamed(hiding / "toolbar.xml", "<ctrl><name>list_game</name><type>ListBox<");
        ExpectNamed(hiding / "toolbar.xml", "<ctrl><name>inventory</name><class_name>CInventory<");
        ExpectNamed(data / "Gui" / "Menu" / "setting_dialog.xml", "<type>StatusCheck<");
        if (HasFailure())
            return;
        GiveASecondState(hiding / "main.xml",
                         "<ctrl><name>toolbar_panel</name><pos x=\"0\" y=\"8\"/></ctrl>"
                         "<ctrl><name>inventory</name><pos x=\"0\" y=\"8\"/></ctrl>"
                         "<ctrl><name>setting_dialog</name><pos x=\"0\" y=\"8\"/></ctrl>");
        GiveASecondState(data / "Gui" / "Menu" / "setting_dialog.xml",
                         "<ctrl><name>sound_effects_status_check</name><pos x=\"0\" y=\"8\"/></ctrl>");
        GiveASecondState(hiding / "toolbar.xml",
                         "<ctrl><name>list_game</name><pos x=\"140\" y=\"672\"/></ctrl>"
                         "<ctrl><name>inventory</name><pos x=\"140\" y=\"672\"/></ctrl>");
    }
};

TEST_F(WidgetCopiesRun, CopiedWidgetsOfASecondStateLeaveTheShownStatePlayingAndAreFreedOnce) {
    CopyTheAdventureWidgets(UseProgramCopy());
    if (HasFatalFailure() || HasFailure())
        return;
    // Mira's desk from the map; the in-game menu's settings, closed again; then Theo's button.
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                               "780 key Escape\n" + Click(820, kMenuSettings) + "880 key Escape\n" +
                               Click(920, kTheo);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=760,860,980 QEL_MAX_FRAMES=1000"), 0) << output;

    const int mira = TraceFrame("playing 68 0 player 0");
    ASSERT_GE(mira, 560) << output;
    ASSERT_LE(mira, 720) << output;
    const int settings = TraceFrame("dialog setting_dialog");
    EXPECT_GT(settings, 820) << output;
    EXPECT_LE(settings, 830) << output;
    const int theo = TraceFrame("playing 68 1 player 1");
    ASSERT_GT(theo, 920) << output;
    EXPECT_LE(theo, 950) << output;

    const TScreenshot miras = Shot(760), settingsShot = Shot(860), theos = Shot(980);
    EXPECT_TRUE(ShowsText(miras, kSign, {"Mira's desk"}));
    EXPECT_TRUE(ShowsText(theos, kSign, {"Theo's desk"}));
    // Each player's objects to find on the list panel; Theo's look, which the copied layouts leave as the
    // demo has it, shows his own panel.
    EXPECT_TRUE(ShowsText(miras, kListRows, {"Ribbon", "Pencil"}));
    EXPECT_TRUE(ShowsText(theos, kListRows, {"Kite", "Ball"}));
    EXPECT_FALSE(ShowsDemoPicture(miras, kTheosPanel, 140, 664));
    EXPECT_TRUE(ShowsDemoPicture(theos, kTheosPanel, 140, 664));
    EXPECT_TRUE(ShowsText(settingsShot, kSettingsTitle, {"Settings"}));
    EXPECT_TRUE(ShowsText(settingsShot, kSettingsSliders, {"Music", "Sounds", "Effects"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
