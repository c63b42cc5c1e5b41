// CFindObject: the scenario actions of scene objects. Every frame the scans of automatic states (sub-game
// triggers, timed states, states that play by themselves, a conversation waiting for a released click)
// choose the frame's object; then the action of that object's current state runs, on a click or by itself.
#include "games/find_object.h"

#include "controller/controller_callbacks.h"
#include "controller/hint_behavior_manager.h"
#include "controller/hint_particle.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "engine/engine_ref.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/xdialog.h"
#include "media/sound_manager.h"
#include "platform/data_paths.h"
#include "profiles/extras_catalogue.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_actions.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

enum : int {
    kActionActiveAny = 2,
    kActionActiveDrag = 3,
    kActionNextLocationStart = 9,
    kActionMoviePlay = 12,
    kActionAviPlay = 14,
    kActionCreatePalette = 15,
    kActionToBrush = 16,
    kActionToPaint = 17,
    kActionCreateTiegel = 18,
    kActionAddToNotepad = 20,
    kActionExtraWallpaper = 21,
    kActionExtraPuzzle = 24,
};

// Every object of every field, field by field and each field's in the order they were made: the scans look
// at the whole scene, and the object a scan settles on (the last one it finds) must be the same in every
// run, which the objects' addresses are not.
std::vector<CWorldObject*> AllObjects() {
    std::vector<CWorldObject*> out;
    for (auto& [index, field] : g_worldObjectManager.fields)
        field.objects.AppendInMakingOrder(out);
    return out;
}

CInventory* Inventory() {
    return dynamic_cast<CInventory*>(GetInventoryWidget());
}

// An item taken out of the inventory is in the player's hand while it is dragged and once let go.
bool InventoryItemInHand() {
    CInventory* inventory = Inventory();
    return !g_inventoryObjectInHand.empty() || (inventory && inventory->dragState == DRAG_DRAGGING);
}

float ReadSeconds(const std::string& text) {
    return static_cast<float>(std::atof(text.c_str()));
}

void AppendOnce(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// What a clicked object records in the profile: its "mode_param" type under the game "mode_param2".
struct TActionRecord {
    bool active = false;
    bool iterate = false;
    bool accept = false;
    int gameN = 0;
    std::string type;
};

// The clicked object's record goes into the profile's lists of the game it names.
void RecordInProfile(CFindObject& game, const TActionRecord& r) {
    if (r.active)
        game.AddActivatedObject(r.gameN, r.type);
    if (r.iterate)
        game.AddIteratedObject(r.gameN, r.type, 0);
    if (r.accept)
        game.AddAcceptedObject(r.gameN, r.type);
}

TActionRecord RecordOf(const CWorldObject& object) {
    TActionRecord r;
    r.active = object.IsStateActiveObj();
    r.iterate = object.IsStateIterateObj();
    r.accept = object.IsStateAcceptObj();
    r.gameN = std::atoi(object.GetStateModeParam2().c_str());
    r.type = object.GetStateModeParam();
    return r;
}

} // namespace

bool CFindObject::IsActionFileAllowed(const std::string& file) {
    if (platform::IsDataPath(file))
        return true;
    if (EngineRef qel = EngineRef::RunningOnly(); qel)
        qel->System_WriteLog("Scene object file outside the data refused: %s", file.c_str());
    return false;
}

bool CFindObject::CountDownTimedStates(float dt) {
    bool changed = false;
    for (CWorldObject* o : AllObjects()) {
        if (o->GetStateAction() != kActionWaitTime || !g_worldObjectManager.LookupLiveObject(o))
            continue;
        TStateHidingObjDesc* state = o->GetCurrentState();
        TStateRuntime* runtime = o->GetCurrentRuntime();
        if (!state || !runtime)
            continue;
        runtime->wait_countdown = std::min(runtime->wait_countdown, ReadSeconds(state->mode_param));
        runtime->wait_countdown -= dt;
        if (runtime->wait_countdown < 0.0f) {
            // The state counts again in full should the object come back to it.
            runtime->wait_countdown = 1.0e10f;
            ApplyObjectState(o);
            o->ActivateState();
            ApplyIteratedObjects();
            changed = true;
        }
    }
    return changed;
}

