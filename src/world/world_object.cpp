// CWorldObject: binding and release, initialisation and state activation, and the per-state effects (the
// state queries have a file of their own).
#include "world/world_object.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "media/avi_object.h"
#include "media/lights.h"
#include "media/movie_manager.h"
#include "media/movie_player.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "platform/data_paths.h"
#include "schemas/game_params.h"
#include "support/motion.h"
#include "world/sprite_cache.h"
#include "world/world_actions.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstdlib>

// Binds objects to shared descriptions and steps them through the states. Binding counts users,
// and the last to leave releases the media the states hold. InitFromDesc binds and draws the first
// timers, PrepareStates opens transition media and registers the first wait, and ActivateState
// plays the current transition before moving one state on. Update then advances the running
// effects and RenderStateExtras draws them, creating some on first draw. Run-time records belong
// to the description, so objects sharing it share those movies and emitters, while the state index
// and the transition timing are each object's own.
uint64_t g_worldPickStamp = 0;

namespace {

// Draws a movie at the point with the scale, its alpha capped.
void DrawMovie(CVarlinMovie* movie, float x, float y, float scale, int alpha) {
    qelVector offset(x, y);
    // The cap is set before each draw because a movie kept in a shared description can be drawn by
    // several objects with different alphas.
    movie->SetAlphaCap(alpha);
    movie->Render(&offset, &scale);
}

float RandomFloat(float min, float max) {
    EngineRef qel;
    // Without an engine the lower limit is returned, so timers still get a value inside their
    // range.
    if (!qel)
        return min;
    float value = qel->Random_NextFloat(min, max);
    return value;
}

} // namespace

// ---- binding and release ----

CWorldObject::~CWorldObject() {
    // ReleaseBase must come first: its sharing test counts this object among the users, and after
    // Unbind a count of 2 would already read 1.
    ReleaseBase();
    Unbind();
}

void CWorldObject::Unbind() {
    if (!bound_ || !desc)
        return;
    // Clearing the flag makes the count drop once per binding, even when Release is followed by
    // the destructor. The desc pointer itself stays set.
    bound_ = false;
    if (--desc->users <= 0) {
        desc->users = 0;
        ReleaseSharedStateMedia(desc);
    }
}

void CWorldObject::BindDesc(TObjectDesc* d) {
    ++g_worldMaskStamp;
    // Binding the same description again as its sole user takes the count from 1 to 0 and back to
    // 1, so the shared media is released on the way.
    Unbind();
    desc = d;
    if (desc) {
        desc->users += 1;
        bound_ = true;
    }
}

void ReleaseSharedStateMedia(TObjectDesc* d) {
    if (!d)
        return;
    ++g_worldMaskStamp;
    for (size_t i = 0; i < d->states.size(); ++i) {
        TStateHidingObjDesc& state = d->states[i];
        TStateRuntime& rt = *d->Runtime(static_cast<int>(i));
        // The state's light is made once, when the description is filed, and goes with the description.
        g_particleManager.DestroyEmitter(rt.particle_emitter);
        g_particleManager.DestroyEmitter(rt.trans_particle_emitter);
        // The loop works on the addresses of the pointers, so each one is nulled in the record
        // itself and cannot be used after the close.
        for (CVarlinMovie** movie : {&rt.movie, &rt.mode_param_movie, &rt.click_anim_movie}) {
            g_VarlinMovieManager.CloseMovie(*movie);
            *movie = nullptr;
        }
        if (!state.movie.empty())
            g_VarlinMovieManager.CloseMovieByName(state.movie);
        if (rt.translate_movie) {
            g_VarlinMovieManager.CloseMovie(rt.translate_movie);
            rt.translate_movie = nullptr;
            g_VarlinMovieManager.CloseMovieByName(state.translate_movie);
        }
        for (CAVIObject** video : {&rt.translate_video, &rt.mode_param_video}) {
            if (!*video)
                continue;
            (*video)->Close();
            // The videos were created with new by PrepareStates and StartModeParamAvi and are
            // owned by the record, so this is where they are deleted.
            delete *video;
            *video = nullptr;
        }
        for (TObjectParticles& entry : state.particles_array)
            g_particleManager.DestroyEmitter(entry.emitter);
    }
    ReleaseCachedSprite(d->sprite, &d->sprite_ptr);
    for (size_t i = 0; i < d->states.size(); ++i) {
        TStateHidingObjDesc& state = d->states[i];
        TStateRuntime& rt = *d->Runtime(static_cast<int>(i));
        ReleaseCachedSprite(state.sprite, &state.sprite_ptr);
        ReleaseCachedSprite(state.over_sprite, &state.over_sprite_ptr);
        ReleaseCachedSprite(state.mask_sprite, &state.mask_sprite_ptr);
        ReleaseCachedSprite(state.sprite_effect, &rt.sprite_effect_ptr);
        FreePixelMask(&rt.mask);
        rt.maskTried = false;
    }
}

