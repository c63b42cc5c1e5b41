// The main-menu scene.
#include "scenes/authorize_scene.h"

#include "controller/play_settings.h"
#include "controller/play_state.h"
#include "engine/engine_ref.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/check_box.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "media/lights.h"
#include "media/movie_manager.h"
#include "media/movie_player.h"
#include "media/sound_manager.h"
#include "media/wind.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_services.h"
#include "scenes/adventure_scenes.h"
#include "scenes/mini_game_session.h"
#include "scenes/scene_host.h"
#include "scenes/scene_manager.h"
#include "schemas/conversations.h"
#include "schemas/game_params.h"
#include "support/data_xml.h"
#include "support/shell_state.h"
#include "support/text_format.h"
#include "xmlbind/binding.h"

#include <tinyxml.h>

// Runs the main menu in two modes: menuMode 0 plays the intro movie, once per process thanks to
// g_introShown, and menuMode 1 is the working menu. Init loads the widget layer and binds its
// events to small handlers that open a dialog, start a fade or call back into the scene.
// Full-screen dialogs and play share one path: pendingAction is set, CBlackBlender fades to black,
// and its black event calls OnMenuFaded, which acts on that number. Update advances the movies and
// ends the intro, RenderFront draws them and ends a finished play movie, and Release frees what
// the scene holds.
bool g_introShown = false;
// While this is false neither movie is advanced, so an intro or play movie waits where it was.
bool g_hasFocus = true;

namespace {

const char* const kMenuButtons[] = {"Play",   "Exit", "Settings", "ch_profile",  "MGames",
                                    "Rating", "Help", "FreePlay", "Achievments", "History"};

// Looks the widget up by name on each call. A null result means the layout lacks it, and callers
// here treat that as a menu without the feature.
CBaseGui* AuthorizeWidget(const char* name) {
    return g_GuiManager.FindWidget(GUI_LAYER_MAIN_MENU, name);
}

// Does nothing when the widget is missing or is not a CXDialog, so handlers can call it without
// checking the layout first.
void OpenDialog(const char* name) {
    if (auto* dialog = dynamic_cast<CXDialog*>(AuthorizeWidget(name)))
        dialog->Open();
}

using SceneHandler = void (*)(CAuthorizeScene&);

// The registry takes a plain function with two untyped pointers. Making the handler a template
// argument gives each one its own such function, with no record to allocate. userData must have
// been registered as a CAuthorizeScene pointer, since it is cast straight back.
template <SceneHandler H> void Dispatch(void*, void* userData) {
    H(*static_cast<CAuthorizeScene*>(userData));
}

// A null widget is skipped, so Init can bind names that a given layout does not have. The typed
// scene parameter guarantees the pointer type that Dispatch casts back to.
template <SceneHandler H> void Bind(CBaseGui* widget, int event, CAuthorizeScene* scene) {
    if (widget)
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, event, widget, scene, &Dispatch<H>);
}

// The dialog each fade's action opens once the screen is black (none for the play).
const char* FadedDialog(int action) {
    // The numbers and names must agree with the switch in OnMenuFaded: action 2 reserves the input
    // for extra_dialog here and opens extra_dialog there.
    switch (action) {
    case 1:
        return "help_global";
    case 2:
        return "extra_dialog";
    case 3:
        return "achievements_dialog";
    case 4:
        return "comics_dialog";
    default:
        return nullptr;
    }
}

void FadeTo(CAuthorizeScene& s, int action) {
    s.pendingAction = action;
    // The dialog is asked for now and opens after the fade: it owns the input from here on, so a click or
    // Escape during the fade opens nothing under it.
    if (const char* dialog = FadedDialog(action); dialog && AuthorizeWidget(dialog))
        g_GuiManager.BeginDialogOpening(dialog);
    // Starts the fade towards black; OnMenuFaded runs on the black event and reads pendingAction
    // then.
    s.CBlackBlender::Start(false, false, false, nullptr);
}

// A profile with saved sub-location states (after loading its saved game).
bool HasSavedStates(TProfile* profile) {
    return profile && profile->LoadGame() && !profile->progress.sub_location_states.empty();
}

