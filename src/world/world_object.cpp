// CWorldObject: state queries, scenario actions, state activation, per-state effects and release.
#include "world/world_object.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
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

uint64_t g_worldPickStamp = 0;

namespace {

// A field of the object's current state, or the fallback when it has no state.
template <typename T>
T CurrentStateField(const CWorldObject& object, T TStateHidingObjDesc::*field, T fallback = T()) {
    const TStateHidingObjDesc* s = object.GetCurrentState();
    return s ? s->*field : fallback;
}

float RandomFloat(float min, float max) {
    EngineRef qel;
    if (!qel)
        return min;
    float value = qel->Random_NextFloat(min, max);
    return value;
}

bool HasTexture(const qelSprite* sprite) {
    return sprite && sprite->quad.tex;
}

} // namespace

// ---- binding and release ----

CWorldObject::~CWorldObject() {
    ReleaseBase();
    Unbind();
}

void CWorldObject::Unbind() {
    if (!bound_ || !desc)
        return;
    bound_ = false;
    if (--desc->users <= 0) {
        desc->users = 0;
        ReleaseSharedStateMedia(desc);
    }
}

void CWorldObject::BindDesc(TObjectDesc* d) {
    ++g_worldMaskStamp;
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
    IWorldMedia& media = WorldMedia();
    for (size_t i = 0; i < d->states.size(); ++i) {
        TStateHidingObjDesc& state = d->states[i];
        TStateRuntime& rt = *d->Runtime(static_cast<int>(i));
        // The state's light is made once, when the description is filed, and goes with the description.
        media.DestroyEmitter(rt.particle_emitter);
        media.DestroyEmitter(rt.trans_particle_emitter);
        media.CloseMovie(rt.movie);
        media.CloseMovie(rt.mode_param_movie);
        media.CloseMovie(rt.click_anim_movie);
        if (!state.movie.empty())
            media.CloseMovieByName(state.movie);
        if (rt.translate_movie) {
            media.CloseMovie(rt.translate_movie);
            media.CloseMovieByName(state.translate_movie);
        }
        if (rt.translate_video) {
            media.CloseVideo(rt.translate_video);
            media.DeleteVideo(rt.translate_video);
        }
        if (rt.mode_param_video) {
            media.CloseVideo(rt.mode_param_video);
            media.DeleteVideo(rt.mode_param_video);
        }
        for (TObjectParticles& entry : state.particles_array)
            media.DestroyEmitter(entry.emitter);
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
    IWorldMedia& media = WorldMedia();
    WorldGame().UnregisterUserData(this);
    media.DestroyEmitter(particle);
    // The trans particle is the state's emitter: objects that still share the state keep it; the last
    // one destroys it here.
    if (trans_particle != -1 && desc) {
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
    media.DestroyEmitter(trans_particle);
    // Stopping the pick-up effect destroys its emitter.
    if (collect_effect)
        collect_effect->Stop();
    collect_effect.reset();
    scale_effect.reset();
    if (loop_channel != -1)
        media.StopChannel(loop_channel);
    g_worldObjectManager.UnregisterStateEvents(this);
}

// ---- states ----

TStateHidingObjDesc* CWorldObject::GetCurrentState() const {
    int i = CurrentStateIndex();
    return i < 0 ? nullptr : &desc->states[static_cast<size_t>(i)];
}

TStateRuntime* CWorldObject::GetCurrentRuntime() const {
    int i = CurrentStateIndex();
    return i < 0 ? nullptr : desc->Runtime(i);
}

int CWorldObject::CurrentStateIndex() const {
    TObjectDesc* d = GetDesc();
    if (!d || d->states.empty() || state_index < 0)
        return -1;
    return std::min(state_index, static_cast<int>(d->states.size()) - 1);
}

qelSprite* CWorldObject::GetDrawSprite() const {
    TObjectDesc* d = GetDesc();
    if (!d || d->loading)
        return nullptr;
    if (d->states.empty())
        return d->sprite_ptr;
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s || !s->sprite_ptr)
        return d->sprite_ptr;
    if (!first_sprite_set && s->sprite_second_state_ptr)
        return s->sprite_second_state_ptr;
    return s->sprite_ptr;
}

qelSprite* CWorldObject::GetSprite() const {
    TObjectDesc* d = GetDesc();
    if (!d || d->loading)
        return nullptr;
    if (HasTexture(d->mask_sprite_ptr))
        return d->mask_sprite_ptr;
    TStateHidingObjDesc* s = GetCurrentState();
    return s ? s->sprite_ptr : nullptr;
}

qelSprite* CWorldObject::GetMaskSprite() const {
    TObjectDesc* d = GetDesc();
    if (!d || d->loading)
        return nullptr;
    if (HasTexture(d->mask_sprite_ptr))
        return d->mask_sprite_ptr;
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s)
        return nullptr;
    if (HasTexture(s->mask_sprite_ptr))
        return s->mask_sprite_ptr;
    return s->sprite_ptr;
}

