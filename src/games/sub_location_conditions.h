// The enabling conditions of sub-locations: the small condition language of a location's sub-location
// records ("keyword:value" texts) and its evaluation against the current player's progress. The games,
// the controller's views and the location map ask it.
#pragma once

#include <map>
#include <string>
#include <vector>

struct TLocation;
struct TPlayerProgress;
struct TSavedGameState;

struct TSubLocationCondition {
    std::string first;
    std::string second;
};

// The keywords; a keyword's position is its condition kind.
extern const char* const SubLocationConditionKeywords[7];

// Sub-location number -> condition kind -> conditions, of the location last built.
extern std::map<int, std::map<int, std::vector<TSubLocationCondition>>> SubLocationConditionTable;

// The text after the first colon that follows the first occurrence of the keyword; empty without either.
std::string ExtractConditionValue(const char* keyword, const std::string& text);
// Splits a value into its parts (kinds 1 and 2 need a '|'); false for a kind above 6 or a missing '|'.
bool ParseConditionValue(int kind, const std::string& value, TSubLocationCondition& out);
// Rebuilds the table from the location's sub-locations; answers their number.
int BuildSubLocationConditions(const TLocation& location);
bool EvaluateSubLocationCondition(int kind, const TSubLocationCondition& condition, bool* emotionOk);
// Whether sub-location n of the location may be entered; emotionOk turns false when an emotion condition
// was the one that failed.
bool IsSubLocationEnabled(int n, const TLocation& location, bool* emotionOk);
// Whether the saved state of sub-location n stands at the last game of that sub-location.
bool IsSubLocationCompleted(int n, const TSavedGameState& state);

// The current game kept for the progress's player in the state of sub-location n; -1 when the progress has
// no state for n (or keeps no game for that player).
int GetLocationLevel(const TPlayerProgress& progress, int n);
// Copies the text kept under key in the state of sub-location n (text emptied first); false when the state
// or the key is missing.
bool GetLocationText(const TPlayerProgress& progress, int n, int key, std::string& text);
