// CStaticInventory: reserved places, the rebuild that keeps running effects, completion of full places,
// the drag rule and the fill of each place.
#include "gui/static_inventory.h"

#include "engine/qel_sprite.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/text.h"
#include "media/particle_manager.h"
#include "profiles/player_progress.h"
#include "schemas/game_params.h"
#include "schemas/scene_objects.h"

#include <map>

namespace {

// Runs an inventory strip in which an element's index is also its place number. A rebuild makes
// one empty element per reserved place, swaps the parts of full places for their complete object
// in the current item list, fills the elements from that list and hands running effects over to
// the new frames. The swap has to come before the filling, which reads the list it changed. The
// drag, fill and count methods start from an element's name and look up its list entry again on
// each call.
struct TSlotCompletion {
    int count = 0;
    std::set<std::string> names;
    std::string complete;
    int maxParts = 0;
};

} // namespace

bool CStaticInventory::Init() {
    CInventory::Init();
    // The count must be read first, as it is the loop bound in CreateReserveElements.
    reservedPlaces = gui::ToInt(GetProperty("reserve_elements"));
    CreateReserveElements();
    return true;
}

void CStaticInventory::Update(float dt) {
    UpdateInventory(dt);
}

void CStaticInventory::Render() {
    if (g_GameScreen.toolbarLocked)
        return;
    RenderInventory();
}

void CStaticInventory::ClearElements() {
    CMultiElement::ClearElements();
}

// The strip of the tools of a match-3 board: the running game's, or one played in the mini-window over it.
bool CStaticInventory::IsMatch3Game() {
    return GameScreen().IsMatch3Game() || GameScreen().IsWindowMatch3Game();
}

qelSprite* CStaticInventory::GetSlotBackSprite(int place) {
    // Without a current game there is no set of descriptions to search, so the place gets no
    // background.
    IGameScreenServices& services = GameScreen();
    if (!services.HasCurrentGame())
        return nullptr;
    const int kind = services.GetToolStripGameKind();
    // Kinds 1 and 2 search only the match-3 object names, and the first description for the place
    // decides. Other kinds search the location's objects and pass over those without a background
    // icon, so a later object of the same place can still supply one.
    if (kind == 1 || kind == 2) {
        for (const std::string& objectName : g_GameParams.match3_elements_objects_inventory)
            if (const THidingObjectDesc* desc = services.GetDescByType(objectName);
                desc && desc->inventory_slot == place)
                return gui::GetLocationSprite(desc->sprite_icon_back.c_str());
        return nullptr;
    }
    for (const THidingObjectDesc* desc : services.GetLocationObjectDescs())
        if (desc && !desc->sprite_icon_back.empty() && desc->inventory_slot == place)
            return gui::GetLocationSprite(desc->sprite_icon_back.c_str());
    return nullptr;
}

void CStaticInventory::CreateReserveElements() {
    // The old elements go first because push_back appends: the loop must start from an empty list
    // for index and place number to agree.
    ReleaseAllElements();
    for (int place = 0; place < reservedPlaces; ++place) {
        TMultiElementItem reserved;
        reserved.backSprite = GetSlotBackSprite(place);
        reserved.stack = false;
        elements.push_back(std::move(reserved));
    }
}

