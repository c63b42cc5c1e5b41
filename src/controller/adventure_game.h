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

    virtual void SetSceneRecord(TGame* /*record*/) {}
    virtual void SetStartValues(const TGameStartValues& /*values*/) {}
    // The prompt texts of the player's block the game's prompt triggers name.
    virtual void AssignProgressList(const std::vector<TPromt>& /*prompts*/) {}
    // Whose game this is: the active player's block name, the sub-location and the game number. The
    // prompts the game shows are remembered as shown under them.
    virtual void SetOwnerKey(const std::string& /*blockName*/, int /*subLocation*/, int /*game*/) {}
    // The per-window skip waits (whole seconds) and charges (whole percent) by game number, as saved.
    virtual void SetWindowSkipTables(const std::map<int, int>& /*waits*/,
                                     const std::map<int, int>& /*charges*/) {}
    // The per-window counters by game number, and the game's own state value (-1: none).
    virtual void SetWindowCounters(const std::map<int, int>& /*counters*/, int /*state*/) {}
    // The tutorial files the game's steps were read from.
    virtual void SetTutorialPaths(const std::string& /*name*/, const std::string& /*resources*/) {}
    virtual void Init() {}
    virtual bool IsMatch3Game() { return false; }
    // The correction that puts a scrolled view back onto the game's grid (written into out); false when
    // the game has none.
    virtual bool GetScrollSnap(qelVector* /*out*/) { return false; }
    virtual bool IsHiddenObjectScene() { return false; }
    virtual bool RendersWorldObjectsAfter() { return false; }
    virtual bool ForcesMiniWindowBackground() { return false; }
    // The pointer is over the game's window (or the play screen's bar over it) while it plays in one.
    virtual bool IsMouseOverGameWindow() { return false; }
    // The open circles the game sends its counters to.
    virtual void CollectUsedObjectIds(std::set<int>* /*ids*/) {}

    // Restoring: the starting state from the record (false when its layout or object list cannot be
    // read), or the saved state (false when it cannot).
    virtual bool LoadInitialState(TGame* /*record*/) { return true; }
    virtual bool LoadSavedState(TSavedGameState& /*state*/, bool /*restart*/) { return false; }

    // One frame of the game, with the frame's input record: the game acts on a click only while it is free
    // or the scene's, and takes it when it acts.
    virtual void Update(float /*dt*/, TFrameInput& /*input*/) {}
    virtual void UpdateEffects(float /*dt*/) {}
    virtual void SetAlpha(int /*alpha*/) {}

    virtual void Render() {}
    virtual void RenderAfter() {}
    virtual void RenderEffects() {}
    virtual void RenderWindowOverlay() {}
    virtual void RenderArrow() {}
    virtual void RenderOverScene() {}
    virtual void RenderNextLocationText() {}

    virtual bool IsFinished() { return false; }
    virtual bool IsCompleted() { return false; }
    virtual bool HasResults() { return false; }
    virtual bool IsLocationCompleted() { return false; }
    // The game asks for another sub-location or game (-1: none).
    virtual int RequestedSubLocation() { return -1; }
    virtual int RequestedGame() { return -1; }
    // The game asks to go on to the next location.
    virtual bool RequestsNextLocation() { return false; }
    // Found objects still on their way into the inventory.
    virtual bool HasObjectsInFlight() { return false; }
    // Puts every object still on its way into the inventory.
    virtual void FlushObjectsInFlight() {}

    // The game's counts of found things by name, merged into the profile's when the game ends; null when
    // it keeps none.
    virtual std::map<std::string, int>* CounterMap() { return nullptr; }

    virtual void OnSubGameFinished(int /*gameN*/) {}
    // A state event is about to activate a scene object: the game shows the object's close-up first.
    virtual void OpenObjectCloseUp(CWorldObject* /*object*/) {}
    virtual void RefreshWorldObjects() {}
    virtual void Restart() {}

    // Seconds of the game's time limit (0: none), seconds left of it, and its elapsed (play) time.
    virtual float GetTimeLimit() { return 0.0f; }
    virtual float GetRemainingTime() { return 0.0f; }
    virtual void SetRemainingTime(float /*seconds*/) {}
    virtual float GetElapsedTime() { return 0.0f; }
    virtual void SetElapsedTime(float /*seconds*/) {}
    virtual int GetPlayTimeSeconds() { return 0; }

    virtual float GetZoom() { return 1.0f; }
    virtual void SetZoom(float /*zoom*/) {}
};
