// The plain progress trace of unattended runs (QEL_TRACE=1): one line on standard output for every scene
// change, the window losing and regaining the input focus, every change of the game controller's state
// and stage, the music's level in the mixer, a loaded location, every object the running game finds, the
// running game's score, search-list rows, combo, misses, misclick penalty and hint target, its wrong-click
// marks and hint arrows, the inventory item in hand, the states of its scene objects, the button to the
// other location views, the player's inventory, the top dialog (with the rows of the records table), and
// the mini-game windows with their boards (mini_game_trace.h).
#pragma once

#include <string>

// Called once a frame by the frame callback; prints what changed since the last call. The shell hands over
// what only it knows: whether the window has the input focus, and the name of the top open dialog ("" for
// none).
void TraceRunProgress(long frame, bool focused, const std::string& topDialog);
