// CCheckBox: toggling by press and release, and the radio rule within the box's interface.
#include "gui/check_box.h"

#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "media/sound_manager.h"

// Runs a two-state box on top of the button's pointer reading, with its own per-frame switch in
// place of the button's. Press gives the look and sound of a press, and LetGo then settles the new
// checked value. The look (state) and the value (checked) are stored apart and must change
// together. A newly checked box clears its rivals through ApplyRadioRule before the click event
// goes out.
bool CCheckBox::Init() {
    CButton::Init();
    // These come after the base Init, which sets both from the layout, so a "subtype" of "circle"
    // has no effect here.
    hitShape = 0;
    toggleKind = 1;
    radioGroup = gui::ToInt(GetProperty("mutex"));
    return true;
}

int CCheckBox::GetMutexGroup() {
    return radioGroup;
}

// Sets the box from code: no click event is fired, but checking still clears the rivals.
void CCheckBox::SetChecked(bool on) {
    SetState(on ? BUTTON_PRESSED : BUTTON_NORMAL);
    checked = on;
    ApplyRadioRule(on);
}

void CCheckBox::ApplyRadioRule(bool on) {
    if (radioGroup == 0 || !on)
        return;
    CInterface* iface = g_GuiManager.InterfaceHolding(this);
    if (!iface)
        return;
    // Group numbers are not compared: checking a box of group 1 also clears one of group 2.
    // Disabled boxes keep their value, and the cleared ones fire no event.
    for (CBaseGui* control : iface->controls) {
        if (!control || control == this || control->GetMutexGroup() == 0 || !control->enabled)
            continue;
        if (auto* box = dynamic_cast<CCheckBox*>(control)) {
            box->SetState(BUTTON_NORMAL);
            box->checked = false;
        }
    }
}

void CCheckBox::Press() {
    armed = true;
    SetState(BUTTON_PRESSED);
    g_SoundManager.PlaySound(pressSound.c_str(), false);
    gui::NoteButtonPressed(uniqueName);
}

void CCheckBox::LetGo() {
    // The value and the rivals are settled before the event, so a click handler reads the final
    // result. With keepChecked a checked box stays as it is and reports nothing.
    if (!checked) {
        SetState(BUTTON_PRESSED);
        checked = true;
        ApplyRadioRule(true);
        FireEvent(GUI_EVENT_CLICK);
    } else if (!keepChecked) {
        SetState(BUTTON_NORMAL);
        checked = false;
        ApplyRadioRule(false);
        FireEvent(GUI_EVENT_CLICK);
    }
}

void CCheckBox::Update(float dt) {
    CBaseGui::Update(dt);
    if (!inputEnabled || !enabled)
        return;
    bool over = false, pressed = false, released = false;
    ReadPointer(over, pressed, released);
    // A press on the box is its own, checked or not: the room under it does not take it as a click.
    if (over && pressed)
        g_GuiManager.Input().click.Take(EClickOwner::Widget, uniqueName, this);
    // A tap (press and release within this frame) is pressed and let go at once.
    const bool tap = over && pressed && g_GuiManager.Mouse().Tapped();
    switch (state) {
    case BUTTON_NORMAL:
        if (over && pressed) {
            Press();
            // The switch runs one case per frame, so the release of a tap has to be handled here;
            // the next frame would no longer see it.
            if (tap)
                LetGo();
        } else if (over) {
            FireEvent(GUI_EVENT_HOVER);
            SetState(BUTTON_HOVER);
            g_SoundManager.PlaySound(overSound.c_str(), false);
        }
        break;
    case BUTTON_HOVER:
        if (!over) {
            if (!checked)
                SetState(BUTTON_NORMAL);
        } else if (pressed) {
            Press();
            if (tap)
                LetGo();
        }
        break;
    case BUTTON_PRESSED:
        if (!over) {
            // Leaving with the button held cancels an unfinished check; a checked box keeps its
            // pressed look.
            if (!checked)
                SetState(BUTTON_NORMAL);
        } else if (released) {
            LetGo();
        }
        break;
    default:
        break;
    }
    if (released)
        armed = false;
}
