// What a game does with the inventory: the flight of a picked-up object into its slot of the inventory
// strip and its arrival there, the slot a type's description asks for, the emotion range in which an
// object takes part, and whether the whole location is done.
#include "games/base_game.h"

#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "games/game_adapter.h"
#include "games/sub_location_conditions.h"
#include "gui/base_gui.h"
#include "gui/game_screen.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/multi_element.h"
#include "gui/toolbar_panel.h"
#include "media/sprite_effect.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <algorithm>

int g_flightsInProgress = 0;
std::string g_lastPutType;

TFlyingObject::TFlyingObject() = default;
TFlyingObject::~TFlyingObject() = default;

bool TFlyingObject::HasArrived() const {
    return !effect || effect->IsFinished();
}

int CBaseGame::GetInventorySlotOfType(const std::string& type) {
    const TObjectDesc* desc = g_worldObjectManager.GetDescByType(type.c_str());
    return desc ? desc->inventory_slot : -1;
}

bool IsObjectInEmotionRange(CWorldObject* object) {
    const TObjectDesc* desc = object ? object->GetDesc() : nullptr;
    if (!desc)
        return false;
    // Without a profile the player's emotion stands at its starting value.
    int emotion = 70;
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        emotion = profile->progress.GetInventoryState(g_PlayState.currentPlayer).stage_value;
    return desc->min_emotion <= emotion && emotion <= desc->max_emotion;
}

namespace {

CInventory* InventoryWidget() {
    return dynamic_cast<CInventory*>(GetInventoryWidget());
}

// A match-3 board played in the mini-window over the scene: the game of the open window, a match-3 game.
bool IsWindowMatch3(CBaseGame* game) {
    return game && g_MiniGameWindows.lastWindowGame && GameOf(g_MiniGameWindows.lastWindowGame) == game &&
           game->IsMatch3Game();
}

// The match-3 board's own tool strip on the play screen.
CInventory* ToolStripWidget() {
    return dynamic_cast<CInventory*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "inventory"));
}

// Where what a game picks up lands: the inventory of the play screen, except for a match-3 board played in
// a mini-window, whose tools go to its own strip as they do on a board played as the scene.
CInventory* PickUpInventory(CBaseGame* game) {
    return IsWindowMatch3(game) ? ToolStripWidget() : InventoryWidget();
}

// The sprite that flies, from the location's resources (the scene object's own pictures go with it): the
// description's icon, or with the state flag the first sprite of the given state (the last one past the
// end), or the description's own sprite when those are missing.
qelSprite* FlightSprite(const TObjectDesc& desc, int stateIndex, bool useStateSprite) {
    auto named = [](const std::string& name) {
        return name.empty() ? nullptr : g_worldObjectManager.GetLocationSprite(name.c_str());
    };
    qelSprite* sprite = named(desc.sprite_icon);
    if (useStateSprite && stateIndex >= 0 && !desc.states.empty()) {
        const size_t i = std::min(static_cast<size_t>(stateIndex), desc.states.size() - 1);
        if (qelSprite* state = named(desc.states[i].sprite))
            sprite = state;
    }
    if (!sprite)
        sprite = named(desc.sprite);
    return sprite;
}

// The screen point of the centre of slot i of the strip.
qelVector SlotCentre(CInventory& inventory, int index) {
    qelVector slot;
    inventory.GetElementPos(&slot, index, false);
    const qelVector origin = inventory.GetScreenPos(true) - inventory.position;
    qelVector segment;
    inventory.GetSegmentSize(&segment);
    return slot + origin + qelVector(segment.x * 0.5f, segment.y * 0.5f);
}

// The icon the strip shows for a type (its description's "sprite_icon"), or none.
const qelSprite* StripIcon(const std::string& type) {
    const TObjectDesc* desc = g_worldObjectManager.GetDescByType(type.c_str());
    if (!desc || desc->sprite_icon.empty())
        return nullptr;
    return g_worldObjectManager.GetLocationSprite(desc->sprite_icon.c_str());
}

