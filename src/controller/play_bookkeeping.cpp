// Counters and last games in the player's progress.
#include "controller/play_bookkeeping.h"

#include "controller/play_state.h"
#include "profiles/player_progress.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

// Updates three records of the player's progress: named counters, the last game per sub-location
// and the per-player location flags. For example, game counters {a: 3, b: 2} merged into {a: 5}
// give {a: 6, b: 2}. The last-game functions search by sub-location first and then by
// player_index, and they never create a sub-location's state.
void MergeGameCounters(std::map<std::string, int>& profileCounters,
                       const std::map<std::string, int>& gameCounters) {
    for (const auto& [name, count] : gameCounters) {
        auto it = profileCounters.find(name);
        if (it == profileCounters.end())
            profileCounters[name] = count;
        else
            ++it->second;
    }
}

int GetLastGameInSubLocation(TPlayerProgress& progress, int s) {
    auto state = progress.sub_location_states.find(s);
    if (state == progress.sub_location_states.end())
        return -1;
    // try_emplace keeps an existing entry and adds 0 for a player without one, so this read can
    // change the progress.
    auto [entry, added] = state->second.game_by_player.try_emplace(progress.player_index, 0);
    return entry->second;
}

bool SetLastGameInSubLocation(TPlayerProgress& progress, int s, int game) {
    auto state = progress.sub_location_states.find(s);
    if (state == progress.sub_location_states.end())
        return false;
    state->second.game_by_player[progress.player_index] = game;
    return true;
}

void RecordPlayerFlagInProfile() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    // The player number is appended directly: TechName "attic" and player 1 give "attic1".
    profile->progress.player_flags.insert(g_PlayState.currentLocation.TechName +
                                          std::to_string(g_PlayState.currentPlayer));
    profile->SaveGame();
}
