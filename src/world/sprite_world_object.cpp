// CSpriteWorldObject: state sprites with hover, zoom, cross-fades, highlights, effects and the hit test.
#include "world/sprite_world_object.h"

#include "engine/qel_sprite.h"
#include "media/animation_manager.h"
#include "media/movie_player.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "schemas/game_params.h"
#include "support/motion.h"
#include "support/pixel_mask.h"
#include "support/view_transform.h"
#include "world/sprite_cache.h"
#include "world/world_actions.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"
#include "world/world_view.h"

#include <algorithm>

namespace {

// White at the given alpha, for tinting a sprite without changing its colours. The clamp matters
// because the value is shifted into the top byte: 300 becomes 255, where unclamped it would wrap
// to 44, and a negative value becomes fully transparent.
uint32_t White(int alpha) {
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0xFFFFFFu;
}

} // namespace

// Gives back the two animations InitFromDesc created. current_anim is a copy of one of these ids
// or -1, so it needs no deletion of its own.
CSpriteWorldObject::~CSpriteWorldObject() {
    g_AnimationManager.DeleteAnimation(&anim_first, true);
    g_AnimationManager.DeleteAnimation(&anim_second, true);
}

bool CSpriteWorldObject::InitFromDesc(TObjectDesc* d) {
    if (!CWorldObject::InitFromDesc(d))
        return false;
    // Copied after the base call, so it starts from whatever position that call left.
    own_position = position;
    anim_first = g_AnimationManager.CreateAnimation(d->to_image_anim.c_str());
    anim_second = g_AnimationManager.CreateAnimation(d->to_shirt_anim.c_str());
    // Both animations are started here, but Render draws the one that current_anim names, and
    // Update makes that choice.
    g_AnimationManager.PlayAnimation(anim_first, true, false, false);
    g_AnimationManager.PlayAnimation(anim_second, true, false, false);
    return true;
}

// Keeps own_position in step with a move made between frames; Render later overwrites it with the
// place where the object is really drawn.
void CSpriteWorldObject::SetPosition(float x, float y) {
    CWorldObject::SetPosition(x, y);
    own_position = position;
}

// Turns the point into picture coordinates by taking off the position and adding the hot spot: an
// object at (100, 50) with hot spot (10, 10) hit at (105, 52) tests pixel (15, 12). The remembered
// mask is tried first, then the current state's bit mask, and last the pixels of a sprite.
bool CSpriteWorldObject::HitTest(float x, float y) {
    // Picking runs this for every object under a click: the common case (the current state has its own
    // click mask) keeps what it found until a sprite, a mask, the state or the sprite pair changes.
    if (hitStamp_ == g_worldMaskStamp && hitState_ == state_index && hitFirst_ == first_sprite_set &&
        hitMask_)
        return TestPixelMask(hitMask_, qelVector(x - position.x + hitHotX_, y - position.y + hitHotY_));
    // The old mask is dropped before the search, so a failed search leaves null and the next call
    // searches again even though the stamp and state match.
    hitMask_ = nullptr;
    hitStamp_ = g_worldMaskStamp;
    hitState_ = state_index;
    hitFirst_ = first_sprite_set;
    TObjectDesc* d = desc;
    if (d && !d->loading && !d->mask_sprite_ptr && !d->states.empty() && state_index >= 0 &&
        d->runtime.size() == d->states.size()) {
        // An index past the last state uses the last one: with 3 states and state_index 5, i is 2.
        size_t i = std::min(static_cast<size_t>(state_index), d->states.size() - 1);
        const TStateHidingObjDesc& s = d->states[i];
        const TStateRuntime& rt = d->runtime[i];
        // This sprite supplies just the hot spot here; the bits tested come from the runtime mask.
        // A mask sprite without a texture gives way to the state's picture.
        qelSprite* mask = s.mask_sprite_ptr && s.mask_sprite_ptr->quad.tex ? s.mask_sprite_ptr : s.sprite_ptr;
        // A swapped object whose second picture has its own mask sprite is left to the slower path
        // below, which tests that sprite instead of these bits.
        if (rt.mask.maskBits && mask && (first_sprite_set || !s.mask_sprite_second_state_ptr)) {
            // Points into the description's runtime vector, so code that moves or rebuilds that
            // storage must also change g_worldMaskStamp, or the shortcut above would read a stale
            // pointer.
            hitMask_ = &rt.mask;
            hitHotX_ = mask->hotX;
            hitHotY_ = mask->hotY;
            return TestPixelMask(hitMask_, qelVector(x - position.x + hitHotX_, y - position.y + hitHotY_));
        }
    }
    qelSprite* mask = GetMaskSprite();
    if (!mask)
        return false;
    qelVector local(x - position.x + mask->hotX, y - position.y + mask->hotY);
    if (TStateHidingObjDesc* s = GetCurrentState()) {
        // Tested before the bit mask, so that a swapped object answers by its second picture's
        // mask.
        if (!first_sprite_set && s->mask_sprite_second_state_ptr)
            return TestSpritePixel(s->mask_sprite_second_state_ptr, local, 0.0f, 0.0f, false);
        TStateRuntime* rt = GetCurrentRuntime();
        if (rt->mask.maskBits)
            return TestPixelMask(&rt->mask, local);
    }
    return TestSpritePixel(mask, local, 0.0f, 0.0f, false);
}

