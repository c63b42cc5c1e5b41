// CToolbarPanel: view choice per game, the buttons, auto-hide, pinning and the game-event handlers.
#include "gui/toolbar_panel.h"

#include "gui/background.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/list_box.h"
#include "gui/multi_element.h"
#include "gui/rich_text.h"
#include "media/sound_manager.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/conversations.h"
#include "schemas/game_params.h"
#include "schemas/game_types.h"
#include "schemas/locations.h"
#include "schemas/scene_objects.h"
#include "support/localization.h"
#include "support/view_transform.h"

namespace {

// True when the inventory, the list and the description take turns in one place. Code that swaps
// views asks this first, so that an inventory kept apart isn't hidden to make room for another
// view.
bool Shared() {
    return !g_GameScreen.separateInventory;
}

// A widget in mid-fade can already have visible set, so the flag alone isn't enough: fadeState
// must be 0 as well.
bool FullyVisible(const CBaseGui* w) {
    return w->visible && w->fadeState == 0;
}
bool Fading(const CBaseGui* w) {
    return w->fadeState == 1 || w->fadeState == 2;
}
// Accepts null. A widget that is still fading is handled too, and its fadeState goes back to 0 so
// that no half-done fade is left on a hidden widget.
void HideNow(CBaseGui* w) {
    if (w && (w->visible || Fading(w))) {
        w->SetVisible(false);
        w->fadeState = 0;
    }
}
// Cuts a running fade short: a widget caught at half strength fails FullyVisible, so it is shown,
// taken out of its fade and put back to alpha 255.
void ShowNow(CBaseGui* w) {
    if (w && !FullyVisible(w)) {
        w->SetVisible(true);
        w->fadeState = 0;
        w->SetAlpha(255);
    }
}
// Does nothing for a widget already shown in full, so repeated calls don't start the fade again;
// one that is fading out can still be turned round.
void FadeIn(CBaseGui* w) {
    if (w && !FullyVisible(w))
        w->StartFade(true, false);
}
void FadeOut(CBaseGui* w) {
    if (w && (w->visible || Fading(w)))
        w->StartFade(false, false);
}
// A view at its home place counts as open, one at its second position as put away. This says
// nothing about visibility: a hidden view can be open. The pointer must not be null.
bool IsOpen(const CBaseGui* w) {
    return !w->IsAtSecondPos();
}
bool IsChecked(const CCheckBox* box) {
    return box->state == BUTTON_PRESSED || box->state == 3;
}
// Writes the state and the checked flag together so that they agree. It also overwrites
// BUTTON_DISABLED, which is why several callers test for that state first.
void SetNormal(CCheckBox* box) {
    box->SetState(BUTTON_NORMAL);
    box->checked = false;
}
// The rows may sit in the list box itself or in a second list box that it names by listboxId,
// where -1 means there is none. Rows in either one count; null or a widget of another class gives
// false.
bool ListHasRows(CBaseGui* list) {
    auto* box = dynamic_cast<CBaseListBox*>(list);
    if (!box)
        return false;
    if (!box->rows.empty())
        return true;
    auto* second =
        box->listboxId != -1 ? dynamic_cast<CBaseListBox*>(box->FindChildById(box->listboxId)) : nullptr;
    return second && !second->rows.empty();
}
// Turns the step's text into the numbers compared elsewhere: AttachGame looks for 13 and 20,
// Update for 16, OnObjectIntoInventory for 20. A null step or another text gives -1, so a result
// other than -1 proves that the step exists.
int CloseTypeOf(const TStepHint* step) {
    if (!step)
        return -1;
    if (step->close_type == "FIND_OBJ")
        return 13;
    if (step->close_type == "ET_COMBINE_INVENTORY_OBJ")
        return 16;
    if (step->close_type == "ET_GIVE_INVENTORY_OBJECT")
        return 20;
    return -1;
}
TProfile* Profile() {
    return g_ProfileManager.GetCurrentProfile();
}

// Adapts a member function to the plain callback that the event registry takes. The user data must
// be the panel pointer passed at registration, since the cast is unchecked.
template <void (CToolbarPanel::*Handler)()> void Call(void*, void* userData) {
    (static_cast<CToolbarPanel*>(userData)->*Handler)();
}

} // namespace

// The registry holds this pointer as user data, so the registrations must go before the object
// does; a later event would otherwise call into freed memory. Release drops them as well.
CToolbarPanel::~CToolbarPanel() {
    g_GuiEventRegistry.UnregisterUserData(this);
}

void CToolbarPanel::Release() {
    g_GuiEventRegistry.UnregisterUserData(this);
    CBaseGui::Release();
}

// The copy starts with the source's flags and cached button pointers. Init is what looks up the
// buttons again and registers handlers under the new object's own address.
CBaseGui* CToolbarPanel::CreateCopy() {
    return new CToolbarPanel(*this);
}