void CWorldObject::Release() {
    ReleaseBase();
    Unbind();
}

void CWorldObject::ReleaseBase() {
    StopStateMovie();
    WorldGame().UnregisterUserData(this);
    g_particleManager.DestroyEmitter(particle);
    // The trans particle is the state's emitter: objects that still share the state keep it; the last
    // one destroys it here.
    if (trans_particle != -1 && desc) {
        // The count still includes this object, so 2 means one other user remains. When shared,
        // this object's handle is cleared and the state's is kept; a sole user clears the state's
        // handle and keeps its own for the destroy call below, so the emitter is destroyed once.
        bool shared = desc->users > 1;
        for (TStateRuntime& rt : desc->runtime) {
            if (rt.trans_particle_emitter != trans_particle)
                continue;
            if (shared)
                trans_particle = -1;
            else
                rt.trans_particle_emitter = -1;
        }
    }
    g_particleManager.DestroyEmitter(trans_particle);
    // Stopping the pick-up effect destroys its emitter.
    if (collect_effect)
        collect_effect->Stop();
    collect_effect.reset();
    scale_effect.reset();
    if (loop_channel != -1)
        g_SoundManager.StopChannel(loop_channel);
    // This also takes the object out of any firing in progress, so FireStateEvent skips it instead
    // of activating a released object.
    g_worldObjectManager.UnregisterStateEvents(this);
}

// ---- initialisation and activation ----

void CWorldObject::Collect() {
    // The base object has no pick-up effect to wait for, so it goes straight into the delete
    // queue.
    RemoveDeferred();
}

bool CWorldObject::InitFromName(const std::string&) {
    return false;
}

bool CWorldObject::InitFromDesc(TObjectDesc* d) {
    if (!d)
        return false;
    BindDesc(d);
    return InitStates();
}

bool CWorldObject::InitStates() {
    TObjectDesc* d = GetDesc();
    if (!d)
        return false;
    for (TStateHidingObjDesc& state : d->states) {
        int action = FindObjectActionIndex(state.mode);
        // A mode without a known action name leaves the existing action_index alone. The result is
        // written to the shared description, so it applies to every object bound to it.
        if (action != -1)
            state.action_index = action;
    }
    if (state_index >= 0 && state_index < static_cast<int>(d->states.size())) {
        TStateHidingObjDesc& s = d->states[static_cast<size_t>(state_index)];
        TStateRuntime& rt = *d->Runtime(state_index);
        particle_wait = RandomFloat(s.particle_wait_min_limit, s.particle_wait_max_limit);
        // Timers run parallel to particles_array, entry i to entry i, so the sizes must match
        // before the loop. Only the current state is prepared here; Update resizes the list again
        // for later states.
        rt.particle_timers.resize(s.particles_array.size());
        for (size_t i = 0; i < s.particles_array.size(); ++i)
            rt.particle_timers[i].wait = RandomFloat(s.particles_array[i].particle_wait_min_limit,
                                                     s.particles_array[i].particle_wait_max_limit);
    }
    WorldGame().ShowSkipButtons(false, false);
    return true;
}

void CWorldObject::RemoveDeferred() {
    g_worldObjectManager.QueueDelete(this);
}

void CWorldObject::RegisterCurrentStateEvent() {
    // RegisterStateEvent ignores an empty event or empty parameters, so a state that waits for
    // nothing needs no test here.
    if (TStateHidingObjDesc* s = GetCurrentState())
        g_worldObjectManager.RegisterStateEvent(s->event, s->event_parameters, this);
}