CWorldObject* CFindObject::RunActionScans(CWorldObject* object, bool released, bool* automatic) {
    *automatic = false;
    CWorldObject* chosen = object;
    const std::vector<CWorldObject*> objects = AllObjects();

    // Sub-game triggers that open their game by themselves.
    for (CWorldObject* o : objects) {
        if (o->IsBusy() || o->GetStateAction() != kActionAutoPlayGame)
            continue;
        const TSubGameDesc* entry = nullptr;
        const int gameN = FindSubGameForObject(o, nullptr, &entry);
        if (gameN == -1 || !entry || entry->inventory_link)
            continue;
        chosen = o;
        *automatic = true;
        requestedNextGame = gameN;
        if (o->IsStateIterateObj())
            ApplyStateActivations(o->GetDesc(), o->state_index);
    }

    // Timed states still waiting (their countdown ran earlier in the update) are the frame's object.
    for (CWorldObject* o : objects) {
        if (o->GetStateAction() != kActionWaitTime || !g_worldObjectManager.LookupLiveObject(o) ||
            !o->GetCurrentState() || !o->GetCurrentRuntime())
            continue;
        chosen = o;
        *automatic = true;
        requestedNextGame = -1;
    }

    // States that play by themselves; a conversation among them waits for a released click.
    for (CWorldObject* o : objects) {
        if (!o->IsStateAutoPlay())
            continue;
        const int action = o->GetStateAction();
        if (action == kActionMoviePlay || action == kActionAviPlay) {
            o->PlayModeParamMovie();
            continue;
        }
        if (o == pendingConversation)
            continue;
        chosen = o;
        *automatic = true;
        requestedNextGame = -1;
        if (o->IsStateClickPlay()) {
            pendingConversation = o;
            conversationArmed = false;
        }
    }

    if (pendingConversation && !g_worldObjectManager.LookupLiveObject(pendingConversation))
        pendingConversation = nullptr;
    if (released && pendingConversation && !g_controllerCallbacks.clickLocked && IsObjectClickable(nullptr)) {
        CBaseGui* splash = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "hint_splash");
        if (splash && !splash->visible) {
            chosen = pendingConversation;
            *automatic = true;
            conversationArmed = true;
        }
    }
    return chosen;
}

bool CFindObject::DispatchObjectAction(CWorldObject* object, bool automatic, bool newClick) {
    if (!object || InventoryItemInHand())
        return false;
    TStateHidingObjDesc* state = object->GetCurrentState();
    TObjectDesc* desc = object->GetDesc();
    if (!state || !desc)
        return false;
    automatic = automatic || state->auto_play;
    CInventory* inventory = Inventory();
    if (inventory && inventory->openState == INVENTORY_OPENING_FOR_OBJECT && !automatic)
        return false;
    if (!newClick && !automatic)
        return false;
    const int action = object->GetStateAction();
    if (g_PlayState.freeSearchMode && action != kActionClick && !automatic)
        return false;

    switch (action) {
    case kActionToInventory:
        return TakeObjectAction(object, *state, *desc);
    case kActionClick:
    case kActionActiveAny:
    case kActionActiveDrag:
        return ActivateObjectAction(object, action, *desc);
    case kActionDialogActive:
        return OpenObjectHintAction(object, *state);
    case kActionPersDialog:
        return StartConversationAction(object, *state);
    case kActionNextLocationStart:
    case kActionSwapSpriteStates:
    case kActionMoviePlay:
    case kActionScrollToBackScreen:
    case kActionAviPlay:
        return PlayObjectAction(object, action);
    case kActionCreatePalette:
    case kActionToBrush:
    case kActionToPaint:
        return PaletteObjectAction(object, action, *state, *desc);
    default:
        return HandOverObjectAction(object, action, *state, *desc);
    }
}

bool CFindObject::TakeObjectAction(CWorldObject* object, TStateHidingObjDesc& state, TObjectDesc& desc) {
    if (!object->IsVisible())
        return false;
    g_SoundManager.PlaySound("to_inventory_obj", false);
    if (auto* pickUp = dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "Get_Object"));
        pickUp && pickUp->visible)
        pickUp->Close(true);
    NoteTakenObjectName(desc.type);
    if (!state.sound_fx.empty())
        g_SoundManager.PlaySound(state.sound_fx.c_str(), false);
    // A location view (or a game in the mini-window) shows the object close up first; elsewhere, or when
    // there is no close-up to show, the item flies into its slot at once.
    closeUpObject = object;
    closeUpDesc = &desc;
    const bool closeUpShown =
        ((record && record->Location) || g_PlayState.windowOpen) && ShowObjectCloseUp(object);
    if (!closeUpShown)
        TakeCloseUpObject();
    FrameInput().click.Take(EClickOwner::Scene);
    return true;
}

bool CFindObject::ActivateObjectAction(CWorldObject* object, int action, const TObjectDesc& desc) {
    if (action == kActionActiveDrag) {
        float x = 0.0f, y = 0.0f;
        g_GuiManager.Mouse().GetPointer(&x, &y);
        draggedObject = object;
        dragOffset = qelVector(x, y) - object->GetPosition();
        dragPosition = qelVector(x, y);
        dragReturning = false;
        g_TutorialNotes.clickDragObject = desc.name;
        FrameInput().click.Take(EClickOwner::Scene);
        return true;
    }
    if (action == kActionClick)
        g_TutorialNotes.activatedObjectType = desc.type;
    const TActionRecord r = RecordOf(*object);
    ApplyObjectState(object);
    if (action == kActionClick)
        object->ActivateState();
    else
        g_worldObjectManager.RemoveObject(object, false);
    RecordInProfile(*this, r);
    if (action == kActionClick) {
        NoteClickedObjectName(desc.type);
        FrameInput().click.Take(EClickOwner::Scene);
    }
    return true;
}

