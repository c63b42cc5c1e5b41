// The controller's switching of games behind the fade, the location map's choice, the pending end actions
// and the release.
#include "controller/adventure_game.h"
#include "controller/circles.h"
#include "controller/controller_callbacks.h"
#include "controller/controller_host.h"
#include "controller/controller_log.h"
#include "controller/game_controller.h"
#include "controller/game_controller_state.h"
#include "controller/game_lookup.h"
#include "controller/hint_behavior_manager.h"
#include "controller/location_sequence.h"
#include "controller/mini_game_windows.h"
#include "controller/play_bookkeeping.h"
#include "editor/scene_editor.h"
#include "engine/engine_ref.h"
#include "engine/qel_resource_manager.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/text.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "media/translate_table.h"
#include "profiles/achievements.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/draw_helpers.h"
#include "support/motion.h"
#include "world/world_object_manager.h"

#include <cstdio>
#include <cwchar>

void CGameController::ReportMissingGame(int gameN) {
    char text[64];
    std::snprintf(text, sizeof text, "Can't find game with n=%d", gameN);
    ControllerLog("%s", text);
    if (IControllerHost* host = GetControllerHost())
        host->ShowError(text, "Error");
}

void CGameController::StartBlackFade(float speed) {
    CBlackBlender::Start(false, false, false, speed > 0.0f ? &speed : nullptr);
}

void CGameController::CrossFade(float dt) {
    const float speed = g_GameParams.alpha_translate ? 800.0f : 80000.0f;
    if (!MoveValueTowards(g_PlayState.gameFadeAlpha, 255.0f, speed, &dt) && g_PlayState.otherPlayerGame)
        DropOtherGame();
}

void CGameController::OnComicsClosed() {
    // The location's closing comics end the adventure: it is saved as completed and the main menu comes.
    if (state == StateEndComics) {
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
            profile->progress.adventure_completed = true;
            profile->SaveOrLoadGame(false);
        }
        g_PlayState.pendingEndAction = 3;
        if (IControllerHost* host = GetControllerHost())
            host->ChangeScene(kSceneMainMenu, false);
        SaveGlobalObjectCounters();
        return;
    }
    OnStageDialogClosed();
}

void CGameController::RequestGameSwitch(bool immediate) {
    if (immediate) {
        SwitchToClickedGame();
        return;
    }
    g_PlayState.pendingEndAction = 5;
    if (g_GameParams.alpha_translate) {
        SwitchToClickedGame();
        return;
    }
    StartBlackFade(600.0f);
    if (g_PlayState.skipSwitchFade) {
        g_PlayState.skipSwitchFade = false;
        alpha = 255.0f;
    }
}

void CGameController::SwitchToClickedGame() {
    if (!g_PlayState.currentGame)
        return;
    FlushAllPendingInventory();
    const qelVector saved = g_PlayState.zoomTarget;
    // The game fading out is released here: it is no longer drawn or advanced.
    DropOtherGame();
    g_PlayState.currentGame->SetZoom(1.0f);
    g_DeferredDraws.backdrop.scale = 1.0f;
    g_PlayState.zoomTarget = qelVector();
    if (g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->sub_game &&
        !g_PlayState.playerSwitchPending) {
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
            StoreCurrentGameState(false);
            // Back to the game the progress keeps for this place, unless the sub-game asked for another.
            clickedSubGameN = GetLastGameInSubLocation(profile->progress, g_PlayState.currentSubLocationN);
            if (g_PlayState.currentGame->RequestedGame() != -1)
                clickedSubGameN = g_PlayState.currentGame->RequestedGame();
        }
        const int action = g_PlayState.pendingEndAction;
        const int prevN = g_PlayState.currentGameDesc->n;
        g_PlayState.returningFromSubGame = true;
        StartGame(g_PlayState.currentSubLocationN, clickedSubGameN, true, false, false, true);
        if ((action == 0 || action == 6) && g_PlayState.currentGame)
            g_PlayState.currentGame->OnSubGameFinished(prevN);
        g_PlayState.returningFromSubGame = false;
        return;
    }
    if (clickedSubGameN != g_PlayState.currentGameN && FindGameInCurrentSubLocation(clickedSubGameN)) {
        // The tutorial sees the game about to be played before the switch clears the frame's notes.
        g_TutorialNotes.playedGameN = clickedSubGameN;
        g_HintBehaviorManager.Update(0.0f);
        StoreCurrentGameState(false);
        g_PlayState.switchingGames = true;
        g_PlayState.pendingEndAction = 0;
        StartGame(g_PlayState.currentSubLocationN, clickedSubGameN, false, false, false, false);
        g_PlayState.drawOffset = g_PlayState.pendingOriginShift;
        g_PlayState.pendingOriginShift = qelVector();
        g_PlayState.switchingGames = false;
        g_PlayState.zoomTarget = saved;
        clickedSubGameN = -1;
    }
}

void CGameController::StartClickedSubLocation() {
    StoreCurrentGameState(false);
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    int gameN = 0;
    if (const TSavedGameState* saved = profile->progress.FindGameState(clickedSubLocationN)) {
        auto it = saved->game_by_player.find(g_PlayState.currentPlayer);
        if (it != saved->game_by_player.end() && it->second != -1)
            gameN = it->second;
    }
    StartGame(clickedSubLocationN, gameN, false, false, false, false);
}

