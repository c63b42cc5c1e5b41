// Mini-game windows: games of the sub-location opened from world objects in a framed window over the
// scene, with one queued request, the close and skip buttons and their fades, the per-frame pass that
// finds a finished window game, the waiting state that closes it, the saved texts of open windows and the
// rewards of a won window game.
#pragma once

#include "controller/adventure_game.h"

#include <map>
#include <memory>
#include <string>

struct TGame;
struct TSavedGameState;
struct TSubGameBlock;
struct TSubGameDesc;

// What the window operations need of a window game beyond the controller's game interface. The game
// classes implement it beside IAdventureGame; a game without it answers with the defaults.
class IMiniWindowGame {
public:
    virtual ~IMiniWindowGame() = default;
    virtual void SetWindowLook(const TSubGameBlock& /*look*/) {}
    virtual void SetCompleted(bool /*completed*/) {}
    virtual void InitCompleted() {}
    virtual bool ResetsCompletionOnOpen() { return false; }
    virtual void SetFieldHidden(bool /*hidden*/) {}
    virtual bool LoadSavedState2(TSavedGameState& /*state*/, bool /*restart*/) { return false; }
    // The same save as the controller's game interface: writes the game's state text into the record and
    // answers whether it did.
    virtual bool SaveState(TSavedGameState& /*state*/) { return false; }
    virtual void SaveProgress(TSavedGameState& /*state*/) {}
    virtual void UpdateTopView(float /*dt*/) {}
    virtual bool HasOwnRender() { return false; }
    // Draws the game as it shows itself once its field is put away (asked only while HasOwnRender holds).
    virtual void RenderOwn() {}
    virtual bool CanClose() { return true; }
    virtual void SkipSolve() {}
    // The window game's own inside-view flag (the close button then only fades the buttons).
    virtual bool InsideViewShown() { return false; }
    virtual void LoadInsideView(TGame* /*record*/) {}
    // Found objects still on their way into the inventory.
    virtual int InFlightCount() { return 0; }
    virtual float GetSkipWait() { return 0.0f; }
    virtual void SetSkipWait(float /*seconds*/) {}
    virtual float GetSkipCharge() { return 0.0f; }
    virtual void SetSkipCharge(float /*percent*/) {}
};

// What the window operations need of the play screen, the profile and the running game. The controller
// installs an implementation; tests install fakes. Every answer defaults to "nothing there".
class IMiniGameWindowHost {
public:
    virtual ~IMiniGameWindowHost() = default;
    // The game of that type from the factory.
    virtual std::unique_ptr<IAdventureGame> CreateGame(int /*type*/) { return nullptr; }

    // The profile: a game's progress state (-1 unknown) and its counter, the texts of open windows, the
    // skip-puzzle-button option, the hosts already rewarded.
    virtual bool HasProfile() { return false; }
    virtual int GetGameState(int /*n*/) { return -1; }
    virtual void SetGameState(int /*n*/, int /*state*/) {}
    virtual void IncrementGameCounter(int /*n*/) {}
    virtual bool GetWindowTexts(int /*n*/, std::string& /*first*/, std::string& /*second*/) { return false; }
    virtual void SetWindowTexts(int /*n*/, const std::string& /*first*/, const std::string& /*second*/) {}
    virtual bool SkipButtonOption() { return true; }
    virtual bool IsHostRewarded(int /*hostN*/) { return false; }
    virtual void SetHostRewarded(int /*hostN*/) {}

    // The running game's per-window values: skip wait (whole seconds), skip charge (whole percent).
    virtual bool GetWindowSkipValues(int /*n*/, int& /*wait*/, int& /*charge*/) { return false; }
    virtual void SetWindowSkipValues(int /*n*/, int /*wait*/, int /*charge*/) {}
    virtual void OnSubGameFinished(int /*n*/) {}
    virtual void RefreshCurrentGame() {}
    virtual void ApplyGameObjectLists(IAdventureGame* /*game*/) {}

    // Widgets of the adventure layer by name.
    virtual bool WidgetExists(const char* /*name*/) { return false; }
    virtual bool IsWidgetEnabled(const char* /*name*/) { return false; }
    virtual bool IsWidgetVisible(const char* /*name*/) { return false; }
    virtual void SetWidget(const char* /*name*/, bool /*enabled*/, bool /*visible*/) {}
    virtual void EnableWidget(const char* /*name*/, bool /*enabled*/) {}
    virtual void MoveWidget(const char* /*name*/, float /*x*/, float /*y*/) {}
    virtual void SetWidgetAlpha(const char* /*name*/, int /*alpha*/) {}
    virtual void OpenDialog(const char* /*name*/) {}
    virtual void PlaySound(const char* /*name*/) {}

