// The controller's adapters of the window, tutorial and notepad services over the play screen's widgets,
// the current profile, the engine's input and the running game.
#include "controller/controller_adapters.h"

#include "controller/adventure_game.h"
#include "controller/circles.h"
#include "controller/controller_callbacks.h"
#include "controller/controller_host.h"
#include "controller/controller_log.h"
#include "controller/game_controller.h"
#include "controller/game_factory.h"
#include "controller/game_lookup.h"
#include "controller/play_state.h"
#include "engine/engine_ref.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "media/sound_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/locations.h"
#include "schemas/scene_layout.h"
#include "support/localization.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/sprite_cache.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

namespace {

// Connects the mini-game windows, the tutorial, the notepad button and the preloader to the play
// screen's widgets, the current profile, the world objects and the running game. Requests come in
// by widget name, game number or object type, are resolved at the moment of the call and are then
// passed on. Widgets, profile and running game may be absent, so a query then gives a fallback
// answer and a change is mostly dropped without notice. The scene layout reader and the scene
// editor host are installed from outside through setters, and layouts cannot be read until the
// reader is set.
ISceneEditorHost* g_sceneEditorHost = nullptr;
SceneLayoutReader g_sceneLayoutReader = nullptr;

// Asked afresh on each use and not kept, so a change of profile takes effect at the next call. The
// result can be null.
TProfile* Profile() {
    return g_ProfileManager.GetCurrentProfile();
}

// The saved state of the current sub-location in the profile, or null.
TSavedGameState* SubLocationState() {
    TProfile* profile = Profile();
    return profile ? profile->progress.FindGameState(g_PlayState.currentSubLocationN) : nullptr;
}

// Points into the profile's own inventory for the current player, so changes made through it go
// straight into the profile. Null without a profile.
TInventoryItemList* Inventory() {
    TProfile* profile = Profile();
    return profile ? &profile->progress.GetInventoryState(g_PlayState.currentPlayer).items : nullptr;
}

// Null when the widget is missing and also when the widget of that name is of another class, so
// callers need only one check.
CToolbarPanel* Toolbar() {
    return dynamic_cast<CToolbarPanel*>(FindPlayWidget("toolbar_panel"));
}

// Accepts null, which lets callers pass the result of a widget search on unchecked.
void SetShown(CBaseGui* widget, bool enabled, bool visible) {
    if (!widget)
        return;
    widget->SetEnabled(enabled);
    widget->SetVisible(visible);
}

} // namespace

CBaseGui* FindPlayWidget(const char* name) {
    return g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name);
}

CBaseGui* FindRightMenuChild(const char* name) {
    CBaseGui* menu = FindPlayWidget("right_menu");
    return menu ? menu->FindChild(name) : nullptr;
}

// The adventure layer is searched first, so a widget found there hides a child of the right menu
// with the same name.
CBaseGui* FindPlayOrMenuWidget(const char* name) {
    if (CBaseGui* widget = FindPlayWidget(name))
        return widget;
    return FindRightMenuChild(name);
}

void SetSceneLayoutReader(SceneLayoutReader reader) {
    g_sceneLayoutReader = reader;
}

// False has two causes that the caller cannot tell apart: no reader is installed, or the reader
// could not read this record.
bool ReadSceneLayout(const TGame& record, THOScene& layout) {
    return g_sceneLayoutReader && g_sceneLayoutReader(record, layout);
}

void SetSceneEditorHost(ISceneEditorHost* host) {
    g_sceneEditorHost = host;
}

ISceneEditorHost* GetSceneEditorHost() {
    return g_sceneEditorHost;
}

// ---- mini-game windows ----

std::unique_ptr<IAdventureGame> CControllerWindowHost::CreateGame(int type) {
    // The leading colons are needed: without them the name would mean this method, which would
    // call itself without end.
    return ::CreateGame(type);
}

bool CControllerWindowHost::HasProfile() {
    return Profile() != nullptr;
}

int CControllerWindowHost::GetGameState(int n) {
    return c.GetGameStateInProfile(n);
}

void CControllerWindowHost::SetGameState(int n, int state) {
    // The progress value lives in the sub-location's saved state; without one there is nowhere to put it.
    if (TSavedGameState* saved = SubLocationState())
        saved->counters_a[n] = state;
}

