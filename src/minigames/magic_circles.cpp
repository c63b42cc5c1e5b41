// The magic circles: turning a ring by the mouse, settling it onto its steps, and the solved test.
#include "minigames/magic_circles.h"

#include "gui/hint_button.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/shared_values.h"
#include "support/draw_helpers.h"

#include <cmath>

namespace {

// The angle cut toward zero to hundredths.
float CutToHundredths(float angle) {
    // 1.0472 becomes 1.04, so an angle cut this way can lie almost 0.01 short of its true step.
    return std::trunc(angle * 100.0f) / 100.0f;
}

// How far apart two angles are around the circle.
float CircleDistance(float a, float b) {
    // 6.2 and 0.1 are 6.1 apart one way but about 0.18 the other, and the shorter way counts. The
    // remainder also copes with angles outside one turn.
    const float d = std::fmod(std::fabs(a - b), kTwoPi);
    return std::min(d, kTwoPi - d);
}

} // namespace

// Finds the two steps around the angle and returns the nearer, the upper one on a tie. With 12
// steps, 1.2 lies between 1.0472 and 1.5708 and gives 1.0472. An angle exactly on a step, or below
// zero, comes back unchanged. Close to a full turn the result may be the full turn rather than 0,
// so that a ring settles forward; Update turns that into 0 afterwards.
float NearestCircleStep(float angle, int angles) {
    if (angles <= 0)
        return angle;
    const float step = kTwoPi / static_cast<float>(angles);
    for (int n = 1; static_cast<float>(n - 1) * step <= kTwoPi; ++n) {
        const float c = static_cast<float>(n - 1) * step;
        const float d = static_cast<float>(n) * step;
        if (d > angle && c < angle)
            return std::fabs(angle - d) > std::fabs(angle - c) ? c : d;
    }
    return angle;
}

// Brings the angle back by at most one turn, then rounds to a step. With 4 steps, 1.6 gives step 1
// and 1.57; 6.2 rounds to step 4, which is step 0 again.
float SnapCircleAngle(float angle, int angles) {
    if (angles <= 0)
        return angle;
    const float step = kTwoPi / static_cast<float>(angles);
    if (angle >= kTwoPi)
        angle -= kTwoPi;
    else if (angle < 0.0f)
        angle += kTwoPi;
    const float q = angle / step;
    int n = static_cast<int>(std::floor(q));
    if (q - std::floor(q) >= 0.5f)
        ++n;
    if (n == angles)
        n = 0;
    return CutToHundredths(static_cast<float>(n) * step);
}

CMagicCircles::~CMagicCircles() {
    EndTurnSound();
    SetHintButtonState(0);
}

// A channel of -1 means that no sound is playing, so calling this repeatedly does no harm.
void CMagicCircles::EndTurnSound() {
    if (turnChannel != -1)
        g_SoundManager.StopChannel(turnChannel);
    turnChannel = -1;
}

bool CMagicCircles::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    turnMode = 0;
    active = -1;
    finished = false;
    // Every ring is checked before any angle is computed, because the step count is a divisor
    // below.
    for (const TTemplateElement& ring : elements) {
        if (ring.angles <= 0) {
            MiniGameLog("The circles of \"" + file + "\" include a ring of " + std::to_string(ring.angles) +
                        " steps; the description is not used");
            elements.clear();
            return false;
        }
    }
    for (TTemplateElement& ring : elements) {
        // Whole turns of the offset change nothing; the check steps through what is left.
        if (ring.need_delta_first_angle >= ring.angles) {
            MiniGameLog("The circles of \"" + file + "\" ask a ring of " + std::to_string(ring.angles) +
                        " steps to stand " + std::to_string(ring.need_delta_first_angle) +
                        " steps from the first ring; the whole turns are left out");
            // 14 steps on a ring of 12 become 2.
            ring.need_delta_first_angle %= ring.angles;
        }
        ring.current_angle = kTwoPi / static_cast<float>(ring.angles) * static_cast<float>(ring.first_angle);
        // A full turn is stored as 0: a ring of 12 starting at step 12 would otherwise stand at
        // about 6.28.
        if (std::fabs(kTwoPi - ring.current_angle) < 0.01f)
            ring.current_angle = 0.0f;
        // Target and current angle start equal, as for a ring at rest.
        ring.targetAngle = ring.current_angle;
    }
    (void)loaded;
    return true;
}

// On a super board a ring's mutex is the index of the ring coupled to it. A ring that names
// itself, or an index with no element, has no partner.
TTemplateElement* CMagicCircles::Partner() {
    TTemplateElement* ring = ElementAt(active);
    if (!ring || !IsSuper() || ring->mutex == active)
        return nullptr;
    return ElementAt(ring->mutex);
}

