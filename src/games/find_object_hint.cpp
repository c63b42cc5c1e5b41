// CFindObject: the hint and the choice of its target: listed objects, scenario actions, sub-game triggers,
// inventory use and the games behind mini-windows; the fallbacks when the scene holds nothing (the
// inventory, the crucible, another game of the sub-location, the way out of a mini-window, the player
// buttons).
#include "games/find_object.h"

#include "controller/game_lookup.h"
#include "controller/hint_particle.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "games/game_adapter.h"
#include "games/scene_layout_cache.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/hint_button.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "gui/toolbar_panel.h"
#include "media/particle_manager.h"
#include "profiles/player_progress.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/data_xml.h"
#include "support/shell_state.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"
#include "xmlbind/binding.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <set>

// UseHint drives one request: it clears the previous hint, asks FindHintTarget for an object of
// this game, and tries the fallbacks only when that returns null. What was found travels in
// members rather than in one result: hintTarget, hintSecondTarget, hintInventoryText and
// crucibleHint say where to point, while hintShowFlight and hintArrowShown say how. The closing
// block of UseHint reads them in a fixed order and starts a flight, so they must be settled before
// it. Games that are not running are judged from their saved or shipped layout, and phases set
// here are stepped and drawn by UpdateEffects and RenderAttachedSprites.
bool g_hintExitArrowAllowed = false;

namespace {

const char* const kEmptySprite = "spt_f-empty";

bool Hintable(const TStateHidingObjDesc* state) {
    return state && !state->no_hint;
}

// A null object or one without a current state answers false, so callers may pass either.
bool IsEmptySprite(const CWorldObject* o) {
    const TStateHidingObjDesc* state = o ? o->GetCurrentState() : nullptr;
    return state && state->sprite == kEmptySprite;
}

// The scenario actions a hint points at, in their order of preference (0: none of them).
int ActionKind(const std::string& mode) {
    // Mode names are compared exactly, and a smaller number wins in FindHintTarget. That method
    // adds 5 for the crucible itself, so a new mode here must not reuse 5.
    if (mode == "PersDialog")
        return 1;
    if (mode == "ToInventory")
        return 2;
    if (mode == "Click")
        return 3;
    if (mode == "AddToNotepad")
        return 4;
    return 0;
}

// The player's crucible is in play: the widget exists and its button is switched on.
bool CrucibleInPlay() {
    CTiegel* crucible = CTiegel::GetInstance();
    return crucible && crucible->button && crucible->button->visible;
}

// The current profile's record of the current sub-location, or null.
TSavedGameState* SubLocationRecord() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    return profile ? profile->progress.FindGameState(g_PlayState.currentSubLocationN) : nullptr;
}

// Only the presence of a counter matters, not its value. Without a profile or a record of the
// sub-location the answer is false.
bool SubLocationHoldsGame(int gameN) {
    const TSavedGameState* saved = SubLocationRecord();
    return saved && saved->counters_a.count(gameN) != 0;
}

// The game's progress counter in the profile (1 in free-search mode, -1 when there is none).
int GameStateInProfile(int gameN) {
    // Free-search mode answers before the profile is read, so there the closing test of
    // LayoutHasWork, which wants a value other than 1, is false.
    if (g_PlayState.freeSearchMode)
        return 1;
    const TSavedGameState* saved = SubLocationRecord();
    if (!saved)
        return -1;
    auto it = saved->counters_a.find(gameN);
    return it == saved->counters_a.end() ? -1 : it->second;
}

// The name is tried as a type first and as an object name second, so a type wins when both exist.
// Null means neither lookup knew it, and callers have to test for it.
const THidingObjectDesc* DescOfName(const std::string& name) {
    if (const TObjectDesc* desc = g_worldObjectManager.GetDescByType(name.c_str()))
        return desc;
    return g_worldObjectManager.GetDesc(name.c_str());
}

// An inventory item counts once it holds all the parts its description asks for.
bool ItemComplete(const TInventoryItem& item) {
    // With inventory_max_parts at 3, a count of 2 is incomplete and 3 is complete. A name without
    // a description is never complete.
    const THidingObjectDesc* desc = DescOfName(item.name);
    return desc && item.count >= desc->inventory_max_parts;
}

// Whether the current inventory holds a complete item that the state accepts.
bool StateTakesHeldItem(const TStateHidingObjDesc& state) {
    const TInventoryItemList* list = GetCurrentInventoryList();
    if (!list || state.inventory_cast_set.empty())
        return false;
    for (const TInventoryItem& item : *list)
        if (state.inventory_cast_set.count(item.name) && ItemComplete(item))
            return true;
    return false;
}

