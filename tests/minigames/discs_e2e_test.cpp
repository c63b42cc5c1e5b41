// The "discs" room in the running program: a new player chooses its small spot on the location map and
// plays its games one after another, each a scene of its own, at the places the demo's descriptions give
// (tools/discgen/discgen.py). The discs are dragged round their centres back to their zero turn (the
// middle one turning its linked neighbour the other way), the pivots are clicked until every piece stands
// on its place, the spheres are turned a quarter per click (the fixed one does not turn), the shields are
// driven by an arrow button and dragged behind their window onto their places, and the stones are dragged
// along their lines until every line is lit, the mouse held on each dragged stone. The hint button keeps
// its unavailable look until each win of the games that show it.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The room's 64-pixel spot at (771, 332).
const int kSpot[2] = {803, 364};
// The discs' centres (field at (512, 384), discs 200 across).
const int kDiscCentre[3][2] = {{252, 384}, {512, 384}, {772, 384}};
// The pivots (field at (392, 304), pivots at (40, 40) and (120, 40)).
const int kPivot[2][2] = {{432, 344}, {512, 344}};
// The spheres' centres (field at (242, 384), 180 apart); the last is fixed.
int SphereX(int k) {
    return 242 + 180 * k;
}
const int kSphereY = 384;
// The shields' window (field at (362, 264)): bands of 80 from y 264; the first band's arrow towards
// larger x at (702, 304).
const int kShieldRightArrow[2] = {702, 304};
int ShieldY(int k) {
    return 264 + 80 * k + 40;
}
// The stones' field at (212, 109): the stones start at (100, 250), (500, 250) and (300, 50).
const int kStoneAt[3][2] = {{312, 359}, {712, 359}, {512, 159}};

std::string Line(int frame, const std::string& verb, int x, int y) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Presses 60 from the disc's centre in the +x direction, drags round it by the turn (degrees, positive
// clockwise on the screen) in 10-degree moves two frames apart, and lets go. Gives the frame after.
int Drag(std::string& script, int frame, int disc, int turn) {
    const int cx = kDiscCentre[disc][0];
    const int cy = kDiscCentre[disc][1];
    auto at = [&](double degrees, int* x, int* y) {
        *x = static_cast<int>(std::lround(cx + 60.0 * std::cos(degrees * M_PI / 180.0)));
        *y = static_cast<int>(std::lround(cy + 60.0 * std::sin(degrees * M_PI / 180.0)));
    };
    int x = 0, y = 0;
    at(0, &x, &y);
    script += Line(frame, "down", x, y);
    const int moves = std::abs(turn) / 10;
    for (int i = 1; i <= moves; ++i) {
        frame += 2;
        at(static_cast<double>(turn) * i / moves, &x, &y);
        script += Line(frame, "move", x, y);
    }
    script += Line(frame + 2, "up", x, y);
    return frame + 4;
}

// Presses on a stone and, once the game has put the mouse on it (2 to the right of the grab point), drags
// it in 20 moves of (dx, dy) two frames apart; each move goes where the game will hold the mouse next.
// Gives the frame after.
int DragStone(std::string& script, int frame, int stone, int dx, int dy) {
    const int x = kStoneAt[stone][0];
    const int y = kStoneAt[stone][1];
    script += Line(frame, "down", x, y);
    frame += 4;
    for (int i = 1; i <= 20; ++i) {
        frame += 2;
        script += Line(frame, "move", x + 2 + dx * i, y + dy * i);
    }
    script += Line(frame + 4, "up", x + 2 + dx * 20, y + dy * 20);
    return frame + 10;
}

class DiscsRun : public GameRunTest {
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
    // Every board line of a game before its win shows the unavailable hint (the first, drawn before the
    // game's first update, still shows what the game before left); the won board shows the hint at 0.
    void ExpectHintFollowsTheWin(const std::string& prefix, const std::string& won) const {
        const std::vector<std::string> lines = Lines(prefix);
        const auto solved = std::find(lines.begin(), lines.end(), prefix + "solved");
        ASSERT_NE(solved, lines.end()) << output;
        ASSERT_GE(solved - lines.begin(), 2) << output;
        for (auto it = lines.begin() + 1; it + 1 < solved; ++it) {
            EXPECT_EQ(it->substr(it->size() - 7), " hint 4") << *it << "\n" << output;
        }
        EXPECT_EQ(*(solved - 1), prefix + won + " hint 0") << output;
    }
};

