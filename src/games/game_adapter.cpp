// The controller's game interface over the game classes, and their registration by type number.
#include "games/game_adapter.h"

#include "controller/game_factory.h"
#include "controller/hint_particle.h"
#include "games/collect_all_game.h"
#include "games/difference_game.h"
#include "games/find_object.h"
#include "games/lantern_game.h"
#include "games/lens_games.h"
#include "games/pair_game.h"
#include "games/silhouette_game.h"
#include "gui/gui_manager.h"
#include "profiles/player_progress.h"
#include "schemas/locations.h"
#include "support/view_transform.h"

#include <set>
#include <string>

CGameAdapter::CGameAdapter(std::unique_ptr<CBaseGame> game) : game_(std::move(game)) {
    // The hint effects scale with the zoom of the game that owns them.
    for (auto& hint : game_->hintParticles)
        if (hint)
            hint->ownerGame = this;
}

void CGameAdapter::SetSceneRecord(TGame* record) {
    game_->SetSceneRecord(record);
    if (record) {
        game_->parameters = record->game_params;
        game_->subGames = record->subgames;
    }
}

void CGameAdapter::SetStartValues(const TGameStartValues& values) {
    game_->timeLimit = values.timeLimit;
    game_->isSubGame = values.subGame;
}

void CGameAdapter::Init() {
    game_->Init();
}

// Only a hidden-object game has objects the pointer can be over.
bool CGameAdapter::HitTestAtMouse() {
    auto* find = dynamic_cast<CFindObject*>(game_.get());
    if (!find)
        return false;
    float x = 0.0f, y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    return find->ObjectAtPoint(x, y, find) != nullptr;
}

bool CGameAdapter::LoadSavedState(TSavedGameState& state, bool restart) {
    if (!game_->LoadSavedState(&state, restart))
        return false;
    // The counters kept beside the scene text come back with it.
    game_->quickFinds = state.points_a;
    game_->assistedFinds = state.points_b;
    game_->hintStep = state.value_c;
    game_->awardedTrophies = state.achievement_names;
    // What was found stays found: the search list built at the game's start leaves those out.
    game_->foundCounts = state.found_counts;
    // The sub-location's state keeps the finds of all its games; a scene of its own takes back only those of
    // its own list, or the finds of another scene there would count towards its end.
    if (game_->record && game_->record->alone_game) {
        const TFindLists own = ParseFindsText(game_->GetParam("finds"));
        std::set<std::string> listed;
        for (const auto* list : {&own.first, &own.second})
            for (const TFindEntry& entry : *list)
                listed.insert(entry.first);
        std::erase_if(game_->foundCounts, [&](const auto& found) { return !listed.count(found.first); });
    }
    game_->totalTime = static_cast<float>(state.play_seconds);
    return true;
}

std::map<std::string, int> CGameAdapter::GetObjectTable() const {
    std::map<std::string, int> table;
    return table;
}

CBaseGame* GameOf(IAdventureGame* game) {
    auto* adapter = dynamic_cast<CGameAdapter*>(game);
    return adapter ? adapter->Game() : nullptr;
}

namespace {

template <class TGameClass> IAdventureGame* MakeGame() {
    return new CGameAdapter(std::make_unique<TGameClass>());
}

// The hidden-object games of this library by type number.
constexpr TGameTypeEntry kGameTypes[] = {
    {game_type::kFindObject, "CFindObject", MakeGame<CFindObject>},
    {game_type::kFindSilhouette, "CFindSilhouette", MakeGame<CFindSilhouette>},
    {game_type::kCoincidenceObjects, "CCoincidenceObjects", MakeGame<CCoincidenceObjects>},
    {game_type::kFindDistinction, "CFindDistinction", MakeGame<CFindDistinction>},
    {game_type::kFindObjectLantern, "CFindObjectLantern", MakeGame<CFindObjectLantern>},
    {game_type::kFindPairObject, "CFindPairObject", MakeGame<CFindPairObject>},
    {game_type::kLupaFinding, "CLupaFinding", MakeGame<CLupaFinding>},
    {game_type::kGlassFinding, "CGlassFinding", MakeGame<CGlassFinding>},
    {game_type::kAllToInventoryGame, "CAllToInventoryGame", MakeGame<CAllToInventoryGame>},
};
static_assert(IsValidGameTypeTable(kGameTypes));

} // namespace

std::span<const TGameTypeEntry> GameTypes() {
    return kGameTypes;
}

void RegisterGameTypes() {
    RegisterGameTypeTable(GameTypes());
}