// Takes the previous mouse position minus the present one, so the signs are the reverse of the
// movement. Below the centre, moving left gives a positive x and increases the angle.
void CMagicCircles::TurnByMouse(const qelVector& delta) {
    TTemplateElement* ring = ElementAt(active);
    if (!ring || !ShownSprite(*ring))
        return;
    const float length = std::hypot(delta.x, delta.y);
    // Both early returns, here and for a mouse exactly on the centre, avoid a division by zero.
    if (length == 0.0f)
        return;
    const qelVector mouse = ReadMiniGameInput().mouse;
    const qelVector centre = BoardOrigin() + ring->position;
    const float r = std::hypot(centre.x - mouse.x, centre.y - mouse.y);
    if (r == 0.0f)
        return;
    // A movement of 10 at a radius of 100 gives about 0.078 radians. The x and y parts are added
    // separately, so on a diagonal from the centre a movement along the ring turns it by up to
    // 1.41 times as much.
    const float k = length / (r * 1.28f);
    const qelVector unit(delta.x / length, delta.y / length);
    TTemplateElement* partner = Partner();
    // The partner turns by the same amount the other way, so the sum of the two angles stays
    // constant.
    auto turn = [&](float by) {
        ring->current_angle += by;
        if (partner)
            partner->current_angle -= by;
    };
    if (centre.y < mouse.y)
        turn(k * unit.x);
    else if (centre.y > mouse.y)
        turn(-k * unit.x);
    if (centre.x < mouse.x)
        turn(-k * unit.y);
    else if (centre.x > mouse.x)
        turn(k * unit.y);
    // The partner gets the opposite full turn, which keeps that sum. This can take the partner out
    // of the range of one turn; SnapAll brings it back when the rings rest.
    if (ring->current_angle > kTwoPi) {
        ring->current_angle -= kTwoPi;
        if (partner)
            partner->current_angle += kTwoPi;
    } else if (ring->current_angle < 0.0f) {
        ring->current_angle += kTwoPi;
        if (partner)
            partner->current_angle -= kTwoPi;
    }
    // While the mouse leads the ring there is nothing to settle towards; SnapTarget sets a real
    // target on release.
    ring->targetAngle = ring->current_angle;
}

void CMagicCircles::SnapTarget() {
    if (TTemplateElement* ring = ElementAt(active))
        ring->targetAngle = NearestCircleStep(ring->current_angle, ring->angles);
}

// Goes over all rings, not just those that turned, and leaves each on one of its own steps, cut to
// hundredths.
void CMagicCircles::SnapAll() {
    for (TTemplateElement& ring : elements)
        ring.current_angle = SnapCircleAngle(ring.current_angle, ring.angles);
}

// The angle is measured from wherever the first ring stands, in steps of the given ring's own
// size. With the first ring at 1.57, a ring of 12 steps with an offset of 2 is wanted at about
// 2.617. The result can exceed a full turn, so callers must compare it around the circle or reduce
// it.
float CMagicCircles::WantedAngle(size_t ring) const {
    if (elements.empty())
        return 0.0f;
    float g = elements[0].current_angle;
    const TTemplateElement& e = elements[ring];
    if (ring == 0 || e.angles <= 0)
        return g;
    for (int k = 0; k < e.need_delta_first_angle; ++k) {
        g += kTwoPi / static_cast<float>(e.angles);
        if (std::fabs(kTwoPi - g) < 0.01f)
            g = 0.0f;
    }
    return g;
}

bool CMagicCircles::CheckSolved() {
    // A ring that still turns or settles may pass the right angle on its way: the board is judged only
    // once every ring rests.
    if (turnMode != 0) {
        finished = false;
        return false;
    }
    bool pass = true;
    // Starts at 1 because the first ring is the reference: it may stand anywhere as long as the
    // others fit it. The tolerance absorbs what cutting to hundredths takes off.
    for (size_t i = 1; i < elements.size() && pass; ++i)
        pass = CircleDistance(WantedAngle(i), elements[i].current_angle) <= kCircleSnapPrecision;
    finished = pass;
    // An emitter that is already active is not started again, so repeated checks do not prolong
    // its two seconds.
    if (pass && userEmitters[1] != -1 && !g_particleManager.IsEmitterActive(userEmitters[1])) {
        g_particleManager.StartEmitter(userEmitters[1]);
        effectTimer = 2.0f;
    }
    return pass;
}