// Whether a screen point lies on the visible picture.
bool InVisibleSpan(const qelVector& p) {
    // The borders count as inside: on an 800 by 600 screen both (0, 0) and (800, 600) pass, while
    // (801, 600) does not.
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(g_screenWidth) &&
           p.y <= static_cast<float>(g_screenHeight);
}

// The hint button charges again from nothing.
void RestartHintRecharge() {
    g_PlayState.hintChargeTimer = 0.0f;
}

// The centre of a widget on screen.
qelVector WidgetCentre(CBaseGui* w) {
    // A widget of 40 by 20 whose screen position is (100, 50) gives (120, 60). The widget must not
    // be null.
    return w->GetScreenPos(true) +
           qelVector(static_cast<float>(w->rect.width) * 0.5f, static_cast<float>(w->rect.height) * 0.5f);
}

// Whether a game not running now still has work for the player, judged from its layout: an object whose
// state waits for a click, a conversation, taking or noting, the crucible or a held item; or every object
// at its last state while the game itself is not being played.
bool LayoutHasWork(const THOScene& layout, int gameN) {
    // Stays null when there is no profile or nothing was recorded for this game. The states placed
    // in the layout then count as they are.
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const std::map<std::string, std::pair<int, int>>* iterated = nullptr;
    if (profile)
        if (auto it = profile->progress.iterated_objects.find(gameN);
            it != profile->progress.iterated_objects.end())
            iterated = &it->second;
    // Starts true and is cleared by the first object short of its last state. The flag any keeps a
    // layout without usable objects from passing as all finished.
    bool allAtLast = true;
    bool any = false;
    for (const TWorldField& field : layout.fields)
        for (const THOObject& placed : field.objects) {
            const THidingObjectDesc* desc = DescOfName(placed.name);
            if (!desc || desc->states.empty())
                continue;
            any = true;
            const int last = static_cast<int>(desc->states.size()) - 1;
            // The saved index is clamped before the recorded steps are added. With four states,
            // last is 3: a saved -1 becomes 0 and a saved 7 becomes 3.
            int c =
                placed.current_state < 0 ? 0 : (placed.current_state > last ? last : placed.current_state);
            // Both numbers of the recorded pair are added to the clamped index: state 1 with the
            // pair (1, 0) gives 2. The sum is not clamped again, so 3 with (1, 0) gives 4, which
            // is past the last state.
            if (iterated)
                if (auto it = iterated->find(placed.name); it != iterated->end())
                    c += it->second.first + it->second.second;
            if (c != last)
                allAtLast = false;
            // The sum may lie outside the states, and this test keeps the index below valid. Such
            // an object has already cleared allAtLast, so it also rules out the finished-layout
            // answer.
            if (c < 0 || c > last)
                continue;
            const TStateHidingObjDesc& state = desc->states[static_cast<size_t>(c)];
            if (!state.no_hint && ActionKind(state.mode) != 0)
                return true;
            // The no_hint flag holds back only the scenario actions above. A state that takes the
            // crucible or a held item counts as work even when it carries the flag.
            if (state.iterate_tiegel && CrucibleInPlay())
                return true;
            if (StateTakesHeldItem(state))
                return true;
        }
    return any && allAtLast && GameStateInProfile(gameN) != 1;
}

} // namespace

// ---- the choice of a target ----

namespace {

// The objects of the fields the game owns, field by field, each field's in the order they were made: the
// fields keep their objects by address, which differs from run to run, and the hint's choice between
// equal candidates must not.
std::vector<CWorldObject*> FieldObjectsInMadeOrder(const CBaseGame* owner) {
    // A null owner collects from all fields, which FindHintTarget uses to reach parts that lie
    // outside its own game.
    std::vector<CWorldObject*> out;
    for (auto& [index, field] : g_worldObjectManager.fields) {
        if (owner && field.owner != owner)
            continue;
        const size_t from = out.size();
        out.insert(out.end(), field.objects.begin(), field.objects.end());
        // Only the objects just appended are sorted. Sorting the whole list would mix the fields
        // and change which of two equal candidates is hinted.
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                  [](const CWorldObject* a, const CWorldObject* b) {
                      return a->creation_number < b->creation_number;
                  });
    }
    return out;
}

