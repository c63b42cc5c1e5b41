// The "more puzzles" room in the running program: a new player chooses its spot on the location map and
// plays its five games, each a scene of its own, at the places the demo's descriptions give
// (tools/morepuzzlegen/morepuzzlegen.py). The press buttons show their order and are pressed back in it;
// the sliding fifteen and the picture swap open shuffled, the program quits and starts again, each comes
// back as it was left and is solved with clicks worked out from the shuffled board; the lock takes its
// pegs, a wrong one sent back, and opens; the flowers are painted with the brush. In a fourth run the maze's
// board is dragged round by the mouse and back, then turned with its buttons until the ball drops out, two
// pieces go round four linked places to swap sides, and two pieces swap ends of a row of places over a side
// place; that last win has the room's level end, the won room is left through the in-game menu, and the map
// shown on the next start marks its spot finished. The hint button keeps its unavailable look until each win.
#include "fixtures/fifteen_solver.h"
#include "fixtures/game_run.h"
#include "fixtures/region_likeness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

namespace {

// From a new profile onto the location map; Continue from the main menu of a started program.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const char* const kContinue = "470 click 512 322\n490 click 387 471\n";
const int kSpot[2] = {657, 606};
// The buttons (80 wide, 100 apart from (322, 334)), the fifteen's tiles (80 from (352, 224)) and the swap's
// (100 from (362, 234)).
int ButtonX(int k) {
    return 322 + 100 * k + 40;
}
const int kButtonY = 334 + 40;
int FifteenX(int slot) {
    return 352 + 80 * (slot % 4) + 40;
}
int FifteenY(int slot) {
    return 224 + 80 * (slot / 4) + 40;
}
int SwapX(int slot) {
    return 362 + 100 * (slot % 3) + 50;
}
int SwapY(int slot) {
    return 234 + 100 * (slot / 3) + 50;
}
// The lock's field at (312, 234): its sockets (elements 1 and 2) and its pegs, 40 x 80 each (brass 3 and 4,
// iron 5 and 6).
const int kSocketAt[3][2] = {{0, 0}, {140, 60}, {220, 60}};
const int kPegAt[7][2] = {{0, 0}, {0, 0}, {0, 0}, {-200, 0}, {-200, 160}, {420, 0}, {420, 160}};
int SocketX(int s) {
    return 312 + kSocketAt[s][0] + 20;
}
int SocketY(int s) {
    return 234 + kSocketAt[s][1] + 40;
}
int PegX(int p) {
    return 312 + kPegAt[p][0] + 20;
}
int PegY(int p) {
    return 234 + kPegAt[p][1] + 40;
}
// The paint's field at (262, 284): the brush (40 x 80) at (0, 0), the red and blue pots (60 x 60) at
// (100, 40) and (180, 40), the flowers (100 x 120) at (300, 0), wanting blue, and (420, 0), wanting red.
const int kBrushMiddle[2] = {262 + 20, 284 + 40};
int PotX(int colour) {
    return 262 + 100 + 80 * (colour - 1) + 30;
}
const int kPotY = 284 + 40 + 30;
int FlowerX(int k) {
    return 262 + 300 + 120 * k + 50;
}
const int kFlowerY = 284 + 60;
// The maze's turn buttons (80 x 80): clockwise at (690, 560), anticlockwise at (164, 560).
const int kTurnForward[2] = {690 + 40, 560 + 40};
const int kTurnBack[2] = {164 + 40, 560 + 40};
// The maze's board turns about (512, 384); its outer ring lies 180 to 196 from the middle, its middle ring
// 120 to 132, whose gap stands 0.5 anticlockwise of straight down.
const int kMazeMiddle[2] = {512, 384};
const int kMazeDragFrame = 700;
// A drag round the board by its outer ring (188 from the middle): the pointer waits at its start, the
// button goes down, five moves two frames apart carry the pointer 0.03 further round each, the button is
// held still for four frames, five moves go back, and the button comes up where the drag began.
std::string MazeDrag() {
    const auto at = [](double turn, int frame, const char* verb) {
        const int x = kMazeMiddle[0] + static_cast<int>(std::lround(188.0 * std::cos(turn)));
        const int y = kMazeMiddle[1] + static_cast<int>(std::lround(188.0 * std::sin(turn)));
        return std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    std::string lines = at(0.0, kMazeDragFrame - 10, "move") + at(0.0, kMazeDragFrame, "down");
    for (int k = 1; k <= 5; ++k)
        lines += at(0.03 * k, kMazeDragFrame + 2 * k, "move");
    for (int k = 4; k >= 0; --k)
        lines += at(0.03 * k, kMazeDragFrame + 22 - 2 * k, "move");
    return lines + at(0.0, kMazeDragFrame + 26, "up");
}
// The points of the sector about the middle ring's gap: 100 to 150 from the middle, 1.6 to 2.6 round from
// the right (y pointing down), clear of the pointer and the ball.
std::vector<std::pair<int, int>> MazeGapSector() {
    std::vector<std::pair<int, int>> points;
    for (int y = kMazeMiddle[1]; y < kMazeMiddle[1] + 150; ++y)
        for (int x = kMazeMiddle[0] - 150; x < kMazeMiddle[0]; ++x) {
            const double r = std::hypot(x - kMazeMiddle[0], y - kMazeMiddle[1]);
            const double a = std::atan2(y - kMazeMiddle[1], x - kMazeMiddle[0]);
            if (r >= 100.0 && r <= 150.0 && a >= 1.6 && a <= 2.6)
                points.emplace_back(x, y);
        }
    return points;
}
// The brightness of a shot at the points.
std::vector<double> Brightness(const TScreenshot& shot, const std::vector<std::pair<int, int>>& points) {
    std::vector<double> values;
    for (const auto& [x, y] : points)
        values.push_back(Brightness(shot, x, y, 1, 1).front());
    return values;
}
// The brightness a shot would show at the points with its picture turned by the angle (clockwise on the
// screen) about the maze's middle: each point read where the turn brings it from.
std::vector<double> Turned(const TScreenshot& shot, double turn,
                           const std::vector<std::pair<int, int>>& points) {
    std::vector<std::pair<int, int>> from;
    for (const auto& [x, y] : points) {
        const double dx = x - kMazeMiddle[0], dy = y - kMazeMiddle[1];
        const double c = std::cos(turn), s = std::sin(turn);
        from.emplace_back(kMazeMiddle[0] + static_cast<int>(std::lround(c * dx + s * dy)),
                          kMazeMiddle[1] + static_cast<int>(std::lround(c * dy - s * dx)));
    }
    return Brightness(shot, from);
}
// The linked places' middles, 200 apart round a square from (412, 284); the reachable places' middles, a
// row 120 apart from (272, 384) and a sixth at (512, 244).
const int kLinkPlace[5][2] = {{0, 0}, {412, 284}, {612, 284}, {612, 484}, {412, 484}};
const int kReachPlace[7][2] = {{0, 0},     {272, 384}, {392, 384}, {512, 384},
                               {632, 384}, {752, 384}, {512, 244}};
// The menu button, then "yes" in its dialog: back to the main menu.
const char* const kLeave = "992 680";
const char* const kLeaveYes = "592 404";

std::string Line(int frame, const std::string& verb, int x, int y) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string Leave(int frame) {
    return std::to_string(frame) + " click " + kLeave + "\n" + std::to_string(frame + 40) + " click " +
           kLeaveYes + "\n";
}

class MorePuzzlesRun : public GameRunTest {
protected:
    // The trace lines that start with the prefix, without their frames.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::istringstream lines(output);
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(0, line.find(" (frame ")));
        return found;
    }
    // A board line without its hint.
    static std::string Board(const std::string& line) { return line.substr(0, line.rfind(" hint ")); }
    // The tiles of the last board line of a game ("<kind> <game> <tiles> hint <h>").
    std::vector<int> LastTiles(const std::string& prefix) const {
        const std::vector<std::string> lines = Lines(prefix);
        std::vector<int> tiles;
        if (lines.empty())
            return tiles;
        std::istringstream in(lines.back().substr(prefix.size()));
        for (std::string word; in >> word && word != "hint";)
            tiles.push_back(std::stoi(word));
        return tiles;
    }
    // Every board line of a game before its win shows the unavailable hint (the first, drawn before the
    // game's first update, still shows what the game before left, and the win's own frame may still show
    // it); the won board then shows the hint at 0.
    void ExpectHintFollowsTheWin(const std::string& prefix, const std::string& won) const {
        const std::vector<std::string> lines = Lines(prefix);
        const auto solved = std::find(lines.begin(), lines.end(), prefix + "solved");
        ASSERT_NE(solved, lines.end()) << output;
        ASSERT_GE(solved - lines.begin(), 2) << output;
        for (auto it = lines.begin() + 1; it + 1 < solved; ++it) {
            EXPECT_EQ(it->substr(it->size() - 7), " hint 4") << *it << "\n" << output;
        }
        EXPECT_EQ(*(solved - 1), prefix + won + " hint " + (solved - 1)->substr((solved - 1)->size() - 1))
            << output;
        EXPECT_NE(std::find(solved - 1, lines.end(), prefix + won + " hint 0"), lines.end())
            << "the won board shows the hint\n"
            << output;
    }
};

