// A widget that belongs to one kind of game, as a player meets it: in a copy of the demo data, the dock's
// Shop button is given the game type of the pair game (7). In the room of the two desks, whose game is a
// plain hidden-object search (type 0), it is hidden and does not answer a press where it stood, while the
// dock's other buttons stay.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The room's spot on the location map (64 x 64 at 917, 676) and the hidden-object card's button.
const int kSpot[2] = {917 + 32, 676 + 32};
const int kCardOk[2] = {600, 146};
// The dock's Shop button (56 x 56 at 784, 592) with its caption, and the Lab button beside it.
const int kShop[2] = {812, 620};
const TTextBox kShopCaption(786, 624, 52, 22);
const TTextBox kLabCaption(846, 624, 52, 22);
// The sign over the desk (248 x 68 at 352, 296) with its owner's name.
const TTextBox kSign(356, 300, 240, 60);

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

class WidgetGameTypeRun : public GameRunTest {};

TEST_F(WidgetGameTypeRun, AWidgetOfAnotherGameTypeIsHiddenAndDeafDuringPlay) {
    const fs::path main = UseProgramCopy() / "Gui" / "Hiding" / "main.xml";
    ASSERT_TRUE(ReplaceInFile(main, "<ctrl><name>shop_btn</name><type>Button</type>",
                              "<ctrl><name>shop_btn</name><type>Button</type><game_type>7</game_type>"))
        << "the demo's adventure layout no longer holds the Shop button";
    // Mira's desk from the map; a press where the Shop button stands in the demo.
    const std::string script =
        std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) + Click(780, kShop);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=760,820 QEL_MAX_FRAMES=840"), 0) << output;

    const int mira = TraceFrame("playing 68 0 player 0");
    ASSERT_GE(mira, 560) << output;
    ASSERT_LE(mira, 720) << output;
    EXPECT_EQ(TraceFrame("dialog shop_dialog"), -1) << "the hidden Shop button answered\n" << output;

    const TScreenshot room = Shot(760), pressed = Shot(820);
    EXPECT_TRUE(ShowsText(room, kSign, {"Mira's desk"}));
    EXPECT_FALSE(ShowsText(room, kShopCaption, {"Shop"}));
    EXPECT_TRUE(ShowsText(room, kLabCaption, {"Lab"}));
    EXPECT_FALSE(ShowsText(pressed, kShopCaption, {"Shop"}));
    EXPECT_TRUE(ShowsText(pressed, kSign, {"Mira's desk"}));
}

} // namespace
