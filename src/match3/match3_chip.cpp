// CMatch3WorldObject: looks by state and layer count, idle variants, hover zoom and the bonus effect.
#include "match3/match3_chip.h"

#include "match3/match3_game.h"
#include "match3/match3_random.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "support/motion.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"

#include <algorithm>
#include <string_view>

namespace {

// The alpha cap the emitters are drawn with: none, each particle keeps its own alpha.
constexpr int kOpaque = 255;

// The order is the look number: StateIndexByName returns a name's position here, and that position
// must equal its EMatch3ChipState value, so "blocked" at position 8 is kChipBlockedIdle. A name
// added or moved here needs the same change in the enum and in TChipLooks::kCount.
// kChipBackToPlain (13) has no name, being a request and not a look.
constexpr std::string_view kStateNames[] = {
    "base_default", "base_block",   "base_block_no_image", "idle",
    "over",         "fall",         "over_artefact",       "selected",
    "blocked",      "blocked_free", "blocked_no_image",    "blocked_no_image_free",
    "accepted"};

CMatch3* CurrentMatch3() {
    CBaseGame* game = WorldGame().CurrentGame();
    if (!game || !game->IsMatch3Game())
        return nullptr;
    return dynamic_cast<CMatch3*>(game);
}

void PlayChipSound(const char* name) {
    g_SoundManager.PlaySound(name, false);
}

} // namespace

CMatch3WorldObject::~CMatch3WorldObject() {
    if (teleport_emitter != -1)
        g_particleManager.DestroyEmitter(teleport_emitter);
    state_anims.clear();
    if (bonus_emitter != -1)
        g_particleManager.DestroyEmitter(bonus_emitter);
    // The game keeps bare pointers to chips in its cells, selection, swap pair and lists, so they
    // are cleared while this chip still exists.
    if (CMatch3* game = CurrentMatch3())
        game->ForgetSelectedChip(this);
    // Works from instances_, not from the looks, so clearing state_anims above loses no handle.
    DeleteAnimations();
}

int CMatch3WorldObject::StateIndexByName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kStateNames)); ++i)
        if (name == kStateNames[i])
            return i;
    return -1;
}

// Entries are appended in the order of first use: binding look 3 and then look 0 gives at_[3] = 0
// and at_[0] = 1. A returned reference holds only until another look is added, since lists_ may
// move. The scratch entry is shared and emptied on each bad number, so nothing written to it
// lasts.
TChipStateAnims& TChipLooks::operator[](int look) {
    static TChipStateAnims none;
    if (look < 0 || look >= kCount) {
        none = {};
        return none;
    }
    if (at_[look] < 0) {
        at_[look] = static_cast<int8_t>(lists_.size());
        lists_.emplace_back();
    }
    return lists_[static_cast<size_t>(at_[look])];
}

// Both go together: an index left in at_ would point into an empty list.
void TChipLooks::clear() {
    lists_.clear();
    std::fill(std::begin(at_), std::end(at_), static_cast<int8_t>(-1));
}

void CMatch3WorldObject::LoadAnimations() {
    // The chip binds its looks itself: every binding of the description makes and plays its animations
    // as an animated object's do, and the chip's looks are kept by number, with no table by name. What the
    // bindings make and which look each one is were worked out once for the description, so a chip made
    // compares no names.
    if (TObjectDesc* d = GetDesc()) {
        // The old instances must go first, because instances_ is overwritten below and their
        // handles would be lost.
        ReleaseAnimations();
        const TAnimBindPlan& plan = AnimBindPlanOf(*d, &StateIndexByName);
        // One slot for each name of the plan, -1 until its instance is made; the same slots are
        // passed for every binding.
        std::vector<int> made(plan.names.size(), -1);
        state_anims.Reserve(plan.bindings.size());
        for (const TAnimBindPlan::TBinding& binding : plan.bindings) {
            TChipStateAnims lists;
            MakePlannedInstances(plan, binding, made, lists.a, lists.b, anim_main, anim_second);
            // A binding named again replaces the earlier one of that name as the look's lists.
            if (binding.kept && binding.look >= 0)
                state_anims[binding.look] = std::move(lists);
        }
        // Every instance made is the chip's to delete, also those of a replaced binding: one per name.
        instances_ = std::move(made);
        // unique drops only neighbours that are equal, so the sort comes first: {7, -1, 5, 7}
        // becomes {-1, 5, 7, 7}, then {-1, 5, 7}, and {5, 7} once the empty slots are removed.
        std::sort(instances_.begin(), instances_.end());
        instances_.erase(std::unique(instances_.begin(), instances_.end()), instances_.end());
        std::erase(instances_, -1);
    }
    const TChipStateAnims* plain = state_anims.Find(kChipPlain);
    const TChipStateAnims* idle = state_anims.Find(kChipIdle);
    anim_main = plain && !plain->a.empty() ? plain->a.front() : -1;
    if (anim_main != -1) {
        // Update takes a second layer equal to the first as ending with it, so the shared instance
        // is not advanced twice.
        anim_second = anim_main;
        base_look = kChipPlain;
    } else {
        // Without a plain look the first layer stays empty and only list B of the idle look can
        // play. A base_look of -1 finds no entry, and GetStateAnimation then answers -1.
        anim_second = idle && !idle->b.empty() ? idle->b.front() : -1;
        base_look = idle && !idle->a.empty() && idle->a.front() != -1 ? kChipIdle : -1;
    }
}