// The inventory comes from GetInventoryWidget and not from a child lookup, because it may be kept
// apart from the panel. Views are looked up afresh on each call and may be null, so callers must
// check the result.
CBaseGui* CToolbarPanel::GetPanelChild(int kind) {
    switch (kind) {
    case TOOLBAR_INVENTORY:
        return GetInventoryWidget();
    case TOOLBAR_LIST:
        return FindChild("list_game");
    case TOOLBAR_DESCRIPTION:
        return FindChild("desc_panel");
    default:
        return nullptr;
    }
}

// Gives -1 when no game is attached or it has no record; IsDescriptionType rejects that value.
int CToolbarPanel::AttachedGameType() {
    const TGame* record = attachedGame ? attachedGame->GetGameRecord() : nullptr;
    return record ? record->game_type : -1;
}

bool CToolbarPanel::Init() {
    CBaseGui::Init();
    if (CBaseGui* inventory = GetInventoryWidget())
        inventory->SetEnabled(true);
    // The buttons are looked up once and cached here. Each one is optional: a missing button stays
    // null, gets no click handler and is skipped wherever it is used.
    inventoryBtn2 = FindChild("InventoryBtn2");
    inventoryBtn = dynamic_cast<CCheckBox*>(FindChild("InventoryBtn"));
    listBtn = dynamic_cast<CCheckBox*>(FindChild("SearchListBtn"));
    lockBtn = dynamic_cast<CCheckBox*>(FindChild("LockBtn"));
    CBaseGui* rightMenu = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu");
    remainingCounter = rightMenu ? rightMenu->FindChild("remaining_obj") : nullptr;
    auto reg = [this](CBaseGui* w, TGuiCallbackFn fn) {
        if (w)
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, w, this, fn);
    };
    reg(inventoryBtn2, &Call<&CToolbarPanel::OnInventoryBtn2>);
    reg(inventoryBtn, &Call<&CToolbarPanel::OnInventoryBtn>);
    reg(listBtn, &Call<&CToolbarPanel::OnSearchListBtn>);
    reg(lockBtn, &Call<&CToolbarPanel::OnLockChanged>);
    if (inventoryBtn)
        inventoryBtn->SetKeepChecked(true);
    if (listBtn)
        listBtn->SetKeepChecked(true);
    TProfile* profile = Profile();
    // The lock button works in reverse: checked means not pinned. With toolbar_locked false, or
    // with no profile, it is checked here and the panel starts unpinned; with toolbar_locked true
    // it isn't checked here.
    if (lockBtn && (!profile || !profile->progress.toolbar_locked))
        lockBtn->SetChecked(true);
    // Applies the button's state as if it had just been clicked, so it must come after the state
    // is set above. The handler also writes toolbar_locked back to the profile.
    OnLockChanged();
    // Events 3 and 5 stay registered until the panel is released or destroyed. Event 7 is dropped
    // by its own handler after it first fires, and event 6 is registered by AttachGame when a
    // tutorial step disables the switch buttons.
    g_GuiEventRegistry.RegisterAnySource(GUI_CHANNEL_GAME, 3, this,
                                         &Call<&CToolbarPanel::OnObjectIntoInventory>);
    g_GuiEventRegistry.RegisterAnySource(GUI_CHANNEL_GAME, 5, this, &Call<&CToolbarPanel::OnListRequested>);
    g_GuiEventRegistry.RegisterAnySource(GUI_CHANNEL_GAME, 7, this, &Call<&CToolbarPanel::OnHintClosed>);
    return true;
}

// ---- moving and showing views ----

void CToolbarPanel::MoveChildToSecondPos(int kind, bool instant) {
    // Puts a view away. While pinned this returns at once, which is what keeps a pinned inventory
    // open when auto-hide or a button asks to close it; hintHold then stays as it was too.
    CBaseGui* view = GetPanelChild(kind);
    if (pinned || !view)
        return;
    if (IsOpen(view)) {
        view->SlideTo(true, instant);
        // The sound belongs to a slide the player can see: not to an instant move, a hidden view
        // or a location still being set up. The check for a sound already playing keeps two
        // closings from overlapping.
        if (g_GameScreen.locationReady && !instant && view->visible &&
            !GameScreen().IsSoundPlaying("close_inventory"))
            g_SoundManager.PlaySound("close_inventory", false);
    }
    // Cleared even when the view was already away, so that Update may run auto-hide again.
    hintHold = false;
}

void CToolbarPanel::MoveChildToHomePos(int kind, bool instant) {
    CBaseGui* view = GetPanelChild(kind);
    if (!view)
        return;
    // While pinned the inventory is left where it is, and the other views jump home without a
    // slide.
    if (!pinned)
        view->SlideTo(false, instant);
    else if (kind != TOOLBAR_INVENTORY)
        view->SlideTo(false, true);
}

bool CToolbarPanel::IsChildVisible(int kind) {
    CBaseGui* view = GetPanelChild(kind);
    return view && view->visible;
}

