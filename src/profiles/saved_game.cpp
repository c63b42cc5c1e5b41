// The saved-game file "<name>.save": the progress written field by field in a fixed order behind the
// version marker "8.7", which is put in front last so that an unfinished file is refused.
#include "profiles/achievements.h"
#include "profiles/binary_io.h"
#include "profiles/extras_catalogue.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "profiles/profile_services.h"
#include "profiles/safe_file.h"
#include "support/player_notice.h"
#include "support/shell_state.h"

#include <system_error>
#include <vector>

namespace {

const std::string kMarker = "8.7";
// Every entry of every list in the file takes at least four bytes.
constexpr std::size_t kMinEntry = 4;
// No location has more sub-location states than this (with their first- and second-state numbers).
constexpr uint32_t kMaxSavedStates = 4096;

// ---- writing ----

void WriteIntList(CByteWriter& w, const std::vector<int>& list) {
    w.WriteCount(list.size());
    for (int value : list) {
        w.WriteI32(value);
    }
}

template <typename Strings> void WriteStrings(CByteWriter& w, const Strings& strings) {
    w.WriteCount(strings.size());
    for (const std::string& text : strings) {
        w.WriteString(text);
    }
}

void WriteIntMap(CByteWriter& w, const std::map<int, int>& map) {
    w.WriteCount(map.size());
    for (const auto& [key, value] : map) {
        w.WriteI32(key);
        w.WriteI32(value);
    }
}

void WriteStringIntMap(CByteWriter& w, const std::map<std::string, int>& map) {
    w.WriteCount(map.size());
    for (const auto& [key, value] : map) {
        w.WriteString(key);
        w.WriteI32(value);
    }
}

void WriteIntTextMap(CByteWriter& w, const std::map<int, std::string>& map) {
    w.WriteCount(map.size());
    for (const auto& [key, text] : map) {
        w.WriteI32(key);
        w.WriteString(text);
    }
}

void WriteGameSets(CByteWriter& w, const std::map<int, std::set<std::string>>& map) {
    w.WriteCount(map.size());
    for (const auto& [game, names] : map) {
        w.WriteI32(game);
        WriteStrings(w, names);
    }
}

void WriteState(CByteWriter& w, const TSavedGameState& s) {
    w.WriteString(s.caption);
    w.WriteString(s.global_description);
    w.WriteFlag8(s.is_sub_game);
    w.WriteI32(s.points_a);
    w.WriteI32(s.points_b);
    w.WriteI32(s.value_c);
    w.WriteI32(s.score_counter);
    w.WriteI32(s.play_seconds);
    w.WriteTrunc32(s.timer);
    w.WriteFlag8(s.sub_location_flag_a);
    w.WriteFlag8(s.sub_location_flag_b);
    w.WriteI32(s.sub_location);
    for (const std::map<int, int>* games : {&s.game_by_player, &s.second_game_by_player}) {
        w.WriteCount(games->size());
        for (const auto& entry : *games) {
            w.WriteI32(entry.second);
        }
    }
    w.WriteString(s.scene_text);
    w.WriteString(s.start_scene_text);
    w.WriteString(s.state_text);
    WriteIntTextMap(w, s.texts_by_game);
    w.WriteCount(s.number_set.size());
    for (int value : s.number_set) {
        w.WriteI32(value);
    }
    WriteIntTextMap(w, s.texts_after_progress_by_game);
    WriteIntMap(w, s.counters_a);
    WriteIntMap(w, s.counters_b);
    WriteIntMap(w, s.counters_c);
    w.WriteCount(s.points_by_game.size());
    for (const auto& [game, point] : s.points_by_game) {
        w.WriteI32(game);
        w.WriteTrunc32(point.x);
        w.WriteTrunc32(point.y);
    }
    WriteIntMap(w, s.counters_d);
    w.WriteString(s.resume_text);
    w.WriteString(s.progress_text);
    w.WriteFlag8(s.done_flag);
    w.WriteFlag8(s.completed);
    WriteStrings(w, s.achievement_names);
    w.WriteCount(s.object_counts.size());
    for (const auto& [key, value] : s.object_counts) {
        w.WriteString(key.first);
        w.WriteI32(key.second);
        w.WriteI32(value);
    }
    w.WriteCount(s.used_object_ids.size());
    for (int id : s.used_object_ids) {
        w.WriteI32(id);
    }
}

// The found counts of the states, stored after the last state: a count equal to the number of states,
// then for each state in the same order its types and counts. Files written before the block existed end
// with the last state.
void WriteFoundCounts(CByteWriter& w, const std::map<int, TSavedGameState>& states) {
    w.WriteCount(states.size());
    for (const auto& [number, state] : states) {
        WriteStringIntMap(w, state.found_counts);
    }
}

// The fewest bytes a stored state takes: empty texts and lists.
std::size_t MinStateBytes() {
    static const std::size_t bytes = [] {
        TSavedGameState empty;
        empty.game_by_player.clear();
        empty.second_game_by_player.clear();
        CByteWriter w;
        WriteState(w, empty);
        return w.Size();
    }();
    return bytes;
}

// ---- reading: every helper fails on the first value the bytes left cannot hold ----

bool ReadIntList(CByteReader& r, std::vector<int>& list) {
    uint32_t count = 0;
    if (!r.ReadCount(count, kMinEntry)) {
        return false;
    }
    list.clear();
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        if (!r.ReadI32(value)) {
            return false;
        }
        list.push_back(value);
    }
    return true;
}

