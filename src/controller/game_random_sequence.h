// The sequence of the engine's generator a game starts from: each game of the location its own.
#pragma once

#include <string>

struct TGame;

// The name the game's sequence is drawn for: its unique name, else its file and number.
std::string RandomSequenceName(const TGame& record);
// Seeds the engine's generator for the game that starts now (StartRandomSequence with its name): what it
// deals follows from the run's seed and its own data, never from the games played before it.
void StartGameRandomSequence(const TGame& record);