// Where a flight into slot i lands its picture's middle: on the middle of the icon the strip then shows
// there (drawn unscaled with its hot spot on the slot's corner), so that the grown picture fading out at
// the end of the flight and the icon fading in share their middle and no second copy shows beside the
// icon; on the slot's middle when there is no icon to show.
qelVector LandingMiddle(CInventory& inventory, int index, const qelSprite* icon) {
    if (!icon)
        return SlotCentre(inventory, index);
    qelVector corner;
    inventory.GetElementPos(&corner, index, false);
    corner = corner + inventory.GetScreenPos(true) - inventory.position;
    return corner + qelVector(icon->width * 0.5f - icon->hotX, icon->height * 0.5f - icon->hotY);
}

// The player's item list counts a picked-up item from the start of its flight: a new entry for a type it
// lacks (answers true), else one more in the second counter (for a given sprite with the second-counter
// flag) or the first. A closed inventory starts opening for the object.
bool CountPickedItem(const std::string& type, CBaseGame* game, bool spriteGiven, bool secondCounter,
                     bool countFlag) {
    bool newItem = false;
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        TInventoryItemList& items = profile->progress.GetInventoryState(g_PlayState.currentPlayer).items;
        if (TInventoryItem* item = FindNamedCounter(items, type)) {
            if (countFlag)
                ++(spriteGiven && secondCounter ? item->pending : item->count);
        } else {
            const int kind = game ? game->GetSpecialGameKind() : 0;
            items.AddItem(type, -1, -1, kind, -1);
            newItem = true;
        }
    }
    CInventory* inventory = PickUpInventory(game);
    if (inventory && inventory->openState == INVENTORY_CLOSED)
        inventory->SetOpenState(INVENTORY_OPENING_FOR_OBJECT);
    return newItem;
}

TObjectDesc* InventoryDescOfName(const std::string& name) {
    if (name.empty())
        return nullptr;
    TObjectDesc* desc = g_worldObjectManager.GetDescByType(name.c_str());
    return desc ? desc : g_worldObjectManager.GetDesc(name.c_str());
}

// A scale-and-fade toward a panel of the play screen, with the arguments the palette and the notepad
// share.
std::unique_ptr<CScaleFadeEffect> MakeScaleFade(qelSprite* sprite, float scale, float scaleSpeed,
                                                const std::string& particle, CBaseGame* game,
                                                const qelVector& target) {
    return std::make_unique<CScaleFadeEffect>(sprite, scale, scaleSpeed, 500.0f, particle.c_str(), game,
                                              &target, 10.0f, 255.0f, 0.0f, 0.0f, true, 50.0f, 1.35f, true);
}

} // namespace

