// CHelperPuzzle: the strip of waiting pieces (dealing, scrolling, flying back, closing up), picking,
// carrying and dropping pieces, the lamps and the help they give the scene, and the catch-up with the
// objects found in the scene.
#include "minigames/helper_puzzle.h"

#include "controller/adventure_game.h"
#include "controller/play_state.h"
#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "games/base_game.h"
#include "games/find_object.h"
#include "games/trace_sink.h"
#include "gui/base_gui.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/hint_button.h"
#include "gui/xdialog.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/profile_manager.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/shell_state.h"
#include "support/view_transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Runs a puzzle whose pieces wait in a two-column scrolling strip and are dragged to their places;
// when the fourth lamp lights, the scene is asked to find an object for the player. A drag starts
// in PickUp and moves in CarryStep, but its outcome is settled in UpdateElements, which calls
// OnElementActivated to close up the strip or send the piece back. The strip, placedCount and
// lampsLit describe the same progress and have to change together. movingCount holds off new picks
// while a piece flies back, and scrollReady holds off a second scroll.
constexpr const char* kPuzzleHelpDialog = "HelperGame_Help_Dialog";

// The scene's own hidden-object game, reached through the controller's current game.
class CCurrentSceneGame : public IHelperScene {
public:
    // The game is borrowed, not owned, so this wrapper must not be used after the game is gone.
    explicit CCurrentSceneGame(CBaseGame* game) : game_(game) {}
    // The objects to find minus those the scene's list still shows (a row showing several of one object
    // counts each of them).
    int FoundCount() override {
        int listed = 0;
        for (const auto& list : game_->findLists)
            for (const TFindEntry& entry : list)
                listed += std::max(0, entry.second);
        // With rows of 2, 1 and 3 objects the sum is 6; if listedCount is 4, two have been found.
        return listed - game_->listedCount;
    }
    bool FindOneForPlayer() override {
        // A game of another type fails the cast and gives false, the same answer as a scene with
        // nothing taken.
        auto* scene = dynamic_cast<CFindObject*>(game_);
        return scene && scene->TakeNextListedObject();
    }

private:
    CBaseGame* game_;
};

// The count must be at least 1, because clamp needs its lower bound not to exceed the upper. Both
// callers draw only from a list they have just found non-empty.
int RandomBelow(int count) {
    EngineRef qel;
    const int k = qel->Random_NextInt(0, count - 1);
    return std::clamp(k, 0, count - 1);
}

qelSprite* FirstSprite(const TTemplateElement& element) {
    return element.sprites.empty() ? nullptr : element.sprites.front();
}

void SetClip(int x, int y, int w, int h) {
    if (EngineRef qel; qel) {
        qel->Gfx_SetClipRect(x, y, w, h);
    }
}

// Draws a right-menu button at its place on the screen, on top of what is drawn so far (the menu draws
// its children under the mini-game window).
void RenderOnTop(CBaseGui* child) {
    if (!child || !child->visible)
        return;
    // The position is relative to the parent, while this drawing happens outside it. A button at
    // 10 that stands at 610 on screen is shifted by 600 for the call and then put back, so the
    // menu's layout is unchanged.
    const qelVector shift = child->GetScreenPos(true) - child->position;
    child->position = child->position + shift;
    child->Render();
    child->position = child->position - shift;
}

// The registry calls back with the button first and the puzzle (the user data) second.
void OnHelperPuzzleArrowUp(void*, void* puzzle) {
    // Init registers the puzzle as the user data; a void pointer carries no type, so the cast has
    // to name that same class.
    static_cast<CHelperPuzzle*>(puzzle)->OnArrowUp();
}

void OnHelperPuzzleArrowDown(void*, void* puzzle) {
    static_cast<CHelperPuzzle*>(puzzle)->OnArrowDown();
}

void OnHelperPuzzleHelpButton(void*, void*) {
    ShowHelperPuzzleHelp();
}

} // namespace

