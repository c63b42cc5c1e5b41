// CFindPairMiniGame: choosing, pairing and collecting the scene's objects, and the end test over this
// game's own fields.
#include "minigames/scene_pairs_game.h"

#include "games/trace_sink.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/achievements.h"
#include "profiles/player_progress.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

bool CFindPairMiniGame::Init() {
    CFindObject::Init();
    return true;
}

bool CFindPairMiniGame::IsChoosable(const CWorldObject* object) {
    const TObjectDesc* desc = object ? object->GetDesc() : nullptr;
    return object && !(desc && desc->decor);
}

void CFindPairMiniGame::TryPair(CWorldObject* a, CWorldObject* b) {
    if (!a || !b || a == b)
        return;
    if (a->hide_mutex_secret == b->hide_mutex_secret) {
        g_worldObjectManager.RemoveObject(a, false);
        g_worldObjectManager.RemoveObject(b, false);
        score += 50;
        g_ScoreCounter.AddPoints(50, true);
    }
    firstObject = nullptr;
    hoveredObject = nullptr;
}

bool CFindPairMiniGame::NoPairsLeft() {
    // Only this game's fields count: another game's objects (the scene below a window) are not its own.
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this)) {
        const TObjectDesc* desc = o->GetDesc();
        if (desc && !desc->decor)
            return false;
    }
    return true;
}

void CFindPairMiniGame::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CBaseGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    const bool down = input.held;
    // The highlight lasts one frame: set again below for the objects that keep it.
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this))
        o->combi_highlight = false;
    if (firstObject && !g_worldObjectManager.LookupLiveObject(firstObject))
        firstObject = nullptr;
    hoveredObject = ObjectAtPoint(input.mouse.x, input.mouse.y, this);
    if (!IsChoosable(hoveredObject))
        hoveredObject = nullptr;
    if (hoveredObject)
        hoveredObject->combi_highlight = true;
    if (down && !mouseWasDown) {
        if (!hoveredObject || !firstObject)
            firstObject = hoveredObject;
        else if (hoveredObject != firstObject)
            TryPair(hoveredObject, firstObject);
    }
    if (firstObject)
        firstObject->combi_highlight = true;
    completed = NoPairsLeft();
    mouseWasDown = down;
}

bool CFindPairMiniGame::SaveState(TSavedGameState& state) {
    CFindObject::SaveState(state);
    state.state_text.clear();
    return true;
}

bool CFindPairMiniGame::LoadSavedState(TSavedGameState* state, bool) {
    if (!state || state->scene_text.empty())
        return false;
    return CFindObject::LoadSavedState(state, false);
}

// The run trace's line: the objects left, the object chosen first and whether the game is done.
void CFindPairMiniGame::DescribeProgress(ITraceSink& sink) const {
    int left = 0;
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this))
        left += o->GetDesc() && !o->GetDesc()->decor ? 1 : 0;
    std::string text = "left " + std::to_string(left) + " chosen " +
                       (firstObject && firstObject->GetDesc() ? firstObject->GetDesc()->type : "-");
    text += completed ? " done" : "";
    sink.Progress("pairs", text);
}
