// The game factory: a game's kind is the "game_type" number of its record. The libraries that hold game
// classes register a constructor per type through a function the shell calls at start-up.
#pragma once

#include <memory>

class IAdventureGame;

using GameConstructor = IAdventureGame* (*)();

// The highest type number a game class may have; type 1 never has one.
constexpr int kMaxGameType = 71;
// The type of a record that plays no game.
constexpr int kNoGameType = 1;

// Registers (or replaces, or with null removes) the class of a type; types 1 and outside 0-71 are refused.
bool RegisterGameType(int type, GameConstructor constructor);
bool IsGameTypeRegistered(int type);

// A new game of the type's class, owned by the caller; null for a type without a class.
std::unique_ptr<IAdventureGame> CreateGame(int type);
