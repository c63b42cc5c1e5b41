// The progress trace: compares the scene, the controller and the top dialog with the last frame's.
#include "app/run_trace.h"

#include "app/shell_services.h"
#include "controller/game_controller.h"
#include "controller/game_controller_state.h"
#include "games/base_game.h"
#include "games/game_adapter.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/scene_manager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Prints a line of progress whenever something differs from what was last remembered.
// TraceRunProgress takes the frame number, reads the scene, the controller, the running game's
// found counts and the top dialog, and compares each with g_trace before storing the new value
// there. The controller is looked at only in the adventure scene, while the dialog is checked in
// any scene. This constant marks a value not yet seen, so the first real one is printed.
constexpr int kUnknown = -1000;

struct TTraceState {
    bool read = false;
    bool on = false;
    int scene = kUnknown;
    int state = kUnknown;
    int stage = kUnknown;
    bool locationLoaded = false;
    std::string dialog;
    // What the running game has found, by name.
    std::map<std::string, int> found;
};
TTraceState g_trace;

void Print(long frame, const std::string& text) {
    std::printf("%s (frame %ld)\n", text.c_str(), frame);
    // Flushed line by line, so a reader of piped output sees each line at once and a crash loses
    // none.
    std::fflush(stdout);
}

} // namespace

void TraceRunProgress(long frame) {
    // The environment is read on the first call only; changing the variable later has no effect.
    if (!g_trace.read) {
        g_trace.read = true;
        const char* value = std::getenv("QEL_TRACE");
        // Unset, empty and exactly "0" leave the trace off; any other text turns it on.
        g_trace.on = value && *value && std::strcmp(value, "0") != 0;
    }
    if (!g_trace.on)
        return;
    const int scene = g_SceneManager.GetCurrentType();
    if (scene != g_trace.scene) {
        Print(frame, "scene " + std::to_string(scene));
        g_trace.scene = scene;
        // Forgetting the state and stage makes them print again in the new scene, even when their
        // numbers equal the old ones.
        g_trace.state = g_trace.stage = kUnknown;
        g_trace.locationLoaded = false;
    }
    auto* adventure = scene == SCENE_ADVENTURE
                          ? dynamic_cast<CHidingObjectsScene*>(g_SceneManager.GetCurrentScene())
                          : nullptr;
    if (adventure && adventure->controller) {
        const CGameController& controller = *adventure->controller;
        if (controller.locationLoaded && !g_trace.locationLoaded)
            Print(frame, "location loaded " + currentLocation.TechName);
        g_trace.locationLoaded = controller.locationLoaded;
        if (controller.state != g_trace.state)
            Print(frame, "controller state " + std::to_string(controller.state));
        g_trace.state = controller.state;
        if (controller.currentStage != g_trace.stage)
            Print(frame, "controller stage " + std::to_string(controller.currentStage));
        g_trace.stage = controller.currentStage;
        if (CBaseGame* game = currentGame ? GameOf(currentGame) : nullptr) {
            for (const auto& [name, count] : game->foundCounts) {
                int& known = g_trace.found[name];
                // Prints one line per newly found item: a count going from 1 to 3 gives two lines.
                // A new name starts at 0.
                for (; known < count; ++known)
                    Print(frame, "found " + name);
                // Matters when the count has dropped: the loop is skipped, and a later rise is
                // printed again.
                known = count;
            }
        } else {
            g_trace.found.clear();
        }
    }
    std::string dialog;
    bool enabled = false;
    if (!ShellGui().TopDialog(&dialog, &enabled))
        dialog.clear();
    if (dialog != g_trace.dialog) {
        Print(frame, dialog.empty() ? std::string("dialog none") : "dialog " + dialog);
        g_trace.dialog = dialog;
    }
}
