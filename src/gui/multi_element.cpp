// CMultiElement: element management, scrolling, the drag state machine, effects and the combination fade.
#include "gui/multi_element.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/inventory.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "media/particle_manager.h"
#include "media/rt_list.h"
#include "media/sound_manager.h"
#include "media/sprite_effect.h"
#include "profiles/player_progress.h"
#include "schemas/game_params.h"
#include "schemas/scene_objects.h"
#include "support/motion.h"
#include "support/view_transform.h"

#include <algorithm>

// The frame owns its hover sprite and the texture behind it, so both go together. Clearing the
// pointer makes a second call do nothing.
void TMultiElementFrame::ReleaseHover() {
    if (!hover)
        return;
    // The handle lives inside the sprite, so it has to be read before the delete and released
    // after it.
    const HTEXTURE texture = hover->quad.tex;
    delete hover;
    hover = nullptr;
    if (texture)
        if (EngineRef qel; qel) {
            qel->Texture_Release(texture);
        }
}

void TMultiElementItem::ReleaseHovers() {
    for (TMultiElementFrame& frame : frames)
        frame.ReleaseHover();
}

// The base class copies the widget part; CopyStripFrom then copies the strip and drops the handles
// that the two objects must not share.
CMultiElement::CMultiElement(const CMultiElement& other) : CBaseGui(other) {
    CopyStripFrom(other);
}

// Elements are copied whole and their hover and effect handles are then blanked, because both
// strips would otherwise release the same sprites and emitters. The caption template and arrow
// buttons are copied as plain pointers and refer to the source's widgets until Init looks them up
// again. The winking effect is not carried over. A new field has to be added here by hand, since
// nothing copies it automatically.
void CMultiElement::CopyStripFrom(const CMultiElement& other) {
    elements = other.elements;
    // Hover sprites belong to the source's frames; the copy draws the normal sprites under the mouse.
    for (TMultiElementItem& item : elements) {
        for (TMultiElementFrame& frame : item.frames) {
            frame.hover = nullptr;
            frame.effect = -1;
        }
        item.effect = -1;
    }
    extraNames = other.extraNames;
    rememberedAlphas = other.rememberedAlphas;
    currentName = other.currentName;
    segmentWidth = other.segmentWidth;
    segmentHeight = other.segmentHeight;
    hotSpot = other.hotSpot;
    hotSpot2 = other.hotSpot2;
    clipWidth = other.clipWidth;
    clipHeight = other.clipHeight;
    horizontal = other.horizontal;
    maxVisible = other.maxVisible;
    captionX = other.captionX;
    captionY = other.captionY;
    captionTemplate = other.captionTemplate;
    leftButton = other.leftButton;
    rightButton = other.rightButton;
    scrollIndex = other.scrollIndex;
    scrollOffset = other.scrollOffset;
    arrowScrollIndex = other.arrowScrollIndex;
    draggableStrip = other.draggableStrip;
    selectable = other.selectable;
    hoverFirst = other.hoverFirst;
    pressedIndex = other.pressedIndex;
    selectedIndex = other.selectedIndex;
    heldLastFrame = other.heldLastFrame;
    dragState = other.dragState;
    dragPos = other.dragPos;
    grabOffset = other.grabOffset;
    dragScaleX = other.dragScaleX;
    dragScaleY = other.dragScaleY;
    returnRequested = other.returnRequested;
    dimDraggedSlot = other.dimDraggedSlot;
    combiPartner = other.combiPartner;
    scrollSound = other.scrollSound;
    takeSound = other.takeSound;
    giveSound = other.giveSound;
    hintX = other.hintX;
    hintY = other.hintY;
    hintIndexes[0] = other.hintIndexes[0];
    hintIndexes[1] = other.hintIndexes[1];
    hintTime = other.hintTime;
    hintAlphaMin = other.hintAlphaMin;
    hintAlphaMax = other.hintAlphaMax;
    hintAlphaCoeff = other.hintAlphaCoeff;
    resultSprite = other.resultSprite;
    targetName = other.targetName;
    resultObject = other.resultObject;
    // Emitters are handles of the source: the copy makes none of its own.
    returnEffect = -1;
    hintEffects[0] = hintEffects[1] = -1;
}

// The event registrations go first, since Init registered this object as the user data of the
// arrow clicks and a later event would call into a dead strip.
CMultiElement::~CMultiElement() {
    g_GuiEventRegistry.UnregisterUserData(this);
    g_particleManager.DestroyEmitter(hintEffects[0]);
    g_particleManager.DestroyEmitter(hintEffects[1]);
    g_particleManager.DestroyEmitter(returnEffect);
    for (TMultiElementItem& item : elements) {
        for (TMultiElementFrame& frame : item.frames)
            g_particleManager.DestroyEmitter(frame.effect);
        g_particleManager.DestroyEmitter(item.effect);
    }
    // This clears the items that hold the effect handles, so it has to come after the loop that
    // destroys those emitters.
    ReleaseAllElements();
}

CBaseGui* CMultiElement::CreateCopy() {
    return new CMultiElement(*this);
}

