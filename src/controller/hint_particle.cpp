// The hint effect's phases, flight and fade.
#include "controller/hint_particle.h"

#include "controller/adventure_game.h"
#include "controller/play_state.h"
#include "gui/gui_event_registry.h"
#include "media/particle_manager.h"
#include "modules/particles/magic.h"
#include "schemas/game_params.h"
#include "world/object_desc.h"
#include "world/world_object.h"

#include <algorithm>
#include <cmath>

namespace {

// userData is the pointer that Create registered, so the hint must still exist when the event
// comes. The fade takes one second, and FadeOut ignores the call when no hint runs.
void OnFocusLost(void* /*source*/, void* userData) {
    static_cast<CParticleHint*>(userData)->FadeOut(1.0f);
}

// A loaded sprite that gives the object's size: not missing and not the empty placeholder.
bool UsableSprite(const qelSprite* sprite, const std::string& name) {
    return sprite && name != "spt_f-empty";
}

} // namespace

// The owner may be null: the zoom is then 1, and Update returns a running hint to phase 0.
CParticleHint::CParticleHint(IAdventureGame* owner)
    : ownerGame(owner), flightSpeed(g_GameParams.particle_get_hint_speed) {}

float CParticleHint::Zoom() const {
    return ownerGame ? ownerGame->GetZoom() : 1.0f;
}

void CParticleHint::Create() {
    hintEmitter = g_particleManager.CreateEmitter("Get_Hint");
    moveEmitter = g_particleManager.CreateEmitter("Get_Hint_Move");
    g_GuiEventRegistry.RegisterAnySource(1, HintEventFocusLost, this, OnFocusLost);
}

// Must follow Create before the object goes away, because the event registry still holds its
// address.
void CParticleHint::Destroy() {
    g_particleManager.DestroyEmitter(moveEmitter);
    g_particleManager.DestroyEmitter(hintEmitter);
    g_GuiEventRegistry.UnregisterEvent(1, HintEventFocusLost, this);
}

// Phase 0 is idle, 1 the flight, 2 the effect at the object and 3 both together; UpdateFlight
// enters 3 by itself. Alpha is refilled only when no fade runs, so a change of phase in mid-fade
// does not light the effect up again.
void CParticleHint::SetPhase(int p) {
    phase = p;
    switch (p) {
    case 0:
        g_particleManager.StopEmitter(hintEmitter, true);
        g_particleManager.StopEmitter(moveEmitter, true);
        targetObject = nullptr;
        fading = false;
        break;
    case 1:
        // Without a flight emitter the hint goes straight to the effect at the object.
        if (moveEmitter == -1) {
            SetPhase(2);
            return;
        }
        if (!fading)
            alpha = 255.0f;
        g_particleManager.StopEmitter(hintEmitter, true);
        g_particleManager.StartEmitter(moveEmitter);
        flag1 = false;
        flag2 = false;
        break;
    case 2:
        if (!fading)
            alpha = 255.0f;
        g_particleManager.StartEmitter(hintEmitter);
        g_particleManager.StopEmitter(moveEmitter, true);
        break;
    default:
        break;
    }
}

// The speed is in alpha units per second: 0.5 seconds gives 510. Zero seconds would divide by zero
// and takes 3000 instead, which empties 255 in under a tenth of a second. A fade already running
// keeps its speed.
void CParticleHint::FadeOut(float seconds) {
    if (phase == 0 || fading)
        return;
    fading = true;
    fadeSpeed = seconds == 0.0f ? 3000.0f : 255.0f / seconds;
}

void CParticleHint::HintObject(CWorldObject* object, const qelVector* from) {
    targetObject = object;
    qelVector p;
    if (object) {
        p = object->GetPosition();
        TStateHidingObjDesc* state = object->GetCurrentState();
        const TObjectDesc* desc = object->GetDesc();
        const qelSprite* sizing = nullptr;
        // The first usable sprite gives the size: the state's mask, the state's own sprite, then
        // the description's. Half its zoomed size moves the target to the middle: a 100 by 60
        // sprite at (10, 20) with zoom 2 gives (110, 80). Without one the target stays at the
        // object's position.
        if (state && UsableSprite(state->mask_sprite_ptr, state->mask_sprite))
            sizing = state->mask_sprite_ptr;
        else if (state && UsableSprite(state->sprite_ptr, state->sprite))
            sizing = state->sprite_ptr;
        else if (desc && UsableSprite(desc->sprite_ptr, desc->sprite))
            sizing = desc->sprite_ptr;
        if (sizing) {
            p.x += sizing->width * 0.5f * Zoom();
            p.y += sizing->height * 0.5f * Zoom();
        }
        if (state) {
            p.x += state->hint_delta.x;
            p.y += state->hint_delta.y;
        }
    }
    SetFlight(p, from);
}

