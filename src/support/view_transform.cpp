// View transform, screen scale and the virtual mouse.
#include "support/view_transform.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "schemas/game_params.h"
#include "support/motion.h"
#include "support/pixel_mask.h"
#include "support/pointer_input.h"

#include <algorithm>
#include <cmath>

// Maps points between the screen and a scrolled, scaled view, converts the mouse for the
// full-screen scale, and scrolls the view by pointer or at its host's request. All of it shares
// one offset: offsetX grows from 0 to the right, offsetY falls from 0 into negatives downwards,
// hence the opposite signs on the two axes. Update turns the frame's pointer record into a
// displacement, picks a speed, steps the offset towards its target and clamps it.
TViewTransform g_viewTransform;
TScreenScale g_screenScale;

qelVector* TViewTransform::ScreenToView(qelVector* out, const qelVector* in) const {
    // A zero scale counts as 1, so nothing is divided by zero. With offset (100, -50) and scale 2,
    // screen (300, 150) gives view (200, 100), and ViewToScreen takes it back.
    const float s = scale != 0.0f ? scale : 1.0f;
    out->x = (in->x + offsetX) / s;
    out->y = (in->y - offsetY) / s;
    return out;
}

qelVector* TViewTransform::ViewToScreen(qelVector* out, const qelVector* in) const {
    out->x = in->x * scale - offsetX;
    out->y = in->y * scale + offsetY;
    return out;
}

// Sets the size from which ComputeEdgeScroll measures the right and bottom margins; offset and
// scale stay as they are.
void TViewTransform::Init(int w, int h) {
    width = w;
    height = h;
}

namespace {

// True when the mouse goes through the full-screen scale: a profile exists and the engine is not windowed.
bool MouseIsScaled(Qel* qel) {
    // The zero tests protect the divisions in EngineToVirtualMouse; SetVirtualMousePos shares the
    // condition so that the two stay inverse.
    return g_screenScale.profilePresent && !qel->System_GetStateBool(1) && g_screenScale.scaleX != 0.0f &&
           g_screenScale.scaleY != 0.0f;
}

} // namespace

void EngineToVirtualMouse(float* x, float* y) {
    if (!x || !y)
        return;
    EngineRef qel;
    if (MouseIsScaled(qel.Get())) {
        *x = *x / g_screenScale.scaleX + g_screenScale.leftBar.x1;
        *y = *y / g_screenScale.scaleY;
    }
}

// Leaves the engine's coordinates in the caller's variables: with scaleX 1.5 and leftBar.x1 10, x
// 210 becomes 300.
void SetVirtualMousePos(float* x, float* y) {
    if (!x || !y)
        return;
    EngineRef qel;
    if (MouseIsScaled(qel.Get())) {
        *x = (*x - g_screenScale.leftBar.x1) * g_screenScale.scaleX;
        *y = *y * g_screenScale.scaleY;
    }
    qel->Input_SetMousePos(*x, *y);
}

// --- edge scrolling ---

CViewScroller g_viewScroller;

namespace {

bool HitZone(const qelSprite* sprite, const qelVector& zone, float mx, float my) {
    if (!sprite)
        return false;
    return TestSpritePixel(sprite, qelVector(mx - zone.x, my - zone.y), 0.0f, 0.0f, false);
}

// The picture size that bounds scrolling: 1280 x 800 wide, else the parameters' size.
void DisplaySize(bool wide, float* w, float* h) {
    *w = wide ? 1280.0f : static_cast<float>(g_GameParams.default_window_width);
    *h = wide ? 800.0f : static_cast<float>(g_GameParams.default_window_height);
}

} // namespace

void CViewScroller::TakeDirection(const qelVector& v) {
    const float squared = v.x * v.x + v.y * v.y;
    const float inverse = squared > 0.0f ? InvSqrtFast(squared) : 0.0f;
    velocity = qelVector(v.x * inverse * 2.0f, v.y * inverse * 2.0f);
    velocityLength = 10.0f;
}

qelVector CViewScroller::ComputeEdgeScroll(float mx, float my, const TPointerInput& mouse) {
    // Taken before lastMouse is rewritten below, so d is the pointer's movement since the last
    // completed Update.
    const qelVector d(mx - lastMouse.x, my - lastMouse.y);
    qelVector v;
    moved = false;
    const TEdgeFieldMask& mask = g_GameParams.edge_field_mask;
    const bool dialog = host_ && host_->IsDialogOpen();
    if (!mask.use) {
        if (mx <= margin) {
            v.x = -step;
            moved = true;
        } else if (mx >= static_cast<float>(g_viewTransform.width) - margin) {
            v.x = step;
            moved = true;
        }
        if (my <= margin) {
            v.y = step;
            moved = true;
        } else if (my >= static_cast<float>(g_viewTransform.height) - margin) {
            v.y = -step;
            moved = true;
        }
    } else {
        const float k = step * mask.camera_coeff;
        if (mouse.held && !dialog) {
            bool hit = false;
            if (HitZone(mask.left_sprite, mask.pos_left, mx, my)) {
                v.x -= k;
                hit = true;
            } else if (HitZone(mask.right_sprite, mask.pos_right, mx, my)) {
                v.x += k;
                hit = true;
            }
            if (HitZone(mask.top_sprite, mask.pos_top, mx, my)) {
                v.y += k;
                hit = true;
            } else if (HitZone(mask.bottom_sprite, mask.pos_bottom, mx, my)) {
                v.y -= k;
                hit = true;
            }
            if (hit) {
                moved = true;
                // Puts lastMouse v away from the pointer, so that the distance Update takes its
                // drag speed from is the scroll step, not the pointer's own movement.
                lastMouse = qelVector(mx - v.x, my - v.y);
            }
        }
        if (mask.use_right_button && mouse.rightHeld && !dialog) {
            // Only the sign of d counts: the step is k however far the pointer went, and the
            // picture follows the drag. The offset changes here at once, so Update must read it
            // after this call.
            if (d.x != 0.0f) {
                v.x += d.x > 0.0f ? -k : k;
                moved = true;
                g_viewTransform.offsetX += v.x;
                g_viewTransform.offsetY += v.y;
            }
            if (d.y != 0.0f) {
                v.y += d.y > 0.0f ? k : -k;
                moved = true;
                g_viewTransform.offsetX += v.x;
                g_viewTransform.offsetY += v.y;
            }
            if (moved)
                lastMouse = qelVector(mx - v.x, my - v.y);
        }
    }
    bool snapped = false;
    // Pointer scrolling wins over a snap: the host is asked only when nothing moved, and a snap
    // leaves lastDirection alone.
    if (moved) {
        lastDirection = v;
        TakeDirection(v);
    } else if (host_ && host_->GetScrollSnap(&v)) {
        TakeDirection(v);
        snapped = true;
    }
    snapping = snapped && !moved;
    return v;
}

