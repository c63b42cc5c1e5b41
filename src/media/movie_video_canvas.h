// The drawing device the video plug-in module plays through: pictures are engine textures drawn over the
// whole screen, timed by the engine's frame timer.
#pragma once

#include "engine/qel.h"
#include "modules/video/video_interface.h"

class CEngineVideoCanvas final : public IVideoCanvas {
public:
    // The engine must outlive the canvas.
    explicit CEngineVideoCanvas(Qel* engine) : engine_(engine) {}

    void* CreatePicture(int width, int height) override;
    void UpdatePicture(void* picture, const uint32_t* pixels) override;
    void DrawPicture(void* picture) override;
    void FreePicture(void* picture) override;
    float FrameSeconds() override;

private:
    Qel* engine_;
};