bool CFindObject::OpenObjectHintAction(CWorldObject* object, TStateHidingObjDesc& state) {
    g_SoundManager.PlaySound("active_obj_click_dialog", false);
    FrameInput().click.Take(EClickOwner::Scene);
    CInventory* inventory = Inventory();
    if (inventory && inventory->openState != INVENTORY_OPENING && !state.auto_play)
        return true;
    const bool autoPlay = state.auto_play;
    const std::string file = state.mode_param;
    if (object->GetStateInventoryCastObj().empty() || autoPlay)
        ApplyObjectState(object);
    auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "hint_obj_dialog"));
    IGamePresenter* presenter = GetGamePresenter();
    if (dialog && object->enabled && presenter && IsActionFileAllowed(file) &&
        presenter->LoadObjectHint(dialog, file))
        dialog->Open();
    if (autoPlay)
        object->ActivateState();
    return true;
}

bool CFindObject::StartConversationAction(CWorldObject* object, TStateHidingObjDesc& state) {
    if (!conversationArmed)
        return false;
    if (auto* hint = dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "hint_obj_dialog"));
        hint && hint->visible)
        hint->Close(false);
    for (auto& particle : hintParticles)
        if (particle)
            particle->FadeOut(0.0f);
    auto* dialog =
        dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "dialog_dialogs_obj"));
    if (!dialog || dialog->visible)
        return true;
    g_SoundManager.PlaySound("active_obj_click_dialog", false);
    pendingConversation = nullptr;
    conversationArmed = false;
    const std::string file = state.mode_param;
    if (object->enabled && IsActionFileAllowed(file))
        if (IGamePresenter* presenter = GetGamePresenter())
            presenter->StartConversation(dialog, file);
    if (g_PlayState.windowOpen)
        g_MiniGameWindows.RequestWindowClose();
    // Once the conversation has closed, the controller moves the object on to its next state.
    g_PlayState.pendingCloseUpObject = object;
    return true;
}

bool CFindObject::PlayObjectAction(CWorldObject* object, int action) {
    switch (action) {
    case kActionNextLocationStart:
        if (object->IsBusy())
            return false;
        nextLocationRequested = true;
        FrameInput().click.Take(EClickOwner::Scene);
        return true;
    case kActionSwapSpriteStates:
        object->SwapSpriteState();
        return true;
    case kActionMoviePlay:
        object->PlayModeParamMovie();
        return true;
    case kActionScrollToBackScreen:
        StartHalfScroll();
        return true;
    case kActionAviPlay:
        object->StartModeParamAvi(std::atoi(object->GetStateModeParam2().c_str()) != 0);
        return true;
    default:
        return false;
    }
}

bool CFindObject::PaletteObjectAction(CWorldObject* object, int action, TStateHidingObjDesc& state,
                                      TObjectDesc& desc) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (action == kActionCreatePalette) {
        if (profile)
            profile->progress.palette.palette_active = true;
        ApplyObjectState(object);
        object->ActivateState();
        g_TutorialNotes.paletteCreated = true;
    } else {
        if (profile)
            AppendOnce(action == kActionToBrush ? profile->progress.palette.palette_list_a
                                                : profile->progress.palette.palette_list_b,
                       std::atoi(state.mode_param.c_str()));
        ApplyObjectState(object);
        object->ActivateState();
        // A brush only goes into the palette's list; a paint and the palette itself fly to the palette.
        if (action == kActionToBrush)
            return true;
    }
    g_TutorialNotes.activatedObjectType = desc.type;
    ApplyObjectState(object);
    const qelVector from = WorldViewToScreen(object->GetPosition());
    FlyObjectToPalette(desc.name, this, &from, object->state_index, true, nullptr, 0.0f, false, true, true);
    g_worldObjectManager.QueueDelete(object);
    FrameInput().click.Take(EClickOwner::Scene);
    return true;
}

bool CFindObject::HandOverObjectAction(CWorldObject* object, int action, TStateHidingObjDesc& state,
                                       const TObjectDesc& desc) {
    if (action == kActionCreateTiegel) {
        // The crucible is handed over: the play screen offers it from now on, also after a Continue.
        if (CTiegel* crucible = CTiegel::GetInstance()) {
            crucible->SetActive(true);
            crucible->SetHighlight(true);
            crucible->Update(0.0f);
            if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
                profile->progress.crucible_made = true;
            object->ActivateState();
        }
        return true;
    }
    if (action == kActionAddToNotepad) {
        if (!rightMenu)
            return false;
        ApplyObjectState(object);
        object->ActivateState();
        g_TutorialNotes.activatedObjectType = desc.type;
        FlyNoteToNotepad(rightMenu->FindChild("NotepadBtn"), object, this, 0.0f);
        return true;
    }
    if (action >= kActionExtraWallpaper && action <= kActionExtraPuzzle) {
        static const int kKinds[] = {1, 2, 4, 5};
        const int index = std::atoi(state.mode_param.c_str());
        ApplyObjectState(object);
        object->ActivateState();
        g_ExtrasCatalogue.UnlockElement(kKinds[action - kActionExtraWallpaper], index);
        return true;
    }
    // Groups, sub-game triggers, combinations made on creation, timed states and the earthquake do
    // nothing on a click of their own.
    return false;
}