// The objects a ";"-separated text names. An object whose own state names further objects is followed, and
// what that answers stands; texts already on the chain are not followed again, so objects that name each
// other end the chain instead of looping.
bool ResolveLinked(const std::string& text, CWorldObject** object, CWorldObject** second,
                   std::string* inventoryText, std::set<std::string>& chain) {
    std::vector<CWorldObject*> found;
    std::vector<std::string> missing;
    size_t from = 0;
    // The test is <= so that the piece after the last separator is also reached. For "a;b" the
    // pieces start at 0 and 2, then from becomes 4 and the loop ends. Empty pieces, as in "a;;b",
    // are skipped.
    while (from <= text.size()) {
        size_t end = text.find(';', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string name = text.substr(from, end - from);
        from = end + 1;
        if (name.empty())
            continue;
        std::vector<CWorldObject*> named;
        g_worldObjectManager.CollectObjectsByName(name, named, nullptr);
        if (named.empty())
            missing.push_back(name);
        found.insert(found.end(), named.begin(), named.end());
    }
    // The text is entered before anything is followed, so an object whose state names this same
    // text is not followed back into it. The set is shared by reference: if both found objects
    // name the same further text, only the first is followed and the second stands for itself.
    chain.insert(text);
    auto follow = [&](CWorldObject* o) {
        const TStateHidingObjDesc* state = o ? o->GetCurrentState() : nullptr;
        if (state && !state->linked_objects.empty() && !chain.count(state->linked_objects)) {
            CWorldObject* a = nullptr;
            CWorldObject* b = nullptr;
            std::string more;
            if (ResolveLinked(state->linked_objects, &a, &b, &more, chain)) {
                // A deeper missing name replaces the one noted at this level, which is why the
                // caller's text is set before follow runs.
                if (!more.empty())
                    *inventoryText = more;
                // Only the first object of the deeper answer is used. It is null when the deeper
                // text named nothing but missing objects, and the inventory text then carries the
                // result.
                return a;
            }
        }
        return o;
    };
    if (!found.empty()) {
        if (!missing.empty())
            *inventoryText = missing.front();
        *object = follow(found[0]);
        *second = found.size() > 1 ? follow(found[1]) : nullptr;
        return true;
    }
    // True with a null object means that the names are known but none stands in the scene. Callers
    // must therefore test the object as well as the result.
    if (!missing.empty()) {
        *inventoryText = missing.front();
        *object = nullptr;
        *second = nullptr;
        return true;
    }
    return false;
}

} // namespace

// Each call starts with an empty chain. On false the outputs are left untouched, and on true the
// inventory text changes only if a name was missing, so the caller has to clear it beforehand.
bool CFindObject::ResolveLinkedObjects(const std::string& text, CWorldObject** object, CWorldObject** second,
                                       std::string* inventoryText) {
    if (text.empty() || !object || !second || !inventoryText)
        return false;
    std::set<std::string> chain;
    return ResolveLinked(text, object, second, inventoryText, chain);
}

// The player's saved scene is preferred, since it holds the states reached so far. Without a saved
// text, or when it does not parse to a "Scene" root, the game's own layout is loaded. A game
// unknown to the current sub-location gives false and leaves layout alone.
bool CFindObject::LoadGameLayoutForHint(int gameN, THOScene& layout) {
    const TGame* game =
        g_PlayState.currentSubLocation ? g_PlayState.currentSubLocation->FindGame(gameN) : nullptr;
    if (!game)
        return false;
    if (const TSavedGameState* saved = SubLocationRecord())
        if (auto it = saved->texts_by_game.find(gameN);
            it != saved->texts_by_game.end() && !it->second.empty()) {
            TiXmlDocument document;
            const bool parsed = ParseXmlData(it->second, "saved \"Scene\" text", document);
            const TiXmlElement* root = document.RootElement();
            if (parsed && root && std::strcmp(root->Value(), "Scene") == 0) {
                THOScene scene;
                ReadXmlStruct(*root, scene);
                layout = std::move(scene);
                return true;
            }
        }
    return LoadSceneLayout(*game, layout);
}