void CToolbarPanel::SetChildVisible(int kind, bool on, bool fade) {
    CBaseGui* view = GetPanelChild(kind);
    // When the inventory is kept apart, this leaves visibility alone for all three kinds, not just
    // for the inventory.
    if (!Shared() || !view)
        return;
    // A view in mid-fade isn't settled even if its visible flag already matches, so the call goes
    // on and sets the direction. Without the Fading test, asking to show a view that is still
    // fading out could be ignored.
    if (view->visible == on && !Fading(view))
        return;
    if (fade) {
        view->StartFade(on, false);
        return;
    }
    view->SetVisible(on);
    view->fadeState = 0;
    if (on)
        view->SetAlpha(255);
}

bool CToolbarPanel::IsPointOverPanel(const qelVector& point) {
    const float x = point.x, y = point.y;
    // The back_inv picture is tested by its pixels, so see-through parts of its rectangle need not
    // count as the panel. A view without that child gives false.
    auto pixelOfBack = [&](CBaseGui* view) {
        auto* back = dynamic_cast<CBackGround*>(view->FindChild("back_inv"));
        return back && back->visible && back->HitTestPixel(x, y, false, 0, true);
    };
    // The qualified call runs CAnimObject's own hit test in place of any override the inventory
    // widget has. Hidden views are skipped, so one waiting out of sight doesn't catch the point.
    if (CBaseGui* inventory = GetPanelChild(TOOLBAR_INVENTORY); inventory && inventory->visible)
        if (inventory->CAnimObject::HitTest(x, y) || pixelOfBack(inventory))
            return true;
    if (CBaseGui* list = GetPanelChild(TOOLBAR_LIST); list && list->visible)
        if (list->HitTest(x, y) || pixelOfBack(list))
            return true;
    if (CBaseGui* desc = GetPanelChild(TOOLBAR_DESCRIPTION); desc && desc->visible) {
        auto* own = dynamic_cast<CBackGround*>(desc);
        if ((own && own->HitTestPixel(x, y, false, 0, true)) || pixelOfBack(desc))
            return true;
    }
    // The casts to CBaseGui give the list one element type. A null button passes through
    // dynamic_cast as null and is skipped. The lock button isn't part of this test.
    for (CBaseGui* w :
         {inventoryBtn2, static_cast<CBaseGui*>(inventoryBtn), static_cast<CBaseGui*>(listBtn)}) {
        auto* button = dynamic_cast<CButton*>(w);
        if (button && button->visible && button->HitTestSprite(x, y, false))
            return true;
    }
    return false;
}

// Answers for the live pointer, not for a given point, and counts InventoryBtn2 as part of the
// inventory, so that hovering the button can open it. If the inventory, its back_inv or either
// inventory button is missing, the answer is false, which AutoHideInventory reads as the pointer
// being away.
bool CToolbarPanel::IsPointerOverInventory() {
    CBaseGui* inventory = GetPanelChild(TOOLBAR_INVENTORY);
    auto* back = inventory ? dynamic_cast<CBackGround*>(inventory->FindChild("back_inv")) : nullptr;
    if (!inventory || !inventoryBtn2 || !inventoryBtn || !back)
        return false;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    if (back->HitTestPixel(mx, my, true, 1, true) || inventory->CAnimObject::HitTest(mx, my))
        return true;
    auto* button = dynamic_cast<CButton*>(inventoryBtn2);
    return button && button->HitTestSprite(mx, my, true);
}

// ---- buttons ----

void CToolbarPanel::OnInventoryBtn2() {
    // Works as a toggle: an open inventory is put away, a closed one is brought home.
    // AutoHideInventory calls it for both directions, so a change here also changes what hovering
    // does. With no inventory, the move below finds no view and does nothing.
    CBaseGui* inventory = GetPanelChild(TOOLBAR_INVENTORY);
    if (!inventory || IsOpen(inventory)) {
        MoveChildToSecondPos(TOOLBAR_INVENTORY, false);
        return;
    }
    if (!pinned)
        inventory->SlideTo(false, false);
    if (Shared())
        ShowNow(inventory);
    g_SoundManager.PlaySound("press_inventory", false);
}

void CToolbarPanel::OnInventoryBtn() {
    g_SoundManager.PlaySound("press_list_inv", false);
    // In a description game the inventory changes places with the description, not with the list,
    // and the remaining counter goes with the description. AttachGame clears descriptionMode for
    // each new game, so the type is looked at only after SetupDescriptionGame has set it again.
    if (descriptionMode && IsDescriptionType(AttachedGameType())) {
        SetChildVisible(TOOLBAR_INVENTORY, true, true);
        SetChildVisible(TOOLBAR_DESCRIPTION, false, true);
        FadeOut(remainingCounter);
        return;
    }
    if (Shared()) {
        FadeIn(GetPanelChild(TOOLBAR_INVENTORY));
        FadeOut(GetPanelChild(TOOLBAR_LIST));
    }
}

void CToolbarPanel::OnSearchListBtn() {
    g_SoundManager.PlaySound("press_list_inv", false);
    // Mirror of OnInventoryBtn: in a description game this button brings back the description and
    // the remaining counter, in other games the list.
    if (descriptionMode && IsDescriptionType(AttachedGameType())) {
        SetChildVisible(TOOLBAR_INVENTORY, false, true);
        SetChildVisible(TOOLBAR_DESCRIPTION, true, true);
        FadeIn(remainingCounter);
        return;
    }
    if (Shared()) {
        FadeOut(GetPanelChild(TOOLBAR_INVENTORY));
        FadeIn(GetPanelChild(TOOLBAR_LIST));
    }
}

