// The controller's construction, its initialisation with the location load, and the wiring of the play
// screen's widgets to it.
#include "controller/game_controller.h"
#include "controller/controller_callbacks_gui.h"

#include "controller/adventure_game.h"
#include "controller/circles.h"
#include "controller/controller_adapters.h"
#include "controller/controller_callbacks.h"
#include "controller/controller_host.h"
#include "controller/controller_log.h"
#include "controller/location_loader.h"
#include "controller/location_sequence.h"
#include "controller/play_state.h"
#include "editor/scene_editor.h"
#include "engine/engine_ref.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/check_box.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/rt_list.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/draw_helpers.h"
#include "support/player_notice.h"
#include "support/shell_state.h"
#include "support/view_transform.h"
#include "world/scene_description.h"
#include "world/world_object_manager.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

IControllerHost* g_controllerHost = nullptr;

using ctlgui::Widget;

using ctlgui::Child;

using Handler = void (*)(CGameController&);

// One registration: the widget as source, the controller as user data, a plain handler behind it.
template <Handler H> void Dispatch(void* /*source*/, void* userData) {
    H(*static_cast<CGameController*>(userData));
}

template <Handler H> void Bind(CBaseGui* widget, int event, CGameController* controller) {
    if (widget)
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, event, widget, controller, &Dispatch<H>);
}

void OnMenuButton(CGameController&) {
    OpenMenu();
}

void OnReturnToMenuConfirmed(CGameController& c) {
    ReturnToMenu(c);
}

// The map closed with cancel: after a click on a locked spot (its "locked_spot" property) the controller
// brings the map back and tells why; otherwise the in-game menu opens.
void OnMapCancelled(CGameController& c) {
    CBaseGui* map = Widget("global_map_dialog");
    if (!map || map->GetProperty("locked_spot").empty()) {
        OpenMenu();
        return;
    }
    c.RequestWhyLocked();
}

void OnMapChosenDialog(CGameController& c) {
    // The map dialog keeps the player's choice in its "chosen_game" property (the first game otherwise)
    // and in "spot_clicked" whether a click on one of its spots made it.
    int chosen = 0;
    bool clicked = false;
    if (CBaseGui* map = Widget("global_map_dialog")) {
        const std::string value = map->GetProperty("chosen_game");
        if (!value.empty())
            chosen = std::atoi(value.c_str());
        clicked = map->GetProperty("spot_clicked") == "1";
    }
    c.OnLocationMapChosen(chosen, clicked);
}

void OnPauseButton(CGameController&) {
    // A press while the room is held plays on: otherwise only the next game start or the help dialog's
    // close would let it go, and the player stood before a room that answered nothing.
    g_PlayState.gamePaused = !g_PlayState.gamePaused;
}

void OnSkip(CGameController& c) {
    c.OnSkipButton();
}

void OnGlobalMap(CGameController& c) {
    c.OnGlobalMapButton();
}

void OnSplashOk(CGameController& c) {
    c.OnLevelEndSplashClosed(true);
}

void OnSplashCancel(CGameController& c) {
    c.OnLevelEndSplashClosed(false);
}

void OnReplay(CGameController& c) {
    c.ReplayGame();
}

void OnStageDialog(CGameController& c) {
    c.OnStageDialogClosed();
}

void OnComics(CGameController& c) {
    c.OnComicsClosed();
}

void Nothing(CGameController&) {}

void OnHelp(CGameController& c) {
    c.OnHelpClosed();
}

void OnExitConfirmed(CGameController&) {
    if (IControllerHost* host = GetControllerHost())
        host->PostQuit();
}

void OnHelperGameButton(CGameController& c) {
    c.OnSwitchToHelperGame();
}

void OnHiddenGameButton(CGameController& c) {
    c.OnSwitchToHiddenGame();
}

void OnPlayer1Button(CGameController& c) {
    c.OnPlayerButton1();
}

void OnPlayer2Button(CGameController& c) {
    c.OnPlayerButton2();
}

void OnExtrasMapClosed(CGameController& c) {
    c.OnExtrasMapChosen(Widget("global_map_dialog_locations"));
}

void OnFadeBlack(void* /*source*/, void* userData) {
    static_cast<CGameController*>(userData)->RunPendingEndAction();
}

} // namespace

void SetControllerHost(IControllerHost* host) {
    g_controllerHost = host;
}

IControllerHost* GetControllerHost() {
    return g_controllerHost;
}