void CMagicCircles::ResetPositions() {
    if (CheckSolved())
        return;
    // The first ring stays where it is and the others are set around it, reduced to one turn.
    for (size_t i = 1; i < elements.size(); ++i) {
        float g = std::fmod(WantedAngle(i), kTwoPi);
        elements[i].current_angle = g < 0.0f ? g + kTwoPi : g;
    }
}

void CMagicCircles::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        const TMiniGameInput input = ReadMiniGameInput();
        ApplyElementCursor(ElementAtPoint(input.mouse, nullptr));
        effectTimer -= dt;
        if (effectTimer <= 0.0f && userEmitters[1] != -1)
            g_particleManager.StopEmitter(userEmitters[1], false);
        // Once finished is set, the rings no longer react; only the effect goes on.
        if (finished) {
            if (userEmitters[1] != -1)
                g_particleManager.UpdateEmitter(dt, userEmitters[1]);
            return;
        }
        // turnMode 0 is rest, 2 is turning by the mouse and 1 is settling onto a step. A new ring
        // can be taken only at rest, so active stays fixed until settling ends.
        if (turnMode == 0 && input.held) {
            active = IndexOf(ElementAtPoint(input.mouse, nullptr));
            if (active != -1) {
                turnMode = 2;
                EndTurnSound();
                const std::string& sound = elements[static_cast<size_t>(active)].press_sound;
                if (!sound.empty())
                    turnChannel = g_SoundManager.PlaySound(sound.c_str(), true);
            }
        }
        if (turnMode == 2) {
            TurnByMouse(lastMouse - input.mouse);
            if (!input.held) {
                SnapTarget();
                TTemplateElement* ring = ElementAt(active);
                if (TTemplateElement* partner = Partner(); partner && ring)
                    partner->targetAngle = partner->current_angle - (ring->targetAngle - ring->current_angle);
                turnMode = 1;
            }
        } else if (turnMode == 1) {
            TTemplateElement* ring = ElementAt(active);
            TTemplateElement* partner = Partner();
            bool moving = false;
            for (TTemplateElement* e : {ring, partner}) {
                if (!e)
                    continue;
                // Moved in thousandths so that the step's snap of one unit does not end it early.
                float value = e->current_angle * 1000.0f;
                // The call stands before "|| moving" so that the partner is stepped even when the
                // ring has already reported movement. A speed of 1500 here is 1.5 radians for each
                // unit of dt.
                moving = StepValueTowards(value, e->targetAngle * 1000.0f, 1500.0f, dt) || moving;
                e->current_angle = value / 1000.0f;
            }
            if (!moving) {
                for (TTemplateElement* e : {ring, partner})
                    if (e && std::fabs(kTwoPi - e->current_angle) < 0.01f)
                        e->current_angle = 0.0f;
                active = -1;
                turnMode = 0;
                EndTurnSound();
                // Runs only after both rings have arrived; snapping earlier would make them jump
                // instead of settle.
                SnapAll();
            }
        }
        // Stored after its last use, so that the next frame's difference covers one frame of
        // movement.
        lastMouse = input.mouse;
        CTemplateMiniGame::Update(dt);
    }
    ShowHintForSolved();
}

void CMagicCircles::Render() {
    CFieldMiniGame::Render();
    CTemplateMiniGame::Render();
    if (userEmitters[1] != -1) {
        // Set at every draw, so the effect follows the board when its origin moves.
        g_particleManager.SetEmitterPosition(userEmitters[1], BoardOrigin() + words.user_particle_fx_delta,
                                             true);
        const int alpha = MiniWindowAlpha();
        g_particleManager.RenderEmitter(userEmitters[1], &alpha, false);
    }
}

bool CMagicCircles::DeserializeState(const std::string& text) {
    TSerializeFloatArray record;
    if (!DeserializeRecord(text, record, "a circles board"))
        return false;
    // Both angles are set, so a restored ring has no leftover target to settle towards.
    for (size_t k = 0; k < record.float_array.size() && k < elements.size(); ++k)
        elements[k].current_angle = elements[k].targetAngle = record.float_array[k];
    return true;
}

void CSuperMagicCircles::Update(float dt) {
    // With a dialog open, ShowHintForSolved is not reached here, whereas CMagicCircles::Update
    // still calls it.
    if (IsAnyDialogOpen())
        return;
    CMagicCircles::Update(dt);
    // The cursor is chosen again with newly read input, after the base update may have turned the
    // rings.
    ApplyElementCursor(ElementAtPoint(ReadMiniGameInput().mouse, nullptr));
}