bool CWorldObject::PrepareStates() {
    previous_state_index = -1;
    TObjectDesc* d = GetDesc();
    if (d) {
        // Activation steps forward, so earlier states are skipped: at index 2 of 5 states, 2, 3
        // and 4 are opened. A negative index starts from 0.
        for (int i = std::max(state_index, 0); i < static_cast<int>(d->states.size()); ++i) {
            TStateHidingObjDesc& s = d->states[static_cast<size_t>(i)];
            TStateRuntime& rt = *d->Runtime(i);
            // An object that shares the description may have opened the movie already; it is then
            // used as it is, not opened twice.
            if (!rt.translate_movie && !s.translate_movie.empty()) {
                rt.translate_movie = g_VarlinMovieManager.OpenMovie(s.translate_movie);
                if (rt.translate_movie)
                    rt.translate_movie->CreateLayerAnimations();
            }
            if (!s.translate_avi.empty() && platform::IsDataPath(s.translate_avi)) {
                if (!rt.translate_video)
                    rt.translate_video = new CAVIObject();
                if (!rt.translate_video->IsOpened())
                    rt.translate_video->Open(s.translate_avi.c_str(), nullptr);
            }
        }
    }
    RegisterCurrentStateEvent();
    return true;
}

void CWorldObject::SetState(int index) {
    // The old index is saved before it is overwritten. The new one may equal the number of states,
    // which means the object is past its last state, and the block below is then skipped.
    previous_state_index = state_index;
    state_index = index;
    TObjectDesc* d = GetDesc();
    IWorldGame& game = WorldGame();
    if (d && index >= 0 && index < static_cast<int>(d->states.size())) {
        TStateHidingObjDesc& s = d->states[static_cast<size_t>(index)];
        // A looping sound starts on entering the state and ActivateState stops it on leaving,
        // whereas a one-shot sound is played by ActivateState.
        if (s.loop_sound)
            loop_channel = s.sound_fx.empty() ? -1 : g_SoundManager.PlaySound(s.sound_fx.c_str(), true);
        if (!s.delete_game_task.empty() || !s.add_game_task.empty())
            game.ChangeGameTasks(s.delete_game_task, s.add_game_task);
        if (!s.achievement_get.empty() && game.CurrentGame())
            game.AwardGlobalObject(s.achievement_get);
    }
    game.UpdateMoveLocationButton();
    // Only a state inside the list shakes and plays at once: past the last state the object still shows
    // the last one, and activating that again would never end.
    if (d && index >= 0 && index < static_cast<int>(d->states.size())) {
        const TStateHidingObjDesc& current = d->states[static_cast<size_t>(index)];
        // This recurses through ActivateState, which calls SetState for the next index. If state 1
        // is an earthquake, SetState(1) returns with state_index already at 2 or beyond, so
        // callers must read the index again afterwards.
        if (current.action_index == kActionEarthquake) {
            game.StartViewShift(static_cast<float>(std::atof(current.mode_param.c_str())));
            ActivateState();
        }
    }
}

void CWorldObject::ActivateState() {
    if (loop_channel != -1)
        g_SoundManager.StopChannel(loop_channel);
    TObjectDesc* d = GetDesc();
    if (d)
        g_lastActivatedType = d->type;
    // Past the last state nothing is played, yet the index still moves on below and the iterate
    // event still fires.
    if (d && state_index >= 0 && state_index < static_cast<int>(d->states.size())) {
        TStateHidingObjDesc& s = d->states[static_cast<size_t>(state_index)];
        TStateRuntime& rt = *d->Runtime(state_index);
        if (playing_avi) {
            playing_avi->Close();
            playing_avi = nullptr;
        }
        if (rt.mode_param_movie) {
            g_VarlinMovieManager.CloseMovie(rt.mode_param_movie);
            rt.mode_param_movie = nullptr;
        }
        // The earlier movie has to stop before state_movie is replaced, because StopStateMovie
        // finds the states that hold it through that pointer.
        if (state_movie)
            StopStateMovie();
        state_movie = rt.translate_movie;
        if (state_movie) {
            state_movie->Update(0.0f);
            // ShowSkipButtons does nothing without a state movie, so state_movie must be set
            // before this call.
            ShowSkipButtons(s.show_button_movie);
            // StopStateMovie undoes this registration and clears the running flag, so a state
            // movie has to end through it.
            WorldGame().RegisterSkipHandlers(this);
            WorldGame().SetWorldActionRunning(true);
        }
        if (!s.translate_avi.empty() && rt.translate_video) {
            playing_avi = rt.translate_video;
            playing_avi->Play();
            playing_avi->SetPosition(s.avi_pos.x + position.x, s.avi_pos.y + position.y);
            playing_avi->Update(1.0f);
        }
        // The emitter is kept in the state's record, so one that another user of the description
        // created is started again instead of being created twice.
        if (rt.trans_particle_emitter == -1 && !s.trans_particle.empty())
            rt.trans_particle_emitter = g_particleManager.CreateEmitter(s.trans_particle.c_str());
        if (rt.trans_particle_emitter != -1) {
            // SetState below moves on to the next state, so the handle, offset and time are copied
            // into the object. Update and RenderStateExtras go on using the copies after the state
            // has changed.
            trans_particle = rt.trans_particle_emitter;
            trans_particle_pos = s.trans_particle_pos;
            trans_particle_time = s.trans_particle_time;
            g_particleManager.StartEmitter(trans_particle);
        }
        if (!s.loop_sound && !s.sound_fx.empty())
            g_SoundManager.PlaySound(s.sound_fx.c_str(), false);
    }
    SetState(state_index + 1);
    first_sprite_set = true;
    // Event 2 is ITERATE_OBJECT and carries the index as text. An object named "door" going from
    // state 0 to 1 fires the pair "door" and "1", which matches a wait registered with the
    // parameters "door|1".
    if (d)
        g_worldObjectManager.FireStateEventInt(2, d->name, state_index);
    // Registering after the firing keeps the new state from being triggered by the very event that
    // announced its arrival.
    RegisterCurrentStateEvent();
}

