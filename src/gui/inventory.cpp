// CInventory: the player's items as strip elements, the open and close animations, the description line,
// the item text and the dragged item.
#include "gui/inventory.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "engine/texture_open.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/rich_text.h"
#include "gui/text.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "media/translate_table.h"
#include "modules/vfs/vfs_interface.h"
#include "platform/system.h"
#include "profiles/player_progress.h"
#include "schemas/game_params.h"
#include "schemas/scene_objects.h"
#include "support/localization.h"
#include "support/motion.h"
#include "support/plugin_modules.h"
#include "support/view_transform.h"

#include <algorithm>
#include <cstdio>

namespace {

// Keeps the toolbar strip in step with the player's item list. RebuildItems hands each list entry
// to AddObjectItem, which chooses sprites and caption and swaps the parts of a combined object for
// the whole once they are all collected. UpdateInventory runs a state machine on openState, driven
// by whether the strip has elements, and RenderInventory draws the animation that fits the state.
// RenderDragItem and RenderElementInfo divide the work by dragState: one draws while an item is
// carried or returning, the other while nothing is dragged. Init has to run first, since it
// creates the animations and the emitter they use.
constexpr int kKeyP = 0x50;

void WriteScreenshot(const std::string& path) {
    if (EngineRef qel; qel) {
        qel->System_SaveScreenshot(path.c_str());
    }
}

// The second number is used only by formats with two fields: L"x%d" ignores it, while L"%d/%d"
// shows both.
std::wstring FormatCaption(const wchar_t* format, int a, int b = 0) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, format, a, b);
    return buffer;
}

// Adds one for each entry whose description names this slot, so different items that share a slot
// are counted together. Entries without a description are skipped.
int CountEntriesInSlot(const TInventoryItemList& list, int slot) {
    int n = 0;
    for (const TInventoryItem& entry : list)
        if (const THidingObjectDesc* desc = GameScreen().GetDescByType(entry.name))
            n += desc->inventory_slot == slot;
    return n;
}

} // namespace

TQuickShotWriter g_QuickShotWriter = &WriteScreenshot;

// The name is fixed, so each shot goes to the same path.
std::string GetQuickShotPath() {
    return platform::DocumentsFolder() + "/fast_snap.jpg";
}

// The animations and the emitter live in their managers and are held here only as numbers, so they
// have to be released by hand.
CInventory::~CInventory() {
    g_AnimationManager.DeleteAnimation(&openAnim, true);
    g_AnimationManager.DeleteAnimation(&closeAnim, true);
    g_particleManager.DestroyEmitter(dragEffect);
}

bool CInventory::Init() {
    CMultiElement::Init();
    descWidget = dynamic_cast<CText*>(FindChild("desc_name"));
    // Whatever an earlier Init created is deleted before the numbers are overwritten, so calling
    // Init again does not leave the old animations behind. The emitter below is handled the same
    // way.
    g_AnimationManager.DeleteAnimation(&closeAnim, true);
    g_AnimationManager.DeleteAnimation(&openAnim, true);
    closeAnim = g_AnimationManager.CreateAnimation(GetProperty("close_anim").c_str());
    openAnim = g_AnimationManager.CreateAnimation(GetProperty("open_anim").c_str());
    const std::string closed = GetProperty("close_spt");
    closedSprite =
        g_GuiGlobalResources && !closed.empty() ? g_GuiGlobalResources->GetSprite(closed.c_str()) : nullptr;
    animX = gui::ToFloat(GetProperty("delta_x_anim"));
    animY = gui::ToFloat(GetProperty("delta_y_anim"));
    g_AnimationManager.PlayAnimation(closeAnim);
    g_AnimationManager.PlayAnimation(openAnim);
    itemTextX = gui::ToFloat(GetProperty("delta_x_desc"));
    itemTextY = gui::ToFloat(GetProperty("delta_y_desc"));
    dragFxX = gui::ToFloat(GetProperty("delta_x_fx"));
    dragFxY = gui::ToFloat(GetProperty("delta_y_fx"));
    g_particleManager.DestroyEmitter(dragEffect);
    dragEffect = g_particleManager.CreateEmitter(GetProperty("particle_obj").c_str());
    g_particleManager.StartEmitter(dragEffect);
    return true;
}

