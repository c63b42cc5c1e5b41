// Lookups of the current location's games: a game and its sub-game list by number, the first
// hidden-object game of a sub-location, whether a world object opens a sub-game, whether a point is in
// the scrolling view, and whether a game draws the mini-window's background.
#pragma once

#include <string>
#include <vector>

class IAdventureGame;
struct TGame;
struct TSubGameDesc;
struct TSubLocation;

// The game of that number in the first sub-location numbered currentSubLocationN; null when either lacks.
TGame* FindGameInCurrentSubLocation(int gameN);
// That game's "subgames", or null.
const std::vector<TSubGameDesc>* FindSubGamesOfGame(int gameN);
// The first game whose "game_type" is below 3, or null.
TGame* FindFirstHiddenObjectGame(TSubLocation& subLocation);
// Whether an entry of the current game's sub-game list names the object's description type (exactly) and
// its current state index.
bool IsSubGameObject(const std::string* objectType, int stateIndex);
// Whether x lies in the scrolling view: the picture width, halved when the configured window is narrower
// than the picture, from the view's offset on.
bool IsXInView(float x, float viewOffsetX, float pictureWidth, float defaultWindowWidth);
// Whether the window game draws the mini-window's background and frame: progress 0 with a top view and
// progress 2 with an inside view do not; another game with a view does; otherwise the game's own answer.
bool UsesMiniWindowBackground(IAdventureGame* game, const TGame* record, int progress);
