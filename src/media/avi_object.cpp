// Movie objects: decoding a video and its alpha companion into engine textures as the clock passes.
#include "media/avi_object.h"

#include "engine/qel_sprite.h"
#include "media/movie_draw.h"
#include "media/video_decoder.h"

#include <algorithm>
#include <vector>

// Open picks the decoders, and Update then drives everything: it moves the clock, decodes alpha
// before picture, and copies each new picture from the upload texture to the frame texture that
// the sprite draws. Textures are made late, from inside the decode call. An object joins this list
// once it has a frame texture and leaves on Close or destruction. Device loss frees the textures
// but keeps the sprite and the listing, so the restore can rebuild them through Update.
std::list<CRenderConditionListener*> g_renderConditionList;

namespace {

void NotifyListed(void (CRenderConditionListener::*hook)()) {
    // The hooks run over a copy because a listener may erase itself from the list during its call.
    // The second lookup compares pointers only, so one that left, perhaps destroyed, is not
    // dereferenced.
    const std::vector<CRenderConditionListener*> listed(g_renderConditionList.begin(),
                                                        g_renderConditionList.end());
    for (CRenderConditionListener* listener : listed)
        if (std::find(g_renderConditionList.begin(), g_renderConditionList.end(), listener) !=
            g_renderConditionList.end())
            (listener->*hook)();
}

// The companion of "folder/intro.avi" is "folder/intro_alpha.avi": "_alpha" goes before the first ".".
std::string CompanionName(const std::string& name) {
    size_t dot = name.find('.');
    // A name without a dot gives an empty string, which Open takes as no companion to look for.
    if (dot == std::string::npos)
        return std::string();
    return name.substr(0, dot) + "_alpha" + name.substr(dot);
}

} // namespace

void NotifyDeviceLost() {
    NotifyListed(&CRenderConditionListener::OnDeviceLost);
}

void NotifyDeviceRestored() {
    NotifyListed(&CRenderConditionListener::OnDeviceRestored);
}

CAVIObject::CAVIObject() = default;

CAVIObject::~CAVIObject() {
    decoder_.reset();
    alphaDecoder_.reset();
    FreeTextures();
    Unlist();
    // The engine reference goes last, since FreeTextures releases through it.
    engine_.Reset();
}

Qel* CAVIObject::Engine() {
    if (!engine_)
        engine_ = EngineRef();
    return engine_.Get();
}

void CAVIObject::Unlist() {
    if (!listed_)
        return;
    auto it = std::find(g_renderConditionList.begin(), g_renderConditionList.end(), this);
    if (it != g_renderConditionList.end())
        g_renderConditionList.erase(it);
    listed_ = false;
}

void CAVIObject::FreeTextures() {
    // Returning here keeps an object that holds no textures from acquiring an engine reference
    // just to free nothing.
    if (!frameTexture_ && !uploadTexture_ && !alphaTexture_)
        return;
    Qel* engine = Engine();
    for (HTEXTURE* texture : {&frameTexture_, &uploadTexture_, &alphaTexture_}) {
        if (*texture && engine)
            engine->Texture_Release(*texture);
        *texture = nullptr;
    }
}

void CAVIObject::ReleaseTextures() {
    if (!frameTexture_)
        return;
    // The sprite and pictureSeen_ survive, unlike in Close: they let the next Update remake the
    // textures and point the same sprite at them.
    FreeTextures();
    if (sprite_)
        sprite_->SetTexture(nullptr);
}

void CAVIObject::RestoreTextures() {
    Update(0.01f);
}

bool CAVIObject::Open(const char* path, const ColorKey* colorKey) {
    if (opened_)
        return true;
    OpenWide(nullptr, colorKey);
    std::string name = path ? path : "";
    Qel* engine = Engine();
    std::string real;
    if (engine && ResolveVideoPath(name, &real))
        decoder_.reset(CVideoDecoder::Create(real, engine));
    if (!decoder_) {
        if (engine)
            engine->System_WriteLog("Can't open video: %s", name.c_str());
        return false;
    }
    std::string companion = CompanionName(name);
    if (!companion.empty() && ResolveVideoPath(companion, &real)) {
        // The engine is non-null from here on, as a decoder is only created with one.
        alphaDecoder_.reset(CVideoDecoder::Create(real, engine));
        // Every video pixel takes one companion pixel: a smaller companion cannot cover the frame.
        if (alphaDecoder_ && (alphaDecoder_->FrameWidth() < decoder_->FrameWidth() ||
                              alphaDecoder_->FrameHeight() < decoder_->FrameHeight())) {
            engine->System_WriteLog("Video alpha smaller than its picture, played without it: %s",
                                    companion.c_str());
            // A 320x240 companion to a 640x480 video is dropped here, and the video plays on
            // without it.
            alphaDecoder_.reset();
        }
        hasAlphaCompanion_ = alphaDecoder_ != nullptr;
    }
    Update(0.0f);
    Update(0.0f);
    return true;
}

