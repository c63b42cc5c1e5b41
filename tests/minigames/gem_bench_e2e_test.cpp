// The gem bench in the running program, from the location map, with the places the demo's files give
// (tools/helpergen/helpergen.py): a hidden-object scene whose helper game is the match board. The right
// menu's gem switch opens the board beside the scene and the glass switch takes the player back, after
// which the gem switch shows again and opens the board a second time. The board fades in and out with its
// window. The bench's jewel case opens a game of its own in the same window, played on the case's lid, and
// its gem tray a match-3 level: the lid and the level's board fade in and out with their window too.
#include "fixtures/game_run.h"
#include "fixtures/picture_strength.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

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

// The jewel case on the bench (shut, and open once its game is done), and its lid in the window (the case's
// game), shut and open, where the demo's files put them.
const int kCase[2] = {830 + 32, 150 + 20};
const int kCaseAt[2] = {830, 150};
const char* const kCaseOpen = "Data/Maps/Demo/Helper/Pictures/case_open.png";
const char* const kLidShut = "Data/Maps/Demo/Helper/Pictures/case_lid.png";
const char* const kLidOpen = "Data/Maps/Demo/Helper/Pictures/case_lid_open.png";
const int kLidAt[2] = {352, 300};
const int kLidMiddle[2] = {352 + 80, 300 + 56};
// The locked cell (5, 3) of the board; its gem covers the middle of the cell, which is left out.
const char* const kLockedCellPicture = "Data/Maps/Demo/Helper/Pictures/locked.png";
const int kLockedCellAt[2] = {152 + 48 * 5, 216 + 48 * 3};
const int kGemRadius = 21;
// The gem tray on the bench, which opens the match-3 level in the window, and a cell of that level's board
// (eight by eight cells of 56 at 288, 120): cell (0, 7), at the bottom of the board, where no chip falls
// past its own; its chip covers its middle.
const int kTray[2] = {840 + 32, 440 + 20};
const char* const kBoardCellPicture = "Data/Maps/Demo/Match3/Pictures/cell_0.png";
const int kBoardCellAt[2] = {288, 120 + 56 * 7};
const int kChipRadius = 26;
// The close button of the window (at 112, 176), at its place from the window's corner (600, 8), 40 wide; and
// that of the tray's window, which holds the whole board (at 112, 104; its button 640 and 8 in).
const int kClose[2] = {112 + 600 + 20, 176 + 8 + 20};
const int kTrayClose[2] = {112 + 640 + 20, 104 + 8 + 20};

// How far the demo's windows fade in or out in one 20 ms frame: a second's worth is the game parameter of
// their fade's speed, read from the demo's own file.
double WindowFadeStep() {
    const std::string text =
        ReadTextFile(std::filesystem::path(QEL_GAME_PROGRAM).parent_path() / "Data" / "Game_Param.xml");
    const std::string tag = "<mini_window_coeff_open>";
    const size_t at = text.find(tag);
    return at == std::string::npos ? 0.0 : std::atof(text.c_str() + at + tag.size()) * 0.02;
}

// Frames from `from` to `to`, every `every`, as a list and as the words of QEL_SCREENSHOTS.
std::vector<int> Range(int from, int to, int every) {
    std::vector<int> frames;
    for (int f = from; f <= to; f += every)
        frames.push_back(f);
    return frames;
}

std::string Listed(const std::vector<int>& frames) {
    std::string list;
    for (int f : frames)
        list += (list.empty() ? "" : ",") + std::to_string(f);
    return list;
}

class GemBenchRun : public GameRunTest {
protected:
    // The strength (picture_strength.h) of a demo picture at its place in the shot of a frame.
    TPictureStrength Strength(const char* file, const int at[2], int frame, int clearRadius = 0) {
        const qelimage::Image picture = ReadDemoPicture(file);
        const int w = picture.info.width, h = picture.info.height;
        return PictureStrength(Shot(frame), picture, at[0], at[1], w / 2, h / 2, clearRadius);
    }

