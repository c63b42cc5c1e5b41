// The workshop in the running program, from the location map, with the places the demo's files give
// (tools/helpergen/helpergen.py): the right menu's switch opens the picture puzzle beside the scene and the
// other switch goes back; two objects found in the scene put eight pieces in place when the puzzle opens
// again; then pieces carried from the strip's first slot to the picture's places (a wrong place sends a
// piece back to its slot) light the lamps, and the fourth makes the scene find an object for the player.
// The workshop's notebook opens the notepad in the same window: its pages turn with its two buttons, it
// never ends, and the window's close button puts it away; the room is then won by its five finds.
#include "fixtures/game_run.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const int kSpot[2] = {917 + 32, 168 + 32};
// The switch buttons share one place in the right menu.
const int kSwitch[2] = {784 + 28, 532 + 28};
// The window at (112, 176): the strip's first slot holds its piece at (470, 234), 64 x 64; the picture's
// piece (row, column) belongs at (152 + 64 column, 224 + 64 row).
const int kFirstSlot[2] = {470 + 32, 234 + 32};
int PlaceX(int column) {
    return 152 + 64 * column + 32;
}
int PlaceY(int row) {
    return 224 + 64 * row + 32;
}

// How far a screen pixel lies from a colour (the sum over the three channels).
int Away(const TScreenshot& shot, int x, int y, int r0, int g0, int b0) {
    int r = 0, g = 0, b = 0;
    if (!shot.Pixel(x, y, &r, &g, &b))
        return -1;
    return std::abs(r - r0) + std::abs(g - g0) + std::abs(b - b0);
}

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

class HelperRoomRun : public GameRunTest {};

TEST_F(HelperRoomRun, ThePuzzleCatchesUpWithTheSceneAndFindsAnObjectForThePlayer) {
    std::string script = std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]);
    // Opened before anything is found, and closed again.
    script += Click(620, kSwitch[0], kSwitch[1]) + Click(640, kSwitch[0], kSwitch[1]);
    // The hammer and the oil can found in the scene, then the puzzle opened again.
    script += Click(660, 180 + 32, 420 + 12) + Click(680, 420 + 14, 300 + 28);
    script += Click(700, kSwitch[0], kSwitch[1]);
    // Four rounds over the sixteen places: each round places at least the first slot's piece. A piece
    // dropped on a wrong place is back in its slot within five frames.
    int frame = 760;
    for (int round = 0; round < 4; ++round)
        for (int place = 0; place < 16; ++place) {
            script += Click(frame, kFirstSlot[0], kFirstSlot[1]) +
                      Click(frame + 6, PlaceX(place % 4), PlaceY(place / 4));
            frame += 12;
        }
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=755 QEL_MAX_FRAMES=" + std::to_string(frame + 20)), 0)
        << output;

    const int first = TraceFrame("helper 1 placed 0 lamps 0 strip 16");
    ASSERT_NE(first, -1) << output;
    const int closed = TraceFrame("window 1 closed");
    ASSERT_GT(closed, first) << output;
    const int hammer = TraceFrame("found hp_hammer");
    const int oilcan = TraceFrame("found hp_oilcan");
    ASSERT_GT(hammer, closed) << output;
    ASSERT_GT(oilcan, closed) << output;
    const int reopened = TraceFrame("helper 1 placed 8 lamps 0 strip 8");
    ASSERT_GT(reopened, oilcan) << output;
    // Reopened: eight of the picture's sixteen places show a piece instead of the picture's pale ground,
    // the strip's first slot holds a piece, the up arrow is greyed (nothing above) and the down arrow is
    // not (eight pieces wait, six show).
    TScreenshot shot;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame755.jpg", &shot));
    int covered = 0;
    for (int place = 0; place < 16; ++place)
        covered += Away(shot, PlaceX(place % 4), PlaceY(place / 4), 228, 220, 200) > 60 ? 1 : 0;
    EXPECT_EQ(covered, 8);
    EXPECT_GT(Away(shot, kFirstSlot[0], kFirstSlot[1], 60, 52, 44), 60);
    // (A point of each arrow's face beside its sign: the disabled face is grey, the usable one brown.)
    EXPECT_LT(Away(shot, 672 + 6, 236 + 20, 64, 64, 64), 20);
    EXPECT_LT(Away(shot, 672 + 6, 376 + 20, 90, 70, 50), 20);
    // The fourth piece placed by the player lights the fourth lamp and finds the next listed object.
    const int fourth = TraceFrame("helper 1 placed 12 lamps 4 strip 4");
    ASSERT_GT(fourth, reopened) << output;
    const int helped = TraceFrame("found hp_nut");
    EXPECT_GE(helped, fourth) << output;
    EXPECT_LE(helped, fourth + 2) << output;
}

