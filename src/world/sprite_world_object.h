// CSpriteWorldObject: an object drawn from its state sprites, with hover, cross-fades, collect and scale
// effects, and the pixel-exact hit test.
#pragma once

#include "world/world_object.h"

// Keeps its own position and passes release straight to the base class. A cross-fade is held as
// two sprite pointers, and while either is set the object is busy, which keeps
// CWorldObject::Update from creating the state's particle emitter. Clearing both pointers ends the
// busy state at once.
class CSpriteWorldObject : public CWorldObject {
public:
    CSpriteWorldObject() = default;
    ~CSpriteWorldObject() override;

    void Collect() override;
    bool InitFromDesc(TObjectDesc* desc) override;
    void StartScaleEffect() override;
    bool IsSpriteObject() const override { return true; }
    qelVector GetPosition() const override { return own_position; }
    void Release() override { CWorldObject::Release(); }
    void Render() override;
    void Update(float dt) override;
    void SetPosition(float x, float y) override;
    void SwapSpriteState() override;
    void ActivateState() override;
    // A fade with just one sprite set counts as busy too, so both pointers must be null before the
    // object is free again.
    bool IsBusy() const override { return fade_from || fade_to; }
    bool HitTest(float x, float y) override;
    void CancelBusy() override { fade_from = fade_to = nullptr; }

    bool HasComboPartner(const THidingObjectDesc* desc) const;

    qelVector own_position;
    float hover_alpha = 0.0f;
    float fade_delay = 0.0f;
    int unread = 0;
    int anim_first = -1;
    int anim_second = -1;
    int current_anim = -1;
    bool effect_flag = true;
    qelSprite* fade_from = nullptr;
    qelSprite* fade_to = nullptr;
    float fade_alpha = 255.0f;
    bool anim_choice = true;
    bool anim_request = true;

private:
    void DrawCrossFade(const qelVector& at, bool inWindow);
};
