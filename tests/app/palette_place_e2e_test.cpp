// The play screen's palette in its small form, in the running program on the demo: the player of the
// play-through's last house run (tests/app/playthrough/starts/the_end) holds the box of paints, so the attic
// shows the palette in the top right corner, with its brush and its two paints, beside the Pause button and
// not over it.
#include "fixtures/game_run.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Play, Continue, the attic's spot and its title card; the pointer rests on the room.
const char* const kIntoTheAttic =
    "470 click 512 322\n490 click 387 471\n800 click 512 364\n846 click 512 364\n870 move 500 300\n";
constexpr int kInTheAttic = 940;
// The Pause button (56 x 56 at 964, 8) and the palette's paints in its small panel (120 x 44 at 836, 8):
// the red and the yellow pot, 18 x 18, 40 and 70 pixels in and 13 down.
const char* const kPausePicture = "Data/Gui/Hiding/Pictures/Hud/pause_normal.png";
const char* const kRedPicture = "Data/Gui/Palette/Pictures/red_mini.png";
const char* const kYellowPicture = "Data/Gui/Palette/Pictures/yellow_mini.png";
constexpr int kPanel[2] = {836, 8};

class PalettePlaceRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "the_end", home / "data", fs::copy_options::recursive);
    }
};

TEST_F(PalettePlaceRun, TheSmallPaletteStandsBesideThePauseButton) {
    ASSERT_EQ(Run(Script(kIntoTheAttic) + "QEL_SCREENSHOTS=" + std::to_string(kInTheAttic) +
                  " QEL_MAX_FRAMES=" + std::to_string(kInTheAttic + 10)),
              0)
        << output;
    ASSERT_NE(output.find("dialog title_game_dialog"), std::string::npos) << output;
    const TScreenshot shot = Shot(kInTheAttic);
    EXPECT_TRUE(ShowsDemoPicture(shot, kPausePicture, 964, 8));
    // The pots are small and of strong colours, which the screenshot's compression blurs most: a wider
    // tolerance, still with both their light and dark pixels to be found.
    EXPECT_TRUE(ShowsDemoPicture(shot, kRedPicture, kPanel[0] + 40, kPanel[1] + 13, 60));
    EXPECT_TRUE(ShowsDemoPicture(shot, kYellowPicture, kPanel[0] + 70, kPanel[1] + 13, 60));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
