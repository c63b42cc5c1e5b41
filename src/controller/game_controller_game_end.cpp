// The controller's end of a game: the level-end state, the check that a game is won, the advance to the next
// game or location (and the report of a game that is missing), the stored state, the level-end window and
// what its buttons do, the replay and the actions pending at a game's end.
#include "controller/adventure_game.h"
#include "controller/circles.h"
#include "controller/controller_callbacks.h"
#include "controller/controller_callbacks_gui.h"
#include "controller/controller_host.h"
#include "controller/controller_log.h"
#include "controller/game_controller.h"
#include "controller/game_lookup.h"
#include "controller/hint_behavior_manager.h"
#include "controller/location_sequence.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "gui/base_gui.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_manager.h"
#include "gui/level_end_values.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "media/sound_manager.h"
#include "profiles/achievements.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/player_notice.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdio>

namespace {

using ctlgui::Dialog;

void PlaySound(const char* name) {
    g_SoundManager.PlaySound(name, false);
}

// Hands the level-end window what it shows: the time bonus, the level's score and the time played. A
// window of another class shows none of them.
void SetLevelEndValues(CXDialog* splash, int bonus, int levelScore, float time) {
    if (auto* values = dynamic_cast<ILevelEndValues*>(splash)) {
        values->SetLevelEndScores(bonus, levelScore);
        values->SetLevelEndTime(time);
    }
}

} // namespace

void CGameController::UpdateLevelEnd(float dt, TFrameInput& input) {
    if (CXDialog* splash = Dialog("exit_splash")) {
        const bool continueAllowed = !resultsPending && !(g_PlayState.currentGameDesc &&
                                                          g_PlayState.currentGameDesc->no_active_continue);
        if (CBaseGui* ok = splash->FindChild("button_ok")) {
            ok->SetEnabled(continueAllowed);
            ok->SetVisible(!resultsPending);
        }
        if (CBaseGui* replay = splash->FindChild("button_replay")) {
            replay->SetEnabled(resultsPending);
            replay->SetVisible(resultsPending);
        }
        if (CBaseGui* bonus = splash->FindChild("button_bonus")) {
            bonus->SetVisible(false);
            bonus->SetEnabled(false);
        }
        if (resultsPending) {
            state = StateExitSplash;
            // A game left with its results pending earned neither a bonus nor a score here.
            SetLevelEndValues(splash, 0, 0,
                              g_PlayState.currentGame ? g_PlayState.currentGame->GetElapsedTime() : 0.0f);
            splash->Open();
            return;
        }
    } else if (resultsPending) {
        state = StateExitSplash;
        return;
    }
    CrossFade(dt);
    if (!GetTopDialog() && g_PlayState.currentGame) {
        g_PlayState.currentGame->Update(dt, input);
        g_PlayState.currentGame->SetAlpha(static_cast<int>(g_PlayState.gameFadeAlpha));
        if (g_PlayState.otherPlayerGame) {
            g_PlayState.otherPlayerGame->Update(dt, input);
            g_PlayState.otherPlayerGame->SetAlpha(255 - static_cast<int>(g_PlayState.gameFadeAlpha));
        }
    }
    if (g_PlayState.currentGameDesc)
        for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
            if (IAdventureGame* window = g_MiniGameWindows.LiveGame(n)) {
                window->Update(dt, input);
                window->UpdateEffects(dt);
            }
    levelEndTimer -= dt;
    if (levelEndTimer > 0.0f &&
        (!g_PlayState.currentGameDesc || g_PlayState.currentGameDesc->return_to_game_n == -1))
        return;
    state = StateStages;
    g_TutorialNotes.levelAccepted = true;
    fadeInOnIntro = false;
    cameFromLevelEnd = true;
    // The game was won when the wait began. A board still resolving a cascade as the wait ends reads
    // unsolved for that frame (a match-3 level is solved only on a quiet board), and the completion check
    // after the last stage would then leave the level with no stage to run and no results.
    completionCheckPending = true;
    PlaySound("game_end");
    PlaySound("game_results");
    RunNextStage();
}

void CGameController::CheckGameCompleted() {
    if (!g_PlayState.currentGame)
        return;
    const bool completed = (g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->game_type != 18 &&
                            g_PlayState.currentGame->IsCompleted()) ||
                           completionCheckPending;
    if (completed && state != StateKeepPlaying) {
        state = StateAfterLevel;
        completionCheckPending = false;
    }
}

