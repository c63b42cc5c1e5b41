// The installed media and game services and the do-nothing stand-ins used while none is installed.
#include "world/world_services.h"

namespace {

IWorldGame g_noGame;
IWorldMedia* g_media = nullptr;
IWorldGame* g_game = nullptr;

} // namespace

bool g_worldDebugHighlight = false;
std::string g_lastActivatedType;

IWorldMedia& WorldMedia() {
    return g_media ? *g_media : WorldMediaManagers();
}

IWorldGame& WorldGame() {
    return g_game ? *g_game : g_noGame;
}

void SetWorldMedia(IWorldMedia* media) {
    g_media = media;
}

void SetWorldGame(IWorldGame* game) {
    g_game = game;
}
