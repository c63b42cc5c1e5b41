// The base of every scene: its own resource manager, the animation list of placed animations and
// scripted movies, three particle layers and three movie layers, and the default scene operations.
#pragma once

#include "gui/frame_input.h"
#include "schemas/scene_layout.h"

#include <memory>
#include <vector>

class qelResourceManager;

struct TSceneAnimationInstance {
    int id = -1;
    int phase = 0; // 0 waiting, 1 playing
    float timer = 0.0f;
    bool under_gui = false;
};

class CBaseScene {
public:
    CBaseScene();
    // Scenes are destroyed through this base, after Release.
    virtual ~CBaseScene();
    CBaseScene(const CBaseScene&) = delete;
    CBaseScene& operator=(const CBaseScene&) = delete;

    virtual bool Init(const char* resourceScript);
    // One frame of the scene, with the frame's input record (the scene's game takes its clicks on it).
    virtual void Update(float dt, TFrameInput& input);
    virtual void RenderMiddle();
    virtual void RenderBack();
    virtual void RenderFade() {}
    virtual void RenderOverlay() {}
    virtual void RenderFront();
    virtual void RenderGame() {}
    virtual void Release();
    virtual void UpdateLoading(float) {}
    virtual void RenderLoading() {}
    virtual void OnDeviceLost() {}
    virtual void OnDeviceRestored() {}
    virtual bool HasOpenGameWindows() { return false; }
    virtual bool DimsBackgroundFully() { return false; }

    // Read a list file into the scene and create what it describes; false for a null path, a file that
    // cannot be read or another root element.
    bool LoadAnimationList(const char* path);
    bool LoadParticleList(const char* path);
    bool LoadMovieList(const char* path);

    void MuteSceneParticleSounds(std::vector<TMagicParticleDescStruct>& layer);
    void MuteAllSceneParticleSounds();
    void OpenSceneMovies(std::vector<TMagicParticleDescStruct>& layer);
    void UpdateSceneMovies(std::vector<TMagicParticleDescStruct>& layer, float dt);
    void RenderSceneMovies(std::vector<TMagicParticleDescStruct>& layer);
    void CloseSceneMovies(std::vector<TMagicParticleDescStruct>& layer);

    std::unique_ptr<qelResourceManager> resources;
    TSceneAnimations animationList;
    TSceneMagicParticles particleLayers;
    TSceneMagicParticles movieLayers;
    std::vector<TSceneAnimationInstance> animationInstances;
    std::vector<CVarlinMovie*> listMovies;
    // The place of each list movie: its entry's position.
    std::vector<qelVector> listMoviePositions;

protected:
    // Draws the animation instances whose list entry has under_gui equal to underGui.
    void RenderAnimations(bool underGui);
};
