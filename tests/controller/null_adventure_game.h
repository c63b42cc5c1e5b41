// A game of the adventure play that answers every operation of the controller's game interface as a game
// with nothing to say would: nothing done, nothing finished, nothing requested, no time limit, zoom 1. Test
// fakes derive from it and override only what their test looks at.
#pragma once

#include "controller/adventure_game.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Gives the operations of IAdventureGame neutral bodies that keep no state: setters drop their
// values and getters return constants, so a value set is not read back. WorldKey gets no body
// here; the test games ZoomGame and HeldGame each supply one. A test that needs a value to stick
// has to override both the setter and the getter.
class NullAdventureGame : public IAdventureGame {
public:
    void SetSceneRecord(TGame*) override {}
    void SetStartValues(const TGameStartValues&) override {}
    void AssignProgressList(const std::vector<TPromt>&) override {}
    void SetOwnerKey(const std::string&, int, int) override {}
    void SetWindowSkipTables(const std::map<int, int>&, const std::map<int, int>&) override {}
    void SetWindowCounters(const std::map<int, int>&, int) override {}
    void SetTutorialPaths(const std::string&, const std::string&) override {}
    void Init() override {}
    bool IsMatch3Game() override { return false; }
    // The false result comes with the vector left unwritten, so a caller may not read it.
    bool GetScrollSnap(qelVector*) override { return false; }
    bool IsHiddenObjectScene() override { return false; }
    bool RendersWorldObjectsAfter() override { return false; }
    bool ForcesMiniWindowBackground() override { return false; }
    bool IsMouseOverGameWindow() override { return false; }
    // Adds nothing; ids already in the caller's set stay there.
    void CollectUsedObjectIds(std::set<int>*) override {}

    // The initial state counts as loaded although the record is not read, while a saved state is
    // refused.
    bool LoadInitialState(TGame*) override { return true; }
    bool LoadSavedState(TSavedGameState&, bool) override { return false; }

    void Update(float, TFrameInput&) override {}
    void UpdateEffects(float) override {}
    void SetAlpha(int) override {}

    void Render() override {}
    void RenderAfter() override {}
    void RenderEffects() override {}
    void RenderWindowOverlay() override {}
    void RenderArrow() override {}
    void RenderOverScene() override {}
    void RenderNextLocationText() override {}

    bool IsFinished() override { return false; }
    bool IsCompleted() override { return false; }
    bool HasResults() override { return false; }
    bool IsLocationCompleted() override { return false; }
    // -1 means no request, here and in RequestedGame; 0 would be a possible number. The play state
    // uses the same -1 for no current sub-location or game.
    int RequestedSubLocation() override { return -1; }
    int RequestedGame() override { return -1; }
    bool RequestsNextLocation() override { return false; }
    bool HasObjectsInFlight() override { return false; }
    void FlushObjectsInFlight() override {}
    void DeleteListWidgets() override {}

    // There is no map at all, not an empty one, so the caller has to test for null.
    std::map<std::string, int>* CounterMap() override { return nullptr; }

    void OnSubGameFinished(int) override {}
    void OpenObjectCloseUp(CWorldObject*) override {}
    void RefreshWorldObjects() override {}
    void RefillSearchList() override {}
    void Restart() override {}

    // Zero stands for no limit. The remaining and elapsed times also stay at 0, whatever their
    // setters are given.
    float GetTimeLimit() override { return 0.0f; }
    float GetRemainingTime() override { return 0.0f; }
    void SetRemainingTime(float) override {}
    float GetElapsedTime() override { return 0.0f; }
    void SetElapsedTime(float) override {}
    int GetPlayTimeSeconds() override { return 0; }

    // Stays at 1 after SetZoom; ZoomGame overrides both to follow a zoom.
    float GetZoom() override { return 1.0f; }
    void SetZoom(float) override {}
};
