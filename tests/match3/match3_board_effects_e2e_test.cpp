// The match-3 board's effects in the running program: on the lines level the divide arrow comes up under
// the board, holding Ctrl fades the chips out so the cells show and letting it go brings them back; on the
// gun level the gun stands under the bottom-row cell nearest the mouse; on the dead-ends level the edge
// arrows scroll the board's wide picture (tools/match3gen/match3gen.py).
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// From a new profile onto the location map.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The board: cells of 56 from the corner (288, 120), 8 x 8; the level spots, seven in a row from (41, 470),
// 146 apart, the rest in the row at y 574.
const int kCell = 56;
int CellX(int column) {
    return 288 + kCell * column + kCell / 2;
}
int CellY(int row) {
    return 120 + kCell * row + kCell / 2;
}
int SpotX(int level) {
    return 146 * (level % 7) + 41 + 32;
}
int SpotY(int level) {
    return (level < 7 ? 470 : 574) + 32;
}

std::string Line(int frame, const std::string& verb, int x, int y) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

struct TRgb {
    int r = 0, g = 0, b = 0;
};

class Match3EffectsRun : public GameRunTest {
protected:
    TRgb At(int frame, int x, int y) {
        TScreenshot shot;
        TRgb c;
        EXPECT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(frame) + ".jpg"), &shot))
            << frame;
        EXPECT_TRUE(shot.Pixel(x, y, &c.r, &c.g, &c.b)) << frame;
        return c;
    }
    // The frame of the first trace line of the game in play (phase 0); -1 when there is none.
    int FirstInPlay() const {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("match3 0 phase 0 ", 0) == 0)
                return std::atoi(line.c_str() + line.find(" (frame ") + 8);
        return -1;
    }
    static int Distance(const TRgb& a, const TRgb& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
};

TEST_F(Match3EffectsRun, TheDivideArrowShowsAndCtrlPeeksUnderTheChips) {
    // The level is in play by frame 760 (its chips have flown in); Ctrl is held from 1000 to 1080.
    const std::string lines = std::string(kOntoTheMap) + Line(560, "click", SpotX(3), SpotY(3)) +
                              Line(900, "move", 980, 60) + "1000 keydown ctrl\n1080 keyup ctrl\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1220 QEL_SCREENSHOTS=990,1070,1210"), 0) << output;
    const int playing = FirstInPlay();
    ASSERT_NE(playing, -1) << output;
    ASSERT_LT(playing, 900) << output;
    // A cell near the middle: its chip before, the bare cell while Ctrl is held, the chip again after.
    const int x = CellX(4), y = CellY(6);
    const TRgb cellTone{70, 78, 96};
    const TRgb before = At(990, x, y), peek = At(1070, x, y), after = At(1210, x, y);
    EXPECT_LT(Distance(peek, cellTone), 40) << peek.r << "," << peek.g << "," << peek.b;
    EXPECT_GT(Distance(before, cellTone), 90) << before.r << "," << before.g << "," << before.b;
    EXPECT_LT(Distance(after, before), 40) << after.r << "," << after.g << "," << after.b;
    // The divide arrow's shaft under the board: bright green, over the dark wood.
    const TRgb arrow = At(990, 505, 600);
    EXPECT_GT(arrow.g, 170) << arrow.r << "," << arrow.g << "," << arrow.b;
    EXPECT_LT(arrow.r, 150);
}

TEST_F(Match3EffectsRun, TheGunStandsUnderTheBottomRowCellNearestTheMouse) {
    // The gun level; the mouse rests right of the board from frame 900, then over its third column.
    const std::string lines = std::string(kOntoTheMap) + Line(560, "click", SpotX(4), SpotY(4)) +
                              Line(900, "move", 960, 300) + Line(960, "move", CellX(2), 300);
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1010 QEL_SCREENSHOTS=950,1000"), 0) << output;
    ASSERT_NE(FirstInPlay(), -1) << output;
    // The gun's barrel (grey, 16 wide) stands 60 below the middle of the bottom row, over the last column,
    // then over the third.
    const int barrelY = CellY(7) + 60 - 28 + 10;
    const TRgb barrel{150, 150, 160};
    EXPECT_LT(Distance(At(950, CellX(7), barrelY), barrel), 45);
    EXPECT_GT(Distance(At(950, CellX(2), barrelY), barrel), 60);
    EXPECT_LT(Distance(At(1000, CellX(2), barrelY), barrel), 45);
    EXPECT_GT(Distance(At(1000, CellX(7), barrelY), barrel), 60);
}

TEST_F(Match3EffectsRun, TheEdgeArrowsScrollABoardWiderThanTheScreen) {
    // The dead-ends level is wider than the screen. At rest only the right arrow can scroll; the left
    // button held on it from frame 950 to 1010 scrolls the view to the level's right edge. The card that
    // introduces the game type is closed first.
    const std::string lines = std::string(kOntoTheMap) + Line(560, "click", 771 + 32, 574 + 32) +
                              Line(880, "click", 600, 146) + Line(900, "move", 600, 600) +
                              Line(950, "down", 1010, 362) + Line(1010, "up", 1010, 362) +
                              Line(1020, "move", 600, 600);
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1060 QEL_SCREENSHOTS=940,970,1050"), 0) << output;
    ASSERT_NE(FirstInPlay(), -1) << output;
    // Inside each arrow: its light face, at full strength where the view can scroll that way and at half
    // strength over the dark wood where it cannot; amber while pressed.
    const TRgb face{230, 220, 180}, pressed{250, 200, 60}, half{141, 128, 104};
    const int left[2] = {30, 362}, right[2] = {990, 350}, top[2] = {512, 30}, bottom[2] = {512, 738};
    auto expect = [&](int frame, const int* at, const TRgb& colour, const char* what) {
        const TRgb seen = At(frame, at[0], at[1]);
        EXPECT_LT(Distance(seen, colour), 40)
            << what << " at frame " << frame << ": " << seen.r << "," << seen.g << "," << seen.b;
    };
    expect(940, left, half, "left, closed");
    expect(940, right, face, "right, open");
    expect(940, top, half, "top, closed");
    expect(940, bottom, half, "bottom, closed");
    expect(970, right, pressed, "right, pressed");
    expect(970, left, face, "left, open once the view has moved");
    expect(1050, right, half, "right, closed at the level's edge");
    expect(1050, left, face, "left, open");
    // The board moved left with the view: the first column's cell is where the wood was.
    EXPECT_GT(Distance(At(940, CellX(0), CellY(2)), At(1050, CellX(0), CellY(2))), 60);
}

} // namespace
