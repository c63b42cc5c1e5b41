// The controller's view of a mini-game: the game interface of every game plus what the mini-game window
// asks of its game (window look, completion, saved texts, the top view and the skip values).
#pragma once

#include "controller/mini_game_windows.h"
#include "games/game_adapter.h"

class CFieldMiniGame;

class CMiniGameAdapter : public CGameAdapter, public IMiniWindowGame {
public:
    explicit CMiniGameAdapter(std::unique_ptr<CFieldMiniGame> game);

    CFieldMiniGame* Field() const { return field_; }

    // A won game in a window reports itself done until the controller starts closing the window: the
    // window pass keeps a window open one more frame while its game still reports itself done, and a won
    // puzzle stays won, so without this the window would never close.
    bool IsCompleted() override;
    // Each step and drawing of the game knows whether it plays in a window; a step hands the frame's input
    // record to the game's input reads (ReadMiniGameInput).
    void Update(float dt, TFrameInput& input) override;
    void Render() override;
    void RenderAfter() override;
    // The effects over the scene (a match-3 board's bursts among them) fade with the window only when the
    // game plays in one.
    void RenderEffects() override;

    // IMiniWindowGame
    void SetWindowLook(const TSubGameBlock& look) override;
    void SetCompleted(bool completed) override;
    void InitCompleted() override;
    bool ResetsCompletionOnOpen() override;
    void SetFieldHidden(bool hidden) override;
    bool LoadSavedState2(TSavedGameState& state, bool restart) override;
    // The one save of the game's state, for the recorder and the window alike.
    bool SaveState(TSavedGameState& state) override;
    void SaveProgress(TSavedGameState& state) override;
    void UpdateTopView(float dt) override;
    bool HasOwnRender() override;
    void RenderOwn() override;
    void LoadInsideView(TGame* record) override;
    bool CanClose() override;
    void SkipSolve() override;
    float GetSkipWait() override;
    void SetSkipWait(float seconds) override;
    float GetSkipCharge() override;
    void SetSkipCharge(float percent) override;

private:
    CFieldMiniGame* field_;
    // Opened in a mini-game window (its look was set); otherwise the game is the scene itself.
    bool inWindow_ = false;
};
