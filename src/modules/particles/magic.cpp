// The plain functions of the particle library, acting on the emitters of the process-wide manager.
#include "modules/particles/magic.h"

#include "modules/particles/mp_manager.h"

namespace {

// The particle walk in progress: the emitter, the next particle to read and the one read last.
struct ParticleWalk {
    // -1 while no walk is open.
    HM_EMITTER emitter = -1;
    // Already one past the particle read last, which is therefore at next - 1.
    size_t next = 0;
    // True only after a successful read, so a move cannot touch a particle that was not just
    // handed out.
    bool haveCurrent = false;
};
// There is one walk for the whole process: locking another emitter drops the walk before it.
ParticleWalk g_walk;

MP_Emitter* Find(HM_EMITTER handle) {
    return MP_Manager::GetInstance().GetEmitter(handle);
}

} // namespace

void Magic_SetLoopMode(HM_EMITTER emitter, int mode) {
    if (MP_Emitter* e = Find(emitter))
        e->SetLoopMode(mode);
}

void Magic_SetScale(HM_EMITTER emitter, float scale) {
    if (MP_Emitter* e = Find(emitter))
        e->SetScale(scale);
}

int Magic_GetEmitterPosition(HM_EMITTER emitter, MAGIC_POSITION* position) {
    MP_Emitter* e = Find(emitter);
    if (!e || !position)
        return MAGIC_ERROR;
    e->GetPosition(position);
    return MAGIC_SUCCESS;
}

int Magic_SetEmitterPositionWithTail(HM_EMITTER emitter, const MAGIC_POSITION* position) {
    MP_Emitter* e = Find(emitter);
    if (!e || !position)
        return MAGIC_ERROR;
    e->MoveWithTail(*position);
    return MAGIC_SUCCESS;
}

void Magic_CloseAllFiles() {
    MP_Manager::GetInstance().CloseFiles();
}

int Magic_LockParticlesType(HM_EMITTER emitter, int type) {
    // A refused lock leaves an earlier walk as it was.
    if (!Find(emitter) || type != 0)
        return MAGIC_ERROR;
    g_walk = ParticleWalk();
    g_walk.emitter = emitter;
    return MAGIC_SUCCESS;
}

int Magic_GetNextParticle(MAGIC_PARTICLE* particle) {
    MP_Emitter* e = Find(g_walk.emitter);
    // Cleared before the checks, so once the walk has run out Magic_MoveParticle does nothing.
    g_walk.haveCurrent = false;
    if (!e || !particle || g_walk.next >= e->Particles().size())
        return MAGIC_ERROR;
    const MP_Particle& p = e->Particles()[g_walk.next];
    particle->position.x = p.x;
    particle->position.y = p.y;
    particle->position.z = 0.0f;
    particle->size = e->ParticleSize(p);
    particle->rotation = p.rotation;
    particle->color = e->ParticleColor(p);
    ++g_walk.next;
    g_walk.haveCurrent = true;
    return MAGIC_SUCCESS;
}

void Magic_MoveParticle(float dx, float dy) {
    MP_Emitter* e = Find(g_walk.emitter);
    // next may equal the size: after the last of 3 particles it is 3 and the particle to move is
    // number 2. The list is measured again in case it shrank since the read.
    if (!e || !g_walk.haveCurrent || g_walk.next == 0 || g_walk.next > e->Particles().size())
        return;
    MP_Particle& p = e->Particles()[g_walk.next - 1];
    // Moves the emitter's own particle; the MAGIC_PARTICLE filled earlier keeps the old position.
    p.x += dx;
    p.y += dy;
}

void Magic_UnlockParticlesType() {
    g_walk = ParticleWalk();
}