void ShowHelperPuzzleHelp() {
    auto* dialog = dynamic_cast<CXDialog*>(PlayWidget(kPuzzleHelpDialog));
    if (!dialog)
        return;
    // The picture comes from the dialog's own resources. If it or either widget is missing, the
    // dialog still opens, only without this picture being set.
    CInterface* own = dialog->GetChildInterface();
    qelSprite* picture = own && own->resources ? own->resources->GetSprite("spt_puzzle") : nullptr;
    CBaseGui* image = dialog->FindChild("MainImage");
    CBaseGui* back = dialog->FindChild("MainBackGround");
    if (picture && image && back) {
        // The picture becomes the widget's only frame and is selected: a widget the layout gave no picture
        // has no frame selected, and would draw nothing.
        image->SetSprite(picture);
        image->currentTrack = 0;
        image->currentFrame = 0;
        // Centres the picture on the background: a background at 100 and 600 wide puts a picture
        // 400 wide at 200.
        image->position = qelVector(back->position.x + back->rect.width / 2.0f - picture->width / 2.0f,
                                    back->position.y + back->rect.height / 2.0f - picture->height / 2.0f);
    }
    dialog->Open();
}

CHelperPuzzle::CHelperPuzzle() = default;

CHelperPuzzle::~CHelperPuzzle() {
    // The registry holds this object as user data, so it has to let go before the object dies, or
    // a later click would call into freed memory. The buttons belong to the right menu and are
    // only hidden here, not deleted.
    g_GuiEventRegistry.UnregisterUserData(this);
    for (CBaseGui* widget : {arrowUp, arrowDown, helpButton})
        if (widget)
            widget->SetVisible(false);
    if (CBaseGui* helper = RightMenuChild("ButtonSwitchToHelperGame"))
        helper->SetVisible(true);
    if (CBaseGui* hidden = RightMenuChild("ButtonSwitchToHiddenGame"))
        hidden->SetVisible(false);
}

// An override wins over the running game. Otherwise each call replaces the wrapper made before, so
// a returned pointer is good only until the next call and should not be kept. Null means that no
// game is running, and callers have to check for it.
IHelperScene* CHelperPuzzle::Scene() {
    if (sceneOverride)
        return sceneOverride;
    CBaseGame* game = g_PlayState.currentGame ? g_PlayState.currentGame->WorldKey() : nullptr;
    if (!game)
        return nullptr;
    currentScene = std::make_unique<CCurrentSceneGame>(game);
    return currentScene.get();
}

bool CHelperPuzzle::Init() {
    CFieldMiniGame::Init();
    const std::vector<qelVector>& p = words.points;
    // The points come in pairs, a corner followed by a size: the clip window first, then the first
    // and second column. A list too short for a pair leaves those members at the values they had.
    if (p.size() >= 2) {
        clipX = static_cast<int>(p[0].x);
        clipY = static_cast<int>(p[0].y);
        clipWidth = static_cast<int>(p[1].x);
        clipHeight = static_cast<int>(p[1].y);
    }
    if (p.size() >= 6) {
        columnA = p[2];
        slotSizeA = p[3];
        columnB = p[4];
        slotSizeB = p[5];
    }
    // The columns must be read before this, since dealing lays the slots out from them. Syncing
    // removes random entries and leaves gaps, so the strip is dealt again from the pieces still
    // waiting. That deal recounts placedCount from the elements but leaves lampsLit as the sync
    // set it.
    SyncWithScene();
    DealStrip();
    arrowUp = RightMenuChild("ButtonHelperHiddenArrowUp");
    arrowDown = RightMenuChild("ButtonHelperHiddenArrowDown");
    for (CBaseGui* arrow : {arrowUp, arrowDown})
        if (arrow) {
            arrow->SetVisible(true);
            g_GuiEventRegistry.Register(0, 0, arrow, this,
                                        arrow == arrowUp ? &OnHelperPuzzleArrowUp : &OnHelperPuzzleArrowDown);
        }
    borderSprite = FindMiniGameSprite(words.border_spt);
    helpButton = RightMenuChild("ButtonHelperGameHelp");
    if (helpButton) {
        if (p.size() >= 7)
            helpButton->position = p[6];
        helpButton->SetVisible(true);
        g_GuiEventRegistry.Register(0, 0, helpButton, this, &OnHelperPuzzleHelpButton);
    }
    return true;
}

