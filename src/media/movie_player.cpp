// A running scripted movie: building its layers, starting, drawing, click-to-continue and release.
#include "media/movie_player.h"

#include "engine/qel_sprite.h"
#include "media/game_services.h"
#include "media/movie_draw.h"
#include "media/movie_layer_media.h"
#include "platform/data_paths.h"

#include <algorithm>

// Turns a movie declaration into run-time layers, rewinds them, draws them and frees them again.
// Start fills the layer list from the declaration and resets every timer; the update functions
// then advance clocks, alphas and positions, and Render only shows what they left behind, starting
// emitters and animations on first use. ClickToContinue skips ahead by rewriting those same
// timers. The two globals are shared by all movies: one lets a single movie hold back the others,
// and the other is raised during updates and lowered when a movie is destroyed.
CVarlinMovie* g_exclusiveMovie = nullptr;
bool g_hideMovieCloseButtons = false;

// These members are defined here because the header only forward-declares qelSprite, and a
// unique_ptr needs the complete type to destroy it. The constructor makes the video object, so the
// rest of the class uses layer.video without a null check.
TVarlinMovieLayer::TVarlinMovieLayer() : video(std::make_unique<CAVIObject>()) {}
TVarlinMovieLayer::~TVarlinMovieLayer() = default;
TVarlinMovieLayer::TVarlinMovieLayer(TVarlinMovieLayer&&) noexcept = default;

// Keeps the bare pointer, so the declaration must outlive the movie. With null, Start returns
// without doing anything.
CVarlinMovie::CVarlinMovie(TVarlinMovie* declaration) : declaration_(declaration) {}

CVarlinMovie::~CVarlinMovie() {
    ReleaseLayers();
    // Cleared even if another movie raised it; such a movie raises it again in its next
    // UpdateByDuration.
    g_hideMovieCloseButtons = false;
    IGameServices* game = GetGameServices();
    // The toolbar and the music volume are restored only if this movie changed them, as its first
    // update recorded.
    if (toolbarLocked_ && game)
        game->LockToolbar(false);
    unsigned volume = 0;
    if (musicReduced_ && game && game->GetMusicVolume(&volume))
        game->SetMusicVolume(savedMusicVolume_);
    if (g_exclusiveMovie == this)
        g_exclusiveMovie = nullptr;
    if (game)
        game->FireStateEvent(kMovieEventEnd, name_, std::string());
    // Must come after ReleaseLayers, which needs the engine to release the textures.
    engine_.Reset();
}

// Returns null without an engine, for a refused path or when the texture does not open. The layer
// is still built then, and Render skips just its sprite.
std::unique_ptr<qelSprite> CVarlinMovie::MakeSprite(const std::string& image) {
    if (!engine_ || !platform::IsDataPath(image))
        return nullptr;
    HTEXTURE texture = engine_->Texture_Open(image.c_str(), 0, false);
    if (!texture)
        return nullptr;
    float w = static_cast<float>(engine_->Texture_GetWidth(&texture, false));
    float h = static_cast<float>(engine_->Texture_GetHeight(&texture, false));
    return std::make_unique<qelSprite>(texture, 0.0f, 0.0f, w, h);
}

// Releases the texture while the sprite still holds its handle, then drops the sprite. An empty
// pointer is accepted, so layers without a sprite or mask need no check.
void CVarlinMovie::FreeSprite(std::unique_ptr<qelSprite>& sprite) {
    if (!sprite)
        return;
    if (engine_ && sprite->quad.tex)
        engine_->Texture_Release(sprite->quad.tex);
    sprite.reset();
}

