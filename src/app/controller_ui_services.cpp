// The controller's requests to the dialogs and the shell, answered over the play screen's layer and the
// shell's debug switches.
#include "app/controller_ui_services.h"

#include "app/shell.h"
#include "controller/adventure_game.h"
#include "controller/controller_adapters.h"
#include "controller/play_state.h"
#include "dialogs/global_map_dialog.h"
#include "dialogs/hint_object_dialog.h"
#include "dialogs/notepad_dialog.h"
#include "dialogs/setting_dialog.h"
#include "dialogs/show_all_game_dialog.h"
#include "dialogs/title_game_dialog.h"
#include "dialogs/tutorial_dialog.h"
#include "games/scene_layout_cache.h"
#include "games/sub_location_conditions.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/xdialog.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/authorize_dialogs.h"

// Answers that stay at the interface's "nothing there":
// - SetRenderOverlay: the render loop draws no overlay of its own over the picture; the controller's fade
//   already darkens the screen on the way to the main menu.
// - RequestMenuMusic: the main menu starts its own music when it comes back; starting it here as well would
//   restart the track under the fade.

namespace {

CControllerUiServices g_services;

CBaseGui* PlayWidget(const char* name) {
    return name ? g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name) : nullptr;
}

ICustomDifficultyValues* CustomDifficultyDialog() {
    return dynamic_cast<ICustomDifficultyValues*>(PlayWidget("CustomDifficlutyDialog"));
}

} // namespace

void CControllerUiServices::StartDialogs(const char* name) {
    // The layouts' conversation dialogs are plain dialogs: starting one opens it at its first page.
    auto* dialog = dynamic_cast<CXDialog*>(PlayWidget(name));
    if (dialog && !dialog->enabled)
        dialog->Open();
}

void CControllerUiServices::LoadNotepadPages(const char* file) {
    if (auto* notepad = dynamic_cast<CGlobalHelpDialog*>(PlayWidget("notepad_dialog")))
        notepad->LoadPages(file);
}

bool CControllerUiServices::SetComicsPages(const std::vector<std::string>& names,
                                           qelResourceManager* resources) {
    auto* comics = dynamic_cast<IComicsPages*>(PlayWidget("comics_dialog"));
    if (!comics)
        return false;
    comics->SetPages(names, resources);
    return true;
}

void CControllerUiServices::BuildGameList() {
    if (auto* list = dynamic_cast<CShowAllGameDialog*>(PlayWidget("show_all_game_dialog")))
        list->BuildList();
}

void CControllerUiServices::ShowPlayMode() {
    auto* settings =
        dynamic_cast<CSettingDialog*>(g_GuiManager.FindWidget(g_GuiManager.currentLayer, "setting_dialog"));
    if (settings)
        settings->ShowDifficultyName();
}

bool CControllerUiServices::GetCustomDifficulty(TCustomDifficulty& values) {
    ICustomDifficultyValues* dialog = CustomDifficultyDialog();
    if (!dialog)
        return false;
    values = dialog->GetDifficultyValues();
    return true;
}

void CControllerUiServices::SetCustomDifficulty(const TCustomDifficulty& values) {
    if (ICustomDifficultyValues* dialog = CustomDifficultyDialog())
        dialog->SetDifficultyValues(values);
}

void CControllerUiServices::ToggleSceneDebug() {
    // The scene debug switch is the one the Tab debug key toggles.
    g_debug.toggleTab = !g_debug.toggleTab;
}

void InstallControllerUiServices() {
    SetControllerUiServices(&g_services);
    // The controller preloads the pictures of the games the player may start next from their scene
    // layouts, which only the games can read.
    SetSceneLayoutReader(&LoadSceneLayout);
}

void RemoveControllerUiServices() {
    SetControllerUiServices(nullptr);
    SetSceneLayoutReader(nullptr);
}

void CControllerUiServices::ShowGameTitleCard(const TGame& record) {
    ::ShowGameTitleCard(record);
}

bool CControllerUiServices::IsSubLocationEnabled(int n) {
    return ::IsSubLocationEnabled(n, g_PlayState.currentLocation, nullptr);
}

std::wstring CControllerUiServices::MapLevelCaption() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return std::wstring();
    bool hasState = false;
    const int level = GetGlobalMapLevel(profile->progress, g_PlayState.currentPlayer, &hasState);
    return GetGlobalMapLevelText(level, hasState,
                                 g_PlayState.currentGame && !g_PlayState.currentGame->IsMatch3Game());
}

bool CControllerUiServices::GetLocationText(int n, int key, std::string& text) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile) {
        text.clear();
        return false;
    }
    return ::GetLocationText(profile->progress, n, key, text);
}

void CControllerUiServices::ShowGameTypeTutorial(int type) {
    ::ShowGameTypeTutorial(type);
}

bool CControllerUiServices::LoadHintObjectDescription(const std::string& file) {
    auto* balloon = dynamic_cast<CHintObjectDialog*>(PlayWidget("hint_obj_dialog"));
    return balloon && balloon->LoadDescription(file);
}
