// CFindObject: what an object's current state does when it takes effect (an item into the inventory and
// the state's lists of activated, iterated, accepted and taken-away objects), the result of a finished
// sub-game on its trigger objects and linked inventory items, and the profile's stored progress put back
// onto the objects of the scene.
#include "games/find_object.h"

#include "controller/hint_behavior_manager.h"
#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/game_screen.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "gui/xdialog.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_actions.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

std::string StateTypeOf(const CWorldObject* object) {
    const TObjectDesc* desc = object ? object->GetDesc() : nullptr;
    return desc ? desc->type : std::string();
}

TPlayerProgress* CurrentProgress() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    return profile ? &profile->progress : nullptr;
}

// The entry of a per-game map under the record's number, else (when the record returns to another game and
// this one has no entry, or an empty one) under that game's number; null when neither holds one.
template <class Map> typename Map::mapped_type* GameEntry(Map& map, const TGame& record) {
    auto it = map.find(record.n);
    if ((it == map.end() || it->second.empty()) && record.return_to_game_n != -1) {
        auto other = map.find(record.return_to_game_n);
        if (other != map.end())
            return &other->second;
    }
    return it == map.end() ? nullptr : &it->second;
}

// An integer read from the start of a text, 0 for text without one.
int TextInt(const std::string& text) {
    return std::atoi(text.c_str());
}

} // namespace

std::set<std::string> g_notepadObjectNotes;

void CFindObject::ApplyObjectState(CWorldObject* object) {
    if (!object)
        return;
    const TStateHidingObjDesc* state = object->GetCurrentState();
    const TObjectDesc* desc = object->GetDesc();
    if (!state || !desc)
        return;
    if (!state->inventory_add_obj.empty()) {
        // An automatic state hands its item over from where the object stands, a clicked one from the
        // pointer, centred on the item's icon.
        qelVector start = WorldViewToScreen(object->GetPosition());
        if (!state->auto_play) {
            g_GuiManager.Mouse().GetPointer(&start.x, &start.y);
            if (const TObjectDesc* added =
                    g_worldObjectManager.GetDescByType(state->inventory_add_obj.c_str())) {
                if (CBaseGui* pickUp = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "Get_Object");
                    pickUp && pickUp->visible)
                    pickUp->SetVisible(false);
                // The close-up takes the item over: it flies from there once the close-up closes.
                closeUpObject = nullptr;
                closeUpDesc = added;
                if (ShowObjectCloseUp(nullptr)) {
                    ApplyStateActivations(desc, object->CurrentStateIndex());
                    return;
                }
                closeUpDesc = nullptr;
                if (g_PlayState.locationResources && !added->sprite_icon.empty())
                    if (qelSprite* icon =
                            g_PlayState.locationResources->GetSprite(added->sprite_icon.c_str()))
                        start = start - qelVector(icon->width * 0.5f, icon->height * 0.5f);
            }
        }
        FlyObjectToInventory(state->inventory_add_obj, this, &start, 0, false, nullptr, 0, false, true);
    }
    ApplyStateActivations(desc, object->CurrentStateIndex());
}

void CFindObject::ApplyStateActivations(const THidingObjectDesc* desc, int stateIndex) {
    if (!desc || stateIndex < 0 || stateIndex >= static_cast<int>(desc->states.size()))
        return;
    const TStateHidingObjDesc& state = desc->states[static_cast<size_t>(stateIndex)];
    for (const TActivateObj& a : state.activated_objects)
        AddActivatedObject(a.game_n, a.type);
    for (const TActivateObj& a : state.iterated_objects)
        AddIteratedObject(a.game_n, a.type, a.special_iter);
    for (const TActivateObj& a : state.accepted_objects)
        AddAcceptedObject(a.game_n, a.type);
    // Every held piece of a taken-away item goes, however many there are.
    if (TInventoryItemList* items = GetCurrentInventoryList()) {
        bool removed = false;
        for (const TActivateObj& a : state.kill_inventory)
            if (FindNamedCounter(*items, a.type)) {
                items->RemoveItemForced(a.type);
                removed = true;
            }
        if (removed)
            if (auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget()))
                for (const TActivateObj& a : state.kill_inventory)
                    inventory->RemoveElement(a.type);
    }
    if (state.iterate_notebook != 0)
        if (TPlayerProgress* progress = CurrentProgress()) {
            std::vector<int>& pages = progress->notepad_pages[g_PlayState.currentPlayer];
            // An entry past the pages every game starts with is a new one the tutorial hears of.
            if (pages.size() >= g_GameParams.pages_notebook_first.size())
                g_TutorialNotes.firstNotebookEntry = true;
            pages.push_back(state.iterate_notebook - 1);
            WorldGame().NotepadPageAdded();
        }
    // A state that hides the item in hand keeps the inventory's items from being taken up until a state
    // without it takes effect.
    if (auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget()))
        inventory->draggableStrip = !state.hide_cursor_object;
}

