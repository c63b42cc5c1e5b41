// CFindObject: which of the game's objects still offer the player something to do, and the objects that
// still open an unfinished sub-location or sub-game.
#include "controller/play_state.h"
#include "games/find_object.h"
#include "games/sub_location_conditions.h"
#include "profiles/player_progress.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/locations.h"
#include "schemas/scene_layout.h"
#include "world/object_desc.h"
#include "world/world_actions.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>

namespace {

// Whether the player holds every part of an inventory item (its description looked up by type, else by
// name; an item without a description is held in full).
bool IsHeldInFull(const TInventoryItem& item) {
    // The description's inventory_max_parts is the threshold: with a maximum of 3, a count of 2
    // fails and 3 passes. When neither lookup finds a description the threshold drops to 0, so a
    // count of 0 is already enough.
    const TObjectDesc* desc = g_worldObjectManager.GetDescByType(item.name.c_str());
    if (!desc)
        desc = g_worldObjectManager.GetDesc(item.name.c_str());
    return item.count >= (desc ? desc->inventory_max_parts : 0);
}

// Whether the current inventory holds an item the state accepts, in at least as many parts as that
// item's description asks for.
bool HoldsCastItem(const CWorldObject& object, const TInventoryItemList* items) {
    if (!items)
        return false;
    for (const TInventoryItem& item : *items) {
        // An accepted item that is still short of parts doesn't end the search, because a later
        // item may be accepted and complete.
        if (!object.CanCastInventoryObject(item.name))
            continue;
        if (IsHeldInFull(item))
            return true;
    }
    return false;
}

} // namespace

// Gathers the objects in three passes over this game's live objects: triggers first, then states
// that act on a click, then states that take a held item. Without a current sub-location nothing
// is added. Results are appended, so whatever the caller already had in the list stays.
void CFindObject::CollectActiveObjects(std::vector<CWorldObject*>& out) {
    if (!g_PlayState.currentSubLocation)
        return;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // Both pointers stay null without a profile. The passes still run: no game then counts as
    // listed, and no cast item counts as held.
    const TSavedGameState* progress =
        profile ? profile->progress.FindGameState(g_PlayState.currentSubLocationN) : nullptr;
    const TInventoryItemList* items =
        profile ? &profile->progress.GetInventoryState(g_PlayState.currentPlayer).items : nullptr;
    std::vector<CWorldObject*> found;
    // One object can qualify in more than one pass, and the check keeps its first position. It
    // looks only at this call's finds, not at what the caller's list already holds.
    auto add = [&found](CWorldObject* o) {
        if (std::find(found.begin(), found.end(), o) == found.end())
            found.push_back(o);
    };
    const std::vector<CWorldObject*> objects = g_worldObjectManager.ObjectsOf(this);
    // Sub-game triggers in the state that opens their game, while that game is still to be played outside
    // a mini-window.
    for (CWorldObject* o : objects) {
        const TObjectDesc* desc = o->GetDesc();
        if (!desc)
            continue;
        for (const TSubGameDesc& entry : subGames) {
            // An entry applies only while the object stands in exactly the state the entry names,
            // so a trigger drops out once it moves on.
            if (entry.state != o->state_index || entry.clk_object != desc->type)
                continue;
            const TGame* game = g_PlayState.currentSubLocation->FindGame(entry.game);
            if (!game)
                continue;
            const bool listed = progress && progress->number_set.count(game->n) != 0;
            // A game is passed over only if it is listed in the saved progress or has no starting
            // default game, and is also either a plain game (no sub-game, mini-window or return
            // game) or a listed one of type 29. For example, an unlisted game with
            // starting_default_game_n 4 fails the first half, so its trigger is added.
            const bool passedOver =
                (listed || game->starting_default_game_n == -1) &&
                ((!game->sub_game && !entry.mini_window && game->return_to_game_n == -1) ||
                 (listed && game->game_type == 29));
            if (!passedOver && !entry.mini_window)
                add(o);
        }
    }
    // Enabled objects whose state acts on a click or counts for another game.
    for (CWorldObject* o : objects) {
        const TStateHidingObjDesc* state = o->GetCurrentState();
        // States that need an inventory item are left to the last pass, since they offer something
        // only while the item is held.
        if (!state || state->no_hint || !o->enabled || !o->GetStateInventoryCastObj().empty())
            continue;
        const int action = o->GetStateAction();
        if (action == kActionToInventory || action == kActionClick || action == kActionPersDialog ||
            !state->iterated_objects.empty())
            add(o);
    }
    // Objects whose state takes an item the inventory holds.
    for (CWorldObject* o : objects) {
        const TStateHidingObjDesc* state = o->GetCurrentState();
        if (state && !state->no_hint && !o->GetStateInventoryCastObj().empty() && HoldsCastItem(*o, items))
            add(o);
    }
    out.insert(out.end(), found.begin(), found.end());
}

