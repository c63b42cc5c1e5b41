// The test whether a screen point lies over the play screen's toolbar, menu buttons and palette.
#include "games/base_game.h"
#include "games/find_object.h"

#include "controller/play_state.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/toolbar_panel.h"
#include "profiles/profile_manager.h"
#include "support/view_transform.h"

namespace {

// A child button's own hit test, asked with the button moved for the moment to its screen position.
bool ButtonHit(CBaseGui* button, float x, float y) {
    if (!button)
        return false;
    const qelVector saved = button->position;
    button->position = button->GetScreenPos(true);
    const bool hit = button->HitTest(x, y);
    button->position = saved;
    return hit;
}

CBaseGui* Child(CBaseGui* owner, const char* name) {
    return owner ? owner->FindChild(name) : nullptr;
}

// While the hint recharges its button is hidden and the charge indicator lies over its place: a press
// there is a press on the waiting button, not a click on the scene.
bool RechargingHintButtonHit(CBaseGui* button, float x, float y) {
    if (!button || button->visible || !button->enabled || GetHintButtonMode() != HINT_BUTTON_NORMAL)
        return false;
    return g_PlayState.hintChargeTimer < HintChargeThreshold() && ButtonHit(button, x, y);
}

} // namespace

bool VisibleButtonHit(CBaseGui* button, float x, float y) {
    return button && button->visible && ButtonHit(button, x, y);
}

bool CBaseGame::IsPointOverHud(float x, float y) {
    if (auto* toolbar =
            dynamic_cast<CToolbarPanel*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "toolbar_panel")))
        if (toolbar->IsPointOverPanel(qelVector{x, y}))
            return true;
    // Without the right menu only the toolbar and the play-screen widgets can hold the point.
    CBaseGui* menu = rightMenu;
    CBaseGui* buttonMenu = Child(menu, "ButtonMenu");
    // The menu button catches clicks even while hidden.
    if (ButtonHit(buttonMenu, x, y))
        return true;
    if (VisibleButtonHit(Child(menu, "ButtonPlayer1"), x, y) ||
        VisibleButtonHit(Child(menu, "ButtonPlayer2"), x, y))
        return true;
    if (VisibleButtonHit(buttonMenu, x, y))
        return true;
    if (menu && menu->HitTest(x, y))
        return true;
    if (g_GuiManager.FindWidgetAtPoint(x, y, GUI_LAYER_ADVENTURE, -1, nullptr) &&
        !g_GuiManager.FindWidgetAtPoint(x, y, GUI_LAYER_ADVENTURE, GUI_TYPE_DIALOG, nullptr))
        return true;
    if (VisibleButtonHit(GetHintButton(), x, y) || RechargingHintButtonHit(GetHintButton(), x, y))
        return true;
    if (VisibleButtonHit(Child(menu, "NotepadBtn"), x, y) ||
        VisibleButtonHit(Child(menu, "NotepadBtnReading"), x, y))
        return true;
    if (VisibleButtonHit(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "main_palette"), x, y))
        return true;
    return VisibleButtonHit(Child(menu, "MapLevelsBtn"), x, y) ||
           VisibleButtonHit(Child(menu, "TiegelButton"), x, y);
}

bool CFindObject::IsMouseOverHud() {
    float x = 0.0f;
    float y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    return IsPointOverHud(x, y);
}
