// The scene manager.
#include "scenes/scene_manager.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "media/sound_manager.h"
#include "scenes/adventure_scenes.h"
#include "scenes/base_scene.h"
#include "scenes/scene_host.h"
#include "scenes/splash_scene.h"
#include "support/motion.h"

// Turns a scene type number into a live scene and passes the frame on to it. ChangeScene records
// the request and either makes the scene on the spot or starts a small state machine that Update
// drives; both ways end in CreateRequestedScene, which gives up the old scene before MakeScene
// builds the new one. The factories are shared by all managers, so RegisterSceneClasses has to run
// before the first change.
CSceneManager g_SceneManager;

namespace {

struct TSceneTypeDesc {
    const char* script;
    const char* animations;
    const char* particles;
    const char* movies;
};

// Indexed by scene type. Slot 0 stands for no scene, and its null strings must never reach
// MakeScene, which reads the first character of each list path.
const TSceneTypeDesc kSceneTypes[6] = {
    {nullptr, nullptr, nullptr, nullptr},
    {"Data/Scripts/Scenes/AuthorizeScene.res", "Data/Scripts/Scenes/AuthorizeAnim.xml",
     "Data/Scripts/Scenes/AuthorizeParticles.xml", "Data/Scripts/Scenes/AuthorizeMovies.xml"},
    {"Data/Scripts/Scenes/BaseGameScene.res", "", "", ""},
    {"Data/Scripts/Scenes/SplashScene.res", "", "", ""},
    {"Data/Scripts/Scenes/HidingObjectsScene.res", "Data/Scripts/Scenes/HidingAnim.xml", "", ""},
    {"Data/Scripts/Scenes/SplashScene.res", "", "", ""},
};

SceneFactory g_sceneFactories[6] = {};

bool ValidType(int type) {
    return type >= 1 && type <= 5;
}

void ForgetEditedWidget() {
    if (g_sceneServices.gui)
        g_sceneServices.gui->ForgetEditedWidget();
}

CBaseScene* MakeSplash() {
    return new CSplashScene();
}

} // namespace

void RegisterSceneClasses() {
    CSceneManager::RegisterSceneType(SCENE_SPLASH, &MakeSplash);
    RegisterAdventureScenes();
}

// Defined here, where CBaseScene is a complete type, because the unique_ptr member must be able to
// delete it.
CSceneManager::CSceneManager() = default;
CSceneManager::~CSceneManager() = default;

// A number outside 1 to 5 is ignored; registering a type again replaces its factory.
void CSceneManager::RegisterSceneType(int type, SceneFactory factory) {
    if (ValidType(type))
        g_sceneFactories[type] = factory;
}

bool CSceneManager::IsSceneTypeRegistered(int type) {
    return ValidType(type) && g_sceneFactories[type] != nullptr;
}

// A second deferred request made during the wait replaces the first and restarts the timer. The
// immediate form returns whatever scene is current afterwards, which after a failed Init may be a
// new copy of the previous one.
CBaseScene* CSceneManager::ChangeScene(int type, bool immediate) {
    ForgetEditedWidget();
    requestedType = type;
    if (immediate) {
        CreateRequestedScene();
        return currentScene.get();
    }
    changeTimer = 0.0f;
    changeState = kSceneChangeWaiting;
    return nullptr;
}

void CSceneManager::Update(float dt, TFrameInput& input) {
    switch (changeState) {
    case kSceneChangeNone:
        if (currentScene)
            currentScene->Update(dt, input);
        break;
    case kSceneChangeWaiting: {
        const float target = 0.5f;
        // The old scene gets no updates while changeTimer runs from 0 to 0.5, though it is still
        // drawn; the update after the timer arrives makes the new scene.
        if (!MoveValueTowards(changeTimer, target, 1.0f))
            changeState = kSceneChangeCreate;
        break;
    }
    case kSceneChangeCreate:
        ForgetEditedWidget();
        // The new scene may ask for another one while it starts (an adventure whose location fails to
        // load asks for the main menu): that request is kept, so the change is over before it begins.
        changeState = kSceneChangeNone;
        CreateRequestedScene();
        break;
    default:
        break;
    }
}

std::unique_ptr<CBaseScene> CSceneManager::MakeScene(int type) {
    const TSceneTypeDesc& desc = kSceneTypes[type];
    std::unique_ptr<CBaseScene> scene(g_sceneFactories[type]());
    // Cleared after the constructor and before Init, so callbacks that Init registers survive,
    // while any registered by a constructor would be lost.
    if (g_sceneServices.gui)
        g_sceneServices.gui->ClearEvents();
    if (*desc.animations)
        scene->LoadAnimationList(desc.animations);
    if (*desc.particles)
        scene->LoadParticleList(desc.particles);
    if (*desc.movies)
        scene->LoadMovieList(desc.movies);
    if (scene->Init(desc.script))
        return scene;
    scene->Release();
    EngineRef qel;
    qel->System_WriteLog("Can't create scene %d", type);
    return nullptr;
}

void CSceneManager::CreateRequestedScene() {
    // Copied because the new scene's Init may call ChangeScene and overwrite requestedType.
    const int type = requestedType;
    if (!ValidType(type))
        return;
    if (!g_sceneFactories[type]) {
        EngineRef qel;
        qel->System_WriteLog("Scene %d is not part of this build; the current scene stays", type);
        return;
    }
    const int previousType = currentScene ? currentType : 0;
    // The old scene is destroyed first, so the two never hold resources together and
    // GetCurrentScene gives null while the new one starts.
    if (currentScene) {
        currentScene->Release();
        currentScene.reset();
    }
    currentScene = MakeScene(type);
    if (currentScene) {
        currentType = type;
        return;
    }
    // The failed scene is gone; the one it was to replace is made again so that the game keeps a
    // working scene.
    if (previousType != 0 && previousType != type && g_sceneFactories[previousType])
        currentScene = MakeScene(previousType);
}

void CSceneManager::UpdateLoading(float dt) {
    if (currentScene)
        currentScene->UpdateLoading(dt);
    g_SoundManager.UpdateMusicFade(dt);
}

void CSceneManager::RenderLoading() {
    if (currentScene)
        currentScene->RenderLoading();
}

void CSceneManager::RenderBack() {
    if (currentScene)
        currentScene->RenderBack();
}

void CSceneManager::RenderMiddle() {
    if (currentScene)
        currentScene->RenderMiddle();
}

void CSceneManager::RenderGame() {
    if (currentScene)
        currentScene->RenderGame();
}

void CSceneManager::RenderFront() {
    if (currentScene)
        currentScene->RenderFront();
}

void CSceneManager::RenderOverlay() {
    if (currentScene)
        currentScene->RenderOverlay();
}

void CSceneManager::RenderFade() {
    if (currentScene)
        currentScene->RenderFade();
}

// The object stays current and is released again by a later change or Reset, so a scene's Release
// must bear a second call.
void CSceneManager::ReleaseScene() {
    if (currentScene)
        currentScene->Release();
}

void CSceneManager::OnDeviceLost() {
    if (currentScene)
        currentScene->OnDeviceLost();
}

void CSceneManager::OnDeviceRestored() {
    if (currentScene)
        currentScene->OnDeviceRestored();
}

bool CSceneManager::DimsBackgroundFully() {
    return currentScene && currentScene->DimsBackgroundFully();
}

// Also drops a pending change; the registered factories stay.
void CSceneManager::Reset() {
    if (currentScene) {
        currentScene->Release();
        currentScene.reset();
    }
    currentType = 0;
    requestedType = 0;
    changeState = kSceneChangeNone;
    changeTimer = 0.0f;
}
