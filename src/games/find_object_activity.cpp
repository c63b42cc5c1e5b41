// CFindObject: which of the game's objects still offer the player something to do.
#include "controller/game_controller_state.h"
#include "games/find_object.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "world/object_desc.h"
#include "world/world_actions.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>

namespace {

// Whether the current inventory holds an item the state accepts, in at least as many parts as that
// item's description asks for.
bool HoldsCastItem(const CWorldObject& object, const TInventoryItemList* items) {
    if (!items)
        return false;
    for (const TInventoryItem& item : *items) {
        if (!object.CanCastInventoryObject(item.name))
            continue;
        const TObjectDesc* desc = g_worldObjectManager.GetDescByType(item.name.c_str());
        if (!desc)
            desc = g_worldObjectManager.GetDesc(item.name.c_str());
        if (item.count >= (desc ? desc->inventory_max_parts : 0))
            return true;
    }
    return false;
}

} // namespace

void CFindObject::CollectActiveObjects(std::vector<CWorldObject*>& out) {
    if (!currentSubLocation)
        return;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TSavedGameState* progress =
        profile ? profile->progress.FindGameState(currentSubLocationN) : nullptr;
    const TInventoryItemList* items =
        profile ? &profile->progress.GetInventoryState(currentPlayer).items : nullptr;
    std::vector<CWorldObject*> found;
    auto add = [&found](CWorldObject* o) {
        if (std::find(found.begin(), found.end(), o) == found.end())
            found.push_back(o);
    };
    const std::vector<CWorldObject*> objects = g_worldObjectManager.ObjectsOf(this);
    // Sub-game triggers in the state that opens their game, while that game is still to be played outside
    // a mini-window.
    for (CWorldObject* o : objects) {
        const TObjectDesc* desc = o->GetDesc();
        if (!desc)
            continue;
        for (const TSubGameDesc& entry : subGames) {
            if (entry.state != o->state_index || entry.clk_object != desc->type)
                continue;
            const TGame* game = currentSubLocation->FindGame(entry.game);
            if (!game)
                continue;
            const bool listed = progress && progress->number_set.count(game->n) != 0;
            const bool passedOver =
                (listed || game->starting_default_game_n == -1) &&
                ((!game->sub_game && !entry.mini_window && game->return_to_game_n == -1) ||
                 (listed && game->game_type == 29));
            if (!passedOver && !entry.mini_window)
                add(o);
        }
    }
    // Enabled objects whose state acts on a click or counts for another game.
    for (CWorldObject* o : objects) {
        const TStateHidingObjDesc* state = o->GetCurrentState();
        if (!state || state->no_hint || !o->enabled || !state->inventory_cast_obj.empty())
            continue;
        const int action = o->GetStateAction();
        if (action == kActionToInventory || action == kActionClick || action == kActionPersDialog ||
            !state->iterated_objects.empty())
            add(o);
    }
    // Objects whose state takes an item the inventory holds.
    for (CWorldObject* o : objects) {
        const TStateHidingObjDesc* state = o->GetCurrentState();
        if (state && !state->no_hint && !state->inventory_cast_obj.empty() && HoldsCastItem(*o, items))
            add(o);
    }
    out.insert(out.end(), found.begin(), found.end());
}
