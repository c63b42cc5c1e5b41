// The puzzle room's later boards in the running program: after its jigsaw the room goes on with the eyes,
// the key code lock, the height sliders, the gathered columns, the locker, the lock gate, the gear train,
// the lift, the levers, the link points, the ring fitting and the energy chain (tools/puzzlegen). Each run
// plays to one of these boards on the demo's own data as the play-through gets there
// (fixtures/play_to_the_game.h) and then plays four of them, each game's input counted from its start.
// Input in a guarded game's first moments is ignored, the hint button keeps its unavailable look until the
// win of each game that shows it, and each won game leads to the next.
#include "fixtures/play_to_the_game.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using TPoint = std::pair<int, int>;

// One game of a run: its kind in the trace, the frame after its start before which input falls into its
// start guard (0 for none), the board text of its win and whether it shows the hint button's unavailable
// look until then.
struct TPlayed {
    std::string kind;
    int firstMove;
    std::string won;
    bool hint;
};

class PuzzleRoomBoardsRun : public PlayToTheGameRunTest {
protected:
    // The input of the next game of the run begins: its lines' frames count from its start.
    void NextGame() { inputs.emplace_back(); }
    void Line(int frame, const std::string& what, TPoint at) {
        inputs.back() += "+" + std::to_string(frame) + " " + what + " " + std::to_string(at.first) + " " +
                         std::to_string(at.second) + "\n";
    }
    void Click(int frame, TPoint at) { Line(frame, "click", at); }
    // Presses on the first point, moves through the others `step` frames apart and lets go on the last;
    // answers the frame of letting go.
    int Drag(int frame, const std::vector<TPoint>& path, int step = 3) {
        Line(frame, "down", path.front());
        for (size_t i = 1; i < path.size(); ++i) {
            frame += step;
            Line(frame, "move", path[i]);
        }
        frame += step;
        Line(frame, "up", path.back());
        return frame;
    }
    // Plays to game `first` of the room as the play-through gets there, then the games' input in turn, each
    // game's sent as it starts ("playing 31 <n>"), and ends the run `after` frames after the last game's
    // input. The frames the games started on go into `starts`.
    void PlayGames(int first, int after) {
        const auto playing = [](size_t n) { return "playing 31 " + std::to_string(n) + " player 0"; };
        ASSERT_NO_FATAL_FAILURE(PlayToTheGame(kPuzzles, first, playing(static_cast<size_t>(first))));
        long since = 0;
        for (size_t i = 0; i < inputs.size(); ++i) {
            const long start = WaitForLine(playing(static_cast<size_t>(first) + i), since, 3000);
            ASSERT_NE(start, -1) << output;
            ASSERT_EQ(Look(), start) << "game " << first + static_cast<int>(i)
                                     << " started while the input of the one before was played\n"
                                     << output;
            starts.push_back(static_cast<int>(start));
            ASSERT_NE(Send(inputs[i]), -1) << output;
            since = start + 1;
        }
        ASSERT_EQ(Finish("+" + std::to_string(after) + " end\n"), 0) << output;
    }
    // The points from a to b in n equal steps (a left out).
    static std::vector<TPoint> Steps(TPoint a, TPoint b, int n) {
        std::vector<TPoint> points = {a};
        for (int k = 1; k <= n; ++k)
            points.emplace_back(a.first + (b.first - a.first) * k / n,
                                a.second + (b.second - a.second) * k / n);
        return points;
    }
    // The trace lines of one game ("<kind> <game> ...") without their frames, with their frames.
    std::vector<std::pair<std::string, int>> GameLines(const std::string& kind, int game) const {
        const std::string prefix = kind + " " + std::to_string(game) + " ";
        std::istringstream lines(output);
        std::vector<std::pair<std::string, int>> found;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(prefix, 0) != 0)
                continue;
            const size_t at = line.find(" (frame ");
            found.emplace_back(line.substr(prefix.size(), at - prefix.size()),
                               std::atoi(line.c_str() + at + 8));
        }
        return found;
    }
    // Checks the games of a run, game `first` onwards, each started where it says and won after the one
    // before; answers the boards each game went through (without the hint), for the rule checks.
    std::vector<std::vector<std::string>> ExpectPlayed(int first, const std::vector<TPlayed>& games) {
        std::vector<std::vector<std::string>> boards;
        int previous = 0;
        for (size_t i = 0; i < games.size(); ++i) {
            const TPlayed& g = games[i];
            const int n = first + static_cast<int>(i);
            const auto lines = GameLines(g.kind, n);
            boards.emplace_back();
            EXPECT_GE(lines.size(), 3u) << g.kind << "\n" << output;
            if (lines.size() < 3)
                continue;
            const int start = i < starts.size() ? starts[i] : -1;
            EXPECT_EQ(lines.front().second, start) << g.kind << "\n" << output;
            const int firstMove = g.firstMove == 0 ? 0 : start + g.firstMove;
            const int solved = TraceFrame(g.kind + " " + std::to_string(n) + " solved");
            EXPECT_NE(solved, -1) << g.kind << "\n" << output;
            EXPECT_GT(solved, previous) << g.kind << ": each game is won after the one before";
            previous = solved;
            const std::string opened = lines.front().first.substr(0, lines.front().first.rfind(" hint "));
            for (const auto& [text, frame] : lines) {
                if (text == "solved")
                    continue;
                const std::string board = text.substr(0, text.rfind(" hint "));
                boards.back().push_back(board);
                if (frame < firstMove) {
                    EXPECT_EQ(board, opened) << g.kind << ": input before " << firstMove << " is ignored\n"
                                             << output;
                }
                if (g.hint && frame > lines.front().second && frame < solved) {
                    EXPECT_EQ(text.substr(text.rfind(" hint ")), " hint 4") << g.kind << " at " << frame;
                }
            }
            // The board as it was won: its last line up to the frame of the win (a game judged when the
            // button goes up wins a frame or two after its last change).
            std::pair<std::string, int> last;
            for (const auto& line : lines)
                if (line.first != "solved" && line.second <= solved)
                    last = line;
            EXPECT_EQ(last.first.substr(0, last.first.rfind(" hint ")), g.won) << g.kind << "\n" << output;
            if (g.hint) {
                EXPECT_EQ(last.first.substr(last.first.rfind(" hint ")), " hint 0") << g.kind << "\n"
                                                                                    << output;
                EXPECT_EQ(last.second, solved) << g.kind << ": the hint button follows the win at once";
            }
            EXPECT_LE(solved - last.second, 2) << g.kind;
        }
        return boards;
    }
    // Whether the boards hold the texts given, in that order (others may come between).
    static bool InOrder(const std::vector<std::string>& boards, const std::vector<std::string>& wanted) {
        size_t k = 0;
        for (const std::string& b : boards)
            if (k < wanted.size() && b == wanted[k])
                ++k;
        return k == wanted.size();
    }
    static std::string Joined(const std::vector<std::string>& boards) {
        std::string text;
        for (const std::string& b : boards)
            text += b + "\n";
        return text;
    }

    // Each game's input, and the frames the games started on.
    std::vector<std::string> inputs;
    std::vector<int> starts;
};