bool ReadStringVector(CByteReader& r, std::vector<std::string>& list) {
    uint32_t count = 0;
    if (!r.ReadCount(count, kMinEntry)) {
        return false;
    }
    list.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::string text;
        if (!r.ReadString(text)) {
            return false;
        }
        list.push_back(std::move(text));
    }
    return true;
}

// Adds the stored names; names already present stay.
bool ReadStringSet(CByteReader& r, std::set<std::string>& set) {
    uint32_t count = 0;
    if (!r.ReadCount(count, kMinEntry)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::string text;
        if (!r.ReadString(text)) {
            return false;
        }
        set.insert(std::move(text));
    }
    return true;
}

bool ReadIntSet(CByteReader& r, std::set<int>& set) {
    uint32_t count = 0;
    if (!r.ReadCount(count, kMinEntry)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        if (!r.ReadI32(value)) {
            return false;
        }
        set.insert(value);
    }
    return true;
}

// Sets the stored keys' values; other keys stay.
bool ReadIntMap(CByteReader& r, std::map<int, int>& map) {
    uint32_t count = 0;
    if (!r.ReadCount(count, 2 * kMinEntry)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int32_t key = 0;
        int32_t value = 0;
        if (!r.ReadI32(key) || !r.ReadI32(value)) {
            return false;
        }
        map[key] = value;
    }
    return true;
}

bool ReadStringIntMap(CByteReader& r, std::map<std::string, int>& map, bool keepExisting) {
    uint32_t count = 0;
    if (!r.ReadCount(count, 2 * kMinEntry)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        int32_t value = 0;
        if (!r.ReadString(key) || !r.ReadI32(value)) {
            return false;
        }
        if (keepExisting) {
            map.emplace(std::move(key), value);
        } else {
            map[std::move(key)] = value;
        }
    }
    return true;
}

bool ReadIntTextMap(CByteReader& r, std::map<int, std::string>& map) {
    uint32_t count = 0;
    if (!r.ReadCount(count, 2 * kMinEntry)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int32_t key = 0;
        std::string text;
        if (!r.ReadI32(key) || !r.ReadString(text)) {
            return false;
        }
        map[key] = std::move(text);
    }
    return true;
}

bool ReadGameSets(CByteReader& r, std::map<int, std::set<std::string>>& map) {
    uint32_t count = 0;
    if (!r.ReadCount(count, 2 * kMinEntry)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int32_t game = 0;
        std::set<std::string> names;
        if (!r.ReadI32(game) || !ReadStringSet(r, names)) {
            return false;
        }
        map[game] = std::move(names);
    }
    return true;
}