bool CGameController::AdvanceToNextGame() {
    if (g_PlayState.currentLocation.Location.empty())
        return true;
    if (g_PlayState.currentSubLocationN == -1) {
        g_PlayState.currentSubLocationN = g_PlayState.currentLocation.Location.front().n;
        return true;
    }
    std::vector<TSubLocation>& subs = g_PlayState.currentLocation.Location;
    size_t index = 0;
    while (index < subs.size() && subs[index].n != g_PlayState.currentSubLocationN)
        ++index;
    if (index == subs.size())
        return false;
    int lastN = -1;
    for (const TGame& g : subs[index].Games)
        lastN = std::max(lastN, g.n);
    bool ok = true;
    while (g_PlayState.currentGameN < lastN) {
        ++g_PlayState.currentGameN;
        const TGame* game = subs[index].FindGame(g_PlayState.currentGameN);
        if (!game) {
            ReportMissingGame(g_PlayState.currentGameN);
            ok = false;
            continue;
        }
        if (!game->sub_game)
            return ok;
    }
    g_PlayState.currentGameN = 0;
    g_PlayState.currentSubLocationN = index + 1 < subs.size() ? subs[index + 1].n : -1;
    return ok;
}

bool CGameController::IsLastGameLocationDone() {
    if (!g_PlayState.currentSubLocation || !g_PlayState.stageGameDesc)
        return true;
    const std::vector<TGame>& games = g_PlayState.currentSubLocation->Games;
    for (size_t i = 0; i < games.size(); ++i)
        if (games[i].n == g_PlayState.stageGameDesc->n)
            return i + 1 == games.size()
                       ? (g_PlayState.currentGame && g_PlayState.currentGame->IsLocationCompleted())
                       : true;
    return true;
}

void CGameController::RequestNextLocation() {
    g_PlayState.pendingEndAction = 4;
    state = StateNextLocation;
}

void CGameController::StoreCurrentGameState(bool saveSecond) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !g_PlayState.currentGameDesc)
        return;
    if (TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer);
        block && g_PlayState.currentGame)
        block->game_time = static_cast<int>(g_PlayState.currentGame->GetRemainingTime());
    if (g_PlayState.currentGame)
        g_PlayState.currentGameDesc->game_time = g_PlayState.currentGame->GetPlayTimeSeconds();
    profile->StoreGameState(&g_PlayState.currentLocation, g_PlayState.currentSubLocation,
                            g_PlayState.currentGameDesc, saveSecond);
}