void CGameController::OnLocationMapChosen(int chosenGameN, bool spotClicked) {
    // The map closes with OK and no choice when its menu button was used: the menu follows, no game.
    if (chosenGameN == -1)
        return;
    g_PlayState.mapWaitsForChoice = false;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    int s = 0;
    if (profile) {
        s = profile->progress.GetInventoryState(g_PlayState.currentPlayer).return_sub_location;
        if (s < 0)
            s = 0;
        // Outside the map mode the map passes on to the sub-location played last; a spot the player
        // clicked (the map waits for a click while nothing of the location is under way, and after the
        // player left a room through the in-game menu) is played.
        if (!g_GameParams.global_map && !g_PlayState.freeSearchMode && !spotClicked)
            s = profile->progress.sub_location;
    }
    if (s == -1) {
        OnStageDialogClosed();
        return;
    }
    cameFromMap = true;
    preloadOnStart = true;
    StartGame(s, chosenGameN, false, false, false, false);
    preloadOnStart = false;
}

void CGameController::RunPendingEndAction() {
    switch (g_PlayState.pendingEndAction) {
    case 1:
        if (IControllerHost* host = GetControllerHost())
            host->ChangeScene(kSceneMainMenu, false);
        break;
    case 2:
        LeaveToMap();
        g_PlayState.pendingEndAction = 0;
        break;
    case 5:
        SwitchToClickedGame();
        break;
    case 6:
        ShowLevelEndSplash();
        afterDialogStarted = false;
        break;
    default:
        break;
    }
}

void CGameController::FlushAllPendingInventory() {
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->FlushObjectsInFlight();
    if (g_MiniGameWindows.lastWindowGame)
        g_MiniGameWindows.lastWindowGame->FlushObjectsInFlight();
}

void CGameController::Release() {
    g_lastMusicTrack.clear();
    LockToolbar(false);
    StopAmbientSounds();
    DestroyHintEffect();
    // Open dialogs are taken off the screen without their OK or cancel handling: their callbacks could
    // start a game or post the quit message while everything is being torn down.
    while (CXDialog* dialog = GetTopDialog()) {
        dialog->SetVisible(false);
        dialog->SetEnabled(false);
        RemoveOpenDialog(dialog);
    }
    // A menu dialog opened during the fade out of the play goes without its close event: the pause of time
    // it set would hold the next scene still (its fade in never lightening).
    EndMenuPause();
    g_PlayState.releaseInProgress = true;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (profile)
        profile->progress.player_index = g_PlayState.currentPlayer;
    if (g_PlayState.currentGame && g_PlayState.currentGame->IsFinished()) {
        const float remaining = g_PlayState.currentGame->GetRemainingTime();
        OnGameFinished();
        if (g_PlayState.currentGame)
            g_PlayState.currentGame->SetRemainingTime(remaining);
    } else {
        g_MiniGameLevelList.ResetBonus();
    }
    FlushAllPendingInventory();
    g_MiniGameWindows.SaveOpenWindowStates(-1);
    SaveGlobalObjectCounters();
    if (currentStage == StageGlobalMap) {
        if (profile)
            profile->SaveOrLoadGame(false);
    } else {
        StoreCurrentGameState(false);
    }
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->DeleteListWidgets();
    ReleaseServices();
    DestroyGames();
    if (CToolbarPanel* toolbar = GetToolbarPanel())
        toolbar->SetController(nullptr);
    EmptyBackdrop();
    ReplaceWind(std::string());
    g_PlayState.locationResources.reset();
    g_worldObjectManager.UnloadObjectDescs();
    // The hint animation is released whatever the difficulty that made it.
    if (g_PlayState.hintAnimation != -1)
        g_AnimationManager.DeleteAnimation(&g_PlayState.hintAnimation, true);
    g_particleManager.DestroyEmitter(scaleParticle);
    g_particleManager.DestroyEmitter(notepadParticle);
    for (int* id : {&notepad.animAdd2, &notepad.animAdd, &notepad.animOpen, &notepad.animClose})
        if (*id != -1)
            g_AnimationManager.DeleteAnimation(id, true);
    g_particleManager.DestroyEmitter(menuParticle);
    g_particleManager.DestroyEmitter(hintReadyParticle);
    g_particleManager.DestroyEmitter(hintChargingParticle);
    if (cursorTrail) {
        cursorTrail->Clear();
        cursorTrail.reset();
    }
    if (sceneEditor) {
        sceneEditor->ReleaseResources();
        sceneEditor.reset();
    }
    // The counters stay listed; their fonts and names go with the play screen.
    for (TGlobalObjectCounter& entry : globalObjectFinds.entries) {
        entry.font.reset();
        entry.name.clear();
        entry.displayName.clear();
    }
    windowSkipValues.clear();
    ReleaseStateSpriteCache();
    CTiegel::DestroyInstance();
    g_PlayState.releaseInProgress = false;
    g_PlayState.currentGameDesc = nullptr;
    g_PlayState.stageGameDesc = nullptr;
    g_PlayState.currentSubLocation = nullptr;
    backgrounds.clear();
}
