// The controller's frame step with its play states (the level end's has the file of a game's end), switching
// games behind the fade, the location map's choice, the pending end actions and the release.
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

namespace {

CXDialog* Dialog(const char* name) {
    return dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name));
}

void PlaySound(const char* name) {
    g_SoundManager.PlaySound(name, false);
}

} // namespace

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

void CGameController::UpdateClickTrail(const TFrameInput& input) {
    // A click that nobody took leaves the trail where it was let go; a click on an open dialog is no click
    // on the scene.
    if (input.released && input.click.Free() && cursorTrail && !GetTopDialog())
        cursorTrail->SpawnAtCursor();
}

void CGameController::Update(float dt, TFrameInput& input) {
    const bool openedBefore = g_MiniGameWindows.openedThisFrame;
    clicksHeld = g_controllerCallbacks.clickLocked;
    if (!UpdateServices(dt, input))
        return;
    if (whyLockedPending)
        ShowWhyLocked();

    // The won place's notice is told only while its room still plays on after the win.
    if (state != StateKeepPlaying)
        doneNoticeIn = 0.0f;
    if (doneNoticeIn > 0.0f) {
        doneNoticeIn -= dt;
        if (doneNoticeIn <= 0.0f) {
            doneNoticeIn = 0.0f;
            ShowPlaceDoneNotice();
        }
    }
    switch (state) {
    case StateStages:
        if (currentStage == StageDialogBefore && g_PlayState.currentGame) {
            g_PlayState.currentGame->Update(dt, input);
            g_PlayState.currentGame->SetAlpha(static_cast<int>(g_PlayState.gameFadeAlpha));
        }
        break;
    case StatePlaying:
    case StateKeepPlaying:
        UpdatePlaying(dt, input);
        break;
    case StateLevelEnd:
        UpdateLevelEnd(dt, input);
        break;
    case StateWindowFinishing:
        g_MiniGameWindows.UpdateWindowFinishing(dt, state, input);
        windowGame = g_MiniGameWindows.windowGame;
        break;
    case StateAfterLevel:
        UpdateAfterLevel(dt);
        break;
    case StateOpenClickedGame:
        state = StatePlaying;
        if (g_PlayState.stageGameDesc) {
            RequestGameSwitch(false);
            PlaySound("subgame_click");
        }
        break;
    case StateOpenClickedSubLocation:
        // Only a sub-location whose opening conditions are met is entered.
        if (g_ProfileManager.GetCurrentProfile() && g_PlayState.stageGameDesc &&
            g_PlayState.currentLocation.FindSubLocation(clickedSubLocationN) &&
            ControllerUi().IsSubLocationEnabled(clickedSubLocationN)) {
            StartClickedSubLocation();
            PlaySound("subgame_click");
        }
        clickedSubLocationN = -1;
        state = StatePlaying;
        break;
    case StateNextLocation:
        UpdateNextLocation(dt);
        break;
    case StateZoomIn:
        UpdateZoomIn(dt, input);
        break;
    default:
        break;
    }
    UpdateCounters();
    UpdateClickTrail(input);
    // A window opened before this frame began has had its opening click.
    if (openedBefore)
        g_MiniGameWindows.openedThisFrame = false;
}