// Gives the corner at which the piece sits centred in its slot: a slot at 20, 100 wide, puts a
// sprite 60 wide at 40. A piece without a picture gets the slot's middle.
qelVector CHelperPuzzle::SlotTarget(const THelperPuzzleSlot& slot, const TTemplateElement& piece) {
    qelSprite* sprite = FirstSprite(piece);
    const float w = sprite ? sprite->width : 0.0f, h = sprite ? sprite->height : 0.0f;
    return qelVector(slot.slot_x + slot.slot_width / 2.0f - w / 2.0f,
                     slot.slot_y + slot.slot_height / 2.0f - h / 2.0f);
}

// Catches up with objects found in the scene, each worth four pieces, by putting random waiting
// pieces straight into place without flight or effect.
void CHelperPuzzle::SyncWithScene() {
    IHelperScene* scene = Scene();
    if (!scene)
        return;
    // An empty strip may simply not have been dealt yet; dealing also sets placedCount, which the
    // sum below relies on.
    if (strip.empty())
        DealStrip();
    const int found = scene->FoundCount();
    // Whole fours are compared, so pieces towards the next help are kept. With 3 found and 9
    // placed, n is 4 * (3 - 2) = 4; 13 are then placed and 13 - 12 leaves one lamp lit.
    int n = 4 * (found - placedCount / 4);
    // More pieces owed than the strip holds: the placing ends with the strip.
    while (n > 0 && !strip.empty()) {
        const int k = RandomBelow(static_cast<int>(strip.size()));
        THelperPuzzleSlot& slot = strip[static_cast<size_t>(k)];
        if (TTemplateElement* piece = slot.piece) {
            piece->position = piece->need_position;
            ChangePressState(*piece, kPressFinished);
            ++placedCount;
        }
        // The slot reference points into the strip, so the entry may be erased only after its last
        // use.
        strip.erase(strip.begin() + k);
        --n;
    }
    // If the strip ran out early, fewer pieces are placed than the finds are worth, and the lamps
    // stay at zero instead of going negative.
    lampsLit = std::max(0, placedCount - 4 * found);
}

// Rebuilds the strip and placedCount from the elements alone. Only elements with mutex 0 are
// pieces, and any that is not in its normal state counts as placed, so a deal must not happen
// while one is hovered or carried.
void CHelperPuzzle::DealStrip() {
    placedCount = 0;
    std::vector<TTemplateElement*> candidates;
    for (TTemplateElement& e : elements) {
        if (e.mutex != 0)
            continue;
        // The exact comparison works because placing copies need_position into position.
        if (e.position.x == e.need_position.x && e.position.y == e.need_position.y)
            e.press_state = kPressFinished;
        if (e.press_state != kPressNormal)
            ++placedCount;
        else
            candidates.push_back(&e);
    }
    strip.clear();
    movingCount = 0;
    int inColumn[2] = {0, 0};
    while (!candidates.empty()) {
        const int k = RandomBelow(static_cast<int>(candidates.size()));
        TTemplateElement* piece = candidates[static_cast<size_t>(k)];
        candidates.erase(candidates.begin() + k);
        // A piece without a picture is dropped before it takes a slot, so it leaves no gap.
        if (!FirstSprite(*piece))
            continue;
        // Entries alternate between the columns: 0, 2 and 4 go down the first, 1 and 3 down the
        // second. With slots 80 high, entry 4 stands 160 below the first column's top.
        const int column = static_cast<int>(strip.size() % 2);
        const qelVector origin = column == 0 ? columnA : columnB;
        const qelVector size = column == 0 ? slotSizeA : slotSizeB;
        THelperPuzzleSlot slot;
        slot.index = static_cast<int>(strip.size());
        slot.slot_x = origin.x;
        slot.slot_y = origin.y + static_cast<float>(inColumn[column]++) * size.y;
        slot.scroll_target_y = slot.slot_y;
        slot.slot_width = size.x;
        slot.slot_height = size.y;
        slot.piece = piece;
        const qelVector target = SlotTarget(slot, *piece);
        slot.target_x = target.x;
        slot.target_y = target.y;
        piece->position = target;
        strip.push_back(slot);
    }
    scrollIndex = 0;
}