namespace {

// Whether the current inventory holds an item of one of the state's cast types in all its parts.
bool HoldsCastItemFor(const TStateHidingObjDesc& state, const TInventoryItemList* items) {
    if (!items)
        return false;
    for (const TInventoryItem& item : *items) {
        // Tests the description's own set of cast names, so it works for objects that are only
        // placed in a layout and have no live CWorldObject to ask.
        if (!state.inventory_cast_set.count(item.name))
            continue;
        if (IsHeldInFull(item))
            return true;
    }
    return false;
}

bool IsClickMode(const std::string& mode) {
    return mode == "PersDialog" || mode == "Click" || mode == "ToInventory";
}

const TInventoryItemList* CurrentItems(TProfile* profile) {
    return profile ? &profile->progress.GetInventoryState(g_PlayState.currentPlayer).items : nullptr;
}

} // namespace

// Decides from a description and a placement alone, so it serves live objects and layout data
// alike. The tests run from the state's own action, through the games it opens, to a few remaining
// actions, and the first that succeeds answers. The optional cursorOnly tells the caller that the
// object opens a game even if the answer is false.
bool CFindObject::IsObjectStillActive(const THidingObjectDesc& desc, const THOObject& placed,
                                      const std::vector<TSubGameDesc>& entries, int gameN, bool* cursorOnly) {
    bool onlyCursor = false;
    // Every return after this point goes through here, so cursorOnly receives the value onlyCursor
    // has at that moment.
    auto answer = [&](bool value) {
        if (cursorOnly)
            *cursorOnly = onlyCursor;
        return value;
    };
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TInventoryItemList* items = CurrentItems(profile);
    // The state the object stands in once the counts other games left for it are applied.
    int c = placed.current_state;
    if (profile)
        if (auto game = profile->progress.iterated_objects.find(gameN);
            game != profile->progress.iterated_objects.end())
            if (auto it = game->second.find(desc.type); it != game->second.end()) {
                const auto [count, special] = it->second;
                // A positive special replaces the placed state, otherwise the counts are added to
                // it. From state 1, a count of 2 with special 0 gives 3, while a count of 2 with
                // special 3 gives 5 whatever the placed state was.
                c = special > 0 ? count + special : c + count + special;
            }
    // The counts can carry c past the last state. The state is then null and its tests are
    // skipped, but the entries below are still compared with c.
    const TStateHidingObjDesc* state =
        c >= 0 && c < static_cast<int>(desc.states.size()) ? &desc.states[static_cast<size_t>(c)] : nullptr;
    if (state && !state->no_hint) {
        if (state->inventory_cast_obj.empty()) {
            // A state that takes no item is idle only if it activates nothing, doesn't play by
            // itself and has no click mode; failing one of these is enough to count as active.
            const bool idle =
                state->activated_objects.empty() && !state->auto_play && !IsClickMode(state->mode);
            if (!idle)
                return answer(true);
        } else if (HoldsCastItemFor(*state, items)) {
            return answer(true);
        }
    }
    // An object placed as disabled still qualifies if the profile lists it among the activated
    // objects of this game.
    bool activated = !placed.disable;
    if (!activated && profile)
        if (auto set = profile->progress.activated_objects.find(gameN);
            set != profile->progress.activated_objects.end())
            activated = set->second.count(placed.name) != 0;
    if (activated && g_PlayState.currentSubLocation) {
        const TSavedGameState* progress =
            profile ? profile->progress.FindGameState(g_PlayState.currentSubLocationN) : nullptr;
        for (const TSubGameDesc& entry : entries) {
            if (entry.state != c || entry.clk_object != placed.name)
                continue;
            const TGame* game = g_PlayState.currentSubLocation->FindGame(entry.game);
            if (!game)
                continue;
            // Set again for each matching entry, so the last one examined decides. It stays true
            // only for a game that has a Location, isn't opened in a mini-window and isn't waiting
            // for its starting default game.
            onlyCursor = true;
            const bool listed = progress && progress->number_set.count(game->n) != 0;
            const bool waitsForStart = !listed && game->starting_default_game_n != -1;
            if (entry.mini_window || !game->Location || waitsForStart)
                onlyCursor = false;
            const bool counts =
                (waitsForStart || entry.mini_window || game->sub_game || game->return_to_game_n != -1) &&
                game->game_type != 29;
            // A mini-window game counts only if its own layout still has something to do; other
            // games that pass the test count at once.
            if (counts)
                return answer(entry.mini_window ? IsGameStillActive(game) : true);
        }
    }
    // What gets this far is idle or takes an item that isn't held in full. A conversation still
    // counts unless it is in state 0, and an object to pick up counts if it is activated.
    if (state && !state->no_hint) {
        const int action = FindObjectActionIndex(state->mode);
        if (action == kActionPersDialog && c != 0)
            return answer(true);
        if (action == kActionToInventory && activated)
            return answer(true);
        if (!state->inventory_cast_obj.empty() && c != 0 && HoldsCastItemFor(*state, items))
            return answer(true);
    }
    return answer(false);
}

