// Registration of the main menu, the mini-games mode, the adventure and the next-location scenes, and the
// services the shell hands them: the loading flags of its frame callbacks and its quit request.
#pragma once

// The shell's two loading flags: while *sceneReady is clear the frame and render callbacks take the
// loading path; *loadingFinished set makes the next frame set *sceneReady.
void SetSceneLoadingFlags(bool* sceneReady, bool* loadingFinished);
// Called when a scene or the controller posts the application's quit message.
void SetSceneQuitHandler(void (*handler)());

// Registers scene types 1, 2, 4 and 5, installs the controller's host (scene changes, quit, error box) and
// the scene editor's host, and reads the location sequence. The shell calls it once at start-up, after the
// engine is up.
void RegisterAdventureScenes();

// The loading flags (null until the shell gives them).
bool* SceneReadyFlag();
bool* LoadingFinishedFlag();
void PostSceneQuit();
