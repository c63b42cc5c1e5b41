// Opening a scene object's sub-game in a mini-game window, and the window's area over the scene.
#include "games/sub_game_windows.h"

#include "controller/game_controller_state.h"
#include "controller/mini_game_windows.h"
#include "engine/qel_sprite.h"
#include "games/find_object.h"
#include "games/game_adapter.h"
#include "schemas/locations.h"

bool OpenSubGameWindowOf(CFindObject& game, CWorldObject* object) {
    const TSubGameDesc* entry = nullptr;
    const int n = game.FindSubGameForObject(object, nullptr, &entry);
    if (n == -1 || !entry || !entry->mini_window || entry->inventory_link || windowOpen)
        return false;
    return g_MiniGameWindows.OpenMiniGameWindow(n, entry, false);
}

bool IsPointInOpenMiniWindow(const CFindObject& host, float x, float y) {
    if (!windowOpen)
        return false;
    CBaseGame* window = GameOf(g_MiniGameWindows.lastWindowGame);
    if (!window || window == &host)
        return false;
    const qelSprite* back = window->backgroundSprite;
    if (!back)
        return false;
    const qelVector at = window->windowPosition;
    return x >= at.x - back->hotX && y >= at.y - back->hotY && x < at.x - back->hotX + back->width &&
           y < at.y - back->hotY + back->height;
}