void CControllerWindowHost::IncrementGameCounter(int n) {
    c.IncrementGameCounterInProfile(n);
}

// False means that there is no saved state, and both strings are then left untouched. With a
// state, a game that has no entry gets empty strings and the result is still true. The lookup uses
// find so that asking adds no empty entries to the saved maps.
bool CControllerWindowHost::GetWindowTexts(int n, std::string& first, std::string& second) {
    TSavedGameState* saved = SubLocationState();
    if (!saved)
        return false;
    auto a = saved->texts_by_game.find(n);
    auto b = saved->texts_after_progress_by_game.find(n);
    first = a != saved->texts_by_game.end() ? a->second : std::string();
    second = b != saved->texts_after_progress_by_game.end() ? b->second : std::string();
    return true;
}

void CControllerWindowHost::SetWindowTexts(int n, const std::string& first, const std::string& second) {
    if (TSavedGameState* saved = SubLocationState()) {
        saved->texts_by_game[n] = first;
        saved->texts_after_progress_by_game[n] = second;
    }
}

// Without a profile the skip button counts as switched on, unlike the tutorial option further
// down, which then counts as off.
bool CControllerWindowHost::SkipButtonOption() {
    TProfile* profile = Profile();
    return profile ? profile->settings.skip_puzzle_button : true;
}

bool CControllerWindowHost::IsHostRewarded(int hostN) {
    return c.rewardedHosts.count(hostN) != 0;
}

void CControllerWindowHost::SetHostRewarded(int hostN) {
    c.rewardedHosts.insert(hostN);
}

// On false, wait and charge keep the values the caller gave them, so defaults can be set
// beforehand.
bool CControllerWindowHost::GetWindowSkipValues(int n, int& wait, int& charge) {
    auto it = c.windowSkipValues.find(n);
    if (it == c.windowSkipValues.end())
        return false;
    wait = it->second.first;
    charge = it->second.second;
    return true;
}

// Stores the pair even while no game runs; only the copy into the running game is left out then.
void CControllerWindowHost::SetWindowSkipValues(int n, int wait, int charge) {
    c.windowSkipValues[n] = {wait, charge};
    // The running game keeps them for the saved state.
    if (!g_PlayState.currentGame)
        return;
    // The running game takes two separate tables, so the pairs are split and handed over whole.
    // Pairs 4: (30, 50) and 7: (10, 100) become waits 4: 30, 7: 10 and charges 4: 50, 7: 100.
    std::map<int, int> waits;
    std::map<int, int> charges;
    for (const auto& [game, values] : c.windowSkipValues) {
        waits[game] = values.first;
        charges[game] = values.second;
    }
    g_PlayState.currentGame->SetWindowSkipTables(waits, charges);
}

void CControllerWindowHost::OnSubGameFinished(int n) {
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->OnSubGameFinished(n);
}

void CControllerWindowHost::RefreshCurrentGame() {
    // A window that showed a won game's inside view emptied the search list; the room's rows come back
    // as its window closes.
    if (g_PlayState.currentGame) {
        g_PlayState.currentGame->RefreshWorldObjects();
        g_PlayState.currentGame->RefillSearchList();
    }
}

// A window's game does not bring its record along, so the record is found by comparing the live
// game of each open sub-game with the pointer. Nothing is handed over when none matches or when no
// game description is current.
void CControllerWindowHost::ApplyGameObjectLists(IAdventureGame* game) {
    if (!game || !g_PlayState.currentGameDesc)
        return;
    // Bound by reference, so the lists are emptied in the open sub-game's own record and a second
    // call finds nothing more to hand over.
    for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
        if (g_MiniGameWindows.LiveGame(n) == game) {
            c.ApplyGameObjectLists(game, record);
            return;
        }
}

// This check and the two after it search the adventure layer only, while SetWidget and
// EnableWidget also reach the children of the right menu.
bool CControllerWindowHost::WidgetExists(const char* name) {
    return FindPlayWidget(name) != nullptr;
}

bool CControllerWindowHost::IsWidgetEnabled(const char* name) {
    CBaseGui* widget = FindPlayWidget(name);
    return widget && widget->enabled;
}

