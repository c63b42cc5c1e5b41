// The play screen's remaining button and dialog callbacks: their wiring, the menu and its dialogs, the
// toolbar buttons that reach the running game, the after-level pick-up and the hint button.
#include "controller/controller_callbacks.h"

#include "controller/adventure_game.h"
#include "controller/controller_callbacks_gui.h"
#include "controller/controller_host.h"
#include "controller/game_controller.h"
#include "controller/hint_behavior_manager.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "editor/scene_editor.h"
#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/multi_element.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "support/shell_state.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"

// Connects the play screen's widgets to small handlers through the GUI event registry, and holds
// the larger operations those handlers share. WireControllerCallbacks registers a DispatchWidget
// instance for each widget it finds; it gets the widget as source and the controller as user data
// and hands both, typed again, to the handler. Handlers reach the running game through
// g_PlayState, open mini-game windows through g_MiniGameWindows and the shell through
// ControllerUi(). Going back to the main menu during play is normally deferred: the handler
// records a pending end action and starts the black fade. Difficulty copies, the owed hint
// animation and the click lock are kept in g_controllerCallbacks.
TControllerCallbackState g_controllerCallbacks;

namespace {

// Borrowed, not owned: nothing here deletes it. While it is null, ControllerUi() answers with the
// do-nothing defaults.
IControllerUiServices* g_uiServices = nullptr;

using WidgetHandler = void (*)(CGameController&, CBaseGui*);

// One registration: the widget as source, the controller as user data, a plain handler behind it.
template <WidgetHandler H> void DispatchWidget(void* source, void* userData) {
    // The casts are valid only because BindWidget registers exactly a CBaseGui* and a
    // CGameController*. Registering a pointer of another static type would break them, since a
    // void* must be cast back to the type it came from.
    H(*static_cast<CGameController*>(userData), static_cast<CBaseGui*>(source));
}

// A null widget is skipped, so a layout may leave out any of the widgets. The registry gets the
// controller's bare address, so the controller must stay alive for as long as these events can
// arrive.
template <WidgetHandler H> void BindWidget(CBaseGui* widget, int event, CGameController& controller) {
    if (widget)
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, event, widget, &controller, &DispatchWidget<H>);
}

// Does nothing without an engine, so callers need not check for one.
void PauseTimer(bool pause) {
    EngineRef qel;
    if (!qel)
        return;
    if (pause)
        qel->Timer_Pause(0);
    else
        qel->Timer_Resume(0);
}

// Closes "hint_obj_dialog" when present, then opens the named dialog when it exists.
void OpenOverObjectHint(const char* name) {
    // The named dialog is looked up first: when it is missing, an open hint dialog is left as it
    // is.
    CXDialog* dialog = ctlgui::Dialog(name);
    if (!dialog)
        return;
    ctlgui::CloseDialog("hint_obj_dialog", true);
    dialog->Open();
}