bool ReadState(CByteReader& r, TSavedGameState& s) {
    s = TSavedGameState();
    s.game_by_player.clear();
    s.second_game_by_player.clear();
    bool ok = r.ReadString(s.caption) && r.ReadString(s.global_description) && r.ReadFlag8(s.is_sub_game) &&
              r.ReadI32(s.points_a) && r.ReadI32(s.points_b) && r.ReadI32(s.value_c) &&
              r.ReadI32(s.score_counter) && r.ReadI32(s.play_seconds) && r.ReadTrunc32(s.timer) &&
              r.ReadFlag8(s.sub_location_flag_a) && r.ReadFlag8(s.sub_location_flag_b) &&
              r.ReadI32(s.sub_location);
    for (std::map<int, int>* games : {&s.game_by_player, &s.second_game_by_player}) {
        uint32_t count = 0;
        ok = ok && r.ReadCount(count, kMinEntry);
        for (uint32_t i = 0; ok && i < count; ++i) {
            int32_t game = 0;
            ok = r.ReadI32(game);
            (*games)[static_cast<int>(i)] = game;
        }
    }
    ok = ok && r.ReadString(s.scene_text) && r.ReadString(s.start_scene_text) && r.ReadString(s.state_text) &&
         ReadIntTextMap(r, s.texts_by_game) && ReadIntSet(r, s.number_set) &&
         ReadIntTextMap(r, s.texts_after_progress_by_game) && ReadIntMap(r, s.counters_a) &&
         ReadIntMap(r, s.counters_b) && ReadIntMap(r, s.counters_c);
    uint32_t points = 0;
    ok = ok && r.ReadCount(points, 3 * kMinEntry);
    for (uint32_t i = 0; ok && i < points; ++i) {
        int32_t game = 0;
        qelVector point;
        ok = r.ReadI32(game) && r.ReadTrunc32(point.x) && r.ReadTrunc32(point.y);
        s.points_by_game[game] = point;
    }
    ok = ok && ReadIntMap(r, s.counters_d) && r.ReadString(s.resume_text) && r.ReadString(s.progress_text) &&
         r.ReadFlag8(s.done_flag) && r.ReadFlag8(s.completed) && ReadStringSet(r, s.achievement_names);
    uint32_t objects = 0;
    ok = ok && r.ReadCount(objects, 3 * kMinEntry);
    for (uint32_t i = 0; ok && i < objects; ++i) {
        std::string text;
        int32_t number = 0;
        int32_t value = 0;
        ok = r.ReadString(text) && r.ReadI32(number) && r.ReadI32(value);
        s.object_counts[{text, number}] = value;
    }
    return ok && ReadIntSet(r, s.used_object_ids);
}

// Files a stored sub-location state by the rules for first and second states. A copy under the lower
// number is only made when the rules store it: a missing state there counts as one that is not a
// sub-game's, and nothing is created for a copy that is dropped.
void AcceptState(TPlayerProgress& p, TSavedGameState state) {
    if (state.sub_location == -1) {
        return;
    }
    auto game = state.game_by_player.find(p.player_index);
    if ((game != state.game_by_player.end() ? game->second : 0) == -1) {
        return;
    }
    p.sub_location_states[state.sub_location] = state;
    IProfileGameFlow* flow = GetProfileGameFlow();
    const int number = state.sub_location;
    auto underIsSubGame = [&p](int n) {
        const TSavedGameState* under = p.FindGameState(n);
        return under != nullptr && under->is_sub_game;
    };
    bool copy = false;
    if (!state.is_sub_game && number >= 1000 && number <= 9999) {
        state.sub_location = number - 1000;
        copy = !underIsSubGame(state.sub_location) || (flow != nullptr && flow->IsFirstRestoreSwitchOn());
    } else if (state.is_sub_game && number >= 10000) {
        state.sub_location = number - 10000;
        copy = !underIsSubGame(state.sub_location) && flow != nullptr && flow->IsSecondRestoreSwitchOn();
    }
    if (copy) {
        p.sub_location_states[state.sub_location] = std::move(state);
    }
}

