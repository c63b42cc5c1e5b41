// CBaseGameScene: the mini-games mode (scene type 2). It shows the main interface of the mini-games GUI layer
// over the world layout, runs the levels of the mini-games list through one play session, dims the picture
// while a run is rewound and leaves for the main menu through "ButtonMenu" or at the end of the list.
#pragma once

#include "scenes/base_scene.h"
#include "scenes/mini_game_pieces.h"
#include "scenes/mini_game_session.h"

#include <memory>
#include <string>

class qelSprite;

// The session's view of the level list, the profile, the mini-games GUI layer and the world. It forwards the
// level list's work to a level source, so that a test can give levels of its own.
class CMiniGamesHost : public IMiniGameSessionHost {
public:
    explicit CMiniGamesHost(CBaseScene* scene = nullptr) : scene(scene) {}

    TMiniGameLevel* FirstLevel() override;
    TMiniGameLevel* PlayerPlace() override;
    TMiniGameLevel* NextLevel(TMiniGameLevel* level, int key) override;
    int IndexOf(TMiniGameLevel* level, bool skipFlagged) override;
    int UnflaggedCount() override;
    void LoadLevel(TMiniGameLevel* level, const std::string* layoutPath) override;
    void ReleaseLevel(TMiniGameLevel* level) override;
    int ScoreForLevel(TMiniGameLevel* level) override;
    void AddLevelScore(TMiniGameLevel* level) override;
    void ResetBonus() override;
    void SetBonus(int bonus) override;
    int Bonus() override;
    int RemainingSeconds(TMiniGameLevel* level) override;
    bool SpendTime(TMiniGameLevel* level, float dt) override;
    std::wstring Title(TMiniGameLevel* level) override;

    bool HasProfile() override;
    bool RelaxMode() override;
    bool PlayBack() override;
    int ProfileScore() override;
    void SaveSession(TMiniGameLevel* level) override;

    std::wstring Translate(const char* key) override;
    void SetWidget(const char* name, bool enabled, bool visible) override;
    void SetButtonState(const char* name, int state) override;
    void SetListInput(bool on) override;
    void ClearList() override;
    void SetText(const char* name, const std::wstring& text) override;
    void OpenHelp(bool promptShown, bool open) override;
    void OpenPartMap(int part, bool beginsPart) override;
    bool ShowExitSplash(int score, int bonus, float seconds) override;
    bool IsDialogOpen() override;
    void SaveLayout(const std::string& path) override;
    void ClearFreeAnimations() override;
    void FreeParticleEntries() override;
    void ChangeToMainMenu() override;
    void BeginRun() override;
    int AdvanceRun(float dt) override;

    // The help dialog's pages: 1 the text, 0 the picture.
    void SetHelpPage(int page);
    // A piece of "list_comp" dropped on another while the level is prepared: the two change places.
    void DropPiece(int draggedRow, int targetRow);
    // "list_comp" shows the line of pieces as it stands.
    void ShowPieces();

    CBaseScene* scene;
    CMiniGamePieceRun pieces;
    // The order of the pieces when the last run began, and its level: a rewind brings it back.
    std::vector<int> runStartOrder;
    TMiniGameLevel* runStartLevel = nullptr;
};

class CBaseGameScene : public CBaseScene {
public:
    CBaseGameScene();
    ~CBaseGameScene() override;

    bool Init(const char* resourceScript) override;
    void Update(float dt, TFrameInput& input) override;
    void RenderMiddle() override;
    void Release() override;

    CMiniGamesHost host;
    CMiniGameSession play;
    qelSprite* dimSprite = nullptr;
    float dimAlpha = 0.0f;
    float dimTarget = 76.8f;
    // The busy cursor shown while Init runs (empty when the data root has none).
    std::string busyCursorPath;

private:
    bool released = false;
};

// The mode's layout on the mini-games GUI layer.
constexpr const char* kMiniGamesWorldLayout = "Data/Maps/World.xml";