bool CControllerWindowHost::IsWidgetVisible(const char* name) {
    CBaseGui* widget = FindPlayWidget(name);
    return widget && widget->visible;
}

// Enabled and visible are separate switches: a widget can stay in view and yet take no input.
void CControllerWindowHost::SetWidget(const char* name, bool enabled, bool visible) {
    SetShown(FindPlayOrMenuWidget(name), enabled, visible);
}

void CControllerWindowHost::EnableWidget(const char* name, bool enabled) {
    if (CBaseGui* widget = FindPlayOrMenuWidget(name))
        widget->SetEnabled(enabled);
}

void CControllerWindowHost::MoveWidget(const char* name, float x, float y) {
    if (CBaseGui* widget = FindPlayWidget(name))
        widget->SetPosition(x, y);
}

void CControllerWindowHost::SetWidgetAlpha(const char* name, int alpha) {
    if (CBaseGui* widget = FindPlayWidget(name))
        widget->SetAlpha(alpha);
}

// A missing widget, or one that is not a dialog, is ignored without a report.
void CControllerWindowHost::OpenDialog(const char* name) {
    if (auto* dialog = dynamic_cast<CXDialog*>(FindPlayWidget(name)))
        dialog->Open();
}

void CControllerWindowHost::PlaySound(const char* name) {
    g_SoundManager.PlaySound(name, false);
}

// The toolbar wants a different interface of the same game object, so this casts across from one
// base to the other. A null game, or one that does not implement that interface, reaches the
// toolbar as null.
void CControllerWindowHost::PrepareToolbar(IAdventureGame* game) {
    if (CToolbarPanel* toolbar = Toolbar())
        toolbar->SetupForGame(dynamic_cast<IToolbarGame*>(game));
}

void CControllerWindowHost::SwitchToolbarToInventory() {
    if (CToolbarPanel* toolbar = Toolbar())
        toolbar->SwitchToInventory(g_PlayState.currentGameDesc);
}

void CControllerWindowHost::ClearToolbarLists() {
    CToolbarPanel* toolbar = Toolbar();
    if (!toolbar)
        return;
    // The cast also filters out null, so a toolbar that has only one of the two lists is handled
    // without an extra check.
    for (CBaseGui* widget : {GetToolbarObjectList(), toolbar->FindChild("list_game2")})
        if (auto* list = dynamic_cast<CBaseListBox*>(widget))
            list->Clear();
}

void CControllerWindowHost::SetHintButtonMode(int mode) {
    ::SetHintButtonMode(mode);
}

void CControllerWindowHost::SetHintButtonVisible(bool visible) {
    ::SetHintButtonVisible(visible);
}

// Reads the shared play state, not the toolbar widget, so the answer does not depend on the panel
// being there.
bool CControllerWindowHost::IsToolbarLocked() {
    return g_PlayState.toolbarLocked;
}

void CControllerWindowHost::LoadTutorial(const TGame& record) {
    g_HintBehaviorManager.Load(record.hint_path_name.c_str(), record.hint_path_res.c_str());
}

void CControllerWindowHost::ShowLevelEndSplash() {
    c.ShowLevelEndSplash();
}

bool CControllerWindowHost::ShowDialogAfter(TGame* record) {
    return c.ShowDialogAfter(record);
}

void CControllerWindowHost::UpdateMoveLocationButton() {
    c.UpdateMoveLocationButton();
}

void CControllerWindowHost::ReportWindowFailure(const std::string& text) {
    // The text goes in as an argument and not as the format, so a percent sign in it is printed as
    // it stands.
    ControllerLog("%s", text.c_str());
    // The log entry is written first and does not need a host; without one the player sees no
    // message.
    if (IControllerHost* host = GetControllerHost())
        host->ShowError(text, "Error");
}

bool CControllerWindowHost::UsesMiniWindowBackground(IAdventureGame* game) {
    // A window game with a top or inside view draws the window's look except while that view is shown.
    const TGame* record = g_MiniGameWindows.RecordOfLiveGame(game);
    return ::UsesMiniWindowBackground(game, record, record ? GetGameState(record->n) : -1);
}

