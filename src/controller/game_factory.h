// The game factory: a game's kind is the "game_type" number of its record. Each library that holds game
// classes keeps one table of its types (number, class name, constructor) and registers it through a
// function the shell calls at start-up.
#pragma once

#include "schemas/game_types.h"

#include <memory>
#include <span>

class IAdventureGame;

using GameConstructor = IAdventureGame* (*)();

// The highest type number a game class may have; type 1 (kNoGame) never has one. Each library's table is
// checked against it when it compiles, and the union of the tables reaches it exactly (see the tests).
constexpr int kMaxGameType = game_type::kLastGameType;

// One row of a library's game-type table: the number, the name of the class it makes and its constructor.
// A row is made from the constructor function itself, never from a pointer, so no row is without one (a
// test of the pointer against null is no constant expression for g++ when null pointer checks are kept,
// as the undefined-behaviour sanitizer keeps them).
struct TGameTypeEntry {
    constexpr TGameTypeEntry(int typeNumber, const char* className, IAdventureGame* (&constructor)())
        : type(typeNumber), name(className), make(&constructor) {}
    int type;
    const char* name;
    GameConstructor make;
};

// The highest type number of a table, -1 for an empty one.
constexpr int MaxGameTypeOf(std::span<const TGameTypeEntry> table) {
    int highest = -1;
    for (const TGameTypeEntry& entry : table)
        highest = entry.type > highest ? entry.type : highest;
    return highest;
}

// True when every row of the table names a type the factory takes (0 to kMaxGameType, never kNoGame), and
// no type twice.
constexpr bool IsValidGameTypeTable(std::span<const TGameTypeEntry> table) {
    for (size_t i = 0; i < table.size(); ++i) {
        const int type = table[i].type;
        if (type < 0 || type > kMaxGameType || type == game_type::kNoGame)
            return false;
        for (size_t j = 0; j < i; ++j)
            if (table[j].type == type)
                return false;
    }
    return true;
}

// Registers (or replaces, or with null removes) the class of a type; types 1 and outside 0-71 are refused.
bool RegisterGameType(int type, GameConstructor constructor);
// Registers every row of a library's table.
void RegisterGameTypeTable(std::span<const TGameTypeEntry> table);
bool IsGameTypeRegistered(int type);

// A new game of the type's class, owned by the caller; null for a type without a class.
std::unique_ptr<IAdventureGame> CreateGame(int type);
