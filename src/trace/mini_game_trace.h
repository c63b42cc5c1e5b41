// The mini-game part of the progress trace: the windows opening and closing over the scene, the state of
// the game in an open window or played as the scene as the game itself describes it
// (CBaseGame::DescribeProgress: the swap puzzle's pieces by cell, the dials of a safe, ...) and its solved
// flag.
#pragma once

#include <string>

// Prints one line for each change since the last call, with the frame; the printer writes a trace line.
void TraceMiniGames(long frame, void (*print)(long frame, const std::string& text));
