// The trace text of the match-3 game: its board phase, game type, quarter turns, score, moves, whether
// the board collapses, whether it rests waiting for the player, the gun's loaded chip, the layers left by
// cell, the bonuses still hidden by cell, the second game's fade-in and hint button, and the chips by cell.
#pragma once

#include <string>

class CFieldMiniGame;

// The game's text and its kind ("match3"); an empty kind (and text) for another game.
std::string Match3TraceText(CFieldMiniGame& game, std::string* kind);