// Derives the hover picture's file from the normal sprite's texture file by putting "-hover"
// before the last dot: "key.png" gives "key-hover.png". Returns null when there are no location
// resources, the sprite has no file, the name has no dot or the picture is absent. On success the
// sprite is newly allocated and covers the whole texture.
qelSprite* CInventory::LoadHoverSprite(const std::string& spriteName) {
    qelResourceManager* resources = GameScreen().GetLocationResources();
    const char* file =
        resources && !spriteName.empty() ? resources->GetSpriteTextureFile(spriteName.c_str()) : nullptr;
    if (!file)
        return nullptr;
    std::string path = file;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    path.insert(dot, "-hover");
    EngineRef qel;
    if (!qel)
        return nullptr;
    qelSprite* sprite = nullptr;
    // The hover picture is optional: a missing file is no error.
    if (HTEXTURE texture = Texture_OpenIfPresent(qel.Get(), path.c_str())) {
        const int w = qel->Texture_GetWidth(&texture, true);
        const int h = qel->Texture_GetHeight(&texture, true);
        sprite = new qelSprite(texture, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
    }
    return sprite;
}

// Adds or refreshes the strip element of one item. When the item is a part of a combined object,
// the element may end up standing for the whole object instead, and the player's list may gain an
// entry, so callers must not be walking the live list or the elements when they call this.
void CInventory::AddObjectItem(const std::string& objectName, int count, int slot, int partsUsed,
                               bool withParticle, int gameNumber) {
    IGameScreenServices& game = GameScreen();
    const THidingObjectDesc* desc = game.GetDescByType(objectName);
    if (!desc)
        return;
    TInventoryItemList* list = GetCurrentInventoryList();
    std::string elementName = objectName;
    std::string group;
    // Parts of a combined object collected so far (each part once), when some are still missing.
    int collectedParts = -1;
    if (!desc->general_object_name.empty())
        if (const THidingObjectDesc* general = game.GetDescByType(desc->general_object_name)) {
            // Each part name counts once, however many of it the player holds. With three part
            // names and two of them in the list, present is 2 and the element joins the combined
            // object's group; at 3 the object itself takes over.
            int present = 0;
            for (const std::string& part : general->parts_names)
                present += list && FindNamedCounter(*list, part) != nullptr;
            if (present == static_cast<int>(general->parts_names.size())) {
                // The combined object is already in the list, so a further part of it adds nothing
                // to the strip.
                if (list && FindNamedCounter(*list, desc->general_object_name))
                    return;
                if (list)
                    list->AddItem(desc->general_object_name, -1, 0, 0, -1);
                // The parts' own elements go before the whole object's element is added; otherwise
                // both would stand in the strip. From here on desc and elementName describe the
                // combined object.
                RemoveElementsOfGroup(desc->general_object_name);
                elementName = desc->general_object_name;
                desc = general;
            } else {
                group = desc->general_object_name;
                collectedParts = present;
            }
        }

    TMultiElementFrame frame;
    frame.normal = gui::GetLocationSprite(desc->sprite_icon.c_str());
    frame.highlight = gui::GetLocationSprite(desc->sprite_icon_add.c_str());
    if (frame.normal)
        frame.hover = LoadHoverSprite(desc->sprite_icon);

    bool draggable = true;
    // Looked up only now because elementName may have changed to the combined object, whose entry
    // was added just above.
    const TInventoryItem* entry = list ? FindNamedCounter(*list, elementName) : nullptr;
    if (entry && entry->count > 1 && desc->inventory_max_parts == 0)
        frame.caption = FormatCaption(L"x%d", entry->count);
    // The number collected comes from one of three places: the entries sharing the slot when
    // inventory_type is 2, else the distinct parts found above, else the entry's own count. Parts
    // already used are then taken off.
    int n = entry ? entry->count : 0;
    if (g_GameParams.inventory_type == 2 && list)
        n = CountEntriesInSlot(*list, slot);
    else if (collectedParts >= 0)
        n = collectedParts;
    n -= partsUsed;
    const int m = desc->inventory_max_parts;
    // An item still short of its parts shows its progress and cannot be dragged. With a maximum of
    // 5, a count of 3 and 1 part used, the caption is "2/5"; once n reaches 5 there is no caption
    // and the item can be dragged. A maximum of 0 means no part limit, and only then can the "x3"
    // style of caption appear.
    if (m > 0 && m > n) {
        frame.caption = FormatCaption(L"%d/%d", n, m);
        draggable = false;
    }
    frame.captionX = captionX;
    frame.captionY = captionY;
    AddElement(frame, elementName, slot, group, desc->name_desc, count, draggable, withParticle,
               entry ? entry->value_b : 0, gameNumber);
    currentName = elementName;
}

void CInventory::RefreshItemByName(const std::string& objectName, int count, int partsUsed,
                                   bool withParticle) {
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].name == objectName) {
            // The element's index is passed as the slot. The loop must end right after the call,
            // because AddObjectItem can remove a group's elements and so change the vector being
            // walked.
            AddObjectItem(objectName, count, static_cast<int>(i), partsUsed, withParticle, -1);
            return;
        }
}