void CViewScroller::Update(const TPointerInput& mouse) {
    // An early return keeps lastMouse and movedBefore, so the next full update measures movement
    // from the old position.
    if (!host_ || host_->IsScrollLocked() || host_->BackdropZoom() > 1.0f || !host_->IsScrollEnabled())
        return;
    float mx = 0.0f, my = 0.0f;
    mouse.GetPointer(&mx, &my);
    qelVector v;
    if (host_->IsCurrentGameMatch3())
        v = ComputeEdgeScroll(mx, my, mouse);
    const qelVector target(g_viewTransform.offsetX + v.x, g_viewTransform.offsetY + v.y);
    const float camera = g_GameParams.edge_field_mask.camera_coeff;
    if (snapping) {
        // Divided by 100 below, this hands MovePointTowards camera_coeff itself as the step.
        scrollSpeed = camera * 100.0f;
    } else if (!moved) {
        qelVector scaled(velocity.x * 1000.0f, velocity.y * 1000.0f);
        const qelVector zero;
        MovePointTowards(&scaled, &zero, 10.0f);
        velocity = qelVector(scaled.x / 1000.0f, scaled.y / 1000.0f);
        float speed = scrollSpeed * 1000.0f;
        const float none = 0.0f;
        MoveValueTowards(speed, none, 10000000.0f);
        scrollSpeed = speed / 1000.0f;
    } else {
        const float dist = (lastMouse - qelVector(mx, my)).Length();
        // The first moving frame only primes dragSpeed and leaves scrollSpeed alone; later ones
        // never lower dragSpeed. Distances of 30 and then 10 give 300 both times, and the second
        // frame's step is 300 / 100 = 3.
        if (!movedBefore) {
            dragSpeed = std::min(dist, 200.0f) * 10.0f;
        } else {
            dragSpeed = std::max(dragSpeed, dist * 10.0f);
            scrollSpeed = dragSpeed;
        }
    }
    qelVector offset(g_viewTransform.offsetX, g_viewTransform.offsetY);
    MovePointTowards(&offset, &target, scrollSpeed / 100.0f);
    g_viewTransform.offsetX = offset.x;
    g_viewTransform.offsetY = offset.y;
    bool wide = false;
    if (host_->CurrentProfile(&wide)) {
        float dw = 0.0f, dh = 0.0f;
        DisplaySize(wide, &dw, &dh);
        // With a wide profile, scrollWidth 1600 and scrollHeight 1000, X is held within 0 to 320
        // and Y within -200 to 0.
        if (g_viewTransform.offsetX < 0.0f)
            g_viewTransform.offsetX = 0.0f;
        if (g_viewTransform.offsetY > 0.0f)
            g_viewTransform.offsetY = 0.0f;
        if (std::fabs(g_viewTransform.offsetX) > g_viewTransform.scrollWidth - dw)
            g_viewTransform.offsetX = g_viewTransform.scrollWidth - dw;
        if (std::fabs(g_viewTransform.offsetY) > g_viewTransform.scrollHeight - dh)
            g_viewTransform.offsetY = -(g_viewTransform.scrollHeight - dh);
    }
    // Replaces the shifted position ComputeEdgeScroll may have stored, so the next frame measures
    // from the real pointer.
    lastMouse = qelVector(mx, my);
    movedBefore = moved;
}

namespace {

// The width and height of the display for the current profile; false without one.
bool ProfileDisplay(float* d, bool horizontal, IViewScrollHost* host) {
    bool wide = false;
    if (!host || !host->CurrentProfile(&wide))
        return false;
    *d = horizontal ? (wide ? 1280.0f : 1024.0f) : (wide ? 800.0f : 768.0f);
    return true;
}

} // namespace

bool CanScrollLeft() {
    return g_viewTransform.offsetX > 0.0f;
}

bool CanScrollUp() {
    return g_viewTransform.offsetY < 0.0f;
}

bool CanScrollRight() {
    float d = 0.0f;
    // Has one pixel of slack: a wide display over scrollWidth 1600 gives true only below 319,
    // though the clamp allows 320. Without a profile the answer is false.
    return ProfileDisplay(&d, true, g_viewScroller.Host()) &&
           std::fabs(g_viewTransform.offsetX) < g_viewTransform.scrollWidth - d - 1.0f;
}

bool CanScrollDown() {
    float d = 0.0f;
    return ProfileDisplay(&d, false, g_viewScroller.Host()) &&
           std::fabs(g_viewTransform.offsetY) < g_viewTransform.scrollHeight - d - 1.0f;
}
