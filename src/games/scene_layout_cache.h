// The scene layouts of game records, read without creating objects and kept for the life of the process:
// the controller and the hint look into games that are not running through them.
#pragma once

#include "schemas/scene_layout.h"

#include <map>
#include <string>

struct TGame;

// The layouts read so far, by the name of the file they came from.
extern std::map<std::string, THOScene> g_sceneLayouts;

// The layout of the record's scene file (or, for a template mini-game described by a "TWordsDesc" file,
// of its "path_top" scene). False for a missing, unreadable or foreign file, and for a name that would
// leave the data root; the out record is then unchanged.
bool LoadSceneLayout(const TGame& record, THOScene& out);