// Reads the layout from the widget's properties, finds the arrow buttons and prepares the
// emitters. The emitters of an earlier call are destroyed before new ones are made, so running
// Init again does not leave the old ones behind.
bool CMultiElement::Init() {
    CBaseGui::Init();
    segmentWidth = gui::ToFloat(GetProperty("width_segment"));
    segmentHeight = gui::ToFloat(GetProperty("height_segment"));
    hotSpot = {gui::ToFloat(GetProperty("hos_spot_x")), gui::ToFloat(GetProperty("hos_spot_y"))};
    hotSpot2 = {gui::ToFloat(GetProperty("hos_spot_rt_x")), gui::ToFloat(GetProperty("hos_spot_rt_y"))};
    captionX = gui::ToFloat(GetProperty("text_delta_x"));
    captionY = gui::ToFloat(GetProperty("text_delta_y"));
    hintX = gui::ToFloat(GetProperty("hint_delta_x"));
    hintY = gui::ToFloat(GetProperty("hint_delta_y"));
    hintAlphaMin = gui::ToFloat(GetProperty("min_alpha_hint"));
    hintAlphaMax = gui::ToFloat(GetProperty("max_alpha_hint"));
    hintAlphaCoeff = gui::ToFloat(GetProperty("coeff_alpha_hint"));
    captionTemplate = dynamic_cast<CText*>(FindChild(GetProperty("template_text_id").c_str()));
    leftButton = FindChildById(gui::ToInt(GetProperty("left_button_id")));
    rightButton = FindChildById(gui::ToInt(GetProperty("right_button_id")));
    draggableStrip = gui::ToInt(GetProperty("drugable")) != 0;
    horizontal = gui::ToInt(GetProperty("horizontal")) != 0;
    // A zero or negative value becomes 1; with 0 the loop in GetElementAtPoint would test no
    // element at all.
    maxVisible = std::max(1, gui::ToInt(GetProperty("max_visible")));
    const std::string target = GetProperty("render_target");
    // The size of the render target becomes the area in which Update accepts clicks. When no
    // target is found, clipWidth and clipHeight keep the values they had.
    if (TRenderTargetEntry* entry = g_RenderTargetList.FindTarget(target.c_str())) {
        clipWidth = static_cast<float>(entry->width);
        clipHeight = static_cast<float>(entry->height);
    }
    selectable = gui::ToInt(GetProperty("selectable")) != 0;
    hoverFirst = gui::ToInt(GetProperty("test_per_first_shift")) != 0;
    scrollSound = GetProperty("scroll_sound");
    takeSound = GetProperty("take_sound");
    giveSound = GetProperty("give_sound");
    g_particleManager.DestroyEmitter(returnEffect);
    returnEffect = g_particleManager.CreateEmitter(GetProperty("return_fx").c_str());
    // The strip is passed as user data and cast back from void* in the handler, so the pointer
    // registered here must be a CMultiElement pointer.
    if (leftButton)
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, leftButton, this,
                                    &OnLeftArrowClick);
    if (rightButton)
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, rightButton, this,
                                    &OnRightArrowClick);
    const std::string hint = GetProperty("hint_particle");
    for (int& effect : hintEffects) {
        g_particleManager.DestroyEmitter(effect);
        // Without a hint name the handle is -1. A new emitter is stopped at once, so that it stays
        // quiet until CreateHintEffect starts it.
        effect = hint.empty() ? -1 : g_particleManager.CreateEmitter(hint.c_str());
        g_particleManager.StopEmitter(effect, true);
    }
    return true;
}

// ---- element management ----

void CMultiElement::ReleaseAllElements() {
    for (TMultiElementItem& item : elements)
        item.ReleaseHovers();
    elements.clear();
}

// The pressed index is dropped because it would point at an element that is gone. The scroll and
// selected indexes are left as they are, so readers have to check them against the current size.
void CMultiElement::ClearElements() {
    pressedIndex = -1;
    ReleaseAllElements();
    extraNames.clear();
}

// Does nothing in this class. Update calls it when the last frame effect has ended, and
// FadeCombinedElements calls it when the last fading element is done.
void CMultiElement::RebuildItems() {}

