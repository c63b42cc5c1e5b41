// The video plug-in's movie player: the game's video decoder, timed by the engine's frame timer.
#include "modules/video/video_module.h"

#include "media/video_decoder.h"

CVideoModule::CVideoModule() = default;

CVideoModule::~CVideoModule() {
    // The engine may be gone when the module is unloaded at exit: only the decoder is freed here.
    decoder_.reset();
}

void CVideoModule::CloseMovie() {
    decoder_.reset();
    if (engine_) {
        if (frameTexture_)
            engine_->Texture_Release(frameTexture_);
        if (uploadTexture_)
            engine_->Texture_Release(uploadTexture_);
    }
    frameTexture_ = nullptr;
    uploadTexture_ = nullptr;
}

bool CVideoModule::Open(void* device, qelHwnd, const char* fileName) {
    CloseMovie();
    engine_ = static_cast<Qel*>(device);
    timeMs_ = 0.0f;
    finished_ = true;
    std::string real;
    if (!engine_ || !fileName || !ResolveVideoPath(fileName, &real))
        return false;
    decoder_.reset(CVideoDecoder::Create(real, engine_));
    if (!decoder_)
        return false;
    int w = decoder_->FrameWidth(), h = decoder_->FrameHeight();
    frameTexture_ = engine_->Texture_Create(w, h, 2);
    uploadTexture_ = engine_->Texture_Create(w, h, 1);
    if (!frameTexture_ || !uploadTexture_) {
        CloseMovie();
        return false;
    }
    finished_ = false;
    Advance(0.0f);
    return true;
}

void CVideoModule::Advance(float dt) {
    if (!decoder_ || finished_)
        return;
    timeMs_ += dt * 1000.0f;
    int result = decoder_->DecodeAt(timeMs_, &uploadTexture_, nullptr);
    if (result == CVideoDecoder::kNewFrame)
        engine_->Texture_CopyTo(uploadTexture_, frameTexture_);
    else if (result == CVideoDecoder::kEndOfStream)
        finished_ = true;
}

void CVideoModule::Draw() {
    if (!engine_ || !frameTexture_)
        return;
    float w = static_cast<float>(engine_->System_GetStateInt(QEL_SCREENWIDTH));
    float h = static_cast<float>(engine_->System_GetStateInt(QEL_SCREENHEIGHT));
    qelQuad quad;
    const float xs[4] = {0.0f, w, w, 0.0f};
    const float ys[4] = {0.0f, 0.0f, h, h};
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        quad.v[i] = {xs[i], ys[i], 0.5f, 0xFFFFFFFFu, us[i], vs[i]};
    quad.tex = frameTexture_;
    quad.blend = BLEND_DEFAULT;
    engine_->Gfx_DrawQuad(&quad);
}

void CVideoModule::Frame() {
    if (!engine_)
        return;
    Advance(engine_->Timer_GetDelta(0));
    Draw();
}

void CVideoModule::ReleaseDevice() {
    CloseMovie();
}

bool CVideoModule::IsFinished() {
    return finished_;
}

void CVideoModule::RestorePosition(intptr_t position) {
    if (!decoder_ || position <= 0)
        return;
    // Decoding catches up to the kept time at once; the pictures on the way are written and dropped.
    Advance(static_cast<float>(position) / 1000.0f);
}

intptr_t CVideoModule::GetPosition() {
    return static_cast<intptr_t>(timeMs_);
}
