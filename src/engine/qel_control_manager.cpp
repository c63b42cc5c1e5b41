// The engine GUI control manager: routes mouse and keyboard input to controls and draws them and the cursor.
#include "engine/qel_control_manager.h"

#include "engine/qel.h"
#include "engine/qel_sprite.h"

namespace {

// These codes are compared with Input_GetLastKey in Update, where navMode decides which pair of
// arrows moves the focus.
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

// SetFocus and arrow navigation share this test, so a static, hidden or disabled control gains
// focus through neither.
bool Focusable(const qelGUIObject* c) {
    return !c->bStatic && c->bVisible && c->bEnabled;
}

} // namespace

qelControlManager::qelControlManager() : qel(CreateEngine(QEL_VERSION)) {}

// Deletes the controls still in the list, then gives up the engine reference taken in the
// constructor. The next pointer is read before the delete because it lies inside the control being
// freed.
qelControlManager::~qelControlManager() {
    qelGUIObject* c = ctrls;
    while (c) {
        qelGUIObject* next = c->next;
        delete c;
        c = next;
    }
    if (qel)
        qel->Release();
}

// The control must come from new and belong to no other list: its links are overwritten here and
// the manager deletes it later. Appending at the tail matters, since Render draws from head to
// tail and Update looks for the mouse from tail to head, so a later control lies in front.
void qelControlManager::AddCtrl(qelGUIObject* ctrl) {
    if (!ctrl)
        return;
    ctrl->gui = this;
    ctrl->next = nullptr;
    ctrl->prev = nullptr;
    if (!ctrls) {
        ctrls = ctrl;
        return;
    }
    qelGUIObject* last = ctrls;
    while (last->next)
        last = last->next;
    last->next = ctrl;
    ctrl->prev = last;
}

void qelControlManager::DelCtrl(int id) {
    qelGUIObject* c = GetCtrl(id);
    if (!c)
        return;
    if (c->prev)
        c->prev->next = c->next;
    else
        ctrls = c->next;
    if (c->next)
        c->next->prev = c->prev;
    // The lock, focus and hover pointers refer to list members without owning them, so they are
    // cleared before the control is freed; otherwise the next Update would call into freed memory.
    if (ctrlLock == c)
        ctrlLock = nullptr;
    if (ctrlFocus == c)
        ctrlFocus = nullptr;
    if (ctrlOver == c)
        ctrlOver = nullptr;
    delete c;
}

qelGUIObject* qelControlManager::GetCtrl(int id) const {
    for (qelGUIObject* c = ctrls; c; c = c->next)
        if (c->id == id)
            return c;
    return nullptr;
}

void qelControlManager::MoveCtrl(int id, float x, float y) {
    if (qelGUIObject* c = GetCtrl(id)) {
        // The far edges are worked out first, while x1 and y1 still hold the old corner. A control
        // from x1 = 10 to x2 = 50 moved to x = 100 gets x2 = 100 + 40 = 140 and keeps its width.
        c->rect.x2 = x + (c->rect.x2 - c->rect.x1);
        c->rect.y2 = y + (c->rect.y2 - c->rect.y1);
        c->rect.x1 = x;
        c->rect.y1 = y;
    }
}

void qelControlManager::ShowCtrl(int id, bool visible) {
    if (qelGUIObject* c = GetCtrl(id))
        c->bVisible = visible;
}

void qelControlManager::EnableCtrl(int id, bool enabled) {
    if (qelGUIObject* c = GetCtrl(id))
        c->bEnabled = enabled;
}

void qelControlManager::SetColor(uint32_t color) {
    for (qelGUIObject* c = ctrls; c; c = c->next)
        c->SetColor(color);
}

void qelControlManager::Move(float dx, float dy) {
    for (qelGUIObject* c = ctrls; c; c = c->next) {
        c->rect.x1 += dx;
        c->rect.y1 += dy;
        c->rect.x2 += dx;
        c->rect.y2 += dy;
    }
}

// An id that no control has clears the focus, while a control that cannot take focus leaves the
// present one in place. The old control hears Focus(false) before the new one hears Focus(true).
void qelControlManager::SetFocus(int id) {
    qelGUIObject* c = GetCtrl(id);
    if (c == ctrlFocus)
        return;
    if (!c) {
        if (ctrlFocus)
            ctrlFocus->Focus(false);
        ctrlFocus = nullptr;
        return;
    }
    if (!Focusable(c))
        return;
    if (ctrlFocus)
        ctrlFocus->Focus(false);
    c->Focus(true);
    ctrlFocus = c;
}

// Returns 0 when nothing has focus, so a control needs a nonzero id to be told apart from that.
int qelControlManager::GetFocus() const {
    return ctrlFocus ? ctrlFocus->id : 0;
}

// Starts the entering phase, held as 2 in enterLeave; Update routes no input until IsDone is true
// for the whole list.
void qelControlManager::Enter() {
    for (qelGUIObject* c = ctrls; c; c = c->next)
        c->Enter();
    enterLeave = 2;
}

// Starts the leaving phase, held as 1. Once the controls are done, Update returns -1, and goes on
// doing so on later calls until Enter changes the phase.
void qelControlManager::Leave() {
    for (qelGUIObject* c = ctrls; c; c = c->next)
        c->Leave();
    ctrlLock = nullptr;
    ctrlFocus = nullptr;
    ctrlOver = nullptr;
    enterLeave = 1;
}

void qelControlManager::Reset() {
    for (qelGUIObject* c = ctrls; c; c = c->next)
        c->Reset();
    ctrlLock = nullptr;
    ctrlOver = nullptr;
    ctrlFocus = nullptr;
}

