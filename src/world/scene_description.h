// Scene description files ("Scene" layouts of placed objects), the capture of an object's live state
// into its layout record, the global-map files ("Room", "map"), named counters and the label record of
// a global object.
#pragma once

#include "schemas/maps.h"
#include "schemas/scene_layout.h"

#include <string>
#include <vector>

class CBaseGame;
class CWorldObject;
class qelFont;
struct TLocation;

// Creates the game's run-time fields and objects from the layout (with the field hand-over of a game
// that takes over its predecessor's field). Returns the number of placed objects that could not be made
// (no description of that name in the location's object list), each with a log line.
int ApplyScene(const THOScene& scene, CBaseGame* game);
// The same, under the name the shell uses.
inline int CreateSceneObjects(const THOScene& scene, CBaseGame* game) {
    return ApplyScene(scene, game);
}

// Reads a "Scene" file (disk or file system); with a record, replaces it, else applies it to the game
// and, when asked, counts the placed objects that could not be made.
bool LoadSceneDescription(const char* path, THOScene* out, CBaseGame* game, int* unmadeObjects = nullptr);
bool ApplySceneDescription(const char* text, CBaseGame* game, int* unmadeObjects = nullptr);
// Loads the pictures of the game's picture objects and returns the first picture one of them names that
// could not be loaded, or an empty text when all are there. An object without its picture is drawn
// nowhere and cannot be clicked: a room with one cannot be played as it was made.
std::string FindMissingObjectPicture(CBaseGame* game);
// The state of the game's fields (the fields owned by no game for a null game) as "Scene" text; the
// caller frees the text with delete[].
bool SceneDescriptionToText(char** text, CBaseGame* game);
bool SaveSceneDescription(const char* path);
bool LoadRoomFile(TGlobalMapDesc* record, const char* path);
bool LoadMapFile(TGlobalRoomDesc* record, const char* path);

// Appends one field record per field owned by the game (no game: by none), skipping objects of kind 4.
void CollectGameObjectEntries(THOScene& scene, CBaseGame* game);
void CaptureObjectState(THOObject& record, const CWorldObject* object);

struct TNamedCounter {
    std::string name;
    int values[6] = {1, 0, 0, 0, 0, 0};
    float floats[2] = {0.0f, 0.0f};
    int last = -1;
};

TNamedCounter* FindNamedCounter(std::vector<TNamedCounter>& entries, const std::string& name);
void ApplySubLocationDependencies(TLocation& location);

struct TGlobalObjectLabel {
    std::string name;
    std::wstring displayName;
    qelFont* font = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    int extra = 0;

    TGlobalObjectLabel() = default;
    TGlobalObjectLabel(const TGlobalObjectLabel&) = delete;
    TGlobalObjectLabel& operator=(const TGlobalObjectLabel&) = delete;
    ~TGlobalObjectLabel() { Reset(); }
    // Deletes the font and clears both names.
    void Reset();
};
