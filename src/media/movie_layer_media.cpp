// What a movie layer asks of the other media managers, forwarded to the animation manager, the particle
// manager and the sound manager.
#include "media/movie_layer_media.h"

#include "schemas/shared_values.h"

#if __has_include("media/animation_manager.h")
#include "media/animation_manager.h"
// Forwards a movie layer's requests to the animation, particle and sound managers, each compiled
// in only when its header can be found. Without a manager its start function returns -1 and its
// other calls do nothing, so layers need no conditions of their own. An id or handle of -1 means
// nothing is running, and every call accepts it. Start calls hand out the number, update and
// render calls use it, and delete calls set it back to -1.
#define QEL_MOVIE_ANIMATIONS 1
#endif
#if __has_include("media/particle_manager.h")
#include "media/particle_manager.h"
#define QEL_MOVIE_PARTICLES 1
#endif
#if __has_include("media/sound_manager.h")
#include "media/sound_manager.h"
#define QEL_MOVIE_SOUNDS 1
#endif

namespace movie_media {

int StartAnimation([[maybe_unused]] const std::string& name, [[maybe_unused]] bool loop) {
#ifdef QEL_MOVIE_ANIMATIONS
    int id = g_AnimationManager.CreateAnimation(name.c_str());
    // Play and loop settings apply only to an instance that was really made; the caller gets -1
    // unchanged otherwise.
    if (id != -1) {
        g_AnimationManager.PlayAnimation(id, true, false, false);
        g_AnimationManager.SetAnimationLoop(id, loop);
    }
    return id;
#else
    return -1;
#endif
}

void UpdateAnimation([[maybe_unused]] int id, [[maybe_unused]] float dt) {
#ifdef QEL_MOVIE_ANIMATIONS
    if (id != -1)
        g_AnimationManager.UpdateAnimation(id, dt);
#endif
}

void RewindAnimation([[maybe_unused]] int id) {
#ifdef QEL_MOVIE_ANIMATIONS
    if (id != -1)
        g_AnimationManager.RewindAnimation(id);
#endif
}

void RenderAnimation([[maybe_unused]] int id, [[maybe_unused]] float x, [[maybe_unused]] float y,
                     [[maybe_unused]] float rotation, [[maybe_unused]] float scale,
                     [[maybe_unused]] int alpha) {
#ifdef QEL_MOVIE_ANIMATIONS
    if (id == -1)
        return;
    // The manager takes scale and alpha by pointer, so the integer alpha needs a float local that
    // lives through the call.
    float a = static_cast<float>(alpha);
    g_AnimationManager.RenderAnimation(id, x, y, rotation, &scale, &a);
#endif
}

void DeleteAnimation(int& id) {
#ifdef QEL_MOVIE_ANIMATIONS
    if (id != -1)
        g_AnimationManager.DeleteAnimation(&id, true);
#endif
    // Set in every build, so a second delete of the same variable finds -1 and does nothing.
    id = -1;
}

int StartEmitter([[maybe_unused]] const std::string& name, [[maybe_unused]] const qelVector& position) {
#ifdef QEL_MOVIE_PARTICLES
    int handle = g_particleManager.CreateEmitter(name.c_str());
    if (handle != -1) {
        g_particleManager.StartEmitter(handle);
        // Places the new emitter at once, so updates that come before the first RenderEmitter
        // already work from the layer's position.
        g_particleManager.SetEmitterPosition(handle, position, true);
    }
    return handle;
#else
    return -1;
#endif
}

void UpdateEmitter([[maybe_unused]] float dt, [[maybe_unused]] int handle) {
#ifdef QEL_MOVIE_PARTICLES
    if (handle != -1)
        g_particleManager.UpdateEmitter(dt, handle);
#endif
}

void RenderEmitter([[maybe_unused]] int handle, [[maybe_unused]] const qelVector& position,
                   [[maybe_unused]] float scale, [[maybe_unused]] int alphaLimit) {
#ifdef QEL_MOVIE_PARTICLES
    if (handle == -1)
        return;
    // Position and scale are passed again before every draw, so the effect follows a layer that
    // moves or grows.
    g_particleManager.SetEmitterPosition(handle, position, true);
    g_particleManager.SetEmitterScale(handle, scale);
    g_particleManager.RenderEmitter(handle, &alphaLimit, false);
#endif
}

void DestroyEmitter(int& handle) {
#ifdef QEL_MOVIE_PARTICLES
    if (handle != -1)
        g_particleManager.DestroyEmitter(handle);
#endif
    handle = -1;
}

void StartSound([[maybe_unused]] TSoundDesc& sound) {
#ifdef QEL_MOVIE_SOUNDS
    // An empty name stands for a layer without sound; the update and stop calls make the same
    // test.
    if (!sound.name.empty())
        sound.Start();
#endif
}

void UpdateSound([[maybe_unused]] TSoundDesc& sound, [[maybe_unused]] float dt) {
#ifdef QEL_MOVIE_SOUNDS
    if (!sound.name.empty())
        sound.Update(dt);
#endif
}

void StopSound([[maybe_unused]] TSoundDesc& sound) {
#ifdef QEL_MOVIE_SOUNDS
    if (!sound.name.empty()) {
        // Both kinds are stopped, so the caller need not know whether the sound was looped or a
        // single shot.
        sound.StopLoop(false);
        sound.StopShot(false);
    }
#endif
}

} // namespace movie_media
