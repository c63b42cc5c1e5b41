// What a game asks of the inventory descriptions: the slot a type goes into and the emotion range in which
// an object takes part.
#include "games/base_game.h"

#include "controller/game_controller_state.h"
#include "profiles/profile_manager.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

int CBaseGame::GetInventorySlotOfType(const std::string& type) {
    const TObjectDesc* desc = g_worldObjectManager.GetDescByType(type.c_str());
    return desc ? desc->inventory_slot : -1;
}

bool IsObjectInEmotionRange(CWorldObject* object) {
    const TObjectDesc* desc = object ? object->GetDesc() : nullptr;
    if (!desc)
        return false;
    // Without a profile the player's emotion stands at its starting value.
    int emotion = 70;
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        emotion = profile->progress.GetInventoryState(currentPlayer).stage_value;
    return desc->min_emotion <= emotion && emotion <= desc->max_emotion;
}
