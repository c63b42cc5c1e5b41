// The "swaps" room in the running program: a new player chooses its small spot on the location map and
// plays its eight games, each a scene of its own, at the places the demo's descriptions give
// (tools/swapgen/swapgen.py). The sliding tiles open shuffled; the program quits and starts again, the
// tiles come back as they were left and are slid home with clicks worked out from the board; the counters
// and the gems are picked in pairs, the pairs exchanged as neighbours, the rings turned by dragging around
// their middle, the tool dragged around the pillar over the crumb into the goal. The boiler asks for a
// random ingredient each time: three ingredients are carried into it and every drop is checked against
// its rule. Then the boiler is won on its own: played to as the play-through gets there on the demo's own
// data (fixtures/play_to_the_game.h), it is first given an ingredient it did not ask for, then each one it
// asks for, read from what it shows as it asks.
#include "fixtures/fifteen_solver.h"
#include "fixtures/play_to_the_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kContinue = "470 click 512 322\n490 click 387 471\n";
// The room's spot: 64 across at (917, 332).
const int kSpot[2] = {949, 364};
const char* const kLeave = "992 680";
const char* const kLeaveYes = "592 404";

std::string Line(int frame, const std::string& verb, int x, int y) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string Leave(int frame) {
    return std::to_string(frame) + " click " + kLeave + "\n" + std::to_string(frame + 40) + " click " +
           kLeaveYes + "\n";
}

// The tiles: 80 across from (352, 224).
int TileX(int slot) {
    return 352 + 80 * (slot % 4) + 40;
}
int TileY(int slot) {
    return 224 + 80 * (slot / 4) + 40;
}
// The counters and the gems: 80 across, 150 apart from (312, 334).
int RowX(int k) {
    return 312 + 150 * k + 40;
}
const int kRowY = 334 + 40;
// The pairs: 80 across, 100 apart from (212, 334).
int PairX(int k) {
    return 212 + 100 * k + 40;
}
// Both circle games turn about (512, 384).
const int kCentre[2] = {512, 384};
// The table's field at (212, 234); the tool starts at (20, 90) of it.
const int kTable[2] = {212, 234};
// The boiler's field at (212, 200): ingredients at (40, 60 + 110 k), 80 across; the pot's middle.
int HerbY(int k) {
    return 200 + 60 + 110 * k + 40;
}
const int kHerbX = 212 + 40 + 40;
const int kPot[2] = {212 + 450, 200 + 250};

// A press of an element that first shows the mouse over it: over it, the button down once its over look
// has faded in, and up.
std::string Press(int frame, int x, int y) {
    return Line(frame, "move", x, y) + Line(frame + 16, "down", x, y) + Line(frame + 18, "up", x, y);
}
// A drag from (x, y) by n steps of (dx, dy), one a frame; the frame after the last.
int Drag(std::string& script, int frame, int x, int y, int dx, int dy, int n) {
    script += Line(frame, "move", x, y) + Line(frame + 2, "down", x, y);
    frame += 3;
    for (int i = 1; i <= n; ++i)
        script += Line(frame++, "move", x + dx * i, y + dy * i);
    script += Line(frame, "up", x + dx * n, y + dy * n);
    return frame + 1;
}

class SwapsRun : public GameRunTest {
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
    // The numbers of a trace line after its prefix, up to the word "hint".
    static std::vector<int> Numbers(const std::string& line, const std::string& prefix) {
        std::istringstream in(line.substr(prefix.size()));
        std::vector<int> numbers;
        for (std::string word; in >> word && word != "hint" && word != "mode";)
            numbers.push_back(std::stoi(word));
        return numbers;
    }
};

// One carry into the boiler: the ingredient clicked, then the pot; the next carry 40 frames later.
std::string Carry(int frame, int ingredient) {
    return Line(frame, "click", kHerbX, HerbY(ingredient)) + Line(frame + 10, "click", kPot[0], kPot[1]);
}