void OnPlay(CAuthorizeScene& s) {
    // The flag is global and StartFreeSearchMode sets it, so it is cleared before RequestPlay
    // reads it; otherwise a normal game would start as a free search.
    g_PlayState.freeSearchMode = false;
    // The confirm dialog is asked only when there is progress to continue or lose. A layout
    // without it goes straight to RequestPlay, and the saved game is not loaded for this test.
    if (AuthorizeWidget("play_game_confirm_dialog") && HasSavedStates(g_ProfileManager.GetCurrentProfile())) {
        OpenDialog("play_game_confirm_dialog");
        return;
    }
    s.RequestPlay();
}
void OnFreePlay(CAuthorizeScene& s) {
    s.StartFreeSearchMode();
}
void OnExit(CAuthorizeScene&) {
    OpenDialog("exit_dialog");
}
void OnAuthorizeSettings(CAuthorizeScene&) {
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
void OnGlobalObjects(CAuthorizeScene&) {
    OpenDialog("global_object_dialog");
}
void OnAuthorizeHelp(CAuthorizeScene& s) {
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
// In the intro (menuMode 0) setting skipRequested is enough, as the next Update sees it and ends
// the movie. In the menu the movie before the game is running with pendingAction 0, so OnMenuFaded
// is called directly and takes its skip branch to GoToGame.
void OnSkip(CAuthorizeScene& s) {
    s.ShowSkipButtons(false);
    s.CBlackBlender::Start(true, true, false, nullptr);
    s.skipRequested = true;
    if (s.menuMode == 1)
        s.OnMenuFaded();
}

// Cancelling the offer does not cancel the game: StartPlay goes on with the difficulty the profile
// already has. When the offer was opened by OfferProfileDifficulty, playRequested is false and
// StartPlay returns at once.
void OnOfferCancelled(CAuthorizeScene& s) {
    s.StartPlay();
}
void OnCustomDifficultyOk(CAuthorizeScene& s) {
    s.OnCustomDifficultyAccepted();
}
// Ticking a box only records chosenDifficulty; this is where it reaches the profile.
// ApplyDifficulty also starts the game if one was requested.
void OnOfferOk(CAuthorizeScene& s) {
    s.ApplyDifficulty(s.chosenDifficulty);
    if (s.offerDialog)
        s.offerDialog->Close(true);
}
void OnSkipToContinue(CAuthorizeScene& s) {
    s.ClickToContinue();
}
void CloseConfirm(bool ok) {
    if (auto* dialog = dynamic_cast<CXDialog*>(AuthorizeWidget("play_game_confirm_dialog")))
        dialog->Close(ok);
}
// With a second confirmation dialog in the layout, the new game waits for its OK, which is bound
// to OnConfirmRestart. Without one, this click already replaces the profile.
void OnConfirmNewGame(CAuthorizeScene& s) {
    if (AuthorizeWidget("restart_game_confirm_dialog"))
        OpenDialog("restart_game_confirm_dialog");
    else
        s.NewGame();
}
void OnConfirmRestart(CAuthorizeScene& s) {
    s.NewGame();
}
void OnConfirmContinue(CAuthorizeScene& s) {
    CloseConfirm(true);
    s.RequestPlay();
}
void OnConfirmCancel(CAuthorizeScene&) {
    CloseConfirm(false);
}

// A difficulty box of the difficulty dialog: the box and its value travel in one record.
struct TDifficultyBox {
    // The scene is stored in the record because the click callback receives a single user pointer.
    CAuthorizeScene* scene = nullptr;
    CBaseGui* box = nullptr;
    int value = 0;
};
// The registry is given the addresses of these records, so they sit at file level and not in
// BindDifficultyDialog. Each Init overwrites them with the current scene and its widgets.
TDifficultyBox g_difficultyBoxes[4];
// The position in this array is the difficulty value: button_hard is at index 2, so its click
// reaches ApplyDifficulty as case 2.
const char* const kDifficultyBoxes[4] = {"button_easy", "button_norm", "button_hard",
                                         "button_custom_difficulty"};

void OnDifficultyBoxClick(void*, void* userData) {
    auto* entry = static_cast<TDifficultyBox*>(userData);
    entry->scene->OnDifficultyBox(entry->box, entry->value);
}

void OnMenuBlack(void*, void* userData) {
    static_cast<CAuthorizeScene*>(userData)->OnMenuFaded();
}

// The profile manager made an automatic profile at start-up (first start, or every profile lost): the
// player is asked for a real name.
bool ProfileMustBeCreated() {
    return g_FirstStartFlag || g_ProfilesLostFlag || g_ProfileManager.GetProfileCount() == 0;
}

} // namespace

CAuthorizeScene::CAuthorizeScene() = default;

CAuthorizeScene::~CAuthorizeScene() {
    Release();
}

void CAuthorizeScene::EnableMenuButtons(bool on) {
    for (const char* name : kMenuButtons)
        if (CBaseGui* button = AuthorizeWidget(name))
            button->SetEnabled(on);
}

// The order matters: the GUI layer is loaded before any widget is looked up, and the skip buttons
// are found before they are bound and hidden. The intro or menu mode is chosen near the end, when
// the bindings it relies on exist.
bool CAuthorizeScene::Init(const char* resourceScript) {
    if (!CBaseScene::Init(resourceScript))
        return false;
    released = false;
    g_SoundManager.UnloadMusicTrack();
    g_PlayState.currentLocation.MusicArray.clear();
    ClearAlpha();
    // Only lights that were really created are kept, so rendering and Release can use the set
    // without null tests.
    for (const TThunderStormAuthorize& storm : g_GameParams.ThunderStorm)
        if (TLightInstance* light = g_lightsManager.CreateLight(storm.name.c_str(), &storm.pos))
            stormLights.insert(light);
    // The menu's own music is the audible one again, and the next application of the player's settings
    // resumes both music streams, whatever a game or a dialog before left paused.
    g_SoundManager.musicChannelActive = true;
    if (IProfileGameFlow* flow = GetProfileGameFlow())
        flow->RequestResumeMusic();
    if (g_sceneServices.gui)
        g_sceneServices.gui->LoadLayer(GUI_LAYER_MAIN_MENU);
    EnableMenuButtons(true);
    windLeaves = g_windManager.CreateWind("leafs1");
    windIce = g_windManager.CreateWind("ice1");
    RefreshProfileTexts();
    LoadHistory();

    Bind<&OnQuit>(AuthorizeWidget("screen_resolution"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnQuit>(AuthorizeWidget("exit_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnProfileChangedEvent>(AuthorizeWidget("profile_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnProfileChangedEvent>(AuthorizeWidget("profile_dialog"), GUI_EVENT_DIALOG_CANCEL, this);
    Bind<&OnProfileChangedEvent>(AuthorizeWidget("new_profile_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnProfileChangedEvent>(AuthorizeWidget("edit_profile_dialog"), GUI_EVENT_DIALOG_OK, this);
    BindDifficultyDialog();
    // The story's comic pages ("comics_dialog") close once their own fade is black: the menu fades back in
    // from black as after the other full-screen dialogs.
    for (const char* name : {"help_global", "achievements_dialog", "History", "comics_dialog"}) {
        Bind<&OnFadeBack>(AuthorizeWidget(name), GUI_EVENT_DIALOG_OK, this);
        Bind<&OnFadeBack>(AuthorizeWidget(name), GUI_EVENT_DIALOG_CANCEL, this);
    }
    // The event source is the blender base, whose address may differ from that of the whole scene,
    // hence the cast. The user data stays a plain scene pointer because OnMenuBlack casts it back
    // to that type.
    g_GuiEventRegistry.Register(CBlackBlender::kEventChannel, CBlackBlender::kEventBlack,
                                static_cast<CBlackBlender*>(this), this, &OnMenuBlack);

    skipButton = AuthorizeWidget("ButtonSkip");
    skipToContinueButton = AuthorizeWidget("ButtonSkipToContinue");
    Bind<&OnSkip>(skipButton, GUI_EVENT_CLICK, this);
    Bind<&OnSkipToContinue>(skipToContinueButton, GUI_EVENT_CLICK, this);
    ShowSkipButtons(false);

    g_PlayState.pendingEndAction = 0;
    // With the confirm dialog in the layout, a finished adventure disables its continue button and
    // a new game can still be chosen there. Without it, Play itself is disabled here. LoadGame
    // comes before the test so that the flag is the saved one.
    if (AuthorizeWidget("play_game_confirm_dialog")) {
        BindPlayConfirmDialog();
    } else if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        profile->LoadGame();
        if (CBaseGui* play = AuthorizeWidget("Play"))
            play->SetEnabled(!profile->progress.adventure_completed);
    }
    g_SoundManager.PlaySound("GameStart", false);
    skipDelay = g_GameParams.delay_skip;
    CBlackBlender::Start(true, true, false, nullptr);
    if (g_GameParams.music_movie_first_name.empty())
        StartMenuMusic();

    // If there is no first movie, menuMovie stays null and the first Update falls through to the
    // menu, so menuMode 0 then lasts a single update. Menu clicks are not bound until the intro
    // ends.
    if (!g_introShown) {
        menuMode = 0;
        g_introShown = true;
        if (!g_GameParams.movie_name_first.empty())
            menuMovie = g_VarlinMovieManager.OpenMovie(g_GameParams.movie_name_first);
        g_GuiManager.currentLayer = GUI_LAYER_INTRO;
    } else {
        menuMode = 1;
        BindMenuButtons();
        if (ProfileMustBeCreated())
            OpenDialog("new_profile_dialog");
    }
    // Reopens the extras on the tab that belongs to the finished mode: 5 selects tab 4 and 6
    // selects tab 5. Clearing the mode keeps the next Init from opening the dialog again.
    if (g_PlayState.extraPlayMode == 5 || g_PlayState.extraPlayMode == 6) {
        OpenDialog("extra_dialog");
        if (auto* tabs = dynamic_cast<IExtraTabs*>(AuthorizeWidget("extra_dialog")))
            tabs->SelectTab(g_PlayState.extraPlayMode == 5 ? 4 : 5);
        g_PlayState.extraPlayMode = 0;
    }
    return true;
}

// Caches offerDialog, which stays null if the layout has no offer. The custom dialog is bound
// first, so it works even when the offer is missing and the method returns early.
void CAuthorizeScene::BindDifficultyDialog() {
    offerDialog = dynamic_cast<CXDialog*>(AuthorizeWidget("offer_dialog"));
    CBaseGui* custom = AuthorizeWidget("CustomDifficlutyDialog");
    Bind<&OnCustomDifficultyOk>(custom, GUI_EVENT_DIALOG_OK, this);
    // The settings' "Change" opens the offer over the settings dialog (and the offer the custom one): both
    // are drawn over every other dialog of the menu, as they take its input.
    if (custom)
        custom->SetTopDrawPass(true);
    if (!offerDialog)
        return;
    offerDialog->SetTopDrawPass(true);
    Bind<&OnOfferCancelled>(offerDialog, GUI_EVENT_DIALOG_CANCEL, this);
    for (int i = 0; i < 4; ++i) {
        g_difficultyBoxes[i] = {this, offerDialog->FindChild(kDifficultyBoxes[i]), i};
        if (g_difficultyBoxes[i].box)
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, g_difficultyBoxes[i].box,
                                        &g_difficultyBoxes[i], &OnDifficultyBoxClick);
    }
    Bind<&OnOfferOk>(offerDialog->FindChild("button_ok"), GUI_EVENT_CLICK, this);
}

// Call this only when play_game_confirm_dialog exists, as Init does: the dialog is used without a
// null test. Restart can be confirmed by a button inside this dialog or by the separate restart
// dialog, and both lead to NewGame.
void CAuthorizeScene::BindPlayConfirmDialog() {
    CBaseGui* confirm = AuthorizeWidget("play_game_confirm_dialog");
    Bind<&OnConfirmNewGame>(confirm->FindChild("button_new_game"), GUI_EVENT_CLICK, this);
    Bind<&OnConfirmRestart>(confirm->FindChild("button_restart_ok"), GUI_EVENT_CLICK, this);
    Bind<&OnConfirmRestart>(AuthorizeWidget("restart_game_confirm_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnConfirmCancel>(confirm->FindChild("button_cancel"), GUI_EVENT_CLICK, this);
    CBaseGui* continueButton = confirm->FindChild("button_continue_game");
    Bind<&OnConfirmContinue>(continueButton, GUI_EVENT_CLICK, this);
    if (continueButton) {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (profile)
            profile->LoadGame();
        continueButton->SetEnabled(profile && !profile->progress.adventure_completed);
    }
}

// Runs once per Init: from Init itself when the intro was shown before, otherwise from Update when
// the intro ends. Calling it earlier would let menu clicks act behind the intro.
void CAuthorizeScene::BindMenuButtons() {
    Bind<&OnPlay>(AuthorizeWidget("Play"), GUI_EVENT_CLICK, this);
    Bind<&OnExit>(AuthorizeWidget("Exit"), GUI_EVENT_CLICK, this);
    Bind<&OnAuthorizeSettings>(AuthorizeWidget("Settings"), GUI_EVENT_CLICK, this);
    Bind<&OnProfileButton>(AuthorizeWidget("ch_profile"), GUI_EVENT_CLICK, this);
    Bind<&OnMiniGames>(AuthorizeWidget("MGames"), GUI_EVENT_CLICK, this);
    Bind<&OnRating>(AuthorizeWidget("Rating"), GUI_EVENT_CLICK, this);
    Bind<&OnAuthorizeHelp>(AuthorizeWidget("Help"), GUI_EVENT_CLICK, this);
    Bind<&OnExtra>(AuthorizeWidget("Extra"), GUI_EVENT_CLICK, this);
    Bind<&OnFreePlay>(AuthorizeWidget("FreePlay"), GUI_EVENT_CLICK, this);
    Bind<&OnAchievements>(AuthorizeWidget("Achievments"), GUI_EVENT_CLICK, this);
    Bind<&OnHistory>(AuthorizeWidget("History"), GUI_EVENT_CLICK, this);
    Bind<&OnGlobalObjects>(AuthorizeWidget("GlobalObjects"), GUI_EVENT_CLICK, this);
}

// With no current profile both texts are emptied, so the name of a deleted profile does not stay
// on screen. The profile's name is already wide, but rank_name is UTF-8 and has to be converted.
void CAuthorizeScene::RefreshProfileTexts() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (auto* name = dynamic_cast<CText*>(AuthorizeWidget("name_welcome")))
        name->SetText(profile ? profile->name : std::wstring());
    if (auto* rank = dynamic_cast<CText*>(AuthorizeWidget("rank_text"))) {
        std::wstring wide;
        if (profile)
            Utf8ToWide(profile->rank_name, wide);
        rank->SetText(wide);
    }
    if (!profile)
        return;
    profile->ApplySettings();
    if (CBaseGui* freePlay = AuthorizeWidget("FreePlay"))
        freePlay->SetEnabled(profile->progress.adventure_completed || profile->progress.free_play_unlocked ||
                             g_GameParams.inventory_type == 2);
}

void CAuthorizeScene::OnProfileChanged() {
    g_SoundManager.PlaySound("change_profile", false);
    RefreshProfileTexts();
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        EngineRef engine;
        if (engine)
            engine->System_SetStateBool(QEL_HIDEMOUSE, profile->settings.custom_cursor);
        profile->LoadGame();
        if (CBaseGui* play = AuthorizeWidget("Play"))
            play->SetEnabled(!profile->progress.adventure_completed);
    }
}

void CAuthorizeScene::StartMenuMusic() {
    g_SoundManager.StartSceneMusic("DefaultBackMusic", true, true);
}

// A missing file or a root other than History returns false and leaves historyPages as it was.
// Init ignores the result, so the menu opens without a history.
bool CAuthorizeScene::LoadHistory() {
    TiXmlDocument document;
    if (!LoadXmlData("Data/Scripts/Game/History.xml", document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "History")
        return false;
    THistoryCommics history;
    ReadXmlStruct(*root, history);
    historyPages = std::move(history.vector);
    return true;
}

void CAuthorizeScene::StartFreeSearchMode() {
    g_PlayState.freeSearchMode = true;
    RequestPlay();
}

// Sets off a game in one of two ways. A profile with no saved game first goes through the
// difficulty offer, or directly to StartPlay when hard_level_dialog is off. A loaded game or a
// free search fades out at once.
void CAuthorizeScene::RequestPlay() {
    // Clears an earlier mini-game choice before the adventure is started, even if there turns out
    // to be no profile.
    g_miniGamesChoice = -1;
    g_miniGamesChosenLevel = nullptr;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    if (!profile->LoadGame() && !g_PlayState.freeSearchMode) {
        // Marks that the offer belongs to a game start: StartPlay does nothing without it.
        playRequested = true;
        if (g_GameParams.hard_level_dialog)
            SyncDifficultyButtons();
        else
            StartPlay();
        return;
    }
    CBlackBlender::Start(false, false, false, nullptr);
    // Zero is the play action. A value left by an earlier fade, such as 1 from Help, would make
    // OnMenuFaded open help_global instead of starting the game.
    pendingAction = 0;
    EnableMenuButtons(false);
}

// Reached from every way out of the offer, also when it was opened just to change the setting. The
// playRequested test tells the two apart, so only an offer raised by RequestPlay leads to the
// fade.
void CAuthorizeScene::StartPlay() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!playRequested || !profile)
        return;
    profile->settings.relax_mode = true;
    // Written after relax_mode is changed and before the scene is left, so the file is made from
    // the updated settings.
    profile->WriteProfileFile();
    EnableMenuButtons(false);
    CBlackBlender::Start(false, false, false, nullptr);
    pendingAction = 0;
}

// Chooses the box, ticks it and also opens the offer. chosenDifficulty ends up between 0 and 3, so
// pressing OK without touching a box applies the one shown.
void CAuthorizeScene::SyncDifficultyButtons() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !offerDialog)
        return;
    // The box offered first: the custom one after the custom dialog was accepted, else the profile's.
    int shown = chosenDifficulty == 3 ? 3 : profile->settings.difficulty;
    // Layouts may lack the normal box: a profile with difficulty 1 is then offered 0. The next
    // test sends anything outside 0 to 3, such as -1, to 0 as well.
    if (shown == 1 && !offerDialog->FindChild("button_norm"))
        shown = 0;
    if (shown < 0 || shown > 3)
        shown = 0;
    chosenDifficulty = shown;
    for (int i = 0; i < 4; ++i)
        if (auto* box = dynamic_cast<CCheckBox*>(offerDialog->FindChild(kDifficultyBoxes[i])))
            box->SetChecked(i == shown);
    offerDialog->Open();
}

// Opens the offer purely as a setting. Clearing playRequested stops the choice from starting a
// game, and -1 drops an earlier custom pick of 3, so the box shown comes from the profile.
void CAuthorizeScene::OfferProfileDifficulty() {
    playRequested = false;
    chosenDifficulty = -1;
    SyncDifficultyButtons();
}

void CAuthorizeScene::BeginFadeOut(int action) {
    FadeTo(*this, action);
}

// The first click on a box selects it and a second click on the same box accepts it like OK.
// Custom is different: the offer closes, the custom dialog is filled and opened, and its OK brings
// the offer back through OnCustomDifficultyAccepted.
void CAuthorizeScene::OnDifficultyBox(CBaseGui* box, int difficulty) {
    auto* tick = dynamic_cast<CCheckBox*>(box);
    if (difficulty == 3) {
        if (offerDialog)
            offerDialog->Close(true);
        // The values are set before opening, so the dialog starts from the last accepted custom
        // difficulty.
        if (auto* values = dynamic_cast<ICustomDifficultyValues*>(AuthorizeWidget("CustomDifficlutyDialog")))
            values->SetDifficultyValues(customDifficulty);
        OpenDialog("CustomDifficlutyDialog");
        return;
    }
    // The click has already toggled the box: a box that is ticked now was not before.
    if (!tick || tick->checked) {
        chosenDifficulty = difficulty;
        return;
    }
    // The click has just cleared the tick of the box already chosen, so the tick is put back
    // before the choice is applied.
    tick->SetChecked(true);
    chosenDifficulty = difficulty;
    ApplyDifficulty(difficulty);
    if (offerDialog)
        offerDialog->Close(true);
}

// Keeps the values in the scene and shows the offer again with the custom box ticked. They reach
// the profile only when ApplyDifficulty runs with 3.
void CAuthorizeScene::OnCustomDifficultyAccepted() {
    if (auto* values = dynamic_cast<ICustomDifficultyValues*>(AuthorizeWidget("CustomDifficlutyDialog")))
        customDifficulty = values->GetDifficultyValues();
    chosenDifficulty = 3;
    SyncDifficultyButtons();
}

// Writes the choice into the current profile's settings, then applies the effects that depend on
// them. StartPlay comes last so that the new settings are in place when it writes the profile.
void CAuthorizeScene::ApplyDifficulty(int difficulty) {
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        TProfileSettings& settings = profile->settings;
        settings.difficulty = difficulty;
        switch (difficulty) {
        case 0:
            // Easy gives back what a harder choice took away, as the same choice in a room does.
            settings.hint_button = true;
            settings.skip_puzzle_button = true;
            settings.sparkles_on_hidden_objects = true;
            settings.sparkles_on_active_areas = true;
            settings.hint_recharge = g_GameParams.hint_charge_time;
            break;
        // Normal keeps the hint and puzzle-skip buttons and turns off both kinds of sparkles;
        // hard, below, turns off the buttons too.
        case 1:
            settings.hint_button = true;
            settings.skip_puzzle_button = true;
            settings.sparkles_on_hidden_objects = false;
            settings.sparkles_on_active_areas = false;
            break;
        case 2:
            settings.hint_button = false;
            settings.skip_puzzle_button = false;
            settings.sparkles_on_hidden_objects = false;
            settings.sparkles_on_active_areas = false;
            break;
        case 3:
            ApplyCustomDifficulty(settings, customDifficulty);
            break;
        default:
            break;
        }
        profile->ApplyEffectSettings();
    }
    StartPlay();
}

// Starts over by deleting the profile and creating one with the same name, which drops its
// progress. The player's settings are carried over to the new profile.
void CAuthorizeScene::NewGame() {
    CloseConfirm(true);
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        // Settings and name are copied by value because the old profile pointer must not be used
        // after DeleteProfile. The new profile is fetched from the manager again for the same
        // reason.
        const TProfileSettings kept = profile->settings;
        const std::wstring name = profile->name;
        g_ProfileManager.DeleteProfile(name);
        g_ProfileManager.CreateProfile(name, "Recruit");
        g_ProfileManager.SelectProfile(name);
        if (TProfile* fresh = g_ProfileManager.GetCurrentProfile())
            fresh->SetSettings(kept);
    }
    RequestPlay();
}

