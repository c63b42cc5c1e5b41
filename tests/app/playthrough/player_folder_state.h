// What a play-through run hands the next one in its player folder, read back with the game's own readers
// of the options file, the ".prf" files and the saved games, as lines "<what>: <value>" in a fixed order:
// the players, each one's settings, location, the room and game it continues in, its flags and marks, for
// each room stored whether it is won and the game it stands at, the inventories' items and counts, the
// purchases, the placed articles, the extras, the dialogs shown and the medals earned. Only what comes out
// the same on every play of the same build is in it: the money and the score (from the later match-3 levels
// on they follow the random deals), play times, the boards and counters kept in a room's state, the order of
// an inventory's items and one room's won flag (see the source) are left out, and the save's screenshot and
// the log are not read.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The lines for the player folder under `data` (the program's data folder: "QelWorks/Qel/QelAdventure/
// Profiles/..."); a file that cannot be read gives a line saying so.
std::vector<std::string> PlayerFolderState(const std::filesystem::path& data);

// The lines of `expected` missing from `actual` ("- ...") and the lines of `actual` it does not have
// ("+ ..."); empty when both hold the same lines.
std::string PlayerFolderStateDifference(const std::vector<std::string>& expected,
                                        const std::vector<std::string>& actual);