// effect_state decides what runs: 0 is the normal state, 1 plays the collect effect and then
// removes the object, 2 plays the scale effect and returns to 0, and 3 waits for the game's flying
// items before removal. The emitter and the animations advance in state 0 alone, while the
// cross-fade advances in every state.
void CSpriteWorldObject::Update(float dt) {
    unread = 0;
    CWorldObject::Update(dt);
    if (effect_state == 1) {
        // Without an effect (no description) the object goes at once.
        if (collect_effect)
            collect_effect->Update(dt);
        if (!collect_effect || collect_effect->IsFinished())
            RemoveDeferred();
    } else if (effect_state == 2) {
        if (scale_effect)
            scale_effect->Update(dt);
        // Back in state 0, the block below already runs in this same call.
        if (!scale_effect || scale_effect->IsFinished())
            effect_state = 0;
    } else if (effect_state == 3) {
        if (WorldGame().CurrentGame() && WorldGame().FlyingItemsDone())
            RemoveDeferred();
    }
    if (effect_state == 0) {
        auto emitter = g_worldObjectManager.objectEmitters.find(this);
        if (emitter != g_worldObjectManager.objectEmitters.end())
            g_particleManager.UpdateEmitter(dt, emitter->second);
        // anim_request is what is wanted and anim_choice what is playing. While they agree the
        // animation advances; when they differ this call just starts the new one, which first
        // advances on the next Update.
        if (anim_request == anim_choice) {
            if (current_anim != -1) {
                g_AnimationManager.UpdateAnimation(current_anim, dt);
                // passEnded belongs to the manager, not to one animation, so it is read straight
                // after this object's update, before another animation's update can replace it.
                const bool ended = g_AnimationManager.passEnded;
                // The first animation plays one pass and then gives way to the sprite, which
                // Render draws when current_anim is -1. The end of a pass of the second one is
                // ignored, so it stays current.
                if (ended && anim_choice)
                    current_anim = -1;
            }
        } else {
            anim_choice = anim_request;
            current_anim = anim_choice ? anim_first : anim_second;
            g_AnimationManager.PlayAnimation(current_anim, true, true, false);
        }
    }
    fade_delay -= dt;
    // While the delay lasts, fade_alpha stays at 255 and the cross-fade shows the old picture at
    // full strength and the new one at alpha 0.
    if (fade_delay <= 0.0f && (fade_from || fade_to)) {
        MoveValueTowards(fade_alpha, 0.0f, 300.0f, &dt);
        if (fade_alpha <= 0.0f)
            fade_from = fade_to = nullptr;
    }
}

// Wraps the base activation to cross-fade from the picture shown before it to the one shown after
// it. The old picture and the state's settings must be fetched first, because the base call may
// change the current state.
void CSpriteWorldObject::ActivateState() {
    hover_alpha = 0.0f;
    qelSprite* before = GetDrawSprite();
    TStateHidingObjDesc* activated = GetCurrentState();
    if (activated) {
        fade_delay = activated->translate_time;
        if (!activated->linked_objects.empty() && GetDesc())
            WorldGame().MarkLinkedObjectsRow(GetDesc()->name_desc);
    }
    CWorldObject::ActivateState();
    qelSprite* after = GetDrawSprite();
    if (before && after && before != after) {
        fade_from = before;
        fade_to = after;
        fade_alpha = 255.0f;
    }
    // A state marked fast_iterate changes at once; this also cancels a fade that was already
    // running.
    if (activated && activated->fast_iterate) {
        fade_from = fade_to = nullptr;
        fade_alpha = 0.0f;
    }
}

