// CCheckBox: a button that stays pressed while checked; a click toggles it and fires event 0; boxes with a
// non-zero "mutex" behave as radio buttons within their interface.
#pragma once

#include "gui/button.h"

class CCheckBox : public CButton {
public:
    CCheckBox() = default;

    void Update(float dt) override;
    bool Init() override;
    int GetMutexGroup() override;

    void SetChecked(bool on);
    void ApplyRadioRule(bool on);
    void SetKeepChecked(bool on) { keepChecked = on; }

    int radioGroup = -1;
    bool checked = false;
    bool keepChecked = false;

private:
    void Press();
    // The button let go over the box: it checks or unchecks and reports the click. (Not `Release`, which
    // is the widget's teardown: a box torn down must neither toggle nor report a click.)
    void LetGo();
};
