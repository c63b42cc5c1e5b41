// Video decoding by time into engine textures: each picture is converted straight into the locked upload
// texture, so it is written once and uploaded once.
#include "media/video_decoder.h"

#include <atomic>

namespace {

std::atomic<Qel*> g_videoLogEngine{nullptr};
std::atomic<bool> g_videoLogInfo{false};

void WriteVideoMessage(VideoLogLevel level, const char* line) {
    Qel* engine = g_videoLogEngine.load();
    if (!engine)
        return;
    switch (level) {
    case VideoLogLevel::Error:
        engine->System_WriteLog("Video error: %s", line);
        break;
    case VideoLogLevel::Warning:
        engine->System_WriteLog("Video warning: %s", line);
        break;
    case VideoLogLevel::Info:
        if (g_videoLogInfo.load())
            engine->System_WriteLog("Video: %s", line);
        break;
    }
}

} // namespace

void RouteVideoMessagesToLog(Qel* engine, bool withInfo) {
    g_videoLogInfo.store(withInfo);
    g_videoLogEngine.store(engine);
    SetVideoLogSink(engine ? &WriteVideoMessage : nullptr);
}

CVideoDecoder* CVideoDecoder::Create(const std::string& path, Qel* engine) {
    auto* decoder = new CVideoDecoder(engine);
    if (!decoder->Open(path)) {
        delete decoder;
        return nullptr;
    }
    return decoder;
}

void CVideoDecoder::Upload(CVideoStream& stream, HTEXTURE* uploadTexture, HTEXTURE* alphaTexture) {
    if (!engine_ || !uploadTexture || !*uploadTexture)
        return;
    int w = FrameWidth(), h = FrameHeight();
    // An alpha source smaller than the frame cannot give every pixel its alpha: it is not used.
    if (alphaTexture && (!*alphaTexture || engine_->Texture_GetWidth(alphaTexture, false) < w ||
                         engine_->Texture_GetHeight(alphaTexture, false) < h))
        alphaTexture = nullptr;
    int pitch = engine_->Texture_GetWidth(uploadTexture, false);
    if (pitch < w || engine_->Texture_GetHeight(uploadTexture, false) < h) {
        // A texture smaller than the frame takes the part of the picture that fits in it.
        pixels_.resize(static_cast<size_t>(w) * h);
        if (stream.ConvertTo(pixels_.data(), w))
            engine_->Texture_FillFromPixels(w, h, pixels_.data(), uploadTexture, alphaTexture);
        return;
    }
    const uint32_t* alpha = alphaTexture ? engine_->Texture_Lock(*alphaTexture, true, 0, 0, 0, 0) : nullptr;
    uint32_t* dest = engine_->Texture_Lock(*uploadTexture, false, 0, 0, 0, 0);
    if (dest && stream.ConvertTo(dest, pitch) && alpha) {
        // The colour stays as converted; each pixel's alpha is byte 2 of the alpha source's pixel.
        int alphaPitch = engine_->Texture_GetWidth(alphaTexture, false);
        for (int y = 0; y < h; ++y) {
            uint32_t* out = dest + static_cast<size_t>(y) * pitch;
            const uint32_t* in = alpha + static_cast<size_t>(y) * alphaPitch;
            for (int x = 0; x < w; ++x)
                out[x] = (in[x] & 0x00FF0000u) << 8 | (out[x] & 0x00FFFFFFu);
        }
    }
    if (dest)
        engine_->Texture_Unlock(*uploadTexture);
    if (alpha)
        engine_->Texture_Unlock(*alphaTexture);
}

int CVideoDecoder::DecodeAt(double timeMs, HTEXTURE* uploadTexture, HTEXTURE* alphaTexture,
                            const std::function<void()>& makeTextures) {
    return stream_.DecodeInto(timeMs, [&](CVideoStream& stream) {
        if (makeTextures && uploadTexture && !*uploadTexture)
            makeTextures();
        Upload(stream, uploadTexture, alphaTexture);
    });
}