void CMatch3WorldObject::DeleteAnimations() {
    // Each instance once, in the order of its number.
    for (int id : instances_) {
        int handle = id;
        g_AnimationManager.DeleteAnimation(&handle, true);
    }
    // Emptied so that a later call, such as the destructor's after a release, deletes nothing
    // twice.
    instances_.clear();
}

void CMatch3WorldObject::ReleaseAnimations() {
    CAnimWorldObject::ReleaseAnimations();
    DeleteAnimations();
    state_anims.clear();
}

bool CMatch3WorldObject::InitFromDesc(TObjectDesc* d) {
    if (!CAnimWorldObject::InitFromDesc(d))
        return false;
    teleport_emitter =
        g_particleManager.CreateEmitter(d->move_particle.empty() ? "TeleportFX" : d->move_particle.c_str());
    return true;
}

// The state changes even when the look has no animation and -1 is returned; SetMatchState and
// Update rely on this to follow the state.
int CMatch3WorldObject::GetStateAnimation(int stateNumber, int layerCount, bool listB) {
    state = stateNumber;
    const TChipStateAnims* looks = state_anims.Find(stateNumber);
    if (!looks)
        return -1;
    const std::vector<int>& list = listB ? looks->b : looks->a;
    if (list.empty())
        return -1;
    // Too many layers show the last entry: with three entries, 5 layers give index 2 and -1 gives
    // index 0. The test for an empty list must stay above, as size() - 1 would wrap round.
    const size_t index = std::min(static_cast<size_t>(std::max(layerCount, 0)), list.size() - 1);
    return list[index];
}

// Runs in a fixed order: refuse what the current state does not allow, play sounds, update the
// hover and layer fields, then choose the animations. keepA and keepB each leave one layer's
// animation as it is.
void CMatch3WorldObject::SetMatchState(int s, int n, bool keepB, bool keepA) {
    const int c = state;
    if (s == kChipFall) {
        if (c == kChipAccepted || c == kChipBlockedFree || c == kChipBlockedNoImageFree)
            return;
    } else if (c == kChipSelected && (s == kChipOverArtefact || s == kChipIdle)) {
        return;
    }
    if (s == kChipAccepted && c != kChipAccepted)
        PlayChipSound("accepted_counter");
    if (s == kChipOver && c != kChipOver && !hovered)
        PlayChipSound("over_counter");
    if ((s == kChipSelected || s == kChipOverArtefact) && c != s)
        PlayChipSound("select_counter");
    // Accepted and freed chips take no further request. Update gets a freed chip out by writing
    // state itself before it calls here.
    if (c == kChipAccepted || c == kChipBlockedFree || c == kChipBlockedNoImageFree)
        return;
    if (c == kChipFall && s != kChipAccepted)
        return;
    if (s == kChipOver) {
        // A repeated hover request stops here, so the running hover look is not started over.
        if (hovered)
            return;
        hovered = true;
    } else if (s != kChipFall) {
        hovered = false;
    }
    layers = std::max(n, 0);
    if (s == kChipAccepted)
        accepted = true;
    if (s == kChipBlockedNoImageFree) {
        freed_no_image = true;
        freed_no_image_layers = layers;
    }
    // 13 lies outside the look table, so it becomes 0 before a look is chosen.
    if (s == kChipBackToPlain)
        s = kChipPlain;
    int v = s;
    if (s == kChipPlain || s == kChipBlock || s == kChipBlockNoImage) {
        // Indexed by the base look, which must therefore stay 0, 1 or 2. With idle_pending set,
        // base look 1 gives v = 8, while s stays 1 and is what base_look records below.
        static const int idleOf[] = {kChipIdle, kChipBlockedIdle, kChipBlockedNoImageIdle};
        v = idle_pending ? idleOf[s] : s;
    }
    // An idle number requested directly changes no animation; idle variants are reached through
    // idle_pending and the table above.
    const bool choosesLook = s != kChipIdle && s != kChipBlockedIdle && s != kChipBlockedNoImageIdle;
    const bool transient = s == kChipOver || s == kChipFall || s == kChipOverArtefact || s == kChipSelected ||
                           s == kChipBlockedFree || s == kChipBlockedNoImageFree || s == kChipAccepted;
    if (!keepA) {
        if (choosesLook)
            anim_main = GetStateAnimation(v, layers, false);
        if (s >= kChipOver && s <= kChipAccepted && s != kChipBlockedIdle && s != kChipBlockedNoImageIdle)
            idle_pending = false;
        if (s == kChipAccepted)
            FireParticle();
    }
    if (state == kChipFall && anim_main != -1)
        g_AnimationManager.PlayAnimation(anim_main, true, true, false);
    if (!keepB) {
        if (choosesLook)
            anim_second = GetStateAnimation(v, layers, true);
        if (transient) {
            idle_pending = false;
            a_done = b_done = false;
            return;
        }
    }
    // Only the three base looks are remembered, so hover, fall or an idle variant never becomes
    // the look that Update returns to.
    if ((s == kChipPlain || s == kChipBlock || s == kChipBlockNoImage) && !keepA)
        base_look = s;
    a_done = b_done = false;
}

