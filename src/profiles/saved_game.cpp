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
#include <type_traits>
#include <utility>
#include <vector>

namespace {

const std::string kMarker = "8.7";
// Every entry of every list in the file takes at least four bytes.
constexpr std::size_t kMinEntry = 4;
// No location has more sub-location states than this (with their first- and second-state numbers).
constexpr uint32_t kMaxSavedStates = 4096;

// How a list read back joins the container it is read into.
enum class EFill {
    // Emptied first, then each entry added (a map's later entry under a key wins).
    kReplace,
    // Each entry added to what is there: a set takes it in, a map's key takes its value.
    kAdd,
    // A map's keys already present keep their values.
    kKeepExisting,
    // Emptied first; a map of maps then joins the inner maps of a key that comes twice.
    kReplaceJoiningInner,
};

template <class Container> struct TEntryOf { using type = typename Container::value_type; };
template <class Key, class Value> struct TEntryOf<std::map<Key, Value>> {
    using type = std::pair<Key, Value>;
};

template <class T> constexpr bool kIsMap = false;
template <class Key, class Value> constexpr bool kIsMap<std::map<Key, Value>> = true;

template <class T> void PutEntry(std::vector<T>& list, T&& entry, EFill) {
    list.push_back(std::move(entry));
}

template <class T> void PutEntry(std::set<T>& set, T&& entry, EFill) {
    set.insert(std::move(entry));
}

template <class Key, class Value>
void PutEntry(std::map<Key, Value>& map, std::pair<Key, Value>&& entry, EFill fill) {
    if (fill == EFill::kKeepExisting) {
        map.emplace(std::move(entry));
        return;
    }
    if constexpr (kIsMap<Value>) {
        if (fill == EFill::kReplaceJoiningInner) {
            Value& inner = map[std::move(entry.first)];
            for (auto& [key, value] : entry.second) {
                inner[key] = std::move(value);
            }
            return;
        }
    }
    map[std::move(entry.first)] = std::move(entry.second);
}

// A counted list: its count, then each entry through visit(archive, entry). Reading checks the count
// against the bytes left at minEntry bytes an entry, reads each entry into a fresh one and puts it in by
// the fill rule.
template <class Archive, class Container, class Visit>
bool Entries(Archive& a, Container& list, std::size_t minEntry, EFill fill, Visit visit,
             uint32_t maxEntries = kMaxListEntries) {
    uint32_t count = static_cast<uint32_t>(list.size());
    if (!a.Count(count, minEntry, maxEntries)) {
        return false;
    }
    if constexpr (Archive::kReading) {
        if (fill == EFill::kReplace || fill == EFill::kReplaceJoiningInner) {
            list.clear();
        }
        for (uint32_t i = 0; i < count; ++i) {
            typename TEntryOf<Container>::type entry{};
            if (!visit(a, entry)) {
                return false;
            }
            PutEntry(list, std::move(entry), fill);
        }
    } else {
        for (auto& entry : list) {
            visit(a, entry);
        }
    }
    return a.Good();
}

constexpr auto kInt = [](auto& a, auto& value) { return a.I32(value); };
constexpr auto kText = [](auto& a, auto& text) { return a.String(text); };
constexpr auto kIntToInt = [](auto& a, auto& entry) { return a.I32(entry.first) && a.I32(entry.second); };
constexpr auto kIntToText = [](auto& a, auto& entry) { return a.I32(entry.first) && a.String(entry.second); };
constexpr auto kTextToInt = [](auto& a, auto& entry) { return a.String(entry.first) && a.I32(entry.second); };

template <class Archive, class List> bool IntList(Archive& a, List& list) {
    return Entries(a, list, kMinEntry, EFill::kReplace, kInt);
}

template <class Archive, class Strings> bool TextList(Archive& a, Strings& strings, EFill fill) {
    return Entries(a, strings, kMinEntry, fill, kText);
}

template <class Archive, class Map> bool IntMap(Archive& a, Map& map, EFill fill = EFill::kAdd) {
    return Entries(a, map, 2 * kMinEntry, fill, kIntToInt);
}

template <class Archive, class Map> bool TextIntMap(Archive& a, Map& map, EFill fill = EFill::kAdd) {
    return Entries(a, map, 2 * kMinEntry, fill, kTextToInt);
}

template <class Archive, class Map> bool IntTextMap(Archive& a, Map& map) {
    return Entries(a, map, 2 * kMinEntry, EFill::kAdd, kIntToText);
}

// Names by game number.
template <class Archive, class Map> bool GameSets(Archive& a, Map& map, EFill fill) {
    return Entries(a, map, 2 * kMinEntry, fill, [](auto& a, auto& entry) {
        return a.I32(entry.first) && TextList(a, entry.second, EFill::kAdd);
    });
}

// The games of the players, stored without their keys: the values in key order, read back under 0, 1, ...
template <class Archive, class Map> bool GamesByPlayer(Archive& a, Map& games) {
    uint32_t count = static_cast<uint32_t>(games.size());
    if (!a.Count(count, kMinEntry)) {
        return false;
    }
    if constexpr (Archive::kReading) {
        for (uint32_t i = 0; i < count; ++i) {
            if (!a.I32(games[static_cast<int>(i)])) {
                return false;
            }
        }
    } else {
        for (const auto& entry : games) {
            a.I32(entry.second);
        }
    }
    return a.Good();
}

// One sub-location state, every field once in the order of the file.
template <class Archive, class State> bool VisitState(Archive& a, State& s) {
    return a.String(s.caption) && a.String(s.global_description) && a.Flag8(s.is_sub_game) &&
           a.I32(s.points_a) && a.I32(s.points_b) && a.I32(s.value_c) && a.I32(s.score_counter) &&
           a.I32(s.play_seconds) && a.Trunc32(s.timer) && a.Flag8(s.sub_location_flag_a) &&
           a.Flag8(s.sub_location_flag_b) && a.I32(s.sub_location) && GamesByPlayer(a, s.game_by_player) &&
           GamesByPlayer(a, s.second_game_by_player) && a.String(s.scene_text) &&
           a.String(s.start_scene_text) && a.String(s.state_text) && IntTextMap(a, s.texts_by_game) &&
           Entries(a, s.number_set, kMinEntry, EFill::kAdd, kInt) &&
           IntTextMap(a, s.texts_after_progress_by_game) && IntMap(a, s.counters_a) &&
           IntMap(a, s.counters_b) && IntMap(a, s.counters_c) &&
           Entries(a, s.points_by_game, 3 * kMinEntry, EFill::kAdd,
                   [](auto& a, auto& entry) {
                       return a.I32(entry.first) && a.Trunc32(entry.second.x) && a.Trunc32(entry.second.y);
                   }) &&
           IntMap(a, s.counters_d) && a.String(s.resume_text) && a.String(s.progress_text) &&
           a.Flag8(s.done_flag) && a.Flag8(s.completed) && TextList(a, s.achievement_names, EFill::kAdd) &&
           Entries(a, s.object_counts, 3 * kMinEntry, EFill::kAdd,
                   [](auto& a, auto& entry) {
                       return a.String(entry.first.first) && a.I32(entry.first.second) && a.I32(entry.second);
                   }) &&
           Entries(a, s.used_object_ids, kMinEntry, EFill::kAdd, kInt);
}

// A state read back starts empty, without the default games of the players.
TSavedGameState EmptyState() {
    TSavedGameState empty;
    empty.game_by_player.clear();
    empty.second_game_by_player.clear();
    return empty;
}

// The states in the list: read into the list itself, written from the progress they point into.
TSavedGameState& StateOf(TSavedGameState& state) {
    return state;
}
const TSavedGameState& StateOf(const TSavedGameState* state) {
    return *state;
}

// The fewest bytes a stored state takes: empty texts and lists.
std::size_t MinStateBytes() {
    static const std::size_t bytes = [] {
        const TSavedGameState empty = EmptyState();
        CByteWriter w;
        CWritingArchive a(w);
        VisitState(a, empty);
        return w.Size();
    }();
    return bytes;
}

// The notepad pages are stored without a count: always the lists of players 0 and 1, in that order.
constexpr int kNotepadPlayers = 2;

std::vector<int>& NotepadPagesOf(TPlayerProgress& p, int player) {
    return p.notepad_pages[player];
}

const std::vector<int>& NotepadPagesOf(const TPlayerProgress& p, int player) {
    static const std::vector<int> none;
    auto pages = p.notepad_pages.find(player);
    return pages != p.notepad_pages.end() ? pages->second : none;
}

// The saved game's fields, each once in the order of the file, behind the version marker. The sub-location
// states come as a list of their own: the file keeps them in the order of their numbers, and reading files
// them by the restore rules once the whole file has been read. Reading fills a progress that starts as the
// profile's, and fails on the first value the bytes left cannot hold.
template <class Archive, class Progress, class States>
bool VisitSavedGame(Archive& a, Progress& p, States& states) {
    bool ok =
        a.String(p.location_name) && a.String(p.resume_location_name) && a.I32(p.money) &&
        a.I32(p.player0_game) && a.I32(p.player1_game) && a.I32(p.player_index) && a.Trunc32(p.play_time) &&
        a.I32(p.last_player_index) && a.Flag8(p.game_finished_once) && a.Flag8(p.tutorial_on) &&
        a.I32(p.sub_location) && a.Flag32(p.end_level_hint_shown) && a.Flag32(p.adventure_completed) &&
        a.Flag32(p.free_play_unlocked) && a.Flag8(p.game_started_flag) && a.Flag32(p.toolbar_hint_shown) &&
        a.Flag32(p.match3_intro_shown) && a.Flag32(p.match3_type5_intro_shown) && a.I32(p.reserved_number) &&
        a.Flag8(p.first_game_started) && a.Flag8(p.palette.palette_active) &&
        a.Flag8(p.palette.palette_opened) && a.String(p.notepad_text_a) && a.String(p.notepad_text_b) &&
        a.String(p.global_object_text) && a.Flag8(p.first_find_done) && a.Flag8(p.toolbar_locked);
    // The states are filed by the player index: only the two players exist.
    ok = ok && a.Check(p.player_index == 0 || p.player_index == 1);
    ok = ok && Entries(a, p.game_pairs, 2 * kMinEntry, EFill::kAdd, [](auto& a, auto& entry) {
             return a.I32(entry.first) && Entries(a, entry.second, kMinEntry, EFill::kAdd, kInt);
         });
    ok = ok && IntList(a, p.palette.palette_list_a) && IntList(a, p.palette.palette_list_b) &&
         TextIntMap(a, p.behavior_counters);
    for (int player = 0; ok && player < kNotepadPlayers; ++player) {
        ok = IntList(a, NotepadPagesOf(p, player));
    }
    ok = ok && GameSets(a, p.activated_objects, EFill::kReplace);
    ok = ok &&
         Entries(a, p.iterated_objects, 2 * kMinEntry, EFill::kReplaceJoiningInner, [](auto& a, auto& game) {
             return a.I32(game.first) &&
                    Entries(a, game.second, 3 * kMinEntry, EFill::kAdd, [](auto& a, auto& object) {
                        return a.String(object.first) && a.I32(object.second.first) &&
                               a.I32(object.second.second);
                    });
         });
    ok = ok && GameSets(a, p.accepted_objects, EFill::kReplace) && IntList(a, p.shown_tutorial_splashes) &&
         TextList(a, p.name_list, EFill::kReplace) && TextList(a, p.extras_state, EFill::kReplace) &&
         TextList(a, p.named_marks, EFill::kAdd) && TextIntMap(a, p.purchases);
    ok = ok && Entries(a, p.placed_items, 4 * kMinEntry, EFill::kReplace, [](auto& a, auto& item) {
             return a.String(item.name) && a.Trunc32(item.x) && a.Trunc32(item.y) && a.I32(item.state);
         });
    ok = ok && TextList(a, p.shown_dialogs, EFill::kAdd) && TextList(a, p.player_flags, EFill::kAdd);
    // An inventory is filed under its own id.
    ok = ok && Entries(a, p.inventories, 7 * kMinEntry, EFill::kAdd, [](auto& a, auto& entry) {
             auto& inventory = entry.second;
             const bool ok =
                 a.I32(inventory.id) && a.I32(inventory.return_sub_location) &&
                 a.I32(inventory.remaining_time) && a.I32(inventory.value_a) &&
                 a.I32(inventory.stage_value) && a.I32(inventory.match3_type) &&
                 Entries(a, inventory.items, 8 * kMinEntry, EFill::kReplace, [](auto& a, auto& item) {
                     return a.String(item.name) && a.I32(item.count) && a.Trunc32(item.pos_x) &&
                            a.I32(item.reserve) && a.I32(item.value_a) && a.I32(item.value_b) &&
                            a.I32(item.value_c) && a.I32(item.link);
                 });
             if constexpr (std::remove_reference_t<decltype(a)>::kReading) {
                 entry.first = inventory.id;
             }
             return ok;
         });
    ok = ok && TextList(a, p.seen_objects, EFill::kAdd);
    ok = ok && Entries(a, p.object_marks, kMinEntry + 1, EFill::kAdd,
                       [](auto& a, auto& entry) { return a.String(entry.first) && a.Byte(entry.second); });
    ok = ok && a.I32(p.score) && TextIntMap(a, p.achievement_values, EFill::kKeepExisting) &&
         TextList(a, p.shown_prompts, EFill::kAdd);
    ok = ok && Entries(a, p.found_global_objects, 2 * kMinEntry, EFill::kAdd, [](auto& a, auto& entry) {
             return a.String(entry.first) && TextList(a, entry.second, EFill::kAdd);
         });
    ok = ok && TextList(a, p.global_object_names, EFill::kAdd) &&
         IntMap(a, p.sub_location_values, EFill::kReplace);
    ok = ok && Entries(
                   a, states, MinStateBytes(), EFill::kReplace,
                   [](auto& a, auto& state) {
                       if constexpr (std::remove_reference_t<decltype(a)>::kReading) {
                           state = EmptyState();
                       }
                       return VisitState(a, StateOf(state));
                   },
                   kMaxSavedStates);
    // The found counts of the states follow unless the file was written before they were stored: a count
    // equal to the number of states, then for each state in the same order its types and counts.
    if (ok && a.More()) {
        uint32_t counted = static_cast<uint32_t>(states.size());
        ok = a.Count(counted, kMinEntry) && a.Check(counted == states.size());
        for (uint32_t i = 0; ok && i < counted; ++i) {
            ok = TextIntMap(a, StateOf(states[i]).found_counts);
        }
    }
    // The crucible's switch follows unless the file was written before it was stored.
    if constexpr (Archive::kReading) {
        p.crucible_made = false;
    }
    if (ok && a.More()) {
        ok = a.Flag8(p.crucible_made);
    }
    return ok;
}

// Files a stored sub-location state by the rules for first and second states. A copy under the lower
// number is only made when the rules store it: a missing state there counts as one that is not a
// sub-game's, and nothing is created for a copy that is dropped. A copy is filed by the same rules in
// turn (a copy under 1500 is copied under 500 as well): the copies a later read of the written file would
// make are made now, so that a save read and written again reads back to the same states instead of
// gaining another generation of copies at every read. False when the states, copies counted, pass
// kMaxSavedStates.
bool AcceptState(TPlayerProgress& p, TSavedGameState state) {
    if (state.sub_location == -1) {
        return true;
    }
    auto game = state.game_by_player.find(p.player_index);
    if ((game != state.game_by_player.end() ? game->second : 0) == -1) {
        return true;
    }
    IProfileGameFlow* flow = GetProfileGameFlow();
    auto underIsSubGame = [&p](int n) {
        const TSavedGameState* under = p.FindGameState(n);
        return under != nullptr && under->is_sub_game;
    };
    for (;;) {
        p.sub_location_states[state.sub_location] = state;
        if (p.sub_location_states.size() > kMaxSavedStates) {
            return false;
        }
        const int number = state.sub_location;
        bool copy = false;
        if (!state.is_sub_game && number >= 1000 && number <= 9999) {
            state.sub_location = number - 1000;
            copy = !underIsSubGame(state.sub_location) || (flow != nullptr && flow->IsFirstRestoreSwitchOn());
        } else if (state.is_sub_game && number >= 10000) {
            state.sub_location = number - 10000;
            copy = !underIsSubGame(state.sub_location) && flow != nullptr && flow->IsSecondRestoreSwitchOn();
        }
        if (!copy) {
            return true;
        }
    }
}

} // namespace

std::string TProfile::EncodeSavedGame() {
    // Pending items are stored as held ones, and become held in memory too.
    for (auto& [id, inventory] : progress.inventories) {
        for (TInventoryItem& item : inventory.items) {
            if (item.pending > 0) {
                item.count += item.pending;
                item.pending = 0;
            }
        }
    }
    std::vector<const TSavedGameState*> states;
    for (const auto& [number, state] : progress.sub_location_states) {
        states.push_back(&state);
    }
    CByteWriter w;
    w.WriteString(std::string(kMarker.size(), ' '));
    CWritingArchive a(w);
    VisitSavedGame(a, std::as_const(progress), states);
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
    std::vector<TSavedGameState> states;
    CReadingArchive a(r);
    // A whole file ends with its last field.
    if (!VisitSavedGame(a, p, states) || !r.AtEnd()) {
        return false;
    }
    for (TSavedGameState& state : states) {
        if (!AcceptState(p, std::move(state))) {
            return false;
        }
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
    if (progress.sub_location_states.size() > kMaxSavedStates) {
        ReportProgressTooLarge(file.filename().string(), progress.sub_location_states.size(), kMaxSavedStates,
                               "sub-location states");
        return false;
    }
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
