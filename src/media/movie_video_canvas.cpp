// The video plug-in module's drawing device over the engine.
#include "media/movie_video_canvas.h"

namespace {

// Gives the video module pictures that are engine textures, passed to it as untyped pointers to
// this struct. CreatePicture allocates one, UpdatePicture fills it at the size stored here,
// DrawPicture shows it, and FreePicture must be called once to release both texture and struct.
struct Picture {
    HTEXTURE texture = nullptr;
    int width = 0;
    int height = 0;
};

} // namespace

void* CEngineVideoCanvas::CreatePicture(int width, int height) {
    // Without an engine no picture is ever made, which is why the functions that take a picture
    // check that pointer and not the engine.
    HTEXTURE texture = engine_ ? engine_->Texture_Create(width, height, 0) : nullptr;
    if (!texture)
        return nullptr;
    return new Picture{texture, width, height};
}

void CEngineVideoCanvas::UpdatePicture(void* picture, const uint32_t* pixels) {
    auto* p = static_cast<Picture*>(picture);
    if (p && pixels)
        engine_->Texture_FillFromPixels(p->width, p->height, pixels, &p->texture, nullptr);
}

void CEngineVideoCanvas::DrawPicture(void* picture) {
    auto* p = static_cast<Picture*>(picture);
    if (!p)
        return;
    // The corners come from the screen size, so a picture of any size or shape is stretched to
    // fill the screen.
    float w = static_cast<float>(engine_->System_GetStateInt(QEL_SCREENWIDTH));
    float h = static_cast<float>(engine_->System_GetStateInt(QEL_SCREENHEIGHT));
    qelQuad quad;
    const float xs[4] = {0.0f, w, w, 0.0f};
    const float ys[4] = {0.0f, 0.0f, h, h};
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        quad.v[i] = {xs[i], ys[i], 0.5f, 0xFFFFFFFFu, us[i], vs[i]};
    quad.tex = p->texture;
    quad.blend = BLEND_DEFAULT;
    engine_->Gfx_DrawQuad(&quad);
}

void CEngineVideoCanvas::FreePicture(void* picture) {
    auto* p = static_cast<Picture*>(picture);
    if (!p)
        return;
    if (p->texture)
        engine_->Texture_Release(p->texture);
    delete p;
}

float CEngineVideoCanvas::FrameSeconds() {
    return engine_ ? engine_->Timer_GetDelta(0) : 0.0f;
}
