// The world's media services over the media managers: sounds, animations and particle emitters. This is
// what WorldMedia() answers while no other is installed.
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "world/world_services.h"

namespace {

class CWorldMediaManagers final : public IWorldMedia {
public:
    int PlaySound(const std::string& name, bool loop) override {
        return name.empty() ? -1 : g_SoundManager.PlaySound(name.c_str(), loop);
    }

    int CreateAnimation(const std::string& name) override {
        return name.empty() ? -1 : g_AnimationManager.CreateAnimation(name.c_str());
    }
    void DeleteAnimation(int& id) override {
        if (id != -1)
            g_AnimationManager.DeleteAnimation(&id, true);
        id = -1;
    }
    void PlayAnimation(int id, bool start, bool rewind, bool hold) override {
        if (id != -1)
            g_AnimationManager.PlayAnimation(id, start, rewind, hold);
    }
    void SetAnimationLoop(int id, bool loop) override {
        if (id != -1)
            g_AnimationManager.SetAnimationLoop(id, loop);
    }
    bool UpdateAnimation(int id, float dt) override {
        if (id == -1)
            return false;
        g_AnimationManager.UpdateAnimation(id, dt);
        return g_AnimationManager.passEnded;
    }
    void RenderAnimation(int id, float x, float y, float rotation, float scale, int alpha) override {
        if (id == -1)
            return;
        float a = static_cast<float>(alpha);
        g_AnimationManager.RenderAnimation(id, x, y, rotation, &scale, &a);
    }

    int CreateEmitter(const std::string& effect) override {
        return effect.empty() ? -1 : g_particleManager.CreateEmitter(effect.c_str());
    }
    void StartEmitter(int emitter) override {
        if (emitter != -1)
            g_particleManager.StartEmitter(emitter);
    }
    void StopEmitter(int emitter, bool atOnce) override {
        if (emitter != -1)
            g_particleManager.StopEmitter(emitter, atOnce);
    }
    void DestroyEmitter(int& emitter) override {
        if (emitter != -1)
            g_particleManager.DestroyEmitter(emitter);
        emitter = -1;
    }
    bool IsEmitterActive(int emitter) override {
        return emitter != -1 && g_particleManager.IsEmitterActive(emitter);
    }
    void UpdateEmitter(int emitter, float dt) override {
        if (emitter != -1)
            g_particleManager.UpdateEmitter(dt, emitter);
    }
    void MoveEmitter(int emitter, float x, float y, bool withParticles) override {
        if (emitter != -1)
            g_particleManager.SetEmitterPosition(emitter, qelVector(x, y), withParticles);
    }
    void RenderEmitter(int emitter, int alphaLimit) override {
        if (emitter != -1)
            g_particleManager.RenderEmitter(emitter, &alphaLimit, true);
    }
};

} // namespace

IWorldMedia& WorldMediaManagers() {
    static CWorldMediaManagers managers;
    return managers;
}
