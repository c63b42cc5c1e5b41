// Sprite effects: an owner hands a sprite to an effect, calls its update every frame and its draw instead
// of drawing the sprite, and drops it once it reports finished. A blinking effect, the pick-up effect of a
// found object (grow, pulse, fly away and fade, with particles), a scale effect that ends at once, and the
// flight of an item into its inventory slot (an arc, then a straight line, with a particle trail).
#pragma once

#include "engine/qel_vector.h"

#include <cstdint>
#include <string>

class qelSprite;

// What the effects ask of the game above them; the shell installs the real services. Without them there
// is no game: no toolbar (never locked, no inventory strip), no match-3 game, no icons and no profile.
class ISpriteEffectServices {
public:
    virtual ~ISpriteEffectServices() = default;
    // The game controller's toolbar lock.
    virtual bool IsToolbarLocked() = 0;
    virtual bool IsCurrentGameMatch3() = 0;
    // The toolbar's inventory strip: the size of its elements and its alpha; false when there is none.
    virtual bool GetInventoryStrip(float* elementWidth, float* elementHeight, float* alpha) = 0;
    // The screen position of an element of the strip; false when there is none.
    virtual bool GetInventorySlotPosition(int slot, qelVector* screen) = 0;
    // The "sprite_icon" of the object description registered for a type, or null.
    virtual qelSprite* GetInventoryIcon(const std::string& type) = 0;
    // Whether the current profile has opened its inventory; false when there is no profile.
    virtual bool GetProfileInventoryOpened(bool* opened) = 0;
};

void SetSpriteEffectServices(ISpriteEffectServices* services);

// Where an effect drew its sprite.
struct TSpriteEffectDraw {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    uint32_t color = 0;
};

class CSpriteEffect {
public:
    explicit CSpriteEffect(qelSprite* sprite) : sprite(sprite) {}
    virtual ~CSpriteEffect() = default;
    CSpriteEffect(const CSpriteEffect&) = default;
    CSpriteEffect& operator=(const CSpriteEffect&) = default;

    virtual void Update(float dt);
    // Draws at (x, y) in view coordinates; the alpha only ever lowers the sprite's own alpha, for good.
    virtual void Render(float x, float y, float rotation, TSpriteEffectDraw* out, float scale, float alpha);
    virtual bool IsFinished() const;
    virtual void Stop();

    std::string name;
    bool flagA = true;
    bool flagB = false;
    float x = 0.0f;
    float y = 0.0f;
    qelSprite* sprite; // not owned
};

class CWinkingEffect : public CSpriteEffect {
public:
    CWinkingEffect(qelSprite* sprite, float firstBound = 0.0f, float secondBound = 255.0f,
                   float speed = 300.0f);
    void Update(float dt) override;

    float firstBound;
    float secondBound;
    float currentAlpha = 0.0f;
    float speed;
    int phase = 0;
};

class CScaleFadeEffect : public CSpriteEffect {
public:
    // targetPoint null: (-60, 680). owner null: no particles.
    CScaleFadeEffect(qelSprite* sprite, float targetScale, float scaleSpeed, float unused,
                     const char* effectName, const void* owner, const qelVector* targetPoint,
                     float pulseDepth, float alpha, float offsetX, float offsetY, bool viewCoordinates,
                     float sizeLimit, float flySpeed, bool fitMode);
    void Update(float dt) override;
    void Render(float x, float y, float rotation, TSpriteEffectDraw* out, float scale, float alpha) override;
    bool IsFinished() const override { return state == 8; }
    void Stop() override;

    float targetScale;
    float scaleSpeed;
    float unused;
    int emitter = -1;
    qelVector targetPoint;
    float pulseDepth;
    float alpha;
    float offsetX, offsetY;
    bool viewCoordinates;
    float sizeLimit;
    float flySpeed;
    bool fitMode;
    bool vanishInPlace = false;
    float currentScale = 100.0f;
    float pulseTimer = 0.0f;
    float extraRotation = 0.0f;
    float endTimer = 0.0f;
    int state = 0;
    qelVector position;
};

class CScaleEffect : public CSpriteEffect {
public:
    CScaleEffect(qelSprite* sprite, float targetScale, float speed)
        : CSpriteEffect(sprite), targetScale(targetScale), speed(speed) {}
    void Update(float dt) override;
    void Render(float x, float y, float rotation, TSpriteEffectDraw* out, float scale, float alpha) override;
    bool IsFinished() const override { return state == 3; }

    float targetScale;
    float speed;
    int state = 0;
    float currentScale = 0.0f;
};

class CSpriteEffectCurveFly : public CSpriteEffect {
public:
    // start and target in screen pixels.
    CSpriteEffectCurveFly(qelSprite* sprite, const qelVector& start, const qelVector& target, float radius,
                          const char* effectName);
    ~CSpriteEffectCurveFly() override;
    CSpriteEffectCurveFly(const CSpriteEffectCurveFly&) = default;
    CSpriteEffectCurveFly& operator=(const CSpriteEffectCurveFly&) = default;

    void Update(float dt) override;
    void Render(float x, float y, float rotation, TSpriteEffectDraw* out, float scale, float alpha) override;
    bool IsFinished() const override { return mode == 0; }

    virtual void SetScale(float v);
    virtual void SetTarget(const qelVector& point);
    virtual void SetSpeed(float v);
    virtual void SetSlot(int index, bool fade);
    virtual void Start(int newMode);

    qelVector position;
    qelVector target;
    float radius;
    float speed = 5.0f;
    float alpha = 255.0f;
    int mode = 0;
    int slot = -1;
    bool fade = false;
    float scaleStart = 1.0f;
    float currentScale = 1.0f;
    float scaleTarget = 1.0f;
    bool scaleToSlot = false;
    int trailEmitter = -1;
    float trailTime = 3.0f;
    bool hasStrip = false;
    bool firstInventory = false;
    bool clockwise = false;
    qelVector centre;
    float angle = 0.0f;
    float targetHeading = 0.0f;
    qelVector direction;
    float totalDistance = 0.0f;
    qelSprite* icon = nullptr;
};
