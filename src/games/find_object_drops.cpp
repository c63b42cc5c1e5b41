// CFindObject: drops on the scene. A scene object taken up by a click is put down by the next one, on
// the object its state names ("ActiveDrag") or on its combination partner; an item taken out of the
// inventory is used on the object whose state accepts it, or marks a wrong use. Also the inventory's own
// combination of two elements let go one on the other and the drawing of a dragged scene object.
#include "games/find_object.h"

#include "controller/hint_behavior_manager.h"
#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/multi_element.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "media/sound_manager.h"
#include "profiles/player_progress.h"
#include "schemas/game_params.h"
#include "support/motion.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/sprite_overlap.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <algorithm>
#include <string>
#include <vector>

std::string g_inventoryObjectInHand;

namespace {

// The overlap tests of drops: an item or a dragged picture counts as soon as the two pictures' rectangles
// meet (both need their click masks); a combination needs opaque pixels of both (alpha above 0.2).
constexpr bool kDropRectanglesMeet = true;
constexpr float kCombiAlphaThreshold = 0.2f;
// The scenario action that takes an object up to be put down on the object its state names.
constexpr int kActiveDragAction = 3;

// The active flag of a scene object (its conversation and hint answer only while it is set).
void SetObjectActive(CWorldObject* object) {
    object->enabled = true;
}

CMultiElement* InventoryStrip() {
    return dynamic_cast<CMultiElement*>(GetInventoryWidget());
}

// The description of an inventory item: items are held by their object's type, else by its name.
const THidingObjectDesc* DescOfItem(const std::string& name) {
    if (const THidingObjectDesc* desc = g_worldObjectManager.GetDescByType(name.c_str()))
        return desc;
    return g_worldObjectManager.GetDesc(name.c_str());
}

// The sprite a dragged scene object shows: its "drag_spt" from the location's pictures, else its own.
qelSprite* DragSpriteOf(const CWorldObject* object) {
    const std::string name = object->GetDragSpriteName();
    qelSprite* sprite = name.empty() ? nullptr : g_worldObjectManager.GetLocationSprite(name.c_str());
    return sprite ? sprite : object->GetSprite();
}

qelVector MouseInView(float x, float y) {
    return WorldScreenToView(qelVector(x, y));
}

// The inventory strip lets go of its item: it flies back to its place.
void SendInventoryItemHome(CMultiElement* strip) {
    if (!strip || strip->dragState != DRAG_DRAGGING)
        return;
    strip->EndDrag(true);
    strip->returnRequested = true;
}

} // namespace

bool CFindObject::UpdateDrops(float x, float y, bool down, CWorldObject* candidate) {
    // Only a click of the room's own puts a carried object down or takes one up.
    const bool newClick = down && !buttonWasDown && FrameInput().click.ForScene();

    // An item out of the inventory: while the button is held or was down the scene takes no click; the
    // release puts it down.
    CMultiElement* strip = InventoryStrip();
    if (strip && strip->dragState == DRAG_DRAGGING && (down || buttonWasDown)) {
        if (!down && buttonWasDown && !g_inventoryObjectInHand.empty())
            DropInventoryObject(x, y);
        return true;
    }
    if (!g_inventoryObjectInHand.empty() && !down && buttonWasDown)
        g_inventoryObjectInHand.clear();

    if (draggedObject && dragReturning)
        return true;
    if (draggedObject) {
        if (!newClick)
            return false;
        if (draggedObject->GetStateAction() == kActiveDragAction)
            DropActiveDragObject(x, y);
        else
            DropCombiObject(x, y);
        return true;
    }

    // A click on an object that combines with another takes it up; the next click puts it down.
    if (newClick && candidate && candidate->combi_mutex > 0 && g_inventoryObjectInHand.empty() &&
        !IsMouseOverHud()) {
        draggedObject = candidate;
        dragOffset = qelVector(x, y) - candidate->GetPosition();
        dragPosition = qelVector(x, y);
        candidate->SetVisible(false);
        dragReturning = false;
        return true;
    }
    return false;
}