void CVarlinMovie::BuildLayer(const TLayerMovie& source) {
    TVarlinMovieLayer layer;
    layer.sprite = MakeSprite(source.resource);
    layer.position = source.create_position;
    layer.particleName = source.particle;
    layer.fxPosition = source.create_fx_position;
    layer.animationName = source.animation;
    layer.animPosition = source.create_anim_position;
    layer.enable_time = source.enable_time;
    layer.life_time = source.life_time;
    layer.hot_spot = source.hot_spot;
    layer.hot_spot_full = source.hot_spot_full;
    layer.anim_loop = source.anim_loop;
    layer.loop = source.loop;
    layer.max_alpha = source.max_alpha;
    layer.alpha_enable_coeff = source.alpha_enable_coeff;
    layer.alpha_disable_coeff = source.alpha_disable_coeff;
    layer.initialPosition = source.create_position;
    layer.initialFxPosition = source.create_fx_position;
    layer.initialAnimPosition = source.create_anim_position;
    layer.sound = source.sound;
    layer.videoName = source.movie_avi;
    if (!source.movie_sprite_mask.empty())
        layer.maskSprite = MakeSprite(source.movie_sprite_mask);
    layer.colorKey = source.color_key;
    layer.parent = source.parent;
    layer.child = source.child;
    layer.child_second = source.child_second;
    for (const TAffineBehavior& behavior : source.affine_behavior) {
        TVarlinMovieAction action;
        action.on_time = behavior.on_time;
        action.type = behavior.type;
        action.coeff = behavior.coeff;
        action.targetPosition = behavior.move_position;
        // Only the layer's own target is declared, so the effect and animation targets keep their
        // starting distance from it. With the layer created at x 100, the effect at 120 and a move
        // to 300, the effect goes to 300 - 100 + 120 = 320.
        action.targetFxPosition = behavior.move_position - source.create_position + source.create_fx_position;
        action.targetAnimPosition =
            behavior.move_position - source.create_position + source.create_anim_position;
        action.targetRotation = behavior.rotation;
        action.targetScale = behavior.scale;
        layer.actions.push_back(action);
    }
    layers_.push_back(std::move(layer));
}

// The first call needs rebuild, since only that branch creates layers and copies the life time.
// Start(false) rewinds the existing layers and keeps their sprites and videos.
void CVarlinMovie::Start(bool rebuild) {
    if (!declaration_)
        return;
    alpha_ = 255.0f;
    finished_ = false;
    // Written back into the declaration itself. The limit keeps the unsigned subtraction in
    // UpdateByDuration from wrapping below zero.
    if (declaration_->volume_back_music_reduce > 99)
        declaration_->volume_back_music_reduce = 99;
    if (rebuild) {
        ReleaseLayers();
        lifeTime_ = declaration_->life_time;
        fastStop_ = declaration_->fast_stop;
        hideButtonClose_ = declaration_->hide_button_close;
        layers_.reserve(declaration_->Layers.size());
        for (const TLayerMovie& source : declaration_->Layers)
            BuildLayer(source);
    }
    for (TVarlinMovieLayer& layer : layers_) {
        layer.waited = 0.0f;
        layer.alive = 0.0f;
        layer.enabled = false;
        layer.disabled = false;
        layer.alpha = 0.0f;
        layer.position = layer.initialPosition;
        layer.rotation = 0.0f;
        layer.scale = 1.0f;
        movie_media::RewindAnimation(layer.animation);
        for (TVarlinMovieAction& action : layer.actions) {
            action.started = false;
            action.done = false;
            action.waited = 0.0f;
            action.elapsed = 0.0f;
        }
    }
    clock_ = 0.0f;
}

void CVarlinMovie::Render(const qelVector* offset, const float* scaleArg) {
    if (finished_ || (g_exclusiveMovie && g_exclusiveMovie != this))
        return;
    for (TVarlinMovieLayer& layer : layers_) {
        // A disabled layer is still drawn until its alpha has faded to zero.
        if (!layer.enabled || (layer.disabled && layer.alpha <= 0.0f))
            continue;
        if (layer.sprite) {
            if (layer.hot_spot) {
                layer.sprite->hotX = layer.sprite->width * 0.5f;
                layer.sprite->hotY = layer.sprite->height * 0.5f;
            }
            // Tested second, so the far corner wins over the centre when both flags are set.
            if (layer.hot_spot_full) {
                layer.sprite->hotX = layer.sprite->width;
                layer.sprite->hotY = layer.sprite->height;
            }
        }
        // A handle of -1 means not started yet, so the emitter is created on the layer's first
        // visible frame.
        if (!layer.particleName.empty() && layer.particle == -1)
            layer.particle = movie_media::StartEmitter(layer.particleName, layer.fxPosition);
        if (!layer.animationName.empty() && layer.animation == -1) {
            layer.animation = movie_media::StartAnimation(layer.animationName, layer.anim_loop);
            movie_media::UpdateAnimation(layer.animation, engine_ ? engine_->Timer_GetDelta(0) : 0.0f);
        }
        // The lowest of movie fade, layer fade and cap wins. With 255, 120 and 200 the alpha is
        // 120, or 0x78, and the colour becomes 0x78FFFFFF.
        float a = std::max(0.0f, std::min({alpha_, layer.alpha, static_cast<float>(alphaCap_)}));
        int alpha = static_cast<int>(a);
        uint32_t color = static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;
        // Works on copies, as adding the offset to the layer itself would shift it further on
        // every frame.
        qelVector position = layer.position, fx = layer.fxPosition, anim = layer.animPosition;
        if (offset) {
            position = position + *offset;
            fx = fx + *offset;
            anim = anim + *offset;
        }
        float s = layer.scale * (scaleArg ? *scaleArg : 1.0f);
        if (layer.sprite)
            DrawMovieSprite(layer.sprite.get(), position.x, position.y, layer.rotation, s, color);
        movie_media::RenderAnimation(layer.animation, anim.x * s, anim.y * s, layer.rotation, s, alpha);
        layer.video->SetPosition(anim.x, anim.y);
        layer.video->Render(alpha);
        movie_media::RenderEmitter(layer.particle, qelVector(fx.x * s, fx.y * s), s, alpha);
    }
}

