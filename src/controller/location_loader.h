// Loading a location: its "main.xml" record, the prompts of the current player's block, and for the game
// itself the location's object descriptions and localization.
#pragma once

#include "schemas/locations.h"

#include <string>
#include <vector>

class qelResourceManager;
class qelSprite;

// Mode 2 creates a new location for the scene editor: both names must be editor names (letters, digits,
// '_' and '-'); a missing "main.xml" leaves the record empty; the folders and the current scene's layout
// are written under the user's copy of the data tree (false when that fails) and the current player's
// block points at the new location's global map. Mode 3 with sub-location text "-1" is the game's load: the
// record, then the world objects' switch to the location and its localization; true only when an output
// record is given. Mode 3 with a sub-location number loads one game's backgrounds and layout into the current
// scene. Other modes only read the record. A location name that is not a plain folder name, and a "main.xml"
// that cannot be read or parsed, fail before anything is loaded. No exception leaves it.
bool LoadLocation(int mode, const std::string& location, const std::string& subLocationText, int gameN,
                  TLocation* out);

// True for a name that stays inside the locations folder: not empty, no separators, not "." or "..".
bool IsPlainLocationName(const std::string& name);

// Empties the list and appends the sprite of every "Backgrounds" name the manager has (order kept);
// nothing with a null manager. The "sprite_win" sprite is returned through winSprite when asked.
void LoadBackgroundSprites(const TGame& game, qelResourceManager* resources, std::vector<qelSprite*>& sprites,
                           qelSprite** winSprite = nullptr);