// True when the object has nothing active to offer but its current state still opens a game, so an
// active object gives false here.
bool CFindObject::IsPlacedObjectActive(CWorldObject* object) {
    const TObjectDesc* desc = object ? object->GetDesc() : nullptr;
    if (!desc)
        return false;
    THOObject placed;
    // The type goes in as the name because the entries' clk_object and the profile's activated
    // objects are matched against it.
    placed.name = desc->type;
    placed.current_state = object->state_index;
    placed.disable = !object->enabled;
    // The record's own list stands in when this game has no sub-game entries loaded.
    const std::vector<TSubGameDesc>& entries = subGames.empty() && record ? record->subgames.vec() : subGames;
    bool cursorOnly = false;
    const bool active = IsObjectStillActive(*desc, placed, entries, GetGameNumber(), &cursorOnly);
    return !active && cursorOnly;
}

bool CFindObject::IsGameStillActive(const TGame* game) {
    // Outside a running hint lookup the answer is false before any layout is loaded.
    if (!hintLookupRunning || !game)
        return false;
    THOScene layout;
    // A layout that can't be loaded counts as still active.
    if (!LoadGameLayoutForHint(game->n, layout))
        return true;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TInventoryItemList* items = CurrentItems(profile);
    const std::map<std::string, std::pair<int, int>>* iterated = nullptr;
    if (profile)
        if (auto it = profile->progress.iterated_objects.find(game->n);
            it != profile->progress.iterated_objects.end())
            iterated = &it->second;
    bool found = false;
    bool castSeen = false;
    bool actionSeen = false;
    bool allAtEnd = true;
    for (const TWorldField& field : layout.fields)
        for (const THOObject& placed : field.objects) {
            const THidingObjectDesc* desc = g_worldObjectManager.GetDescByType(placed.name.c_str());
            if (!desc)
                desc = g_worldObjectManager.GetDesc(placed.name.c_str());
            if (!desc || desc->states.empty())
                continue;
            const int last = static_cast<int>(desc->states.size()) - 1;
            // Only the placed state is clamped: with three states, a placed 5 becomes 2. The
            // counts are added afterwards, so c needs the range check below before it indexes the
            // states.
            int c = std::clamp(placed.current_state, 0, last);
            if (iterated)
                if (auto it = iterated->find(placed.name); it != iterated->end())
                    c += it->second.first + it->second.second;
            if (c != last)
                allAtEnd = false;
            if (c >= 0 && c <= last) {
                const TStateHidingObjDesc& state = desc->states[static_cast<size_t>(c)];
                if (!state.inventory_cast_obj.empty()) {
                    castSeen = true;
                    found = found || HoldsCastItemFor(state, items);
                } else if (state.auto_play || IsClickMode(state.mode) || state.mode == "WaitTime" ||
                           state.mode == "AddToNotepad") {
                    actionSeen = true;
                }
            }
            // A held cast item settles the question at once. A state that acts without an item
            // does so only while no cast state has been met, which makes the order of the objects
            // matter.
            if (found || (actionSeen && !castSeen))
                return true;
        }
    // The loop has already returned if either of the first two conditions held, so allAtEnd
    // decides here. It also stays true when the layout has no object with a described state.
    return found || (actionSeen && !castSeen) || allAtEnd;
}

// Returns whether any object qualifies and, if out is given, inserts each one. In free search mode
// or without a profile, out is left untouched.
bool CFindObject::HasPendingActiveObjects(std::set<CWorldObject*>* out) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (g_PlayState.freeSearchMode || !profile)
        return false;
    bool any = false;
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this)) {
        const TSubGameDesc* subGame = nullptr;
        const int gameN = FindSubGameForObject(o, nullptr, &subGame);
        bool counts = false;
        if (subGame && subGame->sublocation != -1) {
            const int n = subGame->sublocation;
            const TSavedGameState* state = profile->progress.FindGameState(n);
            // A sub-location without a saved state counts as not completed, so it is pending as
            // soon as it is enabled.
            counts = IsSubLocationEnabled(n, g_PlayState.currentLocation, nullptr) &&
                     !(state && IsSubLocationCompleted(n, *state));
        } else if (gameN != -1) {
            // A sub-game still to open: the location lists it.
            for (const TSubLocation& sub : g_PlayState.currentLocation.Location)
                counts = counts || sub.FindGame(gameN) != nullptr;
        }
        if (!counts)
            continue;
        any = true;
        if (out)
            out->insert(o);
    }
    return any;
}

void CFindObject::RefreshWorldObjects() {
    // The set is built afresh and then replaces the old one, so objects that no longer qualify
    // drop out, and free search mode leaves it empty.
    std::set<CWorldObject*> pending;
    HasPendingActiveObjects(&pending);
    pendingActiveObjects = std::move(pending);
}
