// The levels of the mini-games mode, read from the data: each level's name, help text and pictures, its
// resource script and scene layout, its time limit, and for the levels of a mini-game its slot and type.
#pragma once

class CMiniGameLevelList;

constexpr const char* kMiniGameLevelsFile = "Data/Maps/MiniGames/levels.xml";
// The longest time limit of a level, in seconds (a day).
constexpr float kMaxMiniGameLevelSeconds = 86400.0f;

// Fills the list from a file with root "MiniGameLevels" holding "level" elements (child elements
// "title", "help_text", "help_sprite", "background_sprite", "resources", "scene", "time_limit", "flag",
// "key", "game_type", and "pieces" holding "piece" elements: a piece's name with its "place" attribute).
// The list is emptied first; file names that leave the data root are dropped with a log line; a level
// whose time limit is not a number from 0 to kMaxMiniGameLevelSeconds, whose game type is neither -1
// (none) nor one of the game types, or whose pieces' places are not 0 to n-1 each once, is left out with
// a log line naming the file and the value. False, leaving the list empty, when the file is missing, does
// not parse or has another root.
bool LoadMiniGameLevels(const char* path, CMiniGameLevelList& list);