qelSprite* CWorldObject::GetStateMaskSprite() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::mask_sprite_ptr);
}

void CWorldObject::StopParticle() {
    if (particle != -1)
        WorldMedia().StopEmitter(particle, false);
}

int CWorldObject::GetStateAction() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::action_index, -1);
}

bool CWorldObject::IsStateAutoPlay() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::auto_play);
}

bool CWorldObject::IsStateClickPlay() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::click_play);
}

bool CWorldObject::IsStateActiveObj() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::active_obj);
}

bool CWorldObject::IsStateIterateObj() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::iterate_obj);
}

bool CWorldObject::IsStateAcceptObj() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::accept_obj);
}

bool CWorldObject::IsStateScaleTranslate() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::scale_translate);
}

bool CWorldObject::GetStateCursor(std::string& out) const {
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s)
        return false;
    out = s->cursor;
    return true;
}

std::string CWorldObject::GetStateModeParam() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::mode_param);
}

std::string CWorldObject::GetStateModeParam2() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::mode_param2);
}

std::string CWorldObject::GetStateFalseInventoryClickDialog() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::false_inventory_click_dialog);
}

namespace {

// The current state where a negative index counts as the last state.
TStateHidingObjDesc* CastState(const CWorldObject& o) {
    TObjectDesc* d = o.GetDesc();
    if (!d || d->states.empty())
        return nullptr;
    int last = static_cast<int>(d->states.size()) - 1;
    int i = o.state_index < 0 ? last : std::min(o.state_index, last);
    return &d->states[static_cast<size_t>(i)];
}

} // namespace

std::string CWorldObject::GetStateInventoryCastObj() const {
    TStateHidingObjDesc* s = CastState(*this);
    return s ? s->inventory_cast_obj.str() : std::string();
}

bool CWorldObject::CanCastInventoryObject(const std::string& name) const {
    TStateHidingObjDesc* s = CastState(*this);
    return s && !name.empty() && s->inventory_cast_set.count(name) > 0;
}

std::string CWorldObject::GetStateOverSoundName() const {
    TObjectDesc* d = GetDesc();
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s || d->loading)
        return {};
    return s->over_sprite_sound;
}

bool CWorldObject::HasClickAction() const {
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s)
        return false;
    if (s->action_index != -1 && s->action_index != kActionAutoPlayGame && s->action_index != kActionWaitTime)
        return true;
    return WorldGame().HasSubGameFor(this);
}

std::string CWorldObject::GetName() const {
    TObjectDesc* d = GetDesc();
    return d ? d->name : std::string();
}

std::string CWorldObject::GetType() const {
    TObjectDesc* d = GetDesc();
    return d ? d->type : std::string();
}

std::string CWorldObject::GetDragSpriteName() const {
    TObjectDesc* d = GetDesc();
    return d ? d->drag_spt.str() : std::string();
}

// ---- initialisation and activation ----

void CWorldObject::Collect() {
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
        if (action != -1)
            state.action_index = action;
    }
    if (state_index >= 0 && state_index < static_cast<int>(d->states.size())) {
        TStateHidingObjDesc& s = d->states[static_cast<size_t>(state_index)];
        TStateRuntime& rt = *d->Runtime(state_index);
        particle_wait = RandomFloat(s.particle_wait_min_limit, s.particle_wait_max_limit);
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
    if (TStateHidingObjDesc* s = GetCurrentState())
        g_worldObjectManager.RegisterStateEvent(s->event, s->event_parameters, this);
}

