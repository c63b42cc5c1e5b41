// Every kind of mini-game that keeps its state, continued from a saved game in the running program. For each
// one the player plays to the game on the demo's own data: a room's first game opens when a new player goes
// from the location map into the room; a later one is reached as the demo's play-through reaches it, from
// the player folder the play-through's run of that room starts on (tests/app/playthrough/starts), with the
// run's own input lines up to the game's start (tests/app/playthrough/demo.play). The player makes a move
// or two there and leaves the room through the in-game menu for the main menu, which saves the game. The
// program is started again on the same player folder and Continue brings the room back. The game's picture
// after the restart is the one the move left (within the JPEG's noise), not the one it started with, and the
// game's first trace line after the restart reads as its last before leaving. The kinds whose saved state
// keeps no progress come back as they opened instead: the picture after the restart is the opening one, not
// the one the move left, and the first trace line reads as the first.
#include "fixtures/play_to_the_game.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TPoint = std::pair<int, int>;

// Play and Continue from the main menu of a program started again.
const char* const kContinue = "470 click 512 322\n490 click 387 471\n";
// The play screen's menu button and the in-game menu's button back to the main menu.
const TPoint kMenuButton = {992, 680};
const TPoint kToMainMenu = {592, 404};
// Where the pointer rests while a picture is taken: the screen's top right corner, over no game.
const TPoint kRest = {1016, 8};
// The frame after a game's start from which its moves are made: the room has faded in and every game's
// start guard (input in its first moments is ignored) is over.
constexpr int kFirstMove = 45;
// The frames a game is given after its last move before its picture is taken (its pieces come to rest).
constexpr int kSettle = 60;

// A rectangle of the screen: left, top, right, bottom.
struct TRegion {
    int left, top, right, bottom;
};
// Where the games are played: each is a scene of its own, over the whole play area above the play screen's
// bottom panel.
const TRegion kPlayArea = {0, 0, 1024, 640};

// One kind of game: its room, its place in the room's chain, the word its trace lines start with and its
// moves (script lines whose frames count from kFirstMove after the game's start); for a game that deals
// part of its pieces afresh, the word of its trace lines from which on they tell the dealt pieces and the
// part of the screen that holds the rest.
struct TContinuedGame {
    const char* name;
    TPlayRoom room;
    int game;
    const char* kind;
    std::string moves;
    const char* dealtFrom = nullptr;
    TRegion kept = kPlayArea;
    // For a game that draws part of its state afresh at its start, the word of its trace lines from which on
    // they tell the rest.
    const char* keptFrom = nullptr;
};

std::ostream& operator<<(std::ostream& out, const TContinuedGame& game) {
    return out << game.name;
}

std::string Line(int frame, const std::string& verb, TPoint at) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(at.first) + " " +
           std::to_string(at.second) + "\n";
}
std::string Click(int frame, TPoint at) {
    return Line(frame, "click", at);
}
// Presses on the first point, moves through the others `step` frames apart and lets go on the last.
std::string Drag(int frame, const std::vector<TPoint>& path, int step = 3) {
    std::string lines = Line(frame, "down", path.front());
    for (size_t i = 1; i < path.size(); ++i)
        lines += Line(frame += step, "move", path[i]);
    return lines + Line(frame + step, "up", path.back());
}
// The points from a to b in n equal steps.
std::vector<TPoint> Steps(TPoint a, TPoint b, int n) {
    std::vector<TPoint> points = {a};
    for (int k = 1; k <= n; ++k)
        points.emplace_back(a.first + (b.first - a.first) * k / n, a.second + (b.second - a.second) * k / n);
    return points;
}
// Points on a circle round a centre, at the angles given (degrees, clockwise from +x).
std::vector<TPoint> Around(TPoint centre, double radius, int from, int to, int step) {
    std::vector<TPoint> points;
    for (int d = from; step > 0 ? d <= to : d >= to; d += step) {
        const double a = d * 3.14159265358979 / 180.0;
        points.emplace_back(static_cast<int>(std::lround(centre.first + radius * std::cos(a))),
                            static_cast<int>(std::lround(centre.second + radius * std::sin(a))));
    }
    return points;
}