namespace {

// The strip shows the changed item at its next refresh.
void NoteInventoryRefresh(const std::string& name) {
    // Only the name is noted here. A single name is held, so a second change before the refresh
    // replaces the first.
    if (auto* inventory = dynamic_cast<CInventory*>(GetInventoryWidget()))
        inventory->pendingRefreshName = name;
}

} // namespace

void CControllerWindowHost::RemoveInventoryItem(const std::string& name) {
    // The refresh is noted only when there was an inventory to change, so the strip is not told of
    // an item that went nowhere.
    if (TInventoryItemList* items = Inventory()) {
        items->RemoveItem(name);
        NoteInventoryRefresh(name);
    }
}

void CControllerWindowHost::AddInventoryItem(const std::string& name) {
    if (TInventoryItemList* items = Inventory()) {
        items->AddItem(name, -1, -1, 0, -1);
        NoteInventoryRefresh(name);
    }
}

// False means that the dialog is missing. Nothing has been played, shown or locked by then, so the
// caller can carry on without the panel.
bool CControllerWindowHost::ShowRewardPanel(const TGame& record) {
    auto* dialog = dynamic_cast<CXDialog*>(FindPlayWidget("Get_Object_After_Level"));
    if (!dialog)
        return false;
    g_SoundManager.PlaySound("get_inventory_obj_after_hiden", false);
    // The panel shows what the game gives: its picture at its place, its title and its description.
    const TInventoryFinish& reward = record.inventory_finish;
    // Picture, title and description are filled separately, so a layout that lacks one of them
    // still shows the others. When the picture cannot be found, the widget is given a null sprite.
    if (CBaseGui* image = dialog->FindChild("MainImage")) {
        qelSprite* sprite = g_PlayState.locationResources && !reward.image.empty()
                                ? g_PlayState.locationResources->GetSprite(reward.image.c_str())
                                : nullptr;
        // The picture becomes the widget's only frame and is selected: a widget the layout gave no picture
        // has no frame selected, and would draw nothing.
        image->SetSprite(sprite);
        image->currentTrack = 0;
        image->currentFrame = 0;
        image->SetPosition(reward.delta_obj.x, reward.delta_obj.y);
    }
    if (auto* title = dynamic_cast<CText*>(dialog->FindChild("title_desc")))
        title->SetText(g_Localization.GetText(reward.title_text.c_str()));
    if (auto* text = dynamic_cast<CText*>(dialog->FindChild("text_desc")))
        text->SetText(g_Localization.GetText(reward.desc_text.c_str()));
    // Opened only after its contents are filled in, so the panel does not appear with the previous
    // reward.
    dialog->Open();
    // The scene takes no click until the pick-up is done with (its image clicked or the dialog closed).
    g_controllerCallbacks.clickLocked = true;
    return true;
}

// Each condition feeds the next: without the dialog, its picture widget, the location's resources
// or an image name the sprite stays null. The method then returns false before it has changed or
// opened anything.
bool CControllerWindowHost::ShowFinalImage(const TGame& record) {
    auto* dialog = dynamic_cast<CXDialog*>(FindPlayWidget("FinalDialog"));
    CBaseGui* picture = dialog ? dialog->FindChild("MainBackGround") : nullptr;
    qelSprite* sprite = picture && g_PlayState.locationResources && !record.final_image.empty()
                            ? g_PlayState.locationResources->GetSprite(record.final_image.c_str())
                            : nullptr;
    if (!sprite)
        return false;
    // The picture starts afresh, its middle on the middle of the dialog.
    picture->SetSprite(sprite);
    picture->currentTrack = 0;
    picture->currentFrame = 0;
    // Half the dialog minus half the picture gives the left edge; the hot spot is added because a
    // position refers to that point of the sprite. A dialog 800 wide with a picture 600 wide and
    // hotX 10 gives 400 - 300 + 10 = 110. The height is worked out in the same way.
    picture->SetPosition(static_cast<float>(dialog->rect.width) / 2.0f - sprite->width / 2.0f + sprite->hotX,
                         static_cast<float>(dialog->rect.height) / 2.0f - sprite->height / 2.0f +
                             sprite->hotY);
    dialog->Open();
    return true;
}

// ---- tutorial ----