// Handlers, one per table row.
void OnMapButton(CGameController&, CBaseGui*) {
    ctlgui::OpenDialog("laboratory_dialog");
}
void OnNotepadButton(CGameController& c, CBaseGui*) {
    c.OpenNotepad();
}
void OnStrategyGuide(CGameController&, CBaseGui*) {
    OpenOverObjectHint("strategy_guide");
}
void OnMapLevels(CGameController&, CBaseGui*) {
    OpenOverObjectHint("map_levels_dialog");
}
void OnCrucibleButton(CGameController&, CBaseGui*) {
    if (CTiegel::GetInstance())
        CTiegel::UpdateReadyState(nullptr, nullptr);
}
void OnGlobalObjectButton(CGameController&, CBaseGui*) {
    ControllerUi().StartDialogs("glob_obj_dlg");
}
void OnShopButton(CGameController&, CBaseGui*) {
    ControllerUi().StartDialogs("shop_dialog");
}
void OnShopCancelled(CGameController& c, CBaseGui*) {
    // The same end action as in ReturnToMenu: cancelling the shop leaves the play by the same
    // pending action and fade, but without the screenshot request or the menu music.
    g_PlayState.pendingEndAction = 1;
    c.CBlackBlender::Start(false, false, false, nullptr);
}
void OnRotateLeft(CGameController&, CBaseGui*) {
    // No separate check for a running game is needed: ToolbarActionsOf gives null both for no game
    // and for a game without toolbar actions.
    if (IToolbarGameActions* game = ToolbarActionsOf(g_PlayState.currentGame))
        game->RotateField(true);
}
void OnRotateRight(CGameController&, CBaseGui*) {
    if (IToolbarGameActions* game = ToolbarActionsOf(g_PlayState.currentGame))
        game->RotateField(false);
}
void OnShowMoveLocation(CGameController&, CBaseGui*) {
    if (IToolbarGameActions* game = ToolbarActionsOf(g_PlayState.currentGame))
        game->ShowMoveLocations();
}
void OnTemplateButton(CGameController&, CBaseGui*) {
    UseTemplate();
}
void OnRestartCancelled(CGameController&, CBaseGui*) {
    // The restart hangs on the splash's cancel event; no OK event of that dialog is bound here.
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->Restart();
}
void OnPickUpOk(CGameController&, CBaseGui*) {
    // Closed by a click outside it: the lock must not outlive the pick-up, or the scene stays deaf.
    g_controllerCallbacks.clickLocked = false;
    FinishLevelInventory();
}
void OnPickUpImage(CGameController&, CBaseGui*) {
    // The items are not sent flying from here; that is done by OnPickUpOk, which answers the
    // dialog's OK event. Both handlers release the click lock, so the scene hears clicks again
    // whichever of them runs.
    ctlgui::CloseDialog("Get_Object_After_Level", true);
    g_controllerCallbacks.clickLocked = false;
}
void OnCloseWindowButton(CGameController&, CBaseGui*) {
    g_MiniGameWindows.RequestWindowClose();
}
void OnSkipWindowButton(CGameController&, CBaseGui*) {
    g_MiniGameWindows.OnSkipWindowButton();
}
void OnSkipConfirmed(CGameController&, CBaseGui*) {
    g_MiniGameWindows.OnSkipConfirmed();
}
void OnHintClicked(CGameController& c, CBaseGui*) {
    OnHintButton(c);
}
void OnBalloonButton(CGameController&, CBaseGui* source) {
    // One handler serves all four balloon buttons; the widget's name tells them apart, so renaming
    // a button in the layout changes what arrives here.
    g_HintBehaviorManager.OnBalloonButton(source->name);
}
void OnMenuSettings(CGameController&, CBaseGui*) {
    // The menu closes before the settings open. Where the dialogs pause the play, the closed event
    // resumes the timer and the opened event pauses it again; in the other order the timer could
    // run on behind the settings.
    ctlgui::CloseDialog("menu_dialog", true);
    ctlgui::OpenDialog("setting_dialog");
}
void OnMenuResume(CGameController&, CBaseGui*) {
    ctlgui::CloseDialog("menu_dialog", true);
}
void OnMenuLevel(CGameController&, CBaseGui*) {
    OpenDifficultyOffer();
}
void OnMenuExit(CGameController&, CBaseGui*) {
    ctlgui::CloseDialog("menu_dialog", true);
    auto* exit = dynamic_cast<CXDialog*>(ctlgui::CurrentLayerWidget("exit_dialog"));
    // An exit dialog that is already enabled is not opened a second time. A missing widget, or one
    // that is not a dialog, gives null and is ignored.
    if (exit && !exit->enabled)
        exit->Open();
}
void OnMenuScenes(CGameController&, CBaseGui*) {
    ctlgui::CloseDialog("menu_dialog", true);
    ControllerUi().ToggleSceneDebug();
}
void OnMenuActive(CGameController&, CBaseGui*) {
    ctlgui::CloseDialog("menu_dialog", true);
    g_worldDebugHighlight = !g_worldDebugHighlight;
}
void OnMenuNextLocation(CGameController& c, CBaseGui*) {
    ctlgui::CloseDialog("menu_dialog", true);
    // Unlike ReturnToMenu this starts no fade: the controller's state is switched directly, with
    // the end action recorded beforehand.
    g_PlayState.pendingEndAction = 4;
    c.state = StateNextLocation;
}
void OnMenuToMainMenu(CGameController& c, CBaseGui*) {
    AskReturnToMenu(c);
}
void OnEasy(CGameController&, CBaseGui* source) {
    // The numbers follow TControllerCallbackState::difficulty: 0 easy, 1 normal, 2 hard. Custom,
    // which is 3 there, goes through a handler of its own.
    OnDifficultyButton(0, source);
}
void OnNormal(CGameController&, CBaseGui* source) {
    OnDifficultyButton(1, source);
}
void OnHard(CGameController&, CBaseGui* source) {
    OnDifficultyButton(2, source);
}
void OnCustom(CGameController&, CBaseGui* source) {
    OnCustomDifficultyButton(source);
}
void OnOfferOk(CGameController&, CBaseGui*) {
    OnDifficultyOk();
}
void OnCustomDialogOk(CGameController&, CBaseGui*) {
    OnCustomDifficultyDialogOk();
}
// The scene editor is made after the wiring: it is looked up when the event comes.
void OnEditorSave(CGameController& c, CBaseGui*) {
    if (c.sceneEditor)
        c.sceneEditor->OnSaveDialogOk();
}
void OnEditorCancel(CGameController& c, CBaseGui*) {
    if (c.sceneEditor)
        c.sceneEditor->OnSaveDialogCancel();
}
void OnEditorRowChosen(CGameController& c, CBaseGui*) {
    if (c.sceneEditor)
        c.sceneEditor->OnListChoice();
}
void OnMenuDialogOpened(CGameController&, CBaseGui*) {
    PauseTimer(true);
}
void OnMenuDialogClosed(CGameController&, CBaseGui*) {
    PauseTimer(false);
}

