// The controller's end of a game: the level-end state, the check that a game is won, the advance to the next
// game or location, the stored state, the level-end window and what its buttons do, the location map's button
// and the replay.
#include "controller/adventure_game.h"
#include "controller/circles.h"
#include "controller/controller_callbacks.h"
#include "controller/game_controller.h"
#include "controller/game_controller_state.h"
#include "controller/game_lookup.h"
#include "controller/hint_behavior_manager.h"
#include "controller/location_sequence.h"
#include "controller/mini_game_windows.h"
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

namespace {

CXDialog* Dialog(const char* name) {
    return dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name));
}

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
        const bool continueAllowed =
            !resultsPending && !(currentGameDesc && currentGameDesc->no_active_continue);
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
            SetLevelEndValues(splash, 0, 0, currentGame ? currentGame->GetElapsedTime() : 0.0f);
            splash->Open();
            return;
        }
    } else if (resultsPending) {
        state = StateExitSplash;
        return;
    }
    CrossFade(dt);
    if (!GetTopDialog() && currentGame) {
        currentGame->Update(dt, input);
        currentGame->SetAlpha(static_cast<int>(gameFadeAlpha));
        if (otherPlayerGame) {
            otherPlayerGame->Update(dt, input);
            otherPlayerGame->SetAlpha(255 - static_cast<int>(gameFadeAlpha));
        }
    }
    if (currentGameDesc)
        for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(currentGameDesc))
            if (IAdventureGame* window = g_MiniGameWindows.LiveGame(n)) {
                window->Update(dt, input);
                window->UpdateEffects(dt);
            }
    levelEndTimer -= dt;
    if (levelEndTimer > 0.0f && (!currentGameDesc || currentGameDesc->return_to_game_n == -1))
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
    if (!currentGame)
        return;
    const bool completed =
        (currentGameDesc && currentGameDesc->game_type != 18 && currentGame->IsCompleted()) ||
        completionCheckPending;
    if (completed && state != StateKeepPlaying) {
        state = StateAfterLevel;
        completionCheckPending = false;
    }
}

bool CGameController::AdvanceToNextGame() {
    if (currentLocation.Location.empty())
        return true;
    if (currentSubLocationN == -1) {
        currentSubLocationN = currentLocation.Location.front().n;
        return true;
    }
    std::vector<TSubLocation>& subs = currentLocation.Location;
    size_t index = 0;
    while (index < subs.size() && subs[index].n != currentSubLocationN)
        ++index;
    if (index == subs.size())
        return false;
    int lastN = -1;
    for (const TGame& g : subs[index].Games)
        lastN = std::max(lastN, g.n);
    bool ok = true;
    while (currentGameN < lastN) {
        ++currentGameN;
        const TGame* game = subs[index].FindGame(currentGameN);
        if (!game) {
            ReportMissingGame(currentGameN);
            ok = false;
            continue;
        }
        if (!game->sub_game)
            return ok;
    }
    currentGameN = 0;
    currentSubLocationN = index + 1 < subs.size() ? subs[index + 1].n : -1;
    return ok;
}

const TGame* CGameController::OtherPlayersGameLeft() const {
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // Only a player's own game is half of the place: a sub-game it opens plays inside it.
    if (!profile || !currentSubLocation || !currentGameDesc || currentGameDesc->sub_game ||
        !BothPlayersPlayHere())
        return nullptr;
    const int other = GameOfPlayer(currentPlayer == 1 ? 0 : 1);
    const TGame* game = other != currentGameN ? currentSubLocation->FindGame(other) : nullptr;
    return game && profile->progress.named_marks.count(game->unique_name) == 0 ? game : nullptr;
}

bool CGameController::MarkPlayersGameWon() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !currentGameDesc || currentGameDesc->sub_game || !BothPlayersPlayHere())
        return false;
    profile->progress.named_marks.insert(currentGameDesc->unique_name);
    return OtherPlayersGameLeft() != nullptr;
}

bool CGameController::IsLastGameLocationDone() {
    if (!currentSubLocation || !stageGameDesc)
        return true;
    const std::vector<TGame>& games = currentSubLocation->Games;
    for (size_t i = 0; i < games.size(); ++i)
        if (games[i].n == stageGameDesc->n)
            return i + 1 == games.size() ? (currentGame && currentGame->IsLocationCompleted()) : true;
    return true;
}

void CGameController::RequestNextLocation() {
    pendingEndAction = 4;
    state = StateNextLocation;
}

void CGameController::StoreCurrentGameState(bool saveSecond) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !currentGameDesc)
        return;
    if (TPlayerBlockDesc* block = currentLocation.FindPlayerBlock(currentPlayer); block && currentGame)
        block->game_time = static_cast<int>(currentGame->GetRemainingTime());
    if (currentGame)
        currentGameDesc->game_time = currentGame->GetPlayTimeSeconds();
    profile->StoreGameState(&currentLocation, currentSubLocation, currentGameDesc, saveSecond);
}