// Works through groups of candidates and returns from the first group that yields one, so the
// order of the blocks is the priority of hints. A null result can still carry an answer in
// hintInventoryText, and crucibleHint may be set on the way. The candidates are this game's
// objects whatever gameN is; gameN only selects the sub-game entries, with -1 meaning the record's
// own.
CWorldObject* CFindObject::FindHintTarget(CWorldObject** second, int gameN) {
    if (second)
        *second = nullptr;
    const std::vector<CWorldObject*> candidates = FieldObjectsInMadeOrder(this);

    // Listed objects first, in the order of the candidates.
    if (listWidget)
        for (CWorldObject* o : candidates) {
            const TObjectDesc* desc = o->GetDesc();
            const TStateHidingObjDesc* state = o->GetCurrentState();
            if (!desc || !Hintable(state))
                continue;
            bool listed = false;
            // A row matches by type, not by object, so several objects of one type can all answer
            // to the same row. The type must also be in the visible part of the search list.
            for (const CListBoxBaseElement& row : listWidget->rows) {
                auto* entry = static_cast<const THidingObjectDesc*>(row.object);
                if (entry && entry->type == desc->type && IsInVisibleSearchList(desc)) {
                    listed = true;
                    break;
                }
            }
            if (!listed)
                continue;
            // A composite object is found through its parts: the hint shows the first two.
            if (state->sprite != kEmptySprite && o->receiver_mutex > 0) {
                // Parts are the objects whose combi_mutex equals this object's receiver_mutex,
                // taken from all fields. With receiver_mutex 4 and matching parts made as numbers
                // 11, 15 and 20, the hint gets 11 and 15. With fewer than two parts the object
                // goes on to the linked and plain cases below.
                std::vector<CWorldObject*> parts;
                for (CWorldObject* p : FieldObjectsInMadeOrder(nullptr))
                    if (p != o && p->combi_mutex == o->receiver_mutex)
                        parts.push_back(p);
                if (parts.size() >= 2) {
                    // If either of the first two parts has the empty sprite, the whole listed
                    // object is passed over, including its links and its own picture.
                    if (IsEmptySprite(parts[0]) || IsEmptySprite(parts[1]))
                        continue;
                    if (second)
                        *second = parts[1];
                    return parts[0];
                }
            }
            if (!state->linked_objects.empty()) {
                CWorldObject* a = nullptr;
                CWorldObject* b = nullptr;
                if (ResolveLinkedObjects(state->linked_objects, &a, &b, &hintInventoryText)) {
                    // Only missing names: the hint leads to the inventory.
                    if (second)
                        *second = b;
                    // This returns even when the object is null, which ends the search: the later
                    // groups are not tried, and hintInventoryText tells UseHint which item to
                    // point at.
                    return a;
                }
            }
            // A listed object with the empty sprite and no usable link gives the hint nothing to
            // show, so the next candidate is tried.
            if (state->sprite != kEmptySprite)
                return o;
        }

    // Then the scenario actions: a conversation before taking, clicking and noting, and the crucible last.
    const bool crucible = CrucibleInPlay();
    CWorldObject* best = nullptr;
    int bestKind = 0;
    for (CWorldObject* o : candidates) {
        const TStateHidingObjDesc* state = o->GetCurrentState();
        if (!Hintable(state))
            continue;
        int kind = ActionKind(state->mode);
        if (kind == 0 && state->iterate_tiegel && crucible)
            kind = 5;
        // The strict comparison keeps the earliest of equals: kinds 3, 1, 1 select the second
        // object. Kind 5 is given only to states whose mode has no kind of its own.
        if (kind > 0 && (bestKind == 0 || kind < bestKind)) {
            best = o;
            bestKind = kind;
        }
    }
    if (best) {
        // Set only when the crucible case really won. The next mouse press clears it in
        // UpdateEffects.
        if (bestKind == 5)
            crucibleHint = true;
        return best;
    }

    // Then the triggers of sub-games that are hidden-object scenes themselves.
    const std::vector<TSubGameDesc>* entries = nullptr;
    if (gameN == -1)
        entries = record ? &record->subgames.vec() : nullptr;
    else if (g_PlayState.currentSubLocation)
        if (const TGame* host = g_PlayState.currentSubLocation->FindGame(gameN))
            entries = &host->subgames.vec();
    // Stands in when there is no record or the game is unknown, so both loops over the entries
    // below run zero times instead of reading a null pointer.
    static const std::vector<TSubGameDesc> kNoEntries;
    if (!entries)
        entries = &kNoEntries;
    for (const TSubGameDesc& entry : *entries) {
        if (entry.mini_window)
            continue;
        for (CWorldObject* o : candidates) {
            const TObjectDesc* desc = o->GetDesc();
            // The object must stand at exactly the state the entry names; the same object at
            // another state does not open the sub-game.
            if (!desc || o->state_index != entry.state || desc->type != entry.clk_object)
                continue;
            const TGame* target = g_PlayState.currentSubLocation
                                      ? g_PlayState.currentSubLocation->FindGame(entry.game)
                                      : nullptr;
            // A game with no counter in the profile yet is judged by its starting default game
            // instead, if it names one. That lookup can fail, hence the null test that follows.
            if (target && target->starting_default_game_n != -1 && !SubLocationHoldsGame(entry.game))
                target = g_PlayState.currentSubLocation->FindGame(target->starting_default_game_n);
            if (!target)
                continue;
            const int t = target->game_type;
            // A target marked sub_game passes whatever its type. Otherwise it needs both an unset
            // Location and one of the listed types.
            if ((!target->Location && (t == 0 || t == 3 || t == 4 || t == 6 || t == 8)) || target->sub_game)
                return o;
        }
    }

    // Then an item of the inventory that an object of the scene takes.
    if (const TInventoryItemList* items = GetCurrentInventoryList())
        for (const TInventoryItem& item : *items) {
            // Items form the outer loop, so the order of the inventory decides before the order of
            // the scene does. An item still short of parts is not offered.
            if (!ItemComplete(item))
                continue;
            for (CWorldObject* o : candidates) {
                const TStateHidingObjDesc* state = o->GetCurrentState();
                if (state && state->inventory_cast_set.count(item.name)) {
                    // The item's name is kept along with the object: UseHint flies to the object
                    // when it can, and clears the name when the object is off the picture.
                    hintInventoryText = item.name;
                    return o;
                }
            }
        }

    // Then the triggers of mini-window games that still hold something to do.
    CWorldObject* remembered = nullptr;
    for (const TSubGameDesc& entry : *entries) {
        if (!entry.mini_window)
            continue;
        CWorldObject* lastAtState = nullptr;
        for (CWorldObject* o : candidates) {
            const TObjectDesc* desc = o->GetDesc();
            if (!desc || o->state_index != entry.state || desc->type != entry.clk_object)
                continue;
            lastAtState = o;
            THOScene layout;
            if (LoadGameLayoutForHint(entry.game, layout) && LayoutHasWork(layout, entry.game))
                return o;
        }
        const TGame* game =
            g_PlayState.currentSubLocation ? g_PlayState.currentSubLocation->FindGame(entry.game) : nullptr;
        // A trigger without proven work is kept as a last resort, if its game has no counter yet
        // or stands at 1 with a path_inside. A later entry replaces an earlier one, and the value
        // is used only when no entry returned above.
        if (lastAtState && (!SubLocationHoldsGame(entry.game) ||
                            (GameStateInProfile(entry.game) == 1 && game && !game->path_inside.empty())))
            remembered = lastAtState;
    }
    return remembered;
}

