// Switching games: to a clicked game or sub-location behind the black fade (or the cross-fade of the game
// going), and between a hidden-object scene and its helper game (the switch between the players has the
// players' file).
#include "controller/adventure_game.h"
#include "controller/controller_adapters.h"
#include "controller/controller_callbacks_gui.h"
#include "controller/game_controller.h"
#include "controller/game_lookup.h"
#include "controller/hint_behavior_manager.h"
#include "controller/play_bookkeeping.h"
#include "controller/play_state.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/game_types.h"
#include "schemas/locations.h"
#include "support/draw_helpers.h"
#include "support/motion.h"

void CGameController::OnSwitchToHelperGame() {
    if (!g_PlayState.currentGame || !g_PlayState.currentGameDesc ||
        g_PlayState.currentGameDesc->helper_game_number.empty())
        return;
    const int m = std::atoi(g_PlayState.currentGameDesc->helper_game_number.c_str());
    for (const TSubGameDesc& entry : g_PlayState.currentGameDesc->subgames) {
        if (entry.game != m || !OpenMiniGameWindow(m, &entry, true) || !rightMenu)
            continue;
        ShowMenuChild("ButtonSwitchToHelperGame", false);
        ShowMenuChild("ButtonSwitchToHelperMatch3", false);
        ShowMenuChild("ButtonSwitchToHiddenGame", true);
        return;
    }
}

void CGameController::OnSwitchToHiddenGame() {
    RestoreHelperSwitch();
    CloseMiniGameWindow();
}

void CGameController::KeepHelperSwitchWithWindow() {
    // The switch back to the scene stands for the helper's open window: once the window has closed by
    // another way (its own close, or the scene's list done under it), the switch to the helper is back.
    CBaseGui* back = ctlgui::Child(rightMenu, "ButtonSwitchToHiddenGame");
    if (!g_PlayState.windowOpen && back && back->visible)
        RestoreHelperSwitch();
}

void CGameController::RestoreHelperSwitch() {
    ShowMenuChild("ButtonSwitchToHiddenGame", false);
    if (rightMenu && g_PlayState.currentGame && g_PlayState.currentGameDesc &&
        (g_PlayState.currentGame->IsHiddenObjectScene() ||
         g_PlayState.currentGameDesc->game_type == game_type::kRevertXO)) {
        const int m = std::atoi(g_PlayState.currentGameDesc->helper_game_number.c_str());
        if (const TGame* helper = FindGameInCurrentSubLocation(m)) {
            if (helper->game_type == game_type::kHelperPuzzle)
                ShowMenuChild("ButtonSwitchToHelperGame", true);
            else if (helper->game_type == game_type::kGameMatch3FromHidden)
                ShowMenuChild("ButtonSwitchToHelperMatch3", true);
        }
    }
}

void CGameController::StartBlackFade(float speed) {
    CBlackBlender::Start(false, false, false, speed > 0.0f ? &speed : nullptr);
}

void CGameController::CrossFade(float dt) {
    const float speed = g_GameParams.alpha_translate ? 800.0f : 80000.0f;
    if (!MoveValueTowards(g_PlayState.gameFadeAlpha, 255.0f, speed, &dt) && g_PlayState.otherPlayerGame)
        DropOtherGame();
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
