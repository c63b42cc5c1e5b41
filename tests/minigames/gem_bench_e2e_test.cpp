// The gem bench in the running program, from the location map, with the places the demo's files give
// (tools/helpergen/helpergen.py): a hidden-object scene whose helper game is the match board. The right
// menu's gem switch opens the board beside the scene and the glass switch takes the player back, after
// which the gem switch shows again and opens the board a second time.
#include "fixtures/game_run.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const int kSpot[2] = {333 + 32, 332 + 32};
// The gem switch sits right of the place the puzzle's switch and the glass switch share (56 x 56 each).
const int kGemSwitch[2] = {844 + 28, 532 + 28};
const int kGlassSwitch[2] = {784 + 28, 532 + 28};
// A point of each switch's face away from its sign, and a point of a locked cell of the board (the board at
// (152, 216) in its window at (112, 176), cells of 48: cell (5, 3), clear of its gem and its bars).
const int kGemFace[2] = {844 + 6, 532 + 6};
const int kGlassFace[2] = {784 + 6, 532 + 6};
const int kLockedCell[2] = {152 + 48 * 5 + 8, 216 + 48 * 3 + 40};

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A switch's face is the play screen's brown button face (its normal and hover looks); the bench under it
// is green baize.
bool FaceAt(const TScreenshot& shot, const int at[2]) {
    int r = 0, g = 0, b = 0;
    return shot.Pixel(at[0], at[1], &r, &g, &b) && r - g > 12 && g - b > 8 && r - b > 30;
}

// A locked cell is a light grey behind its bars.
bool LockedCellAt(const TScreenshot& shot, const int at[2]) {
    int r = 0, g = 0, b = 0;
    return shot.Pixel(at[0], at[1], &r, &g, &b) && r > 110 && std::abs(r - g) < 25 && std::abs(g - b) < 25;
}

class GemBenchRun : public GameRunTest {};

TEST_F(GemBenchRun, TheGemSwitchOpensTheMatchBoardBesideTheSceneAndTheGlassSwitchGoesBack) {
    const std::string script =
        std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]) + Click(630, kGemSwitch[0], kGemSwitch[1]) +
        Click(690, kGlassSwitch[0], kGlassSwitch[1]) + Click(750, kGemSwitch[0], kGemSwitch[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=620,680,740 QEL_MAX_FRAMES=780"), 0) << output;

    // The scene lists its three things; the board opens on the click, closes on the glass and opens again.
    const int listed = TraceFrame("list hp_nut");
    ASSERT_NE(listed, -1) << output;
    EXPECT_LT(listed, 630) << output;
    const int opened = TraceFrame("window 1 open");
    EXPECT_GE(opened, 630) << output;
    const int closed = TraceFrame("window 1 closed");
    EXPECT_GE(closed, 690) << output;
    EXPECT_GT(closed, opened) << output;
    EXPECT_GE(TraceFrame("window 1 open", 1), 750) << output;
    EXPECT_NE(output.find("helpermatch 1 state 0 locks 29 lamps 3 board "), std::string::npos) << output;

    struct TLook {
        int frame;
        bool gemShown;
        bool glassShown;
        bool boardShown;
    };
    const TLook looks[] = {
        {620, true, false, false}, // the scene: only the gem switch
        {680, false, true, true},  // the board beside the scene: only the glass switch
        {740, true, false, false}, // back in the scene
    };
    for (const TLook& look : looks) {
        TScreenshot shot;
        ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(look.frame) + ".jpg"), &shot))
            << look.frame;
        EXPECT_EQ(FaceAt(shot, kGemFace), look.gemShown) << "frame " << look.frame;
        EXPECT_EQ(LockedCellAt(shot, kLockedCell), look.boardShown) << "frame " << look.frame;
        // Once the board has closed the puzzle's switch shows in the glass switch's place as well (the board
        // shows both helper switches as it goes), so the glass switch is looked at only before that.
        if (look.frame < closed) {
            EXPECT_EQ(FaceAt(shot, kGlassFace), look.glassShown) << "frame " << look.frame;
        }
    }
}

} // namespace
