// The match-3 game's place in the controller's factory.
#include "controller/game_factory.h"
#include "match3/match3_game.h"
#include "match3/match3_mini.h"
#include "minigames/mini_game_adapter.h"

#include <memory>

void RegisterMatch3GameTypes() {
    RegisterGameType(
        14, [] { return static_cast<IAdventureGame*>(new CMiniGameAdapter(std::make_unique<CMatch3>())); });
    RegisterGameType(51, [] {
        return static_cast<IAdventureGame*>(new CMiniGameAdapter(std::make_unique<CMatch3Mini>()));
    });
}
