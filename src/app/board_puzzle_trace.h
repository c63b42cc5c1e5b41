// The trace text of a board puzzle: what its player has done so far, in a few words, followed by the hint
// button's state.
#pragma once

#include <string>

class CBoardPuzzle;

// The board's text and its kind ("lock", "gate", ...); an empty kind for a board that is not traced.
std::string BoardPuzzleText(CBoardPuzzle& game, std::string* kind);