// Takes a screen point, so the board's origin is added to the clip corner first. Points exactly on
// an edge count as inside.
bool CHelperPuzzle::IsInClipWindow(const qelVector& point) const {
    const qelVector origin = BoardOrigin();
    const float left = static_cast<float>(static_cast<int>(origin.x) + clipX);
    const float top = static_cast<float>(static_cast<int>(origin.y) + clipY);
    return point.x >= left && point.x <= left + static_cast<float>(clipWidth) && point.y >= top &&
           point.y <= top + static_cast<float>(clipHeight);
}

int CHelperPuzzle::FindSlotOfPiece(const TTemplateElement* piece) const {
    if (!piece)
        return -1;
    for (size_t i = 0; i < strip.size(); ++i)
        if (strip[i].piece == piece)
            return static_cast<int>(i);
    return -1;
}

// Modes 1 and 2 move the piece towards a slot that stands still, flying back or closing up; mode 3
// moves the slot itself and takes the piece along. Mode 0 is at rest.
void CHelperPuzzle::MoveSlotPiece(THelperPuzzleSlot& slot, float dt) {
    if (!slot.piece)
        return;
    if (slot.move_mode == 1 || slot.move_mode == 2) {
        const float speed = slot.move_mode == 1 ? kFlyBackSpeed : kShiftSpeed;
        // The step returns false on arrival. Only a flight was counted in movingCount, so only a
        // flight is taken off it.
        if (!StepPointTowards(slot.piece->position, qelVector(slot.target_x, slot.target_y), speed * 333.0f,
                              dt)) {
            // A flight ends also when a scroll took the entry over meanwhile (below).
            if (slot.move_mode == 1)
                movingCount = std::max(0, movingCount - 1);
            slot.move_mode = 0;
        }
    } else if (slot.move_mode == 3) {
        const float before = slot.slot_y;
        const bool moving = StepValueTowards(slot.slot_y, slot.scroll_target_y, kScrollSpeed, dt);
        const float moved = slot.slot_y - before;
        // Target and piece shift by the distance the slot really covered, so their offset from it
        // stays the same: a slot going from 100 to 94 takes both up by 6.
        slot.target_y += moved;
        slot.piece->position.y += moved;
        if (!moving) {
            slot.move_mode = 0;
            // All slots are sent the same distance at the same speed, so the first to arrive can
            // open the arrows for the next click.
            scrollReady = true;
        }
    }
}

void CHelperPuzzle::ScrollStrip(float distance) {
    for (THelperPuzzleSlot& slot : strip) {
        // A piece still flying back lands in its slot first: a scroll would otherwise take its flight over,
        // it would never arrive and the flight would keep every piece from being picked up.
        if (slot.move_mode == 1 && slot.piece) {
            slot.piece->position = qelVector(slot.target_x, slot.target_y);
            movingCount = std::max(0, movingCount - 1);
        } else if (slot.move_mode == 2 && slot.piece) {
            slot.piece->position = qelVector(slot.target_x, slot.target_y);
        }
        slot.move_mode = 3;
        // A positive distance moves the strip up, a negative one down.
        slot.scroll_target_y = slot.slot_y - distance;
    }
}

void CHelperPuzzle::OnArrowUp() {
    // An index below 1 covers the top of the strip and also the -1 that is left once the last
    // piece has been placed.
    if (!scrollReady || scrollIndex < 1 || scrollIndex > static_cast<int>(strip.size()))
        return;
    // Brings the previous entry to the first column's top. If that is 50 and the entry stands at
    // -30, the distance is -80 and every slot goes 80 down.
    ScrollStrip(strip[static_cast<size_t>(scrollIndex - 1)].slot_y - columnA.y);
    scrollIndex = std::max(0, scrollIndex - 1);
    scrollReady = false;
}

