// CFindObject: the queries over the game's own objects: an object by its type or its receiver mutex,
// whether any object is busy, and the sub-game or sub-location a click on an object opens.
#include "controller/play_state.h"
#include "games/find_object.h"
#include "schemas/locations.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <string>

namespace {

// Each query here stops at its first match and otherwise gives null, false or -1. The two click
// queries reduce the object to its description's type, then compare that with the clk_object of
// the entries in subGames, so list order decides between equal entries.
std::string TypeOf(const CWorldObject* object) {
    const TObjectDesc* desc = object ? object->GetDesc() : nullptr;
    return desc ? desc->type : std::string();
}

} // namespace

CWorldObject* CFindObject::FindObjectByType(const std::string& type) {
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this))
        if (o->GetDesc() && o->GetDesc()->type == type)
            return o;
    return nullptr;
}

CWorldObject* CFindObject::FindObjectByReceiverMutex(int value) {
    return g_worldObjectManager.FindObjectByReceiverMutex(value);
}

// Looks through every field the manager holds, so a busy object of another game counts too.
bool CFindObject::AnyWorldObjectBusy() {
    for (auto& [index, field] : g_worldObjectManager.fields)
        for (CWorldObject* o : field.objects)
            if (o->IsBusy())
                return true;
    return false;
}

// The state must match as well: with entries for states 0 and 2, an object in state 1 gives -1.
// The out pointers are optional, stay untouched on -1, and point into subGames.
int CFindObject::FindSubGameForObject(CWorldObject* object, const TSubGameBlock** block,
                                      const TSubGameDesc** subGame) {
    if (g_PlayState.freeSearchMode || !object)
        return -1;
    const std::string type = TypeOf(object);
    for (const TSubGameDesc& s : subGames)
        if (s.clk_object == type && s.state == object->state_index) {
            if (block)
                *block = &s.sub_game_block;
            if (subGame)
                *subGame = &s;
            return s.game;
        }
    return -1;
}

// Ignores the object's state, so it can answer where FindSubGameForObject gives -1.
int CFindObject::FindSubLocationOfObject(CWorldObject* object) {
    if (g_PlayState.freeSearchMode || !object)
        return -1;
    const std::string type = TypeOf(object);
    for (const TSubGameDesc& s : subGames)
        if (s.clk_object == type)
            return s.sublocation;
    return -1;
}
