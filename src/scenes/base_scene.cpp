// The scene base: resources, the animation list and the particle and movie layers.
#include "scenes/base_scene.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "media/animation_manager.h"
#include "media/movie_manager.h"
#include "media/movie_player.h"
#include "media/particle_manager.h"
#include "scenes/scene_host.h"
#include "support/data_xml.h"
#include "support/motion.h"
#include "xmlbind/binding.h"

#include <tinyxml.h>

#include <cstring>

// Gives scenes their common parts: a resource manager, a list of timed animations and movies, and
// three layers each of particles and movies. The Load methods read an XML list into a record of
// the scene and at once start what it names; Update moves it all on, and the Render methods draw
// it from back to front. Release gives the objects back to their global managers and empties the
// lists. Animations are drawn at the place of the list entry with the same index, so the list must
// stay in place while they live.
TSceneServices g_sceneServices;

namespace {

// Reads an XML file into the record if its root element has the expected name. Each failure
// returns before ReadXmlStruct, so the record then keeps what it held.
template <class T> bool ReadListFile(const char* path, const char* rootName, T& record) {
    if (!path)
        return false;
    TiXmlDocument document;
    if (!LoadXmlData(path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::strcmp(root->Value(), rootName) != 0)
        return false;
    ReadXmlStruct(*root, record);
    return true;
}

} // namespace

CBaseScene::CBaseScene() = default;
CBaseScene::~CBaseScene() = default;

// The script is required: without one no resource manager is made and the scene must not be used.
bool CBaseScene::Init(const char* resourceScript) {
    if (!resourceScript)
        return false;
    resources = std::make_unique<qelResourceManager>(resourceScript);
    return true;
}

// Entries of type 1 become animations and those of type 3 movies; other types are passed over.
// Returns false only when the file can't be read, as an entry that fails to open is skipped.
bool CBaseScene::LoadAnimationList(const char* path) {
    if (!ReadListFile(path, "Animations", animationList))
        return false;
    for (const THOObject& entry : animationList.Objects) {
        if (entry.type == 1) {
            const int id = g_AnimationManager.CreateAnimation(entry.name.c_str());
            if (id == -1)
                continue;
            // Starts in phase 0 with anim_begin on the timer, so Update first waits that long
            // before it plays the animation.
            animationInstances.push_back({id, 0, entry.anim_begin, entry.under_gui});
            g_AnimationManager.PlayAnimation(id, true, false, false);
        } else if (entry.type == 3) {
            CVarlinMovie* movie = g_VarlinMovieManager.OpenMovie(entry.name);
            if (!movie)
                continue;
            if (entry.loop)
                movie->SetFlags(1);
            listMovies.push_back(movie);
            // Pushed together with the movie, since RenderFront pairs the two lists by index.
            listMoviePositions.push_back(entry.position);
        }
    }
    return true;
}

// Starts the particles of all three layers as part of loading; no separate call is needed.
bool CBaseScene::LoadParticleList(const char* path) {
    if (!ReadListFile(path, "ParticlesScene", particleLayers))
        return false;
    g_particleManager.StartSceneParticles(particleLayers.lower_layer);
    g_particleManager.StartSceneParticles(particleLayers.middle_layer);
    g_particleManager.StartSceneParticles(particleLayers.upper_layer);
    return true;
}

bool CBaseScene::LoadMovieList(const char* path) {
    if (!ReadListFile(path, "MoviesScene", movieLayers))
        return false;
    OpenSceneMovies(movieLayers.lower_layer);
    OpenSceneMovies(movieLayers.middle_layer);
    OpenSceneMovies(movieLayers.upper_layer);
    return true;
}

// Stops the loop that is sounding, then sets a huge countdown and clears the name, so that the
// entry has no sound left to start. The particles themselves go on, but the names are lost until
// the list is loaded again.
void CBaseScene::MuteSceneParticleSounds(std::vector<TMagicParticleDescStruct>& layer) {
    for (TMagicParticleDescStruct& entry : layer) {
        entry.sound.StopLoop(false);
        entry.sound.countdown = 1000000.0f;
        entry.sound.name.clear();
    }
}

void CBaseScene::MuteAllSceneParticleSounds() {
    MuteSceneParticleSounds(particleLayers.lower_layer);
    MuteSceneParticleSounds(particleLayers.middle_layer);
    MuteSceneParticleSounds(particleLayers.upper_layer);
}

void CBaseScene::OpenSceneMovies(std::vector<TMagicParticleDescStruct>& layer) {
    // An entry whose movie can't be opened keeps a null pointer, which is why the update, render
    // and close loops test for it.
    for (TMagicParticleDescStruct& entry : layer)
        entry.movie = g_VarlinMovieManager.OpenMovie(entry.name);
}

void CBaseScene::UpdateSceneMovies(std::vector<TMagicParticleDescStruct>& layer, float dt) {
    for (TMagicParticleDescStruct& entry : layer)
        if (entry.movie)
            entry.movie->Update(dt);
}

void CBaseScene::RenderSceneMovies(std::vector<TMagicParticleDescStruct>& layer) {
    for (TMagicParticleDescStruct& entry : layer)
        if (entry.movie)
            entry.movie->Render();
}

void CBaseScene::CloseSceneMovies(std::vector<TMagicParticleDescStruct>& layer) {
    for (TMagicParticleDescStruct& entry : layer)
        if (entry.movie)
            g_VarlinMovieManager.CloseMovie(entry.movie);
    // The entries go with their movies, so a second close finds nothing to close twice.
    layer.clear();
}

// Each animation alternates between waiting (phase 0) and playing one pass (phase 1). With
// anim_begin 2 and anim_idle 5 the timer runs down from 2, one pass plays, and then the timer runs
// down from 5 before each further pass.
void CBaseScene::Update(float dt, TFrameInput& /*input*/) {
    const float zero = 0.0f;
    for (size_t i = 0; i < animationInstances.size(); ++i) {
        TSceneAnimationInstance& instance = animationInstances[i];
        if (instance.phase == 0) {
            if (!MoveValueTowards(instance.timer, zero, 1.0f))
                instance.phase = 1;
            // A waiting animation isn't advanced, not even in the update that ends its wait; it
            // plays from the next one.
            continue;
        }
        g_AnimationManager.UpdateAnimation(instance.id, dt);
        // passEnded is shared by the whole manager, so it must be read right after this instance's
        // update and before the next one's.
        if (g_AnimationManager.passEnded) {
            g_AnimationManager.RewindAnimation(instance.id);
            instance.phase = 0;
            // An instance without a list entry has no idle time and waits from 0.
            instance.timer = i < animationList.Objects.size() ? animationList.Objects[i].anim_idle : 0.0f;
        }
    }
    g_particleManager.UpdateSceneParticles(particleLayers.lower_layer, dt);
    g_particleManager.UpdateSceneParticles(particleLayers.middle_layer, dt);
    g_particleManager.UpdateSceneParticles(particleLayers.upper_layer, dt);
    UpdateSceneMovies(movieLayers.lower_layer, dt);
    UpdateSceneMovies(movieLayers.middle_layer, dt);
    UpdateSceneMovies(movieLayers.upper_layer, dt);
    for (CVarlinMovie* movie : listMovies)
        movie->Update(dt);
}

// Draws one half of the animations: RenderMiddle asks for those under the GUI, RenderFront for the
// rest. Place and rotation come from the list entry, not from the instance.
void CBaseScene::RenderAnimations(bool underGui) {
    for (size_t i = 0; i < animationInstances.size(); ++i) {
        // Instances pair with list entries by position; an instance past the list has no place to be drawn.
        if (i >= animationList.Objects.size())
            break;
        const THOObject& entry = animationList.Objects[i];
        if (entry.under_gui != underGui)
            continue;
        g_AnimationManager.RenderAnimation(animationInstances[i].id, entry.position.x, entry.position.y,
                                           entry.rotation);
    }
}

// Within the layer the order is animations, movies, then particles, so the particles lie on top.
void CBaseScene::RenderMiddle() {
    RenderAnimations(true);
    RenderSceneMovies(movieLayers.middle_layer);
    g_particleManager.RenderSceneParticles(particleLayers.middle_layer);
}

void CBaseScene::RenderBack() {
    RenderSceneMovies(movieLayers.lower_layer);
    g_particleManager.RenderSceneParticles(particleLayers.lower_layer);
}

void CBaseScene::RenderFront() {
    RenderAnimations(false);
    // The list's movies are drawn at their own positions, above the animations and below the upper
    // layer.
    for (size_t i = 0; i < listMovies.size(); ++i)
        listMovies[i]->Render(&listMoviePositions[i]);
    RenderSceneMovies(movieLayers.upper_layer);
    g_particleManager.RenderSceneParticles(particleLayers.upper_layer);
}

// Closes all that the Load methods opened. As each list is emptied after its objects are given
// back, a repeated call has none of them to free again.
void CBaseScene::Release() {
    resources.reset();
    if (g_sceneServices.gui)
        g_sceneServices.gui->DestroyCurrentLayer();
    for (TSceneAnimationInstance& instance : animationInstances)
        g_AnimationManager.DeleteAnimation(&instance.id, true);
    animationInstances.clear();
    for (CVarlinMovie* movie : listMovies)
        g_VarlinMovieManager.CloseMovie(movie);
    listMovies.clear();
    listMoviePositions.clear();
    g_particleManager.DestroySceneParticles(particleLayers.lower_layer);
    g_particleManager.DestroySceneParticles(particleLayers.middle_layer);
    g_particleManager.DestroySceneParticles(particleLayers.upper_layer);
    CloseSceneMovies(movieLayers.upper_layer);
    CloseSceneMovies(movieLayers.middle_layer);
    CloseSceneMovies(movieLayers.lower_layer);
}
