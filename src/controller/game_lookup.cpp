// The game lookups of the current location.
#include "controller/game_lookup.h"

#include "controller/adventure_game.h"
#include "controller/play_state.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

// Answers questions about the running game from g_PlayState, the view transform and the world
// objects. The sub-game lookups go through this function, which searches the current location
// afresh on each call, so a missing sub-location or game reaches them as null and ends as false or
// null. The view test and the sub-game entries come together in CanShowMoveLocations.
TGame* FindGameInCurrentSubLocation(int gameN) {
    TSubLocation* sub = g_PlayState.currentLocation.FindSubLocation(g_PlayState.currentSubLocationN);
    return sub ? sub->FindGame(gameN) : nullptr;
}

// The pointer leads into the game's own record, so it must not be kept beyond that record's life.
const std::vector<TSubGameDesc>* FindSubGamesOfGame(int gameN) {
    const TGame* game = FindGameInCurrentSubLocation(gameN);
    return game ? &game->subgames.vec() : nullptr;
}

TGame* FindFirstHiddenObjectGame(TSubLocation& subLocation) {
    for (TGame& game : subLocation.Games)
        if (game.game_type < 3)
            return &game;
    return nullptr;
}

// A null type skips the lookup and gives false, so the loop may dereference it.
bool IsSubGameObject(const std::string* objectType, int stateIndex) {
    const std::vector<TSubGameDesc>* list =
        objectType ? FindSubGamesOfGame(g_PlayState.currentGameN) : nullptr;
    if (!list)
        return false;
    for (const TSubGameDesc& entry : *list)
        if (entry.clk_object == *objectType && entry.state == stateIndex)
            return true;
    return false;
}

bool IsXInView(float x, float viewOffsetX, float pictureWidth, float defaultWindowWidth) {
    // With a picture 2000 wide and a window of 1000 the span is 1000, so at offset 300 x is in
    // view from 300 to 1300, both ends included. With a window of 2000 or more the span is the
    // full 2000.
    const float span = defaultWindowWidth < pictureWidth ? pictureWidth * 0.5f : pictureWidth;
    return viewOffsetX <= x && x <= viewOffsetX + span;
}

bool IsXInView(const qelVector& point) {
    return IsXInView(point.x, g_viewTransform.offsetX, g_viewTransform.scrollWidth,
                     static_cast<float>(g_GameParams.default_window_width));
}

bool CanShowMoveLocations() {
    if (g_PlayState.windowOpen || !g_PlayState.currentGame ||
        g_PlayState.currentGame->IsHiddenObjectScene() || !g_PlayState.currentGameDesc)
        return false;
    for (const TSubGameDesc& entry : g_PlayState.currentGameDesc->subgames) {
        const TGame* target = FindGameInCurrentSubLocation(entry.game);
        // An entry counts only if its game exists here and has a non-zero Location; other
        // sub-games are passed over.
        if (!target || !target->Location)
            continue;
        // The search is limited to the running game by its world key, so an object of the same
        // type in another game cannot satisfy the entry.
        CWorldObject* opener = g_worldObjectManager.FindObjectByTypeInGame(
            entry.clk_object, g_PlayState.currentGame->WorldKey());
        if (!opener || opener->state_index != entry.state)
            continue;
        // The object's place as the arrows show it: its current state's arrow place.
        if (const TStateHidingObjDesc* state = opener->GetCurrentState();
            state && IsXInView(state->arrow_hint_pos))
            return true;
    }
    return false;
}

bool UsesMiniWindowBackground(IAdventureGame* game, const TGame* record, int progress) {
    if (!game)
        return false;
    if (!record)
        return game->ForcesMiniWindowBackground();
    // These two refusals must come before the general test below, which any view satisfies. For
    // example, progress 0 with only an inside view passes both and gives true, while progress 0
    // with a top view stops here with false.
    if (progress == 0 && !record->path_top.empty())
        return false;
    if (progress == 2 && !record->path_inside.empty())
        return false;
    if (!record->path_inside.empty() || !record->path_top.empty())
        return true;
    return game->ForcesMiniWindowBackground();
}

bool GetCurrentGameScrollSnap(qelVector* out) {
    // Without a current game the call is never made and out stays untouched.
    return g_PlayState.currentGame && g_PlayState.currentGame->GetScrollSnap(out);
}