TEST_F(SwapsRun, EachGameOfTheRoomIsWonFromTheMap) {
    // First run: the spot opens the sliding tiles, shuffled; the player leaves.
    std::string first = std::string(kOntoTheMap) + Line(560, "click", kSpot[0], kSpot[1]) + Leave(700);
    ASSERT_EQ(Run(Script(first) + "QEL_MAX_FRAMES=840"), 0) << output;
    const std::vector<std::string> opened = Lines("puzzle 0 ");
    ASSERT_FALSE(opened.empty()) << output;
    const std::vector<int> shuffled = Numbers(opened.back(), "puzzle 0 ");
    ASSERT_EQ(shuffled.size(), 16u) << output;
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < 16; ++k)
        ASSERT_EQ(sorted[static_cast<size_t>(k)], k) << output;
    EXPECT_NE(shuffled, sorted) << "the tiles open shuffled\n" << output;
    std::array<int, 16> board{};
    std::copy(shuffled.begin(), shuffled.end(), board.begin());
    const std::vector<int> clicks = SlidingClicks(board);
    ASSERT_FALSE(clicks.empty()) << "the shuffled tiles can be slid home\n" << output;

    // Second run: the tiles come back as they were left and are slid home, a slide every 6 frames.
    std::string second = kContinue;
    int frame = 640;
    for (int slot : clicks) {
        second += Line(frame, "click", TileX(slot), TileY(slot));
        frame += 6;
    }
    // The counters: the first and the last change places; the gems: the first two.
    frame += 120;
    second += Press(frame, RowX(0), kRowY) + Press(frame + 30, RowX(2), kRowY);
    frame += 160;
    second += Line(frame, "click", RowX(0), kRowY) + Line(frame + 10, "click", RowX(1), kRowY);
    // The pairs: 1 2 1 3 2 3 becomes 1 1 2 3 2 3, then 1 1 2 2 3 3.
    frame += 120;
    second += Line(frame, "click", PairX(1), kRowY) + Line(frame + 6, "click", PairX(2), kRowY);
    second += Line(frame + 60, "click", PairX(3), kRowY) + Line(frame + 66, "click", PairX(4), kRowY);
    frame += 200;
    // The circles: the middle ring a quarter back, the outer one a sixth back (upwards right of the middle).
    frame = Drag(second, frame, kCentre[0] + 85, kCentre[1], 0, -5, 44);
    frame = Drag(second, frame + 40, kCentre[0] + 135, kCentre[1], 0, -5, 48);
    // The linked circles: the outer ring a quarter on (downwards right of the middle), the inner one back.
    frame = Drag(second, frame + 160, kCentre[0] + 105, kCentre[1], 0, 5, 70);
    // The table: down below the pillar, across, up and on over the crumb into the goal, a step every four
    // frames (each step waits for the window to take the mouse the game put back onto the tool).
    frame += 160;
    int x = kTable[0] + 20, y = kTable[1] + 90;
    second += Line(frame, "move", x, y) + Line(frame + 2, "down", x, y);
    frame += 4;
    for (const auto& [dx, dy, n] : {std::array<int, 3>{0, 8, 10}, {8, 0, 35}, {0, -8, 10}, {8, 0, 20}}) {
        for (int i = 0; i < n; ++i) {
            x += dx;
            y += dy;
            second += Line(frame, "move", x, y);
            frame += 4;
        }
    }
    second += Line(frame, "up", x, y);
    // The boiler: three ingredients carried into the pot, whatever it asks for.
    const std::vector<int> carried = {0, 1, 2};
    frame += 200;
    for (int k : carried) {
        second += Carry(frame, k);
        frame += 40;
    }
    ASSERT_EQ(Run(Script(second) + "QEL_MAX_FRAMES=" + std::to_string(frame + 100)), 0) << output;
    const std::vector<std::string> tiles = Lines("puzzle 0 ");
    ASSERT_FALSE(tiles.empty()) << output;
    std::string left = "puzzle 0";
    for (int id : shuffled)
        left += " " + std::to_string(id);
    EXPECT_EQ(tiles.front(), left) << "the tiles come back as they were left\n" << output;
    EXPECT_NE(TraceFrame("puzzle 0 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"), -1) << output;
    // Each game is won after the one before.
    int won = TraceFrame("puzzle 0 solved");
    ASSERT_NE(won, -1) << output;
    const char* const games[] = {"counters 1", "exchange 2", "pairs 3", "circles 4", "linked 5", "table 6"};
    for (const char* game : games) {
        const int next = TraceFrame(std::string(game) + " solved");
        EXPECT_GT(next, won) << game << "\n" << output;
        won = next;
    }
    // The counters glided into each other's places; the gems were exchanged at once.
    EXPECT_EQ(Lines("counters 1 ").front(), "counters 1 0,0 150,0 300,0 hint 0") << output;
    EXPECT_NE(TraceFrame("counters 1 150,0 150,0 150,0 hint 0"), -1) << "half way\n" << output;
    EXPECT_NE(TraceFrame("exchange 2 150,0 0,0 300,0 hint 0"), -1) << output;
    // The pairs took two exchanges of neighbours.
    for (const char* line :
         {"pairs 3 1 2 1 3 2 3 hint 4", "pairs 3 1 1 2 3 2 3 hint 4", "pairs 3 1 1 2 2 3 3 hint 0"})
        EXPECT_NE(TraceFrame(line), -1) << line << "\n" << output;
    // The circles: ring 1 settled at 0, ring 2 at a sixth (1.04 after the cut to hundredths, 1.047 wanted).
    EXPECT_NE(TraceFrame("circles 4 0 157 209 mode 0 hint 4"), -1) << output;
    EXPECT_NE(TraceFrame("circles 4 0 0 209 mode 0 hint 4"), -1) << output;
    // Solved as ring 2 settles within a hundredth of a sixth past ring 0.
    const std::vector<std::string> circles = Lines("circles 4 ");
    ASSERT_GE(circles.size(), 2u) << output;
    const std::vector<int> settled = Numbers(circles[circles.size() - 2], "circles 4 ");
    ASSERT_EQ(settled.size(), 3u) << output;
    EXPECT_EQ(settled[1], 0) << output;
    EXPECT_NEAR(settled[2], 105, 1) << output;
    // The linked circles: the inner ring turned the other way and was brought back into a whole turn.
    EXPECT_NE(TraceFrame("linked 5 471 157 mode 0 hint 0"), -1) << output;
    // The tool went round the pillar, cleared the crumb on its way and was solved in the goal.
    EXPECT_NE(TraceFrame("table 6 tool 332,90 items 0 hint 0"), -1) << output;
    EXPECT_NE(TraceFrame("table 6 tool 444,90 items 0 hint 0"), -1) << output;
    for (const std::string& line : Lines("table 6 tool ")) {
        int tx = 0, ty = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "table 6 tool %d,%d", &tx, &ty), 2) << line;
        EXPECT_FALSE(tx >= 200 && tx < 260 && ty >= 40 && ty < 140) << "on the pillar: " << line;
    }
    ASSERT_FALSE(Lines("boiler 7 asks ").empty()) << output;

    // The boiler asks for an ingredient drawn from the engine's random numbers, which other parts of the
    // program (the music's choice of its next track) also draw at moments of the wall clock: every drop is
    // checked against its rule instead. The asked ingredient counts one more, another starts the count
    // again, and the boiler is solved after three right drops in a row.
    ASSERT_FALSE(Lines("boiler 7 asks ").empty()) << output;
    struct TDrop {
        int asked;
        int count;
    };
    std::vector<TDrop> drops;
    bool decided = true;
    for (const std::string& line : Lines("boiler 7 asks ")) {
        int asked = -1, count = -1, carry = -1;
        if (std::sscanf(line.c_str(), "boiler 7 asks %d count %d carry %d", &asked, &count, &carry) != 3)
            continue;
        if (carry == 2) {
            drops.push_back({asked, -1});
            decided = false;
        } else if (carry == 0 && !decided) {
            drops.back().count = count;
            decided = true;
        }
    }
    ASSERT_EQ(drops.size(), carried.size()) << output;
    int count = 0;
    for (size_t i = 0; i < drops.size(); ++i) {
        count = drops[i].asked == carried[i] ? count + 1 : 0;
        EXPECT_EQ(drops[i].count, count) << "drop " << i << "\n" << output;
    }
    EXPECT_EQ(TraceFrame("boiler 7 solved") != -1, count >= 3) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// One drop into the boiler as the trace tells it: what was asked for when it fell, and after it the count