void CGameController::OnGameFinished() {
    if (freeSearchMode) {
        if (extraPlayMode == 3)
            extraPlayMode = 5;
        else if (extraPlayMode == 4)
            extraPlayMode = 6;
        else {
            LeaveToMap();
            return;
        }
        // The replayed puzzle's window game goes with the game that opened it.
        g_MiniGameWindows.DropLastWindowEntries(currentGameDesc);
        DropCurrentGame();
        currentSubLocationN = currentGameN = -1;
        state = StateStages;
        pendingEndAction = 1;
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
    keepSubGameViews = false;
    recordAchievements = true;
    g_worldObjectManager.DeleteObjectsWithoutHideMutex();
    ForgetInsideViewsOfFinishedSubGame();

    if (currentGameDesc && currentGameDesc->return_to_game_n != -1) {
        if (currentGameDesc->sub_game)
            skipReturnRecord = true;
        StoreCurrentGameState(false);
        StartGame(currentSubLocationN, currentGameDesc->return_to_game_n, false, false, false, false);
        recordAchievements = false;
        keepSubGameViews = true;
        return;
    }
    if (currentGameDesc && currentGameDesc->next_game >= 1) {
        StoreCurrentGameState(false);
        StartGame(currentSubLocationN, currentGameDesc->next_game, false, false, false, false);
        recordAchievements = false;
        keepSubGameViews = true;
        return;
    }
    if (currentGameN != -1) {
        // Looked up by number: a missing record is reported and the end goes on as for a plain game.
        const TGame* record = FindGameInCurrentSubLocation(currentGameN);
        if (!record) {
            ReportMissingGame(currentGameN);
        } else if (record->sub_game) {
            SwitchToClickedGame();
            StoreCurrentGameState(false);
            if (currentGame)
                currentGame->RefreshWorldObjects();
            recordAchievements = false;
            keepSubGameViews = true;
            return;
        }
    }
    if (currentGame) {
        MergeFinishedGameCounters();
        RecordFinishedGameNames(stageGameDesc);
    }
    // The finished game's state keeps its finds; its counts are emptied once stored, so a second end
    // of the same game merges nothing twice.
    StoreCurrentGameState(true);
    if (currentGame)
        if (std::map<std::string, int>* counters = currentGame->CounterMap())
            counters->clear();
    // The two players' games of their sub-location are played side by side, not one after the other: with
    // both won the sub-location is done, and the advance passes all of its games.
    if (BothPlayersPlayHere() && currentSubLocation)
        for (const TGame& game : currentSubLocation->Games)
            if (!game.sub_game)
                currentGameN = std::max(currentGameN, game.n);
    const int previousN = currentGameN;
    const int previousSub = currentSubLocationN;
    AdvanceToNextGame();
    if (currentSubLocationN == previousSub && currentGameN > previousN) {
        keepSubGameViews = true;
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            profile->progress.sub_location = currentSubLocationN;
        StartGame(currentSubLocationN, currentGameN, true, false, false, false);
        StoreCurrentGameState(true);
        if (currentGame)
            currentGame->RefreshWorldObjects();
        recordAchievements = false;
        return;
    }
    stageQueue.clear();
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        // The advance moved only the number on: the pointer still names the sub-location just finished.
        if (currentSubLocation)
            currentSubLocation->finished_flag_a = currentSubLocation->finished_flag_b = 1;
        profile->progress.GetInventoryState(currentPlayer).return_sub_location = -1;
        profile->StoreGameState(&currentLocation, currentSubLocation, stageGameDesc, true);
    }
    // The advance ran past the location's last sub-location: no game is left to play here. The location
    // ends (saved, then the next location or the main menu) instead of reopening the map, whose spots would
    // only lead back into the finished rooms.
    if (currentSubLocationN == -1 && previousSub != -1 && !currentLocation.Location.empty()) {
        DropCurrentGame();
        currentGameN = -1;
        RequestNextLocation();
        recordAchievements = false;
        keepSubGameViews = true;
        return;
    }
    LeaveToMap();
    recordAchievements = false;
    keepSubGameViews = true;
}

void CGameController::ForgetInsideViewsOfFinishedSubGame() {
    // A finished sub-game's inside views are not shown again: the inside-view texts of the sub-location's
    // saved state go, and those of the state kept under the number plus 10000.
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TSubLocation* sub = currentLocation.FindSubLocation(currentSubLocationN);
    const TGame* record = sub ? sub->FindGame(currentGameN) : nullptr;
    if (!profile || !record || !record->sub_game)
        return;
    if (!profile->progress.FindGameState(currentSubLocationN))
        return;
    for (const int key : {currentSubLocationN, currentSubLocationN + 10000})
        if (TSavedGameState* saved = profile->progress.FindGameState(key)) {
            saved->state_text.clear();
            saved->resume_text.clear();
        }
}