void CFindObject::DropActiveDragObject(float x, float y) {
    CWorldObject* dragged = draggedObject;
    std::vector<CWorldObject*> targets;
    g_worldObjectManager.CollectObjectsByType(dragged->GetStateModeParam(), targets, nullptr);
    if (targets.empty())
        return;
    FrameInput().click.Take(EClickOwner::Scene);
    CWorldObject* target = targets.front();
    const qelVector at = qelVector(x, y) - dragOffset;
    qelSprite* sprite = g_worldObjectManager.GetLocationSprite(dragged->GetDragSpriteName().c_str());
    const qelVector place = target->GetPosition();
    if (!TestSpritesOverlap(sprite, at.x, at.y, target->GetSprite(), place.x, place.y, kDropRectanglesMeet))
        return;
    if (const TObjectDesc* desc = dragged->GetDesc())
        NoteTakenObjectName(desc->type);
    ApplyObjectState(target);
    ApplyObjectState(dragged);
    target->ActivateState();
    SetObjectActive(target);
    dragged->SetPosition(at.x, at.y);
    dragged->ActivateState();
    draggedObject = nullptr;
    FrameInput().click.Take(EClickOwner::Scene);
}

CWorldObject* CFindObject::FindCombiDropTarget(float x, float y) {
    CWorldObject* dragged = draggedObject;
    if (!dragged)
        return nullptr;
    qelSprite* mask = dragged->GetMaskSprite();
    if (!mask)
        return nullptr;
    // The dragged picture is centred on the pointer, as it is drawn.
    const qelVector at = MouseInView(x, y) - qelVector(mask->width / 2.0f, mask->height / 2.0f);
    CWorldObject* self = nullptr;
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this)) {
        if (o->combi_mutex <= 0 || (!o->IsVisible() && o != dragged))
            continue;
        const qelVector place = o->GetPosition();
        if (!TestSpritesOverlapPixels(mask, at.x, at.y, o->GetMaskSprite(), place.x, place.y,
                                      kCombiAlphaThreshold))
            continue;
        if (o != dragged)
            return o;
        self = o;
    }
    // Put back where it was taken: the drag ends there.
    return self;
}

void CFindObject::DropCombiObject(float x, float y) {
    CWorldObject* dragged = draggedObject;
    CWorldObject* target = FindCombiDropTarget(x, y);
    if (!target || !g_inventoryObjectInHand.empty() || !IsObjectInEmotionRange(target))
        return;
    if (target->combi_mutex != dragged->combi_mutex)
        return;
    if (target != dragged) {
        CWorldObject* result = g_worldObjectManager.FindObjectByReceiverMutex(dragged->combi_mutex);
        const TObjectDesc* resultDesc = result ? result->GetDesc() : nullptr;
        if (result)
            result->SetPosition(target->GetPosition().x, target->GetPosition().y);
        if (resultDesc && IsInVisibleSearchList(resultDesc)) {
            wrongClickMarksOff = false;
            g_PlayState.closeUpClick = false;
            g_worldObjectManager.DeleteObject(target);
            CWorldObject* gone = dragged;
            g_worldObjectManager.DeleteObject(gone);
            dragged = nullptr;
            NoteUseTargetName(resultDesc->type);
            combinedFind = true;
            ApplyObjectState(result);
            const qelVector from = WorldViewToScreen(result->GetPosition());
            FlyObjectToInventory(resultDesc->type, this, &from, result->state_index, true, nullptr, 0, false,
                                 true);
            g_SoundManager.PlaySound("to_inventory_obj", false);
            g_worldObjectManager.QueueDelete(result);
            CountFoundType(resultDesc->type);
        }
    }
    if (dragged)
        dragged->SetVisible(true);
    draggedObject = nullptr;
    dragReturning = false;
}

CWorldObject* CFindObject::FindInventoryDropTarget(const std::string& name) {
    CMultiElement* strip = InventoryStrip();
    qelSprite* sprite = strip ? strip->GetSelectedSprite() : nullptr;
    if (!sprite)
        return nullptr;
    const qelVector screen = strip->GetDragPos();
    const qelVector at = WorldScreenToView(screen);
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this)) {
        if (!o->IsVisible() || !o->CanCastInventoryObject(name))
            continue;
        const qelVector place = o->GetPosition();
        if (TestSpritesOverlap(sprite, at.x, at.y, o->GetMaskSprite(), place.x, place.y, kDropRectanglesMeet))
            return o;
    }
    return nullptr;
}

void CFindObject::DropInventoryObject(float x, float y) {
    const std::string name = g_inventoryObjectInHand;
    CWorldObject* target = FindInventoryDropTarget(name);
    const bool overHud = IsMouseOverHud();
    if (!overHud && target && IsObjectInEmotionRange(target) && target->CanCastInventoryObject(name))
        UseInventoryObject(target, name, x, y);
    else
        MissInventoryDrop(x, y, target);
    g_inventoryObjectInHand.clear();
}