void CStaticInventory::RebuildItems() {
    // The copy is taken before CreateReserveElements replaces the elements, because the last loop
    // still needs the old effect ids, times and offsets.
    std::vector<TMultiElementItem> previous = elements;
    // The copies keep the frames' effects; hover sprites stay owned by the frames being released.
    for (TMultiElementItem& item : previous)
        for (TMultiElementFrame& frame : item.frames)
            frame.hover = nullptr;
    CreateReserveElements();
    // While an effect runs on some frame, completion is put off and the parts stay in the list. A
    // later rebuild that finds no running effect completes them.
    bool effectRunning = false;
    for (const TMultiElementItem& item : previous)
        for (const TMultiElementFrame& frame : item.frames)
            effectRunning = effectRunning || frame.effect != -1;
    if (previous.empty() || !effectRunning)
        CompleteSlots();

    IGameScreenServices& services = GameScreen();
    if (TInventoryItemList* list = GetCurrentInventoryList()) {
        // The loop walks a copy, so a change to the list while elements are added cannot
        // invalidate the iteration.
        const TInventoryItemList entries = *list;
        for (const TInventoryItem& entry : entries) {
            // The kind is compared only while a game is current; otherwise each entry that has a
            // description is added.
            if (services.HasCurrentGame() && entry.value_b != services.GetToolStripGameKind())
                continue;
            if (const THidingObjectDesc* desc = services.GetDescByType(entry.name))
                AddObjectItem(entry.name, entry.count, desc->inventory_slot, 0, false, -1);
        }
    }
    // Old and new frames are paired by place and frame index, not by name: an effect on frame 0 of
    // place 2 goes to frame 0 of the new place 2. Both bounds are checked because the rebuilt
    // strip may have fewer places or frames.
    for (size_t i = 0; i < previous.size() && i < elements.size(); ++i)
        for (size_t f = 0; f < previous[i].frames.size() && f < elements[i].frames.size(); ++f) {
            const TMultiElementFrame& old = previous[i].frames[f];
            if (old.effect == -1)
                continue;
            TMultiElementFrame& now = elements[i].frames[f];
            now.effect = old.effect;
            now.effectTime = old.effectTime;
            now.effectX = old.effectX;
            now.effectY = old.effectY;
        }
}

// Works in two passes, counting the parts of each place and then changing the list, because
// removing entries during the first loop would disturb its iteration.
void CStaticInventory::CompleteSlots() {
    TInventoryItemList* list = GetCurrentInventoryList();
    if (!list)
        return;
    IGameScreenServices& services = GameScreen();
    std::map<int, TSlotCompletion> places;
    for (const TInventoryItem& entry : *list) {
        const THidingObjectDesc* desc = services.GetDescByType(entry.name);
        if (!desc || desc->complete_inv_obj.empty())
            continue;
        // Only the first entry met for a place sets its complete object and part limit; later ones
        // just add to the count.
        auto [it, fresh] = places.try_emplace(desc->inventory_slot);
        TSlotCompletion& place = it->second;
        if (fresh) {
            place.complete = desc->complete_inv_obj;
            place.maxParts = desc->inventory_max_parts;
        }
        ++place.count;
        // The set keeps a name once, so two entries with the same name raise the count by two but
        // lead to a single removal call.
        place.names.insert(entry.name);
    }
    for (const auto& [slot, place] : places) {
        // With maxParts 3, two entries leave the place alone and three replace them with the
        // complete object. A limit of 0 is met by the first entry.
        if (place.count < place.maxParts)
            continue;
        for (const std::string& part : place.names)
            list->RemoveItemForced(part);
        list->AddItem(place.complete, -1, -1, 0, -1);
    }
}

void CStaticInventory::GetElementPosByName(qelVector* out, const std::string& elementName, bool) {
    const THidingObjectDesc* desc = GameScreen().GetDescByType(elementName);
    // A name without a description gets the index just past the last element.
    const int place = desc ? desc->inventory_slot : static_cast<int>(elements.size());
    GetElementPos(out, place, true);
}

bool CStaticInventory::CanDragElement(int index) {
    if (index < 0 || index >= static_cast<int>(elements.size()))
        return false;
    IGameScreenServices& services = GameScreen();
    const std::string& elementName = elements[static_cast<size_t>(index)].name;
    const THidingObjectDesc* desc = services.GetDescByType(elementName);
    // An element with no description, or below with no list entry, has no need to meet and may be
    // dragged.
    if (!desc)
        return true;
    if (!GetInventoryWidget())
        return false;
    TInventoryItemList* list = GetCurrentInventoryList();
    const TInventoryItem* entry = list ? FindNamedCounter(*list, elementName) : nullptr;
    if (!entry)
        return true;
    int need = desc->inventory_need_cnt;
    // The need passes through the same adjustment as in GetElementFillPercent, so the drag rule
    // and the shown fill start from the same figure.
    services.AdjustInventoryNeed(*desc, need);
    int count = 0;
    // Counts list entries whose description names this place, not the units held in each entry.
    for (const TInventoryItem& other : *list)
        if (const THidingObjectDesc* d = services.GetDescByType(other.name); d && d->inventory_slot == index)
            ++count;
    // With need 3, count 2 and reserve 0 the drag is refused; a non-zero reserve lifts that
    // condition. The entries at the place must also outnumber inventory_max_parts: with a limit of
    // 0 one entry is enough, with a limit of 3 two are not.
    if ((entry->count < need && entry->reserve == 0) || desc->inventory_max_parts >= count)
        return false;
    return true;
}