    // A picture drawn in a window, in the shots of `frames`, goes with the window's alpha: `alpha` gives what
    // that alpha is at a frame (0 to 255). The picture's strength follows it, within a tenth either way, and
    // while the window shows it fairly the pattern is the picture's own.
    void ExpectFadesWithTheWindow(const char* file, const int at[2], const std::vector<int>& frames,
                                  double (*alpha)(int frame, int mark, double step), int mark, double step,
                                  int clearRadius = 0) {
        for (int frame : frames) {
            const double want = std::clamp(alpha(frame, mark, step), 0.0, 255.0) / 255.0;
            const TPictureStrength seen = Strength(file, at, frame, clearRadius);
            EXPECT_NEAR(seen.contrast, want, 0.1) << file << " at frame " << frame;
            if (want >= 0.25) {
                EXPECT_GT(seen.correlation, 0.8) << file << " at frame " << frame;
            }
        }
    }
};

// The window's alpha a number of frames after it opened, and before it closed.
double FadingIn(int frame, int opened, double step) {
    return step * (frame - opened);
}
double FadingOut(int frame, int closed, double step) {
    return step * (closed - frame);
}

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

TEST_F(GemBenchRun, TheMatchBoardFadesInAndOutWithItsWindow) {
    const double step = WindowFadeStep();
    ASSERT_GT(step, 0.0);
    // The gem switch opens the board; its window's close button closes it, fading.
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]) +
                               Click(630, kGemSwitch[0], kGemSwitch[1]) + Click(700, kClose[0], kClose[1]);
    const std::vector<int> frames = Range(626, 760, 2);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + Listed(frames) + " QEL_MAX_FRAMES=770"), 0) << output;
    const int opened = TraceFrame("window 1 open");
    ASSERT_GE(opened, 630) << output;
    const int closed = TraceFrame("window 1 closed");
    ASSERT_GT(closed, 700) << output;
    ASSERT_LT(closed, 750) << output;

    // As the player sees it: a locked cell of the board (round its gem) is not there before the window
    // opens, comes up with the window to the whole picture, stays, goes with the window as it fades out and
    // is gone after it closed.
    std::vector<int> before, fadingIn, fadingOut, gone;
    for (int frame : frames)
        (frame < opened   ? before
         : frame < 700    ? fadingIn
         : frame < closed ? fadingOut
                          : gone)
            .push_back(frame);
    ASSERT_GE(fadingIn.size(), 20u);
    ASSERT_GE(fadingOut.size(), 12u);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(gone.empty());
    ExpectFadesWithTheWindow(kLockedCellPicture, kLockedCellAt, fadingIn, FadingIn, opened, step, kGemRadius);
    ExpectFadesWithTheWindow(kLockedCellPicture, kLockedCellAt, fadingOut, FadingOut, closed, step,
                             kGemRadius);
    for (const std::vector<int>* away : {&before, &gone})
        for (int frame : *away)
            EXPECT_LT(Strength(kLockedCellPicture, kLockedCellAt, frame, kGemRadius).contrast, 0.05) << frame;
}

