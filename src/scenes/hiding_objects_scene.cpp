// The adventure scene and its loading screen.
#include "scenes/hiding_objects_scene.h"

#include "controller/play_state.h"
#include "engine/device_sharing.h"
#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/crucible.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "media/animation_manager.h"
#include "media/movie_manager.h"
#include "media/movie_player.h"
#include "scenes/adventure_scenes.h"
#include "scenes/scene_host.h"
#include "schemas/game_params.h"
#include "support/draw_helpers.h"
#include "support/shell_state.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

void OnExitDialogOk(void*, void*) {
    PostSceneQuit();
}

void OnSceneFadeOver(void* source, void*) {
    static_cast<CBlackBlender*>(source)->Reset();
}

std::atomic<CHidingObjectsScene::LoadingFrameHook> g_loadingFrameHook{nullptr};
std::atomic<float> g_loadingFrameStep{0.0f};

qelSprite* GlobalSprite(const char* name) {
    return g_pResourceManager ? g_pResourceManager->GetSprite(name) : nullptr;
}

} // namespace

void CHidingObjectsScene::SetLoadingFrameHook(LoadingFrameHook hook) {
    g_loadingFrameHook = hook;
}

void CHidingObjectsScene::SetLoadingFrameStep(float seconds) {
    g_loadingFrameStep = seconds > 0.0f ? seconds : 0.0f;
}

CHidingObjectsScene::CHidingObjectsScene() : controller(std::make_unique<CGameController>()) {}

CHidingObjectsScene::~CHidingObjectsScene() {
    Release();
}

float CHidingObjectsScene::LoadingPercent() {
    float sum;
    {
        std::lock_guard<std::recursive_mutex> guard(g_loadProgressLock);
        sum = g_loadProgressObjects + g_loadProgressScene + g_loadProgressExtra;
    }
    return std::clamp(sum, 0.0f, 100.0f);
}

bool CHidingObjectsScene::Init(const char* resourceScript) {
    if (bool* ready = SceneReadyFlag())
        *ready = false;
    // The game is not ready while its location loads: the backdrop keeps its sprites until the frame
    // callback sets the flag again.
    g_gameReady = false;
    CBaseScene::Init(resourceScript ? resourceScript : "");
    // The backdrop takes the loading picture's texture; its sprites stay until the game is ready again.
    if (g_pResourceManager) {
        const HTEXTURE backTexture = g_pResourceManager->GetTexture("tex_back_loading");
        g_DeferredDraws.backdrop.SetTexture(&backTexture);
    }
    loadingBackSprite = GlobalSprite("spt_back_loading");
    loadingCanvasSprite = GlobalSprite("spt_canvas_loading");
    loadingCanvasOverSprite = GlobalSprite("spt_canvas_loading_over");
    loadingLineSprite = GlobalSprite("spt_canvas_loading_line");
    loadingCursorSprite = GlobalSprite("spt_loading_cursor");

    ClearAlpha();
    CBlackBlender::Start(true, true, false, nullptr);
    g_GuiEventRegistry.Register(CBlackBlender::kEventChannel, CBlackBlender::kEventFinished,
                                static_cast<CBlackBlender*>(this), nullptr, &OnSceneFadeOver);
    if (g_sceneServices.gui)
        g_sceneServices.gui->LoadLayer(GUI_LAYER_ADVENTURE);
    if (CBaseGui* exitDialog = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "exit_dialog"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_DIALOG_OK, exitDialog, nullptr,
                                    &OnExitDialogOk);

    {
        std::lock_guard<std::recursive_mutex> guard(g_loadProgressLock);
        g_loadProgressScene = g_loadProgressObjects = g_loadProgressExtra = 0.0f;
    }
    if (bool* finished = LoadingFinishedFlag())
        *finished = false;
    controller->ClearAlpha();
    controller->Start(true, true, false, nullptr);

    if (!g_GameParams.add_to_loading_anim.empty()) {
        // The definition comes from the game's animation list; its pictures are loaded for this manager.
        const std::string& name = g_GameParams.add_to_loading_anim;
        const auto found = g_AnimationManager.definitions.find(name);
        if (found != g_AnimationManager.definitions.end() && !loadingAnimations.definitions.count(name)) {
            TAnimationDef definition;
            definition.resourceScript = found->second.resourceScript;
            definition.name = found->second.name;
            definition.parts = found->second.parts;
            loadingAnimations.definitions.emplace(name, std::move(definition));
        }
        loadingAnimation = loadingAnimations.CreateAnimation(name.c_str());
    }
    if (loadingAnimation != -1) {
        loadingAnimations.RewindAnimation(loadingAnimation);
        loadingAnimations.PlayAnimation(loadingAnimation);
        loadingAnimationPlaying = true;
    }
    if (!g_GameParams.movie_loading.empty())
        loadingMovie = g_VarlinMovieManager.OpenMovie(g_GameParams.movie_loading);

    // The loading thread draws only the loading screen's own objects; the main thread loads meanwhile
    // and does not touch them until the thread is joined.
    StartLoadingThread();

    g_PlayState.adventureReady = true;
    controller->Init();

    if (LoadingFinishedFlag())
        *LoadingFinishedFlag() = true;
    StopLoadingThread();
    // The thread keeps the fade's events back; a fade it took to its end is told as over now, on the
    // thread that owns the events (the end step takes no time).
    if (CBlackBlender::state == 3)
        CBlackBlender::Update(0.0f);

    if (CBaseGui* map = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "global_map_dialog_locations"))
        map->Update(0.0f);
    released = false;
    return true;
}