void FlyObjectToInventory(const std::string& name, CBaseGame* game, const qelVector* start, int stateIndex,
                          bool useStateSprite, qelSprite* sprite, int /*unused*/, bool secondCounter,
                          bool countFlag) {
    TObjectDesc* desc = InventoryDescOfName(name);
    if (!desc)
        return;
    const std::string type = desc->type;
    const bool newItem = CountPickedItem(type, game, sprite != nullptr, secondCounter, countFlag);
    CInventory* inventory = PickUpInventory(game);
    qelSprite* flying = sprite ? sprite : FlightSprite(*desc, stateIndex, useStateSprite);
    if (!flying)
        return;

    auto flight = std::make_unique<TFlyingObject>();
    flight->intoToolStrip = IsWindowMatch3(game);
    qelVector target;
    if (inventory) {
        const int visible = inventory->GetMaxVisible();
        const int first = inventory->GetScrollIndex();
        int index = inventory->FindElementIndex(type);
        if (index == -1) {
            if (inventory->GetElementCount() < visible) {
                index = inventory->GetElementCount();
                inventory->AddExtraName(type, index);
            } else {
                index = first + visible;
                flight->offScreen = true;
            }
        } else if (index - first >= visible || index - first < 0) {
            index = first + visible;
            flight->offScreen = true;
        }
        flight->index = index;
        // The flight moves the sprite's anchor: its hot spot, or its top left corner when it has none. The
        // anchor aims half the sprite's size back from the middle it should land on (plus the hot spot), so
        // the picture's middle lands there whatever its anchor.
        target = LandingMiddle(*inventory, index, flight->offScreen ? nullptr : StripIcon(type)) +
                 qelVector(flying->hotX - flying->width * 0.5f, flying->hotY - flying->height * 0.5f);
    }
    const std::string particle = desc->accept_particle.empty() ? "get_object" : desc->accept_particle;
    const qelVector from = start ? *start : qelVector();
    auto effect = std::make_unique<CSpriteEffectCurveFly>(flying, from, target, 100.0f, particle.c_str());
    effect->SetSlot(flight->index, flight->offScreen);
    // Before the player has met the inventory, the first item is re-aimed at the button that opens it.
    if (game && g_GameParams.first_inventory_kill)
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile();
            profile && !profile->settings.inventory_introduced && !profile->progress.toolbar_hint_shown)
            if (CBaseGui* button = GetToolbarInventoryBtn2())
                effect->SetTarget(WorldScreenToView(
                    button->GetScreenPos(true) +
                    qelVector(static_cast<float>(button->rect.width / 2) - flying->width * 0.5f,
                              static_cast<float>(button->rect.height / 2))));
    flight->intoInventory = countFlag;
    if (start) {
        flight->start = *start;
        flight->newItem = newItem;
        flight->type = type;
        // The flight shows the icon of its type at the slot once it has arrived.
        effect->name = type;
    }
    flight->effect = std::move(effect);
    if (game) {
        // A flight started by the game of a mini-window belongs to the host game under it.
        CBaseGame* owner = game;
        if (g_MiniGameWindows.windowGame && GameOf(g_MiniGameWindows.windowGame) == game)
            if (CBaseGame* host = GameOf(g_PlayState.currentGame))
                owner = host;
        ++g_flightsInProgress;
        owner->flyingObjects.push_back(std::move(flight));
    }
    // The scene's toolbar shows its own inventory for the object; a tool for a windowed board's strip
    // leaves it as it is.
    if (CToolbarPanel* panel = GetToolbarPanel(); panel && !IsWindowMatch3(game))
        panel->ResetForLocation();
}

void FlyObjectToPalette(const std::string& name, CBaseGame* game, const qelVector* start, int stateIndex,
                        bool useStateSprite, qelSprite* spriteOverride, float scale, bool secondCounter,
                        bool countFlag, bool showSprite) {
    TObjectDesc* desc = InventoryDescOfName(name);
    if (!desc)
        return;
    const std::string type = desc->type;
    const bool newItem = CountPickedItem(type, game, spriteOverride != nullptr, secondCounter, countFlag);
    if (newItem && spriteOverride && secondCounter && countFlag)
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            if (TInventoryItem* item = FindNamedCounter(
                    profile->progress.GetInventoryState(g_PlayState.currentPlayer).items, type))
                item->pending = 1;
    qelSprite* sprite = spriteOverride ? spriteOverride : FlightSprite(*desc, stateIndex, useStateSprite);
    if (!sprite)
        return;
    qelVector target;
    if (CBaseGui* palette = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "main_palette")) {
        target = palette->GetScreenPos(true);
        if (auto* strip = dynamic_cast<CMultiElement*>(palette)) {
            qelVector offset;
            strip->GetElementOffset(0, &offset);
            target = target + offset;
        }
    }
    if (qelSprite* icon = desc->sprite_icon.empty()
                              ? nullptr
                              : g_worldObjectManager.GetLocationSprite(desc->sprite_icon.c_str()))
        target = target + qelVector(icon->width * 0.5f, icon->height * 0.5f);
    const std::string particle = desc->accept_particle.empty() ? "find_object" : desc->accept_particle;
    auto effect = MakeScaleFade(showSprite ? sprite : nullptr, scale > 0.0f ? scale : 1.4f, 350.5f, particle,
                                game, target);
    auto flight = std::make_unique<TFlyingObject>();
    if (start) {
        effect->position = *start;
        flight->start = *start;
        flight->newItem = newItem;
        flight->type = type;
    }
    flight->intoInventory = countFlag;
    flight->effect = std::move(effect);
    if (game)
        game->flyingObjects.push_back(std::move(flight));
}

