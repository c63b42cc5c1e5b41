// The locker and the lock gate.
#include "minigames/locker_games.h"

#include "engine/qel_sprite.h"
#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/minigame_saves.h"
#include "schemas/shared_values.h"
#include "support/pixel_mask.h"

#include <cmath>

// Holds two click puzzles that differ in when they act. The locker acts when the button is
// released: it changes which elements are visible and then compares them with what is wanted. The
// lock gate turns a part when the button goes down and judges the angles when it comes up, with
// pressState joining the two halves of a click. Both save their values in element order, so a save
// fits only the same order of elements.
CLocker::~CLocker() {
    SetHintButtonState(0);
}

// True as well when the board has no kind-1 element.
bool CLocker::AreKindOneElementsInPlace() const {
    for (const TTemplateElement& e : elements)
        if (e.mutex == 1 && e.visible != e.accept_good_state)
            return false;
    return true;
}

void CLocker::Update(float) {
    if (IsAnyDialogOpen())
        return;
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* e = ElementAtPoint(input.mouse, nullptr);
    if (!e)
        return;
    ShowElementState(e, 2);
    // A hidden element found under the mouse takes neither the cursor nor a click.
    if (!e->visible)
        return;
    ApplyElementCursor(e);
    // Kind 0 only reacts to the mouse being over it. The other kinds act on release, so one click
    // counts once however long it is held.
    if (e->mutex == 0 || !input.released)
        return;
    PlayMiniGameSound(e->user_sound1);
    if (e->mutex == 1) {
        e->visible = false;
    } else if (e->mutex == 2) {
        for (TTemplateElement& other : elements)
            if (other.mutex == 1)
                other.visible = true;
        // Picture 3 lasts until the next update with the mouse still on the element, which shows
        // picture 2 again.
        ShowElementState(e, 3);
    }
    // Showing every kind-1 element again can undo a solution.
    solved = AreKindOneElementsInPlace();
}

void CLocker::Render() {
    for (TTemplateElement& e : elements)
        if (e.visible)
            DrawElement(e, e.current_angle, e.scale);
}

std::string CLocker::SerializeState() {
    TSerializeIntArray record;
    for (const TTemplateElement& e : elements)
        record.int_array.push_back(e.visible ? 1 : 0);
    return SerializeRecord(record);
}

bool CLocker::DeserializeState(const std::string& text) {
    TSerializeIntArray record;
    if (!DeserializeRecord(text, record, "a locker"))
        return false;
    // Entries are matched by index; elements beyond a short record keep their visibility.
    for (size_t i = 0; i < record.int_array.size() && i < elements.size(); ++i)
        elements[i].visible = record.int_array[i] != 0;
    return true;
}

CLockGate::~CLockGate() {
    SetHintButtonState(0);
}

// The point is turned back instead of turning the picture, so the pixel test can work on the
// unturned image.
TTemplateElement* CLockGate::PartAtPoint(const qelVector& point) {
    for (TTemplateElement& e : elements) {
        if ((e.mutex != 1 && e.mutex != 2) || e.sprites.empty() || !e.sprites.front())
            continue;
        const qelSprite* s = e.sprites.front();
        // The point in the part's own frame: turned back about its position by its angle.
        const qelVector d = point - BoardOrigin() - e.position;
        // For a part turned by a quarter, a point 10 below its position comes out as 10 to the
        // right in the part's own frame.
        const float c = std::cos(-e.current_angle), n = std::sin(-e.current_angle);
        const qelVector local(d.x * c - d.y * n, d.x * n + d.y * c);
        const qelVector at(local.x + s->hotX + s->tx, local.y + s->hotY + s->ty);
        if (TestSpritePixel(s, at, 0.0f, 0.0f, false))
            return &e;
    }
    return nullptr;
}

int CLockGate::Degrees(float angle) {
    // Rounded up, but a step's float error of a thousandth of a degree does not count as a degree more.
    int degrees = static_cast<int>(std::ceil(angle * 180.0f / 3.14f - 1e-3f));
    if (degrees >= 360)
        degrees -= 360;
    return degrees;
}

bool CLockGate::CheckAngles() const {
    if (words.points.empty())
        return false;
    const TTemplateElement* one = nullptr;
    const TTemplateElement* two = nullptr;
    for (const TTemplateElement& e : elements) {
        if (e.mutex == 1)
            one = &e;
        else if (e.mutex == 2)
            two = &e;
    }
    if (!one || !two)
        return false;
    const qelVector& target = words.points.front();
    // The remainder makes quarter turns equal. With a target of (45, 0), the parts may stand at
    // 225 and 90 degrees. The target's x belongs to kind 1 and its y to kind 2.
    return Degrees(one->current_angle) % 90 == static_cast<int>(target.x) &&
           Degrees(two->current_angle) % 90 == static_cast<int>(target.y);
}

void CLockGate::Update(float) {
    if (IsAnyDialogOpen())
        return;
    const TMiniGameInput input = ReadMiniGameInput();
    ApplyElementCursor(ElementAtPoint(input.mouse, nullptr));
    if (pressState == 0) {
        if (input.pressed) {
            if (TTemplateElement* part = PartAtPoint(input.mouse)) {
                part->current_angle += kStepAngle;
                // Eight steps make the full turn; a float sum a hair short of it still wraps.
                if (part->current_angle >= 8.0f * kStepAngle - 1e-4f)
                    part->current_angle -= 8.0f * kStepAngle;
                // Setting a tiny remainder to zero keeps rounding errors from adding up over many
                // full turns.
                if (std::fabs(part->current_angle) < 1e-4f)
                    part->current_angle = 0.0f;
            }
            // Set even when the press hit no part, so holding the button turns nothing more and
            // the release that follows still runs the check.
            pressState = 1;
        }
    } else if (input.released) {
        pressState = 0;
        solved = CheckAngles();
    }
}

void CLockGate::Render() {
    for (TTemplateElement& e : elements)
        if (e.visible)
            DrawElement(e, e.current_angle, e.scale);
}

std::string CLockGate::SerializeState() {
    std::vector<float> angles;
    for (const TTemplateElement& e : elements)
        angles.push_back(e.current_angle);
    return SerializeElementPositions(angles);
}

bool CLockGate::DeserializeState(const std::string& text) {
    TBoardPositionsSave record;
    if (!DeserializeElementPositions(text, false, "a lock gate", &record))
        return false;
    // A save without angles leaves this loop nothing to do, and the parts keep the angles they
    // have.
    for (size_t i = 0; i < record.float_array.size() && i < elements.size(); ++i)
        elements[i].current_angle = record.float_array[i];
    return true;
}
