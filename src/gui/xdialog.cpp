// CXDialog: opening and closing with their events and sounds, the zoom and fade effects, Enter, the
// dialog's particle emitters and its background point test.
#include "gui/xdialog.h"

#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "schemas/game_params.h"
#include "support/motion.h"
#include "support/view_transform.h"

#include <algorithm>
#include <cmath>

CXDialog::~CXDialog() {
    // The emitters belong to this dialog alone, since CloneDialog gives each copy new ones.
    // Sharing a handle would have it destroyed twice.
    for (int& handle : emitters)
        g_particleManager.DestroyEmitter(handle);
    // A destroyed dialog never stays in the open-dialog list.
    std::vector<CXDialog*>& open = g_GuiManager.openDialogs;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

// The registry passes back the pointer that Init registered as user data, so it must be a
// CXDialog.
void CXDialog::OnOkClicked(void*, void* dialog) {
    static_cast<CXDialog*>(dialog)->Close(true);
}

void CXDialog::OnCancelClicked(void*, void* dialog) {
    static_cast<CXDialog*>(dialog)->Close(false);
}

bool CXDialog::Init() {
    if (!CBaseGui::Init())
        return false;
    // A dialog loaded as visible and enabled is already open. This state makes Open return early,
    // so it gets no opening effect, sound or event.
    if (visible && enabled)
        state = DIALOG_OPEN_FROM_LOAD;
    // A missing property keeps the member's earlier value; -1 means that there is no such button.
    if (const std::string v = GetProperty("ok_id"); !v.empty())
        okId = gui::ToInt(v);
    if (const std::string v = GetProperty("cancel_id"); !v.empty())
        cancelId = gui::ToInt(v);
    if (okId != -1)
        if (CBaseGui* ok = FindChildById(okId))
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, ok, this,
                                        &CXDialog::OnOkClicked);
    if (cancelId != -1)
        if (CBaseGui* cancel = FindChildById(cancelId))
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, cancel, this,
                                        &CXDialog::OnCancelClicked);
    const std::string effect = GetProperty("effect_active");
    // One property gives two settings: with a value of 2, the zoom effect is on and the particles
    // run for a time of 2.
    zoomEffect = gui::ToInt(effect) != 0;
    particleTime = gui::ToFloat(effect);
    fadeEffect = gui::ToInt(GetProperty("effect_active_only_alpha")) != 0;
    particleName = GetProperty("particle");
    // Zero or a negative number still gives one emitter once a particle name is set.
    const int density = std::max(1, gui::ToInt(GetProperty("density_particle")));
    if (!particleName.empty())
        for (int i = 0; i < density; ++i) {
            const int handle = g_particleManager.CreateEmitter(particleName.c_str());
            // A handle of 0 means that no emitter was made, so it isn't stored.
            if (handle != 0)
                emitters.push_back(handle);
        }
    if (state == DIALOG_OPEN_FROM_LOAD)
        AddOpenDialog(this);
    particleAnchor = position;
    particleOffset = {gui::ToFloat(GetProperty("particle_delta_x")),
                      gui::ToFloat(GetProperty("particle_delta_y"))};
    return true;
}

namespace {

// Hides and shows again every shown control, so that widgets that start an effect when shown restart it.
void ReshowControls(CInterface* iface, int depth) {
    // The depth limit keeps the recursion finite. Hidden controls stay hidden, but the controls
    // inside them are still visited.
    if (!iface || depth > 32)
        return;
    for (CBaseGui* control : iface->controls) {
        if (!control)
            continue;
        if (control->visible) {
            control->SetVisible(false);
            control->SetVisible(true);
        }
        ReshowControls(control->GetChildInterface(), depth + 1);
    }
}

} // namespace