// With a balloon installed by the dialogs, the balloon copies each step's look in and closes through its
// own dialog close; without one the layout's "hint_splash" dialog is opened and closed as it stands.
bool CControllerTutorialHost::HasBalloon() {
    if (ITutorialBalloon* balloon = GetTutorialBalloon())
        return balloon->Exists();
    return FindPlayWidget("hint_splash") != nullptr;
}

// Only an installed balloon has a reset of its own; for the layout's dialog, closing it has to do.
void CControllerTutorialHost::ResetBalloon() {
    if (ITutorialBalloon* balloon = GetTutorialBalloon()) {
        balloon->Reset();
        return;
    }
    CloseBalloon();
}

// Does nothing at all when there is neither a balloon nor a dialog. In that case the toolbar is
// not held and no sound is played.
void CControllerTutorialHost::ShowBalloon(const THintStep& step, bool show) {
    ITutorialBalloon* balloon = GetTutorialBalloon();
    auto* dialog = dynamic_cast<CXDialog*>(FindPlayWidget("hint_splash"));
    if (!balloon && !dialog)
        return;
    // Stays null for a step that does not ask for the toolbar, so one check covers both the step's
    // wish and a missing panel. The same step must be passed for hiding as for showing, or the
    // hold set here is not released.
    CToolbarPanel* toolbar = step.desc.open_toolbar ? Toolbar() : nullptr;
    if (show) {
        // The balloon points at the toolbar: its first view slides home and the panel stays open.
        if (toolbar) {
            toolbar->MoveChildToHomePos(0, false);
            toolbar->SetHintHold(true);
        }
        // The balloon gets the translated text, and a flag that is true only for steps closed by
        // the choice buttons.
        if (balloon)
            balloon->Show(step, g_Localization.GetText(step.desc.hint_desc.text.c_str()),
                          step.closeTypeIndex == TutorialEventChoiceButtons);
        else
            dialog->Open();
        g_SoundManager.PlaySound("hint_activate", false);
        return;
    }
    // Undoes the hold taken when the step was shown, so the panel is free to close again.
    if (toolbar)
        toolbar->SetHintHold(false);
    CloseBalloon();
    // Hiding a step enables the notepad button whatever its state was before.
    if (CBaseGui* notepad = FindRightMenuChild("NotepadBtn"))
        notepad->SetEnabled(true);
}

void CControllerTutorialHost::CloseBalloon() {
    if (ITutorialBalloon* balloon = GetTutorialBalloon()) {
        balloon->Hide();
        return;
    }
    auto* dialog = dynamic_cast<CXDialog*>(FindPlayWidget("hint_splash"));
    if (!dialog)
        return;
    // The plain dialog is hidden, disabled and taken off the list of open dialogs. Left on that
    // list, it would still count as open although nobody can see it.
    dialog->SetVisible(false);
    dialog->SetEnabled(false);
    RemoveOpenDialog(dialog);
}

// With nothing to point at, the answer is false, so a click is not taken for one outside the
// balloon.
bool CControllerTutorialHost::IsPointerOutsideBalloon() {
    ITutorialBalloon* balloon = GetTutorialBalloon();
    auto* dialog = dynamic_cast<CXDialog*>(FindPlayWidget("hint_splash"));
    if (!balloon && !dialog)
        return false;
    float x = 0.0f, y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    if (balloon)
        return !balloon->ContainsPoint(x, y);
    return !dialog->ContainsPoint(qelVector(x, y));
}

// Compares the widget itself and not just its name, so a control of the same name in another
// dialog does not count as the balloon's.
bool CControllerTutorialHost::IsBalloonControl(const CBaseGui* widget, const std::string& name) {
    if (ITutorialBalloon* balloon = GetTutorialBalloon())
        return balloon->IsControl(widget, name);
    CBaseGui* dialog = FindPlayWidget("hint_splash");
    return widget && dialog && dialog->FindChild(name.c_str()) == widget;
}

bool CControllerTutorialHost::IsWidgetEnabled(const char* name) {
    // The tutorial asks whether a dialog is open: one that is hidden counts as closed, even when the layout
    // left it enabled (the level-end dialog, hidden but enabled, held every step of a tutorial script).
    CBaseGui* widget = FindPlayOrMenuWidget(name);
    if (dynamic_cast<CXDialog*>(widget))
        return widget->enabled && widget->visible;
    return widget && widget->enabled;
}

