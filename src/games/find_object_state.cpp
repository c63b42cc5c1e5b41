// CFindObject: the saved "Scene" state, the initial layout of the record, and the hint with the choice of
// its target.
#include "games/find_object.h"

#include "controller/game_controller_state.h"
#include "gui/list_box.h"
#include "media/particle_manager.h"
#include "profiles/player_progress.h"
#include "world/object_desc.h"
#include "world/scene_description.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <memory>

namespace {

// The scene text of the game, or empty when none could be written.
std::string SceneText(CBaseGame* game) {
    char* text = nullptr;
    if (!SceneDescriptionToText(&text, game) || !text)
        return std::string();
    std::unique_ptr<char[]> owned(text);
    return std::string(text);
}

} // namespace

bool CFindObject::SaveState(TSavedGameState* state) {
    if (!state)
        return false;
    std::string text = SceneText(this);
    if (text.empty())
        return false;
    state->scene_text = text;
    state->state_text = text;
    return true;
}

bool CFindObject::SaveSecondState(TSavedGameState* state) {
    if (!state)
        return false;
    std::string text = SceneText(this);
    if (text.empty())
        return false;
    state->start_scene_text = text;
    return true;
}

bool CFindObject::LoadSavedState(TSavedGameState* state, bool fromOpening) {
    if (!state)
        return false;
    const std::string* text = &state->scene_text;
    if (fromOpening && !isSubGame)
        text = &state->start_scene_text;
    if (text->empty())
        return false;
    return ApplySceneDescription(text->c_str(), this);
}

bool CFindObject::LoadInitialState(TGame* value) {
    if (!value)
        return false;
    bool ok = LoadSceneDescription(value->path.c_str(), nullptr, this);
    OnInitialStateLoaded();
    return ok;
}

namespace {

bool Hintable(const CWorldObject* o) {
    const TStateHidingObjDesc* state = o->GetCurrentState();
    return state && !state->no_hint;
}

bool IsEmptySprite(const CWorldObject* o) {
    const TStateHidingObjDesc* state = o->GetCurrentState();
    return state && state->sprite == "spt_f-empty";
}

int ActionKind(const TStateHidingObjDesc& state) {
    if (state.mode == "PersDialog")
        return 1;
    if (state.mode == "ToInventory")
        return 2;
    if (state.mode == "Click")
        return 3;
    if (state.mode == "AddToNotepad")
        return 4;
    return 0;
}

} // namespace

CWorldObject* CFindObject::FindHintTarget(CWorldObject** second, int gameN) {
    if (second)
        *second = nullptr;
    std::vector<CWorldObject*> candidates;
    for (auto& [index, field] : g_worldObjectManager.fields)
        if (field.owner == this)
            candidates.insert(candidates.end(), field.objects.begin(), field.objects.end());

    // Listed objects first, in the order of the candidates.
    if (listWidget)
        for (CWorldObject* o : candidates) {
            const TObjectDesc* desc = o->GetDesc();
            if (!desc || !Hintable(o) || IsEmptySprite(o))
                continue;
            for (const CListBoxBaseElement& row : listWidget->rows) {
                auto* listed = static_cast<const THidingObjectDesc*>(row.object);
                if (listed && listed->type == desc->type && IsInVisibleSearchList(desc))
                    return o;
            }
        }

    // Then the scenario actions: a conversation before taking, clicking and noting.
    CWorldObject* best = nullptr;
    int bestKind = 0;
    for (CWorldObject* o : candidates) {
        if (!Hintable(o))
            continue;
        int kind = ActionKind(*o->GetCurrentState());
        if (kind > 0 && (bestKind == 0 || kind < bestKind)) {
            best = o;
            bestKind = kind;
        }
    }
    if (best)
        return best;

    // Then the triggers of sub-games that are hidden-object scenes themselves.
    const TGame* host = record;
    if (gameN != -1 && currentSubLocation)
        host = currentSubLocation->FindGame(gameN);
    if (!host)
        return nullptr;
    for (const TSubGameDesc& entry : host->subgames) {
        if (entry.mini_window)
            continue;
        for (CWorldObject* o : candidates) {
            const TObjectDesc* desc = o->GetDesc();
            if (!desc || o->state_index != entry.state || desc->type != entry.clk_object)
                continue;
            const TGame* target = currentSubLocation ? currentSubLocation->FindGame(entry.game) : nullptr;
            if (!target)
                continue;
            int t = target->game_type;
            if ((!target->Location && (t == 0 || t == 3 || t == 4 || t == 6 || t == 8)) || target->sub_game)
                return o;
        }
    }
    return nullptr;
}

CWorldObject* CFindObject::FindHintTargetNearCentre(int*) {
    return FindHintTarget(nullptr, -1);
}

void CFindObject::UseHint() {
    for (int e : hintEmitters)
        if (e != -1)
            g_particleManager.StopEmitter(e, true);
    hintTarget = nullptr;
    hintSecondTarget = nullptr;
    if (IsSolved())
        return;
    hintTime = 3.0f;
    hintInventoryText.clear();
    hintTarget = FindHintTarget(&hintSecondTarget, -1);
    CWorldObject* targets[2] = {hintTarget, hintSecondTarget};
    for (int i = 0; i < 2; ++i)
        if (targets[i] && hintEmitters[i] != -1) {
            g_particleManager.SetEmitterPosition(hintEmitters[i], targets[i]->GetPosition(), false);
            g_particleManager.StartEmitter(hintEmitters[i]);
        }
}
