// The player's progress through the adventure and the records it holds: saved sub-location states,
// inventories and their items, placed items and the palette panel's state.
#pragma once

#include "engine/qel_vector.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct TInventoryItem {
    std::string name;
    int count = 0;
    int pending = 0;
    int reserve = 0; // used up before count when an item is taken
    int value_a = 0;
    int value_b = 0; // the special game kind the item belongs to
    int value_c = 0;
    float pos_x = 0.0f;
    float pos_y = 0.0f;
    int link = -1; // a game number handed on to the item's inventory element

    bool operator==(const TInventoryItem&) const = default;
};

// An inventory's entries in display order.
class TInventoryItemList : public std::vector<TInventoryItem> {
public:
    // A held name gets one more (the given count is ignored); a new entry goes before position, or at
    // the end when position is negative or past the end. A count of -1 means 1.
    void AddItem(const std::string& name, int position, int count, int value_b, int link);
    // Takes one: from reserve while it lasts, else from count; an entry whose count reaches 0 (or any
    // entry with force) is erased. An entry with count left lets the scan go on to later entries.
    void RemoveItem(const std::string& name, bool force = false);
    void RemoveItemForced(const std::string& name) { RemoveItem(name, true); }
};

// The first entry with exactly that name, or null.
TInventoryItem* FindNamedCounter(TInventoryItemList& list, const std::string& name);
const TInventoryItem* FindNamedCounter(const TInventoryItemList& list, const std::string& name);

struct TInventoryState {
    int id = 0;
    int return_sub_location = -1;
    int remaining_time = 0;
    TInventoryItemList items;
    int value_a = 0;
    int stage_value = 70;
    int match3_type = -1;

    bool operator==(const TInventoryState&) const = default;
};

struct TPlacedItem {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    int state = 0;
    int extra = 0; // not stored in the saved game

    bool operator==(const TPlacedItem&) const = default;
};

struct TPaletteProgress {
    bool palette_active = false;
    bool palette_opened = false;
    std::vector<int> palette_list_a;
    std::vector<int> palette_list_b;

    bool operator==(const TPaletteProgress&) const = default;
};

// The saved state of one sub-location.
struct TSavedGameState {
    std::string caption;
    std::string global_description;
    std::string game_path; // not stored in the saved game
    int sub_location = 0;
    std::map<int, int> game_by_player{{0, -1}, {1, -1}};
    std::map<int, int> second_game_by_player{{0, -1}, {1, -1}};
    std::string scene_text;
    std::string start_scene_text;
    std::string state_text;
    std::string resume_text;
    std::string progress_text;
    std::map<int, std::string> texts_by_game;
    std::map<int, std::string> texts_after_progress_by_game;
    std::map<int, int> counters_a;
    std::map<int, int> counters_b;
    std::map<int, int> counters_c;
    std::map<int, qelVector> points_by_game;
    std::set<int> number_set;
    std::map<int, int> counters_d;
    std::string spare_text; // not stored in the saved game
    bool sub_location_flag_a = false;
    bool sub_location_flag_b = false;
    int play_seconds = 0;
    int score_counter = 0;
    std::map<std::pair<std::string, int>, int> object_counts;
    float timer = 1000.0f;
    bool is_sub_game = false;
    std::set<int> used_object_ids;
    std::set<std::string> achievement_names;
    int points_a = 0;
    int points_b = 0;
    bool done_flag = false;
    bool completed = false;
    int value_c = 0;
    // Object type to the objects of it found in the game (stored after all states, see the saved game).
    std::map<std::string, int> found_counts;

    bool operator==(const TSavedGameState&) const = default;
};

struct TPlayerProgress {
    std::string location_name;
    std::string resume_location_name;
    bool adventure_completed = false;
    std::set<std::string> player_flags;
    std::set<std::string> named_marks;
    TPaletteProgress palette;
    int player_index = 0;
    int player0_game = -1;
    int player1_game = -1;
    bool free_play_unlocked = false;
    std::map<int, TSavedGameState> sub_location_states;
    std::map<int, std::vector<int>> notepad_pages{{0, {}}, {1, {}}};
    std::map<int, std::set<std::string>> activated_objects;
    std::map<int, std::map<std::string, std::pair<int, int>>> iterated_objects;
    std::map<int, std::set<std::string>> accepted_objects;
    std::map<std::string, std::set<std::string>> found_global_objects;
    std::map<std::string, int> achievement_values;
    std::set<std::string> shown_prompts;
    std::map<std::string, int> behavior_counters;
    std::set<std::string> shown_dialogs;
    std::set<std::string> global_object_names;
    bool first_game_started = false;
    std::vector<int> shown_tutorial_splashes;
    std::vector<std::string> name_list;
    bool game_finished_once = false;
    int last_player_index = 0;
    int score = 0;
    std::map<int, TInventoryState> inventories;
    std::set<std::string> seen_objects;
    std::map<std::string, uint8_t> object_marks;
    int money = 0;
    float play_time = 0.0f;
    std::map<std::string, int> purchases;
    std::vector<TPlacedItem> placed_items;
    bool tutorial_on = true;
    bool end_level_hint_shown = false;
    bool match3_intro_shown = false;
    bool match3_type5_intro_shown = false;
    int reserved_number = 0;
    bool toolbar_hint_shown = false;
    bool game_started_flag = false;
    std::string notepad_text_a;
    std::string notepad_text_b;
    std::string global_object_text;
    bool first_find_done = false;
    std::map<int, std::set<int>> game_pairs;
    std::map<int, int> sub_location_values;
    bool toolbar_locked = false;
    std::vector<std::string> extras_state;
    int sub_location = 0;
    // The player has been handed the crucible (a scene object's "CreateTiegel"): the play screen offers
    // it from then on.
    bool crucible_made = false;

    bool operator==(const TPlayerProgress&) const = default;

    // The inventory of a player, created as {id, -1, 0, no items, 0, 70, -1} when missing.
    TInventoryState& GetInventoryState(int id);
    // The state stored under a sub-location number, or null.
    TSavedGameState* FindGameState(int n);
    const TSavedGameState* FindGameState(int n) const;
    // A new record that keeps only what carries over to the next location.
    void ResetForNextLocation();
};
