// CWorldObject: the base of every object placed in a scene: where it stands, which state of its
// description is current, the scenario actions of that state and the run-time pieces it plays.
#pragma once

#include "engine/qel_vector.h"
#include "media/sprite_effect.h"
#include "world/object_desc.h"

#include <cstdint>
#include <optional>
#include <string>

class CAVIObject;
class CBaseGame;
class CBaseGui;
class CVarlinMovie;
class qelSprite;

extern uint64_t g_worldMaskStamp;

// Counts every change of a value that decides the picking order (draw layer, close-up group, kind), so
// the manager can keep a field's picking order until one of them changes.
extern uint64_t g_worldPickStamp;

// An int member whose changes are counted in g_worldPickStamp; it reads and assigns like an int.
class TPickKey {
public:
    TPickKey(int v = 0) : value_(v) {}
    TPickKey(const TPickKey& other) : value_(other.value_) {}
    TPickKey& operator=(int v) {
        if (v != value_) {
            value_ = v;
            ++g_worldPickStamp;
        }
        return *this;
    }
    TPickKey& operator=(const TPickKey& other) { return *this = other.value_; }
    operator int() const { return value_; }

private:
    int value_;
};

class CWorldObject {
public:
    CWorldObject() = default;
    CWorldObject(const CWorldObject&) = delete;
    CWorldObject& operator=(const CWorldObject&) = delete;
    virtual ~CWorldObject();

    virtual void Collect();
    virtual bool InitFromName(const std::string& name);
    virtual bool InitFromDesc(TObjectDesc* desc);
    virtual void StartScaleEffect() {}
    virtual bool IsSpriteObject() const { return false; }
    virtual qelVector GetPosition() const { return position; }
    virtual TObjectDesc* GetDesc() const { return desc; }
    virtual bool IsVisible() const { return visible; }
    virtual float GetAnimIdle() const { return 0.0f; }
    virtual float GetAnimBegin() const { return 0.0f; }
    virtual void GetMovieName(std::string& /*out*/) const {}
    virtual void RemoveDeferred();
    virtual bool PrepareStates();
    virtual void Release();
    virtual void Render() = 0;
    virtual void Update(float dt);
    virtual void SetPosition(float x, float y) { position = qelVector(x, y); }
    virtual void AttachParticle(const std::string& effect);
    virtual void FireParticle();
    virtual void SetAnimBegin(float /*seconds*/) {}
    virtual void SetAnimIdle(float /*seconds*/) {}
    virtual void SwapSpriteState() {}
    virtual void SetVisible(bool value) { visible = value; }
    virtual void SetActionTime(float /*seconds*/) {}
    virtual void ActivateState();
    virtual bool IsBusy() const { return false; }
    virtual bool HitTest(float x, float y) = 0;
    // HitTest as picking asks it: answered here from what the last hit test kept while that is still
    // valid, else by HitTest itself.
    bool PickHit(float x, float y) {
        if (hitMask_ && hitStamp_ == g_worldMaskStamp && hitState_ == state_index &&
            hitFirst_ == first_sprite_set) {
            float lx = x - position.x + hitHotX_, ly = y - position.y + hitHotY_;
            if (lx < 0.0f || ly < 0.0f || lx >= hitMask_->maskRight - hitMask_->maskLeft ||
                ly >= hitMask_->maskBottom - hitMask_->maskTop)
                return false;
            return TestPixelMask(hitMask_, qelVector(lx, ly));
        }
        return HitTest(x, y);
    }
    virtual void CancelBusy() {}

    // The description's state at state_index clamped to the last state; null without description or
    // states, or with a negative index. The run-time record of that state likewise.
    TStateHidingObjDesc* GetCurrentState() const;
    TStateRuntime* GetCurrentRuntime() const;
    int CurrentStateIndex() const;

    qelSprite* GetDrawSprite() const;
    qelSprite* GetSprite() const;
    qelSprite* GetMaskSprite() const;
    qelSprite* GetStateMaskSprite() const;
    void StopParticle();

    // Per-state queries (on the current state).
    int GetStateAction() const;
    bool IsStateAutoPlay() const;
    bool IsStateClickPlay() const;
    bool IsStateActiveObj() const;
    bool IsStateIterateObj() const;
    bool IsStateAcceptObj() const;
    bool IsStateScaleTranslate() const;
    bool GetStateCursor(std::string& out) const;
    std::string GetStateModeParam() const;
    std::string GetStateModeParam2() const;
    std::string GetStateFalseInventoryClickDialog() const;
    std::string GetStateInventoryCastObj() const;
    bool CanCastInventoryObject(const std::string& name) const;
    std::string GetStateOverSoundName() const;
    bool HasClickAction() const;
    std::string GetName() const;
    std::string GetType() const;
    std::string GetDragSpriteName() const;
    std::string GetInventoryObj() const { return inventory_obj; }

