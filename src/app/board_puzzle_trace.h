// The trace text of a board puzzle or the jigsaw: what its player has done so far, in a few words,
// followed by the hint button's state.
#pragma once

#include <string>

class CFieldMiniGame;

// The board's text and its kind ("lock", "gate", ...); an empty kind (and text) for another game.
std::string BoardPuzzleText(CFieldMiniGame& game, std::string* kind);