// Collects candidates, sorts them by distance from the centre, and prefers one that opens a
// sub_game over nearer ones that do not. If none opens one, the nearest is returned, or null when
// there are no candidates.
CWorldObject* CFindObject::FindHintTargetNearCentre(int*) {
    const std::vector<CWorldObject*> own = FieldObjectsInMadeOrder(this);
    auto listed = [this](const std::string& type) {
        if (listWidget)
            for (const CListBoxBaseElement& row : listWidget->rows)
                if (auto* entry = static_cast<const THidingObjectDesc*>(row.object);
                    entry && entry->type == type)
                    return true;
        return false;
    };
    // The listed objects (those waiting for an item are left to the item); else whatever waits for a
    // conversation, taking, a click, a note or a held item.
    std::vector<CWorldObject*> candidates;
    for (CWorldObject* o : own) {
        const TStateHidingObjDesc* state = o->GetCurrentState();
        if (Hintable(state) && o->GetStateInventoryCastObj().empty() && o->GetDesc() &&
            listed(o->GetDesc()->type))
            candidates.push_back(o);
    }
    // The wider choice is made only when no listed object qualified, so a single listed object
    // keeps all other work out of the result.
    if (candidates.empty())
        for (CWorldObject* o : own) {
            const TStateHidingObjDesc* state = o->GetCurrentState();
            if (Hintable(state) && (ActionKind(state->mode) != 0 || StateTakesHeldItem(*state)))
                candidates.push_back(o);
        }
    // Nearest to the centre of the visible picture first.
    const qelVector centre = WorldScreenToView(
        qelVector(static_cast<float>(g_screenWidth) * 0.5f, static_cast<float>(g_screenHeight) * 0.5f));
    // The squared distance orders the same way as the distance itself. From a centre of (400,
    // 300), an object at (403, 304) scores 25 and one at (410, 300) scores 100. The centre was
    // converted to view coordinates first because object positions are in them.
    auto distance = [&centre](const CWorldObject* o) {
        const qelVector d = o->GetPosition() - centre;
        return d.x * d.x + d.y * d.y;
    };
    // The sort is stable, so objects at equal distance keep the order they were made in and the
    // same hint comes out on each run.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const CWorldObject* a, const CWorldObject* b) { return distance(a) < distance(b); });
    const std::vector<TSubGameDesc>& entries = subGames.empty() && record ? record->subgames.vec() : subGames;
    // Candidates form the outer loop, so among several openers the nearest one wins rather than
    // the first entry.
    for (CWorldObject* o : candidates)
        for (const TSubGameDesc& entry : entries) {
            const TGame* game = g_PlayState.currentSubLocation
                                    ? g_PlayState.currentSubLocation->FindGame(entry.game)
                                    : nullptr;
            if (game && game->sub_game && o->GetDesc() && o->GetDesc()->type == entry.clk_object &&
                o->state_index == entry.state)
                return o;
        }
    return candidates.empty() ? nullptr : candidates.front();
}

