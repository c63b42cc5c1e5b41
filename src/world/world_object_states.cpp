// CWorldObject's state queries: the current state and its runtime, the sprites it draws and tests with, and
// the state's flags, texts, sounds and cast objects.
#include "world/world_object.h"

#include "engine/qel_sprite.h"
#include "media/particle_manager.h"
#include "world/world_actions.h"
#include "world/world_services.h"

#include <algorithm>
#include <string>

namespace {

// A field of the object's current state, or the fallback when it has no state.
template <typename T>
T CurrentStateField(const CWorldObject& object, T TStateHidingObjDesc::*field, T fallback = T()) {
    // The result is a copy made through the member pointer, so callers cannot change the state by
    // way of it. Without a fallback argument, T() answers: false for a flag, an empty string for a
    // text.
    const TStateHidingObjDesc* s = object.GetCurrentState();
    return s ? s->*field : fallback;
}

// The pointer is tested first, so a null sprite counts as one without a texture.
bool HasTexture(const qelSprite* sprite) {
    return sprite && sprite->quad.tex;
}

} // namespace

// A non-negative index already implies a description with at least one state, so desc needs no
// check of its own here. The pointer leads into the states vector and stays good only while that
// vector is not resized.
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
    // An empty list must be turned away before the clamp below, which would otherwise compute -1
    // as the last index.
    if (!d || d->states.empty() || state_index < 0)
        return -1;
    // An index past the end means the last state: with 3 states, state_index 5 gives 2. Only the
    // result is clamped; state_index keeps its value.
    return std::min(state_index, static_cast<int>(d->states.size()) - 1);
}

qelSprite* CWorldObject::GetDrawSprite() const {
    TObjectDesc* d = GetDesc();
    if (!d || d->loading)
        return nullptr;
    if (d->states.empty())
        return d->sprite_ptr;
    TStateHidingObjDesc* s = GetCurrentState();
    // Covers both a negative state_index and a state without its own picture; either way the
    // object's general sprite is drawn.
    if (!s || !s->sprite_ptr)
        return d->sprite_ptr;
    // The second sprite is shown only while first_sprite_set is false, and only if the state has
    // one; otherwise the state's main sprite is used.
    if (!first_sprite_set && s->sprite_second_state_ptr)
        return s->sprite_second_state_ptr;
    return s->sprite_ptr;
}

// Unlike GetDrawSprite, this never falls back to the description's sprite_ptr: an object with no
// current state and no textured mask gives null.
qelSprite* CWorldObject::GetSprite() const {
    TObjectDesc* d = GetDesc();
    if (!d || d->loading)
        return nullptr;
    if (HasTexture(d->mask_sprite_ptr))
        return d->mask_sprite_ptr;
    TStateHidingObjDesc* s = GetCurrentState();
    return s ? s->sprite_ptr : nullptr;
}

// Looks from the general to the particular: the object's mask, the state's mask, then the state's
// ordinary sprite. A mask without a texture is passed over as if it were absent.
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

// Returns the state's mask as stored, with no check for loading or for a texture, so callers must
// allow for null.
qelSprite* CWorldObject::GetStateMaskSprite() const {
    return CurrentStateField(*this, &TStateHidingObjDesc::mask_sprite_ptr);
}

void CWorldObject::StopParticle() {
    // -1 stands for no emitter. The number is kept after the call.
    if (particle != -1)
        g_particleManager.StopEmitter(particle, false);
}

// The fallback -1 is the value HasClickAction treats as no action, so an object without a state
// and a state without an action look alike.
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

// When there is no state, out is left untouched; true can still come with an empty cursor name.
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
    // Differs from CurrentStateIndex only below zero: with 3 states, -1 gives 2 here but no state
    // there. An object without a current state can therefore still take an inventory item.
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
    // An empty name is refused before the lookup, so it cannot match even an empty entry in the
    // set.
    return s && !name.empty() && s->inventory_cast_set.count(name) > 0;
}

std::string CWorldObject::GetStateOverSoundName() const {
    TObjectDesc* d = GetDesc();
    TStateHidingObjDesc* s = GetCurrentState();
    // A non-null state implies a non-null description, so testing s first makes d->loading valid
    // to read.
    if (!s || d->loading)
        return {};
    return s->over_sprite_sound;
}

bool CWorldObject::HasClickAction() const {
    TStateHidingObjDesc* s = GetCurrentState();
    if (!s)
        return false;
    // Auto-play and waiting actions do not count as click actions. Such a state, like one with -1,
    // has a click action only if the game reports a sub-game for the object.
    if (s->action_index != -1 && s->action_index != kActionAutoPlayGame && s->action_index != kActionWaitTime)
        return true;
    return WorldGame().HasSubGameFor(this);
}

// This and the two getters below need only the description, not a current state, and return an
// empty string without one.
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