void CWorldObject::StopStateMovie() {
    // This test makes the call harmless when nothing plays, so ReleaseBase can make it without
    // checking first.
    if (!state_movie)
        return;
    CVarlinMovie* movie = state_movie;
    std::string name;
    // The name comes from the first state that holds the movie, but every matching handle is
    // cleared, so no state keeps a pointer to a movie given back below. Without a match the name
    // stays empty and nothing is closed.
    if (TObjectDesc* d = GetDesc()) {
        for (size_t i = 0; i < d->states.size(); ++i) {
            TStateRuntime& rt = *d->Runtime(static_cast<int>(i));
            if (rt.translate_movie == movie) {
                rt.translate_movie = nullptr;
                if (name.empty())
                    name = d->states[i].translate_movie;
            }
        }
    }
    IWorldGame& game = WorldGame();
    game.ShowSkipButtons(false, false);
    // One use of the movie goes back through the movie manager, which still lists it.
    if (!name.empty())
        g_VarlinMovieManager.CloseMovieByName(name);
    state_movie = nullptr;
    // Update turns this flag off on each frame of a state movie; here it is turned on again.
    game.SetInventoryFlag(true);
    game.UnregisterUserData(this);
    if (TStateRuntime* rt = GetCurrentRuntime())
        rt->wait_countdown = 0.0f;
    game.SetWorldActionRunning(false);
}

void CWorldObject::ContinueStateMovie() {
    if (state_movie)
        state_movie->ClickToContinue();
}

void CWorldObject::ShowSkipButtons(int mode) {
    if (!state_movie)
        return;
    // Mode 1 shows the first button, 2 the second and 3 both; other values show neither.
    WorldGame().ShowSkipButtons(mode == 1 || mode == 3, mode == 2 || mode == 3);
}

void CWorldObject::StartStateLoopSound() {
    TStateHidingObjDesc* s = GetCurrentState();
    // With a channel already held nothing starts, so repeated calls do not stack a second loop on
    // the first.
    if (s && s->loop_sound && loop_channel == -1)
        loop_channel = s->sound_fx.empty() ? -1 : g_SoundManager.PlaySound(s->sound_fx.c_str(), true);
}

void CWorldObject::PlayClickAnim() {
    // An alpha of -1 means that no click animation runs. With other values the call returns, so a
    // second click cannot restart one in progress.
    if (click_anim_alpha != -1.0f)
        return;
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s)
        return;
    TStateRuntime* rt = GetCurrentRuntime();
    if (!rt->click_anim_movie)
        rt->click_anim_movie = g_VarlinMovieManager.OpenMovie(s->click_anim);
    if (!rt->click_anim_movie)
        return;
    // Phase 0 fades in, but the alpha already starts at its target of 255, so the next Update
    // moves on to the holding phase 1.
    click_anim_phase = 0;
    click_anim_alpha = 255.0f;
    rt->click_anim_movie->Start(true);
}