// Puts one picture on the strip: as a further frame of an existing group or stack, as a
// replacement for the element in a slot, or as a new element at the end. The call takes over
// frame.hover, so a path that does not store the frame has to release it. The count argument is
// ignored.
void CMultiElement::AddElement(TMultiElementFrame frame, const std::string& elementName, int slot,
                               const std::string& group, const std::string& descKey, int count,
                               bool draggable, bool withParticle, int gameKind, int gameNumber) {
    (void)count;
    // A name that arrives with a picture must not stay among the extra names as well, or
    // GetElementCount would count it twice. This happens even when the frame turns out to have no
    // sprite.
    extraNames.erase(std::remove_if(extraNames.begin(), extraNames.end(),
                                    [&](const auto& pair) { return pair.first == elementName; }),
                     extraNames.end());
    if (!frame.normal) {
        frame.ReleaseHover();
        return;
    }
    // The parts of a group share one element: the second and later parts are added as frames to
    // the first element found with that group, which keeps the name and slot of the part that came
    // first. The description and the particle are not looked at again.
    if (!group.empty())
        for (TMultiElementItem& item : elements)
            if (item.group == group) {
                item.frames.push_back(frame);
                return;
            }
    TMultiElementItem item;
    item.name = elementName;
    item.group = group;
    item.descKey = descKey;
    item.draggable = draggable;
    // The description is looked up by the group when there is one, otherwise by the element's own
    // name. Without a description the element still gets its frame, but no base frame, drag or
    // back sprite.
    if (const THidingObjectDesc* desc = GameScreen().GetDescByType(group.empty() ? elementName : group)) {
        item.baseFrame.normal = gui::GetLocationSprite(desc->sprite_icon.c_str());
        item.baseFrame.hover = nullptr;
        item.baseFrame.highlight = gui::GetLocationSprite(desc->sprite_icon_add.c_str());
        item.dragSprite = gui::GetLocationSprite(desc->drag_spt.c_str());
        // An object without a drag picture of its own is dragged with its icon.
        if (!item.dragSprite)
            item.dragSprite = gui::GetLocationSprite(desc->sprite_icon.c_str());
        item.backSprite = gui::GetLocationSprite(desc->sprite_icon_back.c_str());
        if (withParticle && !desc->particle_to_inventory.empty()) {
            g_particleManager.DestroyEmitter(frame.effect);
            frame.effect = g_particleManager.CreateEmitter(desc->particle_to_inventory.c_str());
            g_particleManager.StartEmitter(frame.effect);
            // Update counts these two seconds down, then stops the emitter and destroys it once it
            // is no longer active.
            frame.effectTime = 2.0f;
            frame.effectX = desc->particle_to_inventory_delta.x;
            frame.effectY = desc->particle_to_inventory_delta.y;
        }
    }
    item.frames.push_back(frame);

    const int n = static_cast<int>(elements.size());
    // Slot -1 means the end of the strip and is also the one case that checks the game in
    // progress. If the current kind is 2 with number 5, an element meant for kind 2, number 4 is
    // dropped, while for other kinds the number is not compared. With no current game the element
    // is appended unchecked.
    if (slot == -1) {
        IGameScreenServices& game = GameScreen();
        if (game.HasCurrentGame()) {
            const int kind = game.GetSpecialGameKind();
            if (kind != gameKind || (gameKind == 2 && game.GetGameNumber() != gameNumber)) {
                item.ReleaseHovers();
                return;
            }
        }
        elements.push_back(std::move(item));
        return;
    }
    if (slot >= 0 && slot < n) {
        // A stack slot keeps its element and gains the new picture as another frame; the rest of
        // the new item, such as its name and description key, is discarded.
        if (elements[static_cast<size_t>(slot)].stack) {
            elements[static_cast<size_t>(slot)].frames.push_back(item.frames.front());
            return;
        }
        // The assignment below overwrites the old frames without freeing their hover sprites, so
        // these have to be released first.
        elements[static_cast<size_t>(slot)].ReleaseHovers();
        elements[static_cast<size_t>(slot)] = std::move(item);
        return;
    }
    // A slot past the end (callers must not pass one) appends, so that the object is never lost.
    elements.push_back(std::move(item));
}

// Removes the first element with this name and then the elements whose group has the same name, so
// one call clears a single object as well as a collected set.
void CMultiElement::RemoveElement(const std::string& elementName) {
    for (auto it = elements.begin(); it != elements.end(); ++it)
        if (it->name == elementName) {
            it->ReleaseHovers();
            elements.erase(it);
            break;
        }
    RemoveElementsOfGroup(elementName);
    // Keeps the first shown index on an existing element: with scrollIndex 4 and five elements cut
    // to four it becomes 3, and on an empty strip it becomes 0.
    const int count = static_cast<int>(elements.size());
    if (scrollIndex >= count)
        scrollIndex = std::max(count - 1, 0);
}

// The iterator moves on by itself only when nothing was erased, because erase already returns the
// next element; otherwise the second of two neighbouring matches would be skipped.
void CMultiElement::RemoveElementsOfGroup(const std::string& group) {
    for (auto it = elements.begin(); it != elements.end();) {
        if (it->group == group) {
            it->ReleaseHovers();
            it = elements.erase(it);
        } else {
            ++it;
        }
    }
}

void CMultiElement::RemoveCurrentElement() {
    if (pressedIndex >= 0 && pressedIndex < static_cast<int>(elements.size()))
        RemoveElement(elements[static_cast<size_t>(pressedIndex)].name);
}

// Extra names count as elements although they have no entry in the elements vector. An index below
// this count can therefore lie past the end of the vector, and code that uses it as a subscript
// must check the vector's own size.
int CMultiElement::GetElementCount() const {
    return static_cast<int>(elements.size() + extraNames.size());
}

// An index outside the vector gives an empty name. That covers -1 for no selection and the
// positions taken by extra names.
std::string CMultiElement::GetElementName(int n) const {
    if (n < 0 || n >= static_cast<int>(elements.size()))
        return {};
    return elements[static_cast<size_t>(n)].name;
}

std::string CMultiElement::GetSelectedName() const {
    return GetElementName(selectedIndex);
}

