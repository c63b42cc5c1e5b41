// Mini-game descriptions and their saved states: the description of a game of any mini-game type read as
// the controller starts the game (counts and sizes checked against their limits, pieces laid out), and a
// saved text read into it as a Continue does (a saved field must be a whole arrangement of the board).
// Byte 0 picks the type, the description runs to the first zero byte, the saved text follows it.
// Property: a saved text the game takes back is written again by it, and a fresh game of the same
// description takes that text back and writes the very same text.
#include "game_harness.h"
#include "minigames/mini_game_types.h"

#include <vector>

namespace {

std::vector<int> RegisteredMiniGameNumbers() {
    RegisterMiniGameTypes();
    std::vector<int> types;
    for (int type = 0; type <= kMaxGameType; ++type)
        if (IsGameTypeRegistered(type))
            types.push_back(type);
    return types;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    fuzz::MakeCurrentPlayer();
    fuzz::MakePlayScreen();
    static const std::vector<int> types = RegisteredMiniGameNumbers();
    fuzz::GameInput input;
    if (fuzz::SplitGameInput(data, size, types, input))
        fuzz::RunGameInput(input);
    return 0;
}
