// View transform, screen scale and the virtual mouse.
#include "support/view_transform.h"

#include "engine/qel.h"

TViewTransform g_viewTransform;
TScreenScale g_screenScale;

qelVector* TViewTransform::ScreenToView(qelVector* out, const qelVector* in) const {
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

void TViewTransform::Init(int w, int h) {
    width = w;
    height = h;
}

namespace {

// True when the mouse goes through the full-screen scale: a profile exists and the engine is not windowed.
bool MouseIsScaled(Qel* qel) {
    return g_screenScale.profilePresent && !qel->System_GetStateBool(1) && g_screenScale.scaleX != 0.0f &&
           g_screenScale.scaleY != 0.0f;
}

} // namespace

void GetVirtualMousePos(float* x, float* y) {
    if (!x || !y)
        return;
    Qel* qel = CreateEngine(QEL_VERSION);
    qel->Input_GetMousePos(x, y);
    if (MouseIsScaled(qel)) {
        *x = *x / g_screenScale.scaleX + g_screenScale.leftBar.x1;
        *y = *y / g_screenScale.scaleY;
    }
    qel->Release();
}

void SetVirtualMousePos(float* x, float* y) {
    if (!x || !y)
        return;
    Qel* qel = CreateEngine(QEL_VERSION);
    if (MouseIsScaled(qel)) {
        *x = (*x - g_screenScale.leftBar.x1) * g_screenScale.scaleX;
        *y = *y * g_screenScale.scaleY;
    }
    qel->Input_SetMousePos(*x, *y);
    qel->Release();
}