// The notepad pages are stored without a count: always the lists of players 0 and 1, in that order.
constexpr int kNotepadPlayers = 2;

} // namespace

std::string TProfile::EncodeSavedGame() {
    TPlayerProgress& p = progress;
    CByteWriter w;
    w.WriteString(std::string(kMarker.size(), ' '));
    w.WriteString(p.location_name);
    w.WriteString(p.resume_location_name);
    w.WriteI32(p.money);
    w.WriteI32(p.player0_game);
    w.WriteI32(p.player1_game);
    w.WriteI32(p.player_index);
    w.WriteTrunc32(p.play_time);
    w.WriteI32(p.last_player_index);
    w.WriteFlag8(p.game_finished_once);
    w.WriteFlag8(p.tutorial_on);
    w.WriteI32(p.sub_location);
    w.WriteFlag32(p.end_level_hint_shown);
    w.WriteFlag32(p.adventure_completed);
    w.WriteFlag32(p.free_play_unlocked);
    w.WriteFlag8(p.game_started_flag);
    w.WriteFlag32(p.toolbar_hint_shown);
    w.WriteFlag32(p.match3_intro_shown);
    w.WriteFlag32(p.match3_type5_intro_shown);
    w.WriteI32(p.reserved_number);
    w.WriteFlag8(p.first_game_started);
    w.WriteFlag8(p.palette.palette_active);
    w.WriteFlag8(p.palette.palette_opened);
    w.WriteString(p.notepad_text_a);
    w.WriteString(p.notepad_text_b);
    w.WriteString(p.global_object_text);
    w.WriteFlag8(p.first_find_done);
    w.WriteFlag8(p.toolbar_locked);
    w.WriteCount(p.game_pairs.size());
    for (const auto& [key, members] : p.game_pairs) {
        w.WriteI32(key);
        w.WriteCount(members.size());
        for (int member : members) {
            w.WriteI32(member);
        }
    }
    WriteIntList(w, p.palette.palette_list_a);
    WriteIntList(w, p.palette.palette_list_b);
    WriteStringIntMap(w, p.behavior_counters);
    for (int player = 0; player < kNotepadPlayers; ++player) {
        auto pages = p.notepad_pages.find(player);
        WriteIntList(w, pages != p.notepad_pages.end() ? pages->second : std::vector<int>());
    }
    WriteGameSets(w, p.activated_objects);
    w.WriteCount(p.iterated_objects.size());
    for (const auto& [game, objects] : p.iterated_objects) {
        w.WriteI32(game);
        w.WriteCount(objects.size());
        for (const auto& [object, counts] : objects) {
            w.WriteString(object);
            w.WriteI32(counts.first);
            w.WriteI32(counts.second);
        }
    }
    WriteGameSets(w, p.accepted_objects);
    WriteIntList(w, p.shown_tutorial_splashes);
    WriteStrings(w, p.name_list);
    WriteStrings(w, p.extras_state);
    WriteStrings(w, p.named_marks);
    WriteStringIntMap(w, p.purchases);
    w.WriteCount(p.placed_items.size());
    for (const TPlacedItem& item : p.placed_items) {
        w.WriteString(item.name);
        w.WriteTrunc32(item.x);
        w.WriteTrunc32(item.y);
        w.WriteI32(item.state);
    }
    WriteStrings(w, p.shown_dialogs);
    WriteStrings(w, p.player_flags);
    w.WriteCount(p.inventories.size());
    for (auto& [id, inventory] : p.inventories) {
        w.WriteI32(inventory.id);
        w.WriteI32(inventory.return_sub_location);
        w.WriteI32(inventory.remaining_time);
        w.WriteI32(inventory.value_a);
        w.WriteI32(inventory.stage_value);
        w.WriteI32(inventory.match3_type);
        w.WriteCount(inventory.items.size());
        for (TInventoryItem& item : inventory.items) {
            // Pending items are stored as held ones, and become held in memory too.
            if (item.pending > 0) {
                item.count += item.pending;
                item.pending = 0;
            }
            w.WriteString(item.name);
            w.WriteI32(item.count);
            w.WriteTrunc32(item.pos_x);
            w.WriteI32(item.reserve);
            w.WriteI32(item.value_a);
            w.WriteI32(item.value_b);
            w.WriteI32(item.value_c);
            w.WriteI32(item.link);
        }
    }
    WriteStrings(w, p.seen_objects);
    w.WriteCount(p.object_marks.size());
    for (const auto& [key, mark] : p.object_marks) {
        w.WriteString(key);
        w.WriteByte(mark);
    }
    w.WriteI32(p.score);
    WriteStringIntMap(w, p.achievement_values);
    WriteStrings(w, p.shown_prompts);
    w.WriteCount(p.found_global_objects.size());
    for (const auto& [key, members] : p.found_global_objects) {
        w.WriteString(key);
        WriteStrings(w, members);
    }
    WriteStrings(w, p.global_object_names);
    WriteIntMap(w, p.sub_location_values);
    w.WriteCount(p.sub_location_states.size());
    for (const auto& [number, state] : p.sub_location_states) {
        WriteState(w, state);
    }
    WriteFoundCounts(w, p.sub_location_states);
    w.WriteFlag8(p.crucible_made);
    return w.Bytes();
}

