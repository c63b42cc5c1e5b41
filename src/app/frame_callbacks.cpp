// The engine's callbacks: the frame step, the picture, focus changes and device resets (the Escape key they
// hand on has a file of its own).
#include "app/shell.h"

#include "app/game_flow_adapters.h"
#include "app/shell_services.h"
#include "dialogs/global_map_dialog.h"
#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_animation.h"
#include "engine/qel_control_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/notice_board.h"
#include "media/animation_manager.h"
#include "media/avi_object.h"
#include "media/lights.h"
#include "media/particle_manager.h"
#include "media/rt_list.h"
#include "media/sound_manager.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_services.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/motion.h"
#include "support/pointer_input.h"
#include "support/shell_state.h"
#include "trace/input_script.h"
#include "trace/run_trace.h"

#include "platform/clock.h"
#include "platform/window.h"
#include "scenes/scene_host.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

TShellState g_shell;

namespace {

enum : int { kKeyEnter = 13, kKeyEscape = 27 };

Qel* Engine() {
    // The shell holds the engine while callbacks run; the one alive now is asked for each time, since an
    // engine made again (a second start in one process) is another object.
    return EngineRef().Get();
}

// The mouse as this frame sees it: the one place below the window that reads the engine's buttons, wheel
// and pointer. Everything under the shell reads the record made of it.
TPointerInput ReadFramePointer(Qel* qel) {
    TPointerInput mouse;
    mouse.pressed = qel->Input_KeyPressed(1);
    mouse.released = qel->Input_KeyReleased(1);
    mouse.held = qel->Input_KeyHeld(1);
    mouse.rightPressed = qel->Input_KeyPressed(2);
    mouse.rightReleased = qel->Input_KeyReleased(2);
    mouse.rightHeld = qel->Input_KeyHeld(2);
    mouse.wheel = qel->Input_GetWheel();
    qel->Input_GetMousePos(&mouse.engineX, &mouse.engineY);
    return mouse;
}

// The keys this frame's input struck, told by the key events themselves, since the keys may be up again by
// the time the frame runs. The frame's events are taken from the queue (nothing else reads them).
struct TFrameKeys {
    // Alt+Enter: an Enter let go with Alt held, or one whose press came with Alt held (the engine keeps such
    // a press out of the queue, so a release without a queued press is one), in whatever order the two keys
    // are let go.
    bool altEnter = false;
    // Alt+F: an F pressed (not a key repeat) with Alt held when it went down.
    bool altF = false;
};

TFrameKeys TakeFrameKeys(Qel* qel) {
    static bool plainEnterDown = false;
    TFrameKeys keys;
    qelInputEvent event;
    while (qel->Input_PopEvent(&event)) {
        if (event.key == 'F' && event.type == INPUT_KEYDOWN && !(event.flags & INPUT_FLAG_REPEAT) &&
            (event.flags & INPUT_FLAG_ALT))
            keys.altF = true;
        if (event.key != kKeyEnter)
            continue;
        if (event.type == INPUT_KEYDOWN && !(event.flags & INPUT_FLAG_REPEAT)) {
            plainEnterDown = true;
        } else if (event.type == INPUT_KEYUP) {
            if ((event.flags & INPUT_FLAG_ALT) || !plainEnterDown)
                keys.altEnter = true;
            plainEnterDown = false;
        }
    }
    return keys;
}

bool ShownOnLayer(IShellGui& gui, int layer, const char* name, bool visibleFlag) {
    TWidgetState state;
    if (!gui.FindWidget(layer, name, &state))
        return false;
    return visibleFlag ? state.visible : state.enabled;
}

// Draws an opaque black rectangle given in screen pixels.
void DrawBlackRect(float x1, float y1, float x2, float y2) {
    const float xs[4] = {x1, x2, x2, x1};
    const float ys[4] = {y1, y1, y2, y2};
    qelQuad quad;
    quad.tex = nullptr;
    quad.blend = BLEND_ALPHABLEND;
    for (int i = 0; i < 4; ++i) {
        qelVector screen(xs[i], ys[i]);
        qelVector view;
        g_viewTransform.ScreenToView(&view, &screen);
        quad.v[i].x = view.x;
        quad.v[i].y = view.y;
        quad.v[i].z = 0.5f;
        quad.v[i].col = 0xFF000000u;
    }
    RenderQuadInView(quad);
}

void DrawBars() {
    const TBarRect& l = g_screenScale.leftBar;
    const TBarRect& r = g_screenScale.rightBar;
    if (l.x2 == 0.0f && l.y2 == 0.0f && r.x2 == 0.0f && r.y2 == 0.0f)
        return;
    DrawBlackRect(l.x1, l.y1, l.x2, l.y2);
    DrawBlackRect(r.x1, r.y1, r.x2, r.y2);
}

// Drawn by the loading screen's thread over each of its frames: the bars, and the cursor at the pointer
// as the window reports it now (the frame loop, which would move the engine's mouse, waits meanwhile).
class CLoadingOverlay final : public ILoadingOverlay {
public:
    void Prepare() override { cursor_ = g_CursorSet.controls ? g_CursorSet.current : nullptr; }
    void Draw() override {
        DrawBars();
        Qel* qel = Engine();
        const auto* window = static_cast<const platform::Window*>(qel->System_GetStateHwnd(QEL_HWND));
        if (!cursor_ || !window || !qel->Input_IsMouseOver())
            return;
        int wx = 0, wy = 0;
        window->GetMousePosition(&wx, &wy);
        float x = static_cast<float>(wx), y = static_cast<float>(wy);
        // The engine's letterbox of a picture of another size than the window, undone as the engine does.
        const int frameW = qel->System_GetStateInt(QEL_SCREENWIDTH);
        const int frameH = qel->System_GetStateInt(QEL_SCREENHEIGHT);
        const int clientW = window->ClientWidth(), clientH = window->ClientHeight();
        if (frameW > 0 && frameH > 0 && (clientW != frameW || clientH != frameH)) {
            int ox = 0, oy = 0, w = 0, h = 0;
            platform::FitPicture(frameW, frameH, clientW, clientH, &ox, &oy, &w, &h);
            if (w <= 0 || h <= 0)
                return;
            x = std::floor((x - ox + 0.5f) * frameW / w);
            y = std::floor((y - oy + 0.5f) * frameH / h);
        }
        // Then the shell's full-screen scale, undone as for every widget's pointer.
        EngineToVirtualMouse(&x, &y);
        cursor_->Render(x, y);
    }

private:
    qelSprite* cursor_ = nullptr;
};

CLoadingOverlay g_loadingOverlay;

void DrawBlackOverlay(int alpha, int* frameDimAlpha) {
    if (!g_blackScreenSprite)
        return;
    const uint32_t color =
        (static_cast<uint32_t>(alpha & 0xFF) << 24) | (g_blackScreenSprite->quad.v[0].col & 0x00FFFFFFu);
    g_blackScreenSprite->SetColor(color, -1);
    g_blackScreenSprite->Render(0.0f, 0.0f);
    if (alpha > *frameDimAlpha)
        *frameDimAlpha = alpha;
}

// The dim target from the dialogs and the scene (255 at 50 when the scene dims fully; black_alpha or 0 at
// 500).
void UpdateDim(IShellGui& gui) {
    const bool dialogsOpen = gui.HasOpenDialogs();
    const bool dimsFully = g_SceneManager.DimsBackgroundFully();
    bool dim = dimsFully;
    if (dialogsOpen) {
        dim = true;
        std::string top;
        bool topEnabled = false;
        const bool hasTop = gui.TopDialog(&top, &topEnabled);
        if (ShownOnLayer(gui, GUI_LAYER_ADVENTURE, "subsublocation_dlg", false) ||
            (hasTop && topEnabled &&
             (top == "hint_obj_dialog" || top == "dialog_dialogs_obj" || top == "dialog_dialogs")))
            dim = false;
    }
    float target = 0.0f, speed = 500.0f;
    if (dim && dimsFully) {
        target = 255.0f;
        speed = 50.0f;
    } else if (dim) {
        target = g_GameParams.black_alpha;
    }
    Qel* qel = Engine();
    const float step = qel->Timer_GetDelta(g_GameParams.pause_game_on_menu ? 1 : 0);
    MoveValueTowards(g_shell.dimValue, target, speed, &step);
}

// Unattended runs: QEL_MAX_FRAMES ends the run after that many frames; QEL_SCREENSHOTS lists frame numbers
// whose pictures are saved as "<QEL_SCREENSHOT_DIR>/frame<N>.jpg".
struct TAutomation {
    long framesLeft = -1;
    long frame = 0;
    std::string shots;
    std::string folder;
    bool read = false;
};
TAutomation g_automation;

// The loading-screen thread's frames: with "loading" among QEL_SCREENSHOTS, each frame whose bar shows a
// whole percentage not saved just before is saved as "loading<P>.jpg". Only that thread runs this while it
// draws; the settings were read before any location loaded.
int g_lastLoadingShot = -1;

void SaveLoadingShot(float percent) {
    const int whole = static_cast<int>(percent);
    if (whole == g_lastLoadingShot)
        return;
    g_lastLoadingShot = whole;
    const std::string file = g_automation.folder + "/loading" + std::to_string(whole) + ".jpg";
    Engine()->System_SaveScreenshot(file.c_str());
}

void ReadAutomation() {
    if (g_automation.read)
        return;
    g_automation.read = true;
    if (const char* frames = std::getenv("QEL_MAX_FRAMES"))
        g_automation.framesLeft = std::strtol(frames, nullptr, 10);
    if (const char* shots = std::getenv("QEL_SCREENSHOTS"))
        g_automation.shots = std::string(",") + shots + ",";
    if (const char* folder = std::getenv("QEL_SCREENSHOT_DIR"))
        g_automation.folder = folder;
    const bool loadingShots = g_automation.shots.find(",loading,") != std::string::npos;
    if (!g_automation.folder.empty() && loadingShots)
        CHidingObjectsScene::SetLoadingFrameHook(&SaveLoadingShot);
    // Unattended runs that read only their screenshots can leave the other frames unfilled; the loading
    // screen keeps each of its frames while its shots are saved, since they read the frame being drawn.
    if (std::getenv("QEL_DRAW_KEPT_ONLY"))
        Engine()->System_SetStateBool(QEL_DRAWKEPTONLY, true);
}

void RenderNotice() {
    Qel* qel = Engine();
    g_NoticeBoard.Render(qel->System_GetStateInt(QEL_SCREENWIDTH), qel->System_GetStateInt(QEL_SCREENHEIGHT));
}

bool IsAutomationShotFrame(long frame) {
    if (g_automation.shots.empty() || g_automation.folder.empty() || frame == 0)
        return false;
    std::string entry = ",";
    entry += std::to_string(frame);
    entry += ',';
    return g_automation.shots.find(entry) != std::string::npos;
}

// A cursor that becomes current starts over: its instance goes back to the first part, frame 0, and the
// engine animation of that part plays from its start.
void RestartCursorAnimation(int id) {
    TAnimationIdEntry* entry = g_AnimationManager.GetInstanceEntry(id);
    if (!entry)
        return;
    TAnimationInstance* instance = g_AnimationManager.CreateInstance(entry->key);
    if (!instance)
        return;
    instance->part = 0;
    instance->frame = 0;
    if (qelAnimation* first = g_AnimationManager.GetInstanceAnimation(entry->key))
        first->Play();
}

// A frame's shot is the picture presented by the frame before it, read before this frame draws: that
// frame is told to keep its picture (the engine keeps only announced ones).
void SaveAutomationShot() {
    Qel* qel = Engine();
    if (IsAutomationShotFrame(g_automation.frame)) {
        const std::string file = g_automation.folder + "/frame" + std::to_string(g_automation.frame) + ".jpg";
        qel->System_SaveScreenshot(file.c_str());
    }
    if (IsAutomationShotFrame(g_automation.frame + 1))
        qel->System_SetStateBool(QEL_KEEPNEXTFRAME, true);
}

} // namespace

