// What the controller needs of a game of the adventure play. The game classes live in a higher layer and
// implement this interface; the controller creates them through the game factory by type number.
#pragma once

#include "engine/qel_vector.h"
#include "gui/frame_input.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CBaseGame;
class CWorldObject;
struct TGame;
struct TSavedGameState;
struct TPromt;

// What a started game takes over from its record and the player's block besides the record itself.
struct TGameStartValues {
    // Seconds of the game's time limit (0: none).
    int timeLimit = 0;
    bool subGame = false;
};

class IAdventureGame {
public:
    virtual ~IAdventureGame() = default;

    // The pointer under which the world objects know this game (its fields are owned by it).
    virtual CBaseGame* WorldKey() = 0;

    virtual void SetSceneRecord(TGame* record) = 0;
    virtual void SetStartValues(const TGameStartValues& values) = 0;
    // The prompt texts of the player's block the game's prompt triggers name.
    virtual void AssignProgressList(const std::vector<TPromt>& prompts) = 0;
    // Whose game this is: the active player's block name, the sub-location and the game number. The
    // prompts the game shows are remembered as shown under them.
    virtual void SetOwnerKey(const std::string& blockName, int subLocation, int game) = 0;
    // The per-window skip waits (whole seconds) and charges (whole percent) by game number, as saved.
    virtual void SetWindowSkipTables(const std::map<int, int>& waits, const std::map<int, int>& charges) = 0;
    // The per-window counters by game number, and the game's own state value (-1: none).
    virtual void SetWindowCounters(const std::map<int, int>& counters, int state) = 0;
    // The tutorial files the game's steps were read from.
    virtual void SetTutorialPaths(const std::string& name, const std::string& resources) = 0;
    virtual void Init() = 0;
    virtual bool IsMatch3Game() = 0;
    // The correction that puts a scrolled view back onto the game's grid (written into out); false when
    // the game has none.
    virtual bool GetScrollSnap(qelVector* out) = 0;
    virtual bool IsHiddenObjectScene() = 0;
    virtual bool RendersWorldObjectsAfter() = 0;
    virtual bool ForcesMiniWindowBackground() = 0;
    // The pointer is over the game's window (or the play screen's bar over it) while it plays in one.
    virtual bool IsMouseOverGameWindow() = 0;
    // The pointer is over one of the game's objects; the way-out arrow hidden or shown at the pointer.
    virtual bool HitTestAtMouse() { return false; }
    virtual void ShowArrowAtMouse(bool /*hide*/) {}
    // The open circles the game sends its counters to.
    virtual void CollectUsedObjectIds(std::set<int>* ids) = 0;

    // Restoring: the starting state from the record (false when its layout or object list cannot be
    // read), or the saved state (false when it cannot).
    virtual bool LoadInitialState(TGame* record) = 0;
    virtual bool LoadSavedState(TSavedGameState& state, bool restart) = 0;

    // One frame of the game, with the frame's input record: the game acts on a click only while it is free
    // or the scene's, and takes it when it acts.
    virtual void Update(float dt, TFrameInput& input) = 0;
    virtual void UpdateEffects(float dt) = 0;
    virtual void SetAlpha(int alpha) = 0;

    virtual void Render() = 0;
    virtual void RenderAfter() = 0;
    virtual void RenderEffects() = 0;
    virtual void RenderWindowOverlay() = 0;
    virtual void RenderArrow() = 0;
    virtual void RenderOverScene() = 0;
    virtual void RenderNextLocationText() = 0;
    // Draws the items on their way into the inventory or the palette: the front pass calls it after the
    // toolbar panel and the play screen's buttons, so an item flies over them and lands on its slot.
    virtual void RenderFlights() {}

    virtual bool IsFinished() = 0;
    virtual bool IsCompleted() = 0;
    virtual bool HasResults() = 0;
    virtual bool IsLocationCompleted() = 0;
    // The game asks for another sub-location or game (-1: none).
    virtual int RequestedSubLocation() = 0;
    virtual int RequestedGame() = 0;
    // The game asks to go on to the next location.
    virtual bool RequestsNextLocation() = 0;
    // Found objects still on their way into the inventory.
    virtual bool HasObjectsInFlight() = 0;
    // Puts every object still on its way into the inventory.
    virtual void FlushObjectsInFlight() = 0;
    // Drops whatever is still on its way into the inventory, as the play screen is released.
    virtual void DeleteListWidgets() = 0;

    // The game's counts of found things by name, merged into the profile's when the game ends; null when
    // it keeps none.
    virtual std::map<std::string, int>* CounterMap() = 0;

    virtual void OnSubGameFinished(int gameN) = 0;
    // A state event is about to activate a scene object: the game shows the object's close-up first.
    virtual void OpenObjectCloseUp(CWorldObject* object) = 0;
    virtual void RefreshWorldObjects() = 0;
    // Rebuilds the toolbar's list of things to find from what is still to be found.
    virtual void RefillSearchList() = 0;
    virtual void Restart() = 0;

    // Seconds of the game's time limit (0: none), seconds left of it, and its elapsed (play) time.
    virtual float GetTimeLimit() = 0;
    virtual float GetRemainingTime() = 0;
    virtual void SetRemainingTime(float seconds) = 0;
    virtual float GetElapsedTime() = 0;
    virtual void SetElapsedTime(float seconds) = 0;
    virtual int GetPlayTimeSeconds() = 0;

    virtual float GetZoom() = 0;
    virtual void SetZoom(float zoom) = 0;
};
