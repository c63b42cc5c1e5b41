// The turning spheres: the turned hit test, a step per click and the degrees each element shows.
#include "minigames/turning_spheres.h"

#include "engine/qel_sprite.h"
#include "minigame_core/mini_game_env.h"
#include "support/pixel_mask.h"

#include <cmath>

namespace {

// Turns elements by one fixed angle per click and finds out when all show their wanted degrees.
// LoadDescription makes the step from the first point and sets the starting angles; Update adds
// the step to the element SphereAtPoint finds, and AnglesMatch counts the angles back into steps
// when the button is let go. Angles are kept in radians but compared in degrees, so turning and
// testing must use the same step.
constexpr float kSpherePi = 3.1415927f;
constexpr float kSphereFullTurn = 6.2831855f;

} // namespace

bool CSphere::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    step = 0.0f;
    // Cut, not rounded, to thousandths: 45 degrees is 0.785398 rad and becomes 0.785.
    if (!words.points.empty())
        step = std::trunc(words.points.front().x * kSpherePi / 180.0f * 1000.0f) / 1000.0f;
    // AnglesMatch divides by the step. A tiny angle is refused too: 0.05 degrees is 0.00087 rad,
    // which is cut to 0.
    if (step == 0.0f) {
        MiniGameLog("The turning spheres of " + file +
                    " are refused: their step (the x of the first point, in degrees) is missing or 0");
        return false;
    }
    for (TTemplateElement& e : elements)
        e.current_angle = e.rotate * kSpherePi / 180.0f;
    return true;
}

bool CSphere::DeserializeState(const std::string& text) {
    return DeserializeElementAngles(text, "turning spheres");
}

TTemplateElement* CSphere::SphereAtPoint(const qelVector& point) {
    for (TTemplateElement& e : elements) {
        qelSprite* sprite = e.mask_sprite ? e.mask_sprite : ShownSprite(e);
        if (!sprite)
            continue;
        const qelVector d = point - BoardOrigin() - e.position;
        const float c = std::cos(e.current_angle);
        const float s = std::sin(e.current_angle);
        // Turns the offset back by the element's angle, then moves it from the hot spot into the
        // picture. At a quarter turn, a point 10 below the element's position tests the picture 10
        // to the right of its hot spot.
        const qelVector at(d.x * c + d.y * s + sprite->hotX + sprite->tx,
                           -d.x * s + d.y * c + sprite->hotY + sprite->ty);
        if (TestSpritePixel(sprite, at, 0.0f, 0.0f, false))
            return &e;
    }
    return nullptr;
}

bool CSphere::AnglesMatch() const {
    if (words.points.empty() || step == 0.0f)
        return false;
    const int degreesPerStep = static_cast<int>(words.points.front().x);
    for (const TTemplateElement& e : elements) {
        const float q = e.current_angle / step;
        int n = static_cast<int>(q);
        // Rounds to the nearest step by the first decimal, which absorbs the error of the
        // shortened step: 2.96 gives 3, 2.4 gives 2.
        if (static_cast<int>((q - static_cast<float>(n)) * 10.0f) >= 5)
            ++n;
        int degrees = degreesPerStep * n;
        // Eight steps of 0.785 make 6.28, just under the full turn, so Update does not wrap them;
        // they count as 360 degrees here and must match a wanted 0.
        if (degrees >= 360)
            degrees -= 360;
        if (degrees != e.need_state)
            return false;
    }
    return true;
}

void CSphere::Update(float) {
    if (IsAnyDialogOpen())
        return;
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* p = SphereAtPoint(input.mouse);
    ApplyElementCursor(p);
    if (p && input.pressed && p->mutex < kFixed) {
        p->current_angle += step;
        if (p->current_angle >= kSphereFullTurn)
            p->current_angle -= kSphereFullTurn;
        PlayMiniGameSound(p->user_sound1);
    }
    if (input.released)
        solved = AnglesMatch();
}