TEST_F(MorePuzzlesRun, EachGameOfTheRoomIsWonFromTheMap) {
    // First run: the spot opens the press buttons. The order 2 0 3 1 is shown after half a second, a step
    // every 0.6 s; the buttons are then hovered, pressed and let go in that order.
    std::string script = std::string(kOntoTheMap) + Line(560, "click", kSpot[0], kSpot[1]);
    int frame = 900;
    for (int k : {2, 0, 3, 1}) {
        script += Line(frame, "move", ButtonX(k), kButtonY) + Line(frame + 20, "down", ButtonX(k), kButtonY) +
                  Line(frame + 40, "up", ButtonX(k), kButtonY);
        frame += 60;
    }
    // The won buttons lead to the fifteen, which opens shuffled; the player leaves.
    const int leave = frame + 100;
    script += Leave(leave);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(leave + 140)), 0) << output;

    const std::vector<std::string> press = Lines("press 0 ");
    ASSERT_FALSE(press.empty()) << output;
    EXPECT_EQ(Board(press.front()), "press 0 mode 0 pressed") << output;
    // Nothing counts while the order is shown; then each press is kept, and the last one wins.
    const int input = TraceFrame("press 0 mode 1 pressed hint 4");
    ASSERT_NE(input, -1) << output;
    EXPECT_GT(input, TraceFrame("press 0 mode 2 pressed hint 4")) << output;
    EXPECT_LT(input, 900) << output;
    EXPECT_NE(TraceFrame("press 0 mode 1 pressed 2 0 3 hint 4"), -1) << output;
    ExpectHintFollowsTheWin("press 0 ", "mode 1 pressed 2 0 3 1");
    const int won = TraceFrame("press 0 solved");
    ASSERT_NE(won, -1) << output;

    const std::vector<int> shuffled = LastTiles("fifteen 1 ");
    ASSERT_EQ(shuffled.size(), 16u) << output;
    EXPECT_GE(TraceFrame(Lines("fifteen 1 ").front()), won) << output;
    std::array<int, 16> board{};
    std::copy(shuffled.begin(), shuffled.end(), board.begin());
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < 16; ++k)
        ASSERT_EQ(sorted[static_cast<size_t>(k)], k) << output;
    EXPECT_NE(shuffled, sorted) << "the fifteen opens shuffled\n" << output;

    // Second run: the fifteen comes back as it was left and is solved, a slide every 8 frames; the swap
    // opens shuffled and the player leaves.
    const std::vector<int> clicks = FifteenClicks(board);
    ASSERT_FALSE(clicks.empty());
    std::string second = kContinue;
    frame = 640;
    for (int slot : clicks) {
        second += Line(frame, "click", FifteenX(slot), FifteenY(slot));
        frame += 8;
    }
    const int leave2 = frame + 100;
    second += Leave(leave2);
    ASSERT_EQ(Run(Script(second) + "QEL_MAX_FRAMES=" + std::to_string(leave2 + 140)), 0) << output;
    const std::vector<std::string> fifteen = Lines("fifteen 1 ");
    ASSERT_FALSE(fifteen.empty()) << output;
    std::string left = "fifteen 1";
    for (int id : shuffled)
        left += " " + std::to_string(id);
    EXPECT_EQ(Board(fifteen.front()), left) << "the fifteen comes back as it was left\n" << output;
    EXPECT_EQ(TraceFrame("press 0 mode 0 pressed hint 4"), -1) << "the won buttons are not played again\n"
                                                               << output;
    ExpectHintFollowsTheWin("fifteen 1 ", "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15");

    const std::vector<int> swap = LastTiles("swap 2 ");
    ASSERT_EQ(swap.size(), 9u) << output;
    for (int k = 0; k < 9; ++k) {
        EXPECT_NE(swap[static_cast<size_t>(k)], k) << "no tile of the swap opens at home\n" << output;
    }

    // Third run: the swap comes back as it was left; each slot in turn takes its own tile.
    std::string third = kContinue;
    frame = 640;
    std::vector<int> tiles = swap;
    for (int slot = 0; slot < 9; ++slot) {
        const int at = static_cast<int>(std::find(tiles.begin(), tiles.end(), slot) - tiles.begin());
        if (at == slot)
            continue;
        third +=
            Line(frame, "click", SwapX(slot), SwapY(slot)) + Line(frame + 10, "click", SwapX(at), SwapY(at));
        std::swap(tiles[static_cast<size_t>(slot)], tiles[static_cast<size_t>(at)]);
        frame += 24;
    }
    // The won swap leads to the lock: an iron peg into the first socket and a brass one into the second
    // leave it shut; the iron peg taken out flies back, and the second brass peg opens the lock.
    frame += 60;
    third += Line(frame, "click", PegX(5), PegY(5)) + Line(frame + 10, "click", SocketX(1), SocketY(1));
    third += Line(frame + 20, "click", PegX(3), PegY(3)) + Line(frame + 30, "click", SocketX(2), SocketY(2));
    third += Line(frame + 40, "click", SocketX(1), SocketY(1));
    third +=
        Line(frame + 120, "click", PegX(4), PegY(4)) + Line(frame + 130, "click", SocketX(1), SocketY(1));
    // The opened lock leads to the brush: blue onto the first flower, a red first try onto it too, then
    // blue again, red onto the second; a click on nothing puts the brush down and wins.
    frame += 200;
    third += Line(frame, "click", kBrushMiddle[0], kBrushMiddle[1]);
    int at = frame + 10;
    for (const auto& [pot, flower] : {std::pair{1, 0}, {2, 0}, {1, 1}}) {
        third += Line(at, "click", PotX(pot), kPotY) + Line(at + 10, "click", FlowerX(flower), kFlowerY);
        at += 20;
    }
    third += Line(at, "click", 700, 150);
    third += Leave(at + 100);
    ASSERT_EQ(Run(Script(third) + "QEL_MAX_FRAMES=" + std::to_string(at + 240)), 0) << output;
    std::string swapLeft = "swap 2";
    for (int id : swap)
        swapLeft += " " + std::to_string(id);
    const std::vector<std::string> swapLines = Lines("swap 2 ");
    ASSERT_FALSE(swapLines.empty()) << output;
    EXPECT_EQ(Board(swapLines.front()), swapLeft) << "the swap comes back as it was left\n" << output;
    ExpectHintFollowsTheWin("swap 2 ", "0 1 2 3 4 5 6 7 8");
    const std::vector<std::string> pegs = Lines("pegs 3 ");
    ASSERT_FALSE(pegs.empty()) << output;
    EXPECT_EQ(Board(pegs.front()), "pegs 3 state 0 placed") << output;
    EXPECT_NE(TraceFrame("pegs 3 state 0 placed 1:5 2:3 hint 4"), -1) << "both sockets filled, still shut\n"
                                                                      << output;
    EXPECT_NE(TraceFrame("pegs 3 state 2 placed 2:3 hint 4"), -1) << "the iron peg flies back\n" << output;
    ExpectHintFollowsTheWin("pegs 3 ", "state 0 placed 2:3 1:4");
    EXPECT_EQ(Board(Lines("paint 4 ").front()), "paint 4 0 0 0 0 0") << output;
    EXPECT_NE(TraceFrame("paint 4 1 0 0 1 0 carried hint 4"), -1) << "red on the first flower\n" << output;
    EXPECT_NE(TraceFrame("paint 4 1 0 0 2 1 carried hint 4"), -1) << "both flowers painted\n" << output;
    ExpectHintFollowsTheWin("paint 4 ", "0 0 0 2 1");
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // Fourth run: the maze. The ball drops onto the inner ring. First the board is dragged round its middle
    // by its outer ring, five steps of the turn (0.03) clockwise, held, and dragged back as far; then the
    // board turned 0.6 clockwise by its button opens the inner ring under the ball, 0.5 anticlockwise of
    // upright the middle ring, 0.9 clockwise the outer one.
    std::string fourth = std::string(kContinue) + MazeDrag();
    frame = 760;
    for (const auto& [button, frames] : {std::pair{kTurnForward, 20}, {kTurnBack, 37}, {kTurnForward, 47}}) {
        fourth +=
            Line(frame, "down", button[0], button[1]) + Line(frame + frames, "up", button[0], button[1]);
        frame += frames + 40;
    }
    // Pieces on linked places, one way round: red from 1 to 2, red again (3 is taken: only selected), blue
    // from 3 to 4 and on to 1, red to 3. Each slide takes 0.6 s.
    frame += 200;
    for (int place : {1, 2, 3, 4, 2}) {
        fourth += Line(frame, "click", kLinkPlace[place][0], kLinkPlace[place][1]);
        frame += 45;
    }
    // Reachable places: blue from 5 to the side place 6, red from 1 to 5, blue from 6 to 1.
    frame += 200;
    for (const auto& [from, to] : {std::pair{5, 6}, {1, 5}, {6, 1}}) {
        fourth += Line(frame, "click", kReachPlace[from][0], kReachPlace[from][1]) +
                  Line(frame + 10, "click", kReachPlace[to][0], kReachPlace[to][1]);
        frame += 30;
    }
    // The reach game is the room's last: after its level end the won room plays on until the player leaves
    // it through the in-game menu.
    frame += 200;
    fourth += Leave(frame);
    ASSERT_EQ(Run(Script(fourth) + "QEL_MAX_FRAMES=" + std::to_string(frame + 140) + " QEL_SCREENSHOTS=" +
                  std::to_string(kMazeDragFrame - 4) + "," + std::to_string(kMazeDragFrame + 13)),
              0)
        << output;
    const std::vector<std::string> maze = Lines("maze 5 ");
    ASSERT_FALSE(maze.empty()) << output;
    EXPECT_EQ(maze.front().substr(0, 23), "maze 5 angle 0 ball 512") << output;
    EXPECT_NE(std::find(maze.begin(), maze.end(), "maze 5 angle 0 ball 512,446 hint 4"), maze.end())
        << "the ball rests on the inner ring\n"
        << output;
    // The drag turns the board with the mouse, step by step, and back to upright.
    const int dragged = TraceFrame("maze 5 angle 15 ball 512,446 hint 4");
    EXPECT_GT(dragged, kMazeDragFrame) << output;
    EXPECT_LE(dragged, kMazeDragFrame + 12) << output;
    const int back = TraceFrameFrom("maze 5 angle 0 ball 512,446 hint 4", dragged);
    EXPECT_GT(back, kMazeDragFrame + 14) << output;
    EXPECT_LE(back, kMazeDragFrame + 24) << output;
    // As the player sees it: held at 0.15, the board's middle ring shows where the picture before the drag
    // shows it turned by 0.15 about the middle, not where it stood.
    const TScreenshot upright = Shot(kMazeDragFrame - 4);
    const TScreenshot turned = Shot(kMazeDragFrame + 13);
    const TLikeness asTurned =
        Compare(Brightness(turned, MazeGapSector()), Turned(upright, 0.15, MazeGapSector()));
    const TLikeness asBefore =
        Compare(Brightness(turned, MazeGapSector()), Turned(upright, 0.0, MazeGapSector()));
    EXPECT_GT(asTurned.correlation, 0.9) << asTurned.difference;
    EXPECT_LT(asTurned.difference, 12.0) << asTurned.correlation;
    EXPECT_LT(asBefore.correlation, asTurned.correlation - 0.1) << asBefore.difference;
    const auto out = std::find(maze.begin(), maze.end(), "maze 5 solved");
    ASSERT_NE(out, maze.end()) << output;
    for (auto it = maze.begin() + 1; it + 1 < out; ++it) {
        EXPECT_EQ(it->substr(it->size() - 7), " hint 4") << *it << "\n" << output;
    }
    EXPECT_NE(
        std::find_if(out, maze.end(), [](const std::string& line) { return line.ends_with(" hint 0"); }),
        maze.end())
        << "the won maze shows the hint\n"
        << output;
    EXPECT_EQ(Lines("links 6 ").front().substr(0, 12), "links 6 1 3 ") << output;
    EXPECT_NE(TraceFrame("links 6 2 3 selected 0 hint 4"), -1) << "red has nowhere to go\n" << output;
    EXPECT_NE(TraceFrame("links 6 2 4 selected 1 hint 4"), -1) << output;
    ExpectHintFollowsTheWin("links 6 ", "3 1");
    EXPECT_EQ(Board(Lines("reach 7 ").front()), "reach 7 1 5") << output;
    EXPECT_NE(TraceFrame("reach 7 1 5 shown 2 3 4 6 hint 4"), -1) << output;
    EXPECT_NE(TraceFrame("reach 7 1 6 shown 2 3 4 5 hint 4"), -1) << output;
    EXPECT_NE(TraceFrame("reach 7 5 6 shown 1 2 3 4 hint 4"), -1) << output;
    ExpectHintFollowsTheWin("reach 7 ", "5 1");
    const int reached = TraceFrame("reach 7 solved");
    ASSERT_NE(reached, -1) << output;
    int end = -1;
    for (int n = 0; TraceFrame("sound level_end", n) != -1; ++n)
        end = TraceFrame("sound level_end", n);
    EXPECT_EQ(end, reached) << "the reach game's win has its level end\n" << output;
    const int playsOn = TraceFrame("controller state 3");
    EXPECT_GT(playsOn, reached) << "the won room plays on\n" << output;
    EXPECT_TRUE(Lines("notepad ").empty()) << "no game follows the reach game\n" << output;
    EXPECT_EQ(TraceFrame("map finished 41"), -1) << output;
    EXPECT_GT(TraceFrame("scene 1", 1), playsOn) << "back in the main menu\n" << output;

    // Fifth run: Continue brings back the map, which marks the room's spot finished.
    ASSERT_EQ(Run(Script(kContinue) + "QEL_MAX_FRAMES=600"), 0) << output;
    const int map = TraceFrame("dialog global_map_dialog");
    ASSERT_NE(map, -1) << output;
    EXPECT_EQ(TraceFrame("map finished 41"), map) << output;
}

} // namespace
