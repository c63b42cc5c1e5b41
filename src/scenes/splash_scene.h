// The start-up splash: the pictures of the branding folder, each fading in from black, standing and
// fading out, then the main menu.
#pragma once

#include "scenes/base_scene.h"

#include <string>
#include <vector>

class qelSprite;

class CSplashScene : public CBaseScene {
public:
    CSplashScene() = default;
    ~CSplashScene() override;

    bool Init(const char* resourceScript) override;
    void Update(float dt, TFrameInput& input) override;
    void RenderMiddle() override;
    void RenderFront() override;
    void Release() override;

    // The files of a branding folder named by data, as folder + "/" + name, in listing order. A folder
    // that leaves the data root (absolute, a drive, a ".." part) gives none, with a log line.
    static std::vector<std::string> BrandingFiles(const std::string& folder);

    int splashState = 0; // 0 start, 1 showing pictures, 6 leaving to the main menu
    float imageAlpha = 0.0f;
    float holdTimer = 0.0f;
    std::vector<qelSprite*> images;
    int imageIndex = 0;
    int imagePhase = 0; // 0 fading in, 2 standing, 1 fading out
};
