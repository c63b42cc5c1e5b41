// The controller's answers to the play screen's toolbar, menu and dialog buttons that the controller core
// does not bind itself, with the state they keep: the difficulty offer and its working copies and the hint
// animation owed by the hard difficulty. Bound once the play screen's widgets are loaded.
#pragma once

#include "controller/play_settings.h"
#include "engine/qel_vector.h"

#include <string>
#include <vector>

class CBaseGui;
class CGameController;
class IAdventureGame;
class qelResourceManager;
struct TGame;

// What the toolbar buttons ask of a running game beyond the controller's game interface. The game classes
// implement it beside IAdventureGame; a game without it ignores those buttons.
class IToolbarGameActions {
public:
    virtual ~IToolbarGameActions() = default;
    virtual void RotateField(bool left) = 0;
    virtual void ShowMoveLocations() = 0;
    virtual void UseTemplate() = 0;
    virtual void UpdateHintButtons() = 0;
    // Lets an object of the description type fly from a screen point into the inventory.
    virtual void FlyObjectToInventory(const std::string& type, const qelVector& from) = 0;
};

// What the callbacks ask of the dialogs and the shell above the controller. The shell installs an
// implementation; while none is installed every step that needs one does nothing.
class IControllerUiServices {
public:
    virtual ~IControllerUiServices() = default;
    // Starts a conversation dialog of the adventure layer ("glob_obj_dlg", "shop_dialog") in its first mode.
    virtual void StartDialogs(const char* /*name*/) {}
    // The settings dialog writes the profile's difficulty name.
    virtual void ShowPlayMode() {}
    // "hint_obj_dialog" loads a description file; false when it cannot.
    virtual bool LoadHintObjectDescription(const std::string& /*file*/) { return false; }
    // The custom-difficulty dialog's values; false without the dialog.
    virtual bool GetCustomDifficulty(TCustomDifficulty& /*values*/) { return false; }
    virtual void SetCustomDifficulty(const TCustomDifficulty& /*values*/) {}
    // The render loop's black overlay: its alpha (0-255), and its overlay flag set.
    virtual void SetRenderOverlay(int /*alpha*/) {}
    // The menu music plays when the main menu comes back.
    virtual void RequestMenuMusic() {}
    // The scene debug switch the debug keys also toggle.
    virtual void ToggleSceneDebug() {}
    // The title card of a starting game, shown when its record has a title.
    virtual void ShowGameTitleCard(const TGame& /*record*/) {}
    // The tutorial card of a game type, shown the first time the player starts a game of that type.
    virtual void ShowGameTypeTutorial(int /*type*/) {}
    // Whether the player may enter sub-location n of the current location (its opening conditions).
    virtual bool IsSubLocationEnabled(int /*n*/) { return true; }
    // The location map's caption of the level the current player stands at (empty when it has none).
    virtual std::wstring MapLevelCaption() { return std::wstring(); }
    // The notepad dialog reads the pages of a player from a pages file.
    virtual void LoadNotepadPages(const char* /*file*/) {}
    // "comics_dialog" takes the pages of these sprite names from the resources; false without a dialog
    // that shows comic pages.
    virtual bool SetComicsPages(const std::vector<std::string>& /*names*/,
                                qelResourceManager* /*resources*/) {
        return false;
    }
    // The list of games of the play screen lists the current sub-location's games again.
    virtual void BuildGameList() {}
    // The text a game of sub-location n left in the player's progress under key; false when none.
    virtual bool GetLocationText(int /*n*/, int /*key*/, std::string& text) {
        text.clear();
        return false;
    }
};

void SetControllerUiServices(IControllerUiServices* services);
// Never null: the installed services, else the "nothing there" answers.
IControllerUiServices& ControllerUi();

// The state the callbacks keep for the play.
struct TControllerCallbackState {
    // The chosen difficulty (0 easy, 1 normal, 2 hard, 3 custom) and the custom difficulty's working copy.
    int difficulty = 0;
    TCustomDifficulty custom;
    // Set by the hard difficulty: the next hint replays the hint animation once.
    bool hintAnimPending = false;
    // The pick-up of "Get_Object_After_Level" holds the scene's clicks until its image is clicked.
    bool clickLocked = false;
};

extern TControllerCallbackState g_controllerCallbacks;

// Binds every remaining play-screen callback to its widget (missing widgets are skipped) and takes the
// profile's difficulty into the working copies.
void WireControllerCallbacks(CGameController& controller);

// Operations the callbacks run and that other code calls.
void ApplyDifficulty(int d);
void OpenDifficultyOffer();
void OnDifficultyButton(int d, CBaseGui* pressed);
void OnCustomDifficultyButton(CBaseGui* pressed);
void OnDifficultyOk();
void OnCustomDifficultyDialogOk();
void OpenMenu();
// Ends the pause of the play's time that an open menu dialog (the in-game menu, the exit question, the
// settings, the difficulty offer) holds: for dialogs taken off the screen without their close handling.
void EndMenuPause();
void AskReturnToMenu(CGameController& controller);
void ReturnToMenu(CGameController& controller);
void FinishLevelInventory();
void UseTemplate();
void OnHintButton(CGameController& controller);
void ShowHintText(const std::string& text);

// The toolbar actions of a game, or null when it has none.
IToolbarGameActions* ToolbarActionsOf(IAdventureGame* game);
