// The game factory's table of constructors by type number.
#include "controller/game_factory.h"

#include "controller/adventure_game.h"

#include <array>

namespace {

// Keeps one constructor slot per type number; registration fills the slots and CreateGame calls
// them. The table is a function-local static, so it exists at the first call, even one made while
// other statics are being initialised. Its slots start as null, meaning no class. IsValidType must
// pass before a type is used as index.
std::array<GameConstructor, kMaxGameType + 1>& Table() {
    static std::array<GameConstructor, kMaxGameType + 1> table{};
    return table;
}

bool IsValidType(int type) {
    return type >= 0 && type <= kMaxGameType && type != game_type::kNoGame;
}

} // namespace

bool RegisterGameType(int type, GameConstructor constructor) {
    if (!IsValidType(type))
        return false;
    Table()[static_cast<size_t>(type)] = constructor;
    return true;
}

// A row whose type is refused is skipped and the rest still register; for a repeated type the
// later row wins.
void RegisterGameTypeTable(std::span<const TGameTypeEntry> table) {
    for (const TGameTypeEntry& entry : table)
        RegisterGameType(entry.type, entry.make);
}

bool IsGameTypeRegistered(int type) {
    return IsValidType(type) && Table()[static_cast<size_t>(type)] != nullptr;
}

std::unique_ptr<IAdventureGame> CreateGame(int type) {
    if (!IsGameTypeRegistered(type))
        return nullptr;
    return std::unique_ptr<IAdventureGame>(Table()[static_cast<size_t>(type)]());
}
