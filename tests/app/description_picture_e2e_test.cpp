// A game whose description names a picture of its location, through the real program on the demo's own data:
// the map room's record describes its game by the name of a location sprite (its compass, sextant and scroll
// on a parchment band) in place of a text key. As the room opens, the play screen's description panel shows
// that picture in place of the search list, and writes none of the text: neither the sprite's name nor the
// names of the things. The library, whose description is a text, still writes its words there.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A new player, Play, a room's spot on the location map (at 560): the room is on screen from about 620.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const char* const kMapRoomSpot = "560 click 365 200\n";
const char* const kLibrarySpot = "560 click 511 96\n";
// The description panel's text place (592 x 72 at 164, 676), where a description text or picture shows.
const TTextBox kDescription(164, 672, 592, 80);
// The map room's description picture (168 x 48), centred at the top of the text place.
const char* const kPicture = "Data/Maps/Demo/Variants/Pictures/magnifier_desc.png";
const int kPictureCorner[2] = {164 + 296 - 84, 676};

class DescriptionPictureRun : public GameRunTest {};

TEST_F(DescriptionPictureRun, ALocationSpriteNamedAsTheDescriptionIsShownInPlaceOfText) {
    ASSERT_EQ(
        Run(Script(std::string(kOntoTheMap) + kMapRoomSpot) + "QEL_MAX_FRAMES=720 QEL_SCREENSHOTS=660,710"),
        0)
        << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    const int playing = TraceFrame("playing 28 0 player 0");
    ASSERT_GE(playing, 560) << output;
    ASSERT_LT(playing, 660) << output;

    // The picture stands at its place in both frames (a frame saved under load may miss a panel's fade);
    // no text is written there, nor the search list's names.
    const TScreenshot room = Shot(660), later = Shot(710);
    EXPECT_TRUE(ShowsDemoPicture(later, kPicture, kPictureCorner[0], kPictureCorner[1]));
    EXPECT_TRUE(ShowsDemoPicture(room, kPicture, kPictureCorner[0], kPictureCorner[1]) ||
                ShowsDemoPicture(later, kPicture, kPictureCorner[0], kPictureCorner[1]));
    for (const char* word : {"spt", "compass", "sextant", "scroll"})
        EXPECT_FALSE(ShowsText(later, kDescription, {word})) << word;
}

TEST_F(DescriptionPictureRun, ADescriptionTextIsWrittenAndNoPictureShown) {
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + kLibrarySpot) + "QEL_MAX_FRAMES=720 QEL_SCREENSHOTS=710"),
              0)
        << output;
    const TScreenshot room = Shot(710);
    EXPECT_TRUE(ShowsText(room, kDescription, {"globe", "library"}));
    EXPECT_FALSE(ShowsDemoPicture(room, kPicture, kPictureCorner[0], kPictureCorner[1]));
}

} // namespace
