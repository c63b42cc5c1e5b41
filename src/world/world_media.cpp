// The world's media service over the particle manager: particle emitters. This is what WorldMedia()
// answers while no other is installed.
#include "media/particle_manager.h"
#include "world/world_services.h"

namespace {

// Forwards the world's emitter calls to the global particle manager and treats -1 as "no emitter".
// Creating from an empty name gives -1, and the other calls then do nothing, or answer false, so
// callers can pass a handle that never got an emitter.
class CWorldMediaManagers final : public IWorldMedia {
public:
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
        // The caller's handle is reset here, so destroying it a second time does nothing.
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
        // The manager takes the limit by address; this is the address of the local copy, so the
        // caller's value stays as it was.
        if (emitter != -1)
            g_particleManager.RenderEmitter(emitter, &alphaLimit, true);
    }
};

} // namespace

IWorldMedia& WorldMediaManagers() {
    // One instance without data serves all callers and is built on the first call.
    static CWorldMediaManagers managers;
    return managers;
}