void CFindObject::UseInventoryObject(CWorldObject* target, const std::string& name, float x, float y) {
    CMultiElement* strip = InventoryStrip();
    const TObjectDesc* targetDesc = target->GetDesc();
    const TStateHidingObjDesc* targetState = target->GetCurrentState();
    if (targetDesc)
        NoteUseTargetName(targetDesc->type);
    if (!targetState || targetState->sound_fx.empty())
        g_SoundManager.PlaySound("use_inv_obj", false);

    TInventoryItemList* list = GetCurrentInventoryList();
    TInventoryItem* item = list ? FindNamedCounter(*list, name) : nullptr;
    const TObjectDesc* itemDesc = g_worldObjectManager.GetDescByType(name.c_str());
    int uses = 0;
    if (item)
        uses = ++item->value_c;
    ReleaseItemIfUnneeded(target, name);
    if (list && itemDesc)
        for (const std::string& part : itemDesc->parts_names)
            list->RemoveItemForced(part);

    // An item is used up once it has served as many uses as its parts ask for and no reserve is left,
    // when it was made of parts, or when it has reached its own number of uses.
    bool usedUp = false;
    item = list ? FindNamedCounter(*list, name) : nullptr;
    if (item) {
        const int parts = itemDesc ? itemDesc->inventory_max_parts : 0;
        if (uses >= parts && --item->reserve < 1)
            usedUp = true;
        if (itemDesc && (!itemDesc->parts_names.empty() ||
                         (itemDesc->inventory_use_cnt > 0 && uses >= itemDesc->inventory_use_cnt)))
            usedUp = true;
        if (!usedUp && item->reserve < 0)
            item->reserve = 0;
    }
    if (usedUp) {
        if (strip) {
            strip->EndDrag(true);
            strip->selectedIndex = -1;
            strip->dragState = DRAG_IDLE;
        }
        g_GuiEventRegistry.Fire(GUI_CHANNEL_GAME, 4, this);
        g_GuiEventRegistry.Fire(GUI_CHANNEL_GAME, 5, this);
        list->RemoveItemForced(name);
        if (strip)
            strip->RemoveElement(name);
        if (IsHiddenObjectScene() && list->empty())
            if (CToolbarPanel* toolbar = GetToolbarPanel())
                toolbar->SwitchToObjectList();
    } else {
        SendInventoryItemHome(strip);
    }

    ApplyObjectState(target);
    if (target->IsStateActiveObj()) {
        SetObjectActive(target);
    } else if (target->IsStateIterateObj()) {
        target->ActivateState();
    } else {
        // The use counts as a click on the object: the find step takes it.
        TakeFoundObject(target, false, false, false);
    }

    if (!usedUp) {
        bool anyAccepts = false;
        for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this))
            anyAccepts = anyAccepts || o->CanCastInventoryObject(name);
        if (!anyAccepts) {
            SendInventoryItemHome(strip);
            AddWrongClickMark(qelVector(x, y), false);
            g_SoundManager.PlaySound("wrong_use_inv_obj", false);
        }
    }
    ApplyIteratedObjects();
}

std::string CFindObject::FindFalseDropText(CWorldObject* target) {
    if (target)
        if (std::string text = target->GetStateFalseInventoryClickDialog(); !text.empty())
            return text;
    CMultiElement* strip = InventoryStrip();
    qelSprite* sprite = strip && strip->dragState == DRAG_DRAGGING ? strip->GetSelectedSprite() : nullptr;
    if (!sprite)
        return std::string();
    const qelVector at = WorldScreenToView(strip->GetDragPos());
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this)) {
        if (!o->GetCurrentState())
            continue;
        std::string text = o->GetStateFalseInventoryClickDialog();
        const qelVector place = o->GetPosition();
        if (!text.empty() &&
            TestSpritesOverlapPixels(sprite, at.x, at.y, o->GetMaskSprite(), place.x, place.y, 0.2f))
            return text;
    }
    return std::string();
}

void CFindObject::MissInventoryDrop(float x, float y, CWorldObject* target) {
    const std::string refusal = FindFalseDropText(target);
    if (!refusal.empty()) {
        auto* balloon =
            dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "hint_obj_dialog"));
        IGamePresenter* presenter = GetGamePresenter();
        if (balloon && presenter && IsActionFileAllowed(refusal) &&
            presenter->LoadObjectHint(balloon, refusal))
            balloon->Open();
    }
    CMultiElement* strip = InventoryStrip();
    if (!strip || strip->dragState != DRAG_DRAGGING)
        return;
    SendInventoryItemHome(strip);
    if (!wrongClickMarksOff)
        AddWrongClickMark(qelVector(x, y), false);
    g_SoundManager.PlaySound("wrong_use_inv_obj", false);
}