void CToolbarPanel::OnLockChanged() {
    if (g_GameScreen.locationReady)
        g_SoundManager.PlaySound("press_list_inv", false);
    // A missing lock button counts as unchecked, which leads to the pinned side below.
    const bool checked = lockBtn && IsChecked(lockBtn);
    if (checked) {
        pinned = false;
    } else {
        // Pinning takes two steps: the inventory is sent home first, and Update sets pinned once
        // it has left its second position. Setting pinned here would be too early, because
        // OnInventoryBtn2 doesn't slide a pinned inventory, and one pinned while closed would stay
        // closed.
        if (!pinned)
            if (CBaseGui* inventory = GetPanelChild(TOOLBAR_INVENTORY))
                inventory->SlideTo(false, false);
        pinPending = true;
    }
    // Stored the other way round from the button: checked writes false, unchecked writes true.
    // Init reads it back by the same rule.
    if (TProfile* profile = Profile())
        profile->progress.toolbar_locked = !checked;
}

// ---- game set-up ----

void CToolbarPanel::SwitchToObjectList() {
    const TGame* record = attachedGame ? attachedGame->GetGameRecord() : nullptr;
    if (!record)
        return;
    // Stops when the view for this kind of game is already showing, so that no second click sound
    // or fade starts. Description games are judged by the description panel, others by the list.
    if (IsDescriptionType(record->game_type) ? IsChildVisible(TOOLBAR_DESCRIPTION)
                                             : IsChildVisible(TOOLBAR_LIST))
        return;
    if (listBtn)
        listBtn->SetChecked(true);
    OnSearchListBtn();
}

void CToolbarPanel::SwitchToInventory(const TGame* record) {
    // These two game types keep the view they have. A null record is accepted and goes on to the
    // switch; SetupListGame calls it that way.
    if (record && (record->game_type == game_type::kHelperPuzzle ||
                   record->game_type == game_type::kGameMatch3FromHidden))
        return;
    if (Shared())
        FadeOut(GetPanelChild(TOOLBAR_DESCRIPTION));
    MoveChildToSecondPos(TOOLBAR_DESCRIPTION, false);
    if (Shared())
        HideNow(GetPanelChild(TOOLBAR_LIST));
    // The hidden list is still sent home, because OnSearchListBtn only fades it in and doesn't
    // move it. When pinned it jumps there without a slide.
    if (CBaseGui* list = GetPanelChild(TOOLBAR_LIST))
        list->SlideTo(false, pinned);
    // SetupListGame turns auto-hide off while a list of type 11 is up, so it has to come back on
    // with the inventory.
    autoHide = true;
    if (Shared()) {
        FadeIn(GetPanelChild(TOOLBAR_INVENTORY));
        // The switch buttons tell the view now shown, so a click on List brings the list back.
        if (inventoryBtn && inventoryBtn->visible)
            inventoryBtn->SetChecked(true);
        // A disabled button is left alone, since SetNormal would overwrite its disabled state.
        if (listBtn && listBtn->visible && listBtn->state != BUTTON_DISABLED)
            SetNormal(listBtn);
    }
}

// One key serves both for a sprite and for a text. With spriteFirst the sprite is tried, and if
// there is none or the widget refuses it, the same key is looked up as a localized text.
void CToolbarPanel::DescribeWith(const std::string& key, bool spriteFirst) {
    CBaseGui* desc = GetPanelChild(TOOLBAR_DESCRIPTION);
    auto* place = desc ? dynamic_cast<CRichText*>(desc->FindChild("place_desc")) : nullptr;
    if (!place)
        return;
    if (spriteFirst) {
        qelSprite* sprite = gui::GetLocationSprite(key.c_str());
        if (sprite && place->SetSprite(sprite))
            return;
    }
    place->SetText(g_Localization.GetText(key.c_str()));
}

void CToolbarPanel::ShowDescription(bool instantSlide) {
    // The inventory is hidden before the description appears, so the two don't show in the shared
    // place together.
    if (Shared())
        HideNow(GetPanelChild(TOOLBAR_INVENTORY));
    if (CBaseGui* desc = GetPanelChild(TOOLBAR_DESCRIPTION)) {
        desc->SlideTo(false, instantSlide);
        ShowNow(desc);
    }
}

