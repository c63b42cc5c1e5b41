// A match-3 board wider than the screen in the running program (the level "Dead ends" of
// tools/match3gen/match3gen.py): the left button held on the right edge arrow scrolls the view; let go,
// the view comes to rest on the cell grid, so the board's cells stand a whole number of cells to the left
// of where they stood before.
#include "fixtures/followed_run.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// From a new profile onto the location map and the level's spot; the tick of the card that introduces
// classic play.
const char* const kOpening = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                             "560 click 803 606\n830 click 600 146\n";
const int kBoardShown = 900;
// The board's cells are 56 across; a part of it that nothing else is drawn over before or after the
// scroll: columns 2 to 4 of rows 1 and 2.
const int kCell = 56;
const int kPartLeft = 288 + 2 * kCell, kPartTop = 120 + kCell, kPartWidth = 3 * kCell,
          kPartHeight = 2 * kCell;

// The part of the shot at (left, top) as a picture.
qelimage::Image Crop(const TScreenshot& shot, int left, int top, int width, int height) {
    qelimage::Image picture;
    picture.info.width = width;
    picture.info.height = height;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            int r = 0, g = 0, b = 0;
            shot.Pixel(x, y, &r, &g, &b);
            picture.pixels.push_back(0xFF000000u | (static_cast<uint32_t>(r) << 16) |
                                     (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b));
        }
    return picture;
}

class Match3ScrollSnapRun : public FollowedRunTest {};

TEST_F(Match3ScrollSnapRun, AScrolledBoardComesToRestOnItsCellGrid) {
    ASSERT_TRUE(Start(kOpening, "QEL_MAX_FRAMES=20000")) << output;
    ASSERT_NE(WaitForFrame(kBoardShown), -1) << output;
    const TScreenshot before = ShotNow();
    const qelimage::Image part = Crop(before, kPartLeft, kPartTop, kPartWidth, kPartHeight);
    // The left button held on the right edge arrow for a few frames, then let go; the view coasts and
    // comes to rest.
    ASSERT_NE(Send("+2 down 1000 362\n+8 up 1000 362\n+120 wait\n"), -1) << output;
    const TScreenshot after = ShotNow();
    // Where the part now stands: the view moved to the right by a whole number of cells, so the part is
    // seen that many cells to the left and nowhere else.
    std::vector<int> shifts;
    for (int cells = 0; cells <= 5; ++cells)
        if (ShowsImage(after, part, "the board's part", static_cast<float>(kPartLeft - cells * kCell),
                       static_cast<float>(kPartTop)))
            shifts.push_back(cells);
    ASSERT_EQ(shifts.size(), 1u) << "the board on its cell grid after the scroll";
    EXPECT_GE(shifts[0], 1) << "the view scrolled";
    EXPECT_EQ(Finish(), 0) << output;
}

} // namespace
