// The main menu: the menu of GUI layer 1 over the scene's animations, particles, movies and winds, the
// greeting of the current profile, the optional intro and outro movies, and the way into the adventure.
#pragma once

#include "media/black_blender.h"
#include "scenes/base_scene.h"

#include <memory>
#include <string>
#include <vector>

class CBaseGui;
class CVarlinMovie;
class CWind;

class CAuthorizeScene : public CBaseScene, public CBlackBlender {
public:
    CAuthorizeScene();
    ~CAuthorizeScene() override;

    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    void RenderMiddle() override;
    void RenderFade() override;
    void RenderFront() override;
    void Release() override;

    void BindMenuButtons();
    void RefreshProfileTexts();
    void StartMenuMusic();
    void RequestPlay();
    void StartPlay();
    void GoToGame();
    void OnMenuFaded();
    void ShowSkipButtons(bool on);
    bool LoadHistory();
    void OnProfileChanged();
    // Enables or disables the ten menu buttons.
    void EnableMenuButtons(bool on);

    bool playRequested = false;
    std::vector<std::string> historyPages;
    CVarlinMovie* menuMovie = nullptr;
    bool skipRequested = false;
    std::unique_ptr<CWind> windLeaves;
    std::unique_ptr<CWind> windIce;
    bool moviePlaying = false;
    CBaseGui* skipButton = nullptr;
    CBaseGui* skipToContinueButton = nullptr;
    bool leavingToGame = false;
    float skipDelay = 0.0f;
    bool skipButtonsShown = false;
    int menuMode = 1; // 0 intro movie, 1 menu
    int pendingAction = -1;

private:
    bool released = false;
};

// The intro movie has been started in this run.
extern bool g_introShown;