// The profile's difficulty values into the working copies.
void TakeProfileDifficulty() {
    // Without a current profile the working copies keep what they had: the defaults at first,
    // later the values of an earlier wiring.
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    const TProfileSettings& s = profile->settings;
    TControllerCallbackState& st = g_controllerCallbacks;
    st.difficulty = s.difficulty;
    st.custom.tutorial = s.tutorial;
    st.custom.activeTaskIndication = s.active_task_indication;
    st.custom.sparklesOnActiveAreas = s.sparkles_on_active_areas;
    st.custom.sparklesOnHiddenObjects = s.sparkles_on_hidden_objects;
    st.custom.hintButton = s.hint_button;
    // Passing through int drops any fraction: 45.7 seconds would be kept as 45.0. The skip
    // recharge below is treated the same way.
    st.custom.hintSeconds = static_cast<float>(static_cast<int>(s.hint_recharge));
    st.custom.skipButton = s.skip_puzzle_button;
    st.custom.skipSeconds = static_cast<float>(static_cast<int>(s.skip_recharge));
}

} // namespace

// Null is accepted and brings the defaults back. The caller keeps ownership and must clear the
// pointer before destroying the object.
void SetControllerUiServices(IControllerUiServices* services) {
    g_uiServices = services;
}

IControllerUiServices& ControllerUi() {
    // The interface's own virtual methods are the harmless answers, so a plain instance of it
    // serves as the fallback. Fetch the reference anew for each use, as SetControllerUiServices
    // can change which object it names.
    static IControllerUiServices none;
    return g_uiServices ? *g_uiServices : none;
}

IToolbarGameActions* ToolbarActionsOf(IAdventureGame* game) {
    // A cast sideways between two unrelated interfaces, which works only when the game's class
    // derives from both. A null game also gives null.
    return dynamic_cast<IToolbarGameActions*>(game);
}