void CWorldObject::PlayModeParamMovie() {
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s)
        return;
    TStateRuntime* rt = GetCurrentRuntime();
    if (!rt->mode_param_movie) {
        rt->mode_param_movie = g_VarlinMovieManager.OpenMovie(s->mode_param);
        if (rt->mode_param_movie)
            rt->mode_param_movie->Update(0.0f);
    }
    // Only a finished movie is started again, so calling this repeatedly makes it loop without
    // cutting a run short.
    if (rt->mode_param_movie && rt->mode_param_movie->IsFinished())
        rt->mode_param_movie->Start(true);
}

void CWorldObject::StartModeParamAvi(bool loopVideo) {
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s)
        return;
    TStateRuntime* rt = GetCurrentRuntime();
    if (!rt->mode_param_video) {
        rt->mode_param_video = new CAVIObject();
        if (platform::IsDataPath(s->mode_param))
            rt->mode_param_video->Open(s->mode_param.c_str(), nullptr);
    }
    CAVIObject* video = rt->mode_param_video;
    video->SetLoop(loopVideo);
    // A video that is already playing just takes the new loop setting and is not restarted.
    if (video->IsPlaying())
        return;
    video->Close();
    video->Play();
    video->Update(1.0f);
}

void CWorldObject::AttachParticle(const std::string& effect) {
    particle = g_particleManager.CreateEmitter(effect.c_str());
}

void CWorldObject::FireParticle() {
    if (particle != -1)
        g_particleManager.StartEmitter(particle);
}

// ---- per-state effects ----

void CWorldObject::RunParticleCycle(int& emitter, float& wait, float& fire, float waitMin, float waitMax,
                                    float fireMin, float fireMax, float dt) {
    // Alternates a pause of wait with a burst of fire, both counted down by dt. With wait at 1.0
    // and dt at 0.5, two frames bring it to 0 and the third starts the emitter; a drawn fire of
    // 1.0 then ends on the fourth frame, where a new wait is drawn and the emitter is stopped.
    bool active = g_particleManager.IsEmitterActive(emitter);
    if (active && !enabled)
        g_particleManager.StopEmitter(emitter, false);
    if (!active && enabled && wait <= 0.0f) {
        g_particleManager.StartEmitter(emitter);
        fire = RandomFloat(fireMin, fireMax);
    }
    wait -= dt;
    if (enabled && g_particleManager.IsEmitterActive(emitter)) {
        fire -= dt;
        if (fire <= 0.0f) {
            wait = RandomFloat(waitMin, waitMax);
            // A drawn wait of 0 leaves the emitter running without a pause, so wait limits of 0
            // give a continuous effect. After a stop, wait is drawn anew on each frame the emitter
            // still reports active, so the pause really counts from when it goes inactive.
            if (wait > 0.0f)
                g_particleManager.StopEmitter(emitter, false);
        }
    }
    // The update also runs for a stopped or disabled emitter, so particles already released can
    // finish.
    g_particleManager.UpdateEmitter(dt, emitter);
}