// Shows the text that belongs to the game's state: 0 the top text, 1 the main one, 2 the inside
// one. True means the panel was set up for that state; false means that no description was shown,
// because the panel has no place_desc, the text is empty or the state is another number.
bool CToolbarPanel::ShowGameDescription(IToolbarGame* game, int state) {
    CBaseGui* desc = GetPanelChild(TOOLBAR_DESCRIPTION);
    if (!desc || !desc->FindChild("place_desc"))
        return false;
    const TGame* record = game ? game->GetGameRecord() : nullptr;
    // Without a record each text reads as empty, so states 0 and 1 give up and state 2 falls back
    // to the inventory.
    auto param = [&](CompactText TGame::*field) { return record ? (record->*field).str() : std::string(); };
    switch (state) {
    case 0: {
        const std::string key = param(&TGame::game_desc_local_top);
        if (key.empty())
            return false;
        MoveChildToSecondPos(TOOLBAR_INVENTORY, false);
        ShowDescription(false);
        DescribeWith(key, true);
        return true;
    }
    case 1: {
        auto* inventory = dynamic_cast<CMultiElement*>(GetPanelChild(TOOLBAR_INVENTORY));
        // A drag in progress is ended before the strip may be hidden, except in games of type 18.
        // This comes before the check for an empty text, so the drag ends even when the method
        // then returns false.
        if (inventory && inventory->dragState == DRAG_DRAGGING && (!record || record->game_type != 18)) {
            inventory->EndDrag(false);
            inventory->SetEnabled(true);
        }
        const std::string key = param(&TGame::game_desc_local);
        if (key.empty())
            return false;
        MoveChildToSecondPos(TOOLBAR_INVENTORY, false);
        // State 1 puts the description in place at once, while state 0 lets it slide in.
        ShowDescription(true);
        DescribeWith(key, true);
        return true;
    }
    case 2: {
        MoveChildToSecondPos(TOOLBAR_INVENTORY, false);
        const std::string key = param(&TGame::game_desc_local_inside);
        if (!key.empty()) {
            ShowDescription(true);
            DescribeWith(key, false);
        } else {
            // With no inside text the inventory is the view again. It was just sent to its second
            // position, so it is visible but put away, ready to be opened by hovering.
            ShowNow(GetPanelChild(TOOLBAR_INVENTORY));
            MoveChildToSecondPos(TOOLBAR_DESCRIPTION, false);
            if (Shared())
                HideNow(desc);
        }
        return true;
    }
    default:
        return false;
    }
}

// True tells SetupForGame that the game is dealt with and that no description should be tried.
// Types 64 and 65 return true without touching the panel.
bool CToolbarPanel::SetupListGame(IToolbarGame* game, int state) {
    const TGame* record = game ? game->GetGameRecord() : nullptr;
    const int type = record ? record->game_type : -1;
    if (type == 11) {
        if (state == 1) {
            CBaseGui* list = GetPanelChild(TOOLBAR_LIST);
            // An empty list changes nothing here, yet the method still returns true, so a type 11
            // game in state 1 gets no description either.
            if (list && ListHasRows(list)) {
                MoveChildToHomePos(TOOLBAR_LIST, false);
                ShowNow(list);
                if (Shared())
                    HideNow(GetPanelChild(TOOLBAR_INVENTORY));
                // Makes Update return before AutoHideInventory, so the inventory isn't opened or
                // closed by the pointer while this list is up.
                autoHide = false;
            }
            return true;
        }
        if (state == 2) {
            SwitchToInventory(nullptr);
            return true;
        }
        return false;
    }
    return type == 64 || type == 65;
}

void CToolbarPanel::SetupForGame(IToolbarGame* game) {
    const TGame* record = game ? game->GetGameRecord() : nullptr;
    if (!record)
        return;
    const int state = GameScreen().GetGameStateInProfile(record->n);
    if (!SetupListGame(game, state))
        ShowGameDescription(game, state);
}

bool CToolbarPanel::SetupDescriptionGame(IToolbarGame* game) {
    const TGame* record = game ? game->GetGameRecord() : nullptr;
    // The order of the tests matters: ShowGameDescription changes the panel, so it runs last and
    // only for description types. It is asked for state 1 whatever the profile says.
    if (!record || !IsDescriptionType(record->game_type) || !ShowGameDescription(game, 1))
        return false;
    if (!pinned)
        if (CBaseGui* inventory = GetPanelChild(TOOLBAR_INVENTORY))
            inventory->SlideTo(false, false);
    FadeIn(remainingCounter);
    if (listBtn) {
        listBtn->SetVisible(false);
        // Both switch buttons are hidden, but their states still match the view: the description
        // is up, so the list button is pressed and the inventory button normal.
        listBtn->SetState(BUTTON_PRESSED);
    }
    if (inventoryBtn) {
        inventoryBtn->SetVisible(false);
        inventoryBtn->SetState(BUTTON_NORMAL);
    }
    if (inventoryBtn2)
        inventoryBtn2->SetVisible(false);
    // From here on the two switch buttons exchange inventory and description instead of inventory
    // and list.
    descriptionMode = true;
    return true;
}