// Widgets are looked up once and bound by address, so widgets loaded later are not covered by an
// earlier call.
void WireControllerCallbacks(CGameController& c) {
    TakeProfileDifficulty();

    CBaseGui* menu = ctlgui::Widget("right_menu");
    using ctlgui::Child;
    using ctlgui::Widget;
    BindWidget<&OnMapButton>(Child(menu, "ButtonMap"), GUI_EVENT_CLICK, c);
    BindWidget<&OnNotepadButton>(Child(menu, "NotepadBtn"), GUI_EVENT_CLICK, c);
    BindWidget<&OnNotepadButton>(Child(menu, "NotepadBtnReading"), GUI_EVENT_CLICK, c);
    BindWidget<&OnStrategyGuide>(Child(menu, "StrategyGuide"), GUI_EVENT_CLICK, c);
    BindWidget<&OnMapLevels>(Child(menu, "MapLevelsBtn"), GUI_EVENT_CLICK, c);
    BindWidget<&OnCrucibleButton>(Child(menu, "TiegelButton"), GUI_EVENT_CLICK, c);

    BindWidget<&OnGlobalObjectButton>(Widget("global_obj_btn"), GUI_EVENT_CLICK, c);
    BindWidget<&OnShopButton>(Widget("shop_btn"), GUI_EVENT_CLICK, c);
    BindWidget<&OnShopCancelled>(Widget("shop_dialog"), GUI_EVENT_DIALOG_CANCEL, c);
    BindWidget<&OnRotateLeft>(Widget("left_rotate_btn"), GUI_EVENT_CLICK, c);
    BindWidget<&OnRotateRight>(Widget("right_rotate_btn"), GUI_EVENT_CLICK, c);
    BindWidget<&OnShowMoveLocation>(Widget("ShowMoveLocation"), GUI_EVENT_CLICK, c);
    BindWidget<&OnTemplateButton>(Widget("template_btn"), GUI_EVENT_CLICK, c);
    BindWidget<&OnRestartCancelled>(Widget("restart_splash"), GUI_EVENT_DIALOG_CANCEL, c);

    CBaseGui* pickUp = Widget("Get_Object_After_Level");
    BindWidget<&OnPickUpOk>(pickUp, GUI_EVENT_DIALOG_OK, c);
    // The picture answers to a release, not a click. With the mask test on, the per-pixel release
    // event is used; otherwise the one for the whole rectangle.
    const int imageEvent = g_GameParams.object_pickup_dialog_mask_test ? GUI_EVENT_RELEASED_ON_PIXEL
                                                                       : GUI_EVENT_RELEASED_IN_RECT;
    BindWidget<&OnPickUpImage>(Child(pickUp, "MainImage"), imageEvent, c);

    BindWidget<&OnCloseWindowButton>(Widget("CloseMiniWindowBtn"), GUI_EVENT_CLICK, c);
    BindWidget<&OnSkipWindowButton>(Widget("SkipMiniWindowBtn"), GUI_EVENT_CLICK, c);
    BindWidget<&OnSkipConfirmed>(Widget("skip_minigame_confirm_dialog"), GUI_EVENT_DIALOG_OK, c);
    BindWidget<&OnHintClicked>(GetHintButton(), GUI_EVENT_CLICK, c);
    CBaseGui* balloon = Widget("hint_splash");
    for (const char* name : {"button_ok", "button_yes", "button_no", "button_skip"})
        BindWidget<&OnBalloonButton>(Child(balloon, name), GUI_EVENT_CLICK, c);

    CBaseGui* menuDialog = Widget("menu_dialog");
    BindWidget<&OnMenuSettings>(Child(menuDialog, "button_settings"), GUI_EVENT_CLICK, c);
    BindWidget<&OnMenuResume>(Child(menuDialog, "button_resume"), GUI_EVENT_CLICK, c);
    BindWidget<&OnMenuLevel>(Child(menuDialog, "button_level"), GUI_EVENT_CLICK, c);
    // The settings dialog's button leads to the same difficulty offer as the menu's own.
    BindWidget<&OnMenuLevel>(Child(Widget("setting_dialog"), "button_play_mode"), GUI_EVENT_CLICK, c);
    BindWidget<&OnMenuExit>(Child(menuDialog, "button_exit"), GUI_EVENT_CLICK, c);
    BindWidget<&OnMenuScenes>(Child(menuDialog, "button_scenes"), GUI_EVENT_CLICK, c);
    BindWidget<&OnMenuActive>(Child(menuDialog, "button_active"), GUI_EVENT_CLICK, c);
    BindWidget<&OnMenuNextLocation>(Child(menuDialog, "button_next_location"), GUI_EVENT_CLICK, c);
    BindWidget<&OnMenuToMainMenu>(Child(menuDialog, "button_menu"), GUI_EVENT_CLICK, c);
    BindWidget<&OnMenuToMainMenu>(Child(Widget("global_map_dialog_locations"), "button_menu"),
                                  GUI_EVENT_CLICK, c);

    CBaseGui* offer = Widget("offer_dialog");
    if (offer)
        offer->SetTopDrawPass(true);
    BindWidget<&OnEasy>(Child(offer, "button_easy"), GUI_EVENT_CLICK, c);
    BindWidget<&OnNormal>(Child(offer, "button_norm"), GUI_EVENT_CLICK, c);
    BindWidget<&OnHard>(Child(offer, "button_hard"), GUI_EVENT_CLICK, c);
    BindWidget<&OnCustom>(Child(offer, "button_custom_difficulty"), GUI_EVENT_CLICK, c);
    BindWidget<&OnOfferOk>(Child(offer, "button_ok"), GUI_EVENT_CLICK, c);
    BindWidget<&OnCustomDialogOk>(Widget("CustomDifficlutyDialog"), GUI_EVENT_DIALOG_OK, c);

    BindWidget<&OnEditorSave>(Widget("save_scene_dialog"), GUI_EVENT_DIALOG_OK, c);
    BindWidget<&OnEditorCancel>(Widget("save_scene_dialog"), GUI_EVENT_DIALOG_CANCEL, c);
    BindWidget<&OnEditorRowChosen>(Widget("list_comp"), GUI_EVENT_ROW_CHOSEN, c);

    // With the option off neither event is bound, and these dialogs leave the timer alone. With it
    // on, each opening needs its closed event, or a call of EndMenuPause, for the play's time to
    // go on.
    if (g_GameParams.pause_game_on_menu) {
        for (CBaseGui* dialog :
             {ctlgui::CurrentLayerWidget("exit_dialog"), ctlgui::CurrentLayerWidget("menu_dialog"),
              ctlgui::CurrentLayerWidget("setting_dialog"), offer}) {
            BindWidget<&OnMenuDialogOpened>(dialog, GUI_EVENT_DIALOG_OPENED, c);
            BindWidget<&OnMenuDialogClosed>(dialog, GUI_EVENT_DIALOG_CLOSED, c);
        }
    }
}

