// The sprite effects' state machines and drawing.
#include "media/sprite_effect.h"

#include "engine/qel_sprite.h"
#include "media/particle_manager.h"
#include "media/particle_view.h"
#include "schemas/game_params.h"
#include "support/motion.h"

#include <algorithm>
#include <cmath>

namespace {

// Advances and draws sprites that blink, pulse, fly to a point or travel into an inventory slot.
// Update steps an effect's state and Render draws from it, but CScaleFadeEffect also moves its
// flight and detects its arrival inside Render, so its owner must call both. Drawing goes through
// EffectView and particles through g_particleManager, with an emitter id of -1 for none. The
// services pointer is shared and may be null, so each use tests it first.
ISpriteEffectServices* g_services = nullptr;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Cuts the fraction off alpha and puts it above the colour of vertex 0, so 127.5 gives 0x7F. The
// value must lie within 0 to 255, as 256 would shift out to 0.
uint32_t WithAlpha(const qelSprite* sprite, float alpha) {
    return static_cast<uint32_t>(static_cast<int>(alpha)) << 24 | (sprite->quad.v[0].col & 0xFFFFFFu);
}

// The angle from the upward vector (0, -1) to v, in [0, 2 pi).
float Heading(const qelVector& v) {
    // With y pointing down, up is 0, left pi/2, down pi and right 3 pi/2: for (1, 0) the
    // difference is -pi/2, which the first loop lifts to 3 pi/2.
    float a = std::atan2(-1.0f, 0.0f) - std::atan2(v.y, v.x);
    while (a < 0.0f)
        a += kTwoPi;
    while (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

float Distance(const qelVector& a, const qelVector& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

bool IsMatch3() {
    return g_services && g_services->IsCurrentGameMatch3();
}

} // namespace

void SetSpriteEffectServices(ISpriteEffectServices* services) {
    g_services = services;
}

// ---- CSpriteEffect ----

void CSpriteEffect::Update(float) {}

void CSpriteEffect::Render(float px, float py, float rotation, TSpriteEffectDraw* out, float scale,
                           float alpha) {
    if (!sprite)
        return;
    const int a = static_cast<int>(alpha);
    if (a < static_cast<int>(sprite->quad.v[0].col >> 24))
        sprite->SetColor(WithAlpha(sprite, static_cast<float>(a)));
    EffectView().DrawSpriteInView(sprite, px, py, rotation, scale, scale, nullptr);
    if (out) {
        out->x = px;
        out->y = py;
        out->rotation = rotation;
        out->color = sprite->quad.v[0].col;
    }
}

bool CSpriteEffect::IsFinished() const {
    return true;
}

void CSpriteEffect::Stop() {}

// ---- CWinkingEffect ----

CWinkingEffect::CWinkingEffect(qelSprite* sprite, float firstBound, float secondBound, float speed)
    : CSpriteEffect(sprite), firstBound(firstBound), secondBound(secondBound), speed(speed) {}

void CWinkingEffect::Update(float) {
    // currentAlpha starts at 0, so with the default bounds phase 0 arrives at once and the sprite
    // then brightens to 255. A false result from MoveValueTowards is taken as arrival.
    const float target = phase == 0 ? firstBound : secondBound;
    if (!MoveValueTowards(currentAlpha, target, speed))
        phase = 1 - phase;
    if (sprite)
        sprite->SetColor(WithAlpha(sprite, currentAlpha));
}

// ---- CScaleFadeEffect ----

CScaleFadeEffect::CScaleFadeEffect(qelSprite* sprite, float targetScale, float scaleSpeed, float unused,
                                   const char* effectName, const void* owner, const qelVector* targetPoint,
                                   float pulseDepth, float alpha, float offsetX, float offsetY,
                                   bool viewCoordinates, float sizeLimit, float flySpeed, bool fitMode)
    : CSpriteEffect(sprite), targetScale(targetScale * 100.0f), scaleSpeed(scaleSpeed), unused(unused),
      targetPoint(targetPoint ? *targetPoint : qelVector(-60.0f, 680.0f)), pulseDepth(pulseDepth),
      alpha(alpha), offsetX(offsetX), offsetY(offsetY), viewCoordinates(viewCoordinates),
      sizeLimit(sizeLimit), flySpeed(flySpeed), fitMode(fitMode) {
    if (sprite)
        sprite->SetColor(0xFFFFFFFFu);
    // The owner is only tested, not kept; without it or a name the emitter stays -1.
    if (effectName && owner) {
        emitter = g_particleManager.CreateEmitter(effectName);
        g_particleManager.StartEmitter(emitter);
    }
}

// Scales are percentages here: the constructor turns 1.5 into 150. State 0 grows, 3 and 4 pulse, 1
// and 2 fly, 7 fades on the spot and 8 is the end.
void CScaleFadeEffect::Update(float dt) {
    if (!sprite)
        state = 8;
    if (state != 2 && state != 7)
        MoveValueTowards(alpha, 255.0f, 300.0f);
    switch (state) {
    case 0:
        if (!MoveValueTowards(currentScale, targetScale, scaleSpeed / 3.0f)) {
            state = 3;
            // A target of 100 percent gets no pulse time, so the first update in state 3 already
            // moves on to the next stage.
            pulseTimer = targetScale == 100.0f ? 0.0f : 1.7f;
        }
        break;
    case 3:
        if (!MoveValueTowards(currentScale, targetScale - pulseDepth, scaleSpeed / 10.0f))
            state = 4;
        // Tested after the scale step, so that a timer that has run out overrides the change to
        // state 4. State 4 only counts down; a timer that ends there is acted on after the return
        // to state 3.
        if (!MoveValueTowards(pulseTimer, 0.0f, 1.0f))
            state = vanishInPlace ? 7 : (fitMode ? 6 : 1);
        break;
    case 4:
        if (!MoveValueTowards(currentScale, targetScale, scaleSpeed / 10.0f))
            state = 3;
        MoveValueTowards(pulseTimer, 0.0f, 1.0f);
        break;
    case 1:
        if (!fitMode)
            MoveValueTowards(currentScale, targetScale, scaleSpeed / 10.0f);
        break;
    case 6:
        state = 2;
        break;
    case 2: {
        float s = 100.0f;
        const float side = std::max(sprite->width, sprite->height);
        // Fits the longer side to sizeLimit: a side of 200 with a limit of 50 ends at 25 percent,
        // while a sprite within the limit goes to 100.
        if (sizeLimit < side && side > 0.0f)
            s = sizeLimit / side * 100.0f;
        // The turn is moved in hundredths, so extraRotation ends at 1.83.
        float turn = extraRotation * 100.0f;
        MoveValueTowards(turn, 183.0f, 150.0f);
        extraRotation = turn / 100.0f;
        MoveValueTowards(currentScale, s, scaleSpeed / 10.0f * 3.0f);
        break;
    }
    case 7:
        if (!MoveValueTowards(alpha, 0.0f, 400.0f))
            state = 8;
        MoveValueTowards(currentScale, 75.0f, scaleSpeed / 4.5f);
        MoveValueTowards(extraRotation, 1.72f, 0.5f);
        break;
    default:
        break;
    }
    g_particleManager.UpdateEmitter(dt, emitter);
    // Render sets endTimer to 3 when a flight arrives, while state 7 leaves it at 0 and loses its
    // emitter in the same update that reaches state 8. IsFinished is already true during the wait.
    if (state == 8) {
        endTimer -= dt;
        if (endTimer <= 0.0f)
            g_particleManager.DestroyEmitter(emitter);
    }
}

void CScaleFadeEffect::Render(float px, float py, float rotation, TSpriteEffectDraw* out, float, float) {
    IEffectView& view = EffectView();
    const float drawRotation = rotation + extraRotation;
    float s = currentScale / 100.0f;
    const float halfW = sprite ? sprite->width * 0.5f : 0.0f;
    const float halfH = sprite ? sprite->height * 0.5f : 0.0f;
    // Outside the flight the sprite follows the caller's point. In states 1 and 2 position belongs
    // to the effect, and each call moves it one step on from where the last one left it.
    if (state != 1 && state != 2) {
        position = qelVector(px, py);
    } else {
        // The target is kept in screen pixels and converted on each call, so the flight allows for
        // a view that moves meanwhile.
        qelVector target = view.ScreenToView(targetPoint);
        if (fitMode) {
            target.x -= halfW;
            target.y -= halfH;
        }
        // Within 200 units alpha follows the distance: 100 units left give 127.5.
        const float distance = Distance(position, target);
        if (distance < 200.0f)
            alpha = distance / 200.0f * 100.0f * 2.55f;
        if (!MovePointTowards(&position, &target, flySpeed)) {
            if (alpha >= 255.0f || state == 2 || !vanishInPlace) {
                currentScale /= 100.0f;
                s = currentScale / 100.0f;
                endTimer = 3.0f;
                state = 8;
                g_particleManager.StopEmitter(emitter, false);
            }
        }
    }
    // The sprite is no longer drawn in state 8, so this fade shows only in the particles, which
    // receive alpha as their limit.
    if (state == 8)
        MoveValueTowards(alpha, 0.0f, 500.0f);
    if (out) {
        out->x = px;
        out->y = py;
        out->rotation = drawRotation;
    }
    if (!sprite)
        return;
    const uint32_t color = WithAlpha(sprite, alpha);
    // Keeps the centre in place while scaling: with halfW 50 and s 0.5 the shift is 25, and the
    // image covers 25 to 75 of the original 100.
    const qelVector drawPoint(position.x + (1.0f - s) * halfW, position.y + (1.0f - s) * halfH);
    if (emitter != -1) {
        // The shift and the scaled half add up to half the full size, so the particles sit at the
        // sprite's centre at any scale.
        qelVector at(drawPoint.x + s * halfW, drawPoint.y + s * halfH);
        if (viewCoordinates)
            at = view.ViewToScreen(at);
        at.x += offsetX;
        at.y += offsetY;
        g_particleManager.SetEmitterPosition(emitter, at, false);
        const int limit = static_cast<int>(alpha);
        g_particleManager.RenderEmitter(emitter, &limit, false);
    }
    if (state != 8) {
        const float hotX = sprite->hotX, hotY = sprite->hotY;
        float x = drawPoint.x, y = drawPoint.y;
        // A zero hot spot would make the sprite turn about its corner, so it is moved to the
        // middle for this draw and the draw point moves along. The sprite is not owned, so its own
        // values are put back afterwards.
        if (hotX == 0.0f && hotY == 0.0f) {
            sprite->hotX = halfW;
            sprite->hotY = halfH;
            x += s * halfW;
            y += s * halfH;
        }
        if (viewCoordinates)
            view.DrawSpriteInView(sprite, x, y, drawRotation, s, s, &color);
        else
            view.DrawSpriteEx(sprite, x, y, drawRotation, s, s, &color, nullptr);
        sprite->hotX = hotX;
        sprite->hotY = hotY;
    }
}

// Leaves state alone, so this call does not make IsFinished true.
void CScaleFadeEffect::Stop() {
    g_particleManager.DestroyEmitter(emitter);
}

// ---- CScaleEffect ----

void CScaleEffect::Update(float) {
    // IsFinished tests for 3, so the first update ends the effect.
    state = 3;
}

void CScaleEffect::Render(float px, float py, float rotation, TSpriteEffectDraw* out, float, float) {
    if (!sprite)
        return;
    const float s = currentScale / 100.0f;
    const float x = px + (1.0f - s) * sprite->width * 0.5f;
    const float y = py + (1.0f - s) * sprite->height * 0.5f;
    EffectView().DrawSpriteInView(sprite, x, y, rotation, s, s, nullptr);
    if (out) {
        out->x = x;
        out->y = y;
        out->rotation = rotation;
        out->color = sprite->quad.v[0].col;
    }
}

// ---- CSpriteEffectCurveFly ----

CSpriteEffectCurveFly::CSpriteEffectCurveFly(qelSprite* sprite, const qelVector& start,
                                             const qelVector& targetScreen, float radius,
                                             const char* effectName)
    : CSpriteEffect(sprite), position(start), target(EffectView().ScreenToView(targetScreen)),
      radius(radius) {
    trailEmitter = g_particleManager.CreateEmitter(effectName);
    if (trailEmitter != -1)
        g_particleManager.StartEmitter(trailEmitter);
    float w = 0.0f, h = 0.0f, a = 0.0f;
    // Asked once: a strip that appears later does not make this flight shrink to its size.
    hasStrip = g_services && g_services->GetInventoryStrip(&w, &h, &a);
    bool opened = true;
    // Needs a profile known not to have opened its inventory; the flight then ends on arrival,
    // without fading into the slot's icon.
    firstInventory = g_GameParams.first_inventory_kill && g_services &&
                     g_services->GetProfileInventoryOpened(&opened) && !opened;
    // Comes last because the arc is worked out from position, target and radius. Inside a
    // constructor the call reaches this class's Start, even for a derived object.
    Start(1);
}

CSpriteEffectCurveFly::~CSpriteEffectCurveFly() {
    if (trailEmitter != -1)
        g_particleManager.InterruptToGroup(trailEmitter, 1);
}

void CSpriteEffectCurveFly::SetScale(float v) {
    // The straight flight shrinks from scaleStart, so both are set together to avoid a jump when
    // it begins.
    scaleStart = currentScale = v;
}

void CSpriteEffectCurveFly::SetTarget(const qelVector& point) {
    // Start has already derived the arc's heading from the old point, so a change during the arc
    // affects only the line that follows; during the line, direction and totalDistance stay as
    // they were.
    target = point;
}

void CSpriteEffectCurveFly::SetSpeed(float v) {
    speed = v;
}

void CSpriteEffectCurveFly::SetSlot(int index, bool fadeOut) {
    slot = index;
    fade = fadeOut;
}

void CSpriteEffectCurveFly::Start(int newMode) {
    mode = newMode;
    switch (newMode) {
    case 1: {
        const float half = sprite ? sprite->width * 0.5f : 0.0f;
        // Both arcs set off upwards and bend towards the target's side. With x 100 and radius 40
        // the left circle's centre is at 60, and angle 0 gives 60 + 40 = 100, the start itself;
        // the right circle needs pi for the same reason.
        if (position.x + half >= target.x - half) {
            clockwise = true;
            centre = qelVector(position.x - radius, position.y);
            angle = 0.0f;
        } else {
            clockwise = false;
            centre = qelVector(position.x + radius, position.y);
            angle = kPi;
        }
        targetHeading = Heading(target - position);
        break;
    }
    case 2: {
        // The arc uses speed as an angle per unit of dt, the line as a distance, so 5 becomes 500.
        // The member itself changes: a SetSpeed during the line must use the larger unit.
        speed *= 100.0f;
        direction = target - position;
        direction.Normalize();
        totalDistance = Distance(target, position);
        float w = 0.0f, h = 0.0f, a = 0.0f;
        if (hasStrip && g_services && g_services->GetInventoryStrip(&w, &h, &a) && sprite) {
            scaleToSlot = true;
            const int sw = static_cast<int>(sprite->width);
            const int sh = static_cast<int>(sprite->height);
            // The longer side decides: a sprite 120 wide for an element 60 wide gives 0.5. The 1.0
            // avoids dividing by a size that truncates to 0.
            if (sw > sh)
                scaleTarget = sw > 0 ? w / static_cast<float>(sw) : 1.0f;
            else
                scaleTarget = sh > 0 ? h / static_cast<float>(sh) : 1.0f;
            if (IsMatch3())
                scaleTarget = 0.3f;
        }
        break;
    }
    case 3:
        // The owner must have set name by now, as it selects the icon.
        icon = g_services ? g_services->GetInventoryIcon(name) : nullptr;
        if (!icon)
            Start(0);
        break;
    default:
        mode = 0;
        break;
    }
}

void CSpriteEffectCurveFly::Update(float dt) {
    if (trailEmitter != -1) {
        trailTime -= dt;
        if (trailTime > 0.0f) {
            g_particleManager.UpdateEmitter(dt, trailEmitter);
        } else {
            g_particleManager.InterruptToGroup(trailEmitter, 1);
            // Resetting the id keeps Render and the destructor away from the interrupted emitter.
            trailEmitter = -1;
        }
    }
    if (mode == 1) {
        const qelVector previous = position;
        position = qelVector(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        const float dx = position.x - previous.x;
        const float dy = position.y - previous.y;
        // The first step lands on the start point and has no direction to compare.
        if (dx != 0.0f && dy != 0.0f) {
            const float heading = Heading(qelVector(dx, dy));
            // The heading grows from 0 on the left arc and falls from 2 pi on the right one, so
            // each is left once it passes targetHeading. A target straight to the left, at pi/2,
            // takes a quarter circle.
            if ((clockwise && targetHeading < heading) || (!clockwise && targetHeading > heading)) {
                Start(2);
                return;
            }
        }
        angle += clockwise ? -speed * dt : speed * dt;
        while (angle < 0.0f)
            angle += kTwoPi;
        while (angle > kTwoPi)
            angle -= kTwoPi;
    } else if (mode == 2) {
        // A flight that starts on its target has no way to go: it counts as arrived.
        const float p = totalDistance > 0.0f ? Distance(target, position) / totalDistance * 100.0f : 0.0f;
        // p is the percentage of the way still left, and the speed climbs towards 2.5 times its
        // start: at 500 with p 40, extra is 60 * 750 / 100 = 450.
        const float extra = (100.0f - p) * (speed * 2.5f - speed) / 100.0f;
        position.x += direction.x * (speed + extra) * dt;
        position.y += direction.y * (speed + extra) * dt;
        if (scaleToSlot)
            currentScale = scaleStart - (100.0f - p) * (scaleStart - scaleTarget) / 100.0f;
        if (fade)
            alpha = p * 2.55f;
        // Each axis is tested along its direction of travel, so an overshoot counts as arrival and
        // is set back to the target. An axis that arrives first is held there until the other
        // does.
        const bool arrivedX = direction.x <= 0.0f ? target.x >= position.x : target.x <= position.x;
        const bool arrivedY = direction.y <= 0.0f ? target.y >= position.y : target.y <= position.y;
        if (arrivedX)
            position.x = target.x;
        if (arrivedY)
            position.y = target.y;
        if (arrivedX && arrivedY)
            Start(fade || slot == -1 || firstInventory ? 0 : 3);
    } else if (mode == 3) {
        // Zero alpha ends mode 3 within this update, so a match-3 game gets no cross-fade.
        if (IsMatch3())
            alpha = 0.0f;
        MoveFloatTowards(&alpha, 0.0f, 450.0f);
        if (alpha <= 0.0f)
            Start(0);
    }
}

void CSpriteEffectCurveFly::Render(float, float, float, TSpriteEffectDraw*, float, float) {
    // A locked toolbar only hides the item; Update still carries the flight on.
    if (g_services && g_services->IsToolbarLocked())
        return;
    if (!sprite)
        return;
    IEffectView& view = EffectView();
    const uint32_t color = WithAlpha(sprite, alpha);
    const float halfW = sprite->width * 0.5f, halfH = sprite->height * 0.5f;
    if (trailEmitter != -1) {
        const qelVector at = view.ViewToScreen(qelVector(position.x + halfW, position.y + halfH));
        g_particleManager.SetEmitterPosition(trailEmitter, at, false);
        const int limit = static_cast<int>(alpha);
        g_particleManager.RenderEmitter(trailEmitter, &limit, false);
    }
    qelVector draw = position;
    if (currentScale != 1.0f) {
        // Equals position plus (half size - hot spot) * (1 - scale), which keeps the scaled centre
        // where the full-size one was.
        draw.x = position.x - sprite->hotX + halfW - halfW * currentScale + sprite->hotX * currentScale;
        draw.y = position.y - sprite->hotY + halfH - halfH * currentScale + sprite->hotY * currentScale;
    }
    view.DrawSpriteInView(sprite, draw.x, draw.y, 0.0f, currentScale, currentScale, &color);
    if (mode == 3 && icon && !IsMatch3()) {
        float w = 0.0f, h = 0.0f, stripAlpha = 255.0f;
        if (g_services)
            g_services->GetInventoryStrip(&w, &h, &stripAlpha);
        // The icon appears as the item fades, capped by the strip's own alpha: an item at 55 and a
        // strip at 255 give 200.
        const int iconAlpha = static_cast<int>((255.0f - alpha) * stripAlpha / 255.0f);
        qelVector slotScreen;
        if (g_services && g_services->GetInventorySlotPosition(slot, &slotScreen)) {
            const qelVector at = view.ScreenToView(slotScreen);
            const uint32_t iconColor =
                static_cast<uint32_t>(iconAlpha) << 24 | (icon->quad.v[0].col & 0xFFFFFFu);
            view.DrawSpriteInView(icon, at.x, at.y, 0.0f, 1.0f, 1.0f, &iconColor);
        }
    }
}