void FlyNoteToNotepad(CBaseGui* target, CWorldObject* object, CBaseGame* /*game*/, float scale) {
    const TObjectDesc* desc = object ? object->GetDesc() : nullptr;
    if (!target || !desc)
        return;
    auto named = [](const std::string& n) {
        return n.empty() ? nullptr : g_worldObjectManager.GetLocationSprite(n.c_str());
    };
    qelSprite* sprite = named(desc->sprite);
    if (!sprite)
        if (const TStateHidingObjDesc* state = object->GetCurrentState())
            sprite = named(state->sprite);
    if (!sprite)
        sprite = named(desc->sprite_icon);
    if (!sprite)
        return;
    qelVector point = target->position + qelVector(static_cast<float>(target->rect.width / 2),
                                                   static_cast<float>(target->rect.height / 2));
    if (CBaseGui* toolbar = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "toolbar_panel"))
        point = point + toolbar->position;
    const std::string particle = desc->accept_particle.empty() ? "get_note" : desc->accept_particle;
    CBaseGame* owner = GameOf(g_PlayState.currentGame);
    auto effect = MakeScaleFade(sprite, scale > 0.0f ? scale : 1.4f, 350.0f, particle, owner, point);
    auto flight = std::make_unique<TFlyingObject>();
    effect->position = object->GetPosition();
    flight->start = object->GetPosition();
    flight->type = desc->type;
    flight->intoInventory = true;
    flight->effect = std::move(effect);
    if (owner)
        owner->flyingObjects.push_back(std::move(flight));
}

bool CBaseGame::PutIntoInventory(TFlyingObject* flight) {
    CInventory* inventory = flight && flight->intoToolStrip ? ToolStripWidget() : InventoryWidget();
    if (!inventory || !flight)
        return false;
    int pending = 0;
    for (const auto& other : flyingObjects)
        if (other.get() != flight && other->type == flight->type)
            ++pending;
    if (flight->intoInventory) {
        if (flight->newItem) {
            const int slot = g_GameParams.inventory_type == 2 ? GetInventorySlotOfType(flight->type) : -1;
            inventory->AddObjectItem(flight->type, pending, slot, 0, false, GetGameNumber());
            g_lastPutType = flight->type;
        } else {
            inventory->RefreshItemByName(flight->type, pending, 0, false);
        }
    }
    g_flightsInProgress = std::max(0, g_flightsInProgress - 1);
    auto it = std::find_if(flyingObjects.begin(), flyingObjects.end(),
                           [flight](const std::unique_ptr<TFlyingObject>& f) { return f.get() == flight; });
    if (it != flyingObjects.end())
        flyingObjects.erase(it);
    if (flyingObjects.empty())
        inventory->RebuildItems();
    g_GuiEventRegistry.Fire(1, 3, this);
    return true;
}

void CBaseGame::LandAllFlights() {
    while (!flyingObjects.empty())
        if (!PutIntoInventory(flyingObjects.back().get()))
            break;
}

void CBaseGame::DeleteListWidgets() {
    while (!flyingObjects.empty())
        flyingObjects.pop_back();
}

// What is attached to the pointer; the base game carries nothing. Its flying objects are drawn apart, over
// the toolbar (RenderFlights).
void CBaseGame::RenderAttachedSprites() {}

void CBaseGame::RenderFlights() {
    for (const auto& flight : flyingObjects)
        if (flight->effect)
            flight->effect->Render(0.0f, 0.0f, 0.0f, nullptr, 1.0f, 255.0f);
}

bool CBaseGame::IsLocationCompleted() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return false;
    size_t count = 0;
    bool allDone = true;
    for (const auto& [n, state] : profile->progress.sub_location_states) {
        if (n >= 1000)
            continue;
        ++count;
        if (!IsSubLocationCompleted(n, state))
            allDone = false;
    }
    if (count < g_PlayState.currentLocation.Location.size())
        return false;
    return allDone;
}