// Elements on the strip are searched first; an extra name answers with the index stored beside it,
// which need not be a valid subscript of the vector.
int CMultiElement::FindElementIndex(const std::string& elementName) const {
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].name == elementName)
            return static_cast<int>(i);
    for (const auto& [extra, index] : extraNames)
        if (extra == elementName)
            return index;
    return -1;
}

// The pointer leads into the vector and is valid until elements are added or removed. Extra names
// have no item, so they give null.
TMultiElementItem* CMultiElement::FindElement(const std::string& elementName) {
    for (TMultiElementItem& item : elements)
        if (item.name == elementName)
            return &item;
    return nullptr;
}

// With hoverFirst set the current element is the first one shown; otherwise it is the one last
// pressed.
TMultiElementItem* CMultiElement::GetCurrentElement() {
    const int n = hoverFirst ? scrollIndex : pressedIndex;
    if (n < 0 || n >= static_cast<int>(elements.size()))
        return nullptr;
    return &elements[static_cast<size_t>(n)];
}

// Prefers the drag picture, but gives null when the first frame has no normal sprite, even if a
// drag picture exists.
qelSprite* CMultiElement::GetSelectedSprite() {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(elements.size()))
        return nullptr;
    TMultiElementItem& item = elements[static_cast<size_t>(selectedIndex)];
    if (item.frames.empty() || !item.frames.front().normal)
        return nullptr;
    return item.dragSprite ? item.dragSprite : item.frames.front().normal;
}

// Jumps without sliding and without a range check. The current name changes only when the index
// names a real element, so it can lag behind for an index taken by an extra name.
void CMultiElement::SetScrollIndex(int n) {
    scrollIndex = n;
    if (n >= 0 && n < static_cast<int>(elements.size()))
        currentName = elements[static_cast<size_t>(n)].name;
}

// The distance from slot `first` to slot `i` along the strip's axis. On a vertical strip with
// segments 50 high, slot 3 seen from slot 1 lies at (0, 100). A negative difference gives a
// negative offset.
qelVector CMultiElement::StripOffset(int i, int first) const {
    const float steps = static_cast<float>(i - first);
    return horizontal ? qelVector(steps * segmentWidth, 0.0f) : qelVector(0.0f, steps * segmentHeight);
}

// Refused while an earlier slide is still running or an item is being dragged, so the offset never
// builds up over several clicks and slots do not move under a dragged item.
void CMultiElement::Scroll(int delta) {
    if (scrollOffset.x != 0.0f || scrollOffset.y != 0.0f || dragState != DRAG_IDLE)
        return;
    const int target = scrollIndex + delta;
    if (target < 0 || target >= GetElementCount())
        return;
    // The strip slides in from where it stood: the offset starts one step back and returns to zero.
    scrollOffset = scrollOffset + StripOffset(delta, 0);
    scrollIndex = target;
    arrowScrollIndex = target;
    currentName = GetElementName(target);
}

// The sound answers the click itself and plays even when Scroll refuses to move.
void CMultiElement::OnLeftArrowClick(void*, void* userData) {
    auto* strip = static_cast<CMultiElement*>(userData);
    strip->Scroll(-1);
    if (!strip->scrollSound.empty())
        g_SoundManager.PlaySound(strip->scrollSound.c_str(), false);
}

void CMultiElement::OnRightArrowClick(void*, void* userData) {
    auto* strip = static_cast<CMultiElement*>(userData);
    strip->Scroll(1);
    if (!strip->scrollSound.empty())
        g_SoundManager.PlaySound(strip->scrollSound.c_str(), false);
}

// Only the widget named "inventory" leaves the strip layout, and only when
// inventory_elements_shift is filled in. GetElementPos then ignores index and scrolling, and the
// places come from GetElementOffset alone.
bool CMultiElement::UsesStripLayout() const {
    return g_GameParams.inventory_elements_shift.empty() || name != "inventory";
}

// Adds the hot spot, the distance from the first shown slot, the running slide and the element's
// own offset to the widget's current or home position. With position.x 100, hotSpot.x 10, segments
// 60 wide, index 4 and scrollIndex 2, a strip at rest gives 230. The index is not checked, so
// places outside the shown window can be asked for too.
void CMultiElement::GetElementPos(qelVector* out, int index, bool current) {
    if (!out)
        return;
    qelVector p = (current ? position : home) + hotSpot;
    if (UsesStripLayout())
        p = p + StripOffset(index, scrollIndex) + scrollOffset;
    qelVector offset;
    GetElementOffset(index, &offset);
    *out = p + offset;
}

void CMultiElement::GetElementPosByName(qelVector* out, const std::string& elementName, bool current) {
    int index = -1;
    for (size_t i = 0; i < elements.size() && index == -1; ++i)
        if (elements[i].name == elementName)
            index = static_cast<int>(i);
    for (size_t i = 0; i < extraNames.size() && index == -1; ++i)
        if (extraNames[i].first == elementName)
            index = extraNames[i].second;
    // An unknown name gives the slot just past the last element, so the caller still gets a
    // position on the strip's axis.
    if (index == -1)
        index = GetElementCount();
    GetElementPos(out, index, current);
}

