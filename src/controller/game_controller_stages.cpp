// A started game's stages: the list built from its record (the conversation, the title card, the help, the
// hints' tutorial), run one after the other, each dialog stage waiting for its window to close (the comics'
// close also ends the location's closing comics), and the key under which the profile notes that a game's
// help was shown.
#include "controller/adventure_game.h"
#include "controller/circles.h"
#include "controller/controller_adapters.h"
#include "controller/controller_callbacks.h"
#include "controller/controller_callbacks_gui.h"
#include "controller/controller_host.h"
#include "controller/game_controller.h"
#include "controller/game_lookup.h"
#include "controller/game_preloader.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "gui/game_screen.h"
#include "gui/gui_manager.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using ctlgui::Dialog;

} // namespace

// Turns the names in the record's game_behavior into stage numbers, in the record's order. A
// stage's number is its index in kStageNames, 0 to 6, so that table and the stage constants must
// keep the same order. A name found nowhere in the table is passed over. A null record leaves the
// queue empty, and StartStages then goes straight to the completion check.
void CGameController::BuildStageList(const TGame* record) {
    stageQueue.clear();
    if (g_PlayState.freeSearchMode) {
        stageQueue.push_back(StageGame);
        return;
    }
    if (!record)
        return;
    bool gameSeen = false;
    for (const std::string& entry : record->game_behavior) {
        for (int index = 0; index < 7; ++index) {
            if (entry != kStageNames[index])
                continue;
            // Coming from the map, the player is not sent back to it before the game has been
            // played. A record listing map, game, map gives game, map: the first is dropped, the
            // second stays because gameSeen is set by then.
            if (index == StageGlobalMap && cameFromMap && !gameSeen)
                break;
            if (index == StageGame)
                gameSeen = true;
            stageQueue.push_back(index);
            break;
        }
    }
}

// Unlike RunNextStage, an empty queue here also resets currentStage to -1, so that no stage of the
// game before is still taken for the running one.
void CGameController::StartStages() {
    if (stageQueue.empty()) {
        currentStage = -1;
        CheckGameCompleted();
        return;
    }
    currentStage = stageQueue.front();
    stageQueue.pop_front();
    RunStage();
}

void CGameController::RunNextStage() {
    if (stageQueue.empty()) {
        CheckGameCompleted();
        return;
    }
    currentStage = stageQueue.front();
    // The stage leaves the queue before it runs, because RunStage may call back into this method
    // at once; a stage still queued would then be run again.
    stageQueue.pop_front();
    RunStage();
}

// Takes out the conversations and the comics that stand before the game stage and keeps the rest
// in order: before, comics, game, after becomes game, after. When the game stage has already been
// taken from the queue, beforeGame stays true to the end and the conversations and comics still
// waiting go too.
void CGameController::DropDialogStages() {
    std::deque<int> kept;
    bool beforeGame = true;
    for (int stage : stageQueue) {
        if (beforeGame && stage == StageGame)
            beforeGame = false;
        if (beforeGame && (stage == StageDialogBefore || stage == StageComics || stage == StageDialogAfter))
            continue;
        kept.push_back(stage);
    }
    stageQueue = std::move(kept);
}