const char* const kStageNames[7] = {"dialog_before", "comics",       "comics_global",      "global_map",
                                    "game",          "dialog_after", "dialog_after_global"};

CGameController::CGameController() {
    InstallServices();
}

CGameController::~CGameController() {
    // The services forget this controller's adapters before they go.
    UninstallServices();
    if (g_DeferredDraws.backdrop.wind == &locationWind)
        g_DeferredDraws.backdrop.wind = nullptr;
    // Games still held are dropped without touching the world objects (their manager may be gone).
    if (g_PlayState.currentGame == ownedCurrentGame.get())
        g_PlayState.currentGame = nullptr;
    if (g_PlayState.otherPlayerGame == ownedOtherGame.get())
        g_PlayState.otherPlayerGame = nullptr;
}

namespace {

// The sub-locations an opening condition of the sub-location waits on: the numbers after "subloc:" and
// "game:" (the sub-location won, or past a level of it).
std::set<int> AwaitedSubLocations(const TSubLocation& sub) {
    std::set<int> awaited;
    for (const std::string& text : sub.enable_work_dependes)
        for (const char* keyword : {"subloc", "game"}) {
            const size_t at = text.find(keyword);
            const size_t colon = at == std::string::npos ? at : text.find(':', at);
            if (colon != std::string::npos && colon + 1 < text.size() &&
                std::isdigit(static_cast<unsigned char>(text[colon + 1])))
                awaited.insert(std::atoi(text.c_str() + colon + 1));
        }
    return awaited;
}

// Names in the log the sub-locations that can never open: one waiting on a sub-location the location does
// not have, and those that wait on each other (a sub-location reached again by following what it waits on).
void LogSubLocationsLockedForEver(const TLocation& location) {
    std::map<int, std::set<int>> awaits;
    for (const TSubLocation& sub : location.Location)
        awaits[sub.n] = AwaitedSubLocations(sub);
    for (const auto& [n, awaited] : awaits)
        for (int other : awaited)
            if (!awaits.count(other))
                ControllerLog("Location \"%s\": sub-location %d waits on sub-location %d, which the location "
                              "lacks: it never opens\n",
                              location.TechName.c_str(), n, other);
    // The sub-locations reached from each by following what they wait on; one that reaches itself waits,
    // with the others of its circle (those it reaches that reach it back), on itself.
    std::map<int, std::set<int>> reached;
    for (const auto& [n, awaited] : awaits) {
        std::vector<int> next(awaited.begin(), awaited.end());
        while (!next.empty()) {
            const int at = next.back();
            next.pop_back();
            if (reached[n].insert(at).second && awaits.count(at))
                next.insert(next.end(), awaits[at].begin(), awaits[at].end());
        }
    }
    std::set<int> told;
    for (const auto& [n, from] : reached) {
        if (told.count(n) || !from.count(n))
            continue;
        std::string circle;
        for (int member : from)
            if (reached.count(member) && reached[member].count(n)) {
                told.insert(member);
                circle += (circle.empty() ? "" : ", ") + std::to_string(member);
            }
        ControllerLog("Location \"%s\": sub-locations %s wait on each other: they never open\n",
                      location.TechName.c_str(), circle.c_str());
    }
}

} // namespace

bool CGameController::LoadLocation(const std::string& location) {
    // The backdrop's layers are pictures of the location being replaced.
    g_DeferredDraws.backdrop.ClearLayers();
    g_PlayState.locationResources.reset();
    g_PlayState.currentGameDesc = nullptr;
    g_PlayState.stageGameDesc = nullptr;
    g_PlayState.currentSubLocation = nullptr;
    if (!::LoadLocation(3, location, "-1", 0, &g_PlayState.currentLocation))
        return false;
    LogSubLocationsLockedForEver(g_PlayState.currentLocation);
    g_PlayState.locationResources =
        std::make_unique<qelResourceManager>(g_PlayState.currentLocation.Resources.c_str());
    // Both players' blocks usually name one map file: it is read once and its rooms are shared.
    const TPlayerBlockDesc* first = nullptr;
    for (int player = 0; player < 2; ++player) {
        TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(player);
        if (!block)
            continue;
        if (first && first->global_map == block->global_map) {
            block->rooms = first->rooms;
            continue;
        }
        block->rooms = std::make_shared<TGlobalRoomDesc>();
        // Without its map no room of the location can be chosen: the location does not load.
        if (!block->global_map.empty() && !LoadMapFile(block->rooms.get(), block->global_map.c_str())) {
            ControllerLog("Location \"%s\" cannot load: its map \"%s\" could not be read\n", location.c_str(),
                          block->global_map.c_str());
            g_PlayState.locationResources.reset();
            return false;
        }
        if (!first)
            first = block;
    }
    return true;
}

