// CButton: the state machine of a push button, its hit tests and its click.
#include "gui/button.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "media/sound_manager.h"
#include "support/view_transform.h"

#include <cmath>
#include <utility>

void CButton::SetState(int n) {
    state = n;
    if (n >= 0 && n < static_cast<int>(tracks.size()))
        SetAnimation(n);
}

void CButton::SetEnabled(bool on) {
    const bool was = enabled;
    enabled = on;
    if (was && on)
        return;
    SetState(on ? BUTTON_NORMAL : BUTTON_DISABLED);
}

bool CButton::IsInRestState() {
    return state == BUTTON_NORMAL || (state == BUTTON_PRESSED && toggleKind == 1);
}

void CButton::OnStateChanged(int) {}

void CButton::OnClick() {
    if (toggleKind == 0) {
        SetState(BUTTON_HOVER);
        if (pressSound.empty())
            g_SoundManager.PlaySound("button_click", false);
        OnStateChanged(1);
    }
    const std::string unique = uniqueName;
    FireEvent(GUI_EVENT_CLICK);
    g_GuiManager.Input().click.Take(EClickOwner::Widget, unique, this);
}

void CButton::ReadPointer(bool& over, bool& pressed, bool& released) {
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    over = HitTest(mx, my);
    pressed = g_GuiManager.Mouse().pressed;
    released = g_GuiManager.Mouse().released;
    // A press another widget took in this frame is not this one's: a button shown by that widget's click
    // at the same place (a switch giving way to its counterpart) would take a tap's press too and undo it.
    const TFrameClick& click = g_GuiManager.Input().click;
    if (pressed && click.TakenByWidget() && click.TakenByWidget() != this)
        pressed = false;
    if (!gui::IsButtonAllowed(this))
        over = pressed = released = false;
}

void CButton::Update(float dt) {
    CBaseGui::Update(dt);
    if (!inputEnabled || !enabled)
        return;
    bool over = false, pressed = false, released = false;
    ReadPointer(over, pressed, released);
    // A press on the button is its own, in whatever state it finds the button: the room under it does not
    // take it as a click.
    if (over && pressed)
        g_GuiManager.Input().click.Take(EClickOwner::Widget, uniqueName, this);
    if (state == BUTTON_NORMAL && over) {
        FireEvent(GUI_EVENT_HOVER);
        SetState(BUTTON_HOVER);
        if (!overSound.empty())
            g_SoundManager.PlaySound(overSound.c_str(), false);
    }
    if (state == BUTTON_HOVER) {
        if (!over) {
            SetState(BUTTON_NORMAL);
        } else if (pressed) {
            armed = true;
            SetState(BUTTON_PRESSED);
            if (!pressSound.empty())
                g_SoundManager.PlaySound(pressSound.c_str(), false);
            gui::NoteButtonPressed(uniqueName);
            // A tap: the release came after the press within this frame, so the click is now.
            if (g_GuiManager.Mouse().Tapped())
                OnClick();
        } else if (released && armed) {
            OnClick();
        }
    } else if (state == BUTTON_PRESSED) {
        if (!over) {
            if (keepPressed && !released)
                return;
            SetState(BUTTON_NORMAL);
        } else if (released) {
            OnClick();
        }
    }
    if (released)
        armed = false;
}

bool CButton::HitTest(float x, float y) {
    return HitTestSprite(x, y, true);
}