void CMatch3WorldObject::RandomizeIdleDelay() {
    idle_delay = Match3RandomFloat(idle_min, idle_max);
}

void CMatch3WorldObject::SetActionTime(float seconds) {
    special_active = true;
    // Update counts this down and starts the bonus emitter once it drops below zero.
    start_delay = seconds;
}

void CMatch3WorldObject::FireParticle() {
    CAnimWorldObject::FireParticle();
    if (bonus_emitter != -1) {
        g_particleManager.StopEmitter(bonus_emitter, true);
        g_particleManager.DestroyEmitter(bonus_emitter);
    }
}

float CMatch3WorldObject::GetScale() const {
    // The hover zoom applies only to a chip of full size or more: scale 1 with display_scale 1.06
    // gives 1.06, but scale 0.5 stays 0.5.
    return display_scale > 1.0f && scale >= 1.0f ? display_scale : scale;
}

void CMatch3WorldObject::Update(float dt) {
    if (bonus_emitter != -1)
        g_particleManager.UpdateEmitter(dt, bonus_emitter);
    start_delay -= dt;
    if (special_active && start_delay < 0.0f && bonus_emitter != -1 &&
        !g_particleManager.IsEmitterActive(bonus_emitter))
        g_particleManager.StartEmitter(bonus_emitter);

    // The base steps: the begin delay, then the first layer's animation while it plays.
    CWorldObject::Update(dt);
    bool endedA = false;
    // Phase 0 waits out anim_begin; phase 1 plays the first layer, then the second. When both have
    // ended the chip goes back to phase 0 with anim_idle as the new wait.
    if (phase == 0) {
        float step = dt;
        delaying = 1;
        if (!MoveValueTowards(anim_begin, 0.0f, 1.0f, &step))
            phase = 1;
    } else if (phase == 1 && HasAnimation() && anim_main != -1) {
        g_AnimationManager.UpdateAnimation(anim_main, dt);
        // passEnded is one field of the shared manager, so it is read straight after this chip's
        // own update.
        endedA = g_AnimationManager.passEnded;
    }
    // Emitters advance before the phase test, so effects keep running during the wait.
    if (particle != -1)
        g_particleManager.UpdateEmitter(dt, particle);
    if (teleport_emitter != -1)
        g_particleManager.UpdateEmitter(dt, teleport_emitter);
    if (phase != 1)
        return;

    // A missing layer counts as ended; a second layer that is the first one ends with it.
    if (endedA && !delaying)
        a_done = true;
    if (anim_main == -1)
        a_done = true;
    // The second layer advances only after the first has ended; with no second layer both end in
    // the same frame.
    if (a_done && !b_done) {
        if (anim_second == -1 || anim_second == anim_main) {
            b_done = true;
        } else {
            g_AnimationManager.UpdateAnimation(anim_second, dt);
            b_done = g_AnimationManager.passEnded;
        }
    }
    // Under the pointer a chip stays at the end of its look, and the changes below wait until the
    // hover is over.
    if (a_done && b_done && !hovered) {
        if (anim_main != -1)
            g_AnimationManager.PlayAnimation(anim_main, true, true, false);
        if (anim_second != -1 && anim_second != anim_main)
            g_AnimationManager.PlayAnimation(anim_second, true, true, false);
        anim_begin = anim_idle;
        a_done = b_done = false;
        phase = 0;
        if (idle_pending) {
            // Cleared before the call, or SetMatchState would pick the idle variant again instead
            // of the base look.
            idle_pending = false;
            SetMatchState(base_look, layers, false, false);
        }
        if (state == kChipFall) {
            // Written directly because SetMatchState refuses everything but kChipAccepted while
            // the chip falls.
            state = kChipPlain;
            SetMatchState(base_look, layers, false, false);
        } else if (state == kChipBlockedFree || state == kChipBlockedNoImageFree) {
            // The freeing look has played out, so one layer goes: 2 becomes 1, and the base look
            // is then chosen for 1. Setting state below lifts the lock on freed chips.
            layers = std::max(layers - 1, 0);
            anim_main = -1;
            state = base_look;
            SetMatchState(base_look, layers, false, false);
        } else if (state == kChipAccepted) {
            CMatch3* game = CurrentMatch3();
            // While the board is not ready the chip stays accepted, plays another pass and asks
            // again at its end.
            if (!game || game->board_ready) {
                StopParticle();
                g_worldObjectManager.AddMatch3Object(this);
            }
        }
    }
    if (!idle_pending) {
        idle_delay -= dt;
        // The delay keeps running down during hover, so an overdue idle variant comes as soon as
        // the state changes. idle_pending is set before the call because SetMatchState reads it to
        // choose the variant.
        if (idle_delay <= 0.0f && state != kChipOver) {
            RandomizeIdleDelay();
            idle_pending = true;
            SetMatchState(base_look, layers, false, false);
        }
    }
    delaying = 0;
    // The hover zoom: nothing to do once it has arrived (most chips on most frames).
    const float zoomTarget = hovered ? 1.1f : scale;
    float step = dt;
    if (display_scale != zoomTarget)
        MoveValueTowards(display_scale, zoomTarget, 2.0f, &step);
}

