// Test support for the board puzzles: a board at (100, 100) written by the test and loaded into the game,
// frames run in bulk, and a game saved and restored through its saved-game record.
#pragma once

#include "minigame_core/board_puzzle.h"
#include "minigames_fixture.h"
#include "profiles/player_progress.h"

class BoardPuzzleTest : public MiniGamesTest {
protected:
    static constexpr float kOrigin = 100.0f;

    // Writes the board (at (100, 100) unless the description says otherwise) and loads it into the game.
    bool LoadBoard(CBoardPuzzle& game, TWordsDesc desc, const std::string& name = "Data/board.xml") {
        if (desc.Puzzle.field_data.position == qelVector())
            desc.Puzzle.field_data.position = qelVector(kOrigin, kOrigin);
        WriteWordsDesc(root / name, desc);
        record.path = name;
        game.SetSceneRecord(&record);
        return game.LoadDescription(name);
    }
    // n frames with the button as given.
    template <class Game> void Frames(Game& game, int n, bool held = false, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            Frame(game, held, dt);
    }
    // One long frame that takes a game past its start guard.
    template <class Game> void PassStartGuard(Game& game) {
        Mouse(-50, -50);
        Frame(game, false, 1.0f);
    }
    // The game's saved text put into a saved-game record and loaded by a fresh game of the same kind.
    template <class Game> bool Restore(Game& from, Game& into) {
        TSavedGameState state;
        state.game_path = record.path;
        state.scene_text = from.SerializeState();
        into.SetSceneRecord(&record);
        return into.LoadSavedState(&state, true);
    }
};
