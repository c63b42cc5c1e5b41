// A scene's list of animations and movies, in the real program on the demo data: the main menu's list holds
// an animation, the green chip, and a looping scripted movie, the music box; the player sees each where its
// entry puts it, and neither where the other's entry stands. The movie's own layers of an animation and of
// a particle effect play where the movie puts them.
#include "fixtures/game_run.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SceneAnimationListRun : public GameRunTest {};

// The chip's picture, the first of the green chip's row on the chips' page, drawn about its middle.
qelimage::Image PlainGreenChip() {
    const qelimage::Image page = ReadDemoPicture("Data/Maps/Demo/Match3/Pictures/chips.png");
    qelimage::Image chip;
    constexpr int size = 52, row = 54;
    if (page.info.width < size || page.info.height < row + size)
        return chip;
    chip.info = page.info;
    chip.info.width = size;
    chip.info.height = size;
    chip.pixels.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            chip.pixels[static_cast<size_t>(y) * size + x] =
                page.pixels[static_cast<size_t>(row + y) * page.info.width + x];
    return chip;
}

// The movie (its music box drawn with its top left corner at the entry's place) and the chip (its middle at
// the entry's place), both over the menu's empty sky at its left.
constexpr int kBoxX = 60, kBoxY = 420, kChipX = 120, kChipY = 200;

TEST_F(SceneAnimationListRun, TheMenusListDrawsEachAnimationAndMovieWhereItsEntryPutsIt) {
    // The menu begins at frame 410 and its first player's name is asked for; the shots are taken after the
    // name is given, the second past the movie's two seconds (it starts again).
    ASSERT_EQ(Run(Script("430 click 512 366\n440 text Anna\n450 click 437 462\n") +
                  "QEL_MAX_FRAMES=620 QEL_SCREENSHOTS=480,610"),
              0)
        << output;
    ASSERT_EQ(TraceFrame("dialog none"), 453) << output;
    const qelimage::Image chip = PlainGreenChip();
    for (int frame : {480, 610}) {
        const TScreenshot shot = Shot(frame);
        EXPECT_TRUE(ShowsImage(shot, chip, "the chip", kChipX - 26.0f, kChipY - 26.0f)) << "frame " << frame;
        EXPECT_TRUE(ShowsDemoPicture(shot, "Data/Maps/Demo/Actions/Pictures/ac_music_box.png", kBoxX, kBoxY))
            << "frame " << frame;
        // Each where its own entry stands, not where the other's does.
        EXPECT_FALSE(ShowsImage(shot, chip, "the chip", kBoxX - 26.0f, kBoxY - 26.0f)) << "frame " << frame;
        EXPECT_FALSE(
            ShowsDemoPicture(shot, "Data/Maps/Demo/Actions/Pictures/ac_music_box.png", kChipX, kChipY))
            << "frame " << frame;
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The pixels of a box of the shot that are nearly white.
int NearWhitePixels(const TScreenshot& shot, int left, int top, int width, int height) {
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            int r = 0, g = 0, b = 0;
            count += shot.Pixel(x, y, &r, &g, &b) && r >= 200 && g >= 200 && b >= 170;
        }
    return count;
}

// A scripted movie's layers of an animation and of a particle effect: the menu's music box movie holds a
// layer that plays the green chip beside the box and one that starts the laboratory's glow above it; the
// menu's list places the movie.
constexpr int kChipInMovieX = 150, kChipInMovieY = 40, kGlowInMovieX = 40, kGlowInMovieY = -40;

TEST_F(SceneAnimationListRun, AMoviesAnimationAndEffectLayersPlayWhereTheMoviePutsThem) {
    ASSERT_EQ(Run(Script("430 click 512 366\n440 text Anna\n450 click 437 462\n") +
                  "QEL_MAX_FRAMES=620 QEL_SCREENSHOTS=480,610"),
              0)
        << output;
    const qelimage::Image chip = PlainGreenChip();
    const int glowX = kBoxX + kGlowInMovieX, glowY = kBoxY + kGlowInMovieY;
    for (int frame : {480, 610}) {
        const TScreenshot shot = Shot(frame);
        EXPECT_TRUE(ShowsImage(shot, chip, "the movie's chip", kBoxX + kChipInMovieX - 26.0f,
                               kBoxY + kChipInMovieY - 26.0f))
            << "frame " << frame;
        // The glow's light over the dark sky at the emitter, and none in the sky left of it (the menu's own
        // sun rises to its right).
        const int atGlow = NearWhitePixels(shot, glowX - 24, glowY - 30, 48, 48);
        EXPECT_GE(atGlow, 40) << "frame " << frame;
        EXPECT_LE(atGlow, 48 * 48 * 3 / 4) << "frame " << frame;
        EXPECT_EQ(NearWhitePixels(shot, glowX - 90, glowY - 30, 48, 48), 0) << "frame " << frame;
    }
}

} // namespace