void CGameController::OnGameFinished() {
    if (g_PlayState.freeSearchMode) {
        if (g_PlayState.extraPlayMode == 3)
            g_PlayState.extraPlayMode = 5;
        else if (g_PlayState.extraPlayMode == 4)
            g_PlayState.extraPlayMode = 6;
        else {
            LeaveToMap();
            return;
        }
        // The replayed puzzle's window game goes with the game that opened it.
        g_MiniGameWindows.DropLastWindowEntries(g_PlayState.currentGameDesc);
        DropCurrentGame();
        g_PlayState.currentSubLocationN = g_PlayState.currentGameN = -1;
        state = StateStages;
        g_PlayState.pendingEndAction = 1;
        StartBlackFade(0.0f);
        return;
    }

    // A game ended where both players play (won, skipped, or won and quit) ends the place only with the
    // other player's game won too: until then it plays on.
    if (MarkPlayersGameWon()) {
        state = StateKeepPlaying;
        StoreCurrentGameState(false);
        return;
    }
    g_PlayState.keepSubGameViews = false;
    g_PlayState.recordAchievements = true;
    g_worldObjectManager.DeleteObjectsWithoutHideMutex();
    ForgetInsideViewsOfFinishedSubGame();

    if (g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->return_to_game_n != -1) {
        if (g_PlayState.currentGameDesc->sub_game)
            skipReturnRecord = true;
        StoreCurrentGameState(false);
        StartGame(g_PlayState.currentSubLocationN, g_PlayState.currentGameDesc->return_to_game_n, false,
                  false, false, false);
        g_PlayState.recordAchievements = false;
        g_PlayState.keepSubGameViews = true;
        return;
    }
    if (g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->next_game >= 1) {
        StoreCurrentGameState(false);
        StartGame(g_PlayState.currentSubLocationN, g_PlayState.currentGameDesc->next_game, false, false,
                  false, false);
        g_PlayState.recordAchievements = false;
        g_PlayState.keepSubGameViews = true;
        return;
    }
    if (g_PlayState.currentGameN != -1) {
        // Looked up by number: a missing record is reported and the end goes on as for a plain game.
        const TGame* record = FindGameInCurrentSubLocation(g_PlayState.currentGameN);
        if (!record) {
            ReportMissingGame(g_PlayState.currentGameN);
        } else if (record->sub_game) {
            SwitchToClickedGame();
            StoreCurrentGameState(false);
            if (g_PlayState.currentGame)
                g_PlayState.currentGame->RefreshWorldObjects();
            g_PlayState.recordAchievements = false;
            g_PlayState.keepSubGameViews = true;
            return;
        }
    }
    if (g_PlayState.currentGame) {
        MergeFinishedGameCounters();
        RecordFinishedGameNames(g_PlayState.stageGameDesc);
    }
    // The finished game's state keeps its finds; its counts are emptied once stored, so a second end
    // of the same game merges nothing twice.
    StoreCurrentGameState(true);
    if (g_PlayState.currentGame)
        if (std::map<std::string, int>* counters = g_PlayState.currentGame->CounterMap())
            counters->clear();
    // The two players' games of their sub-location are played side by side, not one after the other: with
    // both won the sub-location is done, and the advance passes all of its games.
    if (BothPlayersPlayHere() && g_PlayState.currentSubLocation)
        for (const TGame& game : g_PlayState.currentSubLocation->Games)
            if (!game.sub_game)
                g_PlayState.currentGameN = std::max(g_PlayState.currentGameN, game.n);
    const int previousN = g_PlayState.currentGameN;
    const int previousSub = g_PlayState.currentSubLocationN;
    AdvanceToNextGame();
    if (g_PlayState.currentSubLocationN == previousSub && g_PlayState.currentGameN > previousN) {
        g_PlayState.keepSubGameViews = true;
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            profile->progress.sub_location = g_PlayState.currentSubLocationN;
        StartGame(g_PlayState.currentSubLocationN, g_PlayState.currentGameN, true, false, false, false);
        StoreCurrentGameState(true);
        if (g_PlayState.currentGame)
            g_PlayState.currentGame->RefreshWorldObjects();
        g_PlayState.recordAchievements = false;
        return;
    }
    stageQueue.clear();
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        // The advance moved only the number on: the pointer still names the sub-location just finished.
        if (g_PlayState.currentSubLocation)
            g_PlayState.currentSubLocation->finished_flag_a =
                g_PlayState.currentSubLocation->finished_flag_b = 1;
        profile->progress.GetInventoryState(g_PlayState.currentPlayer).return_sub_location = -1;
        profile->StoreGameState(&g_PlayState.currentLocation, g_PlayState.currentSubLocation,
                                g_PlayState.stageGameDesc, true);
    }
    // The advance ran past the location's last sub-location: no game is left to play here. The location
    // ends (saved, then the next location or the main menu) instead of reopening the map, whose spots would
    // only lead back into the finished rooms.
    if (g_PlayState.currentSubLocationN == -1 && previousSub != -1 &&
        !g_PlayState.currentLocation.Location.empty()) {
        DropCurrentGame();
        g_PlayState.currentGameN = -1;
        RequestNextLocation();
        g_PlayState.recordAchievements = false;
        g_PlayState.keepSubGameViews = true;
        return;
    }
    LeaveToMap();
    g_PlayState.recordAchievements = false;
    g_PlayState.keepSubGameViews = true;
}

void CGameController::ForgetInsideViewsOfFinishedSubGame() {
    // A finished sub-game's inside views are not shown again: the inside-view texts of the sub-location's
    // saved state go, and those of the state kept under the number plus 10000.
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TSubLocation* sub = g_PlayState.currentLocation.FindSubLocation(g_PlayState.currentSubLocationN);
    const TGame* record = sub ? sub->FindGame(g_PlayState.currentGameN) : nullptr;
    if (!profile || !record || !record->sub_game)
        return;
    if (!profile->progress.FindGameState(g_PlayState.currentSubLocationN))
        return;
    for (const int key : {g_PlayState.currentSubLocationN, g_PlayState.currentSubLocationN + 10000})
        if (TSavedGameState* saved = profile->progress.FindGameState(key)) {
            saved->state_text.clear();
            saved->resume_text.clear();
        }
}

void CGameController::OnSkipButton() {
    if (g_GameParams.global_map || g_PlayState.freeSearchMode || IsLastGameLocationDone())
        OnGameFinished();
}

void CGameController::ShowPlaceDoneNotice() {
    ShowPlayerNotice("This place is done. The map button leads on to the others.");
}

