// The black moment between two locations: the old location's descriptions are freed, the players'
// progress moves on, and the adventure scene is asked for again.
#pragma once

#include "media/black_blender.h"
#include "scenes/base_scene.h"

class CNextLocationScene : public CBaseScene, public CBlackBlender {
public:
    bool Init(const char* resourceScript) override;
    void Update(float dt, TFrameInput& input) override;
    void RenderMiddle() override;

    float waitTimer = 0.0f;
};