// Samples the input once, then updates the controls, so they animate even while entering or
// leaving. After that come arrow navigation, the key for the focused control, and the mouse, in
// that order; a key the focused control accepts ends the call before the mouse is handled.
int qelControlManager::Update(float dt) {
    qel->Input_GetMousePos(&mx, &my);
    lPressed = qel->Input_KeyPressed(1);
    lReleased = qel->Input_KeyReleased(1);
    rPressed = qel->Input_KeyPressed(2);
    rReleased = qel->Input_KeyReleased(2);
    wheel = qel->Input_GetWheel();

    for (qelGUIObject* c = ctrls; c; c = c->next)
        c->Update(dt);

    if (enterLeave) {
        for (qelGUIObject* c = ctrls; c; c = c->next)
            if (!c->IsDone())
                return 0;
        if (enterLeave == 1)
            return -1;
        enterLeave = 0;
    }

    const int key = qel->Input_GetLastKey();
    const bool prevKey =
        ((navMode & QELGUI_LEFTRIGHT) && key == kKeyLeft) || ((navMode & QELGUI_UPDOWN) && key == kKeyUp);
    const bool nextKey =
        ((navMode & QELGUI_LEFTRIGHT) && key == kKeyRight) || ((navMode & QELGUI_UPDOWN) && key == kKeyDown);
    if (prevKey || nextKey) {
        if (!ctrls)
            return 0;
        qelGUIObject* first = ctrls;
        qelGUIObject* last = ctrls;
        int count = 1;
        while (last->next) {
            last = last->next;
            ++count;
        }
        // Without a focus the search starts at the end that the first step leaves, so it wraps at
        // once: the next key begins at the head and the previous key at the tail.
        qelGUIObject* c = ctrlFocus ? ctrlFocus : (prevKey ? first : last);
        qelGUIObject* found = nullptr;
        // Without a focus, one full pass over the list ends the search.
        for (int steps = 0; ctrlFocus || steps < count; ++steps) {
            c = prevKey ? c->prev : c->next;
            if (!c) {
                // Without QELGUI_CYCLED a focused control at the end of the list keeps its focus.
                // With it the walk wraps around, and the test against ctrlFocus below ends it
                // after a full circle.
                if (!(navMode & QELGUI_CYCLED) && ctrlFocus)
                    break;
                c = prevKey ? last : first;
            }
            if (Focusable(c) || c == ctrlFocus) {
                found = c;
                break;
            }
        }
        if (found && found != ctrlFocus) {
            if (ctrlFocus)
                ctrlFocus->Focus(false);
            found->Focus(true);
            ctrlFocus = found;
        }
    }

    // Only keys that did not navigate go to the focused control.
    if (ctrlFocus && !prevKey && !nextKey && key != 0 && key != 1 && key != 2 &&
        ctrlFocus->KeyClick(key, qel->Input_GetLastChar()))
        return ctrlFocus->id;

    const bool lHeld = qel->Input_KeyHeld(1);
    const bool rHeld = qel->Input_KeyHeld(2);

    // A control that took a button press keeps the mouse while either button is held, even outside
    // its rectangle, so a drag is not lost. The lock is dropped only after ProcessCtrl, which lets
    // the same control receive the release.
    if (ctrlLock) {
        qelGUIObject* c = ctrlLock;
        const bool result = ProcessCtrl(c);
        if (!lHeld && !rHeld)
            ctrlLock = nullptr;
        return result ? c->id : 0;
    }

    qelGUIObject* last = ctrls;
    while (last && last->next)
        last = last->next;
    // The search goes backwards so that where controls overlap, the one drawn last gets the mouse.
    // It stops at the first hit, whether or not that control reports an event.
    for (qelGUIObject* c = last; c; c = c->prev) {
        if (c->bEnabled && c->rect.TestPoint(mx, my)) {
            if (ctrlOver != c) {
                // The old control is told the mouse has left before the new one is told it has
                // arrived, and neither call repeats while the mouse stays on the same control.
                if (ctrlOver)
                    ctrlOver->MouseOver(false);
                c->MouseOver(true);
                ctrlOver = c;
            }
            return ProcessCtrl(c) ? c->id : 0;
        }
    }

    if (ctrlOver) {
        ctrlOver->MouseOver(false);
        ctrlOver = nullptr;
    }
    return 0;
}

void qelControlManager::Render() {
    for (qelGUIObject* c = ctrls; c; c = c->next)
        if (c->bVisible)
            c->Render();
    if (cursor && qel->Input_IsMouseOver())
        cursor->Render(mx, my);
}

// Offers the input to one control in a fixed order: presses, releases, wheel, movement. The first
// handler to return true stops the later ones, so a release in the same frame as an accepted press
// is not delivered.
bool qelControlManager::ProcessCtrl(qelGUIObject* ctrl) {
    bool result = false;
    if (lPressed) {
        ctrlLock = ctrl;
        SetFocus(ctrl->id);
        result = ctrl->MouseLButton(true);
    }
    // A right press takes the lock and focus even when the left press was accepted; only its
    // handler is skipped then.
    if (rPressed) {
        ctrlLock = ctrl;
        SetFocus(ctrl->id);
        if (!result)
            result = ctrl->MouseRButton(true);
    }
    if (lReleased && !result)
        result = ctrl->MouseLButton(false);
    if (rReleased && !result)
        result = ctrl->MouseRButton(false);
    if (wheel && !result)
        result = ctrl->MouseWheel(wheel);
    // The position passed on is relative to the control's top-left corner: mouse x 130 over a
    // control at x1 = 100 arrives as 30.
    if (!result)
        result = ctrl->MouseMove(mx - ctrl->rect.x1, my - ctrl->rect.y1);
    return result;
}