void CGameController::Init() {
    locationLoaded = false;
    state = StateStages;
    InstallServices();
    rightMenu = Widget("right_menu");
    g_PlayState.currentGameDesc = nullptr;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    LoadPlayScreenResources();

    bool savedGame = false;
    if (g_PlayState.pendingLocationName.empty() && profile)
        savedGame = profile->LoadGame();
    if (profile)
        g_PlayState.currentPlayer = profile->progress.player_index == 1 ? 1 : 0;
    ChooseHintAnimation(profile);
    const TLocationSequenceEntry* entry = ChooseLocationEntry(profile, &savedGame);
    g_LocationSequence.current = entry;
    if (!entry)
        return;

    if (!LoadLocation(entry->name)) {
        DestroyGames();
        ShowPlayerNotice("The location \"" + entry->name + "\" could not be loaded; back to the main menu.");
        if (IControllerHost* host = GetControllerHost())
            host->ChangeScene(kSceneMainMenu, false);
        return;
    }
    locationLoaded = true;
    g_Circles.Load(kCirclesFile);
    PreloadSubLocationEffects();
    g_PlayState.pendingLocationName.clear();
    if (!savedGame && profile)
        StartLocationProgress(*profile);

    WireWidgets();
    LeaveToMap();
    if (profile)
        SelectPlayerButton(profile->progress.player_index == 1);
    SetUpToolbarAndCrucible(profile);
    CreatePlayScreenEffects();
    LoadGlobalObjectCounters(kGlobalObjectCountersFile);
    ApplyPlayerLook();
    ControllerUi().BuildGameList();
    if (ISceneEditorHost* editorHost = GetSceneEditorHost()) {
        sceneEditor = std::make_unique<CSceneEditor>(editorHost);
        sceneEditor->Init();
    }
}

void CGameController::LoadPlayScreenResources() {
    if (rightMenu) {
        BindHintButton();
        if (scaleParticle == -1)
            scaleParticle = g_particleManager.CreateEmitter(g_GameParams.scale_particle.c_str());
        // The play screen starts with its hint animation counted as run out: the hint button is not held
        // back by it.
        hintAnimFinished = true;
    }
    // The render target of scene switches, made once; the counters' target when the list declares it.
    if (!switchTarget) {
        switchTarget = g_RenderTargetList.FindTarget(kSwitchTargetName);
        if (!switchTarget && g_RenderTargetList.CreateTarget(kSwitchTargetName, 1024, 1024))
            switchTarget = g_RenderTargetList.FindTarget(kSwitchTargetName);
    }
    counterTarget = g_RenderTargetList.FindTarget("StandartCounter");
    if (counterTarget && counterTarget->sprite)
        counterTarget->sprite->quad.blend = 2;
    if (g_pResourceManager) {
        spriteSkipBack = g_pResourceManager->GetSprite("spt_back_skip_btn");
        spriteSkipLine = g_pResourceManager->GetSprite("spt_line_skip_btn");
        spriteTimeGreen = g_pResourceManager->GetSprite("spt_time_green");
        spriteTimeYellow = g_pResourceManager->GetSprite("spt_time_yellow");
        spriteTimeOver = g_pResourceManager->GetSprite("spt_time_over");
        spriteHintGray = g_pResourceManager->GetSprite("spt_hint_gray");
        spriteHintGreen = g_pResourceManager->GetSprite("spt_hint_green");
        spriteHintText = g_pResourceManager->GetSprite("spt_hint_text");
    }
    g_worldObjectManager.LoadInstruments();
    bubbleSprites.clear();
    if (g_pResourceManager)
        for (const std::string& name : g_GameParams.Bubbles)
            if (qelSprite* sprite = g_pResourceManager->GetSprite(name.c_str()))
                bubbleSprites.push_back(sprite);
    if (EngineRef qel; qel)
        idleTimer = qel->Random_NextFloat(0.0f, 1.0f);
}