// Switches the state between its two pictures with a cross-fade. It does nothing unless both are
// loaded and the object is not busy.
void CSpriteWorldObject::SwapSpriteState() {
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s || !s->sprite_ptr || !s->sprite_second_state_ptr || IsBusy())
        return;
    // Both ends of the fade are chosen from the old flag, so they must be set before
    // first_sprite_set is flipped.
    fade_from = first_sprite_set ? s->sprite_ptr : s->sprite_second_state_ptr;
    fade_to = first_sprite_set ? s->sprite_second_state_ptr : s->sprite_ptr;
    fade_alpha = 255.0f;
    first_sprite_set = !first_sprite_set;
    if (!s->sound_swap_states.empty())
        g_SoundManager.PlaySound(s->sound_swap_states.c_str(), false);
    // The page is stored one higher than its index, with 0 for none: 3 adds page 2. Clearing it
    // makes later swaps add nothing.
    if (s->iterate_notebook != 0) {
        WorldGame().AddNotebookPage(s->iterate_notebook - 1);
        s->iterate_notebook = 0;
        s->particle.clear();
    }
    // The flag has already flipped, so the dialog opens on the swap to the second picture and not
    // on the way back.
    if (!first_sprite_set && !s->mode_param.empty() && enabled)
        WorldGame().OpenHintObjectDialog(s->mode_param);
}

// Starts the object's departure in one of two ways: an effect owned by this object (state 1), or a
// flight handed to the game (state 3). Update removes the object when either is over.
void CSpriteWorldObject::Collect() {
    effect_state = 1;
    TObjectDesc* d = GetDesc();
    if (!d)
        return;
    LoadObjectStateSprites(d);
    TStateRuntime* rt = GetCurrentRuntime();
    qelSprite* sprite = rt && rt->sprite_effect_ptr ? rt->sprite_effect_ptr : GetDrawSprite();
    std::string effect = d->accept_particle.empty() ? std::string("find_object") : d->accept_particle.str();
    if (!g_GameParams.hidden_object_fly) {
        // Grows to 120 %, pulses, then flies off to the effect's default target, or vanishes where it
        // stands when the game fades found objects out; its particles follow it.
        if (collect_effect)
            collect_effect->Stop();
        collect_effect.emplace(sprite, 1.2f, 350.5f, 500.0f, effect.c_str(), this, nullptr, 10.0f, 255.0f,
                               0.0f, 0.0f, true, 999999.0f, 3.0f, false);
        collect_effect->vanishInPlace = g_GameParams.alpha_kill;
        return;
    }
    WorldGame().StartCollectFlight(this, sprite, effect);
    // In this state Render draws neither the sprite nor an effect for the object, as the flight
    // now has its picture.
    effect_state = 3;
}

// Plays a scale effect on the description's own picture. Unlike Collect, the object stays, since
// Update returns it to state 0 when the effect ends.
void CSpriteWorldObject::StartScaleEffect() {
    effect_state = 2;
    TObjectDesc* d = GetDesc();
    scale_effect.emplace(d ? d->sprite_ptr : nullptr, 120.0f, 700.0f);
}

// Looks through the objects of every field for one whose receiver_mutex equals this object's
// combi_mutex and which is in the visible search list. A combi_mutex of 0 means the object
// combines with nothing.
bool CSpriteWorldObject::HasComboPartner(const THidingObjectDesc* d) const {
    if (combi_mutex == 0 || !d)
        return false;
    for (const auto& [index, field] : g_worldObjectManager.fields)
        for (CWorldObject* o : field.objects)
            if (o->receiver_mutex == combi_mutex && WorldGame().IsInVisibleSearchList(o->GetDesc()))
                return true;
    return false;
}

void CSpriteWorldObject::DrawCrossFade(const qelVector& at, bool inWindow) {
    float drawScale = std::max(zoom, scale);
    int k = static_cast<int>(fade_alpha);
    if (!inWindow) {
        // The two alphas add up to 255: at fade_alpha 200 the old picture is drawn at 200 and the
        // new one at 55.
        uint32_t from = White(k), to = White(255 - k);
        DrawSpriteInWorldView(fade_from, at.x, at.y, rotation, drawScale, 0.0f, &from);
        DrawSpriteInWorldView(fade_to, at.x, at.y, rotation, drawScale, 0.0f, &to);
        return;
    }
    uint32_t black = 0xFF000000u;
    uint32_t from = White(k), to = White(255 - k);
    DrawSpriteEx(fade_from, at.x, at.y, rotation, scale, 0.0f, &black);
    DrawSpriteEx(fade_from, at.x, at.y, rotation, scale, 0.0f, &from);
    DrawSpriteEx(fade_to, at.x, at.y, rotation, scale, 0.0f, &black);
    DrawSpriteEx(fade_to, at.x, at.y, rotation, scale, 0.0f, &to);
}

