// CButton: the push button. Its animation tracks are its visual states (0 normal, 1 hover, 2 pressed,
// 4 disabled); it follows the mouse each frame, plays hover and press sounds, and fires event 3 when the
// pointer comes over it and event 0 when it is clicked.
#pragma once

#include "gui/base_gui.h"

enum : int { BUTTON_NORMAL = 0, BUTTON_HOVER = 1, BUTTON_PRESSED = 2, BUTTON_DISABLED = 4 };

class CButton : public CBaseGui {
public:
    CButton() = default;
    CButton(const CButton&) = default;
    CButton& operator=(const CButton&) = default;
    ~CButton() override = default;

    bool HitTest(float x, float y) override;
    void Render() override;
    bool Swap(CAnimObject* other) override;
    void Update(float dt) override;
    bool Init() override;
    CBaseGui* CreateCopy() override;
    void SetEnabled(bool on) override;
    bool IsInRestState() override;
    virtual void OnStateChanged(int state);
    virtual void OnClick();

    void SetState(int n);
    bool HitTestSprite(float x, float y, bool useMaskSprite);

    bool keepPressed = false;
    int state = BUTTON_NORMAL;
    // 1 circle, 0 box; any other value never hits.
    int hitShape = 1;
    // 1 when the button keeps its pressed look after a click ("subsubtype" "pressed").
    int toggleKind = 0;
    bool standardTest = false;
    bool special = false;
    bool firstFrameTest = false;
    std::string overSound;
    std::string pressSound;
    bool inputEnabled = true;
    qelSprite* maskSprite = nullptr;
    bool armed = false;

protected:
    // The frame's pointer and left-button flags as the button sees them (all false while the tutorial
    // forbids the button).
    void ReadPointer(bool& over, bool& pressed, bool& released);
};