void CParticleHint::SetFlight(const qelVector& target, const qelVector* from) {
    targetPos = target;
    // Without a start point the flight begins where the last one did.
    if (from) {
        startPos.x = from->x + g_PlayState.drawOffset.x;
        startPos.y = from->y + g_PlayState.drawOffset.y;
    }
    float dx = targetPos.x - startPos.x;
    float dy = targetPos.y - startPos.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Start and target may coincide; the guard avoids a division by zero.
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    }
    float cosine = dx; // against the unit x axis
    // Rounding can push the value slightly past 1, where acos would give NaN.
    cosine = cosine > 1.0f ? 1.0f : (cosine < -1.0f ? -1.0f : cosine);
    direction = std::acos(cosine) * 57.295776f;
    g_particleManager.SetEmitterPosition(moveEmitter, startPos, true);
    g_particleManager.SetEmitterScale(moveEmitter, Zoom());
    g_particleManager.SetEmitterDirection(moveEmitter, direction);
}

void CParticleHint::End() {
    // The hint is idle before listeners hear of its end, so one that starts a new hint at once is
    // not reset afterwards.
    SetPhase(0);
    g_GuiEventRegistry.Fire(1, HintEventEnded, this);
}

void CParticleHint::Update(float dt) {
    if (phase == 0)
        return;
    if (!ownerGame) {
        SetPhase(0);
        return;
    }
    if (fading) {
        alpha -= fadeSpeed * dt;
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            g_particleManager.StopEmitter(hintEmitter, true);
            g_particleManager.StopEmitter(moveEmitter, true);
        }
    }
    // The phase is settled first and read again below, so a flight that ends without an arrival
    // has its effect updated at the object in the same frame.
    if (phase == 1) {
        if (!g_particleManager.IsEmitterActive(moveEmitter))
            SetPhase(2);
    } else if (phase == 2 || phase == 3) {
        if (phase == 3 && !g_particleManager.IsEmitterActive(moveEmitter))
            g_particleManager.StopEmitter(moveEmitter, true);
        if (!g_particleManager.IsEmitterActive(hintEmitter)) {
            End();
            return;
        }
    }
    if (phase == 1) {
        UpdateFlight(dt);
    } else if (phase == 2) {
        UpdateAtObject(dt);
    } else if (phase == 3) {
        UpdateFlight(dt);
        UpdateAtObject(dt);
    }
}

// A particle arrives inside a square around the target: with radius 20 and target (300, 200),
// (315, 185) counts and (325, 200) does not. Arrived particles are moved far away to (100000,
// 100000), so they vanish from the picture and are not counted again there. The lock must be
// released before the emitter is updated.
void CParticleHint::UpdateFlight(float dt) {
    bool arrived = false;
    if (Magic_LockParticlesType(moveEmitter, 0) == MAGIC_SUCCESS) {
        const float r = g_GameParams.hint_radius;
        MAGIC_PARTICLE particle;
        while (Magic_GetNextParticle(&particle) == MAGIC_SUCCESS) {
            const float px = particle.position.x;
            const float py = particle.position.y;
            if (std::fabs(px - targetPos.x) <= r && std::fabs(py - targetPos.y) <= r) {
                Magic_MoveParticle(100000.0f - px, 100000.0f - py);
                arrived = true;
            }
        }
        Magic_UnlockParticlesType();
    }
    if (arrived) {
        // Only the first arrival starts the effect; later ones would restart it while it plays.
        if (phase != 3)
            g_particleManager.StartEmitter(hintEmitter);
        phase = 3;
    }
    g_particleManager.UpdateEmitter(dt, moveEmitter);
}

// Position and scale are set on each update, so the effect follows a change of zoom.
void CParticleHint::UpdateAtObject(float dt) {
    g_particleManager.SetEmitterPosition(hintEmitter, targetPos, true);
    g_particleManager.SetEmitterScale(hintEmitter, Zoom());
    g_particleManager.UpdateEmitter(dt, hintEmitter);
}

void CParticleHint::Render() {
    // The effect at the object takes alpha only during a fade, the flight at any time, and both
    // stay within alphaLimit. With alpha 127.5 and a limit of 200, a fading effect is drawn at 127
    // and one that is not fading at 200.
    const int a = std::min(fading ? static_cast<int>(alpha) : 255, alphaLimit);
    const int b = std::min(static_cast<int>(alpha), alphaLimit);
    switch (phase) {
    case 1:
        if (alpha > 0.0f)
            g_particleManager.RenderEmitter(moveEmitter, &b, true);
        break;
    case 2:
        g_particleManager.RenderEmitter(hintEmitter, &a, true);
        break;
    case 3:
        if (alpha > 0.0f)
            g_particleManager.RenderEmitter(moveEmitter, &b, true);
        g_particleManager.RenderEmitter(hintEmitter, &a, true);
        break;
    default:
        break;
    }
}
