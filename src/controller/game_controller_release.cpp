// The end of the controller's play: the objects still flying into the inventory are put there, the games
// and the world objects go, and everything the play screen, the location and the services held is released.
#include "controller/adventure_game.h"
#include "controller/controller_callbacks.h"
#include "controller/game_controller.h"
#include "controller/location_sequence.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "editor/scene_editor.h"
#include "engine/qel_resource_manager.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/locations.h"
#include "world/world_object_manager.h"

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

void CGameController::DestroyGames() {
    // Every world object goes first, also those no game's field holds any more, so that nothing of this
    // location is left for the next one to draw or pick.
    g_worldObjectManager.DeleteAllObjects();
    DropOtherGame();
    DropCurrentGame();
    for (TSubLocation& sub : g_PlayState.currentLocation.Location)
        for (TGame& game : sub.Games)
            game.running_game = nullptr;
}
