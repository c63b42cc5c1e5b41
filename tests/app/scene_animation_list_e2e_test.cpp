// A scene's list of animations and movies, in the real program: the main menu's list (which the demo leaves
// out; the test's copy of the data gives it one) holds an animation, the green chip, and a looping scripted
// movie, the music box; the player sees each where its entry puts it.
#include "fixtures/game_run.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <fstream>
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
    const std::filesystem::path data = UseProgramCopy();
    std::ofstream(data / "Scripts" / "Scenes" / "AuthorizeAnim.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Animations>\n    <Objects size=\"2\">\n"
           "        <object><name>m3_green_plain</name><position><x>"
        << kChipX << "</x><y>" << kChipY
        << "</y></position><rotation>0</rotation><hide>0</hide><type>1</type></object>\n"
           "        <object><name>ac_music_notes</name><loop>1</loop><position><x>"
        << kBoxX << "</x><y>" << kBoxY
        << "</y></position><rotation>0</rotation><hide>0</hide><type>3</type></object>\n"
           "    </Objects>\n</Animations>\n";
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
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