// Returns true when it ended a waiting layer or when one is still to come, and false for a
// repeated click on the same layer or when the movie is sent to its end. A layer waits for a click
// if its parent is not zero.
bool CVarlinMovie::ClickToContinue() {
    TVarlinMovieLayer* waiting = nullptr;
    for (TVarlinMovieLayer& layer : layers_) {
        if (layer.enabled && !layer.disabled && layer.parent != 0) {
            waiting = &layer;
            break;
        }
    }
    if (waiting) {
        if (waiting == clickedLayer_)
            return false;
        clickedLayer_ = waiting;
        movie_media::StopSound(waiting->sound);
        waiting->alive = waiting->life_time;
        // Moves the clock to the moment the layer would have ended by itself: enabled at 2 with a
        // life of 5 gives 7.
        clock_ = waiting->enable_time + waiting->life_time;
        for (TVarlinMovieLayer& layer : layers_) {
            int link = layer.child_second != 0 ? layer.child_second : layer.child;
            if (link == waiting->parent) {
                layer.alive = layer.life_time;
                movie_media::StopSound(layer.sound);
            }
            // Brings each layer in line with the new clock. At 7, an enabled layer with
            // enable_time 3 gets alive 4, while one not yet enabled gets waited 7 and starts in
            // the next update if its enable_time is no later.
            if (layer.enabled)
                layer.alive = static_cast<float>(clock_) - layer.enable_time;
            else
                layer.waited = static_cast<float>(clock_);
        }
        return true;
    }
    // A click layer has not appeared yet, so the movie plays on and the clock stays as it is.
    for (const TVarlinMovieLayer& layer : layers_)
        if (layer.parent != 0 && !layer.enabled)
            return true;
    // Nothing is left to click, so the next clock check begins the ending.
    clock_ = lifeTime_;
    return false;
}

void CVarlinMovie::OpenLayerVideo(TVarlinMovieLayer& layer, const ColorKey* colorKey) {
    if (layer.videoName.empty())
        return;
    layer.video->Open(layer.videoName.c_str(), colorKey);
}

// Skips layers that already have an animation handle or a playing video, so repeated calls do not
// start those twice.
void CVarlinMovie::CreateLayerAnimations() {
    for (TVarlinMovieLayer& layer : layers_) {
        if (!layer.animationName.empty() && layer.animation == -1)
            layer.animation = movie_media::StartAnimation(layer.animationName, layer.anim_loop);
        if (!layer.videoName.empty() && !layer.video->IsPlaying())
            OpenLayerVideo(layer, &layer.colorKey);
    }
}

// Emitters and animations are plain integer handles that the layer's destructor does not release,
// so the list must not be cleared without this loop.
void CVarlinMovie::ReleaseLayers() {
    for (TVarlinMovieLayer& layer : layers_) {
        FreeSprite(layer.sprite);
        FreeSprite(layer.maskSprite);
        movie_media::StopSound(layer.sound);
        movie_media::DestroyEmitter(layer.particle);
        movie_media::DeleteAnimation(layer.animation);
        layer.video->Close();
    }
    layers_.clear();
    // It points into layers_ and would dangle after the clear.
    clickedLayer_ = nullptr;
}
