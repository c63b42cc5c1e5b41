// What the scenes ask of the GUI, the particle manager and the scripted movies. The shell installs an
// implementation of each at start-up; while one is missing the steps that need it do nothing, so the
// scenes run (and their tests run) without those subsystems.
#pragma once

#include "engine/qel_vector.h"

class CVarlinMovie;

class ISceneGui {
public:
    virtual ~ISceneGui() = default;
    // Empties the GUI event registry: every callback of every channel is dropped.
    virtual void ClearEvents() = 0;
    // Forgets the widget picked for position editing.
    virtual void ForgetEditedWidget() = 0;
    // Loads the layout file of a GUI layer (an EGuiLayer) and makes it current.
    virtual void LoadLayer(int layer) = 0;
    // Destroys the widgets of the current GUI layer.
    virtual void DestroyCurrentLayer() = 0;
    // Sets the visible and enabled flags of a top-level widget of a layer, when it exists.
    virtual void SetWidgetShown(int layer, const char* name, bool visible, bool enabled) = 0;
};

class IParticleSystems {
public:
    virtual ~IParticleSystems() = default;
    virtual int CreateEmitter(const char* name) = 0;
    virtual void StartEmitter(int id) = 0;
    virtual void SetEmitterLoopMode(int id, bool loop) = 0;
    virtual void UpdateEmitter(int id, float dt) = 0;
    virtual bool IsEmitterActive(int id) = 0;
    virtual void SetEmitterPosition(int id, const qelVector& position, bool moveParticles) = 0;
    virtual void RenderEmitter(int id) = 0;
    virtual void DestroyEmitter(int* id) = 0;
};

class IScriptedMovies {
public:
    virtual ~IScriptedMovies() = default;
    virtual CVarlinMovie* OpenMovie(const char* name) = 0;
    virtual void CloseMovie(CVarlinMovie* movie) = 0;
    virtual void UpdateMovie(CVarlinMovie* movie, float dt) = 0;
    // Draws the movie, shifted by the offset when one is given.
    virtual void RenderMovie(CVarlinMovie* movie, const qelVector* offset) = 0;
    virtual void SetMovieFlags(CVarlinMovie* movie, int flags) = 0;
};

// What the shell draws over the loading screen from the loading thread: its letterbox bars and the
// cursor at the pointer.
class ILoadingOverlay {
public:
    virtual ~ILoadingOverlay() = default;
    // On the main thread, before the loading thread starts: takes what the drawing needs.
    virtual void Prepare() = 0;
    // On the loading thread, inside its scene.
    virtual void Draw() = 0;
};

struct TSceneServices {
    ISceneGui* gui = nullptr;
    IParticleSystems* particles = nullptr;
    IScriptedMovies* movies = nullptr;
    ILoadingOverlay* loadingOverlay = nullptr;
};

// The services every scene uses; all null until the shell installs them.
extern TSceneServices g_sceneServices;
