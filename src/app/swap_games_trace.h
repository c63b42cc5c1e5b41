// The trace text of the swap room's games: the counters' and exchanged elements' places, the kinds of
// the pairs in list order, the rings' angles in hundredths, the tool's place with the items left, the
// boiler's request and count; the sliding tiles trace as the swap puzzle does.
#pragma once

#include <string>

class CFieldMiniGame;

// The game's text and its kind ("counters", "circles", ...); an empty kind (and text) for another game.
std::string SwapGamesText(CFieldMiniGame& game, std::string* kind);
