// The hint button's global binding, mode, profile rule and particle effect.
#include "gui/hint_button.h"

#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/game_screen.h"
#include "gui/gui_interface.h"
#include "gui/gui_services.h"
#include "gui/toolbar_panel.h"
#include "media/particle_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"

// Holds a pointer to the toolbar's hint button and steers its look, drawing and particle effect
// through it. BindHintButton() has to find the button first; while none is bound, the setters
// leave the screen alone and the queries give defaults. The mode decides which setters may act,
// and a profile with the button switched off overrides requests to show it. The effect is started,
// updated each frame and drawn with the button, and its emitter is kept for reuse until it is
// destroyed.
THintButtonState g_HintButton;

namespace {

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
    // A toolbar without such a button sets the binding to null, while a missing toolbar leaves it
    // as it was.
    if (CBaseGui* toolbar = Toolbar())
        g_HintButton.button = dynamic_cast<CButton*>(toolbar->FindChild("ButtonHint"));
}

CButton* GetHintButton() {
    return g_HintButton.button;
}

qelVector GetHintButtonScreenPos() {
    CBaseGui* toolbar = Toolbar();
    if (!g_HintButton.button)
        return qelVector();
    // With the toolbar at (0, 500), its child interface at (10, 5) and the button at (200, 20),
    // the result is (210, 525).
    return toolbar ? ToolbarOrigin(toolbar) + g_HintButton.button->position : g_HintButton.button->position;
}

int GetHintButtonMode() {
    return g_HintButton.mode;
}

void SetHintButtonMode(int mode) {
    // Kept even with no button bound, but binding does not apply it: the mode must be set again
    // afterwards for the button to follow.
    g_HintButton.mode = mode;
    if (!g_HintButton.button)
        return;
    switch (mode) {
    case HINT_BUTTON_NORMAL: {
        const bool hidden = ProfileHidesButton();
        g_HintButton.button->SetVisible(!hidden);
        // Stays enabled even when the profile hides it; the disabled state is what marks it then.
        g_HintButton.button->SetEnabled(true);
        g_HintButton.button->SetState(hidden ? BUTTON_DISABLED : BUTTON_NORMAL);
        break;
    }
    case HINT_BUTTON_HIDDEN:
    case HINT_BUTTON_HIDDEN_DISABLED:
        g_HintButton.button->SetVisible(false);
        // The only difference between the two hidden modes. RenderHintButton() checks this flag
        // and not visibility, so in HINT_BUTTON_HIDDEN it still draws the effect.
        g_HintButton.button->SetEnabled(mode == HINT_BUTTON_HIDDEN);
        g_HintButton.button->SetState(BUTTON_DISABLED);
        break;
    default:
        break;
    }
}

void SetHintButtonEnabled(bool enabled) {
    // Outside the normal mode the request is dropped, not stored for later.
    if (g_HintButton.button && g_HintButton.mode == HINT_BUTTON_NORMAL)
        g_HintButton.button->SetEnabled(enabled);
}

void SetHintButtonVisible(bool visible) {
    if (visible && ProfileHidesButton())
        visible = false;
    if (g_HintButton.button && g_HintButton.mode == HINT_BUTTON_NORMAL)
        g_HintButton.button->SetVisible(visible);
}

void ShowHintButton(bool visible, bool enabled) {
    if (visible && ProfileHidesButton())
        visible = false;
    if (!g_HintButton.button)
        return;
    // Acts in every mode, unlike the two setters above, but leaves the stored mode unchanged.
    g_HintButton.button->SetVisible(visible);
    g_HintButton.button->SetEnabled(enabled);
}

bool IsHintButtonShown() {
    return g_HintButton.button && g_HintButton.button->visible;
}

int GetHintButtonState() {
    return g_HintButton.button ? g_HintButton.button->state : BUTTON_DISABLED;
}

void SetHintButtonState(int state) {
    if (!g_HintButton.button)
        return;
    // Only a request for the normal state is turned down by the profile; other states pass
    // through.
    if (state == BUTTON_NORMAL && ProfileHidesButton())
        state = BUTTON_DISABLED;
    g_HintButton.button->SetState(state);
}

void StartHintEffect() {
    // -1 means no emitter yet; an existing one is started again instead of creating another.
    if (g_HintButton.effect == -1)
        g_HintButton.effect = g_particleManager.CreateEmitter(g_GameParams.fx_hint_loading_end.c_str());
    qelVector position = g_GameParams.pos_fx_hint_loading_end;
    // The configured position is an offset from the button on screen; without button or toolbar it
    // is used as it stands.
    if (CBaseGui* toolbar = Toolbar(); g_HintButton.button && toolbar)
        position = position + ToolbarOrigin(toolbar) + g_HintButton.button->position;
    g_particleManager.SetEmitterPosition(g_HintButton.effect, position, true);
    // Without looping the effect runs out by itself, which is what UpdateHintEffect() waits for
    // before stopping it.
    g_particleManager.SetEmitterLoopMode(g_HintButton.effect, false);
    g_particleManager.StartEmitter(g_HintButton.effect);
}

void UpdateHintEffect(float dt) {
    g_particleManager.UpdateEmitter(dt, g_HintButton.effect);
    if (!g_particleManager.IsEmitterActive(g_HintButton.effect))
        g_particleManager.StopEmitter(g_HintButton.effect, false);
}

void DestroyHintEffect() {
    g_particleManager.DestroyEmitter(g_HintButton.effect);
    // Lets the next StartHintEffect() create a new emitter instead of using the destroyed one.
    g_HintButton.effect = -1;
}

void RenderHintButton() {
    CBaseGui* toolbar = Toolbar();
    if (!g_HintButton.button || !g_HintButton.button->enabled || !toolbar)
        return;
    // The button lies in the toolbar's child interface: it is drawn where the toolbar draws it, then put
    // back.
    const qelVector own = g_HintButton.button->position;
    const qelVector screen = GetHintButtonScreenPos();
    g_HintButton.button->SetPosition(screen.x, screen.y);
    g_HintButton.button->Render();
    g_HintButton.button->SetPosition(own.x, own.y);
    // Drawn after the button, so it lies on top; its position was already set in screen terms at
    // the start.
    g_particleManager.RenderEmitter(g_HintButton.effect, nullptr, false);
}
