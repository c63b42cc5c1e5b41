// The run trace's line of the game played as the scene comes from the game itself: a game class the trace
// library has never seen gets "<kind> <game> <text>" as its text changes and "<kind> <game> solved" once,
// and a game that describes nothing gets no line.
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "games/find_object.h"
#include "games/game_adapter.h"
#include "games/trace_sink.h"
#include "minigame_core/field_mini_game.h"
#include "minigame_core/mini_game_adapter.h"
#include "trace/mini_game_trace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_lines;

void Record(long frame, const std::string& text) {
    g_lines.push_back(text + " @" + std::to_string(frame));
}

// A mini-game of the test's own: its line is the count of its moves.
class CTallyGame : public CFieldMiniGame {
public:
    void DescribeProgress(ITraceSink& sink) const override {
        sink.Progress("tally", "moves " + std::to_string(moves));
    }
    int moves = 0;
};

// A game played on a scene's own objects, also of the test's own: its line is the objects it has left.
class CSceneTallyGame : public CFindObject {
public:
    void DescribeProgress(ITraceSink& sink) const override {
        sink.Progress("heap", "left " + std::to_string(left));
    }
    bool IsCompleted() override { return left == 0; }
    int left = 2;
};

// A mini-game that describes nothing.
class CSilentGame : public CFieldMiniGame {};

class GameProgressTrace : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        g_PlayState.currentGameDesc = nullptr; // no mini-game windows
        g_PlayState.currentGameN = 4;
    }
    void TearDown() override {
        // A frame without a game lets the trace forget the last one.
        g_PlayState.currentGame = nullptr;
        TraceMiniGames(0, &Record);
        g_lines.clear();
    }
};

TEST_F(GameProgressTrace, AMiniGamePlayedAsTheSceneTellsItsLineAsItChangesAndWhenSolved) {
    auto owned = std::make_unique<CTallyGame>();
    CTallyGame* game = owned.get();
    CMiniGameAdapter adapter(std::move(owned));
    g_PlayState.currentGame = &adapter;

    TraceMiniGames(1, &Record);
    TraceMiniGames(2, &Record); // nothing changed
    game->moves = 3;
    TraceMiniGames(3, &Record);
    game->solved = true;
    TraceMiniGames(4, &Record);
    TraceMiniGames(5, &Record); // solved is told once
    EXPECT_EQ(g_lines,
              (std::vector<std::string>{"tally 4 moves 0 @1", "tally 4 moves 3 @3", "tally 4 solved @4"}));
}

TEST_F(GameProgressTrace, AGameOnTheScenesObjectsIsSolvedWhenItIsCompleted) {
    auto owned = std::make_unique<CSceneTallyGame>();
    CSceneTallyGame* game = owned.get();
    CGameAdapter adapter(std::move(owned));
    g_PlayState.currentGame = &adapter;

    TraceMiniGames(1, &Record);
    game->left = 0;
    TraceMiniGames(2, &Record);
    EXPECT_EQ(g_lines,
              (std::vector<std::string>{"heap 4 left 2 @1", "heap 4 left 0 @2", "heap 4 solved @2"}));
}

TEST_F(GameProgressTrace, AGameThatDescribesNothingHasNoLineEvenWhenSolved) {
    auto owned = std::make_unique<CSilentGame>();
    CSilentGame* game = owned.get();
    CMiniGameAdapter adapter(std::move(owned));
    g_PlayState.currentGame = &adapter;

    TraceMiniGames(1, &Record);
    game->solved = true;
    TraceMiniGames(2, &Record);
    EXPECT_TRUE(g_lines.empty()) << g_lines.front();
}

} // namespace