// The kinds that save a state and are played from a room's chain. Left out here (and continued in the table
// after this one) are those whose saved state no move changes, as they are made: the combination lock, the
// key code lock, the pressed buttons, the energy chain and the boiler keep no progress; the brush's colours,
// the pegs in the lock's sockets, the door's panel order, the maze's turn and the shields are not read back;
// the read-words board is dealt afresh (only the words read come back); and the linked circles' one move
// turns them on until they are solved. The jigsaw's loose pieces are dealt afresh too, all on the one point
// of its heap, so its move is a piece put on its place, which comes back.
std::vector<TContinuedGame> Games() {
    // The lift's handle pulled up a little (the game holds the pointer on the handle).
    std::string lift = Line(0, "move", {512, 494}) + Line(2, "down", {512, 494});
    for (int k = 1; k <= 6; ++k)
        lift += Line(2 + 2 * k, "move", {512, 494 - 13 * k});
    lift += Line(16, "up", {512, 494 - 13 * 6});
    // A press that first shows the pointer over the element.
    auto press = [](int frame, TPoint at) {
        return Line(frame, "move", at) + Line(frame + 16, "down", at) + Line(frame + 18, "up", at);
    };
    // A drag held on a moving part: down, n steps of (dx, dy) a frame apart, up.
    auto steps = [](TPoint from, int dx, int dy, int n) {
        std::string lines = Line(0, "move", from) + Line(2, "down", from);
        for (int i = 1; i <= n; ++i)
            lines += Line(2 + i, "move", {from.first + dx * i, from.second + dy * i});
        return lines + Line(3 + n, "up", {from.first + dx * n, from.second + dy * n});
    };
    // A click on every cell of a 4 x 4 board of 80 from the corner, one after another: the tiles beside
    // the gap slide into it.
    auto everyTile = [](TPoint corner) {
        std::string lines;
        for (int slot = 0; slot < 16; ++slot)
            lines +=
                Click(12 * slot, {corner.first + 80 * (slot % 4) + 40, corner.second + 80 * (slot / 4) + 40});
        return lines;
    };
    // The jigsaw's top piece (the last by its place in the picture, the one at 239, 119 of the cut) carried
    // from the heap's one point onto its place, then turned a quarter and dropped again three times: upright,
    // whatever its starting turn, it snaps in.
    const TPoint jigsawHome = {630, 338};
    // The picture's place (360 x 240 at 332, 160), where the placed pieces lie; the loose ones are dealt
    // afresh on the heap, each turned at random.
    const TRegion kJigsawBoard = {332, 160, 692, 400};
    std::string jigsaw = Drag(0, {{170, 600}, {300, 500}, jigsawHome});
    for (int turn = 0, f = 15; turn < 3; ++turn, f += 19)
        jigsaw += Line(f, "rclick", jigsawHome) +
                  Drag(f + 4, {jigsawHome, {jigsawHome.first + 2, jigsawHome.second}, jigsawHome});
    // The memory board's first card turned with each other card in turn (its mate among them).
    std::string memory;
    for (int cell = 1; cell < 8; ++cell)
        memory += Click(40 * (cell - 1), {320, 272}) +
                  Click(40 * (cell - 1) + 8, {272 + 120 * (cell % 4) + 48, 224 + 120 * (cell / 4) + 48});
    return {
        // The puzzle room (tools/puzzlegen): each move leaves its game unsolved.
        {"BarnGate", kPuzzles, 1, "gate", Click(0, {342, 350})},
        {"BasRelief", kPuzzles, 2, "relief", Click(0, {412, 284})},
        {"BoxRotate", kPuzzles, 3, "boxes", Click(0, {468, 340})},
        {"CardPairs", kPuzzles, 4, "cards", Click(0, {352, 290}) + Click(6, {492, 470})},
        {"ClockGame", kPuzzles, 5, "clock", Drag(0, Around({512, 384}, 120, -90, 90, 15))},
        {"CollectorPuzzle", kPuzzles, 6, "collector", Drag(0, Steps({302, 224}, {602, 224}, 6))},
        {"JointedDoll", kPuzzles, 7, "doll", Click(0, {572, 244})},
        {"DialsDoor", kPuzzles, 8, "dials", Click(0, {342, 384}) + Click(20, {502, 384})},
        {"BarsDoor", kPuzzles, 9, "bars", Click(0, {612, 434})},
        {"GardenDoor", kPuzzles, 10, "garden", Drag(0, {{292, 514}, {400, 400}, {492, 264}})},
        {"ClassicPuzzle", kPuzzles, 11, "jigsaw", jigsaw, " turns ", kJigsawBoard},
        {"EyesGame", kPuzzles, 12, "eyes", Click(0, {512, 384})},
        {"HeightControl", kPuzzles, 14, "heights",
         Drag(0, Steps({442, 504}, {442, 404}, 5)) + Drag(30, Steps({592, 504}, {592, 454}, 3))},
        {"GatherColumns", kPuzzles, 15, "gather", Click(0, {402, 324}) + Click(10, {502, 324})},
        {"LockerGame", kPuzzles, 16, "locker", Click(0, {492, 360})},
        {"LockGate", kPuzzles, 17, "lockgate", Click(0, {412, 384})},
        {"GearTrain", kPuzzles, 18, "gears", Drag(0, Steps({412, 464}, {412, 284}, 4))},
        {"LiftGame", kPuzzles, 19, "lift", lift},
        {"LeversGame", kPuzzles, 20, "levers", Click(0, {302, 384})},
        {"LinkPoints", kPuzzles, 21, "links", Click(0, {512, 284}) + Click(20, {632, 284})},
        {"RingFitting", kPuzzles, 22, "rings", Drag(0, Steps({412, 534}, {512, 434}, 2))},
        // The "more puzzles" room (tools/morepuzzlegen).
        {"FifteenTiles", kMorePuzzles, 1, "fifteen", everyTile({352, 224})},
        {"SwapPieces", kMorePuzzles, 2, "swap", Click(0, {412, 284}) + Click(10, {512, 284})},
        {"LinkedPlaces", kMorePuzzles, 6, "links", Click(0, {412, 284})},
        {"ReachablePlaces", kMorePuzzles, 7, "reach", Click(0, {752, 384}) + Click(10, {512, 244})},
        // The discs room (tools/discgen).
        {"RotateDiscs", kDiscs, 0, "discs", Drag(0, Around({252, 384}, 60, 0, -90, -10), 2)},
        {"PivotRotation", kDiscs, 1, "pivot", Click(0, {432, 344})},
        {"TurningSpheres", kDiscs, 2, "spheres", Click(0, {242, 384})},
        {"SlidingShields", kDiscs, 3, "shields", Line(0, "down", {702, 304}) + Line(30, "up", {702, 304})},
        {"StoneLines", kDiscs, 4, "stones", steps({312, 359}, 0, -10, 10)},
        // The swaps room (tools/swapgen).
        {"SlidingTiles", kSwaps, 0, "puzzle", everyTile({352, 224})},
        {"SwapCounters", kSwaps, 1, "counters", press(0, {352, 374}) + press(30, {502, 374})},
        {"ExchangeGems", kSwaps, 2, "exchange", Click(0, {502, 374}) + Click(10, {652, 374})},
        {"NeighbourPairs", kSwaps, 3, "pairs", Click(0, {352, 374}) + Click(6, {452, 374})},
        {"MagicCircles", kSwaps, 4, "circles", steps({597, 384}, 0, -5, 44)},
        {"ToolTable", kSwaps, 6, "table", steps({232, 324}, 0, 8, 10)},
        // The word room and the pairs room (tools/wordsgen): the letters and the cards are dealt at random.
        // The pictures are taken once the last two cards have turned back and the found pair has flown off.
        {"MemoryGame", kWordRoom, 1, "memory", memory + Line(400, "move", kRest)},
        {"ScenePairs", kPairsRoom, 0, "pairs",
         Click(0, {174, 324}) + Click(10, {724, 484}) + Line(200, "move", kRest)},
        // The study (tools/minigamegen).
        {"FindWords", kStudy, 0, "words", Click(0, {392, 170}) + Click(20, {572, 170})},
        {"CarriedPieces", kStudy, 2, "drag", Click(0, {352, 440}) + Click(20, {552, 300})},
    };
}

