// A main-menu button with a mask picture of its own, as a player meets it: the main menu's buttons take a
// press where their picture is. On a copy of the demo data the Profiles button (220 x 44 at 402, 356) is
// given the small button picture (110 x 36) as its mask: a press on the button's right half, outside the
// mask, now opens nothing, while a press on its left half, inside the mask, opens the profiles dialog. The
// demo's own button opens the dialog from its right half. A button whose hover picture is smaller than its
// first one keeps its hover look while the pointer rests outside the smaller picture only when its layout
// asks for the first picture's test.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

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
    ASSERT_TRUE(
        ReplaceInFile(data / "Gui/Authorize/AuthorizeInterface.xml",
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

// A main-menu button whose pictures after the first are smaller than it: the Profiles button (220 x 44) with
// the small button's pictures (110 x 36) for its hover and pressed looks. The pointer rests on its right
// half, inside the first picture but outside the small ones. Without the flag that tests the first picture
// only, the hover look's own picture decides: the button leaves its hover look on the next frame and takes it
// again on the one after. With the flag the first picture decides, and the hover look stays.
TEST_F(ButtonMaskRun, TheFirstPictureTestKeepsTheHoverLookOverTheWholeButton) {
    const fs::path data = UseProgramCopy();
    const fs::path layout = data / "Gui/Authorize/AuthorizeInterface.xml";
    const std::string demo =
        "<name>ch_profile</name><type>Button</type><subtype>box</subtype><pos x=\"402\" "
        "y=\"356\"/><sprites><spt>spt_big_normal</spt><spt>spt_big_hover</spt><spt>"
        "spt_big_pressed</spt><spt>spt_big_hover_pressed</spt><spt>spt_big_disabled</spt>"
        "</sprites>";
    const std::string small =
        "<name>ch_profile</name><type>Button</type><subtype>box</subtype><pos x=\"402\" "
        "y=\"356\"/><sprites><spt>spt_big_normal</spt><spt>spt_small_hover</spt><spt>"
        "spt_small_pressed</spt><spt>spt_small_hover_pressed</spt><spt>spt_big_disabled</spt>"
        "</sprites>";
    const std::string normalPicture = "Data/Gui/Authorize/Pictures/big_normal.png";
    const std::string hoverPicture = "Data/Gui/Authorize/Pictures/small_hover.png";
    ASSERT_TRUE(ReplaceInFile(layout, demo, small));
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "with the flag" : "without the flag");
        if (flag) {
            ASSERT_TRUE(ReplaceInFile(layout, small, small + "<first_frame_test>1</first_frame_test>"));
        }
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
        ASSERT_EQ(Run(Script(std::string(kNewPlayer) + "470 move 582 378\n") +
                      "QEL_SCREENSHOTS=476,477 QEL_MAX_FRAMES=480"),
                  0)
            << output;
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
        const TScreenshot first = Shot(476), second = Shot(477);
        if (flag) {
            EXPECT_TRUE(ShowsDemoPicture(first, hoverPicture, 402, 356));
            EXPECT_TRUE(ShowsDemoPicture(second, hoverPicture, 402, 356));
        } else {
            // One frame in the hover look, the other in the first picture.
            const bool firstHovered = ShowsDemoPicture(first, hoverPicture, 402, 356);
            EXPECT_NE(firstHovered, static_cast<bool>(ShowsDemoPicture(second, hoverPicture, 402, 356)));
            EXPECT_TRUE(ShowsDemoPicture(firstHovered ? second : first, normalPicture, 402, 356));
        }
    }
}

} // namespace