void CHelperPuzzle::OnArrowDown() {
    const int entries = static_cast<int>(strip.size());
    // Scrolling ends when the last entries are in view: with 10 entries and, say, 6 visible, the
    // index stops at 4.
    if (!scrollReady || scrollIndex < 0 || scrollIndex + kVisibleEntries >= entries)
        return;
    ScrollStrip(strip[static_cast<size_t>(scrollIndex + 1)].slot_y - columnA.y);
    scrollIndex = std::min(entries - 1, scrollIndex + 1);
    scrollReady = false;
}

bool CHelperPuzzle::CheckSolved() {
    // A carried piece may lie over its place without having been dropped, so nothing counts as
    // solved during a drag.
    if (dragState != 0)
        return false;
    for (const TTemplateElement& e : elements)
        if (e.mutex == 0 && !IsPlaced(e))
            return false;
    return true;
}

TTemplateElement* CHelperPuzzle::ElementAtPoint(const qelVector& point, TTemplateElement* element) {
    if (!element)
        return nullptr;
    // A mask sprite, where there is one, decides the clickable shape in place of the visible
    // picture.
    qelSprite* sprite = element->mask_sprite ? element->mask_sprite : SpriteStatesDisplaySprite(*element, 0);
    if (!sprite)
        return nullptr;
    return HitTest(*element, point, sprite) ? element : nullptr;
}

// The answer depends on the mouse alone, not on the element, which lets UpdateElements ask once
// with null for all pieces.
bool CHelperPuzzle::IsElementHoverable(TTemplateElement*) {
    return IsInClipWindow(ReadMiniGameInput().mouse);
}

// More than a question: it also records the lamps and the fixed picture, which RenderFixedElements
// needs, and answers false for them because they are drawn there.
bool CHelperPuzzle::IsElementVisible(int index) {
    TTemplateElement* e = ElementAt(index);
    if (!e)
        return false;
    if (e->mutex >= 1 && e->mutex <= 4) {
        lamps[e->mutex - 1] = e;
        return false;
    }
    if (e->mutex == 42) {
        fixedPicture = e;
        return false;
    }
    // Waiting and carried pieces are kept out of the general drawing, since RenderStrip and
    // RenderAttachedSprites draw them.
    return e->press_state != kPressNormal && e->press_state != kPressHover && e->press_state != kPressPressed;
}

void CHelperPuzzle::PickUp(const qelVector& mouse) {
    TTemplateElement* piece = DraggableElementAtPoint(mouse.x, mouse.y);
    if (!piece)
        return;
    // A piece already lying in its place at no angle cannot be taken out again.
    if (piece->current_angle == 0.0f && piece->position.x == piece->need_position.x &&
        piece->position.y == piece->need_position.y)
        return;
    // Cleared at every pick-up so that UpdateElements leaves the pressed piece alone until the
    // button has been seen up.
    dragReleased = false;
    if (piece->press_state != kPressFinished) {
        // A piece that is still pressed keeps its earlier state here; otherwise pressed would be
        // recorded as the state before pressed.
        const int previous =
            piece->press_state == kPressPressed ? piece->prev_press_state : piece->press_state;
        ChangePressState(*piece, kPressPressed);
        piece->prev_press_state = previous;
    }
    draggedElement = piece;
    dragState = 1;
    // CarryStep moves by the difference from this point, so an old value would make the piece jump
    // on its first step.
    lastMouse = mouse;
    dragStart = piece->position;
}