// Searches the sub-games depth first. Only the level of the running game can return an object,
// because only its objects exist in the world; deeper levels answer through found alone. The
// visited set is shared by the whole walk, so games that lead to each other are entered once.
CWorldObject* CFindObject::FindHintInGameTree(int gameN, std::set<int>& visited, bool* found) {
    visited.insert(gameN);
    const bool own = gameN == GetGameNumber();
    const std::vector<TSubGameDesc>* entries = nullptr;
    if (own && record)
        entries = &record->subgames.vec();
    else if (g_PlayState.currentSubLocation)
        if (const TGame* game = g_PlayState.currentSubLocation->FindGame(gameN))
            entries = &game->subgames.vec();
    if (!entries)
        return nullptr;
    for (const TSubGameDesc& entry : *entries) {
        if (visited.count(entry.game) || !g_PlayState.currentSubLocation ||
            !g_PlayState.currentSubLocation->FindGame(entry.game))
            continue;
        THOScene layout;
        // The layout must load before either judgement is made. If it does not, the game counts as
        // having no work of its own, but its sub-games are still searched below.
        bool work = LoadGameLayoutForHint(entry.game, layout) &&
                    (LayoutHasWork(layout, entry.game) || LayoutHasActiveObject(layout, entry.game));
        if (!work) {
            bool deeper = false;
            // The returned pointer is dropped on purpose: below the running game it is null, and
            // deeper holds the answer.
            FindHintInGameTree(entry.game, visited, &deeper);
            work = deeper;
        }
        if (!work)
            continue;
        if (found)
            *found = true;
        if (!own)
            return nullptr;
        // The object of this game that opens the entry: at the entry's state when one stands there.
        CWorldObject* byType = nullptr;
        for (CWorldObject* o : FieldObjectsInMadeOrder(this)) {
            const TObjectDesc* desc = o->GetDesc();
            if (!desc || desc->type != entry.clk_object)
                continue;
            if (o->state_index == entry.state)
                return o;
            if (!byType)
                byType = o;
        }
        // Falls back to an object of the right type at another state. It is null if no such object
        // stands here, even though found is already true, and the remaining entries are not tried.
        // Callers therefore have to test the object too.
        return byType;
    }
    return nullptr;
}

bool CFindObject::LayoutHasActiveObject(const THOScene& layout, int gameN) {
    const TGame* game =
        g_PlayState.currentSubLocation ? g_PlayState.currentSubLocation->FindGame(gameN) : nullptr;
    if (!game)
        return false;
    for (const TWorldField& field : layout.fields)
        for (const THOObject& placed : field.objects)
            if (const THidingObjectDesc* desc = DescOfName(placed.name))
                if (IsObjectStillActive(*desc, placed, game->subgames, gameN, nullptr))
                    return true;
    return false;
}

// The search starts at the running game with an empty visited set, and found is reset first
// because the walk below only ever sets it to true.
CWorldObject* CFindObject::FindHintInOtherGames(bool* found) {
    if (found)
        *found = false;
    std::set<int> visited;
    return FindHintInGameTree(GetGameNumber(), visited, found);
}

// ---- the fallbacks ----

bool CFindObject::ShowInventoryCombinationHint() {
    auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget());
    if (!g_ProfileManager.GetCurrentProfile() || !inventory)
        return false;
    const int count = static_cast<int>(inventory->elements.size());
    for (int a = 0; a < count; ++a) {
        const THidingObjectDesc* first = DescOfName(inventory->elements[static_cast<size_t>(a)].name);
        if (!first)
            continue;
        for (int b = 0; b < count; ++b) {
            if (b == a)
                continue;
            const THidingObjectDesc* other = DescOfName(inventory->elements[static_cast<size_t>(b)].name);
            if (!other)
                continue;
            // Either description may name the other, so both directions are tested. The checks for
            // empty keep an item without a combination from matching a description whose type is
            // empty.
            if ((!first->inventory_combi.empty() && first->inventory_combi == other->type) ||
                (!other->inventory_combi.empty() && other->inventory_combi == first->type)) {
                inventory->hintTime = 3.0f;
                // The indexes are positions in the inventory's elements, and the effect is created
                // after they are set. Only the first matching pair is shown.
                inventory->hintIndexes[0] = a;
                inventory->hintIndexes[1] = b;
                inventory->CreateHintEffect();
                return true;
            }
        }
    }
    return false;
}

void CFindObject::OpenInventoryForHint() {
    CToolbarPanel* panel = GetToolbarPanel();
    if (!panel)
        return;
    // The hold is set before the early return, so it also applies when the inventory is already on
    // view.
    panel->SetHintHold(true);
    if (panel->IsChildVisible(TOOLBAR_INVENTORY))
        return;
    // The list's visibility has to be read before the list is hidden on the next step; afterwards
    // this test would be false.
    if (panel->IsChildVisible(TOOLBAR_LIST))
        searchListMode = 1;
    panel->SetChildVisible(TOOLBAR_LIST, false, true);
    panel->SetChildVisible(TOOLBAR_INVENTORY, true, true);
    // The toolbar button is brought into line with the inventory that was opened without a click
    // on it.
    if (auto* button = dynamic_cast<CCheckBox*>(GetToolbarInventoryBtn()))
        button->SetChecked(true);
    panel->MoveChildToHomePos(TOOLBAR_INVENTORY, false);
}