bool CWorldObject::PrepareStates() {
    previous_state_index = -1;
    TObjectDesc* d = GetDesc();
    if (d) {
        IWorldMedia& media = WorldMedia();
        for (int i = std::max(state_index, 0); i < static_cast<int>(d->states.size()); ++i) {
            TStateHidingObjDesc& s = d->states[static_cast<size_t>(i)];
            TStateRuntime& rt = *d->Runtime(i);
            if (!rt.translate_movie && !s.translate_movie.empty()) {
                rt.translate_movie = media.OpenMovie(s.translate_movie);
                if (rt.translate_movie)
                    media.CreateMovieLayers(rt.translate_movie);
            }
            if (!s.translate_avi.empty() && platform::IsDataPath(s.translate_avi)) {
                if (!rt.translate_video)
                    rt.translate_video = media.CreateVideo();
                if (rt.translate_video && !media.IsVideoOpen(rt.translate_video))
                    media.OpenVideo(rt.translate_video, s.translate_avi);
            }
        }
    }
    RegisterCurrentStateEvent();
    return true;
}

void CWorldObject::SetState(int index) {
    previous_state_index = state_index;
    state_index = index;
    TObjectDesc* d = GetDesc();
    IWorldGame& game = WorldGame();
    if (d && index >= 0 && index < static_cast<int>(d->states.size())) {
        TStateHidingObjDesc& s = d->states[static_cast<size_t>(index)];
        if (s.loop_sound)
            loop_channel = WorldMedia().PlaySound(s.sound_fx, true);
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
        if (current.action_index == kActionEarthquake) {
            game.StartViewShift(static_cast<float>(std::atof(current.mode_param.c_str())));
            ActivateState();
        }
    }
}

void CWorldObject::ActivateState() {
    IWorldMedia& media = WorldMedia();
    if (loop_channel != -1)
        media.StopChannel(loop_channel);
    TObjectDesc* d = GetDesc();
    if (d)
        g_lastActivatedType = d->type;
    if (d && state_index >= 0 && state_index < static_cast<int>(d->states.size())) {
        TStateHidingObjDesc& s = d->states[static_cast<size_t>(state_index)];
        TStateRuntime& rt = *d->Runtime(state_index);
        if (playing_avi) {
            media.CloseVideo(playing_avi);
            playing_avi = nullptr;
        }
        if (rt.mode_param_movie)
            media.CloseMovie(rt.mode_param_movie);
        if (state_movie)
            StopStateMovie();
        state_movie = rt.translate_movie;
        if (state_movie) {
            media.UpdateMovie(state_movie, 0.0f);
            ShowSkipButtons(s.show_button_movie);
            WorldGame().RegisterSkipHandlers(this);
            WorldGame().SetWorldActionRunning(true);
        }
        if (!s.translate_avi.empty() && rt.translate_video) {
            playing_avi = rt.translate_video;
            media.PlayVideo(playing_avi);
            media.PlaceVideo(playing_avi, s.avi_pos.x + position.x, s.avi_pos.y + position.y);
            media.UpdateVideo(playing_avi, 1.0f);
        }
        if (rt.trans_particle_emitter == -1 && !s.trans_particle.empty())
            rt.trans_particle_emitter = media.CreateEmitter(s.trans_particle);
        if (rt.trans_particle_emitter != -1) {
            trans_particle = rt.trans_particle_emitter;
            trans_particle_pos = s.trans_particle_pos;
            trans_particle_time = s.trans_particle_time;
            media.StartEmitter(trans_particle);
        }
        if (!s.loop_sound && !s.sound_fx.empty())
            media.PlaySound(s.sound_fx, false);
    }
    SetState(state_index + 1);
    first_sprite_set = true;
    if (d)
        g_worldObjectManager.FireStateEventInt(2, d->name, state_index);
    RegisterCurrentStateEvent();
}

void CWorldObject::StopStateMovie() {
    if (!state_movie)
        return;
    CVarlinMovie* movie = state_movie;
    std::string name;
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
        WorldMedia().CloseMovieByName(name);
    state_movie = nullptr;
    game.SetInventoryFlag(true);
    game.UnregisterUserData(this);
    if (TStateRuntime* rt = GetCurrentRuntime())
        rt->wait_countdown = 0.0f;
    game.SetWorldActionRunning(false);
}

void CWorldObject::ContinueStateMovie() {
    if (state_movie)
        WorldMedia().ContinueMovie(state_movie);
}

