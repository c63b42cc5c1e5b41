// The video plug-in's movie player: the game's video stream, timed by the caller's frame time.
#include "modules/video/video_module.h"

CVideoModule::~CVideoModule() {
    // The caller's canvas may be gone when the module is unloaded at exit: only the stream is freed here.
    stream_.reset();
}

void CVideoModule::CloseMovie() {
    stream_.reset();
    if (canvas_ && picture_)
        canvas_->FreePicture(picture_);
    picture_ = nullptr;
}

bool CVideoModule::Open(void* device, void*, const char* fileName) {
    CloseMovie();
    canvas_ = static_cast<IVideoCanvas*>(device);
    clock_.Reset();
    finished_ = true;
    std::string real;
    if (!canvas_ || !fileName || !ResolveVideoPath(fileName, &real))
        return false;
    auto stream = std::make_unique<CVideoStream>();
    if (!stream->Open(real))
        return false;
    stream_ = std::move(stream);
    finished_ = false;
    // The picture is made when the first one has decoded: a file that only declares a size makes nothing.
    Advance(0.0f);
    if (!picture_) {
        CloseMovie();
        finished_ = true;
        return false;
    }
    return true;
}

void CVideoModule::Advance(float dt) {
    if (!stream_ || finished_)
        return;
    clock_.Advance(dt);
    // Pictures passed while catching up are skipped; the last one due is shown.
    const uint32_t* shown = nullptr;
    int result = stream_->DecodeAt(clock_.Ms(), [&](const uint32_t* pixels) { shown = pixels; });
    if (result == CVideoStream::kNewFrame && shown) {
        if (!picture_)
            picture_ = canvas_->CreatePicture(stream_->FrameWidth(), stream_->FrameHeight());
        if (picture_)
            canvas_->UpdatePicture(picture_, shown);
    } else if (result == CVideoStream::kEndOfStream) {
        finished_ = true;
    }
}

void CVideoModule::Frame() {
    if (!canvas_)
        return;
    Advance(canvas_->FrameSeconds());
    if (picture_)
        canvas_->DrawPicture(picture_);
}

void CVideoModule::ReleaseDevice() {
    CloseMovie();
}

bool CVideoModule::IsFinished() {
    return finished_;
}

void CVideoModule::RestorePosition(intptr_t position) {
    if (!stream_ || position <= 0)
        return;
    Advance(static_cast<float>(position) / 1000.0f);
}

intptr_t CVideoModule::GetPosition() {
    return static_cast<intptr_t>(clock_.Ms());
}
