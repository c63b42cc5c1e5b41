// The scripted movies' speed model, in the real program: with the game parameter "last_movie_system" on, the
// main menu's intro moves its title plate at the action's speed instead of spreading the move over the
// action's length, so the plate stands at its place (centred at 512, 660) a moment after it appears, where
// the usual model, the demo's, still has it on its way up from 720. The switch holds for every movie of a
// game and the speed model locks no toolbar, lowers no music and takes no click, all of which the demo's
// movies ask for, so the speed model plays on a copy of the data with the switch on.
#include "fixtures/game_run.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class MovieSpeedRun : public GameRunTest {};

// A new player named in the dialog the menu opens at its start (the menu and its intro begin at frame 410;
// the plate appears a second later).
const char* const kNamed = "430 click 512 366\n440 text Anna\n450 click 437 462\n";

// The plate (256 x 64, drawn about its middle at x 512): a gold frame three pixels wide around a
// see-through middle, so it is found by its frame. Its place is (512, 660), its top 628.
constexpr int kPlateLeft = 512 - 128, kPlaceTop = 660 - 32;

bool IsGold(const TScreenshot& shot, int x, int y) {
    int r = 0, g = 0, b = 0;
    return shot.Pixel(x, y, &r, &g, &b) && std::abs(r - 240) <= 40 && std::abs(g - 200) <= 40 &&
           std::abs(b - 60) <= 50;
}

// Whether the pixels along a line of the shot are gold, nine of every ten at least.
bool GoldLine(const TScreenshot& shot, int x0, int y0, int dx, int dy, int steps) {
    int gold = 0;
    for (int i = 0; i < steps; ++i)
        gold += IsGold(shot, x0 + i * dx, y0 + i * dy);
    return gold * 10 >= steps * 9;
}

// The top of the plate's frame in the shot: its top and bottom rows and its two sides gold, its middle row
// not; -1 when no such frame stands between the rows 560 and 740.
int PlateTop(const TScreenshot& shot) {
    for (int top = 560; top <= 740; ++top)
        if (GoldLine(shot, kPlateLeft + 8, top + 1, 4, 0, 60) &&
            GoldLine(shot, kPlateLeft + 8, top + 62, 4, 0, 60) &&
            GoldLine(shot, kPlateLeft + 1, top + 8, 0, 4, 12) &&
            GoldLine(shot, kPlateLeft + 254, top + 8, 0, 4, 12) &&
            !GoldLine(shot, kPlateLeft + 8, top + 32, 4, 0, 60))
            return top;
    return -1;
}

TEST_F(MovieSpeedRun, TheSpeedModelMovesTheIntrosTitlePlateToItsPlaceAtTheActionsSpeed) {
    const std::filesystem::path params = UseProgramCopy() / "Game_Param.xml";
    // The parameters are read in their order: the switch goes before the scroll coefficient.
    ASSERT_TRUE(ReplaceInFile(params, "<scroll_int_coeff>",
                              "<last_movie_system>1</last_movie_system>\n    <scroll_int_coeff>"));
    ASSERT_EQ(Run(Script(kNamed) + "QEL_MAX_FRAMES=560 QEL_SCREENSHOTS=455,480,500,540"), 0) << output;
    EXPECT_EQ(TraceFrame("dialog none"), 453) << output;
    // Not there before it appears; at its place from a moment after it.
    EXPECT_EQ(PlateTop(Shot(455)), -1);
    for (int frame : {480, 500, 540})
        EXPECT_EQ(PlateTop(Shot(frame)), kPlaceTop) << "frame " << frame;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(MovieSpeedRun, TheUsualModelSpreadsTheSameMoveOverTheActionsLength) {
    ASSERT_EQ(Run(Script(kNamed) + "QEL_MAX_FRAMES=510 QEL_SCREENSHOTS=500"), 0) << output;
    // Half way through the second and a half the move lasts, the plate is still below its place.
    const int top = PlateTop(Shot(500));
    EXPECT_GT(top, kPlaceTop + 10);
    EXPECT_LT(top, 720 - 32);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
