// Item operations of inventories and the progress record's own operations.
#include "profiles/player_progress.h"

// Implements the counting rules of inventory lists and the lookups and reset of the progress
// record. Names act as keys in a list: adding looks for a held entry through FindNamedCounter
// first and creates a new one only when there is none. Lookups return pointers or references into
// the containers, so erasing or replacing the entry ends their use.
void TInventoryItemList::AddItem(const std::string& name, int position, int count, int value_b, int link) {
    if (TInventoryItem* held = FindNamedCounter(*this, name)) {
        held->count += 1;
        return;
    }
    TInventoryItem item;
    item.name = name;
    item.count = count == -1 ? 1 : count;
    item.value_b = value_b;
    item.link = link;
    if (position < 0 || static_cast<std::size_t>(position) >= size()) {
        push_back(std::move(item));
    } else {
        insert(begin() + position, std::move(item));
    }
}

// With reserve 1 and count 2, three calls leave reserve 0, then count 1, then no entry. Reserve is
// tested before force, so a forced call also takes just one while reserve lasts.
void TInventoryItemList::RemoveItem(const std::string& name, bool force) {
    for (auto it = begin(); it != end(); ++it) {
        if (it->name != name) {
            continue;
        }
        if (it->reserve > 0) {
            it->reserve -= 1;
            return;
        }
        it->count -= 1;
        if (it->count <= 0 || force) {
            // Erasing invalidates the iterator, so the scan must end here.
            erase(it);
            return;
        }
    }
}

TInventoryItem* FindNamedCounter(TInventoryItemList& list, const std::string& name) {
    for (TInventoryItem& item : list) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

const TInventoryItem* FindNamedCounter(const TInventoryItemList& list, const std::string& name) {
    return FindNamedCounter(const_cast<TInventoryItemList&>(list), name);
}

// References into a map stay valid when other inventories are added later.
TInventoryState& TPlayerProgress::GetInventoryState(int id) {
    auto it = inventories.find(id);
    if (it == inventories.end()) {
        TInventoryState state;
        state.id = id;
        it = inventories.emplace(id, std::move(state)).first;
    }
    return it->second;
}

TSavedGameState* TPlayerProgress::FindGameState(int n) {
    auto it = sub_location_states.find(n);
    return it != sub_location_states.end() ? &it->second : nullptr;
}

const TSavedGameState* TPlayerProgress::FindGameState(int n) const {
    auto it = sub_location_states.find(n);
    return it != sub_location_states.end() ? &it->second : nullptr;
}

// Fields not named here fall back to their defaults, so a new field that must outlast a location
// needs its own line. The kept containers are moved out before the whole record is overwritten.
void TPlayerProgress::ResetForNextLocation() {
    TPlayerProgress fresh;
    fresh.achievement_values = std::move(achievement_values);
    fresh.found_global_objects = std::move(found_global_objects);
    fresh.notepad_pages = std::move(notepad_pages);
    fresh.first_game_started = first_game_started;
    fresh.game_finished_once = game_finished_once;
    fresh.score = score;
    fresh.free_play_unlocked = free_play_unlocked;
    *this = std::move(fresh);
}