void CFindObject::StartPlayerButtonHint() {
    // The emitter is created once and started again for later hints. UpdateEffects and
    // RenderAttachedSprites step and draw it while it is active.
    if (hintPlayerEmitter.id == -1)
        hintPlayerEmitter.id = g_particleManager.CreateEmitter("HintPlayer");
    // The right menu is searched first and the toolbar panel second. Either may be absent, and
    // null means that neither has the child.
    auto child = [this](const char* name) -> CBaseGui* {
        if (rightMenu)
            if (CBaseGui* w = rightMenu->FindChild(name))
                return w;
        CToolbarPanel* panel = GetToolbarPanel();
        return panel ? panel->FindChild(name) : nullptr;
    };
    CBaseGui* first = child("ButtonPlayer1");
    CBaseGui* second = child("ButtonPlayer2");
    // Both buttons are required, although only one is pointed at; with one missing, no effect
    // starts.
    if (!first || !second || hintPlayerEmitter.id == -1)
        return;
    // The hint points at the button that switches to the other player.
    CBaseGui* target = g_PlayState.currentPlayer == 0 ? second : first;
    g_particleManager.SetEmitterPosition(hintPlayerEmitter.id, WidgetCentre(target), false);
    g_particleManager.StartEmitter(hintPlayerEmitter.id);
}

// Without a hint button the point is (-1, -1), which UseHint still passes on as the start of its
// flights.
qelVector CFindObject::HintStartPoint() {
    CButton* button = GetHintButton();
    if (!button)
        return qelVector(-1.0f, -1.0f);
    return WidgetCentre(button);
}

// ---- the hint ----