int CMultiElement::GetElementAtMouse() {
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    return GetElementAtPoint(qelVector(mx, my));
}

// Tests just the shown window of maxVisible slots and returns the first element with a frame under
// the point, or -1. The window may run past either end of the vector, hence the skip.
int CMultiElement::GetElementAtPoint(const qelVector& point) {
    const float mx = point.x, my = point.y;
    const int count = static_cast<int>(elements.size());
    for (int i = scrollIndex; i < scrollIndex + maxVisible; ++i) {
        if (i < 0 || i >= count)
            continue;
        qelVector p;
        GetElementPos(&p, i, true);
        for (const TMultiElementFrame& frame : elements[static_cast<size_t>(i)].frames) {
            if (!frame.normal)
                continue;
            // The whole picture answers, not only its opaque pixels: a thin item (a hook, a coil with a
            // hole) would otherwise miss most clicks that land on it.
            if (gui::TestSpritePixelAt(frame.normal, mx - p.x + frame.normal->hotX,
                                       my - p.y + frame.normal->hotY, true))
                return i;
        }
    }
    return -1;
}

// Asking for the centre also scrolls the element into view at once. With five slots shown from
// index 0, a request for index 7 sets scrollIndex to 3, so that it becomes the last shown. An
// unknown name gives a point far off the screen.
qelVector CMultiElement::GetElementCentre(const std::string& elementName) {
    const int index = FindElementIndex(elementName);
    if (index == -1)
        return {-1000.0f, -1000.0f};
    if (index > scrollIndex + maxVisible - 1)
        SetScrollIndex(index - maxVisible + 1);
    else if (index < scrollIndex)
        SetScrollIndex(index);
    // The home position is used, so the answer does not depend on where the widget has moved to at
    // the moment.
    qelVector p;
    GetElementPosByName(&p, elementName, false);
    return {p.x + segmentWidth / 2.0f, p.y + segmentHeight / 2.0f};
}

// Gives the top left corner of the dragged picture. While dragging it is centred on the pointer;
// in the other states it is the stored dragPos, which UpdateEffects moves during the flight back.
// Without a drag sprite the answer is (0, 0).
qelVector CMultiElement::GetDragPos() {
    qelSprite* sprite = selectedIndex >= 0 && selectedIndex < static_cast<int>(elements.size())
                            ? elements[static_cast<size_t>(selectedIndex)].dragSprite
                            : nullptr;
    if (!sprite)
        return {0.0f, 0.0f};
    if (dragState == DRAG_DRAGGING) {
        float mx = 0.0f, my = 0.0f;
        g_GuiManager.Mouse().GetPointer(&mx, &my);
        return {mx - sprite->width / 2.0f, my - sprite->height / 2.0f};
    }
    return dragPos;
}

// Starts the fade of a used element: from now on FadeCombinedElements lowers the value stored
// under its name and acts on the element when it reaches zero.
void CMultiElement::RememberElementAlpha(int n) {
    if (n >= 0 && n < static_cast<int>(elements.size()))
        rememberedAlphas[elements[static_cast<size_t>(n)].name] = static_cast<float>(alpha);
}

// The target is remembered by name and not by index, since other elements may be removed while it
// fades. FadeCombinedElements swaps it for the result object. An unknown object leaves an earlier
// result untouched.
void CMultiElement::SetCombineResult(const std::string& objectName, int n) {
    const THidingObjectDesc* desc = GameScreen().GetDesc(objectName);
    if (!desc)
        return;
    resultSprite = gui::GetLocationSprite(desc->sprite_icon.c_str());
    targetName = GetElementName(n);
    resultObject = objectName;
}

void CMultiElement::CreateHintEffect() {
    // Stopping before starting makes a hint that is still running begin again from the start.
    for (int effect : hintEffects) {
        g_particleManager.StopEmitter(effect, true);
        g_particleManager.StartEmitter(effect);
    }
    qelSprite* sprite =
        g_GuiGlobalResources ? g_GuiGlobalResources->GetSprite("spt_inventory_hint") : nullptr;
    if (sprite)
        winking = std::make_unique<CWinkingEffect>(sprite, hintAlphaMin, hintAlphaMax, hintAlphaCoeff);
}

bool CMultiElement::IsHintActive() const {
    return g_particleManager.IsEmitterActive(hintEffects[0]) ||
           g_particleManager.IsEmitterActive(hintEffects[1]);
}

bool CMultiElement::IsOverToolbarButtons() {
    if (g_GameParams.inventory_type == 0)
        return false;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    // The pointer counts as over a button only if that button exists and is visible; hidden ones
    // do not block the strip.
    for (const char* button : {"InventoryBtn2", "InventoryBtn", "SearchListBtn"}) {
        CBaseGui* w = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, button);
        if (w && w->visible && w->HitTest(mx, my))
            return true;
    }
    return false;
}

// ---- the virtual defaults ----

void CMultiElement::RenderDragItem() {}