void CXDialog::Open() {
    if (GetOpenSubSubLocationDialog())
        return;
    // Comes before the state check, so the cursor is reset even when the dialog is already open.
    gui::SelectCursor(0);
    if (state == DIALOG_OPEN_FROM_LOAD || state == DIALOG_ZOOMING || state == DIALOG_SETTLING)
        return;
    AddOpenDialog(this);
    // The counter only grows here, so a dialog opened later gets the higher stamp.
    openStamp = ++g_GuiManager.dialogOpenCount;
    // The zoom starts at 1 with alpha 0; Update takes it up to 120 and then back to 100. The fade
    // skips the first part: it starts settled at zoom 100, so only the alpha has to grow. The
    // earlier state is kept to be restored afterwards.
    if (zoomEffect) {
        previousState = state;
        state = DIALOG_ZOOMING;
        zoom = 1.0f;
        dialogAlpha = 0.0f;
    } else if (fadeEffect) {
        previousState = state;
        state = DIALOG_SETTLING;
        zoom = 100.0f;
        dialogAlpha = 0.0f;
    }
    particleAlpha = 0.0f;
    ReshowControls(GetChildInterface(), 0);
    gui::NoteDialogOpened(uniqueName);
    // Update counts this down and stops the emitters once it reaches zero in the normal state.
    particleTimer = particleTime;
    if (PlaysOpenSound() && g_GuiFrame.dialogSound)
        g_SoundManager.PlaySound("splash_apear", false);
    FireEvent(GUI_EVENT_DIALOG_OPENED);
}

void CXDialog::Close(bool ok) {
    // A dialog already hidden and disabled fires nothing, so closing twice doesn't report the
    // result twice.
    if (!visible && !enabled)
        return;
    SetVisible(false);
    SetEnabled(false);
    RemoveOpenDialog(this);
    particleAlpha = 0.0f;
    state = DIALOG_NORMAL;
    // The dialog is hidden, off the open list and back in its normal state before this event, so a
    // handler finds it closed. The OK or Cancel event comes first, the general closed event last.
    FireEvent(ok ? GUI_EVENT_DIALOG_OK : GUI_EVENT_DIALOG_CANCEL);
    gui::NoteDialogClosed(uniqueName);
    if (name != "global_map_dialog" && name != "global_map_dialog_locations" && name != "hint_splash" &&
        name != "dialog_dialogs_obj" && name != "dialog_dialogs")
        g_SoundManager.PlaySound("splash_disapear", false);
    FireEvent(GUI_EVENT_DIALOG_CLOSED);
}

bool CXDialog::IsModeless() {
    return false;
}

bool CXDialog::PlaysOpenSound() {
    return true;
}

void CXDialog::Update(float dt) {
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    // A press on the dialog gives it the focus, without which OnChar ignores Enter.
    if (HitTest(mx, my) && g_GuiManager.Mouse().Down())
        SetFocus();
    CBaseGui::Update(dt);
    for (int handle : emitters)
        g_particleManager.UpdateEmitter(dt, handle);
    const float speed = g_GameParams.coeff_speed_dialog_open;
    switch (state) {
    case DIALOG_NORMAL:
        MoveValueTowards(dialogAlpha, 255.0f, 400.0f, &dt);
        if (particleTimer <= 0.0f)
            for (int handle : emitters)
                g_particleManager.StopEmitter(handle, false);
        break;
    case DIALOG_ZOOMING:
        if (!MoveValueTowards(zoom, 120.0f, speed, &dt)) {
            // At the top of the overshoot the emitters start, and the timer is set again so that
            // the time spent zooming isn't taken from theirs.
            state = DIALOG_SETTLING;
            particleTimer = particleTime;
            for (int handle : emitters)
                g_particleManager.StartEmitter(handle);
        }
        // Alpha follows the zoom: at 60 it is 60 / 120 * 255 = 127.5, and at 120 it reaches the
        // full 255.
        dialogAlpha = zoom / 120.0f * 100.0f * 2.55f;
        break;
    case DIALOG_SETTLING:
        // Once the zoom is back at 100 the state from before opening returns. An effect state is
        // never restored, as that would start the effect over.
        if (!MoveValueTowards(zoom, 100.0f, speed, &dt))
            state = previousState == DIALOG_ZOOMING || previousState == DIALOG_SETTLING
                        ? DIALOG_OPEN_FROM_LOAD
                        : previousState;
        break;
    default:
        break;
    }
    MoveValueTowards(particleAlpha, 255.0f, 500.0f, &dt);
    particleTimer -= dt;
    particleAnchor = position;
}

