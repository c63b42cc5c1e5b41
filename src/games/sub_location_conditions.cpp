// Sub-location conditions: parsing of the condition texts into the table and their evaluation.
#include "games/sub_location_conditions.h"

#include "controller/play_state.h"
#include "profiles/profile_manager.h"
#include "schemas/locations.h"

#include <cstdlib>

// Decides from the player's saved progress whether a sub-location is enabled or completed.
// BuildSubLocationConditions sorts a location's condition texts into a table, and
// IsSubLocationEnabled asks EvaluateSubLocationCondition about each stored condition until one
// fails. A condition's kind is its index in this array, so the order must agree with
// ParseConditionValue and the switch. The table holds one location at a time and must be rebuilt
// before another is asked about.
const char* const SubLocationConditionKeywords[7] = {"subloc",        "game",        "sub",        "window",
                                                     "finish_window", "min_emotion", "max_emotion"};

// Keyed by the sub-location's n, then by kind; a sub-location without an entry has no conditions
// to fail.
std::map<int, std::map<int, std::vector<TSubLocationCondition>>> SubLocationConditionTable;

// Returns everything after the first colon that follows the keyword, so "min_emotion:40" gives
// "40".
std::string ExtractConditionValue(const char* keyword, const std::string& text) {
    if (!keyword)
        return std::string();
    size_t at = text.find(keyword);
    if (at == std::string::npos)
        return std::string();
    size_t colon = text.find(':', at);
    if (colon == std::string::npos)
        return std::string();
    return text.substr(colon + 1);
}

// Kinds 1 and 2 need two parts: "12|3" gives 12 and 3, and a value without a bar is refused with
// out unchanged.
bool ParseConditionValue(int kind, const std::string& value, TSubLocationCondition& out) {
    if (kind < 0 || kind > 6)
        return false;
    if (kind == 1 || kind == 2) {
        size_t bar = value.find('|');
        if (bar == std::string::npos)
            return false;
        out.first = value.substr(0, bar);
        out.second = value.substr(bar + 1);
        return true;
    }
    out.first = value;
    out.second.clear();
    return true;
}

int BuildSubLocationConditions(const TLocation& location) {
    SubLocationConditionTable.clear();
    for (const TSubLocation& sub : location.Location)
        for (const std::string& text : sub.enable_work_dependes)
            for (int kind = 0; kind < 7; ++kind) {
                // Keywords match as substrings, so one text can fit several kinds. "subloc:12"
                // also contains "sub", but is refused there for lack of a bar; "finish_window:x"
                // is stored under "window" as well, which its own stricter check already implies.
                std::string value = ExtractConditionValue(SubLocationConditionKeywords[kind], text);
                TSubLocationCondition condition;
                if (!value.empty() && ParseConditionValue(kind, value, condition))
                    SubLocationConditionTable[sub.n][kind].push_back(condition);
            }
    return static_cast<int>(location.Location.size());
}

namespace {

// The game a sub-location's state keeps for the player; -1 when it keeps none.
int GameKeptFor(const TSavedGameState& state, int player) {
    auto it = state.game_by_player.find(player);
    return it == state.game_by_player.end() ? -1 : it->second;
}

} // namespace

// Only a failed emotion bound clears emotionOk, so the caller can tell it from other refusals; a
// missing profile returns false with the flag still true.
bool EvaluateSubLocationCondition(int kind, const TSubLocationCondition& c, bool* emotionOk) {
    if (emotionOk)
        *emotionOk = true;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return false;
    TPlayerProgress& progress = profile->progress;
    int a = std::atoi(c.first.c_str());
    switch (kind) {
    case 0: {
        const TSavedGameState* state = progress.FindGameState(a);
        return state && state->completed;
    }
    case 1: {
        const TSavedGameState* state = progress.FindGameState(a);
        // For "12|3" the level of 12 must be at least 4, unless its state is completed.
        return state && (GetLocationLevel(progress, a) > std::atoi(c.second.c_str()) || state->completed);
    }
    case 2:
        // The second part is sought in the number_set of the sub-location states; if it is empty
        // or not found, the first part decides as a player flag.
        if (!c.second.empty()) {
            int b = std::atoi(c.second.c_str());
            for (const auto& [n, state] : progress.sub_location_states)
                if (state.number_set.count(b))
                    return true;
        }
        return progress.player_flags.count(c.first) > 0;
    case 3:
        return progress.object_marks.count(c.first) > 0;
    // Unlike kind 3, the mark must also be non-zero.
    case 4: {
        auto it = progress.object_marks.find(c.first);
        return it != progress.object_marks.end() && it->second != 0;
    }
    case 5:
    case 6: {
        int emotion = progress.GetInventoryState(g_PlayState.currentPlayer).stage_value;
        bool ok = kind == 5 ? emotion >= a : emotion <= a;
        if (!ok && emotionOk)
            *emotionOk = false;
        return ok;
    }
    default:
        return false;
    }
}

bool IsSubLocationEnabled(int n, const TLocation& location, bool* emotionOk) {
    if (emotionOk)
        *emotionOk = true;
    if (!location.FindSubLocation(n))
        return false;
    auto entry = SubLocationConditionTable.find(n);
    if (entry == SubLocationConditionTable.end())
        return true;
    // Kinds come in ascending order, so the emotion bounds are checked last: emotionOk false means
    // all the other conditions held.
    for (const auto& [kind, conditions] : entry->second)
        for (const TSubLocationCondition& c : conditions)
            if (!EvaluateSubLocationCondition(kind, c, emotionOk))
                return false;
    return true;
}

// Beyond the state's flags, the game kept for the current player must be the last of the
// sub-location's games: with games 4, 7, 9, only 9 counts.
bool IsSubLocationCompleted(int n, const TSavedGameState& state) {
    if (!state.sub_location_flag_a && !state.completed)
        return false;
    int current = GameKeptFor(state, g_PlayState.currentPlayer);
    for (const TSubLocation& sub : g_PlayState.currentLocation.Location) {
        if (sub.n != n)
            continue;
        for (size_t i = 0; i < sub.Games.size(); ++i)
            if (sub.Games[i].n == current)
                return i + 1 == sub.Games.size();
    }
    return false;
}

// Gives -1 both without a state and without a kept game, which stays below any level from 0 up.
int GetLocationLevel(const TPlayerProgress& progress, int n) {
    const TSavedGameState* state = progress.FindGameState(n);
    return state ? GameKeptFor(*state, progress.player_index) : -1;
}

// The text is emptied first, so a failed lookup leaves no old text; a stored empty text still
// returns true.
bool GetLocationText(const TPlayerProgress& progress, int n, int key, std::string& text) {
    text.clear();
    const TSavedGameState* state = progress.FindGameState(n);
    if (!state)
        return false;
    auto it = state->texts_by_game.find(key);
    if (it == state->texts_by_game.end())
        return false;
    text = it->second;
    return true;
}
