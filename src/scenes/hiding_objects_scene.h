// The adventure scene: the game controller's play, and the loading screen a second thread draws while
// the controller loads the location on the main thread.
#pragma once

#include "controller/game_controller.h"
#include "engine/thread.h"
#include "media/animation_manager.h"
#include "media/black_blender.h"
#include "scenes/base_scene.h"

#include <atomic>
#include <memory>

class CVarlinMovie;
class qelSprite;

class CHidingObjectsScene : public CBaseScene, public CBlackBlender {
public:
    CHidingObjectsScene();
    ~CHidingObjectsScene() override;

    bool Init(const char* resourceScript) override;
    void Update(float dt, TFrameInput& input) override;
    void RenderMiddle() override;
    void RenderBack() override;
    void RenderFade() override;
    void RenderOverlay() override;
    void RenderFront() override;
    void RenderGame() override;
    void Release() override;
    void UpdateLoading(float dt) override;
    void RenderLoading() override;
    bool HasOpenGameWindows() override;
    bool DimsBackgroundFully() override;

    CGameController& Controller() { return *controller; }

    // The loading bar's share in percent (0-100) from the three progress shares.
    static float LoadingPercent();
    // Called by the loading-screen thread for every frame it draws, before the frame is shown, with the
    // bar's share in that frame (unattended runs save such frames). Null: none.
    using LoadingFrameHook = void (*)(float percent);
    static void SetLoadingFrameHook(LoadingFrameHook hook);
    // The time each frame of the loading screen lasts, in seconds, in runs on a fixed frame step (the
    // game's clock stands while the main thread loads); 0, the default: the loading screen keeps real time.
    static void SetLoadingFrameStep(float seconds);

    // Set while the loading-screen thread must keep drawing; the thread polls it once a frame.
    std::atomic<bool> loadingThreadRunning{false};
    // The loading animation lives in an animation manager of its own: the loading thread steps and draws
    // it while the main thread's loading creates and deletes animations in the game's manager.
    CAnimationManager loadingAnimations;
    int loadingAnimation = -1;
    bool loadingAnimationPlaying = false;
    CVarlinMovie* loadingMovie = nullptr;
    std::unique_ptr<CGameController> controller;
    qelSprite* loadingBackSprite = nullptr;
    qelSprite* loadingCanvasSprite = nullptr;
    qelSprite* loadingCanvasOverSprite = nullptr;
    qelSprite* loadingLineSprite = nullptr;
    qelSprite* loadingCursorSprite = nullptr;
    // Frames the loading thread drew (for tests).
    std::atomic<int> loadingFramesDrawn{0};
    // Set once the loading thread has tried its first frame (or could not start): the loading waits for
    // it, so that the loading screen shows however busy the machine is.
    std::atomic<bool> loadingFirstFrameTried{false};

private:
    void LoadingScreenThread();
    // The thread routine: runs LoadingScreenThread of the scene it is given.
    static uint32_t RunLoadingScreenThread(void* scene);
    // Starts the loading screen's thread, sharing the drawing device with it, and ends it again.
    void StartLoadingThread();
    void StopLoadingThread();
    // Draws the bar and its canvas while the scene is not ready; the share drawn, or -1 when nothing was.
    float RenderLoadingFrame();
    // The whole loading screen (backdrop, bar, animation, movie, fade); the bar's share or -1.
    float RenderLoadingScreen();
    // The loading thread's step: the screen's fade only where it sends no event (the main thread owns the
    // event registry), the loading animation and the movie.
    void UpdateLoadingOnThread(float dt);
    // The loading animation's step, looping it.
    void StepLoadingAnimation(float dt);
    // On a fixed frame step, on the loading thread as it ends: the steps it has not taken yet.
    void FinishFixedLoadingSteps();
    std::unique_ptr<Thread> loadingThread;
    // On a fixed frame step: the steps the loading screen moves on by in every loading (longer than its
    // fade from black), and those taken so far.
    static constexpr int kFixedLoadingSteps = 50;
    int loadingStepsTaken = 0;
    bool released = false;
};
