// CStatusCheck: a horizontal slider whose child interface holds a button used as the knob; the position
// is kept in percent of the bar's width, the bar's fill is cut at the knob, and each change fires event 16.
#pragma once

#include "gui/base_gui.h"

class CButton;

class CStatusCheck : public CBaseGui {
public:
    CStatusCheck() = default;
    CStatusCheck(const CStatusCheck&) = default;
    CStatusCheck& operator=(const CStatusCheck&) = default;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Clone(const char* name, CBaseGui** out) override;

    void SetPercent(float value);
    CButton* Knob();

    float percent = 0.0f;
    int knobId = 0;
    qelVector dragAnchor;
    int dragMode = 0;
    bool knobPressedLast = false;
    bool heldLast = false;
    int fillEdge = 0;

private:
    // Moves the position to a knob x (relative to the bar), firing 16 when the percentage changed.
    void SetFromX(float x);
};
