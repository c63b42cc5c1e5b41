// The controller's services: installing their adapters, the notepad button, the tutorial's button gate,
// the ambient sounds, the global-object counters kept in the profile, the toolbar lock, the screen shake,
// the button to the other location views, the game progress values and the mini-game windows' entry
// points.
#include "controller/adventure_game.h"
#include "controller/circles.h"
#include "controller/controller_adapters.h"
#include "controller/game_controller.h"
#include "controller/game_lookup.h"
#include "controller/game_preloader.h"
#include "controller/hint_behavior_manager.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "editor/scene_editor.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"

namespace {

// The adapters installed in the global services; a controller going away takes only its own out.
const TControllerAdapters* g_installedAdapters = nullptr;

} // namespace

// Points the global services at this controller's adapters, which are made once and reused on a
// later call. The notepad button is replaced as a whole, so whatever the previous one held is gone
// afterwards: install before any notepad animation is created.
void CGameController::InstallServices() {
    if (!adapters)
        adapters = std::make_unique<TControllerAdapters>(*this);
    g_installedAdapters = adapters.get();
    g_MiniGameWindows.SetHost(&adapters->windows);
    g_HintBehaviorManager.SetHost(&adapters->tutorial);
    notepad = CNotepadButton(&adapters->notepad);
    g_GamePreloader.SetHost(&adapters->preload);
}

void CGameController::UninstallServices() {
    // When two controllers overlap, the newer one has already put its own adapters in. The older
    // one must then leave without touching the hosts, or it would cut the newer one off from its
    // services.
    if (!adapters || g_installedAdapters != adapters.get())
        return;
    g_MiniGameWindows.Reset();
    g_HintBehaviorManager.SetHost(nullptr);
    g_GamePreloader.SetHost(nullptr);
    g_installedAdapters = nullptr;
}

// Called by Release before it destroys the games. The adapters object itself stays alive; only the
// mark that it is installed is taken back, and after that UninstallServices returns at its first
// check.
void CGameController::ReleaseServices() {
    // The window games point at the location's records: they go before the records do.
    g_MiniGameWindows.Reset();
    // This is a copy of the pointer the windows service holds, so it has to be cleared by hand
    // once the service has dropped its games.
    windowGame = nullptr;
    g_HintBehaviorManager.Reset();
    g_GamePreloader.Reset();
    if (g_installedAdapters == adapters.get())
        g_installedAdapters = nullptr;
}

// ---- progress values ----

int CGameController::GetGameStateInProfile(int gameN) const {
    // In free search every game reads as 1, whatever the profile says, so the window drawing sees
    // neither state 0 nor state 2.
    if (g_PlayState.freeSearchMode)
        return 1;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TSavedGameState* saved =
        profile ? profile->progress.FindGameState(g_PlayState.currentSubLocationN) : nullptr;
    // The answer -1 covers three cases: no profile, nothing saved for the current sub-location,
    // and no counter for this game. It matches none of the states the drawing code tests for.
    if (!saved)
        return -1;
    auto it = saved->counters_a.find(gameN);
    return it == saved->counters_a.end() ? -1 : it->second;
}

// Raises only a counter that already exists, for example from 1 to 2, the state in which a window
// shows its inside view. An unlisted game gets no entry and goes on reading as -1.
void CGameController::IncrementGameCounterInProfile(int gameN) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    TSavedGameState* saved =
        profile ? profile->progress.FindGameState(g_PlayState.currentSubLocationN) : nullptr;
    if (!saved)
        return;
    auto it = saved->counters_a.find(gameN);
    if (it != saved->counters_a.end())
        ++it->second;
}

// ---- mini-game windows ----

bool CGameController::OpenMiniGameWindow(int n, const TSubGameDesc* desc, bool keepOpen) {
    const bool opened = g_MiniGameWindows.OpenMiniGameWindow(n, desc, keepOpen);
    // Copied whether or not the window opened, so the controller's pointer never differs from the
    // service's after this call.
    windowGame = g_MiniGameWindows.windowGame;
    return opened;
}

void CGameController::CloseMiniGameWindow() {
    g_MiniGameWindows.CloseMiniGameWindow();
    windowGame = g_MiniGameWindows.windowGame;
}

bool CGameController::HasOpenGameWindows() const {
    return g_MiniGameWindows.HasOpenGameWindows();
}