TEST_F(GemBenchRun, TheTraysMatch3BoardFadesInAndOutWithItsWindow) {
    const double step = WindowFadeStep();
    ASSERT_GT(step, 0.0);
    // The tray opens the level in the window; the window's close button closes it, fading.
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]) +
                               Click(640, kTray[0], kTray[1]) + Click(760, kTrayClose[0], kTrayClose[1]);
    const std::vector<int> frames = Range(636, 820, 2);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + Listed(frames) + " QEL_MAX_FRAMES=830"), 0) << output;
    const int opened = TraceFrame("window 3 open");
    ASSERT_GE(opened, 640) << output;
    const int closed = TraceFrame("window 3 closed");
    ASSERT_GT(closed, 760) << output;
    ASSERT_LT(closed, 810) << output;
    // It is the match-3 game that plays in the window: its board is dealt there.
    EXPECT_EQ(Lines("match3 3 phase").empty(), false) << output;

    // As the player sees it: a cell of the board (round its chip) is not there before the window opens,
    // comes up with the window to the whole picture, stays, goes with the window as it fades out and is gone
    // after it closed.
    std::vector<int> before, fadingIn, fadingOut, gone;
    for (int frame : frames)
        (frame < opened   ? before
         : frame < 760    ? fadingIn
         : frame < closed ? fadingOut
                          : gone)
            .push_back(frame);
    ASSERT_GE(fadingIn.size(), 40u);
    ASSERT_GE(fadingOut.size(), 12u);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(gone.empty());
    // While the window comes up the board makes its own entrance (its cells come up and its chips fall in):
    // the window's alpha caps it, and once both are done (the window open, the board at rest as the trace
    // says) the cell shows whole until the window fades.
    int atRest = -1;
    for (const auto& [frame, line] : Lines("match3 3 phase"))
        if (frame >= opened && line.find(" rest ") != std::string::npos) {
            atRest = frame;
            break;
        }
    ASSERT_GT(atRest, 0) << output;
    ASSERT_LT(atRest, 750) << output;
    for (int frame : fadingIn) {
        const double window = std::clamp(FadingIn(frame, opened, step), 0.0, 255.0) / 255.0;
        const TPictureStrength seen = Strength(kBoardCellPicture, kBoardCellAt, frame, kChipRadius);
        EXPECT_LT(seen.contrast, window + 0.1) << frame;
        if (frame >= std::max(720, atRest)) {
            EXPECT_NEAR(seen.contrast, 1.0, 0.1) << frame;
            EXPECT_GT(seen.correlation, 0.9) << frame;
        }
    }
    ExpectFadesWithTheWindow(kBoardCellPicture, kBoardCellAt, fadingOut, FadingOut, closed, step,
                             kChipRadius);
    for (const std::vector<int>* away : {&before, &gone})
        for (int frame : *away)
            EXPECT_LT(Strength(kBoardCellPicture, kBoardCellAt, frame, kChipRadius).contrast, 0.05) << frame;
}

// How much of the board's rest look a part of the cell (0, 7) shows in a shot, between what stood there
// before the window opened (0) and the rest look (1): the least-squares share of `rest` in `shot` over
// `before`, over the pixels of the cell whose distance from its middle passes `inside`.
template <class Inside>
double RestShare(const TScreenshot& shot, const TScreenshot& before, const TScreenshot& rest, Inside inside) {
    const int cx = kBoardCellAt[0] + 28, cy = kBoardCellAt[1] + 28;
    double along = 0.0, norm = 0.0;
    for (int y = kBoardCellAt[1]; y < kBoardCellAt[1] + 56; ++y)
        for (int x = kBoardCellAt[0]; x < kBoardCellAt[0] + 56; ++x) {
            if (!inside(std::hypot(x - cx, y - cy)))
                continue;
            int s[3], b[3], r[3];
            shot.Pixel(x, y, &s[0], &s[1], &s[2]);
            before.Pixel(x, y, &b[0], &b[1], &b[2]);
            rest.Pixel(x, y, &r[0], &r[1], &r[2]);
            for (int c = 0; c < 3; ++c) {
                along += static_cast<double>(s[c] - b[c]) * (r[c] - b[c]);
                norm += static_cast<double>(r[c] - b[c]) * (r[c] - b[c]);
            }
        }
    return norm > 0.0 ? along / norm : 0.0;
}