bool TProfile::DecodeSavedGame(const std::string& bytes) {
    CByteReader r(bytes);
    std::string marker;
    if (!r.ReadString(marker) || marker != kMarker) {
        return false;
    }
    // Read into a copy: a file that fails half-way changes nothing.
    TPlayerProgress p = progress;
    bool ok = r.ReadString(p.location_name) && r.ReadString(p.resume_location_name) && r.ReadI32(p.money) &&
              r.ReadI32(p.player0_game) && r.ReadI32(p.player1_game) && r.ReadI32(p.player_index) &&
              r.ReadTrunc32(p.play_time) && r.ReadI32(p.last_player_index) &&
              r.ReadFlag8(p.game_finished_once) && r.ReadFlag8(p.tutorial_on) && r.ReadI32(p.sub_location) &&
              r.ReadFlag32(p.end_level_hint_shown) && r.ReadFlag32(p.adventure_completed) &&
              r.ReadFlag32(p.free_play_unlocked) && r.ReadFlag8(p.game_started_flag) &&
              r.ReadFlag32(p.toolbar_hint_shown) && r.ReadFlag32(p.match3_intro_shown) &&
              r.ReadFlag32(p.match3_type5_intro_shown) && r.ReadI32(p.reserved_number) &&
              r.ReadFlag8(p.first_game_started) && r.ReadFlag8(p.palette.palette_active) &&
              r.ReadFlag8(p.palette.palette_opened) && r.ReadString(p.notepad_text_a) &&
              r.ReadString(p.notepad_text_b) && r.ReadString(p.global_object_text) &&
              r.ReadFlag8(p.first_find_done) && r.ReadFlag8(p.toolbar_locked);
    // The states are filed by the player index: only the two players exist.
    ok = ok && (p.player_index == 0 || p.player_index == 1);
    uint32_t count = 0;
    ok = ok && r.ReadCount(count, 2 * kMinEntry);
    for (uint32_t i = 0; ok && i < count; ++i) {
        int32_t key = 0;
        std::set<int> members;
        ok = r.ReadI32(key) && ReadIntSet(r, members);
        p.game_pairs[key] = std::move(members);
    }
    ok = ok && ReadIntList(r, p.palette.palette_list_a) && ReadIntList(r, p.palette.palette_list_b) &&
         ReadStringIntMap(r, p.behavior_counters, false);
    for (int player = 0; ok && player < kNotepadPlayers; ++player) {
        ok = ReadIntList(r, p.notepad_pages[player]);
    }
    if (ok) {
        p.activated_objects.clear();
        p.iterated_objects.clear();
        p.accepted_objects.clear();
        p.sub_location_values.clear();
    }
    ok = ok && ReadGameSets(r, p.activated_objects) && r.ReadCount(count, 2 * kMinEntry);
    for (uint32_t i = 0; ok && i < count; ++i) {
        int32_t game = 0;
        uint32_t inner = 0;
        ok = r.ReadI32(game) && r.ReadCount(inner, 3 * kMinEntry);
        auto& objects = p.iterated_objects[game];
        for (uint32_t j = 0; ok && j < inner; ++j) {
            std::string object;
            int32_t first = 0;
            int32_t second = 0;
            ok = r.ReadString(object) && r.ReadI32(first) && r.ReadI32(second);
            objects[object] = {first, second};
        }
    }
    ok = ok && ReadGameSets(r, p.accepted_objects) && ReadIntList(r, p.shown_tutorial_splashes) &&
         ReadStringVector(r, p.name_list) && ReadStringVector(r, p.extras_state) &&
         ReadStringSet(r, p.named_marks) && ReadStringIntMap(r, p.purchases, false);
    ok = ok && r.ReadCount(count, 4 * kMinEntry);
    if (ok) {
        p.placed_items.clear();
    }
    for (uint32_t i = 0; ok && i < count; ++i) {
        TPlacedItem item;
        ok = r.ReadString(item.name) && r.ReadTrunc32(item.x) && r.ReadTrunc32(item.y) &&
             r.ReadI32(item.state);
        p.placed_items.push_back(std::move(item));
    }
    ok = ok && ReadStringSet(r, p.shown_dialogs) && ReadStringSet(r, p.player_flags) &&
         r.ReadCount(count, 7 * kMinEntry);
    for (uint32_t i = 0; ok && i < count; ++i) {
        TInventoryState inventory;
        uint32_t items = 0;
        ok = r.ReadI32(inventory.id) && r.ReadI32(inventory.return_sub_location) &&
             r.ReadI32(inventory.remaining_time) && r.ReadI32(inventory.value_a) &&
             r.ReadI32(inventory.stage_value) && r.ReadI32(inventory.match3_type) &&
             r.ReadCount(items, 8 * kMinEntry);
        for (uint32_t j = 0; ok && j < items; ++j) {
            TInventoryItem item;
            ok = r.ReadString(item.name) && r.ReadI32(item.count) && r.ReadTrunc32(item.pos_x) &&
                 r.ReadI32(item.reserve) && r.ReadI32(item.value_a) && r.ReadI32(item.value_b) &&
                 r.ReadI32(item.value_c) && r.ReadI32(item.link);
            inventory.items.push_back(std::move(item));
        }
        if (ok) {
            int id = inventory.id;
            p.inventories[id] = std::move(inventory);
        }
    }
    ok = ok && ReadStringSet(r, p.seen_objects) && r.ReadCount(count, kMinEntry + 1);
    for (uint32_t i = 0; ok && i < count; ++i) {
        std::string key;
        uint8_t mark = 0;
        ok = r.ReadString(key) && r.ReadByte(mark);
        p.object_marks[key] = mark;
    }
    ok = ok && r.ReadI32(p.score) && ReadStringIntMap(r, p.achievement_values, true) &&
         ReadStringSet(r, p.shown_prompts) && r.ReadCount(count, 2 * kMinEntry);
    for (uint32_t i = 0; ok && i < count; ++i) {
        std::string key;
        std::set<std::string> members;
        ok = r.ReadString(key) && ReadStringSet(r, members);
        p.found_global_objects[key] = std::move(members);
    }
    ok = ok && ReadStringSet(r, p.global_object_names) && ReadIntMap(r, p.sub_location_values) &&
         r.ReadCount(count, MinStateBytes(), kMaxSavedStates);
    std::vector<TSavedGameState> states;
    if (ok) {
        states.resize(count);
    }
    for (uint32_t i = 0; ok && i < count; ++i) {
        ok = ReadState(r, states[i]);
    }
    // The found counts follow unless the file was written before they were stored.
    if (ok && !r.AtEnd()) {
        uint32_t counted = 0;
        ok = r.ReadCount(counted, kMinEntry) && counted == states.size();
        for (uint32_t i = 0; ok && i < counted; ++i) {
            ok = ReadStringIntMap(r, states[i].found_counts, false);
        }
    }
    // The crucible's switch follows unless the file was written before it was stored.
    p.crucible_made = false;
    if (ok && !r.AtEnd()) {
        ok = r.ReadFlag8(p.crucible_made);
    }
    // A whole file ends with its last field.
    if (!ok || !r.AtEnd()) {
        return false;
    }
    for (TSavedGameState& state : states) {
        AcceptState(p, std::move(state));
    }
    progress = std::move(p);
    score = progress.score;
    TProfile* current = g_ProfileManager.GetCurrentProfile();
    bool isCurrent = current != nullptr && current->name == name;
    if (isCurrent && current != this) {
        current->score = score;
    }
    if (isCurrent && !progress.extras_state.empty()) {
        g_ExtrasCatalogue.LoadState(this);
    }
    if (isCurrent && current == this) {
        g_AchievementManager.LoadFromProfile();
    }
    return true;
}

