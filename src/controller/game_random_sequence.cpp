// Each game's own sequence of the engine's generator, named after the game.
#include "controller/game_random_sequence.h"

#include "schemas/locations.h"
#include "support/random_sequence.h"

std::string RandomSequenceName(const TGame& record) {
    if (!record.unique_name.empty())
        return record.unique_name;
    return record.path + "#" + std::to_string(record.n);
}

void StartGameRandomSequence(const TGame& record) {
    StartRandomSequence(RandomSequenceName(record));
}