void CToolbarPanel::AttachGame(IToolbarGame* game) {
    IGameScreenServices& services = GameScreen();
    // Left over from the previous game otherwise; SetupDescriptionGame turns it on again when the
    // new game needs it.
    descriptionMode = false;
    const TStepHint* step = services.GetCurrentTutorialStep();
    TProfile* profile = Profile();
    // During a tutorial step the player can't switch views by hand, so both buttons are disabled
    // until event 6 or 7 releases them. Without a step the buttons are enabled again.
    if (step && profile && profile->progress.tutorial_on) {
        bool wasEnabled = false;
        for (CCheckBox* box : {inventoryBtn, listBtn})
            if (box && box->enabled) {
                box->SetEnabled(false);
                wasEnabled = true;
            }
        if (wasEnabled) {
            // The old registration is removed first, so attaching games several times during one
            // step doesn't leave the handler registered twice.
            g_GuiEventRegistry.UnregisterEvent(GUI_CHANNEL_GAME, 6, this);
            g_GuiEventRegistry.RegisterAnySource(GUI_CHANNEL_GAME, 6, this,
                                                 &Call<&CToolbarPanel::OnTutorialStepEvent>);
        }
    } else {
        for (CCheckBox* box : {inventoryBtn, listBtn})
            if (box)
                box->SetEnabled(true);
    }

    attachedGame = game;
    // A description game is finished here. For the rest, the rows in the list decide the view,
    // even when game is null.
    if (game && SetupDescriptionGame(game))
        return;

    CBaseGui* list = GetPanelChild(TOOLBAR_LIST);
    if (!list)
        return;
    CBaseGui* inventory = GetPanelChild(TOOLBAR_INVENTORY);
    CBaseGui* desc = GetPanelChild(TOOLBAR_DESCRIPTION);
    auto* strip = dynamic_cast<CMultiElement*>(inventory);
    if (strip && strip->dragState == DRAG_RETURNING)
        strip->SetEnabled(true);
    if (g_GameScreen.locationReady)
        g_SoundManager.PlaySound("hidden_play", false);

    if (!ListHasRows(list)) {
        // No rows, so the inventory is the view. It is shown at its second position, with
        // InventoryBtn2 visible as the place to hover, and the two switch buttons are hidden
        // because there is nothing to switch to.
        if (!g_GameParams.first_inventory_kill || (profile && profile->settings.inventory_introduced)) {
            if (Shared())
                HideNow(list);
            list->SlideTo(true, false);
            if (Shared())
                ShowNow(inventory);
            if (inventory)
                inventory->SlideTo(true, false);
            if (Shared())
                HideNow(desc);
            if (desc)
                desc->SlideTo(true, false);
            if (inventoryBtn2)
                inventoryBtn2->SetVisible(true);
            if (inventoryBtn)
                inventoryBtn->SetVisible(false);
            if (listBtn)
                listBtn->SetVisible(false);
        } else {
            // The player hasn't been introduced to the inventory yet, so it is kept out of sight
            // with its button and the lock. ResetForLocation later brings back the lock, and the
            // first object received brings back InventoryBtn2.
            if (Shared())
                HideNow(inventory);
            if (inventoryBtn2)
                inventoryBtn2->SetVisible(false);
            if (lockBtn)
                lockBtn->SetVisible(false);
        }
        return;
    }

    if (inventoryBtn2)
        inventoryBtn2->SetVisible(false);
    bool forceInventory = false;
    const int closeType = CloseTypeOf(step);
    // Step type 20 needs the inventory at hand, so it is put before the list.
    if (closeType == 20) {
        forceInventory = true;
    } else if (closeType == 13) {
        // Type 13 implies a step, as CloseTypeOf gives -1 for null, so param2 can be read. The
        // inventory is chosen if the object named by the step is already held: a count of 1 forces
        // it, while a count of 0 or no entry leaves the list in front.
        const std::string cast = services.GetCastObjectOfType(step->param2);
        const TInventoryItemList* items = GetCurrentInventoryList();
        const TInventoryItem* held = items ? FindNamedCounter(*items, cast) : nullptr;
        forceInventory = !cast.empty() && services.GetDescByType(cast) && held && held->count > 0;
    }
    list->SlideTo(false, pinned);
    if (!pinned && inventory)
        inventory->SlideTo(false, true);
    // The description panel shares the list's place: a list game keeps it at its second position, out of
    // the list's way.
    if (desc)
        desc->SlideTo(true, true);
    // Both views are already at their places, so choosing between them is just a matter of
    // visibility.
    if (Shared()) {
        if (forceInventory) {
            HideNow(list);
            ShowNow(inventory);
        } else {
            ShowNow(list);
            HideNow(inventory);
        }
    }
    if (inventoryBtn) {
        inventoryBtn->SetVisible(true);
        // The buttons are set from what is visible now, so this has to follow the swap above. With
        // an inventory kept apart both views may be visible, and then both buttons are checked.
        if (inventory && inventory->visible)
            inventoryBtn->SetChecked(true);
        else if (inventoryBtn->state != BUTTON_DISABLED)
            SetNormal(inventoryBtn);
    }
    if (listBtn) {
        listBtn->SetVisible(true);
        if (list->visible)
            listBtn->SetChecked(true);
        else if (listBtn->state != BUTTON_DISABLED)
            SetNormal(listBtn);
    }
}