// The kinds that save a state but keep no progress in it: a game of these left mid-way comes back as it
// opened. The combination lock, the key code lock and the pressed buttons start their entry over; the
// energy chain keeps its pieces' turns, but its one turn solves it, so it is left as it opened; the brush's
// pots and colours and the boiler's count start afresh. Each is left after a move where a move leaves it
// unsolved and shows on screen.
std::vector<TContinuedGame> GamesStartedOver() {
    return {
        // The puzzle room (tools/puzzlegen): the combination lock's third key (the code's first) and the key
        // code lock's first key, which fills the first slot of its display.
        {"CombinationLock", kPuzzles, 0, "lock", Click(0, {572, 340})},
        {"KeyCodeLock", kPuzzles, 13, "keys", Click(0, {412, 340})},
        {"EnergyChain", kPuzzles, 23, "energy", ""},
        // The "more puzzles" room (tools/morepuzzlegen).
        {"PressButtons", kMorePuzzles, 0, "press", ""},
        {"BrushPaint", kMorePuzzles, 4, "paint", ""},
        // The swaps room (tools/swapgen): the boiler draws the ingredient it asks for afresh, so its count
        // and carry are compared, and of the picture the ingredients on the left (the pot, the asked
        // ingredient's icon above it and its steam and fire are left out).
        {"Boiler", kSwaps, 7, "boiler", "", nullptr, {212, 200, 460, 600}, " count "},
    };
}

