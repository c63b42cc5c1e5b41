// The trace text of the turning and sliding boards: each element's turn in degrees or each piece's place,
// what the game is doing, and the hint button's state.
#pragma once

#include <string>

class CFieldMiniGame;

// The board's text and its kind ("discs", "pivot", ...); an empty kind (and text) for another game.
std::string TurningGamesText(CFieldMiniGame& game, std::string* kind);