// The tray's board in its window, its chips as the player sees them: held Ctrl fades the chips out to show
// the cells under them while the cells stay, and let go brings them back; then the window fades out and the
// chip of a cell fades with it, never left whole (opaque) over a fading board nor gone before it.
TEST_F(GemBenchRun, TheTraysChipsPeekAndFadeWithTheirWindow) {
    const double step = WindowFadeStep();
    ASSERT_GT(step, 0.0);
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]) +
                               Click(640, kTray[0], kTray[1]) + "760 keydown ctrl\n860 keyup ctrl\n" +
                               Click(1000, kTrayClose[0], kTrayClose[1]);
    const std::vector<int> peek = Range(760, 860, 4), fading = Range(1000, 1060, 2);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=630,750,996," + Listed(peek) + "," + Listed(fading) +
                  " QEL_MAX_FRAMES=1070"),
              0)
        << output;
    ASSERT_GE(TraceFrame("window 3 open"), 640) << output;
    const int closed = TraceFrame("window 3 closed");
    ASSERT_GT(closed, 1000) << output;
    ASSERT_LT(closed, 1050) << output;
    const auto chip = [](double d) { return d < kChipRadius - 6; };
    const auto corners = [](double d) { return d > kChipRadius + 1; };
    const TScreenshot before = Shot(630), rest = Shot(996);
    // At rest before the peek the chip and its cell are those of the rest after it.
    EXPECT_NEAR(RestShare(Shot(750), before, rest, chip), 1.0, 0.1);
    EXPECT_NEAR(RestShare(Shot(750), before, rest, corners), 1.0, 0.1);
    // The peek: the cell stays whole throughout; the chip goes (Ctrl fades it at 200 a second) and shows the
    // cell's own picture in its place, the whole cell's picture by the end of the peek.
    const TPictureStrength cellShown = Strength(kBoardCellPicture, kBoardCellAt, 860);
    EXPECT_NEAR(cellShown.contrast, 1.0, 0.1);
    EXPECT_GT(cellShown.correlation, 0.9);
    // What of the chip shows over the cell's own picture (whose share of the chip's look is what is left
    // once the chip is gone): 1 with the chip whole, 0 once it is gone.
    const double cellOnly = RestShare(Shot(860), before, rest, chip);
    ASSERT_LT(cellOnly, 0.5);
    for (int frame : peek) {
        const TScreenshot shot = Shot(frame);
        EXPECT_NEAR(RestShare(shot, before, rest, corners), 1.0, 0.1) << frame;
        const double gone = std::clamp(255.0 - 200.0 * 0.02 * (frame - 760), 0.0, 255.0) / 255.0;
        const double shown = (RestShare(shot, before, rest, chip) - cellOnly) / (1.0 - cellOnly);
        EXPECT_LT(shown, gone + 0.15) << frame;
    }
    // The window fades out: the chip goes with it (the cell's fade is the run above's), to nothing once the
    // window is closed.
    for (int frame : fading) {
        const double window = std::clamp(FadingOut(frame, closed, step), 0.0, 255.0) / 255.0;
        EXPECT_NEAR(RestShare(Shot(frame), before, rest, chip), window, 0.1) << frame;
    }
}

