// Locking and unlocking the toolbar.
#include "controller/toolbar_lock.h"

#include "controller/game_controller_state.h"

void CToolbarLock::Lock(bool lock, IToolbarWidgets& w) {
    const bool e = !lock;
    toolbarLocked = lock;
    if (w.HasRightMenu()) {
        w.SetHintButtonMode(lock ? 2 : 0);
        for (const char* name : kToolbarRightMenuButtons)
            if (w.Exists(name))
                w.Set(name, e, e);
        if (!lock)
            w.Check(currentPlayer == 1 ? "ButtonPlayer2" : "ButtonPlayer1");
    }
    if (w.Exists("SearchListBtn")) {
        if (lock) {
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
        if (lock)
            lockButtonState = w.GetButtonState("LockBtn");
        w.Set("LockBtn", e, e);
        if (!lock)
            w.SetButtonState("LockBtn", lockButtonState);
    }
    w.SetCrucible(e);
    w.SetToolbarEnabled(e);
}
