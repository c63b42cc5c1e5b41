// The main-menu scene.
#include "scenes/authorize_scene.h"

#include "controller/game_controller_state.h"
#include "gui/base_gui.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "media/sound_manager.h"
#include "media/wind.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/adventure_scenes.h"
#include "scenes/scene_host.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"
#include "support/config_loaders.h"

#include <tinyxml.h>

bool g_introShown = false;

namespace {

constexpr int kMenuLayer = 1;
const char* const kMenuButtons[] = {"Play",   "Exit", "Settings", "ch_profile",  "MGames",
                                    "Rating", "Help", "FreePlay", "Achievments", "History"};

CBaseGui* Widget(const char* name) {
    return g_GuiManager.FindWidget(kMenuLayer, name);
}

void OpenDialog(const char* name) {
    if (auto* dialog = dynamic_cast<CXDialog*>(Widget(name)))
        dialog->Open();
}

using SceneHandler = void (*)(CAuthorizeScene&);

template <SceneHandler H> void Dispatch(void*, void* userData) {
    H(*static_cast<CAuthorizeScene*>(userData));
}

template <SceneHandler H> void Bind(CBaseGui* widget, int event, CAuthorizeScene* scene) {
    if (widget)
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, event, widget, scene, &Dispatch<H>);
}

void FadeTo(CAuthorizeScene& s, int action) {
    s.pendingAction = action;
    s.CBlackBlender::Start(false, false, false, nullptr);
}

void OnPlay(CAuthorizeScene& s) {
    freeSearchMode = false;
    s.RequestPlay();
}
void OnFreePlay(CAuthorizeScene& s) {
    freeSearchMode = true;
    s.RequestPlay();
}
void OnExit(CAuthorizeScene&) {
    OpenDialog("exit_dialog");
}
void OnSettings(CAuthorizeScene&) {
    OpenDialog("setting_dialog");
}
void OnProfileButton(CAuthorizeScene&) {
    OpenDialog("profile_dialog");
}
void OnMiniGames(CAuthorizeScene&) {
    OpenDialog("mini_games_dialog");
}
void OnRating(CAuthorizeScene&) {
    OpenDialog("records");
}
void OnHelp(CAuthorizeScene& s) {
    FadeTo(s, 1);
}
void OnExtra(CAuthorizeScene& s) {
    FadeTo(s, 2);
}
void OnAchievements(CAuthorizeScene& s) {
    FadeTo(s, 3);
}
void OnHistory(CAuthorizeScene& s) {
    FadeTo(s, 4);
}
void OnQuit(CAuthorizeScene&) {
    PostSceneQuit();
}
void OnProfileChangedEvent(CAuthorizeScene& s) {
    s.OnProfileChanged();
}
void OnFadeBack(CAuthorizeScene& s) {
    s.CBlackBlender::Start(true, true, false, nullptr);
}
void OnSkip(CAuthorizeScene& s) {
    s.ShowSkipButtons(false);
    s.CBlackBlender::Start(true, true, false, nullptr);
    s.skipRequested = true;
    if (s.menuMode == 1)
        s.OnMenuFaded();
}

void OnMenuBlack(void*, void* userData) {
    static_cast<CAuthorizeScene*>(userData)->OnMenuFaded();
}

bool ProfileMustBeCreated() {
    return g_ProfileManager.GetProfileCount() == 0;
}

} // namespace

CAuthorizeScene::CAuthorizeScene() = default;

CAuthorizeScene::~CAuthorizeScene() {
    Release();
}

void CAuthorizeScene::EnableMenuButtons(bool on) {
    for (const char* name : kMenuButtons)
        if (CBaseGui* button = Widget(name))
            button->SetEnabled(on);
}