bool CControllerTutorialHost::IsWidgetVisible(const char* name) {
    CBaseGui* widget = FindPlayOrMenuWidget(name);
    return widget && widget->visible;
}

// This can only switch a widget on; the tutorial has no call here to switch one off.
void CControllerTutorialHost::EnableWidget(const char* name) {
    if (CBaseGui* widget = FindPlayOrMenuWidget(name))
        widget->SetEnabled(true);
}

// Reads the notes of pressed buttons without removing the name, so the answer stays true until the
// notes are changed elsewhere.
bool CControllerTutorialHost::WasButtonClicked(const std::string& name) {
    return g_TutorialNotes.pressedButtons.count(name) != 0;
}

bool CControllerTutorialHost::HasProfile() {
    return Profile() != nullptr;
}

bool CControllerTutorialHost::TutorialOption() {
    TProfile* profile = Profile();
    return profile && profile->settings.tutorial;
}

// Differs from the option above: that one is the player's setting, this one the progress value
// which SetTutorialRunning writes.
bool CControllerTutorialHost::TutorialRunning() {
    TProfile* profile = Profile();
    return profile && profile->progress.tutorial_on;
}

void CControllerTutorialHost::SetTutorialRunning(bool running) {
    if (TProfile* profile = Profile())
        profile->progress.tutorial_on = running;
}

// Without a profile there is no inventory, and the item counts as not held.
bool CControllerTutorialHost::InventoryHasItem(const std::string& name) {
    TInventoryItemList* items = Inventory();
    return items && FindNamedCounter(*items, name) != nullptr;
}

bool CControllerTutorialHost::CrucibleInProfile() {
    TProfile* profile = Profile();
    return profile && profile->progress.crucible_made;
}

// The instance is checked first because the crucible need not exist.
bool CControllerTutorialHost::CrucibleDragging() {
    CTiegel* crucible = CTiegel::GetInstance();
    return crucible && crucible->state == CRUCIBLE_DRAGGING;
}

bool CControllerTutorialHost::HasCurrentGame() {
    return g_PlayState.currentGame != nullptr;
}

int CControllerTutorialHost::GetSavedTutorialStep() {
    return c.savedTutorialStep;
}

void CControllerTutorialHost::SetSavedTutorialStep(int step) {
    c.savedTutorialStep = step;
}

bool CControllerTutorialHost::LevelEndRunning() {
    return c.state == StateLevelEnd;
}

bool CControllerTutorialHost::LeftButtonHeld() {
    return g_GuiManager.Mouse().Down();
}

// Tells of the release, while LeftButtonHeld tells whether the button is down now.
bool CControllerTutorialHost::LeftButtonReleased() {
    return g_GuiManager.Mouse().released;
}

// The tutorial manager is passed along as the object the event concerns.
void CControllerTutorialHost::Fire(int event) {
    g_GuiEventRegistry.Fire(1, event, &g_HintBehaviorManager);
}

// An empty name is not looked up; like missing resources, it gives null.
qelSprite* CControllerTutorialHost::FindSprite(qelResourceManager* resources, const std::string& name) {
    return resources && !name.empty() ? resources->GetSprite(name.c_str()) : nullptr;
}

// ---- notepad button ----

bool CControllerNotepadHost::ButtonExists(const char* name) {
    return FindRightMenuChild(name) != nullptr;
}

bool CControllerNotepadHost::IsDrawn(const char* name) {
    CBaseGui* button = FindRightMenuChild(name);
    return button && button->drawSwitch;
}

// Sets three flags together: the draw switch, which IsDrawn reads back, and the enabled and
// visible states. Changing only some of them would let what IsDrawn reports drift from what the
// player sees.
void CControllerNotepadHost::Show(const char* name, bool shown) {
    CBaseGui* button = FindRightMenuChild(name);
    if (!button)
        return;
    button->drawSwitch = shown;
    SetShown(button, shown, shown);
}

bool CControllerNotepadHost::DialogExists() {
    return FindPlayWidget("notepad_dialog") != nullptr;
}