    // Toolbar, inventory strip, hint button, tutorial and level end.
    virtual void PrepareToolbar(IAdventureGame* /*game*/) {}
    virtual void SwitchToolbarToInventory() {}
    virtual void ClearToolbarLists() {}
    virtual void CloseInventoryStrip() {}
    virtual void SetHintButtonMode(int /*mode*/) {}
    virtual void SetHintButtonVisible(bool /*visible*/) {}
    virtual bool IsToolbarLocked() { return false; }
    virtual void LoadTutorial(const TGame& /*record*/) {}
    virtual void ShowLevelEndSplash() {}
    virtual bool ShowDialogAfter(TGame* /*record*/) { return false; }
    virtual void UpdateMoveLocationButton() {}
    virtual bool AutoSkipWindows() { return false; }
    // A window game that could not be set up: the log's line and the player's notice.
    virtual void ReportWindowFailure(const std::string& /*text*/) {}
    virtual bool UsesMiniWindowBackground(IAdventureGame* /*game*/) { return false; }

    // Rewards: the items taken and given, the reward panel with its image and texts.
    virtual void RemoveInventoryItem(const std::string& /*name*/) {}
    virtual void AddInventoryItem(const std::string& /*name*/) {}
    virtual bool ShowRewardPanel(const TGame& /*record*/) { return false; }
    virtual bool ShowFinalImage(const TGame& /*record*/) { return false; }
};

class CMiniGameWindows {
public:
    CMiniGameWindows();
    ~CMiniGameWindows();
    CMiniGameWindows(const CMiniGameWindows&) = delete;
    CMiniGameWindows& operator=(const CMiniGameWindows&) = delete;

    bool OpenMiniGameWindow(int n, const TSubGameDesc* desc, bool keepOpen);
    void CloseMiniGameWindow();
    bool HasOpenGameWindows() const;
    void SaveOpenWindowStates(int except);
    bool GrantSubGameRewards(const TGame* record, bool addItems);
    void RequestWindowClose();
    void OnSkipWindowButton();
    void OnSkipConfirmed();
    void OpenInsideView(IAdventureGame* game, TGame* record, TFrameInput& input);
    // Deletes the live game of each window of the host that is the last window game (an entry without
    // a live game counts while there is none) and forgets the window games.
    void DropLastWindowEntries(TGame* host);
    // The record of a window's live game; null for a game that is no open window's.
    TGame* RecordOfLiveGame(const IAdventureGame* game) const;

    // The controller's windows pass of states 2 and 3: steps the window games and ends a finished one
    // (state becomes 5). True when the frame ends inside the pass.
    bool UpdateWindowsPass(float dt, int& state, TFrameInput& input);
    // State 5: waits, then closes the finished window, goes back to the room's play state and opens a
    // queued request.
    void UpdateWindowFinishing(float dt, int& state, TFrameInput& input);
    // The button fade of the open windows (drew: a window game was drawn this frame).
    void UpdateButtonFade(bool drew);

    // Whether the window of that live game was opened to stay open on a click outside it.
    bool KeepsOpen(const IAdventureGame* game) const;

    // The live game of a host's entry, or null; the games opened from the host, by number.
    IAdventureGame* LiveGame(int n) const;
    std::map<int, TGame*>& OpenSubGames(TGame* host) { return openSubGames[host]; }

    void SetHost(IMiniGameWindowHost* newHost) { host = newHost; }
    IMiniGameWindowHost& Host();
    // Every window forgotten (games deleted) and every value back to its start.
    void Reset();

    IAdventureGame* windowGame = nullptr;
    IAdventureGame* lastWindowGame = nullptr;
    int queuedWindowGameN = -1;
    const TSubGameDesc* queuedWindowDesc = nullptr;
    bool queuedWindowFlag = false;
    bool windowQueued = false;
    float windowTimer = 0.0f;
    bool windowClosing = false;
    bool closeRequested = false;
    bool closeAfterDelay = false;
    bool skipToInsideView = false;
    bool fadeOutAfterFinish = false;
    bool windowListsApplied = false;
    bool windowFinishing = false;
    bool subGameHintsActive = false;
    bool afterDialogStarted = false;
    bool worldActionRunning = false;
    // A window was opened during the last frame or this one: the click that opened it is not a click beside
    // it. (The scene may take a press as its event arrives, a frame before the controller sees it pressed.)
    // The controller clears it at the end of the frame after the one the window opened in.
    bool openedThisFrame = false;
    // The window game whose end the windows pass has already sounded: a game held open on its inside view
    // passes that step every frame, and its close sound plays once.
    const IAdventureGame* closeSounded = nullptr;
    // The play state the finished window's wait (state 5) goes back to: that of the room when the window
    // finished, so that a won room (3) stays won and its end is neither shown nor paid again.
    int stateAfterWindow = 2;

private:
    void DestroyLive(TGame* record);
    std::map<TGame*, std::map<int, TGame*>> openSubGames;
    std::map<TGame*, std::unique_ptr<IAdventureGame>> liveGames;
    // The records whose live game was opened with keep-open.
    std::map<TGame*, bool> keepOpen;
    IMiniGameWindowHost* host = nullptr;
};

extern CMiniGameWindows g_MiniGameWindows;
