// The game lookups of the current location.
#include "controller/game_lookup.h"

#include "controller/adventure_game.h"
#include "controller/game_controller_state.h"
#include "schemas/locations.h"

TGame* FindGameInCurrentSubLocation(int gameN) {
    TSubLocation* sub = currentLocation.FindSubLocation(currentSubLocationN);
    return sub ? sub->FindGame(gameN) : nullptr;
}

const std::vector<TSubGameDesc>* FindSubGamesOfGame(int gameN) {
    const TGame* game = FindGameInCurrentSubLocation(gameN);
    return game ? &game->subgames : nullptr;
}

TGame* FindFirstHiddenObjectGame(TSubLocation& subLocation) {
    for (TGame& game : subLocation.Games)
        if (game.game_type < 3)
            return &game;
    return nullptr;
}

bool IsSubGameObject(const std::string* objectType, int stateIndex) {
    const std::vector<TSubGameDesc>* list = objectType ? FindSubGamesOfGame(currentGameN) : nullptr;
    if (!list)
        return false;
    for (const TSubGameDesc& entry : *list)
        if (entry.clk_object == *objectType && entry.state == stateIndex)
            return true;
    return false;
}

bool IsXInView(float x, float viewOffsetX, float pictureWidth, float defaultWindowWidth) {
    const float span = defaultWindowWidth < pictureWidth ? pictureWidth * 0.5f : pictureWidth;
    return viewOffsetX <= x && x <= viewOffsetX + span;
}

bool UsesMiniWindowBackground(IAdventureGame* game, const TGame* record, int progress) {
    if (!game)
        return false;
    if (!record)
        return game->ForcesMiniWindowBackground();
    if (progress == 0 && !record->path_top.empty())
        return false;
    if (progress == 2 && !record->path_inside.empty())
        return false;
    if (!record->path_inside.empty() || !record->path_top.empty())
        return true;
    return game->ForcesMiniWindowBackground();
}