void CWorldObject::ShowSkipButtons(int mode) {
    if (!state_movie)
        return;
    WorldGame().ShowSkipButtons(mode == 1 || mode == 3, mode == 2 || mode == 3);
}

void CWorldObject::StartStateLoopSound() {
    TStateHidingObjDesc* s = GetCurrentState();
    if (s && s->loop_sound && loop_channel == -1)
        loop_channel = WorldMedia().PlaySound(s->sound_fx, true);
}

void CWorldObject::PlayClickAnim() {
    if (click_anim_alpha != -1.0f)
        return;
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s)
        return;
    TStateRuntime* rt = GetCurrentRuntime();
    IWorldMedia& media = WorldMedia();
    if (!rt->click_anim_movie)
        rt->click_anim_movie = media.OpenMovie(s->click_anim);
    if (!rt->click_anim_movie)
        return;
    click_anim_phase = 0;
    click_anim_alpha = 255.0f;
    media.RestartMovie(rt->click_anim_movie);
}

void CWorldObject::PlayModeParamMovie() {
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s)
        return;
    TStateRuntime* rt = GetCurrentRuntime();
    IWorldMedia& media = WorldMedia();
    if (!rt->mode_param_movie) {
        rt->mode_param_movie = media.OpenMovie(s->mode_param);
        if (rt->mode_param_movie)
            media.UpdateMovie(rt->mode_param_movie, 0.0f);
    }
    if (rt->mode_param_movie && media.IsMovieEnded(rt->mode_param_movie))
        media.RestartMovie(rt->mode_param_movie);
}

void CWorldObject::StartModeParamAvi(bool loopVideo) {
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s)
        return;
    TStateRuntime* rt = GetCurrentRuntime();
    IWorldMedia& media = WorldMedia();
    if (!rt->mode_param_video) {
        rt->mode_param_video = media.CreateVideo();
        if (rt->mode_param_video && platform::IsDataPath(s->mode_param))
            media.OpenVideo(rt->mode_param_video, s->mode_param);
    }
    if (!rt->mode_param_video)
        return;
    media.SetVideoLoop(rt->mode_param_video, loopVideo);
    if (media.IsVideoPlaying(rt->mode_param_video))
        return;
    media.CloseVideo(rt->mode_param_video);
    media.PlayVideo(rt->mode_param_video);
    media.UpdateVideo(rt->mode_param_video, 1.0f);
}

void CWorldObject::AttachParticle(const std::string& effect) {
    particle = WorldMedia().CreateEmitter(effect);
}

void CWorldObject::FireParticle() {
    if (particle != -1)
        WorldMedia().StartEmitter(particle);
}

// ---- per-state effects ----

void CWorldObject::RunParticleCycle(int& emitter, float& wait, float& fire, float waitMin, float waitMax,
                                    float fireMin, float fireMax, float dt) {
    IWorldMedia& media = WorldMedia();
    bool active = media.IsEmitterActive(emitter);
    if (active && !enabled)
        media.StopEmitter(emitter, false);
    if (!active && enabled && wait <= 0.0f) {
        media.StartEmitter(emitter);
        fire = RandomFloat(fireMin, fireMax);
    }
    wait -= dt;
    if (enabled && media.IsEmitterActive(emitter)) {
        fire -= dt;
        if (fire <= 0.0f) {
            wait = RandomFloat(waitMin, waitMax);
            if (wait > 0.0f)
                media.StopEmitter(emitter, false);
        }
    }
    media.UpdateEmitter(emitter, dt);
}