void CFindObject::ReleaseItemIfUnneeded(CWorldObject* target, const std::string& name) {
    auto laterStatesHold = [&name](const CWorldObject* o, bool firstOnly) {
        const TObjectDesc* desc = o->GetDesc();
        if (!desc)
            return false;
        for (size_t i = static_cast<size_t>(std::max(o->CurrentStateIndex(), 0)) + 1; i < desc->states.size();
             ++i) {
            const TStateHidingObjDesc& s = desc->states[i];
            if (s.auto_play || s.inventory_cast_set.empty())
                continue;
            if (s.inventory_cast_set.count(name))
                return true;
            if (firstOnly)
                return false;
        }
        return false;
    };
    if (laterStatesHold(target, true))
        return;
    for (CWorldObject* o : g_worldObjectManager.ObjectsOf(this))
        if (o != target && laterStatesHold(o, false))
            return;
    if (CMultiElement* strip = InventoryStrip())
        strip->draggableStrip = true;
}

std::string CFindObject::FindInventoryCombination(const std::string& picked, const std::string& other) {
    const THidingObjectDesc* a = DescOfItem(picked);
    const THidingObjectDesc* b = DescOfItem(other);
    if (!a || !b || picked == other)
        return std::string();
    std::string result;
    if (!a->inventory_combi.empty() && a->inventory_combi == b->type)
        result = !a->combi_result.empty() ? a->combi_result : b->combi_result;
    else if (!b->inventory_combi.empty() && b->inventory_combi == a->type)
        result = !b->combi_result.empty() ? b->combi_result : a->combi_result;
    // The strip shows the result by its name and the inventory holds it by its type: a result the location
    // does not describe both ways would make both items vanish for nothing.
    if (result.empty() || !g_worldObjectManager.GetDesc(result.c_str()) ||
        !g_worldObjectManager.GetDescByType(result.c_str()))
        return std::string();
    return result;
}

void CFindObject::OnInventoryCombine() {
    CMultiElement* strip = InventoryStrip();
    if (!strip)
        return;
    const std::string picked = strip->GetSelectedName();
    // The item let go on another element that it combines with: both fade out, the one it was let go on
    // turning into the result, which the strip then puts into the player's inventory in their place. One
    // combination at a time: the strip keeps a single result until its fade is over.
    if (strip->dragState == DRAG_DRAGGING && strip->rememberedAlphas.empty()) {
        const int target = strip->GetElementAtMouse();
        const std::string result = target != -1 && target != strip->selectedIndex
                                       ? FindInventoryCombination(picked, strip->GetElementName(target))
                                       : std::string();
        if (!result.empty()) {
            strip->RememberElementAlpha(strip->selectedIndex);
            strip->RememberElementAlpha(target);
            strip->SetCombineResult(result, target);
            strip->EndDrag(true);
            g_inventoryObjectInHand.clear();
            g_SoundManager.PlaySound("combine_inv_objs", false);
            return;
        }
    }
    // Otherwise the released item becomes the one in hand; the scene's update uses it in this same frame.
    g_inventoryObjectInHand = picked;
}

void CFindObject::RenderDraggedObject() {
    if (!draggedObject)
        return;
    CWorldObject* object = draggedObject;
    qelSprite* sprite = DragSpriteOf(object);
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    if (!dragReturning) {
        dragPosition = qelVector(mx, my);
    } else {
        const qelVector home =
            WorldViewToScreen(object->GetPosition()) +
            (sprite ? qelVector(sprite->width / 2.0f, sprite->height / 2.0f) : qelVector());
        if (!MovePointTowards(&dragPosition, &home, 4.0f)) {
            object->SetVisible(true);
            draggedObject = nullptr;
            dragReturning = false;
        }
    }
    if (!sprite)
        return;
    const float left = dragPosition.x - sprite->width / 2.0f + sprite->hotX;
    const float top = dragPosition.y - sprite->height / 2.0f + sprite->hotY;
    if (object->combi_highlight)
        if (qelSprite* highlight = g_GuiGlobalResources
                                       ? g_GuiGlobalResources->GetSprite("spt_combi_object_highlight")
                                       : nullptr)
            gui::DrawSpriteEx(highlight, dragPosition.x - highlight->width / 2.0f + highlight->hotX,
                              dragPosition.y - highlight->height / 2.0f + highlight->hotY, 0.0f, 1.0f, 0.0f,
                              nullptr);
    gui::DrawSpriteEx(sprite, left, top, 0.0f, 1.0f, 0.0f, nullptr);
}