namespace {

// Moves a saved game that cannot be read to "<file>.bad" (replacing an older one), so that the next save
// does not overwrite it, and tells the player, who starts over.
void SetDamagedSaveAside(const std::filesystem::path& file) {
    const std::filesystem::path kept = SetFileAside(file);
    if (kept.empty()) {
        ProfileLog("Error: a saved game that cannot be read could not be moved aside");
        ShowPlayerNotice("The saved game could not be read; a new game starts.");
    } else {
        ProfileLog("Error: a saved game that cannot be read was moved aside to " + kept.filename().string());
        ShowPlayerNotice("The saved game could not be read and was kept as " + kept.filename().string() +
                         "; a new game starts.");
    }
}

} // namespace

bool TProfile::SaveOrLoadGame(bool read) {
    if (!read && IsFreeSearchModeOn()) {
        return false;
    }
    std::filesystem::path folder = GetPlayerFolder(name);
    if (folder.empty()) {
        return false;
    }
    std::filesystem::path file = GetPlayerFile(name, ".save");
    std::error_code error;
    if (read) {
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
            return false; // no saved game yet
        }
        std::string bytes;
        if (ReadFileLimited(file, kMaxSavedGameBytes, bytes) && DecodeSavedGame(bytes)) {
            return true;
        }
        SetDamagedSaveAside(file);
        return false;
    }
    if (progress.location_name.empty()) {
        return false;
    }
    // A save the game would refuse to read is not written: the previous one stays.
    const std::string body = EncodeSavedGame();
    if (body.size() > kMaxSavedGameBytes) {
        ReportProgressTooLarge(file.filename().string(), body.size(), kMaxSavedGameBytes);
        return false;
    }
    std::filesystem::create_directories(folder, error);
    CByteWriter header;
    header.WriteString(kMarker);
    if (!IsRealFolderBelow(folder, GetProfilesFolder()) || !WriteFileReplacing(file, body, header.Bytes())) {
        ReportProgressNotSaved();
        return false;
    }
    ReportProgressSaved();
    score = progress.score;
    TProfile* current = g_ProfileManager.GetCurrentProfile();
    if (current != nullptr && current != this && current->name == name) {
        current->score = score;
    }
    // The picture the player saved at goes with the saved game.
    if (current != nullptr && current->name == name) {
        g_profileScreenshotRequest = true;
    }
    UpdateRank();
    WriteProfileFile();
    return true;
}

void TProfile::SaveGame() {
    if (!IsFreeSearchModeOn()) {
        SaveOrLoadGame(false);
    }
}

bool TProfile::LoadGame() {
    return SaveOrLoadGame(true);
}
