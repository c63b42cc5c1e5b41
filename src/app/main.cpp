// Program entry: creates the engine, opens the window and runs the frame loop until the player quits.
#include "engine/qel.h"
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

Qel* g_engine = nullptr;
long g_framesLeft = -1; // QEL_MAX_FRAMES ends a run after that many frames (for unattended runs)

bool OnFrame() {
    if (g_engine->Input_KeyPressed(0x1B))
        return true;
    if (g_framesLeft > 0 && --g_framesLeft == 0)
        return true;
    return false;
}

bool OnRender() {
    if (g_engine->Gfx_BeginScene(nullptr)) {
        g_engine->Gfx_Clear(0xFF000000u);
        g_engine->Gfx_EndScene();
    }
    return false;
}

} // namespace

int main(int, char**) {
    g_engine = CreateEngine(QEL_VERSION);
    if (!g_engine) {
        platform::ShowMessageBox("Error!", "Can't create the engine", true);
        return 1;
    }
    if (const char* frames = std::getenv("QEL_MAX_FRAMES"))
        g_framesLeft = std::strtol(frames, nullptr, 10);
    g_engine->System_SetStateString(QEL_TITLE, "Qel Adventure");
    g_engine->System_SetStateBool(QEL_WINDOWED, true);
    g_engine->System_SetStateBool(QEL_HIDEMOUSE, false);
    g_engine->System_SetStateInt(QEL_SCREENWIDTH, 1024);
    g_engine->System_SetStateInt(QEL_SCREENHEIGHT, 768);
    g_engine->System_SetStateFunc(QEL_FRAMEFUNC, &OnFrame);
    g_engine->System_SetStateFunc(QEL_RENDERFUNC, &OnRender);
    int code = 0;
    if (g_engine->System_Initiate()) {
        g_engine->System_Start();
    } else {
        platform::ShowMessageBox("Error!", g_engine->System_GetErrorText(), true);
        code = 1;
    }
    g_engine->System_Finish();
    g_engine->Release();
    return code;
}