void CToolbarPanel::ResetForLocation() {
    CBaseGui* inventory = GetPanelChild(TOOLBAR_INVENTORY);
    TProfile* profile = Profile();
    // Runs at most once for a profile, since inventory_introduced is set inside. After that
    // AttachGame no longer takes its branch that hides the inventory.
    if (g_GameParams.first_inventory_kill && profile && !profile->settings.inventory_introduced &&
        !profile->progress.toolbar_hint_shown) {
        FadeIn(inventory);
        // The list may already be empty: there is then nothing to take away.
        if (TInventoryItemList* items = GetCurrentInventoryList(); items && !items->empty())
            items->erase(items->begin());
        if (auto* strip = dynamic_cast<CMultiElement*>(inventory))
            strip->ClearElements();
        profile->settings.inventory_introduced = true;
        // Leaves InventoryBtn2 for OnObjectIntoInventory to fade in when the next object arrives.
        firstOpeningPending = true;
        if (lockBtn)
            lockBtn->SetVisible(true);
    }
    // From here on the panel goes back to its plain state for each location: inventory shown and
    // open, description and list faded out, buttons matching.
    if (Shared())
        FadeIn(inventory);
    if (!pinned && inventory)
        inventory->SlideTo(false, false);
    CBaseGui* desc = GetPanelChild(TOOLBAR_DESCRIPTION);
    if (Shared())
        FadeOut(desc);
    if (desc)
        desc->SlideTo(false, pinned);
    if (Shared())
        FadeOut(GetPanelChild(TOOLBAR_LIST));
    // Hidden buttons are skipped here; AttachGame sets their state when it shows them.
    if (inventoryBtn && inventoryBtn->visible)
        inventoryBtn->SetChecked(true);
    if (listBtn && listBtn->visible)
        SetNormal(listBtn);
}

// ---- every frame ----

void CToolbarPanel::AutoHideInventory() {
    CBaseGui* inventory = GetPanelChild(TOOLBAR_INVENTORY);
    // With the switch button showing, the player chooses the view by clicking, so hovering does
    // nothing. A slide in progress is left to finish; otherwise the inventory could be turned
    // round halfway, frame after frame.
    if ((inventoryBtn && inventoryBtn->visible) || !inventory || inventory->slideState != 0)
        return;
    const bool over = IsPointerOverInventory();
    if (over && IsOpen(inventory))
        g_GameScreen.tutorialInventoryHovered = true;
    // Hovering now does this button's work. The calls to OnInventoryBtn2 below are direct, so
    // disabling the button doesn't stop them.
    if (inventoryBtn2)
        inventoryBtn2->SetEnabled(false);
    const TGame* record = controller ? controller->GetCurrentGameRecord() : nullptr;
    // In a kRevertXO game the inventory is held open wherever the pointer is.
    const bool keepOpen = over || (record && record->game_type == game_type::kRevertXO);
    if (!keepOpen) {
        auto* strip = dynamic_cast<CMultiElement*>(inventory);
        // An active hint on the strip delays the closing. A pinned inventory also stays, because
        // MoveChildToSecondPos refuses to move it.
        if (IsOpen(inventory) && !(strip && strip->IsHintActive()))
            OnInventoryBtn2();
    } else if (inventoryBtn2 && inventoryBtn2->visible && !IsOpen(inventory)) {
        OnInventoryBtn2();
    }
}

void CToolbarPanel::Update(float dt) {
    CBaseGui::Update(dt);
    CBaseGui* inventory = GetPanelChild(TOOLBAR_INVENTORY);
    // Second half of pinning, begun in OnLockChanged. It stands before the early returns so that
    // the pin takes hold even while auto-hide is suspended.
    if (pinPending && inventory && IsOpen(inventory)) {
        pinned = true;
        pinPending = false;
    }
    auto* strip = dynamic_cast<CMultiElement*>(inventory);
    // Auto-hide waits while something is flying, while it is switched off or held for a hint, and
    // while an item is being dragged; closing then would take the strip away from the action that
    // uses it.
    if (g_GameScreen.flyCounter > 0 || !autoHide || hintHold || (strip && strip->dragState != DRAG_IDLE))
        return;
    if (controller) {
        CBaseGui* desc = GetPanelChild(TOOLBAR_DESCRIPTION);
        // An open menu or a visible description stops hovering from opening the inventory over it.
        if (controller->IsMenuDialogOpen() || (desc && desc->visible))
            return;
    }
    IGameScreenServices& services = GameScreen();
    const TStepHint* step = services.GetCurrentTutorialStep();
    // A shown step of type 16, combining inventory objects, needs the inventory to stay as it is.
    if (step && services.IsTutorialStepShown() && CloseTypeOf(step) == 16)
        return;
    if (g_GameScreen.toolbarLocked)
        return;
    AutoHideInventory();
}