// Builds the strip anew from the player's list, with no slot given, then puts back the scroll
// position remembered in arrowScrollIndex.
void CInventory::RebuildItems() {
    ReleaseAllElements();
    if (TInventoryItemList* list = GetCurrentInventoryList()) {
        // Building an element may append a combined object to the list: walk the entries as they were.
        const TInventoryItemList entries = *list;
        for (const TInventoryItem& entry : entries)
            AddObjectItem(entry.name, entry.count, -1, 0, false, entry.link);
    }
    if (arrowScrollIndex != 0 && arrowScrollIndex != scrollIndex) {
        // The remembered position is kept only while there is something to scroll. With maxVisible
        // 6 and arrowScrollIndex 2, 8 elements scroll back to 2, but 6 elements all fit, so both
        // indices return to 0.
        if (maxVisible < GetElementCount()) {
            SetScrollIndex(arrowScrollIndex);
        } else {
            SetScrollIndex(0);
            arrowScrollIndex = 0;
        }
    }
}

// The offset is zero unless a table has an entry for this index, and in special game kind 2 the
// revert table's entry replaces the general one. A null out or a negative index leaves the
// caller's value untouched.
void CInventory::GetElementOffset(int index, qelVector* out) {
    if (!out || index < 0)
        return;
    const auto i = static_cast<size_t>(index);
    *out = {0.0f, 0.0f};
    if (g_GameParams.inventory_elements_shift.size() > i)
        *out = g_GameParams.inventory_elements_shift[i];
    if (GameScreen().GetSpecialGameKind() == 2 && g_GameParams.inventory_elements_shift_revert_xo.size() > i)
        *out = g_GameParams.inventory_elements_shift_revert_xo[i];
}

void CInventory::UpdateQuickShotKey() {
    const bool held = gui::KeyHeld(kKeyP);
    const bool fresh = held && !pHeldLastFrame_;
    // Stored before the early returns below, so a key already held when cheats are turned on does
    // not count as a fresh press.
    pHeldLastFrame_ = held;
    // A debugging aid: only a run with cheats on takes it, and it is written into the user's documents
    // folder, never into the working folder.
    if (!fresh || !g_GuiFrame.cheatsOn)
        return;
    IVfsModule* vfs = GetVfsInterface();
    // No shot is taken without a file system module or while packed data is in use.
    if (!vfs || vfs->IsPackedDataActive())
        return;
    if (g_QuickShotWriter)
        g_QuickShotWriter(GetQuickShotPath());
}

void CInventory::Update(float dt) {
    UpdateInventory(dt);
}