void CMatch3WorldObject::Render() {
    if (!drawn_by_board || draw_self)
        CAnimWorldObject::Render();
    was_drawn_by_board = false;
    // The drawn_by_board mark serves one ordinary Render: it suppresses the base drawing, is noted
    // in was_drawn_by_board and is cleared. With draw_self set the chip draws itself and the mark
    // stays for the next call.
    if (!draw_self) {
        was_drawn_by_board = drawn_by_board;
        drawn_by_board = false;
    }
    // Most chips carry no emitter of their own: nothing more to draw.
    if (bonus_emitter == -1 && teleport_emitter == -1)
        return;
    const float ox = g_viewTransform.offsetX, oy = g_viewTransform.offsetY;
    // Drawn in a game window, the chip's effects fade with the window as the chip does.
    IWorldGame& game = WorldGame();
    const int limit =
        game.RenderingInWindow() ? std::clamp(static_cast<int>(game.WindowAlpha()), 0, 255) : kOpaque;
    if (bonus_emitter != -1) {
        // The view offset is subtracted in x but added in y: a chip at (100, 50) with offset (30,
        // -20) and no emitter offset lands at (70, 30). The emitter is moved even when draw_effect
        // is off.
        g_particleManager.SetEmitterPosition(
            bonus_emitter,
            qelVector(position.x + bonus_emitter_offset.x - ox, position.y + bonus_emitter_offset.y + oy),
            true);
        if (draw_effect)
            g_particleManager.RenderEmitter(bonus_emitter, &limit, true);
    }
    if (teleport_emitter != -1) {
        g_particleManager.SetEmitterPosition(teleport_emitter, qelVector(position.x - ox, position.y + oy),
                                             true);
        g_particleManager.RenderEmitter(teleport_emitter, &limit, true);
    }
}

const std::string& CMatch3WorldObject::Type() const {
    // Static, because the function returns a reference that must stay valid for a chip without a
    // description.
    static const std::string none;
    return desc ? desc->type : none;
}

void RegisterMatch3ChipFactory() {
    SetMatch3ObjectFactory([] { return new CMatch3WorldObject(); });
}