void EndMenuPause() {
    // Resumes without checking the pause option or whether a dialog was open.
    PauseTimer(false);
}

void OpenMenu() {
    // Without a "menu_dialog" there is no in-game menu, and the button goes straight to the main
    // menu scene, with neither the question nor the fade of the other way out.
    if (CXDialog* menu = ctlgui::Dialog("menu_dialog")) {
        menu->SetDrawOrder(100);
        menu->Open();
        g_SoundManager.PauseNextMusic();
        return;
    }
    g_SoundManager.PlaySound("menu_btn_press", false);
    if (IControllerHost* host = GetControllerHost())
        host->ChangeScene(kSceneMainMenu, false);
}

void AskReturnToMenu(CGameController& c) {
    CXDialog* confirm = ctlgui::Dialog("return_to_menu_confirm_dialog");
    // The question is asked only when the option is set and the dialog exists; this call then does
    // not leave the play itself. If the question is already visible, a repeated press changes
    // nothing.
    if (g_GameParams.ios_test && confirm) {
        if (!confirm->visible)
            confirm->Open();
        return;
    }
    ReturnToMenu(c);
}

void ReturnToMenu(CGameController& c) {
    ctlgui::CloseDialog("menu_dialog", true);
    // The saved adventure's picture is the play as the player leaves it: the next frame, before the fade
    // darkens it (the game is saved once the fade is over, when the play is no longer on the screen).
    g_profileScreenshotRequest = true;
    if (CBaseGui* locations = ctlgui::Widget("global_map_dialog_locations"); locations && locations->visible)
        ctlgui::CloseDialog("global_map_dialog_locations", true);
    ControllerUi().RequestMenuMusic();
    g_PlayState.mapWaitsForChoice = true;
    // Only recorded here: the play is still on the screen while the fade started below runs.
    g_PlayState.pendingEndAction = 1;
    c.CBlackBlender::Start(false, false, false, nullptr);
    ControllerUi().SetRenderOverlay(255);
}

