// The trace text of the maze and of the games of pieces on places: what the player has done so far, in a
// few words, followed by the hint button's state.
#pragma once

#include <string>

class CFieldMiniGame;

// The game's text and its kind ("maze", "links", "reach"); an empty kind (and text) for another game.
std::string PlaceGameText(CFieldMiniGame& game, std::string* kind);
