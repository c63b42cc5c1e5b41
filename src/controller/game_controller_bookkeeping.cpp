// The controller's smaller bookkeeping around a game: the play screen's wind, the inventory of a game
// started afresh, what a finished game leaves in the profile, and the play screen's backdrop made of the
// game's background pictures.
#include "controller/adventure_game.h"
#include "controller/controller_adapters.h"
#include "controller/game_controller.h"
#include "controller/play_bookkeeping.h"
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "media/particle_manager.h"
#include "media/wind.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/locations.h"
#include "schemas/scene_layout.h"
#include "support/draw_helpers.h"
#include "world/object_desc.h"
#include "world/sprite_cache.h"
#include "world/world_object_manager.h"

#include <algorithm>

// Keeps the play screen's backdrop, the current player's inventory and the profile in step with
// the running game. The backdrop holds plain pointers to the controller's wind and to the
// background sprites, so both are detached here before what they point to goes. The inventory and
// end-of-game steps change the current profile in place and do nothing when there is none; saving
// is left to the caller. The effect preload reads the scene layouts of sub-location 0 and does not
// need a running game.
CLocationWind::CLocationWind() = default;
CLocationWind::~CLocationWind() = default;

void CLocationWind::Update(float dt) {
    if (wind)
        wind->Update(dt);
}

void CLocationWind::Render() {
    if (wind)
        wind->Render();
}

void CGameController::ReplaceWind(const std::string& name) {
    CScreenBackdrop& backdrop = g_DeferredDraws.backdrop;
    // Detached only if the backdrop still shows this controller's wind, so another effect set
    // there stays. It comes first because the wind behind the pointer is cleared and replaced
    // below.
    if (backdrop.wind == &locationWind)
        backdrop.wind = nullptr;
    if (locationWind.wind)
        locationWind.wind->Clear();
    // With an empty name, or when no wind is created, the backdrop is left without this effect.
    locationWind.wind = name.empty() ? nullptr : g_windManager.CreateWind(name.c_str());
    if (locationWind.wind)
        backdrop.wind = &locationWind;
}

// Touches only the current player's items; the other player's inventory stays as it is.
void CGameController::DropUnkeptInventoryItems() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    // An item that belongs to no special game kind is not kept.
    std::erase_if(profile->progress.GetInventoryState(g_PlayState.currentPlayer).items,
                  [](const TInventoryItem& item) { return item.value_b == 0; });
}

void CGameController::GiveStartInventory() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !g_PlayState.currentGameDesc)
        return;
    TInventoryItemList& items = profile->progress.GetInventoryState(g_PlayState.currentPlayer).items;
    for (const std::string& name : g_PlayState.currentGameDesc->inventory_start)
        items.AddItem(name, -1, -1, 0, -1);
}

// The linear search in add keeps the order of first appearance, which a sorted set would lose.
std::vector<std::string> CGameController::SubLocationEffectNames() const {
    std::vector<std::string> names;
    auto add = [&names](const std::string& name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    TSubLocation* sub = g_PlayState.currentLocation.FindSubLocation(0);
    if (!sub)
        return names;
    for (const TGame& game : sub->Games) {
        THOScene layout;
        // A game whose layout can't be read is skipped; the other games still give their names.
        if (!ReadSceneLayout(game, layout))
            continue;
        for (const TWorldField& field : layout.fields)
            for (const THOObject& object : field.objects) {
                // The object's name is tried as a description name first and as a type second.
                const TObjectDesc* desc = g_worldObjectManager.GetDesc(object.name.c_str());
                if (!desc)
                    desc = g_worldObjectManager.GetDescByType(object.name.c_str());
                if (!desc)
                    continue;
                // The states the object can still reach: from the one it starts in to the last.
                for (size_t i = static_cast<size_t>(std::max(object.current_state, 0));
                     i < desc->states.size(); ++i) {
                    // With four states, an object starting in state 2 gives the effects of states
                    // 2 and 3; a negative start counts as 0, and a start of 4 or more gives none.
                    add(desc->states[i].particle);
                    for (const TObjectParticles& extra : desc->states[i].particles_array)
                        add(extra.particle);
                }
            }
    }
    return names;
}

void CGameController::PreloadSubLocationEffects() {
    for (const std::string& name : SubLocationEffectNames())
        g_particleManager.PreloadEffect(name.c_str());
}

void CGameController::RecordFinishedGameNames(const TGame* record) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !record || !g_PlayState.currentSubLocation)
        return;
    // Stops at the first number without a game: for 3, 7, 9 with 7 absent, only the name of 3 is
    // recorded.
    for (int n : record->game_numbers) {
        const TGame* game = g_PlayState.currentSubLocation->FindGame(n);
        if (!game)
            break;
        profile->progress.named_marks.insert(game->unique_name);
    }
}

void CGameController::MergeFinishedGameCounters() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // The counts live in the running game, so this must run before that game is dropped;
    // afterwards there is nothing to merge.
    std::map<std::string, int>* counters =
        g_PlayState.currentGame ? g_PlayState.currentGame->CounterMap() : nullptr;
    if (!profile || !counters)
        return;
    MergeGameCounters(profile->progress.behavior_counters, *counters);
}

void CGameController::ReleaseStateSpriteCache() {
    ReleaseAllCachedSprites();
}

// Three backgrounds give one main picture and two layers, a single one gives no layers. The check
// for an empty list also keeps begin() + 1 from stepping past the end.
void CGameController::ShowBackgrounds() {
    // The first background is the backdrop's main picture, the others its layers, drawn in their order.
    const std::vector<qelSprite*> layers(backgrounds.empty() ? backgrounds.end() : backgrounds.begin() + 1,
                                         backgrounds.end());
    g_DeferredDraws.backdrop.SetSprites(backgrounds.empty() ? nullptr : backgrounds.front(), nullptr, 0,
                                        &layers);
    g_backdropAlpha = 255.0f;
}

void CGameController::EmptyBackdrop() {
    CScreenBackdrop& backdrop = g_DeferredDraws.backdrop;
    backdrop.SetSprites(nullptr, nullptr, 0, nullptr);
    backdrop.ClearLayers();
}
