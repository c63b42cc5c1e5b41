// The trace text of the maze, of the games of pieces on places and of the notepad: what the player has
// done so far, in a few words, followed by the hint button's state (the notepad, a viewer, gives none).
#pragma once

#include <string>

class CFieldMiniGame;

// The game's text and its kind ("maze", "links", "reach", "notepad"); an empty kind (and text) for another
// game.
std::string PlaceGameText(CFieldMiniGame& game, std::string* kind);
