// Lookups of the current location's games: a game and its sub-game list by number, the first
// hidden-object game of a sub-location, whether a world object opens a sub-game, whether a point is in
// the scrolling view, whether a way into another location view can be shown, and whether a game draws the
// mini-window's background.
#pragma once

#include "engine/qel_vector.h"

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
// The same test for the current view: its scroll offset, its picture width and the configured window width.
bool IsXInView(const qelVector& point);
// Whether the button that shows the ways into the other location views may be used: no mini-game window
// is open, a game that is not a hidden-object scene runs, and one of its sub-game entries leads to a
// location view of the current sub-location while the entry's object of the game stands in the entry's
// state with its arrow place in view.
bool CanShowMoveLocations();
// Whether the window game draws the mini-window's background and frame: progress 0 with a top view and
// progress 2 with an inside view do not; another game with a view does; otherwise the game's own answer.
bool UsesMiniWindowBackground(IAdventureGame* game, const TGame* record, int progress);
// The current game's correction that puts the scrolled view back onto its grid, written into out: false
// without a current game or when the game has none.
bool GetCurrentGameScrollSnap(qelVector* out);
