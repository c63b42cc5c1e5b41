// What the game-screen widgets (toolbar panel, inventories, crucible, palette) share with the game above
// them: the per-frame state the controller and the games push down, the narrow interface through which the
// widgets ask the world, the running game and the tutorial, the lookups of the toolbar's widgets and the
// registration of the game-screen classes into the widget tables.
#pragma once

#include "engine/qel_vector.h"

#include <string>
#include <vector>

class CBaseGui;
class CToolbarPanel;
class qelResourceManager;
class qelSprite;
class TInventoryItemList;
struct TGame;
struct THidingObjectDesc;
struct TStepHint;

// Written by the game controller, the games and the tutorial; read (and in places written) by the widgets.
struct TGameScreenState {
    // Set when a match-3 game starts or "only_match3_dlg" is on: the inventory is the adventure layer's
    // top-level widget "inventory" and the toolbar leaves its views' visibility alone.
    bool separateInventory = false;
    // The controller's toolbar lock: auto-hide, the crucible and the inventories' drawing stop.
    bool toolbarLocked = false;
    // Objects still flying into the inventory.
    int flyCounter = 0;
    // Cleared while the adventure scene loads a location.
    bool locationReady = true;
    // The cursor the frame function selects at render time and then resets (-1: no cursor sprite).
    int cursorRequest = 0;
    // Cleared while an element is dragged with "drug_no_cursor".
    bool cursorVisible = true;
    // The tutorial's flags (read and cleared by the tutorial step logic).
    bool tutorialInventoryHovered = false;
    bool tutorialPaintPicked = false;
    bool tutorialNewPaint = false;
    // The item the player took last from the inventory strip.
    std::string tutorialTakenItem;
    // The controller's game-switch alpha, used by the big palette.
    int gameSwitchAlpha = 255;
};

extern TGameScreenState g_GameScreen;

// The running game as the toolbar panel sees the game it is attached to.
class IToolbarGame {
public:
    virtual ~IToolbarGame() = default;
    virtual const TGame* GetGameRecord() = 0;
    virtual bool IsHiddenObjectScene() = 0;
    // The hidden-object game's list flag.
    virtual bool HasListFlag() = 0;
};

// The world, the running game, the controller and the tutorial as the game-screen widgets ask them. Every
// operation has the answer of "no game" as its default, so a fake overrides only what a test needs.
class IGameScreenServices {
public:
    virtual ~IGameScreenServices() = default;

    // World objects: descriptions by type (the object's own name) and by name, the location's resource
    // list, the descriptions of the current location's scene objects, the pixel overlap of two sprites.
    virtual const THidingObjectDesc* GetDescByType(const std::string&) { return nullptr; }
    virtual const THidingObjectDesc* GetDesc(const std::string&) { return nullptr; }
    virtual qelResourceManager* GetLocationResources() { return nullptr; }
    virtual std::vector<const THidingObjectDesc*> GetLocationObjectDescs() { return {}; }
    virtual bool TestSpritesOverlapPixels(const qelSprite*, float, float, const qelSprite*, float, float,
                                          float) {
        return false;
    }
    // The first world object filed under the game whose current state takes the crucible and whose click
    // mask overlaps the drag sprite at the scene point (tolerance 20); its rest time goes to sleepTime.
    virtual void* FindCrucibleTarget(void* /*game*/, const qelSprite*, const qelVector&, float* /*sleep*/) {
        return nullptr;
    }
    // The "inventory_cast_obj" of the current state of the current game's world object of that type.
    virtual std::string GetCastObjectOfType(const std::string&) { return {}; }

    // The current game (the game in play).
    virtual bool HasCurrentGame() { return false; }
    // 1 match-3, 2 the inventory-driven game type 43, else 0.
    virtual int GetSpecialGameKind() { return 0; }
    // The kind, as above, of the game whose tools the match-3 tool strip holds: the running game's, or that
    // of a match-3 board played in the mini-window over it.
    virtual int GetToolStripGameKind() { return GetSpecialGameKind(); }
    virtual int GetGameNumber() { return -1; }
    virtual bool IsMatch3Game() { return false; }
    // A match-3 board plays in the mini-window over the running game.
    virtual bool IsWindowMatch3Game() { return false; }
    virtual bool AdjustInventoryNeed(const THidingObjectDesc&, int&) { return false; }
    // The current game's key handling; true when it took the keys this frame.
    virtual bool HandleGameKeys() { return false; }
    virtual void NoteUsedInventoryItem(const std::string&) {}

    // The controller: its current game record (null when none), whether a menu dialog is open, whether a
    // sub-game entry with "palette_on" is in play, and a game's progress state (0, 1 or 2).
    virtual const TGame* GetCurrentGameRecord() { return nullptr; }
    virtual bool IsMenuDialogOpen() { return false; }
    virtual bool IsPaletteSubGameInPlay() { return false; }
    virtual int GetGameStateInProfile(int) { return 0; }

    // The tutorial's current step (null when none) and whether its hint is shown.
    virtual const TStepHint* GetCurrentTutorialStep() { return nullptr; }
    virtual bool IsTutorialStepShown() { return false; }

    // Media the widgets query: whether a named sound plays, whether an animation has finished its pass,
    // and an animation started again from its first frame.
    virtual bool IsSoundPlaying(const char*) { return false; }
    virtual bool IsAnimationFinished(int) { return true; }
    virtual void RewindAnimation(int) {}
};

// Installed by the shell (and by tests); null until then.
extern IGameScreenServices* g_GameScreenServices;

// Never null: the installed services, else the "no game" answers.
IGameScreenServices& GameScreen();

// Installs the game-screen classes into the widget tables ("CToolbarPanel", "CMultiElement",
// "CInventory", "CStaticInventory", the type words "MultiElement" and "Palette"). The shell calls it once
// at start-up, after the standard widgets.
void RegisterGameScreenWidgets();

// The adventure layer's widget "toolbar_panel", or null.
CToolbarPanel* GetToolbarPanel();
// The player's inventory widget: the adventure layer's top-level "inventory" in separate-inventory mode, else
// the child "inventory" of "toolbar_panel"; null when missing.
CBaseGui* GetInventoryWidget();
// The inventory widget's child "back_inv".
CBaseGui* GetInventoryBackground();
CBaseGui* GetToolbarInventoryBtn2();
CBaseGui* GetToolbarInventoryBtn();
CBaseGui* GetToolbarObjectList();
CBaseGui* GetObjectListBackground();
CBaseGui* GetToolbarDescPanel();
CBaseGui* GetDescPanelBackground();

// The inventory list of the current profile and player, null without a profile.
TInventoryItemList* GetCurrentInventoryList();
