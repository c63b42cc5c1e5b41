// Locking and unlocking the toolbar.
#include "controller/toolbar_lock.h"

#include "controller/play_state.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_manager.h"
#include "gui/toolbar_panel.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

#include <cstring>

namespace {

// Switches the toolbar's widgets off for a lock and on again for the unlock. CToolbarLock::Lock
// decides the order and the values and reaches the widgets through IToolbarWidgets.
// CGuiToolbarWidgets carries the calls out, finding widgets through FindToolbarWidget, which uses
// Among to choose the parent to search. The earlier states of the search-list and lock buttons are
// kept in the CToolbarLock object, so a lock and its unlock must use the same one.
bool Among(const char* name, const char* const* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (std::strcmp(name, names[i]) == 0)
            return true;
    return false;
}

// Each name where the lock finds it: in the right-hand menu, the toolbar panel, the inventory widget or
// the adventure layer itself.
CBaseGui* FindToolbarWidget(const char* name) {
    if (Among(name, kToolbarRightMenuButtons, std::size(kToolbarRightMenuButtons))) {
        CBaseGui* menu = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu");
        return menu ? menu->FindChild(name) : nullptr;
    }
    if (std::strcmp(name, "SearchListBtn") == 0 || std::strcmp(name, "LockBtn") == 0) {
        CBaseGui* panel = GetToolbarPanel();
        return panel ? panel->FindChild(name) : nullptr;
    }
    // Any name not matched so far, except MainBackGround_1, is taken for an inventory part:
    // "back_inv" is searched among the inventory's children, and so is an unknown name.
    if (std::strcmp(name, "MainBackGround_1") != 0) {
        CBaseGui* inventory = GetInventoryWidget();
        return inventory ? inventory->FindChild(name) : nullptr;
    }
    return g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name);
}

} // namespace

bool CGuiToolbarWidgets::HasRightMenu() {
    return g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu") != nullptr;
}
bool CGuiToolbarWidgets::Exists(const char* name) {
    return FindToolbarWidget(name) != nullptr;
}
bool CGuiToolbarWidgets::IsEnabled(const char* name) {
    CBaseGui* w = FindToolbarWidget(name);
    // A missing widget reads as disabled, and in IsVisible as hidden.
    return w && w->enabled;
}
bool CGuiToolbarWidgets::IsVisible(const char* name) {
    CBaseGui* w = FindToolbarWidget(name);
    return w && w->visible;
}
void CGuiToolbarWidgets::Set(const char* name, bool enabled, bool visible) {
    if (CBaseGui* w = FindToolbarWidget(name)) {
        w->SetEnabled(enabled);
        w->SetVisible(visible);
    }
}
int CGuiToolbarWidgets::GetButtonState(const char* name) {
    auto* button = dynamic_cast<CButton*>(FindToolbarWidget(name));
    return button ? button->state : 0;
}
void CGuiToolbarWidgets::SetButtonState(const char* name, int state) {
    if (auto* button = dynamic_cast<CButton*>(FindToolbarWidget(name)))
        button->SetState(state);
}
void CGuiToolbarWidgets::Check(const char* name) {
    // The check mark is set only while both player buttons exist, whichever of them is named.
    if (!FindToolbarWidget("ButtonPlayer1") || !FindToolbarWidget("ButtonPlayer2"))
        return;
    if (auto* box = dynamic_cast<CCheckBox*>(FindToolbarWidget(name)))
        box->SetChecked(true);
}
void CGuiToolbarWidgets::SetHintButtonMode(int mode) {
    if (hintMode)
        hintMode(mode);
}
void CGuiToolbarWidgets::SetCrucible(bool active) {
    // Unlocking gives back only a crucible the player has been handed.
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // Without a profile the crucible counts as not made, so even an unlock switches it off.
    if (active && !(profile && profile->progress.crucible_made))
        active = false;
    if (CTiegel* crucible = CTiegel::GetInstance()) {
        crucible->SetActive(active);
        crucible->SetHighlight(active);
    }
}
void CGuiToolbarWidgets::SetToolbarEnabled(bool enabled) {
    // The meaning is inverted here: enabled true stores toolbarLocked false. This flag is separate
    // from the one in g_PlayState, and Lock sets both.
    g_GameScreen.toolbarLocked = !enabled;
}

void CToolbarLock::Lock(bool lock, IToolbarWidgets& w) {
    // The one value e serves as enabled and as visible for the widgets whose earlier state is not
    // kept.
    const bool e = !lock;
    g_PlayState.toolbarLocked = lock;
    if (w.HasRightMenu()) {
        w.SetHintButtonMode(lock ? 2 : 0);
        for (const char* name : kToolbarRightMenuButtons)
            if (w.Exists(name))
                w.Set(name, e, e);
        if (!lock)
            w.Check(g_PlayState.currentPlayer == 1 ? "ButtonPlayer2" : "ButtonPlayer1");
    }
    if (w.Exists("SearchListBtn")) {
        if (lock) {
            // Both flags must be read before Set clears them. A second lock without an unlock
            // between would save the switched-off values, so locks and unlocks have to alternate.
            searchListEnabled = w.IsEnabled("SearchListBtn");
            searchListVisible = w.IsVisible("SearchListBtn");
            w.Set("SearchListBtn", false, false);
        } else {
            w.Set("SearchListBtn", searchListEnabled, searchListVisible);
        }
    }
    for (const char* name : kToolbarInventoryParts)
        if (w.Exists(name))
            w.Set(name, e, e);
    if (w.Exists("LockBtn")) {
        // The state is saved before the button is switched off and written back after it is
        // switched on, so the saved value is the last one set.
        if (lock)
            lockButtonState = w.GetButtonState("LockBtn");
        w.Set("LockBtn", e, e);
        if (!lock)
            w.SetButtonState("LockBtn", lockButtonState);
    }
    w.SetCrucible(e);
    w.SetToolbarEnabled(e);
}