void CGameController::UpdatePlaying(float dt, TFrameInput& input) {
    // While the after-level pick-up holds the clicks, none of this frame's reaches the scene or its games.
    if (clicksHeld)
        input.click.Take(EClickOwner::Dialog, "Get_Object_After_Level");
    // Holding F3 keeps the hint charged and its animation playing.
    if (EngineRef qel; qel && qel->Input_KeyHeld(0x72)) {
        g_PlayState.hintChargeTimer = HintChargeThreshold();
        if (g_PlayState.hintAnimation != -1)
            g_AnimationManager.PlayAnimation(g_PlayState.hintAnimation);
    }
    if (!g_PlayState.otherPlayerGame)
        g_PlayState.zoomTarget = qelVector();
    resultsPending = false;
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->UpdateEffects(dt);

    // While a window game runs, the scene behind it holds still: the window's click rule alone decides
    // what a click outside the window does.
    bool windowsUpdated = false;
    if (g_PlayState.currentGameDesc)
        for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
            if (IAdventureGame* window = g_MiniGameWindows.LiveGame(n)) {
                HandleWindowOutsideClick(window, record, input);
                windowsUpdated = true;
            }

    // The hint button shows once the hint is charged, unless a window game in progress holds it back.
    if (GetHintButton()) {
        const float threshold = HintChargeThreshold();
        bool allowed = true;
        if (g_PlayState.windowOpen && g_MiniGameWindows.lastWindowGame && g_PlayState.currentGameDesc)
            for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
                if (g_MiniGameWindows.LiveGame(n) == g_MiniGameWindows.lastWindowGame &&
                    GetGameStateInProfile(n) == 1)
                    allowed = false;
        const bool canHint = g_PlayState.hintAnimation == -1 || hintAnimFinished;
        if (!IsHintButtonShown() && g_PlayState.hintChargeTimer >= threshold && canHint && allowed) {
            TProfile* profile = g_ProfileManager.GetCurrentProfile();
            SetHintButtonVisible(profile ? profile->settings.hint_button : true);
        } else if (IsHintButtonShown() && g_PlayState.hintChargeTimer < threshold) {
            SetHintButtonVisible(false);
        }
    }

    CrossFade(dt);
    // The frame whose click put the after-level pick-up away does not step the scene: that click is no miss.
    if (g_PlayState.currentGame && !g_PlayState.gamePaused && !windowsUpdated && !clicksHeld &&
        (!GetTopDialog() || IsMenuDialogOpen() || GetOpenSubSubLocationDialog())) {
        g_PlayState.currentGame->Update(dt, input);
        g_PlayState.currentGame->SetAlpha(static_cast<int>(g_PlayState.gameFadeAlpha));
        if (g_PlayState.otherPlayerGame) {
            g_PlayState.otherPlayerGame->Update(dt, input);
            g_PlayState.otherPlayerGame->SetAlpha(255 - static_cast<int>(g_PlayState.gameFadeAlpha));
        }
    }

    if (!g_PlayState.pendingGlobalObjectFind.empty()) {
        CountGlobalObjectFind(g_PlayState.pendingGlobalObjectFind);
        g_PlayState.pendingGlobalObjectFind.clear();
    }
    UpdateWindowGames(dt, input);
    const bool frameEnded = g_MiniGameWindows.UpdateWindowsPass(dt, state, input);
    windowGame = g_MiniGameWindows.windowGame;
    KeepHelperSwitchWithWindow();
    if (frameEnded)
        return;
    UpdateHintCharge(dt);
    if (state == StateWindowFinishing)
        return;

    if (g_PlayState.pendingEndAction == 5)
        return;
    if (!g_PlayState.currentGame) {
        if (!g_PlayState.freeSearchMode)
            state = StateStages;
        return;
    }
    if (g_PlayState.currentGame->IsFinished())
        ApplyGameObjectLists(g_PlayState.currentGame, g_PlayState.currentGameDesc);
    // A won scene plays on: its completion does not end the level again nor bring its results back, while
    // its ways out (the next location, a door to another sub-location, a game it opens) still lead on.
    const bool won = state == StateKeepPlaying;
    if (!won && g_PlayState.currentGame->IsCompleted() && !g_PlayState.currentGame->HasObjectsInFlight()) {
        g_MiniGameWindows.GrantSubGameRewards(g_PlayState.currentGameDesc, true);
        PlaySound("level_end");
        levelEndTimer = g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->time_wait_end > 0.0f
                            ? g_PlayState.currentGameDesc->time_wait_end
                            : g_GameParams.wait_time_for_game_end;
        state = StateLevelEnd;
        wonLevel = TWonLevel{true, g_ScoreCounter.points, g_PlayState.currentGame->GetElapsedTime(),
                             g_PlayState.currentGame->GetTimeLimit()};
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            profile->progress.money += g_ScoreCounter.points + g_PlayState.levelScoreBonus;
        return;
    }
    if (!won && g_PlayState.currentGame->HasResults()) {
        state = StateResults;
        PlaySound("game_results");
    } else if (g_PlayState.currentGame->RequestsNextLocation()) {
        RequestNextLocation();
    } else if (const int sub = g_PlayState.currentGame->RequestedSubLocation(); sub != -1) {
        state = StateOpenClickedSubLocation;
        clickedSubLocationN = sub;
    } else if (const int gameN = g_PlayState.currentGame->RequestedGame(); gameN != -1) {
        clickedSubGameN = gameN;
        g_TutorialNotes.lastOpenedWindowN = gameN;
        g_PlayState.otherPlayerDrawOffset = g_PlayState.drawOffset;
        if (g_PlayState.zoomOnOpen) {
            state = StateZoomIn;
            g_particleManager.StartEmitter(scaleParticle);
            zoomDelay = 0.5f;
            zoomSpeed = 100.0f;
        } else {
            state = StateOpenClickedGame;
        }
        g_PlayState.zoomOnOpen = false;
    }
}