void CGameController::ShowLevelEndSplash() {
    if (g_GameParams.no_end_dialog || (g_PlayState.currentGame && !g_PlayState.currentGame->IsMatch3Game())) {
        levelEndUntold = true;
        OnLevelEndSplashClosed(true);
        levelEndUntold = false;
        return;
    }
    CXDialog* splash = Dialog("exit_splash");
    if (!splash)
        return;
    if (g_PlayState.currentGame) {
        // The whole seconds left of the time limit are the time bonus; a game over its limit earns none.
        const float elapsed = g_PlayState.currentGame->GetElapsedTime();
        const int bonus = std::max(0, static_cast<int>(g_PlayState.currentGame->GetTimeLimit() - elapsed));
        g_ScoreCounter.total += bonus;
        SetLevelEndValues(splash, bonus, g_ScoreCounter.points, elapsed);
    } else if (wonLevel.set) {
        // The won game has already gone (its end led on before the window came): the window shows the
        // level that was just played, not empty values.
        const int bonus = std::max(0, static_cast<int>(wonLevel.timeLimit - wonLevel.elapsed));
        SetLevelEndValues(splash, bonus, wonLevel.points, wonLevel.elapsed);
    }
    wonLevel.set = false;
    splash->Open();
}

void CGameController::OnLevelEndSplashClosed(bool ok) {
    if (exitSplashClosing)
        return;
    // The game that ends here, before the steps below move on to another one.
    const bool endsInLaboratory = g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->in_lab;
    PlaySound("end_level_dlg_activate");
    if (ok) {
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            profile->score += g_ScoreCounter.points;
        // Where both players play, the place is done once both have won their games, whichever first.
        const bool otherPlayerLeft = MarkPlayersGameWon();
        if (!otherPlayerLeft &&
            (BothPlayersPlayHere() || IsLastGameLocationDone() || g_GameParams.global_map)) {
            OnGameFinished();
        } else {
            state = StateKeepPlaying;
            g_PlayState.recordAchievements = true;
            StoreCurrentGameState(false);
            g_PlayState.recordAchievements = false;
            // Without a level-end window the won place would look as it did before its win: the player
            // is told that it is done and how to go on.
            // A puzzle's finished picture is the last look at what the player made: the notice, which
            // stands across the middle of the screen, waits until it has been seen.
            if (levelEndUntold) {
                if (otherPlayerLeft)
                    ShowPlayerNotice("This player's part is done. The other player's button leads on.");
                else if (g_PlayState.currentGame && !g_PlayState.currentGame->IsHiddenObjectScene())
                    doneNoticeIn = kFinishedPuzzleSeconds;
                else
                    ShowPlaceDoneNotice();
            }
        }
    } else {
        cameFromMap = true;
        const int target = g_PlayState.currentGameDesc ? g_PlayState.currentGameDesc->sub_game_translate : -1;
        if (!FindGameInCurrentSubLocation(target))
            return;
        StoreCurrentGameState(false);
        g_PlayState.switchingGames = true;
        g_worldObjectManager.DeleteAllObjects();
        StartGame(g_PlayState.currentSubLocationN, target, true, false, false, false);
        g_PlayState.switchingGames = false;
        state = StatePlaying;
    }
    g_MiniGameLevelList.ResetBonus();
    OpenLaboratoryAfterGame(endsInLaboratory);
}

void CGameController::OpenLaboratoryAfterGame(bool gameInLaboratory) {
    // Once in a location: the first game marked for it opens the laboratory at its end, later ones do not.
    if (!gameInLaboratory || g_PlayState.currentLocation.laboratory_opened ||
        !g_ProfileManager.GetCurrentProfile())
        return;
    if (CXDialog* laboratory = Dialog("laboratory_dialog"))
        laboratory->Open();
    g_PlayState.currentLocation.laboratory_opened = true;
}

void CGameController::ReplayGame() {
    g_ScoreCounter.Reset();
    exitSplashClosing = true;
    if (CXDialog* splash = Dialog("exit_splash"))
        RemoveOpenDialog(splash);
    exitSplashClosing = false;
    StartGame(g_PlayState.currentSubLocationN, g_PlayState.currentGameN, false, true, false, false);
}

void CGameController::ReportMissingGame(int gameN) {
    char text[64];
    std::snprintf(text, sizeof text, "Can't find game with n=%d", gameN);
    ControllerLog("%s", text);
    if (IControllerHost* host = GetControllerHost())
        host->ShowError(text, "Error");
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