bool CAVIObject::OpenWide(const wchar_t*, const ColorKey*) {
    opened_ = true;
    return true;
}

void CAVIObject::MakeTextures(Qel* engine) {
    pictureSeen_ = true;
    int w = decoder_->FrameWidth(), h = decoder_->FrameHeight();
    // Each texture is made only if missing, so this serves both the first picture and the remake
    // after a device reset.
    if (!frameTexture_)
        frameTexture_ = engine->Texture_Create(w, h, 2);
    if (!uploadTexture_)
        uploadTexture_ = engine->Texture_Create(w, h, 1);
    if (alphaDecoder_ && !alphaTexture_)
        alphaTexture_ = engine->Texture_Create(alphaDecoder_->FrameWidth(), alphaDecoder_->FrameHeight(), 1);
    // The flag keeps a remake from listing the object twice.
    if (frameTexture_ && !listed_) {
        g_renderConditionList.push_back(this);
        listed_ = true;
    }
    if (sprite_) {
        sprite_->SetTexture(frameTexture_);
    } else {
        sprite_ = std::make_unique<qelSprite>(frameTexture_, 0.0f, 0.0f, static_cast<float>(w),
                                              static_cast<float>(h));
        // Only the first picture restarts the clock; a remake takes the branch above and keeps the
        // playing time.
        clock_.Reset();
    }
}

void CAVIObject::Update(float dt) {
    clock_.Advance(dt);
    if (!decoder_)
        return;
    Qel* engine = Engine();
    if (!engine)
        return;
    // After a device loss the textures must exist before decoding; before any picture has decoded,
    // the callback below makes them instead.
    if (!frameTexture_ && pictureSeen_)
        MakeTextures(engine);
    if (alphaDecoder_) {
        alphaDecoder_->DecodeAt(clock_.Ms(), &alphaTexture_, nullptr, [&] {
            alphaTexture_ =
                engine->Texture_Create(alphaDecoder_->FrameWidth(), alphaDecoder_->FrameHeight(), 1);
        });
    }
    // A mask sprite takes precedence over the companion. This is chosen after the companion's
    // decode, so an alpha texture made just above is already used for this picture.
    HTEXTURE maskTexture = maskSprite_ ? maskSprite_->quad.tex : nullptr;
    HTEXTURE* alphaSource = maskSprite_ ? &maskTexture : (alphaTexture_ ? &alphaTexture_ : nullptr);
    int result = decoder_->DecodeAt(clock_.Ms(), &uploadTexture_, alphaSource, [&] { MakeTextures(engine); });
    if (result == CVideoDecoder::kNewFrame) {
        if (uploadTexture_ && frameTexture_)
            engine->Texture_CopyTo(uploadTexture_, frameTexture_);
    } else if (result == CVideoDecoder::kEndOfStream) {
        if (loop_) {
            // Clock and both decoders go back together, which keeps picture and alpha in step.
            clock_.Reset();
            decoder_->Rewind();
            if (alphaDecoder_)
                alphaDecoder_->Rewind();
        } else {
            Close();
        }
    }
}

void CAVIObject::Play() {
    // The flag is only reported by IsPlaying; Update advances the clock whether or not it is set.
    if (opened_)
        playing_ = true;
}

bool CAVIObject::IsPlaying() {
    return playing_;
}

void CAVIObject::Close() {
    playing_ = false;
    // Set before the early return, so an object that never got a frame texture still reports
    // closed.
    closed_ = true;
    if (!frameTexture_)
        return;
    FreeTextures();
    sprite_.reset();
    Unlist();
}

void CAVIObject::Render(int alpha) {
    if (!sprite_ || !frameTexture_)
        return;
    // Alpha is clamped, then placed in the top byte over white: 128 gives 0x80FFFFFF, and 300
    // draws as 255.
    uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    DrawMovieSprite(sprite_.get(), x_, y_, 0.0f, 1.0f, a << 24 | 0xFFFFFFu);
}