bool CAuthorizeScene::Init(const char* resourceScript) {
    if (!CBaseScene::Init(resourceScript))
        return false;
    released = false;
    g_SoundManager.UnloadMusicTrack();
    currentLocation.MusicArray.clear();
    ClearAlpha();
    if (g_sceneServices.gui)
        g_sceneServices.gui->LoadLayer(kMenuLayer);
    EnableMenuButtons(true);
    windLeaves = g_windManager.CreateWind("leafs1");
    windIce = g_windManager.CreateWind("ice1");
    RefreshProfileTexts();
    LoadHistory();

    Bind<&OnQuit>(Widget("screen_resolution"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnQuit>(Widget("exit_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnProfileChangedEvent>(Widget("profile_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnProfileChangedEvent>(Widget("profile_dialog"), GUI_EVENT_DIALOG_CANCEL, this);
    Bind<&OnProfileChangedEvent>(Widget("new_profile_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnProfileChangedEvent>(Widget("edit_profile_dialog"), GUI_EVENT_DIALOG_OK, this);
    for (const char* name : {"help_global", "achievements_dialog", "History"}) {
        Bind<&OnFadeBack>(Widget(name), GUI_EVENT_DIALOG_OK, this);
        Bind<&OnFadeBack>(Widget(name), GUI_EVENT_DIALOG_CANCEL, this);
    }
    g_GuiEventRegistry.Register(CBlackBlender::kEventChannel, CBlackBlender::kEventBlack,
                                static_cast<CBlackBlender*>(this), this, &OnMenuBlack);

    skipButton = Widget("ButtonSkip");
    skipToContinueButton = Widget("ButtonSkipToContinue");
    Bind<&OnSkip>(skipButton, GUI_EVENT_CLICK, this);
    ShowSkipButtons(false);

    pendingEndAction = 0;
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        profile->LoadGame();
        if (CBaseGui* play = Widget("Play"))
            play->SetEnabled(!profile->progress.adventure_completed);
    }
    g_SoundManager.PlaySound("GameStart", false);
    skipDelay = g_GameParams.delay_skip;
    CBlackBlender::Start(true, true, false, nullptr);
    if (g_GameParams.music_movie_first_name.empty())
        StartMenuMusic();

    if (!g_introShown) {
        menuMode = 0;
        g_introShown = true;
        if (g_sceneServices.movies && !g_GameParams.movie_name_first.empty())
            menuMovie = g_sceneServices.movies->OpenMovie(g_GameParams.movie_name_first.c_str());
        g_GuiManager.currentLayer = 4;
    } else {
        menuMode = 1;
        BindMenuButtons();
        if (ProfileMustBeCreated())
            OpenDialog("new_profile_dialog");
    }
    return true;
}

void CAuthorizeScene::BindMenuButtons() {
    Bind<&OnPlay>(Widget("Play"), GUI_EVENT_CLICK, this);
    Bind<&OnExit>(Widget("Exit"), GUI_EVENT_CLICK, this);
    Bind<&OnSettings>(Widget("Settings"), GUI_EVENT_CLICK, this);
    Bind<&OnProfileButton>(Widget("ch_profile"), GUI_EVENT_CLICK, this);
    Bind<&OnMiniGames>(Widget("MGames"), GUI_EVENT_CLICK, this);
    Bind<&OnRating>(Widget("Rating"), GUI_EVENT_CLICK, this);
    Bind<&OnHelp>(Widget("Help"), GUI_EVENT_CLICK, this);
    Bind<&OnExtra>(Widget("Extra"), GUI_EVENT_CLICK, this);
    Bind<&OnFreePlay>(Widget("FreePlay"), GUI_EVENT_CLICK, this);
    Bind<&OnAchievements>(Widget("Achievments"), GUI_EVENT_CLICK, this);
    Bind<&OnHistory>(Widget("History"), GUI_EVENT_CLICK, this);
}

void CAuthorizeScene::RefreshProfileTexts() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (auto* name = dynamic_cast<CText*>(Widget("name_welcome")))
        name->SetText(profile ? profile->name : std::wstring());
    if (auto* rank = dynamic_cast<CText*>(Widget("rank_text")))
        rank->SetText(profile ? profile->rank_name.c_str() : "");
    if (!profile)
        return;
    profile->ApplySettings();
    if (CBaseGui* freePlay = Widget("FreePlay"))
        freePlay->SetEnabled(profile->progress.adventure_completed || profile->progress.free_play_unlocked);
}

void CAuthorizeScene::OnProfileChanged() {
    g_SoundManager.PlaySound("change_profile", false);
    RefreshProfileTexts();
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        profile->LoadGame();
        if (CBaseGui* play = Widget("Play"))
            play->SetEnabled(!profile->progress.adventure_completed);
    }
}

void CAuthorizeScene::StartMenuMusic() {
    g_SoundManager.StartSceneMusic("DefaultBackMusic", true, true);
}

bool CAuthorizeScene::LoadHistory() {
    TiXmlDocument document;
    if (!LoadXmlFileOrVfs("Data/Scripts/Game/History.xml", document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "History")
        return false;
    std::vector<std::string> pages;
    if (const TiXmlElement* list = root->FirstChildElement("vector"))
        for (const TiXmlElement* e = list->FirstChildElement("action"); e;
             e = e->NextSiblingElement("action"))
            pages.push_back(e->GetText() ? e->GetText() : "");
    historyPages = std::move(pages);
    return true;
}

void CAuthorizeScene::RequestPlay() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    if (!profile->LoadGame() && !freeSearchMode) {
        playRequested = true;
        StartPlay();
        return;
    }
    CBlackBlender::Start(false, false, false, nullptr);
    pendingAction = 0;
    EnableMenuButtons(false);
}

void CAuthorizeScene::StartPlay() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!playRequested || !profile)
        return;
    profile->settings.relax_mode = true;
    profile->WriteProfileFile();
    EnableMenuButtons(false);
    CBlackBlender::Start(false, false, false, nullptr);
    pendingAction = 0;
}

void CAuthorizeScene::OnMenuFaded() {
    switch (pendingAction) {
    case 0: {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (skipRequested) {
            GoToGame();
        } else if (profile && !profile->LoadGame() && g_GameParams.play_logo && !freeSearchMode &&
                   g_sceneServices.movies && !g_GameParams.movie_name.empty()) {
            moviePlaying = true;
            menuMovie = g_sceneServices.movies->OpenMovie(g_GameParams.movie_name.c_str());
            MuteAllSceneParticleSounds();
            g_GuiManager.ClearLayerSounds();
            g_GuiManager.currentLayer = 5;
        } else {
            leavingToGame = true;
            g_SceneManager.ChangeScene(SCENE_ADVENTURE, false);
        }
        break;
    }
    case 1:
        OpenDialog("help_global");
        break;
    case 2:
        OpenDialog("extra_dialog");
        break;
    case 3:
        OpenDialog("achievements_dialog");
        break;
    case 4:
        OpenDialog("comics_dialog");
        break;
    default:
        break;
    }
}

void CAuthorizeScene::GoToGame() {
    g_GuiManager.currentLayer = kMenuLayer;
    moviePlaying = false;
    g_SoundManager.UnloadMusicTrack();
    if (menuMovie && g_sceneServices.movies)
        g_sceneServices.movies->CloseMovie(menuMovie);
    menuMovie = nullptr;
    leavingToGame = true;
    g_SceneManager.ChangeScene(SCENE_ADVENTURE, false);
    ShowSkipButtons(false);
    StartMenuMusic();
}

void CAuthorizeScene::ShowSkipButtons(bool on) {
    for (CBaseGui* button : {skipButton, skipToContinueButton})
        if (button) {
            button->SetVisible(on);
            button->SetEnabled(on);
        }
}

void CAuthorizeScene::Update(float dt) {
    CBlackBlender::Update(dt);
    if (skipButton)
        skipButton->Update(dt);
    if (skipToContinueButton)
        skipToContinueButton->Update(dt);
    if (menuMode == 0) {
        moviePlaying = menuMovie != nullptr;
        if (menuMovie && g_sceneServices.movies)
            g_sceneServices.movies->UpdateMovie(menuMovie, dt);
        // The intro ends when its movie is gone or skipped (the movie service closes a finished movie).
        if (menuMovie && !skipRequested)
            return;
        if (!g_GameParams.music_movie_first_name.empty())
            StartMenuMusic();
        if (menuMovie && g_sceneServices.movies)
            g_sceneServices.movies->CloseMovie(menuMovie);
        menuMovie = nullptr;
        ShowSkipButtons(false);
        BindMenuButtons();
        menuMode = 1;
        moviePlaying = skipRequested = leavingToGame = skipButtonsShown = false;
        skipDelay = g_GameParams.delay_skip;
        g_GuiManager.currentLayer = kMenuLayer;
        if (ProfileMustBeCreated())
            OpenDialog("new_profile_dialog");
        return;
    }
    CBaseScene::Update(dt);
    if (menuMovie && g_sceneServices.movies)
        g_sceneServices.movies->UpdateMovie(menuMovie, dt);
    if (windLeaves)
        windLeaves->Update(dt);
    if (windIce)
        windIce->Update(dt);
    drawOffset = qelVector();
}

void CAuthorizeScene::RenderMiddle() {
    if (menuMode != 1)
        return;
    if (CBaseGui* back = Widget("back-main"))
        back->Render();
    CBaseScene::RenderMiddle();
    if (windLeaves)
        windLeaves->Render();
    if (windIce)
        windIce->Render();
}

void CAuthorizeScene::RenderFade() {
    CBlackBlender::Render();
}

void CAuthorizeScene::RenderFront() {
    if (menuMode == 0) {
        if (menuMovie && g_sceneServices.movies)
            g_sceneServices.movies->RenderMovie(menuMovie, nullptr);
    } else {
        CBaseScene::RenderFront();
        if (menuMovie && g_sceneServices.movies)
            g_sceneServices.movies->RenderMovie(menuMovie, nullptr);
    }
}

void CAuthorizeScene::Release() {
    if (released)
        return;
    released = true;
    if (menuMovie && g_sceneServices.movies)
        g_sceneServices.movies->CloseMovie(menuMovie);
    menuMovie = nullptr;
    CBaseScene::Release();
    if (windLeaves)
        windLeaves->Clear();
    if (windIce)
        windIce->Clear();
    windLeaves.reset();
    windIce.reset();
}