void SaveScriptShot() {
    ReadAutomation();
    if (g_automation.folder.empty())
        return;
    // Handed over after frame F is drawn: the picture of frame F + 1 is kept when frame F + 2 starts to
    // draw and saved under that frame's number, as a QEL_SCREENSHOTS entry of F + 2 would be.
    const long frame = g_automation.frame + 2;
    if (g_automation.shots.empty())
        g_automation.shots += ',';
    g_automation.shots += std::to_string(frame);
    g_automation.shots += ',';
    std::printf("shot frame%ld.jpg (frame %ld)\n", frame, g_automation.frame);
    std::fflush(stdout);
}

ILoadingOverlay* ShellLoadingOverlay() {
    return &g_loadingOverlay;
}

namespace {

// Hands the run trace the frame's number, the window's focus and the top open dialog, which only the shell
// knows.
void TraceFrame(IShellGui& gui) {
    std::string top;
    bool enabled = false;
    if (!gui.TopDialog(&top, &enabled))
        top.clear();
    TraceRunProgress(g_automation.frame, g_shell.active, top);
}

} // namespace

bool OnFrame() {
    ReadAutomation();
    ++g_automation.frame;
    Qel* qel = Engine();
    IShellGui& gui = ShellGui();
    TShellProfile profile;
    const bool haveProfile = ShellProfiles().Current(&profile);
    g_screenScale.profilePresent = haveProfile;
    g_shell.frameStarted = true;
    const TFrameKeys keys = TakeFrameKeys(qel);
    UpdateDebugOverlay(keys.altF);
    g_GlobalMapDebugUnlock = g_debug.toggleF;
    // F4 asks the next field game that starts to finish its objects; the game lowers the request.
    if (g_debug.F4)
        g_MiniGameDebugFinish = true;
    const float dt = qel->Timer_GetDelta(0);
    // The frame's input record: a press starts a new click that nobody has taken yet. It is also the record
    // read outside the update calls (drawing, the cursor) until the next frame begins.
    TFrameInput& input = g_shell.input;
    input.BeginFrame(ReadFramePointer(qel));
    SetFramePointer(&input);

    if (keys.altEnter && haveProfile) {
        bool fullScreen = !profile.fullScreen;
        if (!fullScreen && (g_shell.desktopWidth < g_GameParams.default_window_width ||
                            g_shell.desktopHeight < g_GameParams.default_window_height)) {
            fullScreen = true;
            TWidgetState state;
            if (gui.FindWidget(kCurrentGuiLayer, "resolution_windowed_mode", &state) && !state.visible)
                gui.OpenDialog(kCurrentGuiLayer, "resolution_windowed_mode");
        }
        ShellProfiles().SetFullScreen(fullScreen);
    }
    // A dialog that closed may leave no widget with the input focus (an edit field lets go of it as its
    // dialog closes); the top open dialog takes it, so Enter and Escape reach it.
    gui.FocusTopDialog();
    if (g_shell.interfaceReadyRequest) {
        g_shell.interfaceReady = true;
        // Loading has finished: the game is ready again.
        g_gameReady = true;
    }

    g_shell.requestedCursor = 0;
    g_CursorSet.SelectCursor(0);
    if (g_CursorSet.controls)
        g_CursorSet.controls->Update(dt);

    g_NoticeBoard.Update(dt);
    if (!g_shell.interfaceReady) {
        g_SceneManager.UpdateLoading(dt);
        TraceFrame(gui);
        return false;
    }
    if (const int chr = qel->Input_GetLastChar())
        gui.OnChar(chr);
    if (const int key = qel->Input_GetLastKey())
        gui.OnKeyDown(key);
    UpdateWidgetEditing();
    g_viewScroller.Update(input);

    g_AnimationManager.UpdateFreeInstances(dt);
    g_lightsManager.Update(dt);
    g_DeferredDraws.backdrop.Update();

    const bool keyboard = qel->Input_IsKeyboardEnabled();
    qel->Input_EnableKeyboard(true);
    gui.Update(dt, input);
    qel->Input_EnableKeyboard(keyboard);

    g_particleManager.UpdateGroups(dt);
    g_SceneManager.Update(dt, input);
    // A scene asked for a scene this build does not hold (the splash asks for the main menu): the run
    // ends in order instead of showing the last picture for ever.
    const int requested = g_SceneManager.requestedType;
    if (g_SceneManager.changeState == kSceneChangeNone && requested >= SCENE_MAIN_MENU &&
        requested <= SCENE_NEXT_LOCATION && requested != g_SceneManager.GetCurrentType() &&
        !CSceneManager::IsSceneTypeRegistered(requested)) {
        qel->System_WriteLog("Scene %d is not part of this build: the run ends", requested);
        g_shell.quitRequested = true;
    }
    if (g_shell.active)
        g_SoundManager.Update(dt);

    if ((g_shell.desktopWidth < 1024 || g_shell.desktopHeight < 768) && !g_shell.resolutionWarningShown &&
        gui.CurrentLayer() == GUI_LAYER_MAIN_MENU) {
        TWidgetState state;
        if (gui.FindWidget(GUI_LAYER_MAIN_MENU, "screen_resolution", &state) && !state.visible)
            gui.OpenDialog(GUI_LAYER_MAIN_MENU, "screen_resolution");
        g_shell.resolutionWarningShown = true;
    }

    const bool keyboardBefore = qel->Input_IsKeyboardEnabled();
    qel->Input_EnableKeyboard(true);
    const bool escape = qel->Input_KeyPressed(kKeyEscape);
    qel->Input_EnableKeyboard(keyboardBefore);
    if (escape) {
        switch (HandleEscape(gui)) {
        case EscapeAction::OpenedMenuDialog:
            g_SoundManager.PauseNextMusic();
            break;
        case EscapeAction::MainMenu:
            if (CSceneManager::IsSceneTypeRegistered(SCENE_MAIN_MENU))
                g_SceneManager.ChangeScene(SCENE_MAIN_MENU, false);
            else
                g_shell.quitRequested = true;
            break;
        case EscapeAction::EndRun:
            // The run ends through the frame loop, so that shutdown runs in order.
            g_shell.quitRequested = true;
            break;
        default:
            break;
        }
    }

    for (int id : g_GameParams.cursor_anim_ids)
        g_AnimationManager.UpdateAnimation(id, dt);
    for (int id : g_GameParams.cursor_particle_ids)
        g_particleManager.UpdateEmitter(dt, id);
    g_debug.M = false;

    TraceFrame(gui);
    if ((g_automation.framesLeft > 0 && g_automation.frame >= g_automation.framesLeft) ||
        RunInputScriptEnded())
        g_shell.quitRequested = true;
    return g_shell.quitRequested;
}

