// A layout with two states, as a player meets it: the demo's right menu (tools/guigen/play_screen_gui.py)
// declares Mira's look as state 0 and Theo's as state 1, which starts from Mira's and re-declares only the
// two player buttons, each at the other's place (Theo's look puts his own button first). In the room of the
// two desks (tools/twinsgen/twinsgen.py) a press on Theo's button switches the widgets to his state: the
// two buttons change places on screen and answer presses at their new places; a press on Mira's, now on
// the right, switches back, and the buttons are where they were. The toolbar's panel of things to find
// follows the player as well: Theo's look re-declares its background with his own blue panel, so his list
// shows over it, and Mira's look has her brown one back.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The room's spot on the location map (64 x 64 at 917, 676) and the hidden-object card's button.
const int kSpot[2] = {917 + 32, 676 + 32};
const int kCardOk[2] = {600, 146};
// The two places of the player buttons (56 x 56 at 844, 8 and 904, 8) and the line under each picture
// where its player's name shows.
const int kLeft[2] = {872, 36};
const int kRight[2] = {932, 36};
const TTextBox kLeftName(846, 40, 52, 20);
const TTextBox kRightName(906, 40, 52, 20);
// The sign over the desk (248 x 68 at 352, 296) with its owner's name.
const TTextBox kSign(356, 300, 240, 60);
// The toolbar's panel (640 x 96 at 140, 664), its rows of things to find, and Theo's picture of it.
const int kPanel[2] = {140, 664};
const TTextBox kListRows(150, 664, 200, 90);
const char* const kTheosPanel = "Data/Gui/Hiding/Pictures/toolbar_back_theo.png";

// The mean colour of the panel frame's top edge (three pixels high), right of the rows.
void FrameColour(const TScreenshot& shot, int rgb[3]) {
    const std::array<double, 3> mean = MeanColour(shot, TTextBox(kPanel[0] + 260, kPanel[1], 360, 3));
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<int>(mean[i]);
}

// Whether the panel's frame is drawn in the colour (within 30 in each channel).
bool FramedIn(const TScreenshot& shot, int r, int g, int b) {
    int rgb[3];
    FrameColour(shot, rgb);
    return std::abs(rgb[0] - r) <= 30 && std::abs(rgb[1] - g) <= 30 && std::abs(rgb[2] - b) <= 30;
}

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

class GuiStatesRun : public GameRunTest {};

TEST_F(GuiStatesRun, TheSecondPlayersLookSwapsThePlayerButtonsAndSwitchingBackRestoresThem) {
    // Mira's desk from the map; Theo's button on the right; then Mira's, which Theo's look put on the right.
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                               Click(780, kRight) + Click(940, kRight);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=760,920,1080 QEL_MAX_FRAMES=1100"), 0) << output;

    const int mira = TraceFrame("playing 68 0 player 0");
    ASSERT_GE(mira, 560) << output;
    ASSERT_LE(mira, 720) << output;
    // The press on the right at 780 was Theo's; the press on the right at 940, in Theo's look, was Mira's.
    const int theo = TraceFrame("playing 68 1 player 1");
    ASSERT_GT(theo, 780) << output;
    EXPECT_LE(theo, 810) << output;
    const int back = TraceFrame("playing 68 0 player 0", 1);
    ASSERT_GT(back, 940) << output;
    EXPECT_LE(back, 970) << output;
    EXPECT_EQ(output.find("misclick"), std::string::npos) << output;

    const TScreenshot first = Shot(760), theosDesk = Shot(920), again = Shot(1080);
    // Mira's look: Mira on the left, Theo on the right.
    EXPECT_TRUE(ShowsText(first, kSign, {"Mira's desk"}));
    EXPECT_TRUE(ShowsText(first, kLeftName, {"Mira"}));
    EXPECT_TRUE(ShowsText(first, kRightName, {"Theo"}));
    EXPECT_FALSE(ShowsText(first, kLeftName, {"Theo"}));
    // Theo's look: the two buttons have changed places.
    EXPECT_TRUE(ShowsText(theosDesk, kSign, {"Theo's desk"}));
    EXPECT_TRUE(ShowsText(theosDesk, kLeftName, {"Theo"}));
    EXPECT_TRUE(ShowsText(theosDesk, kRightName, {"Mira"}));
    EXPECT_FALSE(ShowsText(theosDesk, kLeftName, {"Mira"}));
    // Back to Mira: her look again.
    EXPECT_TRUE(ShowsText(again, kSign, {"Mira's desk"}));
    EXPECT_TRUE(ShowsText(again, kLeftName, {"Mira"}));
    EXPECT_TRUE(ShowsText(again, kRightName, {"Theo"}));
    EXPECT_FALSE(ShowsText(again, kLeftName, {"Theo"}));

    // The list panel: Mira's brown frame with her things, Theo's blue panel with his, then hers again.
    for (const TScreenshot* miras : {&first, &again}) {
        EXPECT_TRUE(FramedIn(*miras, 170, 140, 90)) << "Mira's brown frame";
        EXPECT_FALSE(ShowsDemoPicture(*miras, kTheosPanel, kPanel[0], kPanel[1]));
        EXPECT_TRUE(ShowsText(*miras, kListRows, {"Ribbon", "Pencil"}));
    }
    EXPECT_TRUE(FramedIn(theosDesk, 130, 170, 220)) << "Theo's blue frame";
    EXPECT_TRUE(ShowsDemoPicture(theosDesk, kTheosPanel, kPanel[0], kPanel[1]));
    EXPECT_TRUE(ShowsText(theosDesk, kListRows, {"Kite", "Ball"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