void CInventory::UpdateInventory(float dt) {
    CMultiElement::Update(dt);
    UpdateQuickShotKey();
    g_particleManager.UpdateEmitter(dt, dragEffect);
    if (CBaseGui* inventory = GetInventoryWidget())
        if (CBaseGui* text = inventory->FindChild("template_desc_text"))
            text->Update(dt);

    // The description line follows the element at scrollIndex. The empty strip is handled first
    // because std::clamp needs an upper bound no lower than 0; otherwise an index left behind by
    // removed elements is pulled back, so 4 with three elements becomes 2.
    if (descWidget) {
        if (elements.empty()) {
            descWidget->SetText(g_TranslateTable.GetText("inventory_text_empty"));
        } else {
            scrollIndex = std::clamp(scrollIndex, 0, static_cast<int>(elements.size()) - 1);
            descWidget->SetText(
                g_Localization.GetText(elements[static_cast<size_t>(scrollIndex)].descKey.c_str()));
        }
    }

    IGameScreenServices& services = GameScreen();
    // Filling a closed strip opens it and emptying an open one closes it.
    // INVENTORY_OPENING_FOR_OBJECT ends in INVENTORY_OPEN_WAITING instead, which stays open though
    // empty until the first element arrives. Items added during closing do not interrupt it: the
    // strip closes fully and then opens again.
    switch (openState) {
    case INVENTORY_OPENING:
    case INVENTORY_OPENING_FOR_OBJECT:
        g_AnimationManager.UpdateAnimation(openAnim, dt);
        if (services.IsAnimationFinished(openAnim))
            openState = openState == INVENTORY_OPENING ? INVENTORY_OPEN : INVENTORY_OPEN_WAITING;
        break;
    case INVENTORY_CLOSING:
        g_AnimationManager.UpdateAnimation(closeAnim, dt);
        if (services.IsAnimationFinished(closeAnim))
            openState = INVENTORY_CLOSED;
        break;
    case INVENTORY_OPEN:
        if (elements.empty()) {
            // One closing animation serves each closing, so it is rewound before the state
            // changes; the opening one is treated likewise below.
            services.RewindAnimation(closeAnim);
            openState = INVENTORY_CLOSING;
        }
        break;
    case INVENTORY_CLOSED:
        if (!elements.empty()) {
            g_SoundManager.PlaySound("open_inventory", false);
            services.RewindAnimation(openAnim);
            openState = INVENTORY_OPENING;
        }
        break;
    case INVENTORY_OPEN_WAITING:
        if (!elements.empty())
            openState = INVENTORY_OPEN;
        break;
    default:
        break;
    }
}

void CInventory::Render() {
    RenderInventory();
}

void CInventory::RenderInventory() {
    if (g_GameScreen.toolbarLocked)
        return;
    CMultiElement::Render();
    // With nothing under the mouse and nothing selected, the item text is emptied so the last
    // item's words do not linger.
    if (GetElementAtMouse() == -1 && selectedIndex == -1)
        if (CBaseGui* inventory = GetInventoryWidget())
            if (auto* text = dynamic_cast<CText*>(inventory->FindChild("template_desc_text")))
                text->SetText(L"");
    const float x = position.x + animX;
    const float y = position.y + animY;
    const float animAlpha = static_cast<float>(alpha);
    if (openState == INVENTORY_OPENING || openState == INVENTORY_OPENING_FOR_OBJECT)
        g_AnimationManager.RenderAnimation(openAnim, x, y, 0.0f, nullptr, &animAlpha);
    else if (openState == INVENTORY_CLOSING)
        g_AnimationManager.RenderAnimation(closeAnim, x, y, 0.0f, nullptr, &animAlpha);
    else if (openState == INVENTORY_CLOSED && closedSprite) {
        // The widget's alpha becomes the top byte over white, so an alpha of 128 gives 0x80FFFFFF.
        const uint32_t c = (static_cast<uint32_t>(alpha & 0xFF) << 24) | 0x00FFFFFFu;
        gui::DrawSpriteEx(closedSprite, x, y, 0.0f, 1.0f, 0.0f, &c);
    }
}

// Draws the carried item while no dialog is open. It also advances the smooth pick-up, so that
// effect moves on with each drawn frame.
void CInventory::RenderDragItem() {
    if (!g_GuiManager.openDialogs.empty() || selectedIndex == -1)
        return;
    if (dragState < DRAG_DRAGGING || dragState > DRAG_RETURNING)
        return;
    // The strip may have shrunk since the item was selected, so the index is checked before use.
    if (selectedIndex >= static_cast<int>(elements.size()))
        return;
    qelSprite* sprite = elements[static_cast<size_t>(selectedIndex)].dragSprite;
    if (!sprite || !drawDraggedItem)
        return;
    const bool smooth = g_GameParams.smooth_increase_invobject;
    float halfW = sprite->width / 2.0f, halfH = sprite->height / 2.0f;
    if (smooth) {
        halfW *= dragScaleX;
        halfH *= dragScaleY;
    }
    qelVector p = dragPos;
    // While the item returns, dragPos is taken as the starting place; otherwise the item follows
    // the pointer. The hot spot is added back so the picture is centred: a 64 wide sprite with
    // hotX 32 is drawn at mx - 32 + 32, which is mx.
    if (dragState != DRAG_RETURNING) {
        float mx = 0.0f, my = 0.0f;
        g_GuiManager.Mouse().GetPointer(&mx, &my);
        p = {mx - halfW + sprite->hotX, my - halfH + sprite->hotY};
    }
    if (smooth) {
        // Eases the picture from where and how large it was when grabbed: the grab offset moves
        // towards zero and the scale towards full size. The scale is turned into percent for the
        // step and back afterwards.
        p = p - grabOffset;
        const qelVector zero;
        MovePointTowards(&grabOffset, &zero, 0.3f);
        qelVector scalePercent(dragScaleX * 100.0f, dragScaleY * 100.0f);
        const qelVector full(100.0f, 100.0f);
        MovePointTowards(&scalePercent, &full, 0.3f);
        dragScaleX = scalePercent.x / 100.0f;
        dragScaleY = scalePercent.y / 100.0f;
    }
    dragPos = p;
    const uint32_t white = 0xFFFFFFFFu;
    const int blend = sprite->quad.blend;
    // The blend mode is changed for this one draw and put back after it, so other drawing of the
    // same sprite is unaffected.
    sprite->quad.blend = 6;
    gui::DrawSpriteEx(sprite, p.x, p.y, 0.0f, smooth ? dragScaleX : 1.0f, smooth ? dragScaleY : 1.0f, &white);
    sprite->quad.blend = blend;
}

