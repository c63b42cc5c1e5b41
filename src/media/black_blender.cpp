// The black screen fade and its events.
#include "media/black_blender.h"

#include "engine/qel_types.h"
#include "support/draw_helpers.h"
#include "support/motion.h"
#include "support/shell_state.h"
#include "support/view_transform.h"

namespace {

// Runs a black overlay through four states: 0 idle, 1 darkening, 2 lightening and 3 finished.
// Start picks the entry state, each step moves alpha between 0 and 255, and Render draws the
// result. Events leave from Start and Step through this one sink, which every blender shares.
IBlenderEventSink* g_blenderSink = nullptr;

} // namespace

void SetBlackBlenderEventSink(IBlenderEventSink* sink) {
    g_blenderSink = sink;
}

void CBlackBlender::Fire(int event) {
    if (g_blenderSink)
        g_blenderSink->Fire(kEventChannel, event, this);
}

void CBlackBlender::Start(bool fromBlack, bool silent, bool keepAlpha, const float* newSpeed) {
    // At the default 300, darkening from 0 to 255 takes 255 / 300 = 0.85 s, and lightening takes
    // as long again.
    speed = newSpeed ? *newSpeed : 300.0f;
    pendingBlackEvent = false;
    if (fromBlack) {
        if (!keepAlpha)
            alpha = 255.0f;
        state = 2;
        if (!silent)
            Fire(kEventBlack);
    } else {
        state = 1;
        alpha = 0.0f;
    }
}

void CBlackBlender::Update(float) {
    Step(nullptr);
}

void CBlackBlender::UpdateBy(float dt) {
    Step(&dt);
}

bool CBlackBlender::StepWithoutEvents(float dt) {
    // State 1 only marks the black event as pending on arrival; this test then refuses further
    // steps until Update or UpdateBy has sent it. State 3 is refused because its step fires the
    // finished event.
    if (state != 1 && !(state == 2 && !pendingBlackEvent))
        return false;
    Step(&dt);
    return true;
}

void CBlackBlender::Step(const float* dt) {
    switch (state) {
    case 1: {
        const float target = 255.0f;
        if (!MoveValueTowards(alpha, target, speed, dt)) {
            state = 2;
            pendingBlackEvent = true;
        }
        break;
    }
    case 2: {
        if (pendingBlackEvent) {
            pendingBlackEvent = false;
            Fire(kEventBlack);
        }
        const float target = 0.0f;
        if (!MoveValueTowards(alpha, target, speed, dt))
            state = 3;
        break;
    }
    case 3:
        // Idle is set before the event goes out, so a listener can call Start from its handler
        // without this step overwriting the new state.
        state = 0;
        Fire(kEventFinished);
        break;
    default:
        break;
    }
}

void CBlackBlender::Render() {
    const int value = static_cast<int>(alpha);
    if (value > g_frameOverlayAlpha)
        g_frameOverlayAlpha = value;
    if (alpha == 0.0f)
        return;
    // Only the alpha byte is filled, which leaves the colour black: alpha 127.5 becomes 127 and
    // gives 0x7F000000.
    const uint32_t color = static_cast<uint32_t>(value & 0xFF) << 24;
    const float left = -512.0f;
    const float right = static_cast<float>(g_viewTransform.width) + 512.0f;
    const float corners[4][2] = {{left, 0.0f}, {right, 0.0f}, {right, 1024.0f}, {left, 1024.0f}};
    qelQuad quad;
    quad.tex = nullptr;
    quad.blend = BLEND_ALPHABLEND;
    for (int i = 0; i < 4; ++i) {
        qelVector screen(corners[i][0], corners[i][1]);
        qelVector view;
        g_viewTransform.ScreenToView(&view, &screen);
        quad.v[i].x = view.x;
        quad.v[i].y = view.y;
        quad.v[i].z = 0.5f;
        quad.v[i].col = color;
    }
    RenderQuadInView(quad);
}

void CBlackBlender::Reset() {
    state = 0;
    alpha = 0.0f;
    pendingBlackEvent = false;
}

bool CBlackBlender::ClearAlpha() {
    if (!g_pResourceManager)
        return false;
    alpha = 0.0f;
    return true;
}