void CAuthorizeScene::ClickToContinue() {
    if (g_hasFocus && menuMovie)
        menuMovie->ClickToContinue();
}

// Called by the blender's black event, and directly by OnSkip. Action 0 leaves for the game,
// perhaps through a movie; the others open their dialog over the black screen.
void CAuthorizeScene::OnMenuFaded() {
    // The wait for the faded dialog ends here, whether it opens or not.
    g_GuiManager.EndDialogOpening();
    switch (pendingAction) {
    case 0: {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        // Tested first because a skip comes here while the movie before the game is open. With
        // still no saved game, the next branch would open that movie a second time.
        if (skipRequested) {
            GoToGame();
        } else if (profile && !profile->LoadGame() && g_GameParams.play_logo && !g_PlayState.freeSearchMode &&
                   !g_GameParams.movie_name.empty()) {
            // The menu's sounds are stopped and its layer is swapped for the empty one while the
            // movie runs. The skip buttons still work, since this scene updates and draws them
            // itself; GoToGame restores the layer.
            moviePlaying = true;
            menuMovie = g_VarlinMovieManager.OpenMovie(g_GameParams.movie_name);
            MuteAllSceneParticleSounds();
            g_GuiManager.ClearLayerSounds();
            g_GuiManager.currentLayer = GUI_LAYER_EMPTY;
        } else {
            // RenderFront keeps the screen black while this is set, so the menu does not show
            // again before the scene changes.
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
        // The pages are handed over before the dialog opens, so that it has them from its first
        // frame.
        if (auto* comics = dynamic_cast<IComicsPages*>(AuthorizeWidget("comics_dialog")))
            comics->SetPages(historyPages, g_pResourceManager);
        OpenDialog("comics_dialog");
        break;
    default:
        break;
    }
}

// Ends the movie before the game and asks for the adventure scene. It is reached by a click in
// Update, by the movie's end in RenderFront, or by a skip through OnMenuFaded.
void CAuthorizeScene::GoToGame() {
    g_GuiManager.currentLayer = GUI_LAYER_MAIN_MENU;
    moviePlaying = false;
    g_SoundManager.UnloadMusicTrack();
    if (menuMovie)
        g_VarlinMovieManager.CloseMovie(menuMovie);
    // Cleared so that Update and RenderFront, which test it, do not call GoToGame again, and
    // Release does not close the same movie twice.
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

void CAuthorizeScene::Update(float dt, TFrameInput& input) {
    // The fade runs in both modes, so it is updated before the intro branch can return.
    CBlackBlender::Update(dt);
    {
        // The skip buttons are the scene's own, updated here rather than by the GUI's update: a press on
        // one is theirs on the frame's record.
        CGuiInputScope scope(input);
        if (skipButton)
            skipButton->Update(dt);
        if (skipToContinueButton)
            skipToContinueButton->Update(dt);
    }
    if (menuMode == 0) {
        // Lets UpdateSkipButtons count its delay during the intro; it returns at once when no
        // movie is playing.
        moviePlaying = menuMovie != nullptr;
        if (g_hasFocus && menuMovie)
            menuMovie->Update(dt);
        // The intro holds the frame here until it finishes or is skipped. Everything below this
        // line runs once, as the change to the menu.
        if (menuMovie && !menuMovie->IsFinished() && !skipRequested)
            return;
        // Init already started the menu music if the intro has no music of its own; otherwise it
        // starts now that the intro is over.
        if (!g_GameParams.music_movie_first_name.empty())
            StartMenuMusic();
        if (menuMovie)
            g_VarlinMovieManager.CloseMovie(menuMovie);
        menuMovie = nullptr;
        ShowSkipButtons(false);
        BindMenuButtons();
        menuMode = 1;
        // The movie before the game uses the same flags and delay, so they start afresh. A
        // leftover skipRequested would make OnMenuFaded treat the first Play as a skip and never
        // show that movie.
        moviePlaying = skipRequested = leavingToGame = skipButtonsShown = false;
        skipDelay = g_GameParams.delay_skip;
        g_GuiManager.currentLayer = GUI_LAYER_MAIN_MENU;
        if (ProfileMustBeCreated())
            OpenDialog("new_profile_dialog");
        return;
    }
    CBaseScene::Update(dt, input);
    // A click can end only the movie before the game this way, as the intro branch has returned by
    // now. GoToGame closes the movie, so the frame stops here.
    if (menuMovie && g_GameParams.skip_logo_by_lbm && input.released) {
        GoToGame();
        return;
    }
    if (g_hasFocus && menuMovie)
        menuMovie->Update(dt);
    if (windLeaves)
        windLeaves->Update(dt);
    if (windIce)
        windIce->Update(dt);
    g_PlayState.drawOffset = qelVector();
}

// Draws nothing during the intro. The order gives the depth: background first, then the scene,
// then leaves and ice on top.
void CAuthorizeScene::RenderMiddle() {
    if (menuMode != 1)
        return;
    if (CBaseGui* back = AuthorizeWidget("back-main"))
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
        if (menuMovie)
            menuMovie->Render();
    } else {
        CBaseScene::RenderFront();
        for (TLightInstance* light : stormLights)
            light->Render();
        // Covers the menu behind the movie and, after it, until the next scene takes over. It is
        // drawn before the movie, which would otherwise be hidden too.
        if ((moviePlaying || leavingToGame) && g_blackScreenSprite) {
            g_blackScreenSprite->SetColor(0xFF000000u, -1);
            g_blackScreenSprite->RenderStretch(0.0f, 0.0f, static_cast<float>(g_screenWidth),
                                               static_cast<float>(g_screenHeight));
        }
        if (menuMovie)
            menuMovie->Render();
        // Checked after the movie is rendered, because GoToGame closes it and clears the pointer.
        if (menuMovie && (menuMovie->IsFinished() || skipRequested))
            GoToGame();
    }
    EngineRef engine;
    // Drawn last so that the buttons lie over the movie. The step comes from the engine's timer,
    // as rendering receives none; without an engine it is 0 and the delay stands still.
    UpdateSkipButtons(engine ? engine->Timer_GetDelta(0) : 0.0f);
}

// Shows the buttons once delay_skip has run out. With a delay of 2 and steps of 0.5, the fourth
// call brings it to 0 and they appear.
void CAuthorizeScene::UpdateSkipButtons(float dt) {
    if (!moviePlaying)
        return;
    if (!skipButtonsShown) {
        skipDelay -= dt;
        if (skipDelay <= 0.0f) {
            skipButtonsShown = true;
            ShowSkipButtons(true);
            // Both buttons were just switched on, and the intro takes the continue button back,
            // leaving only the plain skip.
            if (menuMode == 0 && skipToContinueButton) {
                skipToContinueButton->SetVisible(false);
                skipToContinueButton->SetEnabled(false);
            }
        }
    }
    // The scene draws them itself, since the menu's layer is not the current one while a movie
    // plays.
    for (CBaseGui* button : {skipButton, skipToContinueButton})
        if (button && button->visible)
            button->Render();
}

// The destructor calls this too, so the released flag makes a second call return at once; Init
// clears the flag again. The lights are destroyed through their manager, and the set is emptied so
// that no dead pointer remains.
void CAuthorizeScene::Release() {
    if (released)
        return;
    released = true;
    if (menuMovie)
        g_VarlinMovieManager.CloseMovie(menuMovie);
    menuMovie = nullptr;
    CBaseScene::Release();
    if (windLeaves)
        windLeaves->Clear();
    if (windIce)
        windIce->Clear();
    windLeaves.reset();
    windIce.reset();
    for (TLightInstance* light : stormLights)
        g_lightsManager.DestroyLight(light);
    stormLights.clear();
}
