// The installed game service and the do-nothing stand-in used while none is installed.
#include "world/world_services.h"

namespace {

IWorldGame g_noGame;
IWorldGame* g_game = nullptr;

} // namespace

bool g_worldDebugHighlight = false;
std::string g_lastActivatedType;

IWorldGame& WorldGame() {
    return g_game ? *g_game : g_noGame;
}

void SetWorldGame(IWorldGame* game) {
    g_game = game;
}
