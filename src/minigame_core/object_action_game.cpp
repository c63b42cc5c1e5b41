// CObjectActionGame: the per-frame check that every world object of the game has reached its last state.
#include "minigame_core/object_action_game.h"

#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "games/game_adapter.h"
#include "gui/base_gui.h"
#include "gui/game_screen.h"
#include "minigame_core/mini_game_env.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

bool CObjectActionGame::Init() {
    CFindObject::Init();
    return true;
}

bool CObjectActionGame::AllGameObjectsInLastState() {
    for (const auto& [index, field] : g_worldObjectManager.fields) {
        if (field.owner != this)
            continue;
        for (CWorldObject* object : field.objects) {
            const TObjectDesc* desc = object ? object->GetDesc() : nullptr;
            if (!desc)
                continue;
            if (object->state_index < static_cast<int>(desc->states.size()) - 1)
                return false;
        }
    }
    return true;
}

void CObjectActionGame::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CFindObject::Update(dt);
    allLast = AllGameObjectsInLastState();
    if (CBaseGui* place = RightMenuChild("place_desc"))
        place->SetVisible(true);
    if (AnyWorldObjectBusy()) {
        CBaseGame* last = GameOf(g_MiniGameWindows.lastWindowGame);
        if (last && (!last->record || (last->record->game_type != 28 && last->record->game_type != 19)))
            completed = false;
    }
    done = allLast && completed;
    ShowWidget(PlayWidget("CloseMiniWindowBtn"), true, true);
    ShowWidget(PlayWidget("SkipMiniWindowBtn"), false, false);
    if (completed && done)
        HideField();
}

bool CObjectActionGame::IsFinished() {
    return allLast && CFindObject::IsFinished();
}

void CObjectActionGame::Render() {
    CFindObject::Render();
    if (record && GameScreen().GetGameStateInProfile(record->n) == 1)
        return;
    // Drawn in a window, the objects fade with it; played as the scene itself, they keep their own alpha
    // (their fades and hides) and no window's alpha reaches them.
    const bool saved = g_PlayState.renderingInWindow;
    g_PlayState.renderingInWindow = GameOf(g_PlayState.currentGame) != this;
    g_worldObjectManager.RenderObjects(this, nullptr);
    g_PlayState.renderingInWindow = saved;
}