void CWorldObject::Update(float dt) {
    // The current state and its run-time pieces, the state looked up once (as CurrentStateIndex does).
    TObjectDesc* d = GetDesc();
    // An index past the end is clamped, so a finished object keeps the effects of its last state:
    // with 3 states, index 3 reads state 2.
    const int stateIndex = !d || d->states.empty() || state_index < 0
                               ? -1
                               : std::min(state_index, static_cast<int>(d->states.size()) - 1);
    TStateHidingObjDesc* s = stateIndex < 0 ? nullptr : &desc->states[static_cast<size_t>(stateIndex)];
    TStateRuntime* rt = stateIndex < 0 ? nullptr : desc->Runtime(stateIndex);
    // Most objects on most frames have nothing running (no click animation, movie, video or transition
    // particle, and a state without light, movies, video or particles): nothing below would act.
    if (!(click_anim_alpha >= 0.0f && click_anim_alpha <= 255.0f) && !state_movie && !playing_avi &&
        trans_particle == -1 &&
        (!s || !rt ||
         (!rt->light && !rt->movie && !rt->mode_param_movie && !rt->click_anim_movie &&
          !rt->mode_param_video && rt->particle_emitter == -1 && s->particle.empty() &&
          s->particles_array.empty() && rt->particle_timers.empty())))
        return;
    IWorldGame& game = WorldGame();

    if (click_anim_alpha >= 0.0f && click_anim_alpha <= 255.0f) {
        float speed = g_GameParams.click_anim_alpha_change_factor;
        if (click_anim_phase == 0) {
            MoveValueTowards(click_anim_alpha, 255.0f, speed, &dt);
            if (click_anim_alpha >= 255.0f)
                click_anim_phase = 1;
        } else if (click_anim_phase == 2) {
            MoveValueTowards(click_anim_alpha, 0.0f, speed, &dt);
            if (click_anim_alpha <= 0.0f) {
                click_anim_phase = 1;
                if (rt && rt->click_anim_movie && rt->click_anim_movie->IsFinished()) {
                    click_anim_alpha = -1.0f;
                    g_VarlinMovieManager.CloseMovie(rt->click_anim_movie);
                    rt->click_anim_movie = nullptr;
                }
            }
        }
    }
    if (state_movie) {
        game.SetInventoryFlag(false);
        std::string top = game.TopDialogName();
        // The movie stands still while one of these dialogs is on top, though the inventory flag
        // stays off.
        if (top != "menu_dialog" && top != "notepad_dialog" && top != "setting_dialog")
            state_movie->Update(dt);
        if (state_movie && state_movie->IsFinished())
            StopStateMovie();
    }
    if (playing_avi) {
        playing_avi->Update(dt);
        // Only the borrowed pointer is dropped; the video stays in the state's record, which owns
        // it.
        if (!playing_avi->IsPlaying())
            playing_avi = nullptr;
    }
    if (s && rt) {
        if (rt->light)
            rt->light->Update(dt);
        if (rt->movie)
            rt->movie->Update(dt);
        if (rt->mode_param_movie)
            rt->mode_param_movie->Update(dt);
        if (rt->click_anim_movie) {
            rt->click_anim_movie->Update(dt);
            // Returning to -1 lets PlayClickAnim accept the next click. The movie stays open in
            // the record and is started again from there.
            if (rt->click_anim_movie->IsFinished())
                click_anim_alpha = -1.0f;
        }
        if (rt->mode_param_video)
            rt->mode_param_video->Update(dt);

        // In free search, only an object with nothing to do, and no cursor of its own, or one that is
        // only clicked keeps its sparkle.
        bool allowed = !game.FreeSearchMode() || s->action_index == kActionClick;
        if (!allowed && s->action_index == -1) {
            std::string cursor;
            allowed = !GetStateCursor(cursor) || cursor.empty();
        }
        if (rt->particle_emitter == -1 && !IsBusy() && allowed && !s->particle.empty() &&
            g_particleManager.FindEffectDesc(s->particle.c_str()) && !ShouldDropStateParticle(*s, *rt)) {
            rt->hide_on_hint = g_particleManager.FindEffectDesc(s->particle.c_str())->hide_on_active_hint;
            rt->particle_emitter = g_particleManager.CreateEmitter(s->particle.c_str());
            // The new emitter is stopped at once so that RunParticleCycle decides when it first
            // starts, after the wait drawn below.
            if (rt->particle_emitter != -1)
                g_particleManager.StopEmitter(rt->particle_emitter, true);
            particle_wait = RandomFloat(s->particle_wait_min_limit, s->particle_wait_max_limit);
        }
        if (rt->particle_emitter != -1)
            RunParticleCycle(rt->particle_emitter, particle_wait, particle_fire, s->particle_wait_min_limit,
                             s->particle_wait_max_limit, s->particle_fire_min_limit,
                             s->particle_fire_max_limit, dt);
        rt->particle_timers.resize(s->particles_array.size());
        for (size_t i = 0; i < s->particles_array.size(); ++i) {
            TObjectParticles& entry = s->particles_array[i];
            // RenderStateExtras creates these emitters on the first draw, so an entry that has not
            // been drawn yet has nothing to run.
            if (entry.emitter == -1)
                continue;
            RunParticleCycle(entry.emitter, rt->particle_timers[i].wait, rt->particle_timers[i].fire,
                             entry.particle_wait_min_limit, entry.particle_wait_max_limit,
                             entry.particle_fire_min_limit, entry.particle_fire_max_limit, dt);
        }
    }
    if (trans_particle != -1) {
        g_particleManager.UpdateEmitter(dt, trans_particle);
        trans_particle_time -= dt;
        // Running out of time only stops the emission; the emitter is kept until it reports itself
        // inactive, so its last particles are not cut off.
        if (trans_particle_time < 0.0f)
            g_particleManager.StopEmitter(trans_particle, false);
        if (!g_particleManager.IsEmitterActive(trans_particle)) {
            // The state's handle is cleared before the emitter goes, so the next activation sees
            // -1 and creates a new one instead of starting a destroyed one.
            if (d)
                for (TStateRuntime& r : d->runtime)
                    if (r.trans_particle_emitter == trans_particle)
                        r.trans_particle_emitter = -1;
            g_particleManager.DestroyEmitter(trans_particle);
        }
    }
}

