// CRevertXO: the objects handed to the inventory at the start, the object offered for the first item and
// the end one second after the inventory emptied.
#include "minigames/inventory_return_game.h"

#include "controller/play_state.h"
#include "games/trace_sink.h"
#include "gui/game_screen.h"
#include "gui/multi_element.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "world/world_object.h"

#include <vector>

namespace {

// The special game kind of the items this game hands out.
constexpr int kReturnedItemKind = 2;

} // namespace

bool CRevertXO::Init() {
    CFindObject::Init();
    return true;
}

void CRevertXO::BuildSearchList() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    TInventoryItemList& items = profile->progress.GetInventoryState(g_PlayState.currentPlayer).items;
    for (const auto& list : findLists)
        for (const TFindEntry& entry : list)
            items.AddItem(entry.first, -1, -1, kReturnedItemKind, GetGameNumber());
    // The strip shows the player's list: it is built again with the items just handed out.
    if (auto* strip = dynamic_cast<CMultiElement*>(GetInventoryWidget()))
        strip->RebuildItems();
}

std::string CRevertXO::FirstInventoryItem(bool* inventoryKnown) {
    if (auto* strip = dynamic_cast<CMultiElement*>(GetInventoryWidget())) {
        *inventoryKnown = true;
        return strip->GetElementCount() > 0 ? strip->GetElementName(0) : std::string();
    }
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    *inventoryKnown = profile != nullptr;
    if (!profile)
        return std::string();
    const TInventoryItemList& items = profile->progress.GetInventoryState(g_PlayState.currentPlayer).items;
    return items.empty() ? std::string() : items.front().name;
}

bool CRevertXO::HoldsHandedOutItem() const {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return false;
    const int game = GetGameNumber();
    for (const TInventoryItem& item : profile->progress.GetInventoryState(g_PlayState.currentPlayer).items)
        if (item.value_b == kReturnedItemKind && item.link == game)
            return true;
    return false;
}

CWorldObject* CRevertXO::ClickObject() {
    bool known = false;
    const std::string name = FirstInventoryItem(&known);
    if (name.empty())
        return nullptr;
    std::vector<CWorldObject*> active;
    CollectActiveObjects(active);
    for (CWorldObject* o : active)
        if (o->CanCastInventoryObject(name))
            return o;
    return nullptr;
}

CWorldObject* CRevertXO::FindHintTarget(CWorldObject** second, int gameN) {
    if (CWorldObject* next = ClickObject()) {
        if (second)
            *second = nullptr;
        return next;
    }
    return CFindObject::FindHintTarget(second, gameN);
}

void CRevertXO::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CFindObject::Update(dt);
    // The hidden-object rules cannot end this game: only the emptied inventory does.
    completed = false;
    finished = false;
    if (endState == 0) {
        bool known = false;
        if (FirstInventoryItem(&known).empty() && known) {
            if (HoldsHandedOutItem()) {
                // The strip shows nothing although the player still holds an item of this game (as after a
                // Continue, when nothing has filled the strip yet): it is built again from the player's list
                // and the game plays on.
                if (auto* strip = dynamic_cast<CMultiElement*>(GetInventoryWidget()))
                    strip->RebuildItems();
            } else {
                endState = 9;
                emptySince = MiniGameClockMs();
            }
        }
    }
    if (endState == 9 && MiniGameClockMs() - emptySince > 1000u) {
        completed = true;
        finished = true;
    }
}

// The run trace's line: the end state, the player's items and whether the game is done.
void CRevertXO::DescribeProgress(ITraceSink& sink) const {
    std::string text = "end " + std::to_string(endState) + " items";
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        for (const TInventoryItem& item :
             profile->progress.GetInventoryState(g_PlayState.currentPlayer).items)
            text += " " + item.name + ":" + std::to_string(item.count);
    // Whether it is completed only reads the game; the game interface declares it without const.
    text += const_cast<CRevertXO*>(this)->IsCompleted() ? " done" : "";
    sink.Progress("return", text);
}
