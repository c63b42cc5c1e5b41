// The controller and the two players of a place both play: whether both play here, the player buttons
// and the player's look on the play screen, the switch to the other player's game, and each player's game
// won.
#include "controller/controller_callbacks_gui.h"
#include "controller/game_controller.h"
#include "controller/play_state.h"
#include "gui/base_gui.h"
#include "gui/check_box.h"
#include "gui/game_screen.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/locations.h"

namespace {

using ctlgui::Child;

using ctlgui::ShowWidget;

} // namespace

bool CGameController::BothPlayersPlayHere() const {
    if (!g_PlayState.currentGame || !g_PlayState.currentLocation.FindPlayerBlock(0) ||
        !g_PlayState.currentLocation.FindPlayerBlock(1))
        return false;
    const TSubLocation* sub = g_PlayState.currentLocation.FindSubLocation(g_PlayState.currentSubLocationN);
    return sub && sub->player_index == 1;
}

void CGameController::ShowPlayerButtons() {
    const bool shown = !g_PlayState.toolbarLocked && BothPlayersPlayHere();
    for (const char* name : {"ButtonPlayer1", "ButtonPlayer2"})
        ShowWidget(Child(rightMenu, name), shown);
}

void CGameController::SelectPlayerButton(bool second) {
    auto* first = dynamic_cast<CCheckBox*>(Child(rightMenu, "ButtonPlayer1"));
    auto* other = dynamic_cast<CCheckBox*>(Child(rightMenu, "ButtonPlayer2"));
    if (first && other)
        (second ? other : first)->SetChecked(true);
}

void CGameController::ApplyPlayerLook() {
    // The right menu, the inventory and the toolbar's list and description panels show the current
    // player's state.
    for (CBaseGui* widget : {rightMenu, GetInventoryWidget(), GetToolbarObjectList(),
                             GetObjectListBackground(), GetToolbarDescPanel(), GetDescPanelBackground()})
        if (widget)
            widget->SetChildState(g_PlayState.currentPlayer);
}

int CGameController::GameOfPlayer(int player) const {
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return -1;
    int game = player == 1 ? profile->progress.player1_game : profile->progress.player0_game;
    // A player who has not played in the location yet goes to the game his block starts with.
    if (game == -1)
        if (const TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(player))
            game = block->start_game;
    const TSubLocation* sub = g_PlayState.currentLocation.FindSubLocation(g_PlayState.currentSubLocationN);
    return sub && sub->FindGame(game) ? game : -1;
}

void CGameController::OnPlayerButton(int player) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!g_PlayState.currentGame || !profile || (player != 0 && player != 1) ||
        profile->progress.player_index == player)
        return;
    // Without a game of the player's here the switch would make him the active player over the other's
    // game: the press changes nothing, and the buttons show who still plays.
    const int game = GameOfPlayer(player);
    if (game == -1) {
        SelectPlayerButton(profile->progress.player_index == 1);
        return;
    }
    TPlayerProgress& progress = profile->progress;
    progress.player_index = player;
    progress.last_player_index = player;
    CloseMiniGameWindow();
    clickedSubGameN = game;
    state = StateOpenClickedGame;
    g_PlayState.otherPlayerDrawOffset = g_PlayState.drawOffset;
    g_PlayState.currentPlayer = player;
    playerSwitched = true;
    notepadEntryCount = static_cast<int>(progress.notepad_pages[player].size());
    g_PlayState.playerSwitchPending = true;
}

const TGame* CGameController::OtherPlayersGameLeft() const {
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // Only a player's own game is half of the place: a sub-game it opens plays inside it.
    if (!profile || !g_PlayState.currentSubLocation || !g_PlayState.currentGameDesc ||
        g_PlayState.currentGameDesc->sub_game || !BothPlayersPlayHere())
        return nullptr;
    const int other = GameOfPlayer(g_PlayState.currentPlayer == 1 ? 0 : 1);
    const TGame* game =
        other != g_PlayState.currentGameN ? g_PlayState.currentSubLocation->FindGame(other) : nullptr;
    return game && profile->progress.named_marks.count(game->unique_name) == 0 ? game : nullptr;
}

bool CGameController::MarkPlayersGameWon() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !g_PlayState.currentGameDesc || g_PlayState.currentGameDesc->sub_game ||
        !BothPlayersPlayHere())
        return false;
    profile->progress.named_marks.insert(g_PlayState.currentGameDesc->unique_name);
    return OtherPlayersGameLeft() != nullptr;
}
