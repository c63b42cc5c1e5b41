// The scene manager: one scene at a time, created by type number, changed at once or on the second
// update after the request, and the forwarders of the frame and render callbacks to the scene.
#pragma once

#include "gui/frame_input.h"

#include <memory>

class CBaseScene;

// Makes a scene object of one type (constructor only).
using SceneFactory = CBaseScene* (*)();

// Scene types.
enum : int {
    SCENE_MAIN_MENU = 1,
    SCENE_MINI_GAMES = 2,
    SCENE_SPLASH = 3,
    SCENE_ADVENTURE = 4,
    SCENE_NEXT_LOCATION = 5,
};

// Where a scene change stands: none under way (the scene plays), the requested scene is made in this
// frame, or the change waits before making it.
enum ESceneChange : int { kSceneChangeNone = 0, kSceneChangeCreate = 1, kSceneChangeWaiting = 2 };

class CSceneManager {
public:
    CSceneManager();
    ~CSceneManager();
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;

    // Registers the class of a scene type (1 to 5); the libraries that hold the scenes register them
    // through functions the shell calls at start-up. A type without a class cannot be created.
    static void RegisterSceneType(int type, SceneFactory factory);
    static bool IsSceneTypeRegistered(int type);

    // Immediate: the new scene (null when it could not be made; the unchanged scene for an unknown type).
    // Deferred: null at once; the change happens inside the second Update after the request.
    CBaseScene* ChangeScene(int type, bool immediate);
    void Update(float dt, TFrameInput& input);
    void CreateRequestedScene();

    void UpdateLoading(float dt);
    void RenderLoading();
    void RenderBack();
    void RenderMiddle();
    void RenderGame();
    void RenderFront();
    void RenderOverlay();
    void RenderFade();
    void ReleaseScene();
    void OnDeviceLost();
    void OnDeviceRestored();
    bool DimsBackgroundFully();

    CBaseScene* GetCurrentScene() const { return currentScene.get(); }
    int GetCurrentType() const { return currentType; }

    // Releases the scene and returns to the state after construction (for tests and shutdown).
    void Reset();

    std::unique_ptr<CBaseScene> currentScene;
    int currentType = 0;
    int requestedType = 0;
    // An ESceneChange.
    int changeState = kSceneChangeNone;
    float changeTimer = 0.0f;

private:
    // Makes, lists and initialises a scene of the type; null (and nothing kept) when Init fails.
    std::unique_ptr<CBaseScene> MakeScene(int type);
};

extern CSceneManager g_SceneManager;

// Registers the scene classes this library holds (the splash, the main menu, the adventure and the next
// location) and connects the game controller to the scene manager.
void RegisterSceneClasses();