bool CButton::HitTestSprite(float x, float y, bool useMaskSprite) {
    const float rx = x - position.x;
    const float ry = y - position.y;
    TAnimTrack* track = firstFrameTest ? GetAnimations() : GetCurrentAnimation();
    if (!track)
        return false;
    const bool frameValid = currentFrame >= 0 && currentFrame < static_cast<int>(track->frames.size());
    const bool pixelMode =
        (!standardTest && frameValid && g_GuiManager.currentLayer == GUI_LAYER_MAIN_MENU) || special;
    qelSprite* frameSprite = frameValid ? track->frames[static_cast<size_t>(currentFrame)].sprite : nullptr;
    if (pixelMode) {
        if (track->frames.empty())
            return false;
        qelSprite* sprite = nullptr;
        if (maskSprite && useMaskSprite)
            sprite = maskSprite;
        else if (!maskSprite && track->mask)
            sprite = track->mask;
        else
            sprite = frameSprite;
        if (sprite)
            return gui::TestSpritePixelAt(sprite, rx + sprite->hotX, ry + sprite->hotY, false);
    }
    if (hitShape == 1) {
        const qelVector centre = GetCenter();
        const float dx = x - centre.x;
        const float dy = y - centre.y;
        return std::sqrt(dx * dx + dy * dy) <= static_cast<float>(rect.width) * 0.5f;
    }
    if (hitShape == 0) {
        qelSprite* sprite = track->mask ? track->mask : (maskSprite ? maskSprite : frameSprite);
        if (sprite)
            return gui::TestSpritePixelAt(sprite, rx + sprite->hotX, ry + sprite->hotY, false);
        return position.x <= x && x <= position.x + static_cast<float>(rect2.width) && position.y <= y &&
               y <= position.y + static_cast<float>(rect2.height);
    }
    return false;
}

void CButton::Render() {
    // A disabled button is not updated, and its update is what sizes the picture of its state to the
    // button: the picture of the disabled state, made current when it was disabled, would keep the size it
    // had when the layout was read, before the button's width and height (nothing, for a layout that gives
    // them after the pictures).
    if (!enabled && rect.width > 0 && rect.height > 0)
        if (qelSprite* sprite = GetCurrentSprite())
            sprite->SetTextureRect(0.0f, 0.0f, static_cast<float>(rect.width),
                                   static_cast<float>(rect.height), true);
    CBaseGui::Render();
    if (cursor.empty())
        return;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    if (HitTest(mx, my))
        gui::SelectCursor(gui::FindCursor(cursor.c_str()));
}

bool CButton::Swap(CAnimObject* otherObject) {
    CBaseGui::Swap(otherObject);
    auto* other = dynamic_cast<CButton*>(otherObject);
    if (!other || other == this)
        return true;
    std::swap(keepPressed, other->keepPressed);
    std::swap(state, other->state);
    std::swap(hitShape, other->hitShape);
    std::swap(toggleKind, other->toggleKind);
    std::swap(standardTest, other->standardTest);
    std::swap(special, other->special);
    std::swap(firstFrameTest, other->firstFrameTest);
    std::swap(overSound, other->overSound);
    std::swap(pressSound, other->pressSound);
    std::swap(inputEnabled, other->inputEnabled);
    std::swap(maskSprite, other->maskSprite);
    std::swap(armed, other->armed);
    return true;
}

bool CButton::Init() {
    CBaseGui::Init();
    rect2 = rect;
    const std::string subtype = GetProperty("subtype");
    if (subtype == "circle")
        hitShape = 1;
    else if (subtype == "box")
        hitShape = 0;
    if (GetProperty("subsubtype") == "pressed")
        toggleKind = 1;
    if (const std::string v = GetProperty("client_width"); !v.empty())
        rect2.width = gui::ToInt(v);
    if (const std::string v = GetProperty("client_height"); !v.empty())
        rect2.height = gui::ToInt(v);
    if (const std::string v = GetProperty("standart"); !v.empty())
        standardTest = gui::ToInt(v) != 0;
    if (const std::string v = GetProperty("special"); !v.empty())
        special = gui::ToInt(v) != 0;
    if (const std::string v = GetProperty("mask_sprite"); !v.empty())
        maskSprite = resources ? resources->GetSprite(v.c_str()) : nullptr;
    firstFrameTest = gui::ToInt(GetProperty("first_frame_test")) != 0;
    overSound = GetProperty("over_sound");
    pressSound = GetProperty("press_sound");
    return true;
}

CBaseGui* CButton::CreateCopy() {
    return new CButton(*this);
}
