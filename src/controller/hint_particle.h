// The hint effect: particles fly from the hint button to the hinted world object ("Get_Hint_Move") and
// then sparkle on it ("Get_Hint") until they die out. Every game owns two and drives them with its frame.
#pragma once

#include "engine/qel_vector.h"

#include <cstdint>

class CWorldObject;
class IAdventureGame;

class CParticleHint {
public:
    explicit CParticleHint(IAdventureGame* owner);
    virtual ~CParticleHint() = default;
    CParticleHint(const CParticleHint&) = delete;
    CParticleHint& operator=(const CParticleHint&) = delete;

    // Makes both emitters and fades out when the application loses the input focus.
    virtual void Create();
    virtual void Destroy();
    virtual void Update(float dt);
    virtual void Render();
    // from: the flight's start on screen (the scene draw offset is added), or null to keep the last one.
    virtual void SetFlight(const qelVector& target, const qelVector* from);
    virtual void HintObject(CWorldObject* object, const qelVector* from);
    virtual CWorldObject* GetObject() const { return targetObject; }
    virtual void SetTag(uint8_t value) { tag = value; }
    virtual uint8_t GetTag() const { return tag; }
    // 0 stopped, 1 flying, 2 at the object, 3 arrived while the flight's particles still fly.
    virtual void SetPhase(int p);
    virtual int GetPhase() const { return phase; }
    virtual qelVector GetTargetPos() const { return targetPos; }
    virtual void FadeOut(float seconds);
    virtual void UpdateFlight(float dt);
    virtual void UpdateAtObject(float dt);

    IAdventureGame* ownerGame;
    int hintEmitter = -1;
    int moveEmitter = -1;
    int phase = 0;
    float alpha = 255.0f;
    // The most alpha the emitters are drawn with: the owning game's hint alpha (a dark scene can keep its
    // hints dim or hidden).
    int alphaLimit = 255;
    CWorldObject* targetObject = nullptr;
    qelVector startPos;
    qelVector targetPos;
    float direction = 0.0f;
    uint8_t tag = 0;
    float flightSpeed;
    bool flag1 = true;
    bool flag2 = true;
    bool fading = false;
    float fadeSpeed = 100.0f;

private:
    float Zoom() const;
    void End();
};

// Events of channel 1 of the GUI event registry: the application lost the input focus; a hint effect ended
// (the effect is the source).
enum : int { HintEventFocusLost = 8, HintEventEnded = 2 };
