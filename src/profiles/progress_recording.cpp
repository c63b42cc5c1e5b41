// Recording the running game into the profile's progress and writing the saved game.
#include "profiles/achievements.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_services.h"
#include "schemas/locations.h"

namespace {

// The first non-empty of the resume, scene and state texts.
const std::string& FirstText(const TSavedGameState& s) {
    // The reference returned points into s, so s must outlive it. When all three texts are empty,
    // the result is the empty state text.
    if (!s.resume_text.empty()) {
        return s.resume_text;
    }
    return !s.scene_text.empty() ? s.scene_text : s.state_text;
}

} // namespace

// Builds a fresh state from the running game, merges in what the sub-location's older state knows
// of other games, files it under the sub-location's number and writes the saved game.
void TProfile::StoreGameState(const TLocation* location, const TSubLocation* subLocation, const TGame* game,
                              bool saveSecond) {
    IProfileGameFlow* flow = GetProfileGameFlow();
    // This check and the one on the running game come before the first write to progress, so a
    // refused call changes nothing.
    if (flow == nullptr || flow->IsFreeSearchMode() || subLocation == nullptr || game == nullptr) {
        return;
    }
    IRecordedGame* running = flow->GetRecordedGame(*game);
    if (running == nullptr) {
        return;
    }
    TPlayerProgress& p = progress;
    const int player = flow->GetCurrentPlayerIndex();

    TProfile* current = g_ProfileManager.GetCurrentProfile();
    // The score comes from the manager's current profile, which need not be this object, and is 0
    // when there is none.
    p.score = current != nullptr ? current->score : 0;

    if (location != nullptr) {
        if (const TPlayerBlockDesc* block = location->FindPlayerBlock(player)) {
            p.GetInventoryState(player).remaining_time = block->game_time;
        }
    }
    if (flow->IsAchievementsSwitchOn()) {
        for (const std::string& achievement : running->GetAchievementNames()) {
            // emplace leaves an achievement that is already recorded at its earlier value.
            p.achievement_values.emplace(achievement, g_AchievementManager.GetAchievementValue(achievement));
        }
    }
    // Must happen before the current counter is read into the state below, or the state would hold
    // the value from before the switch.
    if (flow->IsMiniWindowSwitchOn()) {
        running->SetCurrentCounter(running->GetSecondCounter());
    }

    TSavedGameState t;
    t.game_by_player[player] = game->n;
    t.sub_location = subLocation->n;
    t.sub_location_flag_a = flow->GetSubLocationFlagA(*subLocation);
    t.sub_location_flag_b = flow->GetSubLocationFlagB(*subLocation);
    t.play_seconds = game->game_time;
    t.score_counter = g_ScoreCounter.points;
    t.caption = game->game_capiton;
    t.global_description = game->game_name_desc_global;
    t.is_sub_game = game->sub_game;
    t.timer = flow->GetRecordTimer(*game);
    t.points_a = running->GetPointsA();
    t.points_b = running->GetPointsB();
    t.value_c = running->GetCurrentCounter();
    t.used_object_ids = flow->GetRecordUsedObjectIds(*game);
    t.progress_text = running->GetProgressText();
    t.achievement_names = running->GetAchievementNames();
    t.completed = running->IsCompleted();
    // Set before the older counts are merged, because that merge only adds missing types: {a:3}
    // now and {a:1, b:2} before give {a:3, b:2}.
    t.found_counts = running->GetFoundCounts();

    const TSavedGameState* older = p.FindGameState(subLocation->n);
    if (older != nullptr) {
        // The maps kept by game start from the older entries; the steps below overwrite only those
        // the running game supplies.
        t.texts_by_game = older->texts_by_game;
        t.points_by_game = older->points_by_game;
        t.texts_after_progress_by_game = older->texts_after_progress_by_game;
        t.counters_d = older->counters_d;
        t.second_game_by_player = older->second_game_by_player;
        t.object_counts = older->object_counts;
        t.counters_a = older->counters_a;
        t.counters_b = older->counters_b;
        t.counters_c = older->counters_c;
        t.number_set = older->number_set;
        // The finds of the sub-location's other games stay found: two games with scenes of their own (the
        // two players' scenes of one place) are stored in turn under the same sub-location.
        for (const auto& [type, count] : older->found_counts)
            t.found_counts.emplace(type, count);
    }
    t.value_c = running->GetCurrentCounter();
    for (const auto& [object, number] : running->GetObjectTable()) {
        if (number == game->n) {
            t.object_counts[{object, number}] = number;
        }
    }
    running->SaveState(t);

    // SaveProgress works on a copy, so its changes reach only the texts after progress and never t
    // itself. Both copies are taken before the scene, start and resume texts are adjusted below.
    const TSavedGameState copyA = t;
    TSavedGameState copyB = t;
    running->SaveProgress(copyB);
    const TSavedGameState copyC = copyB;

    bool hidden = running->RendersWorldObjectsAfter();
    const bool alone = game->alone_game;
    // Here the older scene text replaces whatever SaveState put there, while the new state text
    // stays beside it.
    if ((!hidden || alone) && !game->sub_game && !t.state_text.empty() && older != nullptr) {
        t.scene_text = older->scene_text;
    }
    bool skipToStartScene = false;
    // SaveSecondState is given t and runs whenever saveSecond is set, even for a game that is not
    // hidden; testing hidden first would skip that call.
    if (saveSecond && running->SaveSecondState(t) && hidden && !alone) {
        skipToStartScene = true;
    }
    if (!skipToStartScene) {
        if (hidden && !alone && saveSecond && !game->sub_game) {
            // the second state of a hidden-object scene is its own start scene
        } else if (older != nullptr) {
            t.start_scene_text = older->start_scene_text;
        }
    }
    // Comes after SaveSecondState and the copy from the older state, so for such a scene the scene
    // text decides the start text.
    if (hidden && !alone) {
        t.start_scene_text = t.scene_text;
    }
    if (game->sub_game && flow->IsGameEndSwitchOn()) {
        t.resume_text = t.spare_text;
    } else if (older != nullptr && !older->resume_text.empty()) {
        t.resume_text = older->resume_text;
    }
    // A game that returns to another files its texts under that one: game 7 with return_to_game_n
    // 3 uses key 3, with -1 its own key 7. Counters and view points stay under the game's own
    // number.
    const int key = game->return_to_game_n != -1 ? game->return_to_game_n : game->n;
    t.texts_by_game[key] = FirstText(copyA);
    t.texts_after_progress_by_game[key] = FirstText(copyC);
    for (const auto& [k, v] : running->GetCounterTableA()) {
        t.counters_a[k] = v;
    }
    // Placed after the loop so that the current counter wins over an entry table A has for this
    // game.
    t.counters_a[game->n] = running->GetCurrentCounter();
    for (const auto& [k, v] : running->GetCounterTableB()) {
        t.counters_b[k] = v;
    }
    for (const auto& [k, v] : running->GetCounterTableC()) {
        t.counters_c[k] = v;
    }
    t.points_by_game[game->n] = flow->GetSavedViewPoint();

    // older must not be read from here on, since this assignment may overwrite the state it points
    // to, and t is moved from.
    p.sub_location_states[subLocation->n] = std::move(t);

    // Must precede the save, as SaveOrLoadGame writes nothing while location_name is empty.
    if (location != nullptr) {
        p.resume_location_name =
            p.adventure_completed ? location->TechName : flow->GetPreviousLocationName(location->TechName);
        p.location_name = location->TechName;
    }
    if (!flow->IsFreeSearchMode()) {
        // The result is not used: if writing fails, the progress in memory still holds the new
        // state.
        SaveOrLoadGame(false);
    }
}