bool CControllerNotepadHost::DialogHasOwnButton() {
    CBaseGui* dialog = FindPlayWidget("notepad_dialog");
    return dialog && dialog->FindChild("button_notepad") != nullptr;
}

void CControllerNotepadHost::SetShowOwnButton() {
    // The notepad dialog reads this property when it shows a page tab and clears it when it closes.
    if (CBaseGui* dialog = FindPlayWidget("notepad_dialog"))
        dialog->SetProperty("show_own_button", "1");
}

// Rewound before it is played, so a second run starts from the beginning and not from where the
// last one stopped.
void CControllerNotepadHost::RewindAndPlay(int id) {
    g_AnimationManager.RewindAnimation(id);
    g_AnimationManager.PlayAnimation(id);
}

void CControllerNotepadHost::Stop(int id) {
    g_AnimationManager.StopAnimation(id);
}

bool CControllerNotepadHost::Advance(int id, float dt) {
    g_AnimationManager.UpdateAnimation(id, dt);
    // The flag belongs to the manager and not to one animation, so it must be read straight after
    // this animation's update, before another one is updated.
    return g_AnimationManager.passEnded;
}

bool CControllerNotepadHost::IsPlaying(int id) {
    return g_AnimationManager.IsAnimationPlaying(id);
}

void CControllerNotepadHost::PlaySound(const char* name) {
    g_SoundManager.PlaySound(name, false);
}

// ---- preloading ----

bool CControllerPreloadHost::LoadSceneLayout(const TGame& record, TPreloadLayout& layout) {
    THOScene scene;
    if (!g_sceneLayoutReader || !g_sceneLayoutReader(record, scene))
        return false;
    layout.clear();
    for (const TWorldField& field : scene.fields) {
        // A list is added even for a field without objects, so positions in the result match the
        // field numbers: fields with 2, 0 and 3 objects give lists of 2, 0 and 3 entries. The
        // second value of each entry starts as null.
        std::vector<TLayoutObjectEntry>& entries = layout.emplace_back();
        for (const THOObject& object : field.objects)
            entries.push_back(TLayoutObjectEntry{object.name, nullptr});
    }
    return true;
}

const THidingObjectDesc* CControllerPreloadHost::GetDesc(const std::string& type) {
    return g_worldObjectManager.GetDesc(type.c_str());
}

// The loader needs the manager's own object, while the caller holds a read-only reference. The
// address is therefore looked up among the manager's descriptions; a copy with equal contents
// matches none, and nothing is loaded.
void CControllerPreloadHost::LoadObjectStateSprites(const THidingObjectDesc& desc) {
    // The descriptions handed out above are the world-object manager's own, which it keeps as TObjectDesc.
    for (TObjectDesc* own : g_worldObjectManager.AllDescs())
        if (own == &desc) {
            ::LoadObjectStateSprites(own);
            return;
        }
}

// One entry is added per object, so types repeat: two keys and a lamp give three entries. Objects
// without a description are passed over.
std::vector<std::string> CControllerPreloadHost::CurrentGameObjectTypes() {
    std::vector<std::string> types;
    if (!g_PlayState.currentGame)
        return types;
    CBaseGame* key = g_PlayState.currentGame->WorldKey();
    for (const auto& [index, field] : g_worldObjectManager.fields) {
        // The manager's fields can belong to different games; the world key picks out those of the
        // running one.
        if (field.owner != key)
            continue;
        for (CWorldObject* object : field.objects)
            if (const TObjectDesc* desc = object ? object->GetDesc() : nullptr)
                types.push_back(desc->type);
    }
    return types;
}

// Acts on the one object the search returns, not on every object of that type, and only within the
// running game.
void CControllerPreloadHost::CancelBusyObjectOfType(const std::string& type) {
    if (!g_PlayState.currentGame)
        return;
    if (CWorldObject* object =
            g_worldObjectManager.FindObjectByTypeInGame(type, g_PlayState.currentGame->WorldKey()))
        object->CancelBusy();
}

void CControllerPreloadHost::ReleaseCachedSprite(const std::string& name) {
    // The release function also takes the address of a sprite pointer. No such pointer is held
    // here, so a local null one stands in.
    qelSprite* slot = nullptr;
    ::ReleaseCachedSprite(name, &slot);
}
