// The reset buttons of the mini-games in the running program. The player plays to the game on the demo's own
// data as the play-through gets there (fixtures/play_to_the_game.h), moves a part of it, and presses the
// game's reset button: the part goes back where it started. The picture after the reset is the
// one the game opened with (within the JPEG's noise), not the one the move left, and the game's trace line
// reads as its first again.
#include "fixtures/play_to_the_game.h"
#include "fixtures/region_likeness.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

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

// Where the pointer rests while a picture is taken: the screen's top right corner, over no game.
const TPoint kRest = {1016, 8};
// The frame after a game's start from which its moves are made: the room has faded in and the game's
// start guard (input in its first moments is ignored) is over.
constexpr int kFirstMove = 45;
// The frames a game is given after a move before its picture is taken.
constexpr int kSettle = 40;

// Where the games are played: the play area above the play screen's bottom panel.
struct TBox {
    int left, top, width, height;
};
const TBox kPlayArea = {0, 0, 1024, 640};

std::string Line(int frame, const std::string& verb, TPoint at) {
    return "+" + std::to_string(frame) + " " + verb + " " + std::to_string(at.first) + " " +
           std::to_string(at.second) + "\n";
}

// A game with a reset button: its room, its place in the room's chain, the word its trace lines start with,
// the move (script lines whose frames count from the read that sends them) and the reset button's middle.
struct TResetGame {
    const char* name;
    TPlayRoom room;
    int game;
    const char* kind;
    std::string move;
    TPoint reset;
};

std::ostream& operator<<(std::ostream& out, const TResetGame& game) {
    return out << game.name;
}

std::vector<TResetGame> Games() {
    // The maze (tools/morepuzzlegen): its clockwise turn button (80 x 80 at 690, 560) held for 20 frames,
    // which turns the board with the ball on it; the reset button is at (164, 120).
    const TPoint forward = {730, 600};
    const std::string turn = Line(0, "move", forward) + Line(2, "down", forward) + Line(22, "up", forward);
    // The table (tools/swapgen, at 212, 234): its tool (30 x 30, its middle at 20, 90 of the table) carried
    // down 80 a step of 8 at a time; the reset button is the red disc (40 x 40) at 520, 0 of the table.
    std::string carry = Line(0, "move", {232, 324}) + Line(2, "down", {232, 324});
    for (int i = 1; i <= 10; ++i)
        carry += Line(2 + i, "move", {232, 324 + 8 * i});
    carry += Line(13, "up", {232, 404});
    return {
        {"Maze", kMorePuzzles, 5, "maze", turn, {204, 160}},
        {"ToolTable", kSwaps, 6, "table", carry, {752, 254}},
    };
}

class MiniGameResetRun : public PlayToTheGameRunTest, public ::testing::WithParamInterface<TResetGame> {
protected:
    // The pointer put to rest and, a few frames later, the picture.
    TScreenshot Picture() {
        EXPECT_NE(Send(Line(0, "move", kRest) + "+6 wait\n"), -1) << output;
        return ShotNow();
    }
    // The game's last trace line so far, without the kind, the game and the hint button's look.
    std::string LastLine(const TResetGame& game) const {
        const auto lines = Lines(std::string(game.kind) + " " + std::to_string(game.game) + " ");
        if (lines.empty())
            return std::string();
        const std::string& text = lines.back().second;
        return text.substr(0, text.rfind(" hint "));
    }
};

TEST_P(MiniGameResetRun, TheResetButtonPutsTheMovedPartBack) {
    const TResetGame& game = GetParam();
    const std::string playing =
        "playing " + std::to_string(game.room.subLocation) + " " + std::to_string(game.game) + " player 0";
    ASSERT_NO_FATAL_FAILURE(PlayToTheGame(game.room, game.game, playing));
    ASSERT_NE(WaitForLine(playing, 0, 1000), -1) << output;
    ASSERT_NE(Send("+" + std::to_string(kFirstMove - 8) + " wait\n"), -1) << output;
    const TScreenshot opening = Picture();
    const std::string first = LastLine(game);
    ASSERT_FALSE(first.empty()) << output;

    ASSERT_NE(Send(game.move + "+" + std::to_string(kSettle) + " wait\n"), -1) << output;
    const TScreenshot moved = Picture();
    const std::string afterMove = LastLine(game);
    ASSERT_NE(afterMove, first) << "the move shows in the trace\n" << output;

    ASSERT_NE(Send(Line(0, "move", game.reset) + Line(10, "click", game.reset) + "+" +
                   std::to_string(kSettle) + " wait\n"),
              -1)
        << output;
    const TScreenshot reset = Picture();
    EXPECT_EQ(LastLine(game), first) << "the trace reads as the game opened\n" << output;
    ASSERT_EQ(Finish(), 0) << output;

    const int moveShows = ChangedPixels(opening, moved, kPlayArea);
    const int fromOpening = ChangedPixels(opening, reset, kPlayArea);
    const int fromMoved = ChangedPixels(moved, reset, kPlayArea);
    std::printf(
        "pixels: the move changes %d; after the reset %d differ from the opening picture, %d from the "
        "moved one\n",
        moveShows, fromOpening, fromMoved);
    EXPECT_GT(moveShows, 200) << "the move changes the picture";
    EXPECT_LT(fromOpening, moveShows / 10) << "the picture is the one the game opened with";
    EXPECT_GT(fromMoved, moveShows / 2) << "not the one the move left";
}

INSTANTIATE_TEST_SUITE_P(Demo, MiniGameResetRun, ::testing::ValuesIn(Games()),
                         [](const ::testing::TestParamInfo<TResetGame>& info) { return info.param.name; });

} // namespace
