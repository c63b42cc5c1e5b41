// The main menu: the menu of the main-menu GUI layer over the scene's animations, particles, movies and
// winds, the greeting of the current profile, the optional intro and outro movies, and the way into the
// adventure.
#pragma once

#include "media/black_blender.h"
#include "scenes/authorize_dialogs.h"
#include "scenes/base_scene.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CBaseGui;
class CVarlinMovie;
class CWind;
class CXDialog;
struct TLightInstance;

class CAuthorizeScene : public CBaseScene, public CBlackBlender {
public:
    CAuthorizeScene();
    ~CAuthorizeScene() override;

    bool Init(const char* resourceScript) override;
    void Update(float dt, TFrameInput& input) override;
    void RenderMiddle() override;
    void RenderFade() override;
    void RenderFront() override;
    void Release() override;

    void BindMenuButtons();
    void RefreshProfileTexts();
    void StartMenuMusic();
    void RequestPlay();
    // Play in free-search mode (the menu's free play and the extras gallery's replays).
    void StartFreeSearchMode();
    void StartPlay();
    // Sets the current profile's difficulty (0 easy, 1 normal, 2 hard, 3 custom) with the options that
    // go with it, then starts the new adventure.
    void ApplyDifficulty(int difficulty);
    // Ticks the box of the difficulty to offer and opens the difficulty dialog.
    void SyncDifficultyButtons();
    // The difficulty dialog from the settings: it offers the profile's difficulty, and choosing one
    // changes the profile without starting play.
    void OfferProfileDifficulty();
    // Starts the menu's fade-out; at black the follow-up action runs (1 help, 2 extras, 3 achievements,
    // 4 history, 0 play).
    void BeginFadeOut(int action);
    // Starts the adventure again from the beginning: the profile is made anew under its name with its
    // settings kept.
    void NewGame();
    void GoToGame();
    void OnMenuFaded();
    void ShowSkipButtons(bool on);
    bool LoadHistory();
    void OnProfileChanged();
    // Enables or disables the ten menu buttons.
    void EnableMenuButtons(bool on);

    bool playRequested = false;
    CXDialog* offerDialog = nullptr;
    std::vector<std::string> historyPages;
    CVarlinMovie* menuMovie = nullptr;
    bool skipRequested = false;
    std::unique_ptr<CWind> windLeaves;
    std::unique_ptr<CWind> windIce;
    bool moviePlaying = false;
    CBaseGui* skipButton = nullptr;
    CBaseGui* skipToContinueButton = nullptr;
    bool leavingToGame = false;
    std::set<TLightInstance*> stormLights;
    float skipDelay = 0.0f;
    bool skipButtonsShown = false;
    int chosenDifficulty = 0;
    // The custom difficulty's record; both recharge times start at 90 seconds.
    TCustomDifficulty customDifficulty{true, true, true, true, true, 90.0f, true, 90.0f};
    int menuMode = 1; // 0 intro movie, 1 menu
    int pendingAction = -1;

    // Difficulty box clicks of the difficulty dialog (value 0-2, 3 for the custom box).
    void OnDifficultyBox(CBaseGui* box, int difficulty);
    void OnCustomDifficultyAccepted();
    void ClickToContinue();

private:
    void BindDifficultyDialog();
    void BindPlayConfirmDialog();
    void UpdateSkipButtons(float dt);
    bool released = false;
};

// The intro movie has been started in this run.
extern bool g_introShown;
// The game window has the input focus (kept by the shell's focus callbacks; true until told otherwise).
extern bool g_hasFocus;