CBaseGui* CToolbarPanel::PinView() {
    // A view at its second place while another shows at home is only put away there (the description panel
    // waits below the screen, visible, out of the list's way): the Pin goes with the view the player sees.
    // With the inventory kept apart from the panel, the panel's own strip is still one of its views: a game
    // may bring it up (the second match-3 game's tools), and the Pin rides with it as with the inventory.
    CBaseGui* inventory = GetPanelChild(TOOLBAR_INVENTORY);
    // Listed only when it is a different widget from the inventory, so the same view isn't
    // considered twice.
    CBaseGui* ownStrip = FindChild("inventory");
    CBaseGui* const views[] = {inventory, ownStrip != inventory ? ownStrip : nullptr,
                               GetPanelChild(TOOLBAR_LIST), GetPanelChild(TOOLBAR_DESCRIPTION)};
    CBaseGui* chosen = nullptr;
    bool chosenHome = false;
    for (CBaseGui* view : views)
        if (view && view->visible) {
            const bool home = !view->IsAtSecondPos();
            // A view at home replaces whatever was chosen before; one put away counts only while
            // none at home has been found. With the inventory and list both home and the
            // description away, the list wins: it replaces the inventory, and the description is
            // then refused.
            if (home || !chosenHome) {
                chosen = view;
                chosenHome = home;
            }
        }
    return chosen;
}

void CToolbarPanel::RenderPanel() {
    // The Pin rides with the panel's view; with no view shown it stays where it stood.
    if (CBaseGui* view = lockBtn ? PinView() : nullptr) {
        // Placed before the children are drawn, so the lock button follows a sliding view in the
        // same frame and doesn't lag one behind.
        const qelVector p = view->position + view->lockOffset;
        lockBtn->MoveTo(p.x, p.y);
    }
    CBaseGui::Render();
}

// ---- game events ----

void CToolbarPanel::OnObjectIntoInventory() {
    // The first object after the introduction brings in InventoryBtn2, which AttachGame had
    // hidden. The flag is cleared so that this happens once.
    if (g_GameParams.first_inventory_kill && firstOpeningPending) {
        firstOpeningPending = false;
        FadeIn(inventoryBtn2);
    }
    // The rest is for games with a list that isn't showing: once the object has arrived, the list
    // should come back.
    if (!attachedGame || !(attachedGame->IsHiddenObjectScene() || attachedGame->HasListFlag()) ||
        IsChildVisible(TOOLBAR_LIST))
        return;
    auto* strip = dynamic_cast<CMultiElement*>(GetPanelChild(TOOLBAR_INVENTORY));
    // The list isn't brought back while the player is using the inventory, by pointer or by drag,
    // or while the tutorial step asks for an object to be given from it.
    if (IsPointerOverInventory() || (strip && strip->dragState == DRAG_DRAGGING) ||
        CloseTypeOf(GameScreen().GetCurrentTutorialStep()) == 20)
        return;
    // Attaching the same game again repeats the whole choice of view, so an emptied list leads to
    // the inventory and not to a blank list.
    AttachGame(attachedGame);
}

void CToolbarPanel::OnListRequested() {
    // Brings the list forward on request. Unlike OnObjectIntoInventory it doesn't ask where the
    // pointer is or whether an item is being dragged; a kRevertXO game keeps its inventory.
    const TGame* record = controller ? controller->GetCurrentGameRecord() : nullptr;
    if (record && record->game_type == game_type::kRevertXO)
        return;
    if (!attachedGame || !(attachedGame->IsHiddenObjectScene() || attachedGame->HasListFlag()) ||
        IsChildVisible(TOOLBAR_LIST))
        return;
    FadeIn(GetPanelChild(TOOLBAR_LIST));
    FadeOut(GetPanelChild(TOOLBAR_INVENTORY));
    // The fades don't touch the switch buttons, so they are set by hand to match the new view.
    if (inventoryBtn && inventoryBtn->visible)
        SetNormal(inventoryBtn);
    if (listBtn && listBtn->visible)
        listBtn->SetChecked(true);
}

void CToolbarPanel::OnTutorialStepEvent() {
    if (inventoryBtn) {
        inventoryBtn->SetEnabled(true);
        // Enabling doesn't tell which view is up, so the button of a visible view is checked
        // again.
        if (IsChildVisible(TOOLBAR_INVENTORY))
            inventoryBtn->SetChecked(true);
    }
    if (listBtn) {
        listBtn->SetEnabled(true);
        if (IsChildVisible(TOOLBAR_LIST))
            listBtn->SetChecked(true);
    }
    // Serves one step only. AttachGame registers it again the next time it disables the buttons.
    g_GuiEventRegistry.UnregisterEvent(GUI_CHANNEL_GAME, 6, this);
}

void CToolbarPanel::OnHintClosed() {
    // Pairs each button with the view it stands for, so both go through the same steps.
    const std::pair<CCheckBox*, int> pairs[] = {{inventoryBtn, TOOLBAR_INVENTORY}, {listBtn, TOOLBAR_LIST}};
    for (const auto& [box, kind] : pairs) {
        // Buttons already enabled, for example by OnTutorialStepEvent, keep their state.
        if (!box || box->enabled)
            continue;
        box->SetEnabled(true);
        if (IsChildVisible(kind))
            box->SetChecked(true);
        else
            SetNormal(box);
    }
    // Init is the one place that registers this handler, so it runs once after each Init.
    g_GuiEventRegistry.UnregisterEvent(GUI_CHANNEL_GAME, 7, this);
}