TEST_F(GemBenchRun, TheJewelCasesLidFadesInAndOutWithTheWindowItIsDrawnIn) {
    const double step = WindowFadeStep();
    ASSERT_GT(step, 0.0);
    // The case's click opens its window; the lid's click opens the case, which ends the case's game, and
    // the window fades out and closes.
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]) +
                               Click(640, kCase[0], kCase[1]) + Click(720, kLidMiddle[0], kLidMiddle[1]);
    const std::vector<int> opening = Range(636, 690, 2), closing = Range(726, 770, 2);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + Listed(opening) + "," + Listed(closing) +
                  " QEL_MAX_FRAMES=780"),
              0)
        << output;
    const int opened = TraceFrame("window 2 open");
    ASSERT_GE(opened, 640) << output;
    const int closed = TraceFrame("window 2 closed");
    ASSERT_GT(closed, 740) << output;
    ASSERT_LT(closed, 770) << output;
    // The case's game ended with the lid open: the case on the bench stands open, and the room plays on
    // with its list of things to find, which the case's game (with none of its own) left as it was.
    EXPECT_GT(TraceFrame("state hp_case 1"), 720) << output;
    EXPECT_EQ(TraceFrame("controller state 4"), -1) << output;
    EXPECT_EQ(TraceFrame("list hp_nut gone"), -1) << output;

    // As the player sees it: the shut lid comes up with its window, from nothing (before the window opened)
    // to the whole picture; once the lid is open, the open lid goes with the window as that fades out and is
    // gone after it closed, where the case stands open on the bench.
    std::vector<int> fadingIn, fadingOut, gone;
    for (int frame : opening)
        if (frame >= opened && frame <= opened + 255.0 / step + 4)
            fadingIn.push_back(frame);
    for (int frame : closing)
        (frame < closed ? fadingOut : gone).push_back(frame);
    ASSERT_GE(fadingIn.size(), 10u);
    ASSERT_GE(fadingOut.size(), 8u);
    ASSERT_FALSE(gone.empty());
    EXPECT_LT(Strength(kLidShut, kLidAt, opening.front()).contrast, 0.05);
    ExpectFadesWithTheWindow(kLidShut, kLidAt, fadingIn, FadingIn, opened, step);
    EXPECT_TRUE(ShowsDemoPicture(Shot(opening.back()), kLidShut, kLidAt[0], kLidAt[1]));
    ExpectFadesWithTheWindow(kLidOpen, kLidAt, fadingOut, FadingOut, closed, step);
    for (int frame : gone) {
        EXPECT_LT(Strength(kLidOpen, kLidAt, frame).contrast, 0.05) << frame;
        EXPECT_TRUE(ShowsDemoPicture(Shot(frame), kCaseOpen, kCaseAt[0], kCaseAt[1])) << frame;
    }
}

TEST_F(GemBenchRun, TheBenchLeftWithTheCasesWindowOpenComesBackWithNothingOfIt) {
    // The case's window open, the in-game menu leaves the adventure for the main menu; Play and Continue
    // lead to the map, whose bench spot enters the bench again.
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]) +
                               Click(640, kCase[0], kCase[1]) + Click(700, 992, 680) + Click(740, 592, 404) +
                               Click(860, 512, 322) + Click(900, 387, 471) + Click(1000, kSpot[0], kSpot[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=690,1100 QEL_MAX_FRAMES=1110"), 0) << output;
    EXPECT_EQ(TraceFrame("window 2 open"), 640) << output;
    const int menu = TraceFrameFrom("scene 1", 740);
    ASSERT_GT(menu, 740) << output;
    EXPECT_EQ(TraceFrame("window 2 closed"), menu) << output;
    const int again = TraceFrame("playing 66 0 player 0", 1);
    ASSERT_GT(again, 1000) << output;
    EXPECT_LT(again, 1100) << output;
    EXPECT_EQ(TraceFrame("window 2 open", 1), -1) << output;
    EXPECT_GE(TraceFrame("list hp_nut", 1), again) << output;

    // As the player sees it: the lid in its window over the bench before the bench was left; the bench
    // entered again shows its own things, the case shut and the tray, and nothing of the case's game.
    EXPECT_TRUE(ShowsDemoPicture(Shot(690), kLidShut, kLidAt[0], kLidAt[1]));
    const TScreenshot back = Shot(1100);
    EXPECT_LT(PictureStrength(back, ReadDemoPicture(kLidShut), kLidAt[0], kLidAt[1]).contrast, 0.05);
    EXPECT_TRUE(ShowsDemoPicture(back, "Data/Maps/Demo/Helper/Pictures/case.png", kCaseAt[0], kCaseAt[1]));
    EXPECT_TRUE(ShowsDemoPicture(back, "Data/Maps/Demo/Helper/Pictures/tray.png", 840, 440));
    EXPECT_TRUE(ShowsDemoPicture(back, "Data/Maps/Demo/Helper/Pictures/nut.png", 240, 300));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