void CInventory::RenderDragEffect(qelVector pos) {
    if (dragEffect == -1)
        return;
    g_particleManager.SetEmitterPosition(dragEffect, {pos.x + dragFxX, pos.y + dragFxY}, true);
    // An emitter that has run out is started again, which keeps the effect going for as long as
    // the item is carried.
    if (!g_particleManager.IsEmitterActive(dragEffect))
        g_particleManager.StartEmitter(dragEffect);
    g_particleManager.RenderEmitter(dragEffect, nullptr, false);
}

// Draws the hovered item's description beside it, and nothing at all while an item is being
// dragged. The description's picture is tried first; its localized text is used when the picture
// cannot be set.
void CInventory::RenderElementInfo(int index, qelVector pos) {
    if (index < 0 || index >= static_cast<int>(elements.size()) || dragState != DRAG_IDLE)
        return;
    CBaseGui* inventory = GetInventoryWidget();
    auto* text = inventory ? dynamic_cast<CRichText*>(inventory->FindChild("template_desc_text")) : nullptr;
    if (!text)
        return;
    const THidingObjectDesc* desc = GameScreen().GetDescByType(elements[static_cast<size_t>(index)].name);
    if (!desc || !text->SetSpriteByName(desc->text_inv_desc_sprite.c_str())) {
        const std::wstring wanted =
            desc ? g_Localization.GetText(desc->text_inv_desc.c_str()) : std::wstring();
        if (wanted != text->text)
            text->SetText(wanted);
    }
    text->MoveTo(pos.x + itemTextX, pos.y + itemTextY);
    qelSprite* back = g_GuiGlobalResources
                          ? g_GuiGlobalResources->GetSprite("spt_inventory_item_text_background")
                          : nullptr;
    // The width test guards the division that stretches the background: a text 120 wide over a 60
    // wide sprite gives a scale of 2.
    if (back && back->width > 0.0f) {
        float w = 0.0f, h = 0.0f;
        text->GetTextExtent(&w, &h);
        float x = pos.x + itemTextX + text->textOffset.x;
        // x becomes the middle the background is drawn around, which depends on how the text is
        // aligned in its rectangle.
        if (text->alignment == 1)
            x += static_cast<float>(text->rect.width);
        else if (text->alignment == 2)
            x += static_cast<float>(text->rect.width) / 2.0f;
        const float y = pos.y + itemTextY + text->textOffset.y + h / 2.0f;
        const uint32_t white = 0xFFFFFFFFu;
        gui::DrawSpriteEx(back, x, y, 0.0f, w / back->width, 1.0f, &white);
        // The end pieces overlap the stretched middle by 2. With w 100 and a piece 10 wide, the
        // shift is 50 + 5 - 2 = 53 to either side.
        if (qelSprite* left = g_GuiGlobalResources->GetSprite("spt_inventory_item_text_background_left_part"))
            gui::DrawSpriteEx(left, x - (w / 2.0f + left->width / 2.0f - 2.0f), y, 0.0f, 1.0f, 1.0f, &white);
        if (qelSprite* right =
                g_GuiGlobalResources->GetSprite("spt_inventory_item_text_background_right_part"))
            gui::DrawSpriteEx(right, x + (w / 2.0f + right->width / 2.0f - 2.0f), y, 0.0f, 1.0f, 1.0f,
                              &white);
    }
    // The text is drawn last so that it lies over its background.
    text->Render();
}