// The pointer put to rest and the picture taken at the frame.
std::string Picture(int frame) {
    return Line(frame - 6, "move", kRest) + std::to_string(frame) + " shot\n";
}
// The frame of a game's first picture, which shows it as it opens: just before its first move.
constexpr int kOpeningPicture = kFirstMove - 2;

// The last frame of the script lines (their first number).
int LastFrame(const std::string& lines) {
    int last = 0;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            last = std::max(last, std::atoi(line.c_str()));
    return last;
}
// The script lines with every frame moved on by `by` and written as counted from the read ("+N").
std::string Shifted(const std::string& lines, int by) {
    std::string shifted;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            shifted +=
                "+" + std::to_string(std::atoi(line.c_str()) + by) + line.substr(line.find(' ')) + "\n";
    return shifted;
}

// A game's trace text without the hint button's look that most games add at its end.
std::string WithoutHint(const std::string& text) {
    const size_t at = text.rfind(" hint ");
    return at == std::string::npos ? text : text.substr(0, at);
}

// A game's trace text without what tells the pieces it deals afresh.
std::string Kept(const TContinuedGame& game, const std::string& text) {
    const size_t at = game.dealtFrom ? text.find(game.dealtFrom) : std::string::npos;
    const std::string kept = at == std::string::npos ? text : text.substr(0, at);
    const size_t from = game.keptFrom ? kept.find(game.keptFrom) : std::string::npos;
    return from == std::string::npos ? kept : kept.substr(from);
}

// The share of the region's points (every second one each way) where two pictures differ clearly in any
// colour: the JPEG's noise stays well under the bound, a piece moved or turned goes over it.
double Differing(const TScreenshot& a, const TScreenshot& b, const TRegion& region) {
    int differing = 0, points = 0;
    for (int y = region.top; y < region.bottom; y += 2)
        for (int x = region.left; x < region.right; x += 2) {
            int r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
            if (!a.Pixel(x, y, &r1, &g1, &b1) || !b.Pixel(x, y, &r2, &g2, &b2))
                continue;
            ++points;
            if (std::max({std::abs(r1 - r2), std::abs(g1 - g2), std::abs(b1 - b2)}) > 48)
                ++differing;
        }
    return points == 0 ? 1.0 : static_cast<double>(differing) / points;
}

