// The particle manager's particle lists: the emitters of a scene's drawing layers and of the widgets' own
// lists, each with its sound and its wait before it fires again.
#include "media/particle_manager.h"

#include "schemas/scene_layout.h"
#include "support/text_format.h"

// Carries a list's effects through their whole life: creation and start, update, drawing, and
// destruction. Starting stores the emitter handles that the other steps use, so it has to come
// first, and destroying empties the list. Between those two, the update alternates each entry
// between playing and waiting.
void CParticleManager::StartSceneParticles(std::vector<TMagicParticleDescStruct>& list) {
    for (TMagicParticleDescStruct& entry : list) {
        entry.emitter = CreateEmitter(entry.name.c_str());
        StartEmitter(entry.emitter);
        SetEmitterLoopMode(entry.emitter, entry.loop);
        entry.sound.Start();
    }
}

void CParticleManager::UpdateSceneParticles(std::vector<TMagicParticleDescStruct>& list, float dt) {
    for (TMagicParticleDescStruct& entry : list) {
        UpdateEmitter(dt, entry.emitter);
        entry.sound.Update(dt);
        if (IsEmitterActive(entry.emitter))
            continue;
        // The update that finds the emitter finished only draws the wait; counting starts with the
        // next one. For a wait of 0.5 and steps of 0.25, the effect restarts on the second update
        // after that.
        if (!entry.waiting) {
            entry.sound.StopLoop(false);
            entry.waiting = true;
            entry.countdown = RandomFloat(entry.period_time_min_limit, entry.period_time_max_limit);
        } else {
            entry.countdown -= dt;
            if (entry.countdown <= 0.0f) {
                StartEmitter(entry.emitter);
                entry.waiting = false;
                entry.sound.Start();
            }
        }
    }
}

void CParticleManager::RenderSceneParticles(std::vector<TMagicParticleDescStruct>& list) {
    for (TMagicParticleDescStruct& entry : list) {
        SetEmitterPosition(entry.emitter, entry.position, true);
        RenderEmitter(entry.emitter, nullptr, false);
    }
}

void CParticleManager::DestroySceneParticles(std::vector<TMagicParticleDescStruct>& list) {
    for (TMagicParticleDescStruct& entry : list)
        DestroyEmitter(entry.emitter);
    list.clear();
}
