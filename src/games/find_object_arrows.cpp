// CFindObject: the hint arrows: adding them (also to the sub-game triggers in view and to the ways into
// the other location views), their fade and life, and their drawing with the "hint_arrow" animation.
#include "games/find_object.h"

#include "controller/play_state.h"
#include "gui/game_screen.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "schemas/game_params.h"
#include "support/shell_state.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <algorithm>

namespace {

// Moves value toward target by at most step.
void MoveToward(float& value, float target, float step) {
    // Clamping with min and max makes value land exactly on target: 250 moving to 255 by a step of
    // 10 gives 255, not 260. UpdateHintArrowList compares alpha with its target by ==, so it
    // depends on this.
    if (value < target)
        value = std::min(target, value + step);
    else if (value > target)
        value = std::max(target, value - step);
}

// Whether a picture point shows on the screen.
bool PictureInView(const qelVector& p) {
    const qelVector s = WorldViewToScreen(p);
    return s.x >= 0.0f && s.y >= 0.0f && s.x <= static_cast<float>(g_screenWidth) &&
           s.y <= static_cast<float>(g_screenHeight);
}

} // namespace

// Ages each arrow and moves its alpha, then drops those that have faded out. An arrow is first
// switched off and only erased once its alpha is back at 0, so it never vanishes abruptly.
void UpdateHintArrowList(std::vector<THintArrow>& arrows, float dt, float fadeSpeed) {
    for (THintArrow& arrow : arrows) {
        arrow.life -= dt;
        const float target = arrow.active ? 255.0f : 0.0f;
        MoveToward(arrow.alpha, target, fadeSpeed * dt);
        // Life also runs during the fade-in, but an arrow is not switched off before it reaches
        // full alpha. With a fade speed of 500 and a life of 0.3, an arrow starting at alpha 0
        // stays active until about 0.51, when it reaches 255.
        if (arrow.active && arrow.alpha == target && arrow.life <= 0.0f)
            arrow.active = false;
    }
    arrows.erase(std::remove_if(arrows.begin(), arrows.end(),
                                [](const THintArrow& a) { return !a.active && a.alpha <= 0.0f; }),
                 arrows.end());
}

TOwnedAnimation::~TOwnedAnimation() {
    if (id != -1)
        g_AnimationManager.DeleteAnimation(&id, false);
}

TOwnedEmitter::~TOwnedEmitter() {
    if (id != -1)
        g_particleManager.DestroyEmitter(id);
}

void CFindObject::AddHintArrow(const qelVector& position, float angle, bool clearOthers) {
    // All arrows share one animation, created with the first arrow. If creation fails the id stays
    // -1: the arrow is still listed but not drawn, and the next call tries again.
    if (hintArrowAnimation.id == -1) {
        hintArrowAnimation.id = g_AnimationManager.CreateAnimation("hint_arrow");
        if (hintArrowAnimation.id != -1)
            g_AnimationManager.PlayAnimation(hintArrowAnimation.id, true, true);
    }
    // The other arrows are only switched off here; UpdateHintArrowList fades them out from their
    // present alpha.
    if (clearOthers)
        for (THintArrow& arrow : hintArrows)
            arrow.active = false;
    THintArrow arrow;
    arrow.position = position;
    arrow.angle = angle;
    arrow.life = g_GameParams.life_time_hint_arrow;
    hintArrows.push_back(arrow);
}