void FinishLevelInventory() {
    CBaseGui* dialog = ctlgui::Widget("Get_Object_After_Level");
    CBaseGui* image = ctlgui::Child(dialog, "MainImage");
    // All four are needed: the dialog for the starting point, the game and its record for the
    // items. If any is missing, nothing is flown or rebuilt.
    if (!dialog || !image || !g_PlayState.currentGame || !g_PlayState.currentGameDesc)
        return;
    const TInventoryFinish& finish = g_PlayState.currentGameDesc->inventory_finish;
    // With nothing to fly, the inventory widget is only rebuilt from its items.
    if (finish.list.empty()) {
        if (auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget()))
            inventory->RebuildItems();
        return;
    }
    IToolbarGameActions* game = ToolbarActionsOf(g_PlayState.currentGame);
    // The picture's place on the screen: the dialog's place plus the place the pick-up gave the picture in
    // it. A click on the picture closes the dialog while the dialog's children are being updated, when their
    // positions are moved to the screen for the update: read then, the picture's own position would count
    // the dialog's place twice.
    const qelVector from = dialog->position + qelVector(finish.delta_obj.x, finish.delta_obj.y);
    // Every item starts from the same point. With the dialog at (200, 150) and delta_obj (40, 30)
    // that is (240, 180); adding the dialog's place to the picture's already moved position would
    // give (440, 330). Names without a world-object description are skipped, and a game without
    // toolbar actions gets no items.
    for (const std::string& name : finish.list)
        if (g_worldObjectManager.GetDescByType(name.c_str()) && game)
            game->FlyObjectToInventory(name, from);
}

void UseTemplate() {
    // An open mini-game window comes before the main game: the first open sub-game with a live
    // game takes the request.
    if (g_PlayState.currentGameDesc) {
        for (const auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc)) {
            (void)record;
            if (IAdventureGame* live = g_MiniGameWindows.LiveGame(n)) {
                if (IToolbarGameActions* game = ToolbarActionsOf(live))
                    game->UseTemplate();
                // Returns even if that live game has no toolbar actions, so the press never falls
                // through to the game behind the window.
                return;
            }
        }
    }
    if (IToolbarGameActions* game = ToolbarActionsOf(g_PlayState.currentGame))
        game->UseTemplate();
}

void ShowHintText(const std::string& text) {
    CXDialog* dialog = ctlgui::Dialog("hint_obj_dialog");
    // The text is not shown as such: it is handed on as the name of a description file, loaded
    // before the dialog opens. An empty name means there is no hint, and nothing opens.
    if (!dialog || text.empty())
        return;
    ControllerUi().LoadHintObjectDescription(text);
    dialog->Open();
}

void OnHintButton(CGameController& c) {
    // While the tutorial balloon is visible the press is ignored entirely, so the charge is not
    // spent.
    if (CBaseGui* splash = ctlgui::Widget("hint_splash"); splash && splash->visible)
        return;
    // The charge restarts before a target is chosen, so it is used up even when no game or text
    // answers the press.
    g_PlayState.hintChargeTimer = 0.0f;
    g_particleManager.StopEmitter(c.hintReadyParticle, false);
    g_particleManager.StartEmitter(c.hintChargingParticle);

    // The running game is the default target; the first open sub-game with a live game replaces
    // it, and the search stops there.
    IAdventureGame* target = g_PlayState.currentGame;
    if (g_PlayState.currentGameDesc) {
        for (const auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc)) {
            IAdventureGame* live = g_MiniGameWindows.LiveGame(n);
            if (!live)
                continue;
            target = live;
            const int type = record ? record->game_type : 0;
            // Types 19 and 29 get their hint from the game even when they use the mini-window
            // background. For example, type 7 on that background shows its record's hint text and
            // clears the target, while type 19 keeps the live game as target. A missing record
            // counts as type 0 with an empty text, so on that background nothing is shown.
            if (type != 19 && type != 29 && g_MiniGameWindows.Host().UsesMiniWindowBackground(live)) {
                ShowHintText(record ? record->hint_dialog.str() : std::string());
                target = nullptr;
            }
            break;
        }
    }
    // A target cleared above gives null here, so a hint shown as text does not also reach the
    // game.
    if (IToolbarGameActions* game = ToolbarActionsOf(target))
        game->UpdateHintButtons();

    // Looping is switched off and the animation rewound before it plays, so it runs once from its
    // start. Clearing the flag keeps later hints from replaying it until the flag is set again.
    if (g_controllerCallbacks.hintAnimPending) {
        g_AnimationManager.SetAnimationLoop(g_PlayState.hintAnimation, false);
        g_AnimationManager.RewindAnimation(g_PlayState.hintAnimation);
        g_AnimationManager.PlayAnimation(g_PlayState.hintAnimation);
        g_controllerCallbacks.hintAnimPending = false;
    }
    g_SoundManager.PlaySound("get_hint", false);
}
