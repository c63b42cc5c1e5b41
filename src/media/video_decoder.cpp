// Video decoding by time into engine textures through the engine's pixel upload.
#include "media/video_decoder.h"

CVideoDecoder* CVideoDecoder::Create(const std::string& path, Qel* engine) {
    auto* decoder = new CVideoDecoder(engine);
    if (!decoder->Open(path)) {
        delete decoder;
        return nullptr;
    }
    return decoder;
}

void CVideoDecoder::Upload(const uint32_t* pixels, HTEXTURE* uploadTexture, HTEXTURE* alphaTexture) {
    if (!engine_ || !uploadTexture)
        return;
    int w = FrameWidth(), h = FrameHeight();
    // An alpha source smaller than the frame cannot give every pixel its alpha: it is not used.
    if (alphaTexture && (!*alphaTexture || engine_->Texture_GetWidth(alphaTexture, false) < w ||
                         engine_->Texture_GetHeight(alphaTexture, false) < h))
        alphaTexture = nullptr;
    engine_->Texture_FillFromPixels(w, h, pixels, uploadTexture, alphaTexture);
}

int CVideoDecoder::DecodeAt(float timeMs, HTEXTURE* uploadTexture, HTEXTURE* alphaTexture) {
    return stream_.DecodeAt(timeMs,
                            [&](const uint32_t* pixels) { Upload(pixels, uploadTexture, alphaTexture); });
}
