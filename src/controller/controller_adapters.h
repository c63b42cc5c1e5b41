// The adapters that give the controller's services their real answers: the mini-game windows, the tutorial
// and the notepad button over the play screen's widgets, the current profile and the running game; the
// preloading over the world objects. The controller owns one set and installs it while it runs.
#pragma once

#include "controller/game_preloader.h"
#include "controller/hint_behavior_manager.h"
#include "controller/mini_game_windows.h"
#include "controller/notepad_button.h"
#include "controller/toolbar_lock.h"
#include "gui/hint_button.h"

class CBaseGui;
class CGameController;
class ISceneEditorHost;
struct THOScene;

// An adventure-layer widget by name, and a child of the right-hand menu by name (null when missing).
CBaseGui* FindPlayWidget(const char* name);
CBaseGui* FindRightMenuChild(const char* name);
// An adventure-layer widget or, failing that, a child of the right-hand menu.
CBaseGui* FindPlayOrMenuWidget(const char* name);

// Reads the scene layout of a game record (the games' layout reader, installed by the layer that owns it);
// while none is installed no layout can be had and nothing is preloaded.
using SceneLayoutReader = bool (*)(const TGame& record, THOScene& layout);
void SetSceneLayoutReader(SceneLayoutReader reader);
// Reads a record's scene layout with the installed reader; false without one or without a layout.
bool ReadSceneLayout(const TGame& record, THOScene& layout);

// The scene editor's host (installed by the adventure scene); the controller makes the editor with it.
void SetSceneEditorHost(ISceneEditorHost* host);
ISceneEditorHost* GetSceneEditorHost();

class CControllerWindowHost : public IMiniGameWindowHost {
public:
    explicit CControllerWindowHost(CGameController& controller) : c(controller) {}
    std::unique_ptr<IAdventureGame> CreateGame(int type) override;
    bool HasProfile() override;
    int GetGameState(int n) override;
    void SetGameState(int n, int state) override;
    void IncrementGameCounter(int n) override;
    bool GetWindowTexts(int n, std::string& first, std::string& second) override;
    void SetWindowTexts(int n, const std::string& first, const std::string& second) override;
    bool SkipButtonOption() override;
    bool IsHostRewarded(int hostN) override;
    void SetHostRewarded(int hostN) override;
    bool GetWindowSkipValues(int n, int& wait, int& charge) override;
    void SetWindowSkipValues(int n, int wait, int charge) override;
    void OnSubGameFinished(int n) override;
    void RefreshCurrentGame() override;
    void ApplyGameObjectLists(IAdventureGame* game) override;
    bool WidgetExists(const char* name) override;
    bool IsWidgetEnabled(const char* name) override;
    bool IsWidgetVisible(const char* name) override;
    void SetWidget(const char* name, bool enabled, bool visible) override;
    void EnableWidget(const char* name, bool enabled) override;
    void MoveWidget(const char* name, float x, float y) override;
    void SetWidgetAlpha(const char* name, int alpha) override;
    void OpenDialog(const char* name) override;
    void PlaySound(const char* name) override;
    void PrepareToolbar(IAdventureGame* game) override;
    void SwitchToolbarToInventory() override;
    void ClearToolbarLists() override;
    void SetHintButtonMode(int mode) override;
    void SetHintButtonVisible(bool visible) override;
    bool IsToolbarLocked() override;
    void LoadTutorial(const TGame& record) override;
    void ShowLevelEndSplash() override;
    bool ShowDialogAfter(TGame* record) override;
    void UpdateMoveLocationButton() override;
    bool UsesMiniWindowBackground(IAdventureGame* game) override;
    void ReportWindowFailure(const std::string& text) override;
    void RemoveInventoryItem(const std::string& name) override;
    void AddInventoryItem(const std::string& name) override;
    bool ShowRewardPanel(const TGame& record) override;
    bool ShowFinalImage(const TGame& record) override;

private:
    CGameController& c;
};

class CControllerTutorialHost : public ITutorialHost {
public:
    explicit CControllerTutorialHost(CGameController& controller) : c(controller) {}
    bool HasBalloon() override;
    void ResetBalloon() override;
    void ShowBalloon(const THintStep& step, bool show) override;
    void CloseBalloon() override;
    bool IsPointerOutsideBalloon() override;
    bool IsBalloonControl(const CBaseGui* widget, const std::string& name) override;
    bool IsWidgetEnabled(const char* name) override;
    bool IsWidgetVisible(const char* name) override;
    void EnableWidget(const char* name) override;
    bool WasButtonClicked(const std::string& name) override;
    bool HasProfile() override;
    bool TutorialOption() override;
    bool TutorialRunning() override;
    void SetTutorialRunning(bool running) override;
    bool InventoryHasItem(const std::string& name) override;
    bool CrucibleInProfile() override;
    bool CrucibleDragging() override;
    bool HasCurrentGame() override;
    int GetSavedTutorialStep() override;
    void SetSavedTutorialStep(int step) override;
    bool LevelEndRunning() override;
    bool LeftButtonHeld() override;
    bool LeftButtonReleased() override;
    void Fire(int event) override;
    qelSprite* FindSprite(qelResourceManager* resources, const std::string& name) override;

private:
    CGameController& c;
};

class CControllerNotepadHost : public INotepadButtonHost {
public:
    bool ButtonExists(const char* name) override;
    bool IsDrawn(const char* name) override;
    void Show(const char* name, bool shown) override;
    bool DialogExists() override;
    bool DialogHasOwnButton() override;
    void SetShowOwnButton() override;
    void RewindAndPlay(int id) override;
    void Stop(int id) override;
    bool Advance(int id, float dt) override;
    bool IsPlaying(int id) override;
    void PlaySound(const char* name) override;
};

// Preloading over the world-object manager's descriptions and picture cache and the running game's fields.
class CControllerPreloadHost : public IPreloadHost {
public:
    bool LoadSceneLayout(const TGame& record, TPreloadLayout& layout) override;
    const THidingObjectDesc* GetDesc(const std::string& type) override;
    void LoadObjectStateSprites(const THidingObjectDesc& desc) override;
    std::vector<std::string> CurrentGameObjectTypes() override;
    void CancelBusyObjectOfType(const std::string& type) override;
    void ReleaseCachedSprite(const std::string& name) override;
};

// Every adapter the controller installs.
struct TControllerAdapters {
    explicit TControllerAdapters(CGameController& c) : windows(c), tutorial(c), toolbar(&SetHintButtonMode) {}
    CControllerWindowHost windows;
    CControllerTutorialHost tutorial;
    CControllerNotepadHost notepad;
    CControllerPreloadHost preload;
    CGuiToolbarWidgets toolbar;
};
