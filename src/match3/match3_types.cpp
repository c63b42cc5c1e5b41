// The match-3 games' place in the controller's factory.
#include "controller/game_factory.h"
#include "match3/match3_game.h"
#include "match3/match3_mini.h"
#include "minigame_core/mini_game_adapter.h"

#include <memory>

namespace {

template <class T> IAdventureGame* MakeMatch3() {
    return new CMiniGameAdapter(std::make_unique<T>());
}

// The match-3 games of this library by type number.
constexpr TGameTypeEntry kMatch3GameTypes[] = {
    {game_type::kMatch3, "CMatch3", MakeMatch3<CMatch3>},
    {game_type::kMatch3Mini, "CMatch3Mini", MakeMatch3<CMatch3Mini>},
};
static_assert(IsValidGameTypeTable(kMatch3GameTypes));

} // namespace

std::span<const TGameTypeEntry> Match3GameTypes() {
    return kMatch3GameTypes;
}

void RegisterMatch3GameTypes() {
    RegisterGameTypeTable(Match3GameTypes());
}