void CWorldObject::Update(float dt) {
    // The current state and its run-time pieces, the state looked up once (as CurrentStateIndex does).
    TObjectDesc* d = GetDesc();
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
    IWorldMedia& media = WorldMedia();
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
                if (rt && rt->click_anim_movie && media.IsMovieEnded(rt->click_anim_movie)) {
                    click_anim_alpha = -1.0f;
                    media.CloseMovie(rt->click_anim_movie);
                }
            }
        }
    }
    if (state_movie) {
        game.SetInventoryFlag(false);
        std::string top = game.TopDialogName();
        if (top != "menu_dialog" && top != "notepad_dialog" && top != "setting_dialog")
            media.UpdateMovie(state_movie, dt);
        if (state_movie && media.IsMovieEnded(state_movie))
            StopStateMovie();
    }
    if (playing_avi) {
        media.UpdateVideo(playing_avi, dt);
        if (!media.IsVideoPlaying(playing_avi))
            playing_avi = nullptr;
    }
    if (s && rt) {
        media.UpdateLight(rt->light, dt);
        if (rt->movie)
            media.UpdateMovie(rt->movie, dt);
        if (rt->mode_param_movie)
            media.UpdateMovie(rt->mode_param_movie, dt);
        if (rt->click_anim_movie) {
            media.UpdateMovie(rt->click_anim_movie, dt);
            if (media.IsMovieEnded(rt->click_anim_movie))
                click_anim_alpha = -1.0f;
        }
        if (rt->mode_param_video)
            media.UpdateVideo(rt->mode_param_video, dt);

        bool allowed = !game.FreeSearchMode() || (s->action_index == -1 && s->cursor.empty()) ||
                       s->action_index == kActionClick;
        if (rt->particle_emitter == -1 && !IsBusy() && allowed && !s->particle.empty() &&
            media.FindEffectDesc(s->particle) && !ShouldDropStateParticle(*s, *rt)) {
            rt->hide_on_hint = media.HidesOnActiveHint(s->particle);
            rt->particle_emitter = media.CreateEmitter(s->particle);
            if (rt->particle_emitter != -1)
                media.StopEmitter(rt->particle_emitter, true);
            particle_wait = RandomFloat(s->particle_wait_min_limit, s->particle_wait_max_limit);
        }
        if (rt->particle_emitter != -1)
            RunParticleCycle(rt->particle_emitter, particle_wait, particle_fire, s->particle_wait_min_limit,
                             s->particle_wait_max_limit, s->particle_fire_min_limit,
                             s->particle_fire_max_limit, dt);
        rt->particle_timers.resize(s->particles_array.size());
        for (size_t i = 0; i < s->particles_array.size(); ++i) {
            TObjectParticles& entry = s->particles_array[i];
            if (entry.emitter == -1)
                continue;
            RunParticleCycle(entry.emitter, rt->particle_timers[i].wait, rt->particle_timers[i].fire,
                             entry.particle_wait_min_limit, entry.particle_wait_max_limit,
                             entry.particle_fire_min_limit, entry.particle_fire_max_limit, dt);
        }
    }
    if (trans_particle != -1) {
        media.UpdateEmitter(trans_particle, dt);
        trans_particle_time -= dt;
        if (trans_particle_time < 0.0f)
            media.StopEmitter(trans_particle, false);
        if (!media.IsEmitterActive(trans_particle)) {
            if (d)
                for (TStateRuntime& r : d->runtime)
                    if (r.trans_particle_emitter == trans_particle)
                        r.trans_particle_emitter = -1;
            media.DestroyEmitter(trans_particle);
        }
    }
}

bool CWorldObject::IsInNewestWindowField() const {
    TActiveWorldField* field = g_worldObjectManager.GetNewestField();
    CBaseGame* window = WorldGame().LastWindowGame();
    if (!field || !window || field->owner != window)
        return false;
    std::string name = GetName();
    for (CWorldObject* o : field->objects)
        if (o->GetName() == name)
            return true;
    return false;
}

bool CWorldObject::ShouldDropStateParticle(TStateHidingObjDesc& state, TStateRuntime& runtime) const {
    IWorldMedia& media = WorldMedia();
    bool near = !WorldGame().LastWindowGame() || IsInNewestWindowField();
    int level = media.GetEffectNeedLevel(state.particle);
    if ((near || level > 1) && (state.action_index != kActionSwapSpriteStates || first_sprite_set)) {
        if (runtime.particle_emitter == -1)
            return false;
        return !media.IsEffectAvailable(state.particle);
    }
    return true;
}

void CWorldObject::RenderEmitterAt(int emitter, const qelVector& at, const qelVector& offset,
                                   int alphaLimit) {
    IWorldMedia& media = WorldMedia();
    media.MoveEmitter(emitter, at.x + zoom * offset.x, at.y + zoom * offset.y, true);
    media.ScaleEmitter(emitter, zoom);
    media.RenderEmitter(emitter, alphaLimit);
}