void CGameController::UpdateNextLocation(float dt) {
    const std::string current =
        g_LocationSequence.current ? g_LocationSequence.current->name : g_PlayState.currentLocation.TechName;
    std::string next = g_LocationSequence.GetNextName(current);
    if (next.empty())
        alpha = 255.0f;
    if (noFadeAfterDialog)
        alpha = 255.0f;
    if (MoveValueTowards(alpha, 255.0f, 500.0f, &dt))
        return;
    noFadeAfterDialog = false;
    g_PlayState.pendingLocationName = next;
    backgrounds.clear();
    EmptyBackdrop();
    IControllerHost* host = GetControllerHost();
    if (!next.empty()) {
        g_PlayState.pendingEndAction = 0;
        if (host)
            host->ChangeScene(kSceneNextLocation, false);
        return;
    }
    const TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer);
    if (block && !block->comics_end.empty()) {
        state = StateEndComics;
        if (CXDialog* comics = Dialog("comics_dialog"); comics && g_PlayState.stageGameDesc) {
            ControllerUi().SetComicsPages(block->comics_end, g_PlayState.locationResources.get());
            comics->Open();
        }
        return;
    }
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        profile->progress.adventure_completed = true;
        profile->SaveOrLoadGame(false);
    }
    g_PlayState.pendingEndAction = 3;
    if (host)
        host->ChangeScene(kSceneMainMenu, false);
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

void CGameController::UpdateZoomIn(float dt, TFrameInput& input) {
    if (!g_PlayState.currentGame) {
        state = StateOpenClickedGame;
        return;
    }
    g_PlayState.currentGame->Update(dt, input);
    g_PlayState.currentGame->UpdateEffects(dt);
    float z = g_PlayState.currentGame->GetZoom() * 1000.0f;
    const float progress = (z - 1000.0f) / 1000.0f * 100.0f;
    const qelVector way(g_PlayState.zoomTarget.x - g_PlayState.otherPlayerDrawOffset.x,
                        -g_PlayState.zoomTarget.y - g_PlayState.otherPlayerDrawOffset.y);
    const float length = way.Length();
    if (length > 0.0f) {
        const float along = length / 100.0f * progress;
        g_PlayState.drawOffset = qelVector(g_PlayState.otherPlayerDrawOffset.x + way.x / length * along,
                                           g_PlayState.otherPlayerDrawOffset.y + way.y / length * along);
    }
    MoveValueTowards(zoomSpeed, 1600.0f, 700.0f, &dt);
    if (!MoveValueTowards(z, 1300.0f, zoomSpeed, &dt)) {
        state = StateOpenClickedGame;
        g_PlayState.otherPlayerDrawOffset = g_PlayState.drawOffset;
    }
    g_PlayState.currentGame->SetZoom(z / 1000.0f);
    g_DeferredDraws.backdrop.scale = z / 1000.0f;
}

void CGameController::UpdateCounters() {
    if (!rightMenu)
        return;
    // The captions come from the translation table: the player never sees a literal of the code.
    if (auto* money = dynamic_cast<CText*>(rightMenu->FindChild("text_money"))) {
        const TProfile* profile = g_ProfileManager.GetCurrentProfile();
        const std::wstring text =
            g_TranslateTable.GetText("Money") + L":" + std::to_wstring(profile ? profile->progress.money : 0);
        money->SetText(text.c_str());
    }
    if (!g_PlayState.currentGame)
        return;
    if (auto* scores = dynamic_cast<CText*>(rightMenu->FindChild("text_scores"))) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%d", g_ScoreCounter.points + g_PlayState.levelScoreBonus);
        scores->SetText(text);
    }
    if (auto* timeLeft = dynamic_cast<CText*>(rightMenu->FindChild("text_time_left"))) {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (g_PlayState.freeSearchMode || (profile && profile->settings.relax_mode)) {
            timeLeft->SetText(g_TranslateTable.GetText("Relax Mode").c_str());
        } else {
            const int seconds = static_cast<int>(g_PlayState.currentGame->GetRemainingTime());
            wchar_t clock[32];
            std::swprintf(clock, 32, L"%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
            const std::wstring label = g_TranslateTable.GetText("Time") + L": " + clock;
            timeLeft->SetText(label.c_str());
        }
    }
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
