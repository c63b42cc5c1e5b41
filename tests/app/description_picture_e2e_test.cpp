// A game whose description names a picture of its location, through the real program: on a copy of the demo
// whose library describes its game by the name of a location sprite in place of a text key, the play
// screen's description panel shows that picture as the room opens, and none of the text.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A new player, Play, the library's spot on the map: the room is on screen from about frame 600.
const char* const kIntoTheLibrary = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                                    "470 click 512 322\n560 click 511 96\n";
// The description panel's text place (592 x 72 at 164, 676), where a description text or picture shows.
const TTextBox kDescription(164, 672, 592, 80);

class DescriptionPictureRun : public GameRunTest {};

TEST_F(DescriptionPictureRun, ALocationSpriteNamedAsTheDescriptionIsShownInPlaceOfText) {
    const std::filesystem::path data = UseProgramCopy();
    ASSERT_TRUE(ReplaceInFile(data / "Maps" / "Demo" / "main.xml",
                              "<game_desc_local>var_coincidence_desc</game_desc_local>",
                              "<game_desc_local>spt_demo_coin_icon</game_desc_local>"));
    ASSERT_EQ(Run(Script(kIntoTheLibrary) + "QEL_MAX_FRAMES=660 QEL_SCREENSHOTS=650"), 0) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // The coin's picture (40 x 40) stands centred at the top of the text place; no text is written there.
    const TScreenshot room = Shot(650);
    EXPECT_TRUE(ShowsDemoPicture(room, "Data/Maps/Demo/Pictures/coin_icon.png", 164 + 296 - 20, 676));
    EXPECT_FALSE(ShowsText(room, kDescription, {"spt"}));
    EXPECT_FALSE(ShowsText(room, kDescription, {"globe"}));
}

} // namespace