void CFindObject::UseHint() {
    // Phase 0 is what UpdateEffects and RenderAttachedSprites read as not in flight, so the
    // previous hint stops here even if the game turns out to be solved. The tag is reset too,
    // since flyTo leaves it alone when given 0.
    for (auto& hint : hintParticles)
        if (hint) {
            hint->SetPhase(0);
            hint->SetTag(0);
        }
    for (int e : hintEmitters)
        if (e != -1)
            g_particleManager.StopEmitter(e, true);
    hintTarget = nullptr;
    hintSecondTarget = nullptr;
    g_hintInProgress = true;
    if (IsSolved())
        return;
    // UpdateEffects counts this down only while one of the particles has a phase other than 0.
    hintTime = 3.0f;
    hintLookupRunning = true;
    // FindHintTarget writes this text only in some cases. Left over from an earlier hint, it could
    // send this one to the wrong item.
    hintInventoryText.clear();
    hintShowFlight = true;
    hintTarget = FindHintTarget(&hintSecondTarget, -1);
    // Remembers whether the target came from this game's own search. hintTarget may be replaced
    // below by an object that opens another game, and the block for own targets must not run for
    // that one.
    CWorldObject* const ownTarget = hintTarget;

    if (!hintTarget) {
        const bool subGame = record && record->sub_game;
        // This comes before the item in hintInventoryText gets its turn: a combinable pair in the
        // inventory wins over a missing linked name, and the return skips the flights below.
        if (!subGame && !hintSecondTarget && ShowInventoryCombinationHint()) {
            // The inventory shows its own hint: bring it into view.
            if (CToolbarPanel* panel = GetToolbarPanel()) {
                panel->MoveChildToHomePos(TOOLBAR_INVENTORY, false);
                panel->SetChildVisible(TOOLBAR_INVENTORY, true, true);
            }
            hintLookupRunning = false;
            return;
        }
        if (!subGame) {
            // Another game of the sub-location may still hold work: point at the object that opens it.
            const int own = GetGameNumber();
            const TSubGameDesc* entry = nullptr;
            if (g_PlayState.currentGameDesc)
                for (const TSubGameDesc& e : g_PlayState.currentGameDesc->subgames)
                    if (e.game == own) {
                        entry = &e;
                        break;
                    }
            const bool running =
                g_PlayState.currentSubLocation && g_PlayState.currentSubLocation->FindGame(own);
            bool found = false;
            // A game that the current description opens in a mini-window does not search the other
            // games and goes on to the exit arrow or the later fallbacks.
            if (running && !(entry && entry->mini_window))
                hintTarget = FindHintInOtherGames(&found);
            if (hintTarget) {
                // An opener outside the picture gets the trigger arrows and no flight. One inside
                // gets its own arrow, and hintArrowShown then keeps the closing block from
                // starting a flight as well.
                if (!InVisibleSpan(WorldViewToScreen(hintTarget->GetPosition()))) {
                    AddSubGameTriggerArrow();
                    hintShowFlight = false;
                    RestartHintRecharge();
                } else if (found) {
                    hintArrowShown = true;
                    hintArrowLifetime = g_GameParams.life_time_hint_arrow;
                    g_hintInProgress = false;
                    if (const TStateHidingObjDesc* state = hintTarget->GetCurrentState())
                        AddHintArrow(state->arrow_hint_pos, state->arrow_hint_rot, true);
                    RestartHintRecharge();
                }
            }
            if (!hintTarget && g_hintExitArrowAllowed) {
                // Nothing left here: the arrow shows the way out of the mini-window.
                hintArrowShown = true;
                // The exit position comes from the record of the last window's game.
                // hintArrowShown is set even when there is no such record, so the closing block is
                // skipped either way.
                CBaseGame* last = GameOf(g_MiniGameWindows.lastWindowGame);
                if (last && last->record)
                    AddHintArrow(last->record->exit_pos, last->record->exit_pos_angle, true);
                RestartHintRecharge();
            }
        }
    }

    if (ownTarget) {
        // A target off the visible picture gets no flight: the arrows to the sub-game triggers show instead.
        qelVector first = WorldViewToScreen(ownTarget->GetPosition());
        qelVector last = first;
        if (const TStateHidingObjDesc* state = ownTarget->GetCurrentState(); state && state->sprite_ptr) {
            // The sprite's hot spot is taken off to get its top left corner. Position (100, 80),
            // hot spot (20, 10) and size 60 by 40 give corners (80, 70) and (140, 110). The target
            // counts as off the picture only if neither corner lies in it.
            first = first - qelVector(state->sprite_ptr->hotX, state->sprite_ptr->hotY);
            last = first + qelVector(state->sprite_ptr->width, state->sprite_ptr->height);
        }
        if (!InVisibleSpan(first) && !InVisibleSpan(last)) {
            AddSubGameTriggerArrow();
            hintShowFlight = false;
            hintInventoryText.clear();
            RestartHintRecharge();
        }
        // The flag may still be set from an earlier hint, and left so it would suppress the flight
        // to this target.
        hintArrowShown = false;
    }

    if (!hintArrowShown) {
        const qelVector start = HintStartPoint();
        auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget());
        // Flights to a point use the second particle, which is free here because the object
        // flights are in another branch. A tag of 0 leaves the value from the reset at the top.
        auto flyTo = [&](const qelVector& at, int tag) {
            if (!hintParticles[1])
                return;
            hintParticles[1]->SetFlight(at, &start);
            hintParticles[1]->SetPhase(1);
            if (tag)
                hintParticles[1]->SetTag(static_cast<uint8_t>(tag));
        };
        const TStateHidingObjDesc* targetState = hintTarget ? hintTarget->GetCurrentState() : nullptr;
        // The first matching branch wins. With hintShowFlight false, an off-picture target goes
        // past this one and may still lead to its item or to the crucible.
        if (hintTarget && hintShowFlight) {
            if (hintParticles[0]) {
                hintParticles[0]->HintObject(hintTarget, &start);
                hintParticles[0]->SetPhase(1);
            }
            if (hintSecondTarget && hintParticles[1]) {
                hintParticles[1]->HintObject(hintSecondTarget, &start);
                hintParticles[1]->SetPhase(1);
            }
        } else if (GetSpecialGameKind() == 2 && hintTarget) {
            // The inventory-driven game points at the item the target takes.
            const std::string cast = targetState ? hintTarget->GetStateInventoryCastObj() : std::string();
            if (inventory && !cast.empty()) {
                flyTo(inventory->GetElementCentre(cast), 1);
                OpenInventoryForHint();
            }
        } else if (!hintInventoryText.empty() && inventory) {
            const qelVector centre = inventory->GetElementCentre(hintInventoryText);
            flyTo(centre, 1);
            // The inventory is opened only for a centre without negative coordinates, whereas the
            // flight is started in either case.
            if (centre.x >= 0.0f && centre.y >= 0.0f)
                OpenInventoryForHint();
        } else if (crucibleHint) {
            if (CTiegel* crucible = CTiegel::GetInstance())
                flyTo(crucible->GetPosition(), 0);
        } else if (!hintTarget) {
            // Reached only with no target, no item to show and no crucible hint; the remaining
            // suggestion is to switch players.
            StartPlayerButtonHint();
        }
    }
    // Ends the span begun before FindHintTarget. The early return for the combination hint clears
    // the flag itself, and a new return in between would have to do the same.
    hintLookupRunning = false;
}