void CHidingObjectsScene::StartLoadingThread() {
    if (g_sceneServices.loadingOverlay)
        g_sceneServices.loadingOverlay->Prepare();
    EngineRef qel;
    BeginDeviceSharing(qel.Get());
    loadingThreadRunning = true;
    loadingFirstFrameTried = false;
    loadingStepsTaken = 0;
    loadingThread.reset(CreateThreadWin32());
    if (!loadingThread || !loadingThread->Start(&CHidingObjectsScene::RunLoadingScreenThread, this)) {
        // Without a thread the location loads without its loading screen.
        loadingThread.reset();
        loadingThreadRunning = false;
        EndDeviceSharing(qel.Get());
        return;
    }
    // The first frame of the loading screen comes before the loading: on a busy machine the thread was
    // otherwise not always scheduled before a short loading had ended, and no loading screen showed.
    while (!loadingFirstFrameTried)
        std::this_thread::yield();
}

void CHidingObjectsScene::StopLoadingThread() {
    loadingThreadRunning = false;
    if (!loadingThread)
        return;
    loadingThread->Wait();
    loadingThread.reset();
    EngineRef qel;
    EndDeviceSharing(qel.Get());
}

uint32_t CHidingObjectsScene::RunLoadingScreenThread(void* scene) {
    static_cast<CHidingObjectsScene*>(scene)->LoadingScreenThread();
    return 0;
}

void CHidingObjectsScene::FinishFixedLoadingSteps() {
    // On a fixed frame step the loading screen always moves on by the same time, however long the
    // loading took: the thread takes the steps it did not come to before it ends. They stay on the
    // thread because the loading animation draws its delays from the random generator: on the frame
    // loop's thread they would take values from the game's own sequence, as many as the loading's length
    // left over, and the boards dealt afterwards would change with the machine's speed.
    const float fixedStep = g_loadingFrameStep;
    if (fixedStep > 0.0f)
        for (; loadingStepsTaken < kFixedLoadingSteps; ++loadingStepsTaken)
            UpdateLoadingOnThread(fixedStep);
}

void CHidingObjectsScene::LoadingScreenThread() {
    EngineRef qel;
    if (!qel) {
        FinishFixedLoadingSteps();
        loadingFirstFrameTried = true;
        return;
    }
    // The loading screen keeps real time: the game's clock stands while the main thread loads (and the
    // fixed-step clock of an unattended run belongs to the frame loop's thread). On a fixed frame step
    // each of its frames lasts that step instead, as the frame loop's do.
    // Its frames then come as fast as the thread draws them, so their number follows the machine's
    // speed: the screen moves on by at most kFixedLoadingSteps of them, and the stop takes the rest.
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    const float fixedStep = g_loadingFrameStep;
    bool firstFrame = true;
    while (loadingThreadRunning) {
        const Clock::time_point now = Clock::now();
        const float realStep = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
        float dt = realStep;
        if (fixedStep > 0.0f) {
            dt = firstFrame || loadingStepsTaken >= kFixedLoadingSteps ? 0.0f : fixedStep;
            if (dt > 0.0f)
                ++loadingStepsTaken;
        }
        firstFrame = false;
        last = now;
        UpdateLoadingOnThread(dt);
        // A run that saves the loading screen's frames reads each one while it is drawn: it is kept, so
        // that it fills its pixels even where the run fills only the frames it reads.
        const LoadingFrameHook hook = g_loadingFrameHook.load();
        if (hook)
            qel->System_SetStateBool(QEL_KEEPNEXTFRAME, true);
        if (qel->Gfx_BeginScene(nullptr)) {
            qel->Gfx_Clear(0xFF000000u);
            const float percent = RenderLoadingScreen();
            if (g_sceneServices.loadingOverlay)
                g_sceneServices.loadingOverlay->Draw();
            if (hook && percent >= 0.0f)
                hook(percent);
            qel->Gfx_EndScene();
            ++loadingFramesDrawn;
        } else {
            std::this_thread::yield();
        }
        loadingFirstFrameTried = true;
    }
    FinishFixedLoadingSteps();
}

