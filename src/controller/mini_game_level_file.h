// The levels of the mini-games mode, read from the data: each level's name, help text and pictures, its
// resource script and scene layout, its time limit, and for the levels of a mini-game its slot and type.
#pragma once

class CMiniGameLevelList;

constexpr const char* kMiniGameLevelsFile = "Data/Maps/MiniGames/levels.xml";

// Fills the list from a file with root "MiniGameLevels" holding "level" elements (child elements
// "title", "help_text", "help_sprite", "background_sprite", "resources", "scene", "time_limit", "flag",
// "key", "game_type"). The list is emptied first; file names that leave the data root are dropped with a
// log line. False, leaving the list empty, when the file is missing, does not parse or has another root.
bool LoadMiniGameLevels(const char* path, CMiniGameLevelList& list);