// A stage either opens a window and returns, leaving the queue until a close handler goes on, or
// has nothing to wait for and calls RunNextStage itself. In the second case several stages may run
// nested within one call, so currentStage can have changed when RunNextStage returns.
void CGameController::RunStage() {
    switch (currentStage) {
    case StageDialogBefore:
    case StageDialogAfter: {
        if (currentStage == StageDialogBefore && g_GameParams.delay_play_persdialog) {
            // The conversation is put off: the following stages start first, and the flag is
            // raised after them.
            RunNextStage();
            showDialogOnClick = true;
            return;
        }
        CXDialog* dialog = Dialog("dialog_dialogs");
        // The other branch is a temporary, so the whole expression is a string of its own, and the
        // reference keeps it alive to the end of this block.
        const std::string& file = g_PlayState.stageGameDesc ? (currentStage == StageDialogBefore
                                                                   ? g_PlayState.stageGameDesc->dialog_before
                                                                   : g_PlayState.stageGameDesc->dialog_after)
                                                                  .str()
                                                            : std::string();
        // With nothing to open, no close event would ever come, and the queue would stand still if
        // it were not moved on here.
        if (!dialog || file.empty()) {
            RunNextStage();
            return;
        }
        dialog->SetProperty("file", file.c_str());
        dialog->Open();
        return;
    }
    case StageComics:
    case StageComicsGlobal: {
        CXDialog* dialog = Dialog("comics_dialog");
        if (!dialog || !g_PlayState.stageGameDesc) {
            RunNextStage();
            return;
        }
        const TPlayerBlockDesc* block =
            g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer);
        // Used when the current player has no block in the location; the dialog then opens with no
        // pages. It is static so that the reference handed on stays valid after this method has
        // returned.
        static const std::vector<std::string> kNoPages;
        const std::vector<std::string>& pages = currentStage == StageComics
                                                    ? g_PlayState.stageGameDesc->comics.vec()
                                                : block ? block->comics
                                                        : kNoPages;
        ControllerUi().SetComicsPages(pages, g_PlayState.locationResources.get());
        dialog->Open();
        return;
    }
    case StageGlobalMap: {
        // Free play, and a replay chosen in the extras, go through the map of the locations, which hands the
        // choice on.
        CXDialog* dialog = g_PlayState.freeSearchMode ? Dialog("global_map_dialog_locations") : nullptr;
        if (!dialog)
            dialog = Dialog("global_map_dialog");
        if (!dialog) {
            RunNextStage();
            return;
        }
        // The request comes from a StageDialogAfterGlobal run earlier. It is used up here, so a
        // later map stage does not start the splash again.
        if (mapRequested)
            g_PlayState.mapSplashRunning = true;
        mapRequested = false;
        dialog->Open();
        return;
    }
    case StageGame: {
        if (fadeInOnIntro)
            CBlackBlender::Start(true, true, false, nullptr);
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        CXDialog* help = Dialog("help_dialog");
        if (profile && g_PlayState.currentGame && g_PlayState.stageGameDesc) {
            const std::string key = MakeGameKey();
            // One insert both asks and notes: second is false when the key was already there. The
            // key is noted even for a game that has no help to show.
            const bool shown = !profile->progress.shown_dialogs.insert(key).second;
            if (!shown && help &&
                (!g_PlayState.stageGameDesc->game_capiton.empty() ||
                 !g_PlayState.stageGameDesc->game_desc.empty())) {
                // The game stays paused behind the help; OnHelpClosed lifts the pause.
                help->Open();
                return;
            }
        }
        g_PlayState.gamePaused = false;
        // StateKeepPlaying is left as it is, here and in OnHelpClosed; any other state becomes
        // StatePlaying.
        if (state != StateKeepPlaying)
            state = StatePlaying;
        RunNextStage();
        return;
    }
    case StageDialogAfterGlobal:
        // This stage opens no window. It only leaves a request that the next map stage reads.
        mapRequested = true;
        RunNextStage();
        return;
    default:
        RunNextStage();
        return;
    }
}

// Carries the queue on after a stage's window has closed, with a fade unless noFadeAfterDialog is
// set. OnComicsClosed ends here too, except for the closing comics.
void CGameController::OnStageDialogClosed() {
    if (!noFadeAfterDialog)
        CBlackBlender::Start(true, false, false, nullptr);
    RunNextStage();
}

void CGameController::OnHelpClosed() {
    if (currentStage == StageDialogAfterGlobal) {
        RunNextStage();
        return;
    }
    g_PlayState.gamePaused = false;
    if (state != StateKeepPlaying)
        state = StatePlaying;
}

void CGameController::OnComicsClosed() {
    // The location's closing comics end the adventure: it is saved as completed and the main menu comes.
    if (state == StateEndComics) {
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
            // Set before the save, so that the saved profile already holds it.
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

// Joins the player block's name, the sub-location number and the game number: name A, sub-location
// 1 and game 2 give A12. The keys are kept in the profile's progress, so a changed format would
// make helps already seen open once more. A location without player blocks gives an empty key; a
// missing block only leaves the name out.
std::string CGameController::MakeGameKey() const {
    if (g_PlayState.currentLocation.Players_Desc_Blocks.empty())
        return {};
    const TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer);
    const std::string name = block ? block->Name : std::string();
    return name + std::to_string(g_PlayState.currentSubLocationN) + std::to_string(g_PlayState.currentGameN);
}
