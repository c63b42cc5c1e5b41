// CFindObject: the automatic view scroll, to the middle of a wide picture and back, slowing down near its
// target.
#include "games/find_object.h"

#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "games/game_adapter.h"
#include "schemas/game_params.h"
#include "support/motion.h"
#include "support/view_transform.h"

namespace {

// The view scroll slows down within this distance of its target, its speed changing at this rate.
constexpr float kScrollSlowDistance = 350.0f;
constexpr float kScrollSpeedChange = 7500.0f;

} // namespace

void CFindObject::StartHalfScroll() {
    if (viewScrollState != 0 || !record ||
        (g_PlayState.windowOpen && g_MiniGameWindows.windowGame &&
         GameOf(g_MiniGameWindows.windowGame) == this))
        return;
    scrollTarget = qelVector(g_viewTransform.offsetX == 0.0f ? record->back_width * 0.5f : 0.0f, 0.0f);
    scrollSpeed = g_GameParams.scroll_int_coeff;
    viewScrollState = 1;
}

void CFindObject::UpdateViewScroll(float dt) {
    if (viewScrollState != 1)
        return;
    qelVector offset(g_viewTransform.offsetX, g_viewTransform.offsetY);
    const qelVector left = scrollTarget - offset;
    if (left.x * left.x + left.y * left.y < kScrollSlowDistance * kScrollSlowDistance)
        MoveValueTowards(scrollSpeed, 0.25f * g_GameParams.scroll_int_coeff, kScrollSpeedChange, &dt);
    const bool moving = MovePointTowards(&offset, &scrollTarget, scrollSpeed / 1000.0f);
    g_viewTransform.offsetX = offset.x;
    g_viewTransform.offsetY = offset.y;
    if (!moving)
        viewScrollState = 0;
}
