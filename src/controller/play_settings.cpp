// The difficulty table applied to the profile and the screen shake.
#include "controller/play_settings.h"

#include "controller/adventure_game.h"
#include "controller/hint_behavior_manager.h"
#include "controller/play_state.h"
#include "engine/qel.h"
#include "media/animation_manager.h"
#include "profiles/profile.h"
#include "schemas/game_params.h"
#include "support/draw_helpers.h"
#include "support/motion.h"
#include "support/text_format.h"

namespace {

// Writes a chosen difficulty into the profile's settings, and shakes the scene through the shared
// draw offset and the zoom. ApplyDifficulty sets the switches and has ReplaceHintAnimation carry
// frame and playing state over to the new animation before the old one is deleted.
// CViewShift::Start remembers the draw offset; each Update then shrinks the amplitude, lets
// ShakeAxis move both axes and MoveZoom the zoom, and finally restores the offset. Both parts work
// on g_PlayState, so the results show wherever that object is read.
void ReplaceHintAnimation(const char* name) {
    const int old = g_PlayState.hintAnimation;
    const int fresh = g_AnimationManager.CreateAnimation(name);
    TAnimationIdEntry* from = old != -1 ? g_AnimationManager.GetInstanceEntry(old) : nullptr;
    TAnimationIdEntry* to = fresh != -1 ? g_AnimationManager.GetInstanceEntry(fresh) : nullptr;
    if (from && to && from->instance && to->instance) {
        to->instance->frame = from->instance->frame;
        to->instance->playing = from->instance->playing;
    }
    if (old != -1) {
        int doomed = old;
        g_AnimationManager.DeleteAnimation(&doomed, false);
    }
    g_PlayState.hintAnimation = fresh;
}

// One axis of the shake: a new target when the axis rests, else a step towards it.
void ShakeAxis(float amplitude, float speed, float dt, float& offset, float& target, bool& moving,
               bool& sign) {
    if (!moving) {
        // The target is drawn around the amplitude: for 5, between 2.3 and 7.7, negated when sign
        // is false. Below 2.7 the draw can be zero or less; the amplitude then replaces it, so the
        // target stays on the side that sign asks for.
        const float r = RandomFloat(amplitude - 2.7f, amplitude + 2.7f);
        if (sign)
            target = r > 0.0f ? r : amplitude;
        else
            target = -r < 0.0f ? -r : -amplitude;
        // Once the amplitude has decayed to 0 no new swing begins, which lets Update find both
        // axes at rest.
        moving = amplitude > 0.0f;
        return;
    }
    if (!MoveValueTowards(offset, target, speed, &dt)) {
        // On arrival the sign flips, so the next target lies on the other side of the starting
        // offset.
        moving = false;
        sign = !sign;
    }
}

// The game's zoom, in percent, one step towards target; true while it moves.
bool MoveZoom(IAdventureGame* game, float target, float dt) {
    float percent = game->GetZoom() * 100.0f;
    const bool moving = MoveValueTowards(percent, target, 25.5f, &dt);
    game->SetZoom(percent / 100.0f);
    // The backdrop zooms with the game, so that the scene and its objects stay together.
    g_DeferredDraws.backdrop.scale = percent / 100.0f;
    return moving;
}

} // namespace

void ApplyCustomDifficulty(TProfileSettings& s, const TCustomDifficulty& custom) {
    // The difficulty number is not written here; ApplyDifficulty sets it before calling this.
    s.tutorial = custom.tutorial;
    s.active_task_indication = custom.activeTaskIndication;
    s.sparkles_on_active_areas = custom.sparklesOnActiveAreas;
    s.sparkles_on_hidden_objects = custom.sparklesOnHiddenObjects;
    s.hint_button = custom.hintButton;
    s.hint_recharge = custom.hintSeconds;
    s.skip_puzzle_button = custom.skipButton;
    s.skip_recharge = custom.skipSeconds;
}