TEST_F(DiscsRun, EachGameOfTheRoomIsWonFromTheMap) {
    std::string script = std::string(kOntoTheMap) + Line(560, "click", kSpot[0], kSpot[1]);
    // The discs start a quarter on (four steps), two sixths and four sixths on (six steps each). The first
    // goes back a quarter; the second back two sixths, which turns the third two sixths on, to a full turn.
    int frame = Drag(script, 640, 0, -90);
    frame = Drag(script, frame + 30, 1, -120);
    // The pivots: the pieces start where counter-clockwise turns of the first, second and first pivot put
    // them; clockwise turns in the opposite order bring them back.
    frame = 820;
    for (int k : {0, 1, 0}) {
        script += Line(frame, "click", kPivot[k][0], kPivot[k][1]);
        frame += 40;
    }
    // The spheres start at 90, 180 and 270 degrees and turn a quarter per click; clicks on the fixed fourth
    // change nothing. The last click brings the third to a full turn.
    frame = 980;
    for (int k : {3, 0, 0, 0, 1, 3, 1, 2}) {
        script += Line(frame, "click", SphereX(k), kSphereY);
        frame += 10;
    }
    // The shields start at x -150, -30 and -170 and want -90: the first is driven by its right arrow (two
    // units an update), the second dragged 60 left, the third 80 right; each snaps within 8 when let go.
    frame = 1100;
    script += Line(frame, "down", kShieldRightArrow[0], kShieldRightArrow[1]) +
              Line(frame + 30, "up", kShieldRightArrow[0], kShieldRightArrow[1]);
    frame += 50;
    for (const auto& [shield, dx] : {std::pair{1, -6}, {2, 8}}) {
        script += Line(frame, "down", 512, ShieldY(shield));
        for (int i = 1; i <= 10; ++i)
            script += Line(frame + 2 * i, "move", 512 + dx * i, ShieldY(shield));
        script += Line(frame + 24, "up", 512 + dx * 10, ShieldY(shield));
        frame += 40;
    }
    // The stones: the first up to the corner where three lines end, the second down to the other such
    // corner, the third down to the crossing of the last three lines.
    frame = 1260;
    frame = DragStone(script, frame, 0, 0, -10);
    frame = DragStone(script, frame, 1, 0, 10);
    frame = DragStone(script, frame, 2, 0, 10);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(frame + 20)), 0) << output;

    // The discs.
    const std::vector<std::string> discs = Lines("discs 0 ");
    ASSERT_FALSE(discs.empty()) << output;
    EXPECT_EQ(Board(discs.front()), "discs 0 90 120 240 mode 0") << output;
    EXPECT_NE(TraceFrame("discs 0 0 120 239 mode 0 hint 4"), -1) << "the first disc settles at 0\n" << output;
    // While the second is dragged back the third turns on.
    bool linked = false;
    for (const std::string& line : discs) {
        int a = 0, b = 0, c = 0;
        if (std::sscanf(line.c_str(), "discs 0 %d %d %d mode 2", &a, &b, &c) == 3 && b < 100 && c > 260)
            linked = true;
    }
    EXPECT_TRUE(linked) << output;
    ExpectHintFollowsTheWin("discs 0 ", "0 0 0 mode 0");

    // The pivots.
    const std::vector<std::string> pivot = Lines("pivot 1 ");
    ASSERT_FALSE(pivot.empty()) << output;
    EXPECT_EQ(Board(pivot.front()), "pivot 1 80,80 0,80 0,0 160,80 80,0 160,0 mode 0") << output;
    EXPECT_NE(TraceFrame("pivot 1 0,80 0,0 80,0 160,80 80,80 160,0 mode 0 hint 4"), -1) << output;
    EXPECT_NE(TraceFrame("pivot 1 0,80 0,0 160,0 80,80 80,0 160,80 mode 0 hint 4"), -1) << output;
    ExpectHintFollowsTheWin("pivot 1 ", "0,0 80,0 160,0 0,80 80,80 160,80 mode 9");
    EXPECT_GT(TraceFrame("pivot 1 solved"), TraceFrame("discs 0 solved")) << output;

    // The spheres.
    const std::vector<std::string> spheres = Lines("spheres 2 ");
    ASSERT_FALSE(spheres.empty()) << output;
    EXPECT_EQ(spheres.front(), "spheres 2 90 180 270 0") << output;
    for (const std::string& line : spheres) {
        EXPECT_TRUE(line == "spheres 2 solved" || line.substr(line.size() - 2) == " 0") << line << "\n"
                                                                                        << output;
    }
    EXPECT_NE(TraceFrame("spheres 2 360 270 270 0"), -1) << output;
    const int won = TraceFrame("spheres 2 solved");
    ASSERT_NE(won, -1) << output;
    // Tested when the last click is let go: a frame after the turn, on its press.
    const int turned = TraceFrame("spheres 2 360 360 360 0");
    EXPECT_GT(won, turned) << output;
    EXPECT_LE(won, turned + 2) << output;

    // The shields.
    const std::vector<std::string> shields = Lines("shields 3 ");
    ASSERT_FALSE(shields.empty()) << output;
    EXPECT_EQ(Board(shields.front()), "shields 3 -150 -30 -170 press 0") << output;
    EXPECT_NE(TraceFrame("shields 3 -90 -30 -170 press 0 hint 4"), -1) << "driven onto its place\n" << output;
    EXPECT_NE(TraceFrame("shields 3 -90 -90 -170 press 0 hint 4"), -1) << "dragged onto its place\n"
                                                                       << output;
    ExpectHintFollowsTheWin("shields 3 ", "-90 -90 -90 press 0");

    // The stones: each line lights while a stone lies on it; solved as the last stone is let go.
    const std::vector<std::string> stones = Lines("stones 4 ");
    ASSERT_GE(stones.size(), 2u) << output;
    EXPECT_EQ(stones[1], "stones 4 100,250 500,250 300,50 lit 111110000 drag 0") << output;
    EXPECT_NE(TraceFrame("stones 4 100,50 500,250 300,50 lit 111110010 drag 0"), -1) << output;
    EXPECT_NE(TraceFrame("stones 4 100,50 500,450 300,50 lit 011111011 drag 0"), -1) << output;
    const int lit = TraceFrame("stones 4 100,50 500,450 300,250 lit 111111111 drag 1");
    const int stonesWon = TraceFrame("stones 4 solved");
    ASSERT_NE(lit, -1) << output;
    ASSERT_NE(stonesWon, -1) << output;
    EXPECT_GT(stonesWon, lit) << "tested when the stone is let go\n" << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
