// What the player of the play-through's last house run (tests/app/playthrough/starts/the_end) sees of what
// they hold, in the running program on the demo, after a restart: they hold the box of paints, so the
// attic shows the palette in the top right corner, with its brush and its two paints, beside the Pause
// button and not over it; and they hold the pantry's key, which the toolbar's strip shows in its first
// place once the Items button brings it up, although nothing has come into the strip since the start.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// The share of the picture's opaque pixels that the shot shows in their colour (each channel within the
// tolerance) with the picture's top left corner at (left, top); a picture of one colour is seen by it
// where a check of its light and dark parts cannot tell.
double ShareShown(const TScreenshot& shot, const qelimage::Image& picture, int left, int top, int tolerance) {
    int opaque = 0, seen = 0;
    for (int y = 1; y + 1 < picture.info.height; ++y)
        for (int x = 1; x + 1 < picture.info.width; ++x) {
            const uint32_t argb = picture.pixels[static_cast<size_t>(y) * picture.info.width + x];
            if ((argb >> 24) != 0xFF)
                continue;
            ++opaque;
            int r = 0, g = 0, b = 0;
            if (shot.Pixel(left + x, top + y, &r, &g, &b) &&
                std::abs(r - static_cast<int>((argb >> 16) & 0xFF)) <= tolerance &&
                std::abs(g - static_cast<int>((argb >> 8) & 0xFF)) <= tolerance &&
                std::abs(b - static_cast<int>(argb & 0xFF)) <= tolerance)
                ++seen;
        }
    return opaque > 40 ? static_cast<double>(seen) / opaque : 0.0;
}

TEST_F(PalettePlaceRun, TheHeldKeyShowsInTheStripAfterARestart) {
    const std::string script = std::string(kIntoTheAttic) + "880 click 812 740\n890 move 500 300\n";
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + std::to_string(kInTheAttic + 50) +
                  " QEL_MAX_FRAMES=" + std::to_string(kInTheAttic + 60)),
              0)
        << output;
    ASSERT_NE(output.find("inventory pantry_key 1"), std::string::npos) << output;
    const TScreenshot shot = Shot(kInTheAttic + 50);
    // The key (64 x 24) in the strip's first place (220, 684), named on the strip's line above it; one
    // place on, the strip's panel only.
    const qelimage::Image key = ReadDemoPicture("Data/Maps/Demo/Variants/Pictures/collect_pantry_key.png");
    EXPECT_GE(ShareShown(shot, key, 220, 684, 40), 0.8);
    EXPECT_LT(ShareShown(shot, key, 220 + 64 * 3, 684, 40), 0.2);
    EXPECT_TRUE(ShowsText(shot, TTextBox(200, 636, 240, 28), {"Pantry key"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
