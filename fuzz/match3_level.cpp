// Match-3 levels and saved boards: a level read as the controller starts either match-3 game (its board
// size, cell size and counts checked against their limits, as many cells as width x height, every matrix
// as long as the cells), and a saved board read into it as a Continue does.
// Byte 0 picks the game (even: the first match-3 game, odd: the second), the level runs to the first zero
// byte, the saved board follows it.
// Property: a saved board the game takes back is written again by it, and a fresh game of the same level
// takes that text back and writes the very same text.
#include "game_harness.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    fuzz::MakeCurrentPlayer();
    static const std::vector<int> types = [] {
        RegisterMatch3GameTypes();
        RegisterMatch3ChipFactory();
        return std::vector<int>{14, 51};
    }();
    fuzz::GameInput input;
    if (fuzz::SplitGameInput(data, size, types, input))
        fuzz::RunGameInput(input);
    return 0;
}