void CXDialog::Render() {
    SetScale(zoom / 100.0f);
    SetAlpha(static_cast<int>(dialogAlpha));
    // The position is shifted so that the dialog scales about its centre. With width 400 and scale
    // 0.5 the shift is 100, so the 200 wide picture spans 100 to 300 around the same middle. It is
    // put back after drawing, or the dialog would drift each frame.
    const qelVector saved = position;
    position.x += (1.0f - scale) * static_cast<float>(rect.width) * 0.5f;
    position.y += (1.0f - scale) * static_cast<float>(rect.height) * 0.5f;
    CBaseGui::Render();
    position = saved;
    qelVector base;
    if (CInterface* child = GetChildInterface()) {
        // The first background control sets the base for the particles; without one the child
        // interface's own position serves.
        for (CBaseGui* control : child->controls)
            if (control && control->typeIndex == GUI_TYPE_BACKGROUND) {
                base = control->position;
                break;
            }
        base = base + child->position;
    }
    for (int handle : emitters) {
        // Uses the anchor taken in Update, so the particles don't move with the shift made for
        // scaling.
        g_particleManager.SetEmitterPosition(handle, particleAnchor + base + particleOffset, true);
        const int shown = static_cast<int>(std::trunc(particleAlpha));
        g_particleManager.RenderEmitter(handle, &shown, false);
    }
}

void CXDialog::OnChar(int ch) {
    CBaseGui::OnChar(ch);
    if (!HasFocus() || ch != 13)
        return;
    CBaseGui* ok = okId != -1 ? FindChildById(okId) : nullptr;
    CBaseGui* cancel = cancelId != -1 ? FindChildById(cancelId) : nullptr;
    // Enter prefers OK, but a button counts only if it is enabled and visible: with OK disabled
    // and Cancel usable, it closes as Cancel.
    if (ok && ok->enabled && ok->visible)
        Close(true);
    else if (cancel && cancel->enabled && cancel->visible)
        Close(false);
}

void CXDialog::GetBackgroundRect(TGuiRect* out) {
    CInterface* child = GetChildInterface();
    if (!child || !out)
        return;
    // Takes the first background. Without one, out is left as it was, which is why ContainsPoint
    // looks for a background before it calls this.
    for (CBaseGui* control : child->controls)
        if (control && control->typeIndex == GUI_TYPE_BACKGROUND) {
            *out = control->rect;
            return;
        }
}

bool CXDialog::ContainsPoint(const qelVector& point) {
    CInterface* child = GetChildInterface();
    if (!child)
        return false;
    bool hasBackground = false;
    for (CBaseGui* control : child->controls)
        hasBackground = hasBackground || (control && control->typeIndex == GUI_TYPE_BACKGROUND);
    if (!hasBackground)
        return false;
    TGuiRect background;
    GetBackgroundRect(&background);
    // Coordinates are cut to whole numbers and the borders count as inside. With the origin at 100
    // and a width of 400, x from 100 to 500 is in and 501 is out.
    const int ox = static_cast<int>(child->position.x + position.x);
    const int oy = static_cast<int>(child->position.y + position.y);
    const int px = static_cast<int>(point.x);
    const int py = static_cast<int>(point.y);
    return ox <= px && px <= ox + background.width && oy <= py && py <= oy + background.height;
}

void CXDialog::CloneDialog(const char* cloneName, CBaseGui** out) {
    if (!out)
        return;
    // If the caller already supplies an object in out, it is kept and just passed on to the base
    // class; a new dialog is made only for null.
    if (!*out) {
        auto* copy = new CXDialog(*this);
        // The copy gets emitters of its own, so that each dialog destroys only its own.
        for (int& handle : copy->emitters)
            handle = g_particleManager.CreateEmitter(particleName.c_str());
        copy->name = cloneName ? cloneName : "";
        *out = copy;
    }
    CBaseGui::Clone(cloneName, out);
}
