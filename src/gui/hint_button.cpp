// The hint button's global binding, mode, profile rule and particle effect.
#include "gui/hint_button.h"

#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/game_screen.h"
#include "gui/gui_interface.h"
#include "gui/gui_services.h"
#include "gui/toolbar_panel.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"

namespace {

CButton* g_hintButton = nullptr;
int g_hintButtonMode = HINT_BUTTON_NORMAL;
int g_hintEffect = -1;

// True when a current profile exists whose hint-button setting is off.
bool ProfileHidesButton() {
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    return profile && !profile->settings.hint_button;
}

CBaseGui* Toolbar() {
    return GetToolbarPanel();
}

// Where the toolbar draws its children: its own position plus the origin of its child interface.
qelVector ToolbarOrigin(CBaseGui* toolbar) {
    qelVector origin = toolbar->position;
    if (CInterface* children = toolbar->GetChildInterface())
        origin = origin + children->position;
    return origin;
}

} // namespace

void BindHintButton() {
    if (CBaseGui* toolbar = Toolbar())
        g_hintButton = dynamic_cast<CButton*>(toolbar->FindChild("ButtonHint"));
}

CButton* GetHintButton() {
    return g_hintButton;
}

qelVector GetHintButtonScreenPos() {
    CBaseGui* toolbar = Toolbar();
    if (!g_hintButton)
        return qelVector();
    return toolbar ? ToolbarOrigin(toolbar) + g_hintButton->position : g_hintButton->position;
}

int GetHintButtonMode() {
    return g_hintButtonMode;
}

void SetHintButtonMode(int mode) {
    g_hintButtonMode = mode;
    if (!g_hintButton)
        return;
    switch (mode) {
    case HINT_BUTTON_NORMAL: {
        const bool hidden = ProfileHidesButton();
        g_hintButton->SetVisible(!hidden);
        g_hintButton->SetEnabled(true);
        g_hintButton->SetState(hidden ? BUTTON_DISABLED : BUTTON_NORMAL);
        break;
    }
    case HINT_BUTTON_HIDDEN:
    case HINT_BUTTON_HIDDEN_DISABLED:
        g_hintButton->SetVisible(false);
        g_hintButton->SetEnabled(mode == HINT_BUTTON_HIDDEN);
        g_hintButton->SetState(BUTTON_DISABLED);
        break;
    default:
        break;
    }
}

void SetHintButtonEnabled(bool enabled) {
    if (g_hintButton && g_hintButtonMode == HINT_BUTTON_NORMAL)
        g_hintButton->SetEnabled(enabled);
}

void SetHintButtonVisible(bool visible) {
    if (visible && ProfileHidesButton())
        visible = false;
    if (g_hintButton && g_hintButtonMode == HINT_BUTTON_NORMAL)
        g_hintButton->SetVisible(visible);
}

void ShowHintButton(bool visible, bool enabled) {
    if (visible && ProfileHidesButton())
        visible = false;
    if (!g_hintButton)
        return;
    g_hintButton->SetVisible(visible);
    g_hintButton->SetEnabled(enabled);
}

bool IsHintButtonShown() {
    return g_hintButton && g_hintButton->visible;
}

int GetHintButtonState() {
    return g_hintButton ? g_hintButton->state : BUTTON_DISABLED;
}

void SetHintButtonState(int state) {
    if (!g_hintButton)
        return;
    if (state == BUTTON_NORMAL && ProfileHidesButton())
        state = BUTTON_DISABLED;
    g_hintButton->SetState(state);
}

void StartHintEffect() {
    if (g_hintEffect == -1)
        g_hintEffect = gui::CreateEmitter(g_GameParams.fx_hint_loading_end.c_str());
    qelVector position = g_GameParams.pos_fx_hint_loading_end;
    if (CBaseGui* toolbar = Toolbar(); g_hintButton && toolbar)
        position = position + ToolbarOrigin(toolbar) + g_hintButton->position;
    gui::SetEmitterPosition(g_hintEffect, position, true);
    gui::SetEmitterLoopMode(g_hintEffect, false);
    gui::StartEmitter(g_hintEffect);
}

void UpdateHintEffect(float dt) {
    gui::UpdateEmitter(dt, g_hintEffect);
    if (!gui::IsEmitterActive(g_hintEffect))
        gui::StopEmitter(g_hintEffect, false);
}

void DestroyHintEffect() {
    gui::DestroyEmitter(g_hintEffect);
    g_hintEffect = -1;
}

void RenderHintButton() {
    CBaseGui* toolbar = Toolbar();
    if (!g_hintButton || !g_hintButton->enabled || !toolbar)
        return;
    // The button lies in the toolbar's child interface: it is drawn where the toolbar draws it, then put
    // back.
    const qelVector own = g_hintButton->position;
    const qelVector screen = GetHintButtonScreenPos();
    g_hintButton->SetPosition(screen.x, screen.y);
    g_hintButton->Render();
    g_hintButton->SetPosition(own.x, own.y);
    gui::RenderEmitter(g_hintEffect, nullptr);
}

void ResetHintButton() {
    g_hintButton = nullptr;
    g_hintButtonMode = HINT_BUTTON_NORMAL;
    g_hintEffect = -1;
}