bool OnRender() {
    Qel* qel = Engine();
    IShellGui& gui = ShellGui();
    SaveAutomationShot();
    // Asked for during this frame's update: written from the frame drawn now, just before it is presented.
    if (g_shell.screenshotRequest) {
        const std::string folder = ShellDataFolder() + "/ScreenShots";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string file =
            folder + "/" + std::to_string(static_cast<long>(qel->Timer_GetTime(0) * 1000)) + ".jpg";
        qel->System_SaveScreenshot(file.c_str());
        g_shell.screenshotRequest = false;
    }
    // The picture a game was saved at is read from this frame once the play is drawn (below): the frame is
    // drawn in full even where only kept frames are. A save made while the play is not on the screen (the
    // game left, its fade over, the main menu back) keeps the picture the play left last.
    const bool profileShot = g_profileScreenshotRequest && !IsFreeSearchModeOn() && g_shell.interfaceReady &&
                             gui.CurrentLayer() == GUI_LAYER_ADVENTURE;
    if (g_profileScreenshotRequest && g_shell.interfaceReady && !profileShot)
        g_profileScreenshotRequest = false;
    if (profileShot)
        qel->System_SetStateBool(QEL_KEEPNEXTFRAME, true);
    qel->Gfx_BeginScene(nullptr);
    qel->Gfx_Clear(0xFF000000u);
    g_frameOverlayAlpha = 0;

    if (!g_shell.interfaceReady) {
        g_SceneManager.RenderLoading();
        RenderNotice();
        DrawBars();
        if (g_shell.frameStarted)
            g_CursorSet.Render();
        qel->Gfx_EndScene();
        TickRunInputScript(g_automation.frame);
        return false;
    }
    g_SceneManager.RenderBack();
    g_SceneManager.RenderMiddle();
    TWidgetState hint;
    if (gui.FindWidget(GUI_LAYER_ADVENTURE, "hint_obj_dialog", &hint) && hint.enabled)
        gui.DrawWidget(GUI_LAYER_ADVENTURE, "hint_obj_dialog");
    const float dimBefore = g_shell.dimValue;
    UpdateDim(gui);
    const bool dimSettled = g_shell.dimValue == dimBefore;
    g_SceneManager.RenderGame();
    gui.Render();
    const int dim = static_cast<int>(g_shell.dimValue);
    if (g_shell.dimValue != 0.0f)
        DrawBlackOverlay(dim, &g_frameOverlayAlpha);
    g_SceneManager.RenderFront();
    gui.RenderDialogs(false, true);
    if (g_shell.dimValue != 0.0f)
        DrawBlackOverlay(dim, &g_frameOverlayAlpha);
    gui.RenderDialogs(false, false);
    g_SceneManager.RenderOverlay();
    gui.RenderDialogs(true, false);

    if (g_shell.requestedCursor != 0) {
        g_CursorSet.SelectCursor(g_shell.requestedCursor);
        g_shell.requestedCursor = 0;
    }
    // The debug text of the hint splash shows exactly while the play layer has a hint splash.
    if (gui.FindWidget(kCurrentGuiLayer, "text_debug_gui_int", nullptr)) {
        const bool splash = gui.FindWidget(GUI_LAYER_ADVENTURE, "hint_splash", nullptr);
        gui.SetWidgetShown(kCurrentGuiLayer, "text_debug_gui_int", splash, splash);
        gui.DrawWidget(kCurrentGuiLayer, "text_debug_gui_int");
    }
    DrawBars();
    // The picture of the frame a game was saved in, kept in the profile's folder for the question before the
    // saved adventure: the play with its buttons and dialogs, read before the cursor and the fade go over
    // it (a game saved on its way out is saved under a fade that has already turned the picture black),
    // once the dimming of a dialog just closed has gone.
    if (profileShot && dimSettled) {
        g_profileScreenshotRequest = false;
        const std::wstring folder = g_ProfileManager.GetCurrentProfileFolder();
        if (!folder.empty())
            qel->System_SaveScreenshotW((folder + L"screen").c_str());
    }

    if (g_shell.frameStarted && g_CursorSet.controls) {
        g_CursorSet.Render();
        const int index = g_CursorSet.currentIndex;
        if (qel->Input_IsMouseOver() && index >= 0) {
            const auto& anims = g_GameParams.cursor_anim_ids;
            const auto& emitters = g_GameParams.cursor_particle_ids;
            const auto i = static_cast<size_t>(index);
            if (i < anims.size() && anims[i] != g_shell.currentCursorAnim) {
                g_shell.currentCursorAnim = anims[i];
                RestartCursorAnimation(g_shell.currentCursorAnim);
                // The cursor's own effect changes with its animation.
                if (i < emitters.size()) {
                    g_particleManager.StopEmitter(g_shell.currentCursorEmitter, false);
                    g_shell.currentCursorEmitter = emitters[i];
                    g_particleManager.StartEmitter(g_shell.currentCursorEmitter);
                }
            }
            float x = 0.0f, y = 0.0f;
            g_shell.input.GetPointer(&x, &y);
            g_AnimationManager.RenderAnimation(g_shell.currentCursorAnim, x, y, 0.0f);
            const auto& deltas = g_GameParams.Cursors_Particles_delta;
            for (size_t k = 0; k < emitters.size(); ++k) {
                const qelVector delta = k < deltas.size() ? deltas[k] : qelVector();
                g_particleManager.SetEmitterPosition(emitters[k], qelVector(x + delta.x, y + delta.y), true);
                g_particleManager.RenderEmitter(emitters[k], nullptr, false);
            }
        }
    }
    const bool showSystem =
        !qel->Input_IsMouseOver() ||
        (!g_CursorSet.current && (g_CursorSet.currentIndex == 0 || g_CursorSet.currentIndex == 1));
    if (showSystem != g_shell.systemCursorShown) {
        qel->System_SetStateBool(QEL_HIDEMOUSE, !showSystem);
        g_shell.systemCursorShown = showSystem;
    }
    g_SceneManager.RenderFade();
    // Notices stay readable over the fade and the dimming.
    RenderNotice();
    if (g_debug.showFps && gui.FindWidget(GUI_LAYER_ADVENTURE, "fps", nullptr))
        gui.DrawWidget(GUI_LAYER_ADVENTURE, "fps");
    if (!g_shell.active && g_blackScreenSprite)
        DrawBlackOverlay(0xAA, &g_frameOverlayAlpha);
    qel->Gfx_EndScene();

    TShellProfile profile;
    if (ShellProfiles().Current(&profile)) {
        ApplyScreenScale();
        const bool windowedBefore = qel->System_GetStateBool(QEL_WINDOWED);
        qel->System_SetStateBool(QEL_WINDOWED, !profile.fullScreen);
        // The window's size after a switch is known only now: a window manager may give another size than
        // the one asked, and without one a window keeps its size. The picture is scaled onto what it has.
        if (qel->System_GetStateBool(QEL_WINDOWED) != windowedBefore) {
            ApplyScreenScale();
            qel->System_SetStateBool(QEL_WINDOWED, !profile.fullScreen);
        }
        // The window system refused full screen (the engine logged why) and the game stayed in its window:
        // the setting follows, so the picture is laid out for the window and the next switch asks again.
        if (profile.fullScreen && qel->System_GetStateBool(QEL_WINDOWED)) {
            ShellProfiles().SetFullScreen(false);
            ApplyScreenScale();
        }
    }
    if (!g_shell.active)
        platform::CurrentClock().SleepMs(5);
    // An input script hands over what the next frame is to see.
    TickRunInputScript(g_automation.frame);
    return false;
}