// Returns true only when the conversation was really opened. A null record, a missing dialog or an
// empty file name gives false, and then no window will close later to carry the play on.
bool CGameController::ShowDialogAfter(TGame* record) {
    auto* dialog = dynamic_cast<CXDialog*>(FindPlayWidget("dialog_dialogs"));
    if (!record || !dialog || record->dialog_after.empty())
        return false;
    dialog->SetProperty("file", record->dialog_after.c_str());
    dialog->Open();
    return true;
}

// The cast gives null when the game keeps no object lists, and that null is passed on as it is.
// The leading :: picks the free function; without it the name would find this method again.
void CGameController::ApplyGameObjectLists(IAdventureGame* game, TGame* record) {
    ::ApplyGameObjectLists(dynamic_cast<IGameObjectLists*>(game), record);
}

// ---- notepad button ----

void CGameController::PlayNotepadParticle() {
    // An id of -1 means that no emitter was made.
    if (notepadParticle != -1)
        g_particleManager.StartEmitter(notepadParticle);
}

void CGameController::FlashNotepadButton() {
    // The animations are created at the first flash and reused after that: one is made only when
    // its name is set and its id is still -1. The pairs hold pointers, so the new id lands in the
    // notepad button itself, before the flash that may need it.
    for (const auto& [name, id] : {std::pair{&g_GameParams.add_to_notebook_anim2, &notepad.animAdd2},
                                   std::pair{&g_GameParams.add_to_notebook_anim, &notepad.animAdd}})
        if (!name->empty() && *id == -1)
            *id = g_AnimationManager.CreateAnimation(name->c_str());
    notepad.FlashNotepadButton();
}

void CGameController::OpenNotepad() {
    auto* dialog = dynamic_cast<CXDialog*>(FindPlayWidget("notepad_dialog"));
    if (!dialog)
        return;
    // Reached only when the dialog exists, so the button is not told of an opening that never
    // comes. The hint window is closed before the notepad opens.
    notepad.OnNotepadOpening();
    if (auto* hint = dynamic_cast<CXDialog*>(FindPlayWidget("hint_obj_dialog")))
        hint->Close(false);
    dialog->Open();
}

void CGameController::ShowNotepadReadingButton() {
    notepad.ShowNotepadReadingButton();
}

// ---- tutorial gate ----

bool CGameController::IsButtonAllowed(const CBaseGui* button) {
    return g_HintBehaviorManager.IsButtonAllowed(button);
}

// ---- ambient sounds ----

void CGameController::UpdateAmbientSounds(float dt) {
    ambient.Update(dt);
}

void CGameController::StopAmbientSounds() {
    ambient.Stop();
}

// ---- global-object counters ----

bool CGameController::LoadGlobalObjectCounters(const char* path) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // The text is what SaveGlobalObjectCounters put into the profile earlier; without a profile an
    // empty text is passed.
    return globalObjectFinds.Load(path, profile ? profile->progress.global_object_text : std::string());
}

// Writes the counters into the profile in memory only. Release calls it before it stores the game,
// so that the stored profile has the current counts.
void CGameController::SaveGlobalObjectCounters() {
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        profile->progress.global_object_text = globalObjectFinds.CounterText();
}

void CGameController::CountGlobalObjectFind(const std::string& name) {
    globalObjectFinds.CountFind(name);
}

// ---- toolbar lock and screen shake ----

void CGameController::LockToolbar(bool lock) {
    // The lock can be asked for before InstallServices has run. The adapters are then made here
    // but not installed, and the services' hosts stay as they are.
    if (!adapters)
        adapters = std::make_unique<TControllerAdapters>(*this);
    toolbarLock.Lock(lock, adapters->toolbar);
    // Unlocked, the player buttons come back only where both players play.
    ShowPlayerButtons();
}

void CGameController::StartViewShift(float amplitude) {
    viewShift.Start(amplitude);
}

// ---- the button to the other location views ----

void CGameController::UpdateMoveLocationButton() {
    // Changes only whether the button can be pressed; whether it is drawn depends on its visible
    // flag.
    if (CBaseGui* button = FindPlayWidget("ShowMoveLocation"))
        button->SetEnabled(CanShowMoveLocations());
}

// A dialog counts as open only while it is both enabled and visible. The skip button's wait and
// charge stand still as long as this is true.
bool CGameController::IsMenuDialogOpen() const {
    for (const char* name : {"exit_dialog", "menu_dialog", "setting_dialog"}) {
        CBaseGui* dialog = FindPlayWidget(name);
        if (dialog && dialog->enabled && dialog->visible)
            return true;
    }
    return false;
}
