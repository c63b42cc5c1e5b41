// The particle library's plain interface: emitter handles, positions, result codes and the functions
// that act on an emitter by handle or walk the live particles of one emitter.
#pragma once

#include <cstdint>

// An emitter is known by a handle naming its slot in the library's emitter table (a slot freed by a
// deletion is used again, under a new handle).
using HM_EMITTER = int;

// Result codes of the plain functions.
constexpr int MAGIC_SUCCESS = -1;
constexpr int MAGIC_ERROR = -2;

// Emitter states: stopped, running (emits and moves), interrupted (emits no more; live particles die out).
enum : int { MAGIC_STATE_STOP = 0, MAGIC_STATE_UPDATE = 1, MAGIC_STATE_INTERRUPT = 2 };

struct MAGIC_POSITION {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One live particle as the particle walk reports it.
struct MAGIC_PARTICLE {
    MAGIC_POSITION position;
    float size = 0.0f;
    float rotation = 0.0f; // degrees
    uint32_t color = 0;    // ARGB
};

// Loop mode 0 plays the emitter's timeline once; any other value repeats it.
void Magic_SetLoopMode(HM_EMITTER emitter, int mode);
// Scale of sizes and speeds of the particles (1 = as in the effect file).
void Magic_SetScale(HM_EMITTER emitter, float scale);
// MAGIC_SUCCESS, or MAGIC_ERROR for a handle without an emitter (the output is then untouched).
int Magic_GetEmitterPosition(HM_EMITTER emitter, MAGIC_POSITION* position);
// Moves the emitter and leaves its live particles where they are, so new ones trail behind it.
int Magic_SetEmitterPositionWithTail(HM_EMITTER emitter, const MAGIC_POSITION* position);
// The library reads effect files from memory and keeps none open: nothing is left to close.
void Magic_CloseAllFiles();

// Walking the live particles of one emitter: lock the emitter's particle type (0 is the only one), read
// particles until Magic_GetNextParticle stops answering MAGIC_SUCCESS, and unlock. Magic_MoveParticle
// moves the particle read last by (dx, dy). One walk at a time.
int Magic_LockParticlesType(HM_EMITTER emitter, int type);
int Magic_GetNextParticle(MAGIC_PARTICLE* particle);
void Magic_MoveParticle(float dx, float dy);
void Magic_UnlockParticlesType();
