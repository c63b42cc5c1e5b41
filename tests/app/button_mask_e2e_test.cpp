// A main-menu button with a mask picture of its own, as a player meets it: the main menu's buttons take a
// press where their picture is. On a copy of the demo data the Profiles button (220 x 44 at 402, 356) is given
// the small button picture (110 x 36) as its mask: a press on the button's right half, outside the mask, now
// opens nothing, while a press on its left half, inside the mask, opens the profiles dialog. The demo's own
// button opens the dialog from its right half.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first start's name dialog (field, a name, OK).
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
// Two points of the Profiles button: on its right half (outside the mask) and on its left (inside it).
const char* const kPressRight = "480 click 582 378\n";
const char* const kPressLeft = "520 click 452 378\n";
// The profiles dialog's caption ("Players", in the dialog at 312, 264).
const TTextBox kCaption(312, 274, 400, 28);

class ButtonMaskRun : public GameRunTest {
protected:
    void PressTheProfilesButton() {
        std::filesystem::remove_all(home / "data");
        std::filesystem::create_directories(home / "data");
        ASSERT_EQ(Run(Script(std::string(kNewPlayer) + kPressRight + kPressLeft) +
                      "QEL_SCREENSHOTS=510,550 QEL_MAX_FRAMES=560"),
                  0)
            << output;
    }
};

TEST_F(ButtonMaskRun, AMaskPictureDecidesWhereTheButtonTakesAPress) {
    const fs::path data = UseProgramCopy();
    // The demo's button: its right half opens the dialog.
    PressTheProfilesButton();
    if (HasFatalFailure())
        return;
    const int opened = TraceFrame("dialog profile_dialog");
    EXPECT_GE(opened, 480) << output;
    EXPECT_LE(opened, 490) << output;
    EXPECT_TRUE(ShowsText(Shot(510), kCaption, {"Players"}));

    // With the mask: the right half opens nothing, the left half opens the dialog.
    // (The mask follows the pictures in the layout: it is given to the pictures' tracks.)
    ASSERT_TRUE(ReplaceInFile(data / "Gui/Authorize/AuthorizeInterface.xml",
                              "<name>ch_profile</name><type>Button</type><subtype>box</subtype><pos x=\"402\" "
                              "y=\"356\"/><sprites><spt>spt_big_normal</spt><spt>spt_big_hover</spt><spt>"
                              "spt_big_pressed</spt><spt>spt_big_hover_pressed</spt><spt>spt_big_disabled</spt>"
                              "</sprites>",
                              "<name>ch_profile</name><type>Button</type><subtype>box</subtype><pos x=\"402\" "
                              "y=\"356\"/><sprites><spt>spt_big_normal</spt><spt>spt_big_hover</spt><spt>"
                              "spt_big_pressed</spt><spt>spt_big_hover_pressed</spt><spt>spt_big_disabled</spt>"
                              "</sprites><mask_sprite>spt_small_normal</mask_sprite>"));
    PressTheProfilesButton();
    if (HasFatalFailure())
        return;
    const int masked = TraceFrame("dialog profile_dialog");
    EXPECT_GE(masked, 520) << output;
    EXPECT_LE(masked, 530) << output;
    EXPECT_FALSE(ShowsText(Shot(510), kCaption, {"Players"}));
    EXPECT_TRUE(ShowsText(Shot(550), kCaption, {"Players"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

}  // namespace
