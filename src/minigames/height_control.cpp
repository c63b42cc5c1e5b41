// The height control: vertical sliders dragged strictly inside their limits towards their targets.
#include "minigames/height_control.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"

#include <cmath>

// Moves one slider at a time by the mouse's vertical steps and tests the resting places. Update
// goes from kIdle to kMoving on a press, and on the update of the release passes through kReleased
// back to kIdle, where the slider's look and solved are settled. need_position is the target and
// min_length the reach around it; looks 1, 2 and 3 mean plain, under the mouse and placed.
CHeightControlGame::~CHeightControlGame() {
    SetHintButtonState(0);
}

bool CHeightControlGame::IsNearTarget(const TTemplateElement* element) {
    if (!element)
        return false;
    const qelVector d = element->position - element->need_position;
    // With min_length 5, an offset of (3, 4) is exactly 5 away and does not count.
    return std::hypot(d.x, d.y) < element->min_length;
}

bool CHeightControlGame::AllNearTarget() const {
    for (const TTemplateElement& e : elements)
        if (!IsNearTarget(&e))
            return false;
    return true;
}

void CHeightControlGame::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        if (!PastStartGuard(dt, 0.3f))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
        ApplyElementCursor(under);
        const int at = IndexOf(under);
        if (under && under->shownState < 2)
            ShowElementState(under, 2);
        if (hovered != -1 && hovered != at && elements[static_cast<size_t>(hovered)].shownState < 3)
            ShowElementState(&elements[static_cast<size_t>(hovered)], 1);
        hovered = at;
        if (state == kIdle && input.pressed && under) {
            held = under;
            state = kMoving;
            previousMouse = input.mouse;
        }
        if (state == kMoving && held) {
            const float y = held->position.y + input.mouse.y - previousMouse.y;
            PlayMiniGameSound(held->user_sound1);
            // A step over a limit is refused whole, not cut short: with limits 100 and 200, a
            // slider at 190 moved by 15 stays at 190, and a following step of -15 takes it to 175.
            if (held->min_height < y && y < held->max_height)
                held->position.y = y;
            previousMouse = input.mouse;
            if (input.released)
                state = kReleased;
        }
        if (state == kReleased) {
            if (held && IsNearTarget(held)) {
                PlayMiniGameSound(held->user_sound2);
                ShowElementState(held, 3);
            } else if (held) {
                ShowElementState(held, 1);
            }
            held = nullptr;
            state = kIdle;
            solved = AllNearTarget();
        }
    }
    ShowHintForSolved();
}

bool CHeightControlGame::DeserializeState(const std::string& text) {
    if (!DeserializeElementPositions(text, false, "a height control"))
        return false;
    // Looks are not in the record, so they are worked out from the restored positions.
    for (TTemplateElement& e : elements)
        ShowElementState(&e, IsNearTarget(&e) ? 3 : 1);
    return true;
}