void CHelperPuzzle::CarryStep(const TMiniGameInput& input) {
    cursor = -1;
    g_CursorSet.SelectCursor(-1);
    TTemplateElement& e = *draggedElement;
    // Moving by the mouse's change keeps the piece held at the spot where it was grabbed.
    if (!words.type_no_demo || input.held)
        e.position = e.position + (input.mouse - lastMouse);
    lastMouse = input.mouse;
    const int slot = FindSlotOfPiece(&e);
    // Escape puts the piece straight back at its slot, with no drop sound and no test of its
    // place.
    if (input.escapeHeld && slot != -1) {
        const THelperPuzzleSlot& home = strip[static_cast<size_t>(slot)];
        e.position = qelVector(home.target_x, home.target_y);
        dragState = 0;
        draggedElement = nullptr;
        return;
    }
    // A click drops the carried piece; with hold-to-drag and no click to end it, letting the button go
    // does.
    const bool clickDrops = !words.type_no_demo || !words.words.empty();
    const bool drop = clickDrops ? input.pressed : input.released;
    if (!drop)
        return;
    // Closer than min_length is close enough. The piece then takes the exact coordinates, which
    // the equality tests elsewhere depend on.
    if (FirstSprite(e) && DistanceFromPlace(e) < e.min_length) {
        e.position = e.need_position;
        StartElementEffect(BoardOrigin() + e.position, e);
        PlayMiniGameSound(e.user_sound1);
    } else {
        PlayMiniGameSound(e.user_sound2);
    }
    e.glow = false;
    dragState = 0;
    // Clearing this hands the piece to UpdateElements, which passes over the carried one; the
    // press state is deliberately not settled here.
    draggedElement = nullptr;
}

void CHelperPuzzle::Update(float dt) {
    const int entries = static_cast<int>(strip.size());
    if (arrowDown)
        arrowDown->SetEnabled(scrollIndex + kVisibleEntries < entries);
    if (arrowUp)
        arrowUp->SetEnabled(scrollIndex > 0);
    // The fourth lamp stays lit for a moment so that the player sees the full row before it goes
    // dark.
    if (lampsLit == 4) {
        lampTimer += dt;
        if (lampTimer > 1.0f)
            lampsLit = 0;
    }
    for (THelperPuzzleSlot& slot : strip)
        MoveSlotPiece(slot, dt);
    const TMiniGameInput input = ReadMiniGameInput();
    ApplyElementCursor(DraggableElementAtPoint(input.mouse.x, input.mouse.y));
    // Has to run before CarryStep: when letting go is what drops the piece, that call ends the
    // drag, and the release would go unrecorded.
    if (dragState == 1 && !input.held)
        dragReleased = true;
    if (dragState == 0) {
        const CBaseGui* help = PlayWidget(kPuzzleHelpDialog);
        // A press while the help dialog is open belongs to the dialog and must not pick up a piece
        // beneath it.
        const bool press = input.pressed && (!help || !help->visible);
        if (movingCount == 0 && press && IsInClipWindow(input.mouse))
            PickUp(input.mouse);
    } else if (draggedElement) {
        CarryStep(input);
    } else {
        // A drag without a piece has nothing to carry, so it is ended rather than left blocking
        // new picks.
        dragState = 0;
    }
    FinishUpdate(dt);
}

void CHelperPuzzle::UpdateElements(float dt) {
    const TMiniGameInput input = ReadMiniGameInput();
    const bool down = input.held;
    // The release is found by comparing with the last frame, which is why heldLastFrame is stored
    // only at the end.
    const bool wentUp = heldLastFrame && !down;
    AdvanceRunningEffects(dt);
    const bool hoverable = IsElementHoverable(nullptr);
    for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
        TTemplateElement& e = elements[static_cast<size_t>(i)];
        StepValueTowards(e.alpha, 255.0f, 1000.0f, dt);
        if (e.mutex != 0 || e.sprites.empty())
            continue;
        const bool hit = hoverable && ElementAtPoint(input.mouse, &e);
        // A piece still fading in does not change between normal and hovered.
        const bool faded = e.alpha >= 255.0f;
        switch (e.press_state) {
        case kPressNormal:
            if (hit && faded)
                ChangePressState(e, kPressHover);
            break;
        case kPressHover:
            if (!hit) {
                if (faded)
                    ChangePressState(e, kPressNormal);
            } else if (wentUp) {
                ChangePressState(e, kPressPressed);
            }
            break;
        case kPressPressed:
            // A piece is let go once it is no longer carried and the drop's press came after the pick-up.
            if (&e == draggedElement || !dragReleased)
                break;
            // The state must be set before OnElementActivated is called, because that method reads
            // it to choose between placing the piece and sending it back.
            if (OnElementReleased(i)) {
                ChangePressState(e, kPressFinished);
                StartElementEffect(BoardOrigin() + e.position, e);
            } else {
                ChangePressState(e, kPressNormal);
            }
            OnElementActivated(i);
            break;
        default:
            break;
        }
    }
    StepRunningEffects(dt);
    heldLastFrame = down;
}