void CFindObject::OnSubGameFinished(int gameN) {
    TPlayerProgress* progress = CurrentProgress();
    // The trigger objects of the sub-game: each moves on by exactly one state, however many entries name it.
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this)) {
        const std::string type = StateTypeOf(o);
        if (type.empty())
            continue;
        for (const TSubGameDesc& entry : subGames) {
            if (entry.clk_object != type || entry.game != gameN)
                continue;
            o->enabled = false;
            ApplyObjectState(o);
            o->SetState(o->state_index + 1);
            if (progress) {
                for (const TActivateObj& a : entry.activated_objects)
                    progress->activated_objects[a.game_n].insert(a.type);
                for (const TActivateObj& a : entry.iterate_objects) {
                    auto& counts = progress->iterated_objects[a.game_n];
                    auto it = counts.find(a.type);
                    if (it == counts.end())
                        counts[a.type] = {1, 0};
                    else
                        ++it->second.first;
                }
            }
            break;
        }
    }
    // Inventory items that open sub-games: an item whose state says so moves on to its next state, any
    // other is used up.
    TInventoryItemList* items = GetCurrentInventoryList();
    if (!items)
        return;
    auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget());
    for (const TSubLocation& sub : g_PlayState.currentLocation.Location)
        for (const TGame& game : sub.Games)
            for (const TSubGameDesc& entry : game.subgames) {
                if (!entry.inventory_link)
                    continue;
                TInventoryItem* item = FindNamedCounter(*items, entry.clk_object);
                if (!item)
                    continue;
                const TObjectDesc* desc = g_worldObjectManager.GetDescByType(entry.clk_object.c_str());
                const int state = item->value_a;
                if (desc && state >= 0 && state < static_cast<int>(desc->states.size()) &&
                    TextInt(desc->states[static_cast<size_t>(state)].mode_param) != 0) {
                    ++item->value_a;
                } else {
                    items->RemoveItemForced(entry.clk_object);
                    if (inventory)
                        inventory->RemoveElement(entry.clk_object);
                }
            }
}

void CFindObject::ApplyIteratedObjects() {
    TPlayerProgress* progress = CurrentProgress();
    if (!progress || !record)
        return;
    if (auto* counts = GameEntry(progress->iterated_objects, *record)) {
        for (const auto& [type, value] : *counts) {
            const int count = value.first;
            const int special = value.second;
            for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this)) {
                if (StateTypeOf(o) != type)
                    continue;
                // The state the counts lead to is reached through its activation, which plays the last
                // step (its movie, sound and events) and moves the object one state on.
                int target = -1;
                if (count > 1 && special == 0)
                    target = o->state_index + count - 1;
                else if (special > 0)
                    target = count + special - 1;
                if (target != -1)
                    o->SetState(std::max(target - 1, 0));
                o->ActivateState();
            }
        }
        counts->clear();
    }
    // Inventory counts handed over by a finished game.
    auto pending = progress->iterated_objects.find(-1);
    if (pending != progress->iterated_objects.end() && !pending->second.empty()) {
        if (TInventoryItemList* items = GetCurrentInventoryList())
            for (const auto& [name, value] : pending->second)
                if (TInventoryItem* item = FindNamedCounter(*items, name))
                    item->count += value.first;
        pending->second.clear();
    }
}

void CFindObject::ApplyCreatedItemStates() {
    TInventoryItemList* items = GetCurrentInventoryList();
    if (!items)
        return;
    for (TInventoryItem& item : *items) {
        // Items are held by their object's type, else by its name.
        const THidingObjectDesc* desc = g_worldObjectManager.GetDescByType(item.name.c_str());
        if (!desc)
            desc = g_worldObjectManager.GetDesc(item.name.c_str());
        if (!desc || item.value_a < 0 || item.value_a >= static_cast<int>(desc->states.size()) ||
            FindObjectActionIndex(desc->states[static_cast<size_t>(item.value_a)].mode) !=
                kActionCombineObjOnCreate)
            continue;
        const int stateIndex = item.value_a++;
        ApplyStateActivations(desc, stateIndex);
        return;
    }
}

void CFindObject::ApplyActivatedObjects() {
    TPlayerProgress* progress = CurrentProgress();
    if (!progress || !record)
        return;
    std::set<std::string>* types = GameEntry(progress->activated_objects, *record);
    if (!types || types->empty())
        return;
    bool any = false;
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this))
        if (types->count(StateTypeOf(o))) {
            o->enabled = true;
            any = true;
        }
    if (any)
        RefreshWorldObjects();
    types->clear();
}

void CFindObject::ApplyAcceptedObjects() {
    TPlayerProgress* progress = CurrentProgress();
    if (!progress || !record)
        return;
    std::set<std::string>* types = GameEntry(progress->accepted_objects, *record);
    if (!types || types->empty())
        return;
    std::vector<CWorldObject*> accepted;
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this))
        if (types->count(StateTypeOf(o)))
            accepted.push_back(o);
    types->clear();
    for (CWorldObject* o : accepted)
        g_worldObjectManager.RemoveObject(o, false);
}
