// The video plug-in's movie player: one movie decoded into engine textures and drawn over the screen.
#pragma once

#include "engine/qel.h"
#include "modules/video/video_interface.h"

#include <memory>

class CVideoDecoder;

class CVideoModule final : public IVideoModule {
public:
    CVideoModule();
    ~CVideoModule();

    bool Open(void* device, qelHwnd window, const char* fileName) override;
    void Frame() override;
    void ReleaseDevice() override;
    bool IsFinished() override;
    void RestorePosition(intptr_t position) override;
    intptr_t GetPosition() override;

    // Advances the movie by dt seconds (Frame does this with the frame time).
    void Advance(float dt);
    // Draws the current picture stretched over the screen.
    void Draw();

private:
    void CloseMovie();

    Qel* engine_ = nullptr;
    std::unique_ptr<CVideoDecoder> decoder_;
    HTEXTURE frameTexture_ = nullptr;
    HTEXTURE uploadTexture_ = nullptr;
    float timeMs_ = 0.0f;
    bool finished_ = true;
};