void ApplyDifficulty(int d, TProfile* profile, const TCustomDifficulty& custom, bool& hintAnimPending) {
    if (!profile)
        return;
    TProfileSettings& s = profile->settings;
    // This test must run before the switch overwrites hint_recharge. With a recharge of 30 and a
    // first charge time of 10, a timer of 40 counts as full; raised to 1000 it also passes the
    // limit of 70 that a recharge of 60 would give.
    if (g_PlayState.hintChargeTimer >= s.hint_recharge + g_GameParams.first_hint_charge_time)
        g_PlayState.hintChargeTimer = 1000.0f;
    s.difficulty = d;
    switch (d) {
    // Cases 0 and 1 write only the fields named in them; the tutorial, task indication and skip
    // recharge keep their earlier values.
    case 0:
        s.sparkles_on_active_areas = true;
        s.sparkles_on_hidden_objects = true;
        s.hint_button = true;
        s.skip_puzzle_button = true;
        s.hint_recharge = g_GameParams.hint_charge_time;
        ReplaceHintAnimation("hint_anim");
        break;
    case 1:
        s.sparkles_on_active_areas = false;
        s.sparkles_on_hidden_objects = false;
        s.hint_button = true;
        s.skip_puzzle_button = true;
        s.hint_recharge = 2.0f * g_GameParams.hint_charge_time;
        ReplaceHintAnimation("hint_anim_norm");
        break;
    case 2:
        g_HintBehaviorManager.OnStepAnswer(2);
        s.sparkles_on_active_areas = false;
        s.sparkles_on_hidden_objects = false;
        s.hint_button = false;
        s.skip_puzzle_button = false;
        hintAnimPending = true;
        // The hard difficulty has no hint animation: the instance is deleted, not only forgotten.
        if (g_PlayState.hintAnimation != -1)
            g_AnimationManager.DeleteAnimation(&g_PlayState.hintAnimation, false);
        g_PlayState.hintAnimation = -1;
        break;
    case 3:
        ApplyCustomDifficulty(s, custom);
        break;
    default:
        break;
    }
    // The particle effects follow the new difficulty and switches from the next one created.
    profile->ApplyEffectSettings();
}

void CViewShift::Start(float newAmplitude) {
    // A second start is ignored because drawOffset is already displaced: saving it now would make
    // the shaken position the one to return to.
    if (running)
        return;
    savedOffset = g_PlayState.drawOffset;
    amplitude = newAmplitude;
    movingX = false;
    movingY = false;
    running = true;
}

void CViewShift::Update(float dt, IAdventureGame* game) {
    // This stands before the running check because the zoom moves back only after the shake has
    // ended. Without a game the flag stays set and the restoring waits.
    if (zoomRestoring && game)
        zoomRestoring = MoveZoom(game, 100.0f, dt);
    if (!running)
        return;
    const bool decaying = MoveValueTowards(amplitude, 0.0f, 0.7f, &dt);
    // The shake ends only when the amplitude is used up and both axes have finished their last
    // swing.
    if (!decaying && !movingX && !movingY) {
        running = false;
        g_PlayState.drawOffset = savedOffset;
        offsetX = 0.0f;
        offsetY = 0.0f;
        zoomRestoring = true;
        return;
    }
    // The floor keeps the last swing moving: at amplitude 0 the x axis still runs at 0.2 * 85 =
    // 17. With a speed of 0 an axis could never reach its target, and the shake would not end.
    const float a = amplitude < 0.2f ? 0.2f : amplitude;
    ShakeAxis(amplitude, a * 85.0f, dt, offsetX, targetX, movingX, signX);
    ShakeAxis(amplitude, a * 87.0f, dt, offsetY, targetY, movingY, signY);
    // The swing is added to the saved offset, not to the current one, so the frames do not add up
    // to a drift.
    g_PlayState.drawOffset.x = savedOffset.x + offsetX;
    g_PlayState.drawOffset.y = savedOffset.y + offsetY;
    if (game)
        MoveZoom(game, 101.0f, dt);
}