void CHelperPuzzle::OnElementActivated(int index) {
    TTemplateElement* e = ElementAt(index);
    if (!e || e->mutex != 0)
        return;
    // A placed piece leaves the strip, so a repeated call for it stops here and is not counted
    // twice.
    const int at = FindSlotOfPiece(e);
    if (at == -1)
        return;
    if (e->press_state == kPressFinished) {
        ++placedCount;
        ++lampsLit;
        if (lampsLit == 4) {
            // The timer starts from zero with the fourth lamp, and Update puts the lamps out from
            // it. The lamps run their course whether or not the scene could find an object.
            lampTimer = 0.0f;
            if (IHelperScene* scene = Scene())
                scene->FindOneForPlayer();
        }
        // Every later piece moves one entry forward, into the slot freed before it.
        for (size_t k = static_cast<size_t>(at); k + 1 < strip.size(); ++k) {
            THelperPuzzleSlot& slot = strip[k];
            THelperPuzzleSlot& next = strip[k + 1];
            // The flight becomes a shift, and a shift's arrival does not lower movingCount, so it
            // is taken off here. Otherwise picking would stay blocked.
            if (next.move_mode == 1)
                movingCount = std::max(0, movingCount - 1);
            // The slots stay put and only the pieces move along: if B is placed out of A, B, C, D,
            // slot 1 takes C, slot 2 takes D and the last slot goes.
            slot.piece = next.piece;
            if (slot.piece) {
                // Worked out anew because the piece now sits in another slot, often in the other
                // column, and sizes differ.
                const qelVector target = SlotTarget(slot, *slot.piece);
                slot.target_x = target.x;
                slot.target_y = target.y;
                slot.move_mode = 2;
            }
        }
        strip.pop_back();
        if (scrollIndex >= static_cast<int>(strip.size()))
            scrollIndex = static_cast<int>(strip.size()) - 1;
    } else if (e->press_state == kPressNormal) {
        THelperPuzzleSlot& slot = strip[static_cast<size_t>(at)];
        // A piece already flying is not counted again, since its single arrival lowers the count
        // only once.
        if (slot.move_mode != 1)
            ++movingCount;
        slot.move_mode = 1;
    }
}

void CHelperPuzzle::RenderFixedElements() {
    const qelVector origin = BoardOrigin();
    auto draw = [&](TTemplateElement* e) {
        qelSprite* sprite = e ? FirstSprite(*e) : nullptr;
        if (sprite)
            DrawSpriteEx(sprite, origin.x + e->position.x, origin.y + e->position.y, 0.0f, 1.0f, 0.0f);
    };
    draw(fixedPicture);
    // The limit keeps the index inside the four lamps, and a lamp not recorded yet is skipped by
    // draw.
    for (int i = 0; i < std::min(lampsLit, 4); ++i)
        draw(lamps[i]);
}

void CHelperPuzzle::RenderSlotPiece(const THelperPuzzleSlot& slot) {
    // The carried piece is drawn by RenderAttachedSprites instead, outside the strip's clip
    // window.
    if (!slot.piece || slot.piece == draggedElement)
        return;
    qelSprite* sprite = FirstSprite(*slot.piece);
    if (!sprite)
        return;
    const qelVector at = BoardOrigin() + slot.piece->position;
    const uint32_t white = 0xFFFFFFFFu;
    // Waiting pieces are drawn at nine tenths of their size; in the hand they are full size.
    DrawSpriteEx(sprite, at.x - sprite->hotX, at.y - sprite->hotY, 0.0f, 0.9f, 0.0f, &white);
}

