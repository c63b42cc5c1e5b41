// CStatusCheck: the knob drag, clicks on the bar, and the fill cut at the knob.
#include "gui/status_check.h"

#include "gui/button.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "support/view_transform.h"

#include <algorithm>

// Turns pointer movement into a percentage and keeps the knob, the percentage and the drawn fill
// in step. Update compares this frame's button and knob state with the last frame's to tell a new
// press from a held one, then either drags the knob or jumps it to a click on the bar. Both ways
// go through SetFromX, which fires the event, while Render reads the knob's position back to size
// the fill.
CButton* CStatusCheck::Knob() {
    return dynamic_cast<CButton*>(FindChildById(knobId));
}

// Sets the value without firing an event: 25 on a bar 200 wide puts the knob at x 50. The value is
// not clamped here.
void CStatusCheck::SetPercent(float value) {
    percent = value;
    if (CButton* knob = Knob())
        knob->SetPosition(value * static_cast<float>(rect.width) / 100.0f, knob->position.y);
}

bool CStatusCheck::Init() {
    CBaseGui::Init();
    if (const std::string v = GetProperty("cur_pos_per"); !v.empty())
        percent = static_cast<float>(gui::ToInt(v));
    if (const std::string v = GetProperty("act_but_id"); !v.empty())
        knobId = gui::ToInt(v);
    if (const std::string v = GetProperty("width_edge"); !v.empty())
        fillEdge = gui::ToInt(v);
    // Comes after act_but_id is read, since SetPercent finds the knob through knobId.
    SetPercent(percent);
    if (CInterface* child = GetChildInterface())
        for (CBaseGui* control : child->controls)
            if (auto* button = dynamic_cast<CButton*>(control))
                button->keepPressed = true;
    return true;
}

void CStatusCheck::SetFromX(float x) {
    const int width = rect.width;
    const float value = width > 0 ? x / static_cast<float>(width) * 100.0f : 0.0f;
    // The event fires only on a real change, so holding the knob still sends nothing. A bar
    // without width gives 0 instead of dividing by zero.
    if (value != percent) {
        percent = value;
        FireEvent(GUI_EVENT_SLIDER_MOVED);
    }
}

void CStatusCheck::Update(float dt) {
    CBaseGui::Update(dt);
    const bool held = g_GuiManager.Mouse().Down();
    CButton* knob = Knob();
    if (!knob) {
        heldLast = held;
        return;
    }
    const auto isPressed = [](const CButton* b) { return b->state == 2 || b->state == 3; };
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    if (dragMode == 0) {
        // A drag starts only in the frame in which the knob becomes pressed.
        if (isPressed(knob) && !knobPressedLast) {
            dragAnchor = {mx, my};
            dragMode = 1;
        } else if (knob->state == BUTTON_NORMAL && held && !heldLast && HitTest(mx, my)) {
            // A click on the free bar moves the knob straight to the pointer: 50 pixels in on a
            // bar 200 wide gives 25 percent.
            const float x = mx - position.x;
            SetFromX(x);
            knob->SetPosition(x, knob->position.y);
        }
    } else {
        if (!held)
            dragMode = 0;
        if (!isPressed(knob)) {
            dragMode = 0;
        } else {
            const float width = static_cast<float>(rect.width);
            // The knob moves by the pointer's step since the anchor: knob at 40, anchor 100 and
            // pointer 115 give 55.
            const float wanted = knob->position.x + (mx - dragAnchor.x);
            const float x = std::clamp(wanted, 0.0f, std::max(width, 0.0f));
            // When the knob already rests at an end, the anchor stays put, so the knob does not
            // leave that end until the pointer has come back past the anchor.
            if (x != wanted && knob->position.x == x)
                return;
            SetFromX(x);
            dragAnchor = {mx, my};
            knob->SetPosition(x, knob->position.y);
        }
    }
    knobPressedLast = isPressed(knob);
    heldLast = held;
}

void CStatusCheck::Render() {
    CButton* knob = Knob();
    // The fill ends at the knob plus fillEdge, cut to a whole pixel; without a knob it spans the
    // full bar.
    const float width =
        knob ? static_cast<float>(static_cast<int>(knob->position.x + static_cast<float>(fillEdge)))
             : static_cast<float>(rect.width);
    SetFramesRect(static_cast<float>(rect.left), static_cast<float>(rect.top), width,
                  static_cast<float>(rect.height));
    CBaseGui::Render();
}

void CStatusCheck::Clone(const char* cloneName, CBaseGui** out) {
    if (!out)
        return;
    if (!*out) {
        auto* copy = new CStatusCheck(*this);
        copy->name = cloneName ? cloneName : "";
        *out = copy;
    }
    CBaseGui::Clone(cloneName, out);
}