void CGameController::LeaveToMap() {
    DropCurrentGame();
    currentSubLocationN = currentGameN = -1;
    ShowPlayerButtons();
    state = StateStages;
    stageQueue.push_front(StageGame);
    currentStage = StageGlobalMap;
    RunStage();
}

void CGameController::ShowWhyLocked() {
    // Reopened at once, the map would open inside its own close, in its fade's black event.
    whyLockedPending = false;
    if (CXDialog* map = Dialog("global_map_dialog"))
        map->SetProperty("tell_why_locked", "1");
    LeaveToMap();
}

void CGameController::OnGlobalMapButton() {
    // Outside the map mode an unfinished room holds the map, which would only pass straight back into it:
    // the button tells the player so and how to go elsewhere instead of leaving and coming back unseen.
    const bool won = state == StateKeepPlaying || (state == StateWindowFinishing &&
                                                   g_MiniGameWindows.stateAfterWindow == StateKeepPlaying);
    if (!g_GameParams.global_map && !freeSearchMode) {
        if (!won) {
            ShowPlayerNotice("This place is not done yet: finish it first.\n"
                             "To choose another place, leave it through Menu; Continue then shows the map.");
            return;
        }
        // A won room leads on: the map waits for the place to play next, whatever other room is unfinished.
        mapWaitsForChoice = true;
    }
    StoreCurrentGameState(false);
    LeaveToMap();
}

void CGameController::OnSkipButton() {
    if (g_GameParams.global_map || freeSearchMode || IsLastGameLocationDone())
        OnGameFinished();
}

void CGameController::ShowPlaceDoneNotice() {
    ShowPlayerNotice("This place is done. The map button leads on to the others.");
}

void CGameController::ShowLevelEndSplash() {
    if (g_GameParams.no_end_dialog || (currentGame && !currentGame->IsMatch3Game())) {
        levelEndUntold = true;
        OnLevelEndSplashClosed(true);
        levelEndUntold = false;
        return;
    }
    CXDialog* splash = Dialog("exit_splash");
    if (!splash)
        return;
    if (currentGame) {
        // The whole seconds left of the time limit are the time bonus; a game over its limit earns none.
        const float elapsed = currentGame->GetElapsedTime();
        const int bonus = std::max(0, static_cast<int>(currentGame->GetTimeLimit() - elapsed));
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
    const bool endsInLaboratory = currentGameDesc && currentGameDesc->in_lab;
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
            recordAchievements = true;
            StoreCurrentGameState(false);
            recordAchievements = false;
            // Without a level-end window the won place would look as it did before its win: the player
            // is told that it is done and how to go on.
            // A puzzle's finished picture is the last look at what the player made: the notice, which
            // stands across the middle of the screen, waits until it has been seen.
            if (levelEndUntold) {
                if (otherPlayerLeft)
                    ShowPlayerNotice("This player's part is done. The other player's button leads on.");
                else if (currentGame && !currentGame->IsHiddenObjectScene())
                    doneNoticeIn = kFinishedPuzzleSeconds;
                else
                    ShowPlaceDoneNotice();
            }
        }
    } else {
        cameFromMap = true;
        const int target = currentGameDesc ? currentGameDesc->sub_game_translate : -1;
        if (!FindGameInCurrentSubLocation(target))
            return;
        StoreCurrentGameState(false);
        switchingGames = true;
        g_worldObjectManager.DeleteAllObjects();
        StartGame(currentSubLocationN, target, true, false, false, false);
        switchingGames = false;
        state = StatePlaying;
    }
    g_MiniGameLevelList.ResetBonus();
    OpenLaboratoryAfterGame(endsInLaboratory);
}

void CGameController::OpenLaboratoryAfterGame(bool gameInLaboratory) {
    // Once in a location: the first game marked for it opens the laboratory at its end, later ones do not.
    if (!gameInLaboratory || currentLocation.laboratory_opened || !g_ProfileManager.GetCurrentProfile())
        return;
    if (CXDialog* laboratory = Dialog("laboratory_dialog"))
        laboratory->Open();
    currentLocation.laboratory_opened = true;
}

void CGameController::ReplayGame() {
    g_ScoreCounter.Reset();
    exitSplashClosing = true;
    if (CXDialog* splash = Dialog("exit_splash"))
        RemoveOpenDialog(splash);
    exitSplashClosing = false;
    StartGame(currentSubLocationN, currentGameN, false, true, false, false);
}