// Adds at most one arrow, for the first trigger that passes all the tests, and returns at once.
void CFindObject::AddSubGameTriggerArrow() {
    if (!g_PlayState.currentSubLocation)
        return;
    // The scene's own list goes first; the record's list stands in only when that one is empty.
    // With neither, the loop has nothing to do.
    const std::vector<TSubGameDesc>& entries = subGames.empty() && record ? record->subgames.vec() : subGames;
    for (const TSubGameDesc& entry : entries) {
        const TGame* game = g_PlayState.currentSubLocation->FindGame(entry.game);
        if (!game || !game->Location)
            continue;
        std::vector<CWorldObject*> triggers;
        g_worldObjectManager.CollectObjectsByType(entry.clk_object, triggers, this);
        for (CWorldObject* trigger : triggers) {
            const TStateHidingObjDesc* state = trigger->GetCurrentState();
            // The trigger must stand in exactly the state the entry names: with entry.state 2, an
            // object in state 1 gets no arrow.
            if (trigger->state_index != entry.state || !state || !PictureInView(state->arrow_hint_pos))
                continue;
            // A trigger marked for the cursor, or one that offers nothing but the view its click opens.
            if (!entry.only_cursor && !IsPlacedObjectActive(trigger))
                continue;
            AddHintArrow(state->arrow_hint_pos, state->arrow_hint_rot, false);
            return;
        }
    }
}

// Unlike AddSubGameTriggerArrow, this marks every matching opener, without testing whether the
// point is on the screen.
void CFindObject::ShowMoveLocations() {
    if (!g_PlayState.currentSubLocation)
        return;
    // A game's progress value 2: the view was completed.
    constexpr int kCompleted = 2;
    const std::vector<TSubGameDesc>& entries = subGames.empty() && record ? record->subgames.vec() : subGames;
    for (const TSubGameDesc& entry : entries) {
        const TGame* game = g_PlayState.currentSubLocation->FindGame(entry.game);
        if (!game || !game->Location || GameScreen().GetGameStateInProfile(entry.game) == kCompleted)
            continue;
        std::vector<CWorldObject*> openers;
        g_worldObjectManager.CollectObjectsByType(entry.clk_object, openers, this);
        for (CWorldObject* opener : openers) {
            const TStateHidingObjDesc* state = opener->GetCurrentState();
            if (opener->state_index != entry.state || !state)
                continue;
            // Exact float comparison works here because an arrow's position and angle are copied
            // unchanged from these same state fields.
            auto same = std::find_if(hintArrows.begin(), hintArrows.end(), [&](const THintArrow& arrow) {
                return arrow.position.x == state->arrow_hint_pos.x &&
                       arrow.position.y == state->arrow_hint_pos.y && arrow.angle == state->arrow_hint_rot;
            });
            if (same == hintArrows.end()) {
                AddHintArrow(state->arrow_hint_pos, state->arrow_hint_rot, false);
            } else {
                // An arrow already there gets a new life instead of a second one on top of it. If
                // it was fading out, it rises again from its present alpha.
                same->active = true;
                same->life = g_GameParams.life_time_hint_arrow;
            }
        }
    }
}

void CFindObject::UpdateHintArrows(float dt) {
    if (hintArrows.empty())
        return;
    // One update per frame serves all the arrows, since they share the animation.
    if (hintArrowAnimation.id != -1)
        g_AnimationManager.UpdateAnimation(hintArrowAnimation.id, dt);
    UpdateHintArrowList(hintArrows, dt, g_GameParams.coeff_int_alpha_hint_arrow);
    // The early return above skips empty lists, so the flag is cleared in the same update that
    // erases the last arrow.
    if (hintArrows.empty())
        hintArrowShown = false;
}

void CFindObject::RenderHintArrows() {
    if (hintArrowAnimation.id == -1)
        return;
    for (const THintArrow& arrow : hintArrows) {
        // Positions are kept in view coordinates and converted at each drawing, so the arrows stay
        // on their spot when the view moves.
        const qelVector at = WorldViewToScreen(arrow.position);
        // The alpha is cut to a whole number, 127.9 to 127, and handed over per arrow because the
        // animation itself is shared.
        const float alpha = static_cast<float>(static_cast<int>(arrow.alpha));
        g_AnimationManager.RenderAnimation(hintArrowAnimation.id, at.x, at.y, arrow.angle, nullptr, &alpha);
    }
}