void CHelperPuzzle::RenderStrip() {
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        const qelVector origin = BoardOrigin();
        const float x = origin.x + static_cast<float>(clipX), y = origin.y + static_cast<float>(clipY);
        // Both heights are tested because the scale divides by one and multiplies by the other.
        if (profile->settings.full_screen && g_screenScale.lastPictureHeight > 0.0f && g_screenHeight > 0) {
            // The picture is scaled to the screen's height and centred between side bars. A 1024
            // by 768 picture on 1920 by 1080 gives r = 1.40625 and a bar of 240, so x = 100 lands
            // at 380.
            const float r = static_cast<float>(g_screenHeight) / g_screenScale.lastPictureHeight;
            const float bar = (static_cast<float>(g_screenWidth) - g_screenScale.lastPictureWidth * r) / 2.0f;
            SetClip(static_cast<int>(x * r + bar), static_cast<int>(y * r), static_cast<int>(clipWidth * r),
                    static_cast<int>(clipHeight * r));
        } else {
            SetClip(static_cast<int>(x), static_cast<int>(y), clipWidth, clipHeight);
        }
    }
    // A piece flying back is held over until the strip's clip has been replaced, and so comes out
    // above the waiting pieces.
    const THelperPuzzleSlot* flying = nullptr;
    for (const THelperPuzzleSlot& slot : strip) {
        if (slot.move_mode == 1)
            flying = &slot;
        else
            RenderSlotPiece(slot);
    }
    SetClip(0, 0, 0, 0);
    if (flying)
        RenderSlotPiece(*flying);
}

void CHelperPuzzle::Render() {
    // The field's own drawing puts the mini-game window's picture down first: everything else lies on it.
    CFieldMiniGame::Render();
    RenderFixedElements();
    RenderOnTop(helpButton);
    CTemplateMiniGame::Render();
    RenderStrip();
    // The border goes on after the strip, so it lies over pieces cut off at the window's edge.
    if (borderSprite) {
        const qelVector at = BoardOrigin() + words.border_local_position;
        DrawSpriteEx(borderSprite, at.x, at.y, 0.0f, 1.0f, 0.0f);
    }
    const int alpha = MiniWindowAlpha();
    for (int i = 0; i < 2; ++i)
        if (hintEmitters[i] != -1)
            g_particleManager.SetEmitterPosition(hintEmitters[i], hintPoints[i], true);
    RenderHintEmitters(&alpha);
    // The arrows come last so that neither the strip nor its border covers them.
    RenderOnTop(arrowUp);
    RenderOnTop(arrowDown);
}

void CHelperPuzzle::RenderAttachedSprites() {
    RenderDraggedObject();
    if (!draggedElement)
        return;
    TTemplateElement& e = *draggedElement;
    // The picture for the current press state is preferred; the first sprite stands in when that
    // state has none.
    qelSprite* shown = SpriteStatesDisplaySprite(e, e.press_state);
    if (!shown)
        shown = FirstSprite(e);
    if (!shown)
        return;
    const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
    const qelVector at = BoardOrigin() + e.position;
    if (e.glow) {
        const int blend = shown->quad.blend;
        // The sprite's own blend mode is changed for the glow alone and put back at once, or later
        // draws of the sprite would use it.
        shown->quad.blend = 0;
        const qelVector centre(at.x + shown->width / 2.0f, at.y + shown->height / 2.0f);
        // The glow is a copy one tenth larger about the same centre: at 100 wide it is 110 and
        // starts 55 left of the middle, leaving a rim of 5 around the piece drawn next.
        DrawSpriteEx(shown, centre.x - shown->width * 0.55f, centre.y - shown->height * 0.55f, 0.0f, 1.1f,
                     0.0f, &colour);
        shown->quad.blend = blend;
    }
    DrawSpriteEx(shown, at.x, at.y, e.current_angle, 1.0f, 0.0f, &colour);
}

// The run trace's line: the pieces in place, the lamps lit and the pieces waiting in the strip.
void CHelperPuzzle::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("helper", "placed " + std::to_string(placedCount) + " lamps " + std::to_string(lampsLit) +
                                " strip " + std::to_string(strip.size()));
}