class MiniGameContinueRun : public PlayToTheGameRunTest,
                            public ::testing::WithParamInterface<TContinuedGame> {
protected:
    // The picture a "shot" line of the script saved, the n-th of the run (from 0).
    TScreenshot ScriptShot(int n) {
        const auto shots = Lines("shot ");
        TScreenshot shot;
        EXPECT_LT(n, static_cast<int>(shots.size())) << output;
        if (n < static_cast<int>(shots.size())) {
            EXPECT_TRUE(ReadScreenshot(home / "shots" / shots[static_cast<size_t>(n)].second, &shot));
        }
        return shot;
    }
    // The game's trace lines ("<kind> <game> ...") of frame `from` or later, without the kind, the game and
    // the frame.
    std::vector<std::string> GameLines(const TContinuedGame& game, int from) const {
        std::vector<std::string> found;
        for (const auto& [frame, text] :
             Lines(std::string(game.kind) + " " + std::to_string(game.game) + " "))
            if (frame >= from)
                found.push_back(Kept(game, WithoutHint(text)));
        return found;
    }

    // What a game showed and told before it was left and after the program was started again.
    struct TPlayed {
        TScreenshot before, after, restored;
        std::vector<std::string> played, continued;
        // The game's trace line as its opening picture was taken, and as the picture after the restart was:
        // a game that starts right after the room's game before it prints a line in its first frame, before
        // its first update, which a game brought back from a saved game does not.
        std::string opened, reopened;
    };
    // The game's last trace line (as GameLines gives it) at or before the frame of the run's first picture.
    std::string LineAtFirstPicture(const TContinuedGame& game) const {
        const auto shots = Lines("shot ");
        std::string last;
        for (const auto& [frame, text] :
             Lines(std::string(game.kind) + " " + std::to_string(game.game) + " "))
            if (!shots.empty() && frame <= shots.front().first)
                last = Kept(game, WithoutHint(text));
        return last;
    }
    // Onto the game, the moves made, the room left for the main menu (which saves the game),
    // the program started again and Continue pressed: the game's pictures before and after the moves and
    // after the restart, and its trace lines before it was left and after it came back.
    void PlayLeaveAndContinue(const TContinuedGame& game, TPlayed* result) {
        const std::string playing = "playing " + std::to_string(game.room.subLocation) + " " +
                                    std::to_string(game.game) + " player 0";
        ASSERT_NO_FATAL_FAILURE(PlayToTheGame(game.room, game.game, playing));
        const long started = WaitForLine(playing, 0, 1000);
        ASSERT_NE(started, -1) << output;
        const int moved = kFirstMove + LastFrame(game.moves) + kSettle;
        const std::string shots = Picture(kOpeningPicture) + Shifted(game.moves, kFirstMove) + Picture(moved);
        ASSERT_GT(Send(Shifted(shots, 0)), 0) << output;
        // The room left for the main menu: the game is saved. (The lines are read once the moves are played.)
        ASSERT_EQ(Finish(Shifted(Click(2, kMenuButton) + Click(42, kToMainMenu) + "120 end\n", 0)), 0)
            << output;
        const int left = TraceFrame("dialog menu_dialog");
        ASSERT_NE(left, -1) << output;
        ASSERT_NE(TraceFrameFrom("scene 1", left), -1) << "back at the main menu\n" << output;
        result->before = ScriptShot(0);
        result->after = ScriptShot(1);
        for (const auto& [frame, text] :
             Lines(std::string(game.kind) + " " + std::to_string(game.game) + " "))
            if (frame <= left)
                result->played.push_back(Kept(game, WithoutHint(text)));
        ASSERT_FALSE(result->played.empty()) << "the game shows in the trace\n" << output;
        result->opened = LineAtFirstPicture(game);

        // Started again: Continue brings the room back with the game.
        ASSERT_TRUE(Start(kContinue)) << output;
        const long back = WaitForLine(playing, 0, 1000);
        ASSERT_NE(back, -1) << output;
        ASSERT_GT(
            Send(Shifted(Picture(kOpeningPicture) + std::to_string(kOpeningPicture + 4) + " wait\n", 0)), 0)
            << output;
        ASSERT_EQ(Finish(), 0) << output;
        result->restored = ScriptShot(0);
        result->continued = GameLines(game, static_cast<int>(back));
        result->reopened = LineAtFirstPicture(game);
        ASSERT_FALSE(result->continued.empty()) << output;
    }
};

