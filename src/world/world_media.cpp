// The world's media services over the media managers: sounds, animations, particle emitters, scripted
// movies, video objects and lights. This is what WorldMedia() answers while no other is installed.
#include "engine/qel_sprite.h"
#include "media/animation_manager.h"
#include "media/avi_object.h"
#include "media/lights.h"
#include "media/movie_manager.h"
#include "media/movie_player.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "world/world_services.h"

namespace {

class CWorldMediaManagers final : public IWorldMedia {
public:
    int PlaySound(const std::string& name, bool loop) override {
        return name.empty() ? -1 : g_SoundManager.PlaySound(name.c_str(), loop);
    }
    void StopChannel(int channel) override {
        if (channel != -1)
            g_SoundManager.StopChannel(channel);
    }
    bool IsSoundPlaying(const std::string& name) override {
        return g_SoundManager.IsSoundPlaying(name.c_str());
    }

    int CreateAnimation(const std::string& name) override {
        return name.empty() ? -1 : g_AnimationManager.CreateAnimation(name.c_str());
    }
    void DeleteAnimation(int& id) override {
        if (id != -1)
            g_AnimationManager.DeleteAnimation(&id, true);
        id = -1;
    }
    void PlayAnimation(int id, bool start, bool rewind, bool hold) override {
        if (id != -1)
            g_AnimationManager.PlayAnimation(id, start, rewind, hold);
    }
    void SetAnimationLoop(int id, bool loop) override {
        if (id != -1)
            g_AnimationManager.SetAnimationLoop(id, loop);
    }
    bool UpdateAnimation(int id, float dt) override {
        if (id == -1)
            return false;
        g_AnimationManager.UpdateAnimation(id, dt);
        return g_AnimationManager.passEnded;
    }
    void RenderAnimation(int id, float x, float y, float rotation, float scale, int alpha) override {
        if (id == -1)
            return;
        float a = static_cast<float>(alpha);
        g_AnimationManager.RenderAnimation(id, x, y, rotation, &scale, &a);
    }

    bool FindEffectDesc(const std::string& effect) override {
        return !effect.empty() && g_particleManager.FindEffectDesc(effect.c_str()) != nullptr;
    }
    bool IsEffectAvailable(const std::string& effect) override {
        return g_particleManager.IsEffectAvailable(effect.c_str());
    }
    int GetEffectNeedLevel(const std::string& effect) override {
        return g_particleManager.GetEffectNeedLevel(effect.c_str());
    }
    bool HidesOnActiveHint(const std::string& effect) override {
        const TParticleEffectDesc* desc = g_particleManager.FindEffectDesc(effect.c_str());
        return desc && desc->hide_on_active_hint;
    }
    int CreateEmitter(const std::string& effect) override {
        return effect.empty() ? -1 : g_particleManager.CreateEmitter(effect.c_str());
    }
    void StartEmitter(int emitter) override {
        if (emitter != -1)
            g_particleManager.StartEmitter(emitter);
    }
    void StopEmitter(int emitter, bool atOnce) override {
        if (emitter != -1)
            g_particleManager.StopEmitter(emitter, atOnce);
    }
    void DestroyEmitter(int& emitter) override {
        if (emitter != -1)
            g_particleManager.DestroyEmitter(emitter);
        emitter = -1;
    }
    bool IsEmitterActive(int emitter) override {
        return emitter != -1 && g_particleManager.IsEmitterActive(emitter);
    }
    void UpdateEmitter(int emitter, float dt) override {
        if (emitter != -1)
            g_particleManager.UpdateEmitter(dt, emitter);
    }
    void MoveEmitter(int emitter, float x, float y, bool withParticles) override {
        if (emitter != -1)
            g_particleManager.SetEmitterPosition(emitter, qelVector(x, y), withParticles);
    }
    void ScaleEmitter(int emitter, float scale) override {
        if (emitter != -1)
            g_particleManager.SetEmitterScale(emitter, scale);
    }
    void RenderEmitter(int emitter, int alphaLimit) override {
        if (emitter != -1)
            g_particleManager.RenderEmitter(emitter, &alphaLimit, true);
    }

    CVarlinMovie* OpenMovie(const std::string& name) override {
        return name.empty() ? nullptr : g_VarlinMovieManager.OpenMovie(name);
    }
    void CloseMovie(CVarlinMovie*& movie) override {
        if (movie)
            g_VarlinMovieManager.CloseMovie(movie);
        movie = nullptr;
    }
    void CloseMovieByName(const std::string& name) override { g_VarlinMovieManager.CloseMovieByName(name); }
    void CreateMovieLayers(CVarlinMovie* movie) override {
        if (movie)
            movie->CreateLayerAnimations();
    }
    void UpdateMovie(CVarlinMovie* movie, float dt) override {
        if (movie)
            movie->Update(dt);
    }
    bool IsMovieEnded(CVarlinMovie* movie) override { return !movie || movie->IsFinished(); }
    void RestartMovie(CVarlinMovie* movie) override {
        if (movie)
            movie->Start(true);
    }
    void SetMovieLoop(CVarlinMovie* movie, bool loop) override {
        if (movie && loop)
            movie->SetFlags(1);
    }
    void ContinueMovie(CVarlinMovie* movie) override {
        if (movie)
            movie->ClickToContinue();
    }
    void RenderMovie(CVarlinMovie* movie, float x, float y, float scale, int alpha) override {
        if (!movie)
            return;
        qelVector offset(x, y);
        movie->SetAlphaCap(alpha);
        movie->Render(&offset, &scale);
    }

    CAVIObject* CreateVideo() override { return new CAVIObject(); }
    void DeleteVideo(CAVIObject*& video) override {
        delete video;
        video = nullptr;
    }
    bool OpenVideo(CAVIObject* video, const std::string& path) override {
        return video && video->Open(path.c_str(), nullptr);
    }
    bool IsVideoOpen(CAVIObject* video) override { return video && video->IsOpened(); }
    void PlayVideo(CAVIObject* video) override {
        if (video)
            video->Play();
    }
    void CloseVideo(CAVIObject* video) override {
        if (video)
            video->Close();
    }
    bool IsVideoPlaying(CAVIObject* video) override { return video && video->IsPlaying(); }
    void SetVideoLoop(CAVIObject* video, bool loop) override {
        if (video)
            video->SetLoop(loop);
    }
    void UpdateVideo(CAVIObject* video, float dt) override {
        if (video)
            video->Update(dt);
    }
    void PlaceVideo(CAVIObject* video, float x, float y) override {
        if (video)
            video->SetPosition(x, y);
    }
    void RenderVideo(CAVIObject* video, int alpha) override {
        if (video)
            video->Render(alpha);
    }

    TLightInstance* CreateLight(const std::string& templateName) override {
        qelVector origin;
        return templateName.empty() ? nullptr : g_lightsManager.CreateLight(templateName.c_str(), &origin);
    }
    void DeleteLight(TLightInstance*& light) override {
        if (light)
            g_lightsManager.DestroyLight(light);
        light = nullptr;
    }
    void SetLightSprite(TLightInstance* light, qelSprite* sprite) override {
        if (light)
            light->sprite = sprite;
    }
    void UpdateLight(TLightInstance* light, float dt) override {
        if (light)
            light->Update(dt);
    }
    void RenderLight(TLightInstance* light, float x, float y) override {
        if (!light)
            return;
        light->position = qelVector(x, y);
        light->Render();
    }
};

} // namespace

IWorldMedia& WorldMediaManagers() {
    static CWorldMediaManagers managers;
    return managers;
}
