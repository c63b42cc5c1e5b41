// The next-location scene.
#include "scenes/next_location_scene.h"

#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/scene_manager.h"
#include "support/motion.h"
#include "world/world_object_manager.h"

// Init does the changeover at once, skipping the progress reset when no profile is current; Update
// runs the blend and counts waitTimer from 0 to 1.
bool CNextLocationScene::Init(const char*) {
    waitTimer = 0.0f;
    g_worldObjectManager.UnloadObjectDescs();
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        profile->progress.ResetForNextLocation();
    ClearAlpha();
    CBlackBlender::Start(true, false, false, nullptr);
    return true;
}

void CNextLocationScene::Update(float dt, TFrameInput& /*input*/) {
    CBlackBlender::Update(dt);
    // False means the timer has arrived; the pending change then keeps the manager from updating
    // this scene again.
    if (!MoveValueTowards(waitTimer, 1.0f, 1.0f, &dt))
        g_SceneManager.ChangeScene(SCENE_ADVENTURE, false);
}

void CNextLocationScene::RenderMiddle() {
    CBlackBlender::Render();
}