void CGameController::ChooseHintAnimation(const TProfile* profile) {
    // The hint button's animation by difficulty; the hard and custom difficulties keep the one they have.
    if (!profile || (profile->settings.difficulty != 0 && profile->settings.difficulty != 1))
        return;
    if (g_PlayState.hintAnimation != -1)
        g_AnimationManager.DeleteAnimation(&g_PlayState.hintAnimation, true);
    g_PlayState.hintAnimation = g_AnimationManager.CreateAnimation(
        profile->settings.difficulty == 0 ? "hint_anim" : "hint_anim_norm");
}

const TLocationSequenceEntry* CGameController::ChooseLocationEntry(const TProfile* profile, bool* savedGame) {
    // Only a name of the location sequence is loaded: the profile's name is outside data.
    const TLocationSequenceEntry* entry = nullptr;
    if (!g_PlayState.pendingLocationName.empty())
        entry = g_LocationSequence.Find(g_PlayState.pendingLocationName);
    else if (*savedGame && profile) {
        entry = g_LocationSequence.Find(profile->progress.location_name);
        // A saved game of a location this game does not have holds progress of other sub-locations and
        // games: it is not resumed in the first location; that location starts afresh instead.
        if (!entry && g_LocationSequence.First()) {
            ControllerLog("The saved game names the location \"%s\", which is not in the sequence; the "
                          "first location starts afresh\n",
                          profile->progress.location_name.c_str());
            ShowPlayerNotice("The saved game could not be resumed; a new game starts.");
            *savedGame = false;
        }
    }
    if (!entry)
        entry = g_LocationSequence.First();
    return entry;
}

void CGameController::StartLocationProgress(TProfile& profile) {
    for (int player = 0; player < 2; ++player) {
        TInventoryState& inventory = profile.progress.GetInventoryState(player);
        if (const TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(player))
            inventory.remaining_time = block->game_time;
    }
    profile.progress.location_name = g_PlayState.currentLocation.TechName;
    profile.progress.sub_location_states.clear();
    profile.SaveGame();
}

void CGameController::SetUpToolbarAndCrucible(const TProfile* profile) {
    // The toolbar panel asks about the play through the game-screen services; its inventory starts closed.
    if (CToolbarPanel* toolbar = GetToolbarPanel()) {
        toolbar->SetController(g_GameScreenServices);
        toolbar->MoveChildToSecondPos(TOOLBAR_INVENTORY, true);
    }
    // The crucible, when the play screen offers its button and description; it is in play once the player
    // has been handed it (a scene object's "CreateTiegel"), and stays off until then.
    if (CTiegel::Create()) {
        const bool made = profile && profile->progress.crucible_made;
        CTiegel::GetInstance()->SetActive(made);
        CTiegel::GetInstance()->SetHighlight(made);
    }
}

void CGameController::CreatePlayScreenEffects() {
    // The play screen's effects and animations, each only when its game parameter names one.
    if (notepadParticle == -1)
        notepadParticle = g_particleManager.CreateEmitter(g_GameParams.add_to_notebook_particle.c_str());
    if (menuParticle == -1) {
        menuParticle = g_particleManager.CreateEmitter(g_GameParams.particle_menu.c_str());
        g_particleManager.StartEmitter(menuParticle);
    }
    if (hintReadyParticle == -1) {
        hintReadyParticle = g_particleManager.CreateEmitter(g_GameParams.particle_get_hint_active.c_str());
        g_particleManager.StartEmitter(hintReadyParticle);
    }
    if (hintChargingParticle == -1)
        hintChargingParticle =
            g_particleManager.CreateEmitter(g_GameParams.particle_get_hint_no_active.c_str());
    if (!cursorTrail) {
        cursorTrail = std::make_unique<CCursorTrail>();
        cursorTrail->CreateTemplate();
    }
    // The flashes of a page coming in are made when the first page comes (FlashNotepadButton): making an
    // animation draws its pause from the game's random numbers, and a play screen that never gets a page
    // then deals its boards as it would without them.
    const std::pair<const std::string*, int*> animations[] = {
        {&g_GameParams.anim_notebook_open, &notepad.animOpen},
        {&g_GameParams.anim_notebook_close, &notepad.animClose}};
    const int kinds[] = {CNotepadButton::KindOpen, CNotepadButton::KindClose};
    for (size_t i = 0; i < std::size(animations); ++i)
        if (!animations[i].first->empty() && *animations[i].second == -1) {
            *animations[i].second = g_AnimationManager.CreateAnimation(animations[i].first->c_str());
            notepad.animKind = kinds[i];
        }
}

