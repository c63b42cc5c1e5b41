// The frame's mouse record: the pointer in picture coordinates, and the record installed for the run.
#include "support/pointer_input.h"

#include "support/view_transform.h"

#include <utility>

namespace {

const TPointerInput* g_installed = nullptr;
const TPointerInput g_none;
TFramePointerSource g_source;
// What the source answered last (FramePointer hands out a reference).
TPointerInput g_sourced;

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
    if (g_source) {
        g_sourced = g_source();
        return g_sourced;
    }
    return g_installed ? *g_installed : g_none;
}

void SetFramePointer(const TPointerInput* input) {
    g_installed = input;
}

void SetFramePointerSource(TFramePointerSource source) {
    g_source = std::move(source);
}