// Draws the object with position and the global view offsets temporarily zoomed. They are restored
// at the very end, so a return added after the zoom begins would leave them changed for whatever
// is drawn next. An effect or running movie replaces the sprite, and so does a running animation.
void CSpriteWorldObject::Render() {
    IWorldGame& game = WorldGame();
    if (game.IsDraggedObject(this) || !visible)
        return;
    TObjectDesc* d = GetDesc();

    // Hover: the over sprite fades in while the pointer is on the object in the newest field.
    TStateHidingObjDesc* s = GetCurrentState();
    qelSprite* over = (s && d && !d->loading) ? s->over_sprite_ptr : nullptr;
    float target = 0.0f;
    const qelVector mouse = over ? WorldViewMouse() : qelVector();
    // HitTest reads position, so this has to come before the zoom below replaces it.
    if (over && HitTest(mouse.x, mouse.y) && g_worldObjectManager.IsInLastField(this) &&
        !game.IsDialogOpen()) {
        target = 255.0f;
        std::string sound = GetStateOverSoundName();
        // The sound starts only while hover_alpha is still 0, so it plays as the pointer arrives
        // and not on each frame of the hover.
        if (!game.UsesMiniWindowBackground() && hover_alpha == 0.0f && !sound.empty() &&
            !g_SoundManager.IsSoundPlaying(sound.c_str()))
            g_SoundManager.PlaySound(sound.c_str(), false);
    }
    // Runs without an over sprite or hit too, with target 0, which is how the hover fades out.
    MoveFloatTowards(&hover_alpha, target, 400.0f);

    LoadObjectStateSprites(d);

    // Zoom about the centre of the picture.
    const qelVector centre = WorldPictureCentre();
    float savedOffsetX = g_viewTransform.offsetX, savedOffsetY = g_viewTransform.offsetY;
    qelVector savedPosition = position;
    own_position = position;
    g_viewTransform.offsetX *= zoom;
    g_viewTransform.offsetY *= zoom;
    // With zoom 2 and a centre at x 512, an object at x 600 is drawn at (600 - 512) * 2 + 512 =
    // 688.
    qelVector p((position.x - centre.x) * zoom + centre.x, (position.y - centre.y) * zoom + centre.y);
    position = p;
    const TSubLocationWindow* window =
        (g_openSubLocationWindow && g_openSubLocationWindow->group == sub_object && sub_object != 0)
            ? g_openSubLocationWindow
            : nullptr;
    if (d && d->sprite_ptr && d->sprite_ptr->quad.tex) {
        p = qelVector(p.x * scale, p.y * scale);
        // The last term keeps the window's middle fixed while it scales: with width 400 and scale
        // 0.5, a point at 200 becomes 100 and gains 100, so it stays at 200.
        if (window)
            p = qelVector(window->x + p.x + window->width * 0.5f * (1.0f - scale),
                          window->y + p.y + window->height * 0.5f * (1.0f - scale));
        own_position = p;
    }
    int extrasAlpha = static_cast<int>(alpha);
    s = GetCurrentState();
    TStateRuntime* rt = GetCurrentRuntime();
    bool movieShown = rt && rt->mode_param_movie && !rt->mode_param_movie->IsFinished();
    if (effect_state != 0 || movieShown) {
        if (effect_state == 1 && collect_effect) {
            collect_effect->flagA = effect_flag;
            collect_effect->Render(own_position.x, own_position.y, rotation, nullptr, 1.0f, 255.0f);
        } else if (effect_state == 2 && scale_effect) {
            scale_effect->Render(own_position.x, own_position.y, rotation, nullptr, 1.0f, 255.0f);
        }
    } else {
        qelSprite* sprite = draw_as_silhouette && d ? d->sprite_silhouette_ptr : GetDrawSprite();
        if (sprite && d && current_anim == -1) {
            if (window) {
                // Unlike position, these values are not restored and stay in the object after
                // Render.
                scale = window->zoom;
                effect_flag = false;
                alpha = window->alpha;
            }
            if (fade_from && fade_to) {
                DrawCrossFade(p, window != nullptr);
            } else {
                int a = static_cast<int>(game.RenderingInWindow() ? game.WindowAlpha() : alpha);
                int chosen = hide ? d->hide_alpha : a;
                extrasAlpha = game.RenderingInWindow() ? static_cast<int>(game.WindowAlpha()) : chosen;
                // The picture gives way as the over sprite comes in: with a at 255 and hover_alpha
                // at 100, it is drawn at 155 and the over sprite at 100.
                int drawn = std::min(chosen, 255 - static_cast<int>(hover_alpha));
                uint32_t colour = White(drawn);
                if (window) {
                    DrawSpriteEx(sprite, p.x, p.y, rotation, scale, 0.0f, &colour);
                    DrawSpriteBlended(sprite, p.x, p.y, rotation, scale, 0, 0xFFFFFFFFu, false);
                    sprite->quad.blend = 2;
                } else {
                    float drawScale = std::max(zoom, scale) * extra_scale;
                    if (combi_highlight)
                        RenderCombiHighlight(sprite, p, drawScale, colour);
                    DrawSpriteInWorldView(sprite, p.x, p.y, rotation, drawScale, 0.0f, &colour);
                    int action = s ? s->action_index : -1;
                    std::string cursor;
                    if (action == kActionToInventory || action == kActionClick ||
                        action == kActionDialogActive || action == kActionPersDialog ||
                        (GetStateCursor(cursor) && !cursor.empty()))
                        DrawSpriteBlended(sprite, p.x, p.y, rotation, drawScale, 0,
                                          White(static_cast<int>(highlight_alpha)), true);
                    int overAlpha = static_cast<int>(static_cast<float>(a) / 255.0f * hover_alpha);
                    if (overAlpha != 0 && over) {
                        uint32_t overColour = White(overAlpha);
                        DrawSpriteInWorldView(over, p.x, p.y, rotation, drawScale, 0.0f, &overColour);
                    }
                    if (g_worldDebugHighlight) {
                        bool searched = game.IsSearchedObject(d);
                        bool qualifies = HasClickAction() || searched;
                        // In a hidden object game, a searched object outside the visible list
                        // loses its highlight even if it has a click action. The combo test comes
                        // afterwards, so a partner can still bring it back.
                        if (searched && game.IsHiddenObjectGame() && !game.IsInVisibleSearchList(d))
                            qualifies = false;
                        qualifies = qualifies || HasComboPartner(d);
                        if (qualifies) {
                            DrawSpriteBlended(GetStateMaskSprite(), p.x, p.y, rotation, drawScale, 0,
                                              0xFFFFFFFFu, true);
                            for (int i = 0; i < 3; ++i)
                                DrawSpriteBlended(sprite, p.x, p.y, rotation, drawScale, 0, 0xFFFFFFFFu,
                                                  true);
                        }
                    }
                }
            }
        }
        auto emitter = g_worldObjectManager.objectEmitters.find(this);
        if (emitter != g_worldObjectManager.objectEmitters.end()) {
            qelVector at = WorldViewToScreen(own_position);
            const int alphaLimit = 255;
            g_particleManager.SetEmitterPosition(emitter->second, at, true);
            g_particleManager.SetEmitterScale(emitter->second, zoom);
            g_particleManager.RenderEmitter(emitter->second, &alphaLimit, true);
            // The emitter was moved to the drawn place for rendering and goes back to the unzoomed
            // position, where Update continues it.
            g_particleManager.SetEmitterPosition(emitter->second, savedPosition, true);
        }
        if (current_anim != -1) {
            qelVector at = WorldViewToScreen(p);
            const float animAlpha = 255.0f;
            g_AnimationManager.RenderAnimation(current_anim, at.x, at.y, 0.0f, &zoom, &animAlpha);
        }
    }
    // Called before the restore below, so the extras are drawn under the same zoomed position and
    // offsets as the sprite.
    RenderStateExtras(p, &extrasAlpha);
    // The silhouette is a request for one frame and must be set again before the next Render.
    draw_as_silhouette = false;
    position = savedPosition;
    g_viewTransform.offsetX = savedOffsetX;
    g_viewTransform.offsetY = savedOffsetY;
}