    void SetState(int index);
    void StopStateMovie();
    // The skip-to-continue button's handler: the playing state movie runs on past its waiting point.
    void ContinueStateMovie();
    void ShowSkipButtons(int mode);
    void StartStateLoopSound();
    void PlayClickAnim();
    void PlayModeParamMovie();
    void StartModeParamAvi(bool loop);

    // Per-state effects drawn after the object (position in picture coordinates, alpha or null).
    void RenderStateExtras(const qelVector& at, const int* alpha);
    bool ShouldDropStateParticle(TStateHidingObjDesc& state, TStateRuntime& runtime) const;
    bool IsInNewestWindowField() const;

    // The values every hit test reads come first, next to the hit test's own cache.
    qelVector position;
    int state_index = 0;
    bool first_sprite_set = true;

protected:
    // What the hit test used last: the click mask and the hot spot of its sprite, valid while the
    // description stamp, the state index and the sprite pair are as they were.
    const TPixelMask* hitMask_ = nullptr;
    float hitHotX_ = 0.0f;
    float hitHotY_ = 0.0f;
    uint64_t hitStamp_ = ~0ull;
    int hitState_ = 0;
    bool hitFirst_ = true;

public:
    // Read by every frame's update and drawing of an object: kept together, next to the hit test's values,
    // so that a frame reads few of the object's cache lines.
    TObjectDesc* desc = nullptr;
    CBaseGame* owner_game = nullptr;
    CVarlinMovie* state_movie = nullptr;
    CAVIObject* playing_avi = nullptr;
    qelVector draw_offset;
    int trans_particle = -1;
    float click_anim_alpha = -1.0f;
    float zoom = 1.0f;
    float scale = 1.0f;
    int particle = -1;
    TPickKey sub_object = 0;
    float rotation = 0.0f;
    TPickKey draw_layer = 0;
    int effect_state = 0;
    int hide_type = 0;
    int receiver_mutex = 0;
    int hide_object_mutex = 0;
    float time_secret_last = 0.0f;
    float alpha = 255.0f;
    bool appearing = false;
    // Read by the scenario, the picking and the effects.
    qelVector trans_particle_pos;
    float trans_particle_time = 0.0f;
    uint8_t game_byte = 0;
    float highlight_alpha = 0.0f;
    int click_anim_phase = 1;
    int32_t game_int = 0;
    bool visible = true;
    bool game_flag = true;
    float extra_scale = 1.0f;
    bool draw_as_silhouette = false;
    bool manual_render = false;
    uint8_t game_byte2 = 0;
    CWorldObject* linked_object = nullptr;
    bool enabled = true;
    int previous_state_index = -1;
    void* game_pointer = nullptr;
    int click_type = 0;
    TPickKey kind = -1;
    bool hide = false;
    int desc_layer = 0;
    bool combi_highlight = false;
    qelSprite* combi_highlight_sprite = nullptr;
    int home_layer = -1;
    bool loop = false;
    int combi_mutex = 0;
    int hide_mutex_secret = 0;
    int bonus_score = 0;
    int layer = 0;
    float particle_wait = 0.0f;
    float particle_fire = 0.0f;
    int loop_channel = -1;
    // The fields above are read by every frame's update and drawing; the larger ones below seldom, and
    // they stand apart so that an object's frame reads few cache lines.
    std::string inventory_obj;
    // The pick-up effect of a found sprite object (grow, pulse, fly off or vanish, with its particles) and
    // the short swell of StartScaleEffect; empty until started.
    std::optional<CScaleFadeEffect> collect_effect;
    std::optional<CScaleEffect> scale_effect;
    // Counts the objects in the order they were made, so that what lists them in a file (a saved scene)
    // writes one game state the same way whatever addresses the objects were given.
    const uint64_t creation_number = ++creationCount_;

protected:
    // Binds the object to a description (one more user of its shared media); null unbinds.
    void BindDesc(TObjectDesc* d);
    // The base InitFromDesc steps after the description was stored.
    bool InitStates();
    void RegisterCurrentStateEvent();
    void RenderCombiHighlight(qelSprite* sprite, const qelVector& at, float drawScale, uint32_t colour);
    void ReleaseBase();
    // Gives the description back: the last object of a description releases its shared state media.
    void Unbind();

private:
    void RunParticleCycle(int& emitter, float& wait, float& fire, float waitMin, float waitMax, float fireMin,
                          float fireMax, float dt);
    void RenderEmitterAt(int emitter, const qelVector& at, const qelVector& offset, int alphaLimit);
    bool bound_ = false;
    static inline uint64_t creationCount_ = 0;
};

// The state media every object of the description shares: particles, movies, videos, sprites and masks.
// Released when the last object bound to the description goes, or with the description. The states'
// lights are made when the description is filed and are not among them: they go with the description.
void ReleaseSharedStateMedia(TObjectDesc* desc);