void CGameController::WireWidgets() {
    // The controller's own fade reaching black runs the pending end action.
    g_GuiEventRegistry.Register(CBlackBlender::kEventChannel, CBlackBlender::kEventBlack, this, this,
                                &OnFadeBlack);
    CBaseGui* menu = rightMenu;
    Bind<&OnPauseButton>(Child(menu, "ButtonPause"), GUI_EVENT_CLICK, this);
    Bind<&OnMenuButton>(Child(menu, "ButtonMenu"), GUI_EVENT_CLICK, this);
    Bind<&OnSkip>(Child(menu, "ButtonSkip"), GUI_EVENT_CLICK, this);
    Bind<&OnGlobalMap>(Child(menu, "ButtonGlobalMap"), GUI_EVENT_CLICK, this);
    // The Map button answers in every room, also while a tutorial step waits for something else: in an
    // unfinished room it only tells the player why the room stays, which leaves the step as it was.
    if (CBaseGui* map = Child(menu, "ButtonGlobalMap"))
        map->tutorialIgnore = true;
    // Pause answers while a tutorial step waits too: it holds the room and lets it go again, and leaves the
    // step as it was (held back, it looked enabled and did nothing).
    if (CBaseGui* pause = Child(menu, "ButtonPause"))
        pause->tutorialIgnore = true;
    Bind<&OnHelperGameButton>(Child(menu, "ButtonSwitchToHelperGame"), GUI_EVENT_CLICK, this);
    Bind<&OnHelperGameButton>(Child(menu, "ButtonSwitchToHelperMatch3"), GUI_EVENT_CLICK, this);
    Bind<&OnHiddenGameButton>(Child(menu, "ButtonSwitchToHiddenGame"), GUI_EVENT_CLICK, this);
    // The player buttons keep the active player's checked: a press on it is no switch. They show once a game
    // of a place where both players play starts.
    for (const char* name : {"ButtonPlayer1", "ButtonPlayer2"})
        if (auto* button = dynamic_cast<CCheckBox*>(Child(menu, name)))
            button->SetKeepChecked(true);
    ShowPlayerButtons();
    Bind<&OnPlayer1Button>(Child(menu, "ButtonPlayer1"), GUI_EVENT_CLICK, this);
    Bind<&OnPlayer2Button>(Child(menu, "ButtonPlayer2"), GUI_EVENT_CLICK, this);
    Bind<&OnExtrasMapClosed>(Widget("global_map_dialog_locations"), GUI_EVENT_DIALOG_CANCEL, this);
    CBaseGui* splash = Widget("exit_splash");
    Bind<&OnSplashOk>(splash, GUI_EVENT_DIALOG_OK, this);
    Bind<&OnSplashCancel>(splash, GUI_EVENT_DIALOG_CANCEL, this);
    Bind<&OnReplay>(Child(splash, "button_replay"), GUI_EVENT_CLICK, this);
    // The bonus button of the level-end splash answers nothing of its own.
    Bind<&Nothing>(Child(splash, "button_bonus"), GUI_EVENT_CLICK, this);
    Bind<&OnStageDialog>(Widget("dialog_dialogs"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnStageDialog>(Widget("dialog_dialogs"), GUI_EVENT_DIALOG_CANCEL, this);
    Bind<&OnComics>(Widget("comics_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnComics>(Widget("comics_dialog"), GUI_EVENT_DIALOG_CANCEL, this);
    // The menu dialogs are drawn over everything else of the play screen.
    for (const char* name : {"exit_dialog", "menu_dialog", "return_to_menu_confirm_dialog", "setting_dialog"})
        if (CBaseGui* dialog = Widget(name))
            dialog->SetTopDrawPass(true);
    Bind<&OnHelp>(Widget("help_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnHelp>(Widget("help_dialog"), GUI_EVENT_DIALOG_CANCEL, this);
    Bind<&OnMapChosenDialog>(Widget("global_map_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnMapCancelled>(Widget("global_map_dialog"), GUI_EVENT_DIALOG_CANCEL, this);
    Bind<&OnReturnToMenuConfirmed>(Widget("return_to_menu_confirm_dialog"), GUI_EVENT_DIALOG_OK, this);
    Bind<&OnExitConfirmed>(Widget("exit_dialog"), GUI_EVENT_DIALOG_OK, this);
    WireControllerCallbacks(*this);
}