// and the next request.
struct TBoilerDrop {
    int asked = -1;
    int count = -1;
    int next = -1;
};

class BoilerRun : public PlayToTheGameRunTest {};

// A carry into the boiler sent to a running program: the ingredient clicked 2 frames after the read that
// takes it, the pot 10 frames later, and 30 frames for the drop.
std::string CarryNow(int ingredient) {
    return "+2 click " + std::to_string(kHerbX) + " " + std::to_string(HerbY(ingredient)) + "\n+12 click " +
           std::to_string(kPot[0]) + " " + std::to_string(kPot[1]) + "\n+42 wait\n";
}

TEST_F(BoilerRun, TheBoilerIsWonWithTheIngredientsItAsksFor) {
    namespace fs = std::filesystem;
    std::ifstream boiler(fs::path(QEL_GAME_PROGRAM).parent_path() / "Data/Maps/Demo/Swaps/boiler.xml",
                         std::ios::binary);
    const std::string description((std::istreambuf_iterator<char>(boiler)), std::istreambuf_iterator<char>());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(description, m, std::regex("<max_count>(\\d+)</max_count>")));
    const size_t needed = std::stoul(m[1]);
    ASSERT_GT(needed, 0u);

    // The room's last game, reached as the play-through gets there.
    const std::string playing = "playing 43 7 player 0";
    ASSERT_NO_FATAL_FAILURE(PlayToTheGame(kSwaps, 7, playing));
    const long started = WaitForLine(playing, 0, 1000);
    ASSERT_NE(started, -1) << output;
    // Each time the boiler waits with nothing carried ("carry 0"), the next ingredient is carried into it:
    // first one it did not ask for, then the one it asks for, until it is solved. A carry made while the
    // boiler still ignores input (its first moments, the level end before it closing) drops nothing and is
    // made again.
    std::vector<int> carried;
    for (long after = started; SolvedFrame("boiler 7", started) == -1;) {
        ASSERT_LE(carried.size(), needed) << "the boiler is not won\n" << output;
        ASSERT_LT(after, started + 3000) << "the boiler takes no carry\n" << output;
        int asked = -1, count = -1, state = -1;
        for (long now = Probe(); state != 0; now = Probe()) {
            ASSERT_TRUE(now >= 0 && now < after + 1500) << "the boiler asks nothing\n" << output;
            const std::string line = LastLineBeforeRead("boiler 7 asks ", started);
            if (now < after ||
                std::sscanf(line.c_str(), "boiler 7 asks %d count %d carry %d", &asked, &count, &state) != 3)
                state = -1;
        }
        const int carry = carried.empty() ? (asked == 0 ? 1 : 0) : asked;
        const long taken = Send(CarryNow(carry));
        ASSERT_NE(taken, -1) << output;
        ASSERT_NE(Look(), -1) << output;
        bool dropped = false;
        for (const auto& [frame, line] : Lines("boiler 7 asks "))
            dropped = dropped || (frame > taken && line.find(" carry 2 ") != std::string::npos);
        if (dropped)
            carried.push_back(carry);
        after = taken + 40;
    }
    ASSERT_EQ(Finish("+20 end\n"), 0) << output;
    const int solved = TraceFrame("boiler 7 solved");
    ASSERT_NE(solved, -1) << output;

    // Every drop as the trace tells it: the asked ingredient counts one more, another starts the count
    // again, and the boiler is solved with the drop that makes the count its `max_count`.
    std::vector<TBoilerDrop> drops;
    for (const auto& [frame, line] : Lines("boiler 7 asks ")) {
        int request = -1, count = -1, carry = -1;
        if (std::sscanf(line.c_str(), "%d count %d carry %d", &request, &count, &carry) != 3)
            continue;
        if (carry == 2) {
            drops.push_back({request, -1, -1});
        } else if (carry == 0 && !drops.empty() && drops.back().count == -1) {
            drops.back().count = count;
            drops.back().next = request;
        }
    }
    ASSERT_EQ(drops.size(), carried.size()) << output;
    ASSERT_EQ(carried.size(), needed + 1) << output;
    EXPECT_NE(carried.front(), drops.front().asked) << "the first drop is one not asked for";
    int count = 0;
    for (size_t i = 0; i < drops.size(); ++i) {
        count = carried[i] == drops[i].asked ? count + 1 : 0;
        EXPECT_EQ(drops[i].count, count) << "drop " << i << "\n" << output;
        if (i + 1 < drops.size()) {
            EXPECT_EQ(drops[i + 1].asked, drops[i].next) << "drop " << i + 1 << " falls on what was asked";
        }
    }
    EXPECT_EQ(count, static_cast<int>(needed)) << output;
    // The hint button follows the solved flag: unavailable while the boiler waits for its ingredients (from
    // its first update on: its first line, printed in the frame the table before it ended, still shows the
    // table's).
    std::istringstream lines(output);
    int hints = 0;
    for (std::string line; std::getline(lines, line);) {
        int hint = -1, frame = -1;
        const size_t from = line.find(" hint ");
        if (line.rfind("boiler 7 asks ", 0) != 0 || from == std::string::npos ||
            std::sscanf(line.c_str() + from, " hint %d (frame %d)", &hint, &frame) != 2 || frame <= started)
            continue;
        EXPECT_EQ(hint, frame < solved ? 4 : 0) << line;
        ++hints;
    }
    EXPECT_GT(hints, 0) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