// Update handles the released state on a later pass, so there is time to ask for a flight back.
// The request is cleared here, so it must be set after this call. A handler of the drop event that
// calls this itself should pass silent, or the same event is fired again.
void CMultiElement::EndDrag(bool silent) {
    g_particleManager.StopEmitter(returnEffect, true);
    if (!silent)
        FireEvent(GUI_EVENT_ELEMENT_DROPPED);
    returnRequested = false;
    dragState = DRAG_RELEASED;
}

int CMultiElement::GetMaxVisible() {
    return maxVisible;
}
void CMultiElement::GetTargetHotSpot(qelVector* out) {
    if (out)
        *out = hotSpot2;
}
int CMultiElement::GetScrollIndex() {
    return scrollIndex;
}
void CMultiElement::GetSegmentSize(qelVector* out) {
    if (out)
        *out = {segmentWidth, segmentHeight};
}
void CMultiElement::CompleteSlots() {}
bool CMultiElement::CanDragElement(int) {
    return true;
}
float CMultiElement::GetElementFillPercent(int) {
    return 100.0f;
}
// Leaves the vector alone; GetElementPos passes in a fresh one, so the default adds no shift.
void CMultiElement::GetElementOffset(int, qelVector*) {}
void CMultiElement::RenderElementInfo(int, qelVector) {}
void CMultiElement::RenderDragEffect(qelVector) {}
void CMultiElement::RenderElementParticles() {}

// ---- update ----

namespace {

// Whether the widget is one of the dialog's own controls.
bool HeldByDialog(CXDialog* dialog, const CBaseGui* widget) {
    CInterface* child = dialog ? dialog->GetChildInterface() : nullptr;
    return child &&
           std::find(child->controls.begin(), child->controls.end(), widget) != child->controls.end();
}

} // namespace

// A press on an element of a strip is the strip's from its start: what acts on presses in the room (the rule
// that a press outside a mini-window closes it) leaves it alone.
static void TakePressOnElement(const std::string& strip) {
    TFrameInput& frame = g_GuiManager.Input();
    if (frame.pressed)
        frame.click.Take(EClickOwner::Widget, strip);
}

