// The controller and the location map: leaving a game for the map, the map's button with the notice of an
// unfinished place, the map brought back to tell why a spot is locked, and the choices of the location map
// and of the extras map.
#include "controller/adventure_game.h"
#include "controller/controller_callbacks_gui.h"
#include "controller/game_controller.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/xdialog.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "support/player_notice.h"

#include <cstdlib>
#include <string>

namespace {

using ctlgui::Dialog;

int ReadIntProperty(const CBaseGui& widget, const char* name, int fallback) {
    const std::string value = widget.GetProperty(name);
    return value.empty() ? fallback : std::atoi(value.c_str());
}

} // namespace

void CGameController::LeaveToMap() {
    DropCurrentGame();
    g_PlayState.currentSubLocationN = g_PlayState.currentGameN = -1;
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
    if (!g_GameParams.global_map && !g_PlayState.freeSearchMode) {
        if (!won) {
            ShowPlayerNotice("This place is not done yet: finish it first.\n"
                             "To choose another place, leave it through Menu; Continue then shows the map.");
            return;
        }
        // A won room leads on: the map waits for the place to play next, whatever other room is unfinished.
        g_PlayState.mapWaitsForChoice = true;
    }
    StoreCurrentGameState(false);
    LeaveToMap();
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

void CGameController::OnExtrasMapChosen(const CBaseGui* dialog) {
    if (!dialog)
        return;
    // The extras map keeps its target (a location of the sequence, a sub-location and a game) and, for a
    // puzzle replay, the game the puzzle belongs to, in its properties.
    const std::string location = dialog->GetProperty("target_location");
    const int subN = ReadIntProperty(*dialog, "target_sub_location", -1);
    const int gameN = ReadIntProperty(*dialog, "target_game", -1);
    if (location.empty() || !LoadLocation(location))
        return;
    cameFromMap = true;
    if (g_PlayState.extraPlayMode != 4) {
        StartGame(subN, gameN, false, false, false, false);
        return;
    }
    TSubLocation* sub = g_PlayState.currentLocation.FindSubLocation(subN);
    TGame* parent = sub ? sub->FindGame(ReadIntProperty(*dialog, "parent_game", -1)) : nullptr;
    if (!parent)
        return;
    for (const TSubGameDesc& entry : parent->subgames)
        if (entry.game == gameN) {
            state = StateKeepPlaying;
            g_PlayState.currentSubLocation = sub;
            g_PlayState.currentSubLocationN = subN;
            g_PlayState.currentGameDesc = parent;
            OpenMiniGameWindow(gameN, &entry, false);
            return;
        }
}