TEST_F(PuzzleRoomBoardsRun, EyesKeysHeightsAndColumnsAreWonInTheirTurn) {
    // The eyes (board at 352, 344): three eyes 120 apart. Eye 1 opens eye 2 with it, eye 0 closes eye 1:
    // opened 1, 0, then 1 again, every eye is open. A click in the first 0.3 s is ignored.
    auto eye = [](int i) { return TPoint{392 + 120 * i, 384}; };
    NextGame();
    Click(2, eye(1));
    for (int k = 0; k < 3; ++k)
        Click(25 + 25 * k, eye(k == 1 ? 0 : 1));
    // The key code lock (372, 300): keys 1 to 3, 100 apart; the code is 2 3 1. Three presses of key 1 use
    // the slots up: the error shows for a second and the lock starts over.
    auto key = [](int k) { return TPoint{412 + 100 * (k - 1), 340}; };
    NextGame();
    for (int k = 0; k < 3; ++k)
        Click(4 + 10 * k, key(1));
    for (int k = 0; k < 3; ++k)
        Click(100 + 10 * k, key(k == 0 ? 2 : k == 1 ? 3 : 1));
    // The heights (412, 184): two sliders 150 apart from y 300, wanted at 200 and 160. A drag in the first
    // 0.3 s moves nothing.
    NextGame();
    Drag(2, Steps({442, 504}, {442, 404}, 2), 2);
    int f = Drag(25, Steps({442, 504}, {442, 404}, 5));
    Drag(f + 5, Steps({592, 504}, {592, 364}, 7));
    // The columns (262, 284): the bottom row's two tokens swap; a click in the first 0.3 s is ignored.
    NextGame();
    Click(2, {502, 424});
    Click(25, {502, 424});
    Click(35, {402, 424});

    ASSERT_NO_FATAL_FAILURE(PlayGames(12, 55));
    const auto boards = ExpectPlayed(12, {{"eyes", 24, "2 2 2", true},
                                          {"keys", 0, "entered 2 3 1", false},
                                          {"heights", 24, "200:3 160:3", true},
                                          {"gather", 24, "100,0 200,0 200,100 100,100", true}});
    ASSERT_EQ(boards.size(), 4u);
    EXPECT_TRUE(InOrder(boards[0], {"0 0 0", "0 2 2", "2 1 2", "2 2 2"})) << Joined(boards[0]);
    EXPECT_TRUE(InOrder(boards[1], {"entered 1", "entered 1 1", "entered 1 1 1 wrong", "entered", "entered 2",
                                    "entered 2 3", "entered 2 3 1"}))
        << Joined(boards[1]);
    EXPECT_TRUE(InOrder(boards[2], {"300:0 300:0", "200:3 300:0", "200:3 160:3"})) << Joined(boards[2]);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PuzzleRoomBoardsRun, LockerGateGearsAndLiftAreWonInTheirTurn) {
    // The locker (362, 300): three bolts 100 apart and the button that pushes them all out again; the outer
    // two bolts are to be drawn back. The middle one drawn first is undone by the button.
    auto bolt = [](int i) { return TPoint{392 + 100 * i, 360}; };
    NextGame();
    Click(4, bolt(1));
    Click(14, {722, 360});
    Click(24, bolt(0));
    Click(34, bolt(2));
    // The lock gate (352, 324): two wheels, each turned an eighth by a press.
    NextGame();
    Click(4, {412, 384});
    Click(14, {612, 384});
    // The gears (312, 184): three gears carried from below onto the three spots of the row.
    NextGame();
    int f = 4;
    for (int i = 0; i < 3; ++i)
        f = Drag(f, Steps({412 + 120 * i, 464}, {412 + 80 * i, 284}, 4)) + 6;
    // The lift (392, 204): the handle at the track's foot is pulled up 13 at a time, past y 60 (the game
    // holds the pointer on the handle, so each move starts from there).
    NextGame();
    Line(4, "move", {512, 494});
    Line(6, "down", {512, 494});
    for (int k = 1; k <= 18; ++k)
        Line(6 + 2 * k, "move", {512, 494 - 13 * k});
    Line(46, "up", {512, 494 - 13 * 18});

    ASSERT_NO_FATAL_FAILURE(PlayGames(16, 20));
    const auto boards = ExpectPlayed(16, {{"locker", 0, "0 1 0", false},
                                          {"lockgate", 0, "45 45", false},
                                          {"gears", 0, "0 1 2", false},
                                          {"lift", 0, "handle 120,56 car 120,56 up", false}});
    ASSERT_EQ(boards.size(), 4u);
    EXPECT_TRUE(InOrder(boards[0], {"1 1 1", "1 0 1", "1 1 1", "0 1 1", "0 1 0"})) << Joined(boards[0]);
    EXPECT_TRUE(InOrder(boards[1], {"0 0", "45 0", "45 45"})) << Joined(boards[1]);
    EXPECT_TRUE(InOrder(boards[2], {"- - -", "0 - -", "0 1 -", "0 1 2"})) << Joined(boards[2]);
    EXPECT_TRUE(InOrder(boards[3], {"handle 120,290 car 120,290", "handle 120,277 car 120,277"}))
        << Joined(boards[3]);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PuzzleRoomBoardsRun, LeversLinksRingsAndEnergyAreWonInTheirTurn) {
    // The levers (282, 334): lever 1 steps the first two lamps to their last light, lever 2 the third lamp
    // twice. A press in the first 0.7 s is ignored.
    auto lever = [](int i) { return TPoint{302 + 80 * i, 384}; };
    NextGame();
    Click(2, lever(0));
    Click(45, lever(0));
    Click(55, lever(1));
    Click(65, lever(1));
    // The links (392, 284): two chains of three points 120 apart, the second 150 below; the first point of
    // each chain is joined from the start. A point out of order leaves a spark.
    auto point = [](int chain, int k) { return TPoint{392 + 120 * k, 284 + 150 * chain}; };
    NextGame();
    Click(2, point(0, 1));
    Click(20, point(0, 2));
    Click(80, point(0, 1));
    Click(86, point(0, 2));
    Click(92, point(1, 1));
    Click(98, point(1, 2));
    // The rings (312, 234): the ring of three points dragged by its centre onto the three shapes. A drag
    // in the first 0.7 s moves nothing.
    NextGame();
    Drag(2, Steps({412, 534}, {512, 434}, 2), 2);
    Drag(45, Steps({412, 534}, {612, 384}, 5));
    // The energy chain (392, 354): the piece turned to its long picture reaches the target.
    NextGame();
    Click(4, {482, 384});

    ASSERT_NO_FATAL_FAILURE(PlayGames(20, 40));
    const auto boards = ExpectPlayed(20, {{"levers", 44, "2 2 3", true},
                                          {"links", 19, "lines 3 3 sparks 0", true},
                                          {"rings", 44, "covered 3 of 3 centre 300,150", true},
                                          {"energy", 0, "1 lit 2", false}});
    ASSERT_EQ(boards.size(), 4u);
    EXPECT_TRUE(InOrder(boards[0], {"1 1 1", "2 2 1", "2 2 2", "2 2 3"})) << Joined(boards[0]);
    EXPECT_TRUE(
        InOrder(boards[1], {"lines 1 sparks 0", "lines 1 sparks 1", "lines 1 sparks 0", "lines 2 sparks 0",
                            "lines 3 1 sparks 0", "lines 3 2 sparks 0", "lines 3 3 sparks 0"}))
        << Joined(boards[1]);
    EXPECT_TRUE(InOrder(boards[3], {"0 lit 1", "1 lit 2"})) << Joined(boards[3]);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