// Runs the hint timers and the slide first, then the arrows, the fade of combined elements, the
// drag state machine, the element effects and the scroll limit. The mouse state is stored at the
// end, because presses and releases are found by comparing it with the previous frame.
void CMultiElement::Update(float dt) {
    // An open dialog holds the strips of the screen behind it; a strip of that dialog itself goes on.
    if (!g_GuiManager.openDialogs.empty() && !HeldByDialog(g_GuiManager.openDialogs.back(), this))
        return;
    hintTime -= dt;
    if (hintTime <= 0.0f) {
        hintIndexes[0] = hintIndexes[1] = -1;
        g_particleManager.StopEmitter(hintEffects[0], false);
        g_particleManager.StopEmitter(hintEffects[1], false);
    }
    g_particleManager.UpdateEmitter(dt, hintEffects[0]);
    g_particleManager.UpdateEmitter(dt, hintEffects[1]);
    if (winking)
        winking->Update(dt);
    CBaseGui::Update(dt);

    // Down, not held: a tap (pressed and let go between two frames) is down for its frame and up in the
    // next, so it takes an item and lets one go as a click does.
    const bool held = g_GuiManager.Mouse().Down();
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    g_GameScreen.cursorRequest = 0;
    const qelVector zero;
    // Brings the slide back to zero a little per call; Scroll accepts the next step only when both
    // parts are exactly zero.
    MovePointTowards(&scrollOffset, &zero, 2.0f);

    // A strip that lacks either arrow button ends here: no fading, dragging or element effects.
    // The mouse state is still stored, to keep the comparison right.
    if (!leftButton || !rightButton) {
        heldLastFrame = held;
        return;
    }
    // An arrow works only while there is something on its side. With eight elements and five
    // shown, the right one is enabled up to scrollIndex 2, as 3 + 5 already reaches the end.
    leftButton->SetEnabled(scrollIndex > 0);
    rightButton->SetEnabled(scrollIndex + maxVisible < GetElementCount());

    // This can remove elements, so it runs before the switch looks up an index under the mouse.
    FadeCombinedElements();

    switch (dragState) {
    case DRAG_IDLE: {
        returnRequested = false;
        if (IsOverToolbarButtons())
            break;
        combiPartner.clear();
        const int count = static_cast<int>(elements.size());
        if (draggableStrip && visible && count > 0) {
            const float rx = position.x + hotSpot.x;
            const float ry = position.y + hotSpot.y;
            const bool inRect = mx >= rx && my >= ry && mx < rx + clipWidth && my < ry + clipHeight;
            const int i = GetElementAtMouse();
            // A click is the release, so an item is picked up by one full click and dropped by the
            // next: the dragging state needs a new press before it can see another release.
            const bool click = heldLastFrame && !held;
            if (i != -1 && inRect)
                TakePressOnElement(uniqueName);
            if (i != -1 && click && inRect) {
                TMultiElementItem& item = elements[static_cast<size_t>(i)];
                // An element that belongs to a group cannot be taken, whatever its draggable flag
                // says.
                if (item.draggable && CanDragElement(i) && item.group.empty() && !item.frames.empty()) {
                    // Names the element that combines with the taken one; the loop further down
                    // raises the highlight of its frames while this is set.
                    if (const THidingObjectDesc* desc = GameScreen().GetDescByType(item.name))
                        combiPartner = desc->inventory_combi;
                    dragState = DRAG_DRAGGING;
                    // Keeps the distance from the slot's centre to the pointer: with the centre at
                    // (300, 200) and the pointer at (310, 195) it is (10, -5).
                    const qelVector slot = position + hotSpot + StripOffset(i, scrollIndex) +
                                           qelVector(segmentWidth / 2.0f, segmentHeight / 2.0f);
                    grabOffset = qelVector(mx, my) - slot;
                    selectedIndex = i;
                    g_GameScreen.tutorialTakenItem = item.name;
                    if (!takeSound.empty())
                        g_SoundManager.PlaySound(takeSound.c_str(), false);
                    // TakePressOnElement claims presses; the click that takes the item is a
                    // release and has to be claimed here.
                    g_GuiManager.Input().click.Take(EClickOwner::Widget, uniqueName);
                    if (g_GameParams.smooth_increase_invobject && item.dragSprite &&
                        item.frames.front().normal && item.dragSprite->width > 0.0f &&
                        item.dragSprite->height > 0.0f) {
                        // The scale at which the drag picture is as large as the icon: a 60 wide
                        // icon and a 120 wide drag picture give 0.5. If either ratio is above 1,
                        // both become 1, so the picture is never enlarged. The checks above keep
                        // the divisors from being zero.
                        dragScaleX = item.frames.front().normal->width / item.dragSprite->width;
                        dragScaleY = item.frames.front().normal->height / item.dragSprite->height;
                        if (dragScaleX > 1.0f || dragScaleY > 1.0f)
                            dragScaleX = dragScaleY = 1.0f;
                    }
                }
            }
        }
        // Only the frame in which the button goes down selects, and not when a drag has just
        // begun. A press beside the elements keeps the earlier choice.
        if (dragState == DRAG_IDLE && selectable && held && !heldLastFrame) {
            const int i = GetElementAtMouse();
            if (i != -1)
                pressedIndex = i;
        }
        break;
    }
    case DRAG_DRAGGING:
        if (g_GameParams.drug_no_cursor)
            g_GameScreen.cursorVisible = false;
        if (heldLastFrame && !held) {
            // One drop event per release. A match-3 game ends the drag at once, silently: the drop has
            // already been reported.
            FireEvent(GUI_EVENT_ELEMENT_DROPPED);
            // A handler of the drop event may already have ended the drag, so the state is checked
            // again. The end is silent because the same event would otherwise be sent twice.
            if (dragState == DRAG_DRAGGING && ServesMatch3Board())
                EndDrag(true);
        }
        break;
    case DRAG_RELEASED:
        // Without a request to return, the drag is over and the selection is cleared. Otherwise
        // the selection stays, since UpdateEffects needs it to find the slot to fly to. Both ways
        // finish with the same game event, here or on arrival.
        if (!returnRequested || selectedIndex == -1) {
            selectedIndex = -1;
            dragState = DRAG_IDLE;
            g_GuiEventRegistry.Fire(GUI_CHANNEL_GAME, 4, this);
        } else {
            qelSprite* sprite = GetSelectedSprite();
            // dragPos is the picture's top left corner; half its size moves the emitter to the
            // centre.
            const qelVector half =
                sprite ? qelVector(sprite->width / 2.0f, sprite->height / 2.0f) : qelVector();
            g_particleManager.SetEmitterPosition(returnEffect, dragPos + half, false);
            g_particleManager.StartEmitter(returnEffect);
            dragState = DRAG_RETURNING;
            returnRequested = false;
        }
        dragScaleX = dragScaleY = 1.0f;
        break;
    default:
        break;
    }

    bool destroyed = false;
    for (TMultiElementItem& item : elements) {
        // Frames of the combination partner fade their highlight in and the others fade it out, so
        // clearing combiPartner is enough to let it disappear.
        const float target = !combiPartner.empty() && item.name == combiPartner ? 255.0f : 0.0f;
        for (TMultiElementFrame& frame : item.frames) {
            MoveValueTowards(frame.highlightAlpha, target, 400.0f, &dt);
            if (frame.effect == -1)
                continue;
            g_particleManager.UpdateEmitter(dt, frame.effect);
            frame.effectTime -= dt;
            if (frame.effectTime <= 0.0f)
                g_particleManager.StopEmitter(frame.effect, false);
            // The emitter may stay active for a while after it was stopped, so it is destroyed
            // only when it reports that it has ended. The check after the loop relies on the
            // handle being -1 from then on.
            if (!g_particleManager.IsEmitterActive(frame.effect)) {
                g_particleManager.DestroyEmitter(frame.effect);
                destroyed = true;
            }
        }
        if (item.effect != -1) {
            g_particleManager.UpdateEmitter(dt, item.effect);
            if (!g_particleManager.IsEmitterActive(item.effect))
                g_particleManager.DestroyEmitter(item.effect);
        }
    }
    // Rebuilding waits until no frame effect is left and nothing is in flight, so that running
    // effects are not cut off. It stands outside the loop because a rebuild may change the
    // elements being walked.
    if (destroyed) {
        bool anyLeft = false;
        for (const TMultiElementItem& item : elements)
            for (const TMultiElementFrame& frame : item.frames)
                anyLeft = anyLeft || frame.effect != -1;
        if (!anyLeft && g_GameScreen.flyCounter <= 0)
            RebuildItems();
    }

    // Pulls the window back so that its last slots are not empty: with six elements, five shown
    // and scrollIndex 3, it becomes 1. A strip with fewer elements than slots starts at 0.
    const int count = GetElementCount();
    if (count > 1 && scrollIndex + maxVisible > count)
        scrollIndex = std::max(count - maxVisible, 0);

    // When the game has used the input, the button is remembered as up, so letting it go in the
    // next frame does not count as a click on the strip.
    heldLastFrame = GameScreen().HandleGameKeys() ? false : held;
}

