// A hidden-object scene and the mini-game windows opened over it: a click on a scene object whose sub-game
// entry opens in a window opens that window, and the window's area belongs to the window game.
#pragma once

class CFindObject;
class CWorldObject;

// Opens the mini-game window of the sub-game the object opens in its current state (an entry marked
// "mini_window" without an inventory link). False when there is none or it did not open.
bool OpenSubGameWindowOf(CFindObject& game, CWorldObject* object);

// Whether a point lies over the window of a mini-game open over the scene (its background picture).
bool IsPointInOpenMiniWindow(const CFindObject& host, float x, float y);