// Won from the map, the workshop ends once: the level end plays one time and, after its Continue, the
// location map stays open for the next room. The games that open only beside the scene come before the
// scene in the room's list, so the scene is the room's last game and its win finishes the room.
TEST_F(HelperRoomRun, TheWonWorkshopLeavesToTheMapOnce) {
    std::string script = std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]);
    const int things[5][2] = {{180 + 32, 420 + 12},
                              {420 + 14, 300 + 28},
                              {620 + 18, 460 + 18},
                              {780 + 20, 260 + 24},
                              {300 + 16, 560 + 16}};
    for (int i = 0; i < 5; ++i)
        script += Click(640 + 20 * i, things[i][0], things[i][1]);
    // The level end's Continue.
    script += Click(860, 932, 680);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1000"), 0) << output;

    ASSERT_NE(TraceFrame("found hp_washer"), -1) << output;
    const int end = TraceFrame("sound level_end");
    ASSERT_NE(end, -1) << output;
    EXPECT_EQ(TraceFrame("sound level_end", 1), -1) << output;
    // The map opened after the level end and nothing closed it again.
    int map = -1;
    for (int n = 0; TraceFrame("dialog global_map_dialog", n) != -1; ++n)
        map = TraceFrame("dialog global_map_dialog", n);
    ASSERT_GT(map, end) << output;
    for (int n = 0; TraceFrame("dialog none", n) != -1; ++n)
        EXPECT_LT(TraceFrame("dialog none", n), map) << output;
}

// The notebook (56 x 40 at (120, 250)) opens the notepad in the window at (112, 176): its pages (400 x 300)
// at (232, 186), its previous and next buttons (80 x 80) at (232, 506) and (552, 506); the window's close
// button (40 x 40) at (712, 184).
TEST_F(HelperRoomRun, TheNotebookOpensTheNotepadWhosePagesTurnUntilItsWindowIsClosed) {
    const int notebook[2] = {120 + 28, 250 + 20};
    const int previous[2] = {232 + 40, 506 + 40};
    const int next[2] = {552 + 40, 506 + 40};
    const int close[2] = {712 + 20, 184 + 20};
    std::string script = std::string(kOntoTheMap) + Click(560, kSpot[0], kSpot[1]);
    script += Click(620, notebook[0], notebook[1]);
    // Next twice to the last page, next once more (finished, it takes no press), then previous.
    int frame = 680;
    for (const int* button : {next, next, next, previous}) {
        script += std::to_string(frame) + " move " + std::to_string(button[0]) + " " +
                  std::to_string(button[1]) + "\n" + std::to_string(frame + 20) + " down " +
                  std::to_string(button[0]) + " " + std::to_string(button[1]) + "\n" +
                  std::to_string(frame + 40) + " up " + std::to_string(button[0]) + " " +
                  std::to_string(button[1]) + "\n";
        frame += 60;
    }
    script += Click(frame + 20, close[0], close[1]);
    // The five things found after the window is put away.
    const int things[5][2] = {{180 + 32, 420 + 12},
                              {420 + 14, 300 + 28},
                              {620 + 18, 460 + 18},
                              {780 + 20, 260 + 24},
                              {300 + 16, 560 + 16}};
    frame += 60;
    for (int i = 0; i < 5; ++i)
        script += Click(frame + 20 * i, things[i][0], things[i][1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(frame + 300)), 0) << output;

    std::istringstream lines(output);
    std::vector<std::string> notepad;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("notepad 3 ", 0) == 0)
            notepad.push_back(line.substr(0, line.find(" (frame ")));
    const int opened = TraceFrame("window 3 open");
    ASSERT_GE(opened, 620) << output;
    ASSERT_FALSE(notepad.empty()) << output;
    EXPECT_EQ(notepad.front(), "notepad 3 page 0 buttons 3 0") << output;
    const int last = TraceFrame("notepad 3 page 2 buttons 0 3");
    EXPECT_GT(last, opened) << output;
    // Page 1 was shown on the way to page 2 too: previous shows it again after page 2.
    int back = -1;
    for (int n = 0; TraceFrame("notepad 3 page 1 buttons 0 0", n) != -1 && back <= last; ++n)
        back = TraceFrame("notepad 3 page 1 buttons 0 0", n);
    EXPECT_GT(back, last) << "previous leads back a page\n" << output;
    EXPECT_EQ(std::count(notepad.begin(), notepad.end(), "notepad 3 page 2 buttons 0 3"), 1)
        << "the finished next button took no press\n"
        << output;
    EXPECT_EQ(TraceFrame("mini-game 3 solved"), -1) << "the notepad never ends\n" << output;
    const int closed = TraceFrame("window 3 closed");
    EXPECT_GT(closed, back) << output;
    EXPECT_GE(closed, frame - 40) << "only the close button put it away\n" << output;
    // The room is won by its finds with the notepad put away.
    EXPECT_GT(TraceFrame("found hp_washer"), closed) << output;
    EXPECT_GT(TraceFrame("sound level_end"), closed) << output;
}

} // namespace