void CMultiElement::UpdateEffects(float dt) {
    CBaseGui::UpdateEffects(dt);
    g_particleManager.UpdateEmitter(dt, returnEffect);
    // The sprite is fetched before the flight back can clear selectedIndex, so on the frame of
    // arrival the emitter is still centred by the item's size.
    qelSprite* sprite = nullptr;
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(elements.size())) {
        TMultiElementItem& item = elements[static_cast<size_t>(selectedIndex)];
        sprite =
            item.dragSprite ? item.dragSprite : (item.frames.empty() ? nullptr : item.frames.front().normal);
    }
    if (dragState == DRAG_RETURNING) {
        qelVector target;
        // The slot's place is worked out anew on each pass, so the flight follows a strip that
        // moves. A false result from MovePointTowards is taken as arrival and ends the drag.
        GetElementPos(&target, selectedIndex, true);
        if (!MovePointTowards(&dragPos, &target, 4.1f)) {
            selectedIndex = -1;
            dragState = DRAG_IDLE;
            g_GuiEventRegistry.Fire(GUI_CHANNEL_GAME, 4, this);
            g_particleManager.StopEmitter(returnEffect, false);
        }
    }
    const qelVector half = sprite ? qelVector(sprite->width / 2.0f, sprite->height / 2.0f) : qelVector();
    g_particleManager.SetEmitterPosition(returnEffect, dragPos + half, true);
}

// Lowers the remembered alphas and finishes the elements that have reached zero. The one named by
// targetName is replaced by the result object in its own slot, and the others are removed. Several
// can finish in one call, so the search starts again after each erased entry.
void CMultiElement::FadeCombinedElements() {
    for (auto& [key, value] : rememberedAlphas)
        MoveFloatTowards(&value, 0.0f, 300.0f);
    for (;;) {
        auto it = std::find_if(rememberedAlphas.begin(), rememberedAlphas.end(),
                               [](const auto& entry) { return entry.second < 0.0001f; });
        if (it == rememberedAlphas.end())
            break;
        const std::string key = it->first;
        TInventoryItemList* list = GetCurrentInventoryList();
        if (key == targetName) {
            const int index = FindElementIndex(key);
            if (auto* inventory = dynamic_cast<CInventory*>(this))
                inventory->AddObjectItem(resultObject, 1, index, 0, false, -1);
            if (list) {
                list->AddItem(resultObject, index, 1, 0, -1);
                list->RemoveItem(key);
            }
            targetName.clear();
            resultSprite = nullptr;
        } else {
            RemoveElement(key);
        }
        // If the inventory list still counts the used item after the steps above, it is removed by
        // force.
        if (list && FindNamedCounter(*list, key))
            list->RemoveItemForced(key);
        // The size is tested before the entry is erased, so 1 means that this is the last one.
        // With two elements fading, the first to finish sees 2 and skips this, and the result is
        // completed once.
        if (rememberedAlphas.size() == 1) {
            RebuildItems();
            // The rebuild comes before the effect, because the emitter belongs to an item that a
            // rebuild might replace. The name is copied, since resultObject is cleared before its
            // last use.
            const std::string produced = resultObject;
            StartCombineEffect(produced);
            resultObject.clear();
            GameScreen().NoteUsedInventoryItem(produced);
        }
        rememberedAlphas.erase(key);
    }
}

// Does nothing when the object is not on the strip or has no combination particle. An earlier
// emitter of the item is destroyed first. This effect has no time limit of its own: Update drops
// it once it is no longer active.
void CMultiElement::StartCombineEffect(const std::string& objectName) {
    TMultiElementItem* item = FindElement(objectName);
    const THidingObjectDesc* desc = GameScreen().GetDescByType(objectName);
    if (!item || !desc || desc->particle_combine_objects.empty())
        return;
    g_particleManager.DestroyEmitter(item->effect);
    item->effect = g_particleManager.CreateEmitter(desc->particle_combine_objects.c_str());
    g_particleManager.StartEmitter(item->effect);
    g_particleManager.UpdateEmitter(gui::TimerDelta(0), item->effect);
}

// When true, Update ends a drag in the same pass as the release instead of leaving that to a
// handler of the drop event.
bool CMultiElement::ServesMatch3Board() {
    return GameScreen().IsMatch3Game();
}
