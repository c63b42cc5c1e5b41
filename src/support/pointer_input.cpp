// The frame's mouse record: the pointer in picture coordinates, and the record installed for the run.
#include "support/pointer_input.h"

#include "support/view_transform.h"

namespace {

const TPointerInput* g_installed = nullptr;
const TPointerInput g_none;

} // namespace

qelVector TPointerInput::Pointer() const {
    qelVector point(engineX, engineY);
    EngineToVirtualMouse(&point.x, &point.y);
    return point;
}

void TPointerInput::GetPointer(float* x, float* y) const {
    const qelVector point = Pointer();
    if (x)
        *x = point.x;
    if (y)
        *y = point.y;
}

const TPointerInput& FramePointer() {
    return g_installed ? *g_installed : g_none;
}

void SetFramePointer(const TPointerInput* input) {
    g_installed = input;
}
