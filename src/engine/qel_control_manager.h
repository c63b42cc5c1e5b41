// The engine's small immediate GUI: controls with ids, mouse hover and capture, keyboard focus, a cursor.
#pragma once

#include "engine/qel_rect.h"

#include <cstdint>

class Qel;
class qelSprite;
class qelControlManager;

// What the manager requires of a control added to it.
class qelGUIObject {
public:
    virtual ~qelGUIObject() = default;

    virtual void Render() = 0;
    virtual void Update(float) {}
    virtual void Enter() {}
    virtual void Leave() {}
    virtual void Reset() {}
    virtual bool IsDone() { return true; }
    virtual void Focus(bool) {}
    virtual void MouseOver(bool) {}
    virtual bool MouseMove(float, float) { return false; }
    virtual bool MouseLButton(bool) { return false; }
    virtual bool MouseRButton(bool) { return false; }
    virtual bool MouseWheel(int) { return false; }
    virtual bool KeyClick(int, int) { return false; }
    virtual void SetColor(uint32_t color) { this->color = color; }

    int id = 0;
    bool bStatic = false;
    bool bVisible = true;
    bool bEnabled = true;
    qelRect rect;
    uint32_t color = 0xFFFFFFFFu;
    qelControlManager* gui = nullptr;
    qelGUIObject* next = nullptr;
    qelGUIObject* prev = nullptr;
};

// Navigation mode bits.
enum : int { QELGUI_LEFTRIGHT = 1, QELGUI_UPDOWN = 2, QELGUI_CYCLED = 4 };

class qelControlManager {
public:
    qelControlManager();
    ~qelControlManager();
    qelControlManager(const qelControlManager&) = delete;
    qelControlManager& operator=(const qelControlManager&) = delete;

    // Takes ownership of the control and appends it to the list.
    void AddCtrl(qelGUIObject* ctrl);
    void DelCtrl(int id);
    qelGUIObject* GetCtrl(int id) const;

    void MoveCtrl(int id, float x, float y);
    void ShowCtrl(int id, bool visible);
    void EnableCtrl(int id, bool enabled);

    void SetMode(int mode) { navMode = mode; }
    void SetCursor(qelSprite* sprite) { cursor = sprite; }
    void SetColor(uint32_t color);
    void Move(float dx, float dy);

    void SetFocus(int id);
    int GetFocus() const;

    void Enter();
    void Leave();
    void Reset();
    // Routes this frame's input; returns the id of a control that reported an event, 0, or -1 once left.
    int Update(float dt);
    void Render();

    bool ProcessCtrl(qelGUIObject* ctrl);

private:
    qelGUIObject* ctrls = nullptr;
    qelGUIObject* ctrlLock = nullptr;
    qelGUIObject* ctrlFocus = nullptr;
    qelGUIObject* ctrlOver = nullptr;
    int navMode = 0;
    int enterLeave = 0;
    qelSprite* cursor = nullptr;
    float mx = 0.0f;
    float my = 0.0f;
    int wheel = 0;
    bool lPressed = false;
    bool lReleased = false;
    bool rPressed = false;
    bool rReleased = false;
    Qel* qel;
};