float CStaticInventory::GetElementFillPercent(int index) {
    if (index < 0 || index >= static_cast<int>(elements.size()))
        return 0.0f;
    IGameScreenServices& services = GameScreen();
    const std::string& elementName = elements[static_cast<size_t>(index)].name;
    const THidingObjectDesc* desc = services.GetDescByType(elementName);
    if (!desc)
        return 100.0f;
    if (!GetInventoryWidget())
        return 0.0f;
    int need = desc->inventory_need_cnt;
    services.AdjustInventoryNeed(*desc, need);
    TInventoryItemList* list = GetCurrentInventoryList();
    TInventoryItem* entry = list ? FindNamedCounter(*list, elementName) : nullptr;
    // An element without an entry (a combination can show one for a frame) is shown full.
    if (!entry)
        return 100.0f;
    // Asking for the fill changes the list here: the raised reserve is what RenderElementInfo
    // prints and what lets CanDragElement accept a short count.
    if (IsMatch3Game() && g_GuiFrame.cheatsOn)
        entry->reserve = 10000;
    // Count 1 of need 4 gives 25. The result is not capped, so 6 of 4 gives 150; a need of 0 skips
    // the division and counts as full.
    if (need != 0)
        return static_cast<float>(entry->count) / static_cast<float>(need) * 100.0f;
    entry->pos_y = 100.0f;
    entry->pos_x = 100.0f;
    return 100.0f;
}

// One text widget serves all the elements: it is given the text, moved and drawn for each call in
// turn.
void CStaticInventory::RenderElementInfo(int index, qelVector pos) {
    if (index < 0 || index >= static_cast<int>(elements.size()))
        return;
    CBaseGui* inventory = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "inventory");
    auto* text = inventory ? dynamic_cast<CText*>(inventory->FindChild("template_desc_text")) : nullptr;
    if (!text)
        return;
    TInventoryItemList* list = GetCurrentInventoryList();
    const TInventoryItem* entry =
        list ? FindNamedCounter(*list, elements[static_cast<size_t>(index)].name) : nullptr;
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"x%d", entry ? entry->reserve : 0);
    // SetText lays the lines out again and restarts a reveal, so it is called only when the number
    // differs.
    if (text->text != buffer)
        text->SetText(buffer);
    const auto& shifts = g_GameParams.inventory_xcount_elements_shift;
    // Places beyond the end of the configured shifts use a default vector.
    const qelVector shift =
        static_cast<size_t>(index) < shifts.size() ? shifts[static_cast<size_t>(index)] : qelVector();
    text->MoveTo(pos.x + shift.x, pos.y + shift.y);
    text->Render();
}

void CStaticInventory::RenderElementParticles() {
    for (size_t i = 0; i < elements.size(); ++i)
        for (TMultiElementFrame& frame : elements[i].frames) {
            if (!frame.normal || frame.effect == -1)
                continue;
            // The emitter's point is built from the widget position, the sprite's hot point, the
            // place's offset in the strip and the scroll, then the element's and the effect's own
            // offsets. It is set again on each draw so that the effect follows a scrolling strip.
            qelVector p = position + qelVector(frame.normal->hotX, frame.normal->hotY) +
                          StripOffset(static_cast<int>(i), scrollIndex) + scrollOffset;
            qelVector offset;
            GetElementOffset(static_cast<int>(i), &offset);
            p = p + offset + qelVector(frame.effectX, frame.effectY);
            g_particleManager.SetEmitterPosition(frame.effect, p, true);
            g_particleManager.RenderEmitter(frame.effect, nullptr, false);
        }
}
