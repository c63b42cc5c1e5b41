// The video plug-in's movie player: one movie decoded by time and drawn over the screen through the
// caller's canvas.
#pragma once

#include "modules/video/video_interface.h"
#include "modules/video/video_stream.h"

#include <memory>

class CVideoModule final : public IVideoModule {
public:
    CVideoModule() = default;
    ~CVideoModule();

    bool Open(void* device, void* window, const char* fileName) override;
    void Frame() override;
    void ReleaseDevice() override;
    bool IsFinished() override;
    void RestorePosition(intptr_t position) override;
    intptr_t GetPosition() override;

    // Advances the movie by dt seconds (Frame does this with the frame time).
    void Advance(float dt);

private:
    void CloseMovie();

    IVideoCanvas* canvas_ = nullptr;
    std::unique_ptr<CVideoStream> stream_;
    void* picture_ = nullptr;
    CVideoClock clock_;
    bool finished_ = true;
};