TEST_P(MiniGameContinueRun, ComesBackAsTheMoveLeftIt) {
    const TContinuedGame& game = GetParam();
    TPlayed run;
    PlayLeaveAndContinue(game, &run);
    if (HasFatalFailure())
        return;
    ASSERT_GE(run.played.size(), 2u) << "the move shows in the trace\n" << output;
    EXPECT_EQ(run.continued.front(), run.played.back()) << "the trace goes on from the line it left";
    EXPECT_NE(run.continued.front(), run.played.front()) << "the move was kept";

    const TRegion& kept = game.kept;
    const double moveShows = Differing(run.before, run.after, kept);
    std::printf("picture: the move changes %.4f of it; the restored one differs from the moved one in %.4f, "
                "from the opening one in %.4f\n",
                moveShows, Differing(run.after, run.restored, kept),
                Differing(run.before, run.restored, kept));
    EXPECT_GT(moveShows, 0.0005) << "the move changes the picture";
    EXPECT_LT(Differing(run.after, run.restored, kept), moveShows / 5)
        << "the picture is the one the move left";
    EXPECT_GT(Differing(run.before, run.restored, kept), moveShows / 2)
        << "not the one the game started with";
}

INSTANTIATE_TEST_SUITE_P(Demo, MiniGameContinueRun, ::testing::ValuesIn(Games()),
                         [](const ::testing::TestParamInfo<TContinuedGame>& info) {
                             return info.param.name;
                         });

} // namespace

namespace {

class MiniGameStartOverRun : public MiniGameContinueRun {};

TEST_P(MiniGameStartOverRun, ComesBackAsItOpened) {
    const TContinuedGame& game = GetParam();
    TPlayed run;
    PlayLeaveAndContinue(game, &run);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(run.reopened, run.opened) << "the game starts over from its description\n" << output;

    const TRegion& kept = game.kept;
    const double moveShows = Differing(run.before, run.after, kept);
    const double fromOpening = Differing(run.before, run.restored, kept);
    std::printf("picture: the move changes %.4f of it; the restored one differs from the moved one in %.4f, "
                "from the opening one in %.4f\n",
                moveShows, Differing(run.after, run.restored, kept), fromOpening);
    if (game.moves.empty()) {
        // Without a move the game's picture stays as it opened, within the JPEG's noise.
        EXPECT_LT(fromOpening, 0.002) << "the picture is the one the game opened with";
        return;
    }
    ASSERT_GE(run.played.size(), 2u) << "the move shows in the trace\n" << output;
    EXPECT_NE(run.played.back(), run.played.front()) << "the move shows in the trace";
    EXPECT_GT(moveShows, 0.0005) << "the move changes the picture";
    EXPECT_LT(fromOpening, moveShows / 5) << "the picture is the one the game opened with";
    EXPECT_GT(Differing(run.after, run.restored, kept), moveShows / 2) << "not the one the move left";
}

INSTANTIATE_TEST_SUITE_P(Demo, MiniGameStartOverRun, ::testing::ValuesIn(GamesStartedOver()),
                         [](const ::testing::TestParamInfo<TContinuedGame>& info) {
                             return info.param.name;
                         });

} // namespace
