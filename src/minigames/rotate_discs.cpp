// The rotating discs: turning by the swept angle, settling onto a step, and the solved test.
#include "minigames/rotate_discs.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigames/dials_door.h"

#include <cmath>

namespace {

constexpr float kDiscPi = 3.1415927f;
constexpr float kDiscFullTurn = 6.2831855f;
// Input waits this long after the board is loaded (seconds of frame time).
constexpr float kDiscStartGuard = 0.3f;

// An angle from the +x axis (y down) in [0, 2 pi).
float Direction(const qelVector& d) {
    // atan2 gives negative angles for the upper half of the screen; a full turn is added to them,
    // so straight up becomes 3 pi / 2 instead of -pi / 2.
    float a = std::atan2(d.y, d.x);
    if (a < 0.0f)
        a += kDiscFullTurn;
    return a;
}

} // namespace

// Rounds to the nearest multiple of step, halves going away from zero: with step 1, 2.4 gives 2,
// 2.6 gives 3 and -2.6 gives -3. The step must not be zero.
float SnapToStep(float angle, float step) {
    const float q = angle / step;
    float n = std::trunc(q);
    const float fraction = std::fabs(q - n);
    if (static_cast<int>(fraction * 10.0f) >= 5)
        n += q < 0.0f ? -1.0f : 1.0f;
    return n * step;
}

// Returns false once the next step would reach or pass the target, leaving value and out
// untouched; the caller closes the last gap by snapping. From 1.0 towards 1.5 by 0.2 it goes to
// 1.2 and 1.4, then stops.
bool StepAngleTowards(float& value, float target, float step, float& out) {
    const float remaining = target - value;
    if (value == target || step >= std::fabs(remaining))
        return false;
    out = remaining > 0.0f ? step : -step;
    value += out;
    return true;
}

CGameRotateDisc::~CGameRotateDisc() {
    SetHintButtonState(0);
}

bool CGameRotateDisc::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    // The step count is a divisor below, so a zero refuses the board before any angle is set.
    for (const TTemplateElement& disc : elements)
        if (disc.angles == 0) {
            MiniGameLog("The rotating discs of " + file + " are refused: disc " + std::to_string(disc.index) +
                        " has no steps (\"angles\" 0)");
            return false;
        }
    // first_angle counts steps, not radians: 2 of 8 steps start the disc at pi / 2.
    for (TTemplateElement& disc : elements)
        disc.current_angle =
            kDiscFullTurn / static_cast<float>(disc.angles) * static_cast<float>(disc.first_angle);
    settleSpeed = words.coeff_swap != 0.0f ? words.coeff_swap : 1.0f;
    turnMode = Idle;
    selectedDisc = nullptr;
    return true;
}

bool CGameRotateDisc::DeserializeState(const std::string& text) {
    return DeserializeElementAngles(text, "rotating discs");
}

// Lifts the smaller angle by a full turn when the mouse crosses the +x axis, where Direction
// jumps. From 6.2 to 0.1 the result is about 0.18 rather than -6.1, and the way back gives about
// -0.18.
float CGameRotateDisc::SweptAngle(const TTemplateElement& disc, const qelVector& mouse,
                                  const qelVector& previous) const {
    const qelVector centre = BoardOrigin() + disc.position;
    const float a = Direction(mouse - centre);
    float b = Direction(previous - centre);
    if (b < kDiscPi / 2.0f && a > 3.0f * kDiscPi / 2.0f)
        b += kDiscFullTurn;
    if (a < kDiscPi / 2.0f && b > 3.0f * kDiscPi / 2.0f)
        return a + kDiscFullTurn - b;
    return a - b;
}

float CGameRotateDisc::SnapAngle(const TTemplateElement& disc) {
    if (disc.angles == 0)
        return disc.current_angle;
    return SnapToStep(disc.current_angle, kDiscFullTurn / static_cast<float>(disc.angles));
}

// Home is angle 0, with a little slack for rounding. Update calls this after snapping and
// normalizing every disc.
bool CGameRotateDisc::AllDiscsHome() const {
    for (const TTemplateElement& disc : elements)
        if (disc.current_angle > 0.05f)
            return false;
    return true;
}

TTemplateElement* CGameRotateDisc::LinkedDisc(const TTemplateElement& disc) {
    return ElementAt(disc.mutex);
}

void CGameRotateDisc::Update(float dt) {
    // Runs before the dialog test, so the guard also receives the frame time spent under an open
    // dialog.
    const bool pastGuard = PastStartGuard(dt, kDiscStartGuard);
    if (IsAnyDialogOpen()) {
        ShowHintForSolved();
        return;
    }
    if (!pastGuard)
        return;
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
    ApplyElementCursor(under);
    // A disc with a negative mutex names no linked disc and cannot be grabbed.
    if (turnMode == Idle && input.pressed && under && under->mutex >= 0) {
        selectedDisc = under;
        turnMode = Turning;
    }
    if (turnMode == Turning && selectedDisc) {
        if (input.mouse.x != lastMouse.x || input.mouse.y != lastMouse.y) {
            const float swept = SweptAngle(*selectedDisc, input.mouse, lastMouse);
            selectedDisc->current_angle += swept;
            // Here accept_good_state picks the linked disc's direction: a sweep of 0.2 adds 0.2
            // when it is set and subtracts 0.2 otherwise.
            if (TTemplateElement* linked = LinkedDisc(*selectedDisc))
                linked->current_angle += selectedDisc->accept_good_state ? swept : -swept;
            PlayMiniGameSound(selectedDisc->press_sound);
        }
        if (input.released) {
            // Normalizing comes before the target is chosen, so both angles lie in the same turn
            // and the disc settles by the short way.
            NormalizeDialAngle(selectedDisc->current_angle);
            selectedDisc->targetAngle = SnapAngle(*selectedDisc);
            turnMode = Settling;
        }
    }
    if (turnMode == Settling && selectedDisc) {
        float step = 0.0f;
        if (!StepAngleTowards(selectedDisc->current_angle, selectedDisc->targetAngle, settleSpeed * dt,
                              step)) {
            // All discs are snapped, not just the selected one, because the linked disc has only
            // followed by increments and needs its own last gap closed.
            for (TTemplateElement& disc : elements) {
                disc.current_angle = SnapAngle(disc);
                NormalizeDialAngle(disc.current_angle);
            }
            turnMode = Idle;
            selectedDisc = nullptr;
            solved = AllDiscsHome();
        }
        // On arrival selectedDisc is already null, so the linked disc, just snapped, is not moved
        // again.
        if (selectedDisc)
            if (TTemplateElement* linked = LinkedDisc(*selectedDisc))
                linked->current_angle += selectedDisc->accept_good_state ? step : -step;
    }
    lastMouse = input.mouse;
    ShowHintForSolved();
}
