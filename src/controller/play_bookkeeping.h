// What a finished game leaves in the player's progress: the counters merged into the profile's, and the
// game each player last played in a sub-location.
#pragma once

#include <map>
#include <string>

struct TPlayerProgress;

// A name the profile lacks takes the game's count; a name it has grows by one.
void MergeGameCounters(std::map<std::string, int>& profileCounters,
                       const std::map<std::string, int>& gameCounters);

// The game the active player last played in sub-location s (an absent entry is made with 0); -1 without a
// saved state of s.
int GetLastGameInSubLocation(TPlayerProgress& progress, int s);
// Stores it; false without a saved state of s.
bool SetLastGameInSubLocation(TPlayerProgress& progress, int s, int game);

// Marks the current location's map as seen by the current player ("<location><player>" among the profile's
// player flags) and saves the game; nothing without a profile.
void RecordPlayerFlagInProfile();