bool CWorldObject::IsInNewestWindowField() const {
    TActiveWorldField* field = g_worldObjectManager.GetNewestField();
    CBaseGame* window = WorldGame().LastWindowGame();
    // The newest field counts only when the last window owns it; otherwise its objects do not
    // belong to that window.
    if (!field || !window || field->owner != window)
        return false;
    std::string name = GetName();
    // Names are compared, not pointers, so another object of the same name in the field counts as
    // well.
    for (CWorldObject* o : field->objects)
        if (o->GetName() == name)
            return true;
    return false;
}

bool CWorldObject::ShouldDropStateParticle(TStateHidingObjDesc& state, TStateRuntime& runtime) const {
    bool near = !WorldGame().LastWindowGame() || IsInNewestWindowField();
    int level = g_particleManager.GetEffectNeedLevel(state.particle.c_str());
    // While a window is open, an object outside its field keeps only effects of level 2 or more,
    // so level 1 is dropped. A sprite-swapping state also has to wait for first_sprite_set, which
    // ActivateState sets.
    if ((near || level > 1) && (state.action_index != kActionSwapSpriteStates || first_sprite_set)) {
        if (runtime.particle_emitter == -1)
            return false;
        return !g_particleManager.IsEffectAvailable(state.particle.c_str());
    }
    return true;
}

void CWorldObject::RenderEmitterAt(int emitter, const qelVector& at, const qelVector& offset,
                                   int alphaLimit) {
    // The offset grows with the zoom: 10 units at zoom 2 put the emitter 20 from the object.
    // Position and scale are set before each draw because objects sharing a description also share
    // its emitters.
    g_particleManager.SetEmitterPosition(emitter, qelVector(at.x + zoom * offset.x, at.y + zoom * offset.y),
                                         true);
    g_particleManager.SetEmitterScale(emitter, zoom);
    g_particleManager.RenderEmitter(emitter, &alphaLimit, true);
}

