// A running scripted movie: layers of sprites, animations, particle effects and videos over a scene,
// with their timing, actions, click-to-continue rule and effects on the game.
#pragma once

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_vector.h"
#include "media/avi_object.h"
#include "schemas/effects.h"

#include <memory>
#include <string>
#include <vector>

class qelSprite;
class CVarlinMovie;

// State events a movie fires.
constexpr int kMovieEventBegin = 0; // "BEGIN_MOVIE"
constexpr int kMovieEventEnd = 1;   // "END_MOVIE"

// The exclusive movie: while it plays, other movies neither advance nor draw (null when none).
extern CVarlinMovie* g_exclusiveMovie;
// Set while a playing movie asks the game controller not to draw its close widgets.
extern bool g_hideMovieCloseButtons;

// A timed action of a layer at run time.
struct TVarlinMovieAction {
    bool started = false;
    bool done = false;
    float on_time = 0.0f;
    float waited = 0.0f;
    std::string type;
    float coeff = 0.0f;
    float elapsed = 0.0f;
    // Values when the action started.
    qelVector startPosition;
    qelVector startFxPosition;
    qelVector startAnimPosition;
    float startRotation = 0.0f;
    float startScale = 1.0f;
    // Targets.
    qelVector targetPosition;
    qelVector targetFxPosition;
    qelVector targetAnimPosition;
    float targetRotation = 0.0f;
    float targetScale = 0.0f;
};

// A layer of a movie at run time.
struct TVarlinMovieLayer {
    TVarlinMovieLayer();
    ~TVarlinMovieLayer();
    TVarlinMovieLayer(TVarlinMovieLayer&&) noexcept;

    std::unique_ptr<qelSprite> sprite;
    qelVector position;
    std::string particleName;
    int particle = -1;
    qelVector fxPosition;
    std::string animationName;
    int animation = -1;
    qelVector animPosition;
    float rotation = 0.0f;
    float scale = 1.0f;
    float enable_time = 0.0f;
    float waited = 0.0f;
    float life_time = 0.0f;
    float alive = 0.0f;
    bool enabled = false;
    bool disabled = false;
    bool hot_spot = false;
    bool hot_spot_full = false;
    bool anim_loop = false;
    bool loop = false;
    float alpha = 0.0f;
    float max_alpha = 255.0f;
    float alpha_enable_coeff = 100.0f;
    float alpha_disable_coeff = 100.0f;
    qelVector initialPosition;
    qelVector initialFxPosition;
    qelVector initialAnimPosition;
    TSoundDesc sound;
    bool soundStarted = false;
    std::unique_ptr<CAVIObject> video;
    std::string videoName;
    std::unique_ptr<qelSprite> maskSprite;
    ColorKey colorKey;
    int parent = 0;
    int child = 0;
    int child_second = 0;
    std::vector<TVarlinMovieAction> actions;
};

class CVarlinMovie {
public:
    // Flag bit: start again from the beginning when finished.
    static constexpr int kFlagRestart = 1;

    explicit CVarlinMovie(TVarlinMovie* declaration = nullptr);
    // Releases the layers and undoes the movie's effects on the game; fires "END_MOVIE".
    ~CVarlinMovie();
    CVarlinMovie(const CVarlinMovie&) = delete;
    CVarlinMovie& operator=(const CVarlinMovie&) = delete;

    void SetFlags(int bits) { flags_ |= bits; }
    // Starts from the beginning; with rebuild the layers are made again from the declaration.
    void Start(bool rebuild);
    // Advances the movie by dt seconds with the timing model the game parameters choose.
    void Update(float dt);
    void UpdateByDuration(float dt);
    void UpdateBySpeed(float dt);
    // Draws the visible layers, shifted by the offset and scaled by the scale when given.
    void Render(const qelVector* offset = nullptr, const float* scale = nullptr);
    // Ends the layer that waits for a click and moves the movie on to what follows it.
    bool ClickToContinue();
    // Makes the animations and opens the videos of the layers that have none yet.
    void CreateLayerAnimations();
    // Frees every layer's sprites, sound, effect, animation and video, and empties the layer list.
    void ReleaseLayers();

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    int GetUseCount() const { return useCount_; }
    void SetUseCount(int count) { useCount_ = count; }
    bool IsFinished() const { return finished_; }
    float GetClock() const { return static_cast<float>(clock_); }
    float GetLifeTime() const { return lifeTime_; }
    float GetAlpha() const { return alpha_; }
    int GetFlags() const { return flags_; }
    void SetAlphaCap(int cap) { alphaCap_ = cap; }
    int GetAlphaCap() const { return alphaCap_; }
    const TVarlinMovie* GetDeclaration() const { return declaration_; }
    std::vector<TVarlinMovieLayer>& Layers() { return layers_; }
    const TVarlinMovieLayer* GetClickedLayer() const { return clickedLayer_; }

private:
    void BuildLayer(const TLayerMovie& source);
    void StepActionsByDuration(TVarlinMovieLayer& layer, float d);
    void StepActionsBySpeed(TVarlinMovieLayer& layer, float dt);
    void ResetLayerForLoop(TVarlinMovieLayer& layer);
    void OpenLayerVideo(TVarlinMovieLayer& layer, const ColorKey* colorKey);
    std::unique_ptr<qelSprite> MakeSprite(const std::string& image);
    void FreeSprite(std::unique_ptr<qelSprite>& sprite);

    EngineRef engine_;
    std::string name_;
    int useCount_ = 1;
    TVarlinMovie* declaration_ = nullptr;
    std::vector<TVarlinMovieLayer> layers_;
    int flags_ = 0;
    bool finished_ = false;
    float lifeTime_ = 0.0f;
    // Seconds played, summed in double so that an hour of frame steps does not drift.
    double clock_ = 0.0;
    float alpha_ = 255.0f;
    int alphaCap_ = 255;
    bool fastStop_ = false;
    bool hideButtonClose_ = false;
    bool firstUpdateDone_ = false;
    bool toolbarLocked_ = false;
    bool musicReduced_ = false;
    unsigned savedMusicVolume_ = 0;
    TVarlinMovieLayer* clickedLayer_ = nullptr;
};
