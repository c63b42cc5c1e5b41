// Registers the menu, mini-games, adventure and next-location scenes and connects the controller to the scene
// manager.
#include "scenes/adventure_scenes.h"

#include "controller/controller_adapters.h"
#include "controller/controller_host.h"
#include "controller/location_sequence.h"
#include "controller/scene_editor_host.h"
#include "scenes/authorize_scene.h"
#include "scenes/base_game_scene.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/next_location_scene.h"
#include "scenes/scene_manager.h"
#include "support/player_notice.h"

namespace {

// Supplies the scene manager with factories for four scene types and holds the shell's loading
// flags and quit handler as file-level pointers. The shell hands these over through the two
// setters; the getters and PostSceneQuit give the scenes access to them. RegisterAdventureScenes
// ties the rest together: one host object passes the controller's scene changes to g_SceneManager,
// its quit to the same handler and its errors to a player notice.
bool* g_sceneReadyFlag = nullptr;
bool* g_loadingFinishedFlag = nullptr;
void (*g_quitHandler)() = nullptr;

class CSceneControllerHost : public IControllerHost {
public:
    void ChangeScene(int type, bool immediate) override { g_SceneManager.ChangeScene(type, immediate); }
    void PostQuit() override { PostSceneQuit(); }
    void ShowError(const std::string& text, const std::string& caption) override {
        // A modal box would stop the game's frame loop: the player gets a notice (and the log its line).
        ShowPlayerNotice(caption.empty() ? text : caption + ": " + text);
    }
};

// File-level because SetControllerHost is given its address and the host is used long after
// registration returns.
CSceneControllerHost g_sceneControllerHost;

// Returns a new scene on each call and keeps no pointer to it, so ownership passes to the caller.
CBaseScene* MakeAuthorizeScene() {
    return new CAuthorizeScene();
}
CBaseScene* MakeBaseGameScene() {
    return new CBaseGameScene();
}
CBaseScene* MakeHidingObjectsScene() {
    return new CHidingObjectsScene();
}
CBaseScene* MakeNextLocationScene() {
    return new CNextLocationScene();
}

} // namespace

// Only the addresses are kept, so both flags must outlive their use by the scenes.
void SetSceneLoadingFlags(bool* sceneReady, bool* loadingFinished) {
    g_sceneReadyFlag = sceneReady;
    g_loadingFinishedFlag = loadingFinished;
}

void SetSceneQuitHandler(void (*handler)()) {
    g_quitHandler = handler;
}

bool* SceneReadyFlag() {
    return g_sceneReadyFlag;
}

bool* LoadingFinishedFlag() {
    return g_loadingFinishedFlag;
}

// Until a handler is set, a quit request is dropped.
void PostSceneQuit() {
    if (g_quitHandler)
        g_quitHandler();
}

void RegisterAdventureScenes() {
    CSceneManager::RegisterSceneType(SCENE_MAIN_MENU, &MakeAuthorizeScene);
    CSceneManager::RegisterSceneType(SCENE_MINI_GAMES, &MakeBaseGameScene);
    CSceneManager::RegisterSceneType(SCENE_ADVENTURE, &MakeHidingObjectsScene);
    CSceneManager::RegisterSceneType(SCENE_NEXT_LOCATION, &MakeNextLocationScene);
    SetControllerHost(&g_sceneControllerHost);
    SetSceneEditorHost(&g_GuiSceneEditorHost);
    g_LocationSequence.Load(kLocationSequenceFile);
}