void CWorldObject::RenderStateExtras(const qelVector& at, const int* alphaIn) {
    TObjectDesc* d = GetDesc();
    if (!d || d->states.empty())
        return;
    IWorldGame& game = WorldGame();
    // Movies and the mode video are placed with this screen position, while the light and the
    // emitters take the unconverted one.
    qelVector screen = WorldViewToScreen(at);
    int alphaLimit = alphaIn ? *alphaIn : 255;
    TStateHidingObjDesc* s = GetCurrentState();
    TStateRuntime* rt = GetCurrentRuntime();
    if (s && rt) {
        if (rt->click_anim_movie && !rt->click_anim_movie->IsFinished()) {
            int a = static_cast<int>(click_anim_alpha);
            if (alphaIn && *alphaIn < a)
                a = *alphaIn;
            DrawMovie(rt->click_anim_movie, screen.x, screen.y, zoom, a);
        }
        if (rt->mode_param_movie && !rt->mode_param_movie->IsFinished()) {
            int a = alphaIn ? *alphaIn : 255;
            // The two movies cross-fade: a click animation at 200 caps this one at 55, and at 255
            // it is invisible.
            if (click_anim_alpha >= 0.0f)
                a = std::min(a, 255 - static_cast<int>(click_anim_alpha));
            DrawMovie(rt->mode_param_movie, screen.x, screen.y, zoom, a);
            // While the mode movie plays it replaces everything below: light, particles,
            // transition movie, videos and skip buttons.
            return;
        }
        if (rt->light) {
            // The light is moved on each draw, so it follows the object.
            rt->light->position = qelVector(at.x + s->LightDelta.x, at.y + s->LightDelta.y);
            rt->light->Render();
        }
        // The test is repeated on each draw because a window may have opened, or the effect become
        // unavailable, since Update created the emitter.
        if (rt->particle_emitter != -1 && ShouldDropStateParticle(*s, *rt))
            g_particleManager.DestroyEmitter(rt->particle_emitter);
        if (rt->particle_emitter != -1) {
            int level = g_particleManager.GetEffectNeedLevel(s->particle.c_str());
            // A hidden emitter is kept and merely not drawn, so it shows again once the hint or
            // dialog is gone. Effects of level 2 or more stay visible during dialogs.
            bool hidden = (game.IsHintSplashVisible() && rt->hide_on_hint) ||
                          (game.IsDialogEnabled("dialog_dialogs_obj") && level < 2) ||
                          (game.IsDialogEnabled("dialog_dialogs") && level < 2);
            if (!hidden)
                RenderEmitterAt(rt->particle_emitter, at, s->particle_pos, alphaLimit);
        }
        rt->particle_timers.resize(s->particles_array.size());
        for (size_t i = 0; i < s->particles_array.size(); ++i) {
            TObjectParticles& entry = s->particles_array[i];
            // The first draw creates the emitter, stops it and draws its first wait; it is
            // rendered from the next draw on. If creation fails, the handle stays -1 and the next
            // draw tries again.
            if (entry.emitter == -1) {
                entry.emitter = g_particleManager.CreateEmitter(entry.particle.c_str());
                if (entry.emitter != -1)
                    g_particleManager.StopEmitter(entry.emitter, true);
                rt->particle_timers[i].wait =
                    RandomFloat(entry.particle_wait_min_limit, entry.particle_wait_max_limit);
            } else {
                RenderEmitterAt(entry.emitter, at, entry.particle_pos, alphaLimit);
            }
        }
    }
    if (trans_particle != -1)
        RenderEmitterAt(trans_particle, at, trans_particle_pos, alphaLimit);
    if (s && rt && !s->movie.empty()) {
        if (rt->movie)
            DrawMovie(rt->movie, screen.x, screen.y, 1.0f, alphaIn ? *alphaIn : 255);
        else
            rt->movie = g_VarlinMovieManager.OpenMovie(s->movie);
    }
    // From here on movies and videos are drawn at full alpha, whatever limit the caller passed.
    if (state_movie)
        DrawMovie(state_movie, screen.x, screen.y, zoom, 255);
    if (playing_avi)
        playing_avi->Render(255);
    if (s && rt && rt->mode_param_video) {
        rt->mode_param_video->SetPosition(screen.x + s->mode_delta.x, screen.y + s->mode_delta.y);
        rt->mode_param_video->Render(255);
    }
    // The buttons come last so that the movie and videos do not cover them.
    if (state_movie)
        game.RenderSkipButtons();
}

void CWorldObject::RenderCombiHighlight(qelSprite* sprite, const qelVector& at, float drawScale,
                                        uint32_t colour) {
    // The sprite is looked up once and kept; if the resources or the sprite are not there yet, the
    // next call tries again.
    if (!combi_highlight_sprite) {
        if (!g_worldSpriteResources)
            return;
        combi_highlight_sprite = g_worldSpriteResources->GetSprite("spt_combi_object_highlight");
        if (!combi_highlight_sprite)
            return;
        combi_highlight_sprite->quad.blend = 0;
    }
    // The size test guards the division below against a highlight of zero width or height.
    if (!sprite || combi_highlight_sprite->width <= 0.0f || combi_highlight_sprite->height <= 0.0f)
        return;
    // The longer side decides the scale. A 200 by 100 sprite at drawScale 1 with a highlight 50
    // wide gives 4, and the draw call receives twice that, 8.
    float h = sprite->width >= sprite->height ? sprite->width * drawScale / combi_highlight_sprite->width
                                              : sprite->height * drawScale / combi_highlight_sprite->height;
    // The point passed in is where the sprite's hot spot lies, so the centre is worked out from
    // it: x 100, hotX 20 and width 80 at scale 1 give 100 - 20 + 40 = 120.
    qelVector centre(at.x - drawScale * sprite->hotX + drawScale * sprite->width / 2.0f,
                     at.y - drawScale * sprite->hotY + drawScale * sprite->height / 2.0f);
    if (TStateHidingObjDesc* s = GetCurrentState())
        centre = centre + s->combi_highlight_delta;
    DrawSpriteInWorldView(combi_highlight_sprite, centre.x, centre.y, rotation, 2.0f * h, 0.0f, &colour);
}