void CWorldObject::RenderStateExtras(const qelVector& at, const int* alphaIn) {
    TObjectDesc* d = GetDesc();
    if (!d || d->states.empty())
        return;
    IWorldMedia& media = WorldMedia();
    IWorldGame& game = WorldGame();
    qelVector screen = WorldViewToScreen(at);
    int alphaLimit = alphaIn ? *alphaIn : 255;
    TStateHidingObjDesc* s = GetCurrentState();
    TStateRuntime* rt = GetCurrentRuntime();
    if (s && rt) {
        if (rt->click_anim_movie && !media.IsMovieEnded(rt->click_anim_movie)) {
            int a = static_cast<int>(click_anim_alpha);
            if (alphaIn && *alphaIn < a)
                a = *alphaIn;
            media.RenderMovie(rt->click_anim_movie, screen.x, screen.y, zoom, a);
        }
        if (rt->mode_param_movie && !media.IsMovieEnded(rt->mode_param_movie)) {
            int a = alphaIn ? *alphaIn : 255;
            if (click_anim_alpha >= 0.0f)
                a = std::min(a, 255 - static_cast<int>(click_anim_alpha));
            media.RenderMovie(rt->mode_param_movie, screen.x, screen.y, zoom, a);
            return;
        }
        if (rt->light)
            media.RenderLight(rt->light, at.x + s->LightDelta.x, at.y + s->LightDelta.y);
        if (rt->particle_emitter != -1 && ShouldDropStateParticle(*s, *rt))
            media.DestroyEmitter(rt->particle_emitter);
        if (rt->particle_emitter != -1) {
            int level = media.GetEffectNeedLevel(s->particle);
            bool hidden = (game.IsHintSplashVisible() && rt->hide_on_hint) ||
                          (game.IsDialogEnabled("dialog_dialogs_obj") && level < 2) ||
                          (game.IsDialogEnabled("dialog_dialogs") && level < 2);
            if (!hidden)
                RenderEmitterAt(rt->particle_emitter, at, s->particle_pos, alphaLimit);
        }
        rt->particle_timers.resize(s->particles_array.size());
        for (size_t i = 0; i < s->particles_array.size(); ++i) {
            TObjectParticles& entry = s->particles_array[i];
            if (entry.emitter == -1) {
                entry.emitter = media.CreateEmitter(entry.particle);
                if (entry.emitter != -1)
                    media.StopEmitter(entry.emitter, true);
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
            media.RenderMovie(rt->movie, screen.x, screen.y, 1.0f, alphaIn ? *alphaIn : 255);
        else
            rt->movie = media.OpenMovie(s->movie);
    }
    if (state_movie)
        media.RenderMovie(state_movie, screen.x, screen.y, zoom, 255);
    if (playing_avi)
        media.RenderVideo(playing_avi, 255);
    if (s && rt && rt->mode_param_video) {
        media.PlaceVideo(rt->mode_param_video, screen.x + s->mode_delta.x, screen.y + s->mode_delta.y);
        media.RenderVideo(rt->mode_param_video, 255);
    }
    if (state_movie)
        game.RenderSkipButtons();
}

void CWorldObject::RenderCombiHighlight(qelSprite* sprite, const qelVector& at, float drawScale,
                                        uint32_t colour) {
    if (!combi_highlight_sprite) {
        if (!g_worldSpriteResources)
            return;
        combi_highlight_sprite = g_worldSpriteResources->GetSprite("spt_combi_object_highlight");
        if (!combi_highlight_sprite)
            return;
        combi_highlight_sprite->quad.blend = 0;
    }
    if (!sprite || combi_highlight_sprite->width <= 0.0f || combi_highlight_sprite->height <= 0.0f)
        return;
    float h = sprite->width >= sprite->height ? sprite->width * drawScale / combi_highlight_sprite->width
                                              : sprite->height * drawScale / combi_highlight_sprite->height;
    qelVector centre(at.x - drawScale * sprite->hotX + drawScale * sprite->width / 2.0f,
                     at.y - drawScale * sprite->hotY + drawScale * sprite->height / 2.0f);
    if (TStateHidingObjDesc* s = GetCurrentState())
        centre = centre + s->combi_highlight_delta;
    DrawSpriteInWorldView(combi_highlight_sprite, centre.x, centre.y, rotation, 2.0f * h, 0.0f, &colour);
}
