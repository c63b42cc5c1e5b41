// The controller's view of a game: forwards the controller's game interface and the progress
// recorder's interface to a game class, which keeps its own fixed order of operations.
#pragma once

#include "controller/adventure_game.h"
#include "controller/controller_callbacks.h"
#include "controller/game_factory.h"
#include "games/base_game.h"
#include "gui/game_screen.h"
#include "profiles/profile_services.h"

#include <memory>
#include <span>

class CGameAdapter : public IAdventureGame,
                     public IRecordedGame,
                     public IToolbarGameActions,
                     public IToolbarGame {
public:
    explicit CGameAdapter(std::unique_ptr<CBaseGame> game);

    CBaseGame* Game() const { return game_.get(); }

    // IAdventureGame
    CBaseGame* WorldKey() override { return game_.get(); }
    // The record, with its parameter strings and sub-games copied into the game.
    void SetSceneRecord(TGame* record) override;
    void Init() override;
    // The record's time limit and sub-game flag.
    void SetStartValues(const TGameStartValues& values) override;
    void AssignProgressList(const std::vector<TPromt>& prompts) override {
        game_->AssignProgressList(prompts);
    }
    void SetOwnerKey(const std::string& blockName, int subLocation, int game) override {
        game_->SetPromptKey(blockName, subLocation, game);
    }
    void SetWindowSkipTables(const std::map<int, int>& waits, const std::map<int, int>& charges) override {
        game_->savedSkipWaits = waits;
        game_->savedSkipProgress = charges;
    }
    void SetWindowCounters(const std::map<int, int>& counters, int state) override {
        game_->subGameHintSteps = counters;
        game_->gameState = state;
    }
    void SetTutorialPaths(const std::string& name, const std::string& resources) override {
        game_->hintPathNames[0] = name;
        game_->hintPathNames[1] = resources;
    }
    bool IsMatch3Game() override { return game_->IsMatch3Game(); }
    bool GetScrollSnap(qelVector* out) override { return game_->GetScrollSnap(out); }
    bool IsHiddenObjectScene() override { return game_->IsHiddenObjectScene(); }
    bool RendersWorldObjectsAfter() override { return game_->RendersWorldObjectsAfter(); }
    bool ForcesMiniWindowBackground() override { return game_->ForcesMiniWindowBackground(); }
    bool IsMouseOverGameWindow() override { return game_->IsMouseOverGameWindow(); }
    bool HitTestAtMouse() override;
    void ShowArrowAtMouse(bool hide) override { game_->ShowArrowAtMouse(hide); }
    bool LoadInitialState(TGame* record) override { return game_->LoadInitialState(record); }
    void CollectUsedObjectIds(std::set<int>* ids) override { game_->CollectUsedObjectIds(ids); }
    bool LoadSavedState(TSavedGameState& state, bool restart) override;
    void Update(float dt, TFrameInput& input) override { game_->Step(dt, input); }
    void UpdateEffects(float dt) override { game_->UpdateEffects(dt); }
    void SetAlpha(int alpha) override { game_->SetAlpha(static_cast<float>(alpha)); }
    void Render() override { game_->Render(); }
    void RenderAfter() override { game_->RenderAfter(); }
    void RenderEffects() override { game_->RenderEffects(); }
    void RenderWindowOverlay() override { game_->RenderWindowOverlay(); }
    void RenderArrow() override { game_->RenderArrow(); }
    void RenderOverScene() override { game_->RenderOverScene(); }
    void RenderNextLocationText() override { game_->RenderNextLocationText(); }
    void RenderFlights() override { game_->RenderFlights(); }
    bool IsFinished() override { return game_->IsFinished(); }
    bool IsCompleted() override { return game_->IsCompleted(); }
    bool HasResults() override { return game_->HasResults(); }
    bool IsLocationCompleted() override { return game_->IsLocationCompleted(); }
    int RequestedSubLocation() override { return game_->requestedSubLocation; }
    int RequestedGame() override { return game_->requestedNextGame; }
    bool RequestsNextLocation() override { return game_->nextLocationRequested; }
    bool HasObjectsInFlight() override { return !game_->flyingObjects.empty(); }
    void FlushObjectsInFlight() override { game_->LandAllFlights(); }
    void DeleteListWidgets() override { game_->DeleteListWidgets(); }
    // The hint button's request: the game points at something to find.
    void UseHint() { game_->UseHint(); }

    // IToolbarGameActions: the hint button gives a hint; the field buttons turn the field (1 left,
    // 0 right), show where pieces may move and apply the template.
    void UpdateHintButtons() override { game_->UseHint(); }
    void RotateField(bool left) override { game_->RotateField(left ? 1 : 0); }
    void ShowMoveLocations() override { game_->ShowMoveLocations(); }
    void UseTemplate() override { game_->OnTemplateButton(); }
    void OnSubGameFinished(int gameN) override { game_->OnSubGameFinished(gameN); }
    // An item given after the level flies from the pick-up dialog's picture into the inventory. The
    // player's item list already counted it when the pick-up opened, so the flight counts nothing: the strip
    // shows it from the item list once the flight has landed.
    void FlyObjectToInventory(const std::string& type, const qelVector& from) override {
        ::FlyObjectToInventory(type, game_.get(), &from, 0, false, nullptr, 0, false, false);
    }
    std::map<std::string, int>* CounterMap() override { return &game_->foundCounts; }
    void OpenObjectCloseUp(CWorldObject* object) override { game_->ApplyObjectState(object); }
    void RefreshWorldObjects() override { game_->RefreshWorldObjects(); }
    void RefillSearchList() override { game_->RefillSearchList(); }
    void Restart() override { game_->Restart(); }
    float GetTimeLimit() override {
        return game_->fractionalTimeLimit > 0.0f ? game_->fractionalTimeLimit
                                                 : static_cast<float>(game_->timeLimit);
    }
    float GetRemainingTime() override { return static_cast<float>(game_->GetRemainingTime()); }
    void SetRemainingTime(float seconds) override { game_->SetRemainingTime(static_cast<int>(seconds)); }
    float GetElapsedTime() override { return game_->elapsedTime; }
    void SetElapsedTime(float seconds) override { game_->elapsedTime = seconds; }
    int GetPlayTimeSeconds() override { return game_->GetPlayTimeSeconds(); }
    float GetZoom() override { return game_->zoom; }
    void SetZoom(float zoom) override { game_->zoom = zoom; }

    // IToolbarGame: the toolbar panel reads the game's record and whether it is a hidden-object scene. No
    // game class here keeps an object list without being a hidden-object scene.
    const TGame* GetGameRecord() override { return game_->record; }
    bool HasListFlag() override { return false; }

    // IRecordedGame
    std::set<std::string> GetAchievementNames() const override { return game_->awardedTrophies; }
    int GetPointsA() const override { return game_->quickFinds; }
    int GetPointsB() const override { return game_->assistedFinds; }
    int GetCurrentCounter() const override { return game_->hintStep; }
    void SetCurrentCounter(int value) override { game_->hintStep = value; }
    int GetSecondCounter() const override { return game_->parkedHintStep; }
    std::map<int, int> GetCounterTableA() const override { return game_->subGameHintSteps; }
    std::map<int, int> GetCounterTableB() const override { return game_->savedSkipWaits; }
    std::map<int, int> GetCounterTableC() const override { return game_->savedSkipProgress; }
    std::map<std::string, int> GetObjectTable() const override;
    std::map<std::string, int> GetFoundCounts() const override { return game_->foundCounts; }
    bool IsCompleted() const override { return game_->IsCompleted(); }
    std::string GetProgressText() const override { return game_->GetProgressText(); }
    bool RendersWorldObjectsAfter() const override { return game_->RendersWorldObjectsAfter(); }
    bool SaveState(TSavedGameState& state) override { return game_->SaveState(state); }
    void SaveProgress(TSavedGameState&) override { game_->SaveProgress(0); }
    bool SaveSecondState(TSavedGameState& state) override { return game_->SaveSecondState(&state); }

private:
    std::unique_ptr<CBaseGame> game_;
};

// The game behind a controller game made by this library, null for any other.
CBaseGame* GameOf(IAdventureGame* game);

// The game classes of this library by type number, as RegisterGameTypes enters them in the factory.
std::span<const TGameTypeEntry> GameTypes();
// Registers the game classes of this library by type number into the controller's game factory.
void RegisterGameTypes();