bool OnFocusLost() {
    g_shell.active = false;
    Engine()->Channel_PauseAll();
    IShellGui& gui = ShellGui();
    if (gui.CurrentLayer() == GUI_LAYER_ADVENTURE && g_shell.interfaceReady) {
        if (ShownOnLayer(gui, GUI_LAYER_ADVENTURE, "setting_dialog", true))
            gui.CloseDialog(GUI_LAYER_ADVENTURE, "setting_dialog", false);
        TWidgetState state;
        if (gui.FindWidget(GUI_LAYER_ADVENTURE, "menu_dialog", &state) && !state.visible) {
            gui.SetDrawOrder(GUI_LAYER_ADVENTURE, "menu_dialog", 100);
            gui.OpenDialog(GUI_LAYER_ADVENTURE, "menu_dialog");
        }
    }
    gui.FireEvent(1, 8, nullptr);
    return true;
}

bool OnFocusGained() {
    g_shell.active = true;
    Engine()->Channel_ResumeAll();
    // The engine reports the mouse in window pixels already, so there is no screen position to convert
    // back into the window here.
    ShellGui().FireEvent(1, 9, nullptr);
    return true;
}

bool OnBeforeDeviceRestore() {
    NotifyDeviceLost();
    g_SceneManager.OnDeviceLost();
    return true;
}

bool OnGfxRestore() {
    NotifyDeviceRestored();
    g_RenderTargetList.RecreateAll();
    g_SceneManager.OnDeviceRestored();
    return true;
}