void CHidingObjectsScene::StepLoadingAnimation(float dt) {
    if (loadingAnimation == -1)
        return;
    loadingAnimations.UpdateAnimation(loadingAnimation, dt);
    if (loadingAnimations.IsAnimationFinished(loadingAnimation)) {
        loadingAnimations.StopAnimation(loadingAnimation);
        loadingAnimations.RewindAnimation(loadingAnimation);
        loadingAnimations.PlayAnimation(loadingAnimation);
    }
}

void CHidingObjectsScene::UpdateLoading(float dt) {
    // The frame callback's loading path, on the main thread: the fades, the loading animation and movie.
    controller->CBlackBlender::Update(dt);
    CBlackBlender::Update(dt);
    StepLoadingAnimation(dt);
    if (loadingMovie)
        loadingMovie->Update(dt);
}

void CHidingObjectsScene::UpdateLoadingOnThread(float dt) {
    // The screen's own fade only: the controller's, which this screen does not draw, may be restarted by
    // the controller's loading on the main thread meanwhile; the frame loop steps it after the load.
    StepWithoutEvents(dt);
    StepLoadingAnimation(dt);
    if (loadingMovie)
        loadingMovie->Update(dt);
}

float CHidingObjectsScene::RenderLoadingFrame() {
    const bool ready = SceneReadyFlag() ? *SceneReadyFlag() : false;
    float drawn = -1.0f;
    if (!ready) {
        if (loadingBackSprite)
            loadingBackSprite->Render(0.0f, 0.0f);
        const float x0 = g_GameParams.loading_position.x;
        const float y0 = g_GameParams.loading_position.y;
        const float x1 = x0 + g_GameParams.delta_status.x;
        const float y1 = y0 + g_GameParams.delta_status.y;
        if (loadingCanvasSprite)
            loadingCanvasSprite->Render(x0, y0);
        const float p = LoadingPercent();
        drawn = p;
        // The loading sprites are used by this screen alone while it loads: their rectangle and hot spot
        // are changed for the drawing and put back.
        if (loadingLineSprite) {
            qelSprite& line = *loadingLineSprite;
            const float x = line.tx, y = line.ty, w = line.width, h = line.height;
            line.SetTextureRect(x, y, w * p / 100.0f, h);
            line.Render(x1, y1);
            line.SetTextureRect(x, y, w, h);
        }
        if (loadingCanvasOverSprite)
            loadingCanvasOverSprite->Render(x0, y0);
        if (loadingCursorSprite && loadingLineSprite) {
            qelSprite& cursor = *loadingCursorSprite;
            if (!g_GameParams.loading_cursor_in_center)
                cursor.hotX = cursor.width * p / 100.0f;
            cursor.Render(x1 + loadingLineSprite->width * p / 100.0f - loadingLineSprite->hotX, y1);
        }
    }
    return drawn;
}

float CHidingObjectsScene::RenderLoadingScreen() {
    const float percent = RenderLoadingFrame();
    if (loadingAnimationPlaying && loadingAnimation != -1)
        loadingAnimations.RenderAnimation(loadingAnimation, g_GameParams.loading_anim_pos.x,
                                          g_GameParams.loading_anim_pos.y, 0.0f);
    if (loadingMovie)
        loadingMovie->Render();
    CBlackBlender::Render();
    return percent;
}

void CHidingObjectsScene::RenderLoading() {
    RenderLoadingScreen();
}

void CHidingObjectsScene::Update(float dt, TFrameInput& input) {
    CBaseScene::Update(dt, input);
    controller->Update(dt, input);
}

void CHidingObjectsScene::RenderBack() {
    CBaseScene::RenderBack();
}

void CHidingObjectsScene::RenderMiddle() {
    g_DeferredDraws.backdrop.Render(false);
    controller->RenderCurrentGameAfter();
    CBaseScene::RenderFront();
    controller->RenderGames();
    controller->RenderGamePass();
}

void CHidingObjectsScene::RenderGame() {
    controller->RenderGamePass();
    controller->RenderOverScene();
}

void CHidingObjectsScene::RenderFade() {
    controller->RenderFade();
}

// The crucible the player carries is drawn over everything else.
void CHidingObjectsScene::RenderOverlay() {
    if (CTiegel* crucible = CTiegel::GetInstance())
        crucible->RenderDrag();
}

void CHidingObjectsScene::RenderFront() {
    controller->Render();
}

bool CHidingObjectsScene::HasOpenGameWindows() {
    return controller->HasOpenGameWindows();
}

bool CHidingObjectsScene::DimsBackgroundFully() {
    return g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->sub_game &&
           controller->state == StateLevelEnd && !GetTopDialog();
}

void CHidingObjectsScene::Release() {
    if (released)
        return;
    released = true;
    StopLoadingThread();
    controller->FlushAllPendingInventory();
    if (loadingMovie)
        g_VarlinMovieManager.CloseMovie(loadingMovie);
    loadingMovie = nullptr;
    controller->Release();
    CBaseScene::Release();
    if (loadingAnimation != -1)
        loadingAnimations.DeleteAnimation(&loadingAnimation, true);
    g_PlayState.adventureReady = false;
}
