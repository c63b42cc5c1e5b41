// CFindObject: the per-frame update, which polls the mouse and the keys and routes a click to the
// clicked object's action, the found handler or the misclick count.
#include "games/find_object.h"

#include "controller/hint_behavior_manager.h"
#include "controller/hint_particle.h"
#include "controller/play_state.h"
#include "engine/engine_ref.h"
#include "games/sub_game_windows.h"
#include "games/sub_location_conditions.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "profiles/achievements.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/text_format.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstdlib>
#include <string>

bool CFindObject::IsObjectClickable(CWorldObject* object) {
    THintStep* step = g_HintBehaviorManager.GetCurrentStep();
    const int kind = step ? step->showTypeIndex : -1;
    CBaseGui* splash = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "hint_splash");
    const bool splashShown = splash && splash->visible;
    const bool splashEnabled = splash && splash->enabled;
    if (kind == TutorialEventOk && splashShown)
        return false;
    if (!object)
        return true;
    const TObjectDesc* desc = object->GetDesc();
    const std::string type = desc ? desc->type : std::string();
    const std::string first = step ? step->desc.param1 : std::string();
    const std::string second = step ? step->desc.param2 : std::string();
    switch (kind) {
    case TutorialEventButtonClick:
    case 16: // combine two inventory items
    case TutorialEventGiveInventoryObject:
    case 36: // zoom in, out and move
    case 37:
    case 38:
        return false;
    case 11: // drag a combination part
    case TutorialEventFindObject:
        return type == first;
    case 12: { // build a combination: the clicked object must be a part of every named receiver
        std::vector<CWorldObject*> receivers;
        g_worldObjectManager.CollectObjectsByType(first, receivers, this);
        const bool inScene = g_worldObjectManager.ContainsObject(object);
        for (CWorldObject* receiver : receivers)
            if (!inScene || object->combi_mutex != receiver->receiver_mutex)
                return false;
        return true;
    }
    case TutorialEventInventoryOpen:
        return !splashEnabled;
    case TutorialEventStartGame:
        return second.empty() || second == type;
    case 25: // use an item on an object
        if (splashEnabled) {
            std::vector<CWorldObject*> named;
            g_worldObjectManager.CollectObjectsByType(first, named, this);
            for (CWorldObject* o : named)
                if (const TStateHidingObjDesc* s = o->GetCurrentState();
                    s && s->inventory_cast_set.count(type))
                    return true;
            return type == first;
        }
        return true;
    case 26: // make a palette
        return type == first;
    default:
        return true;
    }
}

namespace {

bool IsLayer2WidgetVisible(const char* name) {
    CBaseGui* widget = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name);
    return widget && widget->visible;
}

} // namespace

void CFindObject::Update(float dt) {
    CBaseGame::Update(dt);
    if (g_PlayState.switchingGames || g_debugListActive[0] || g_debugListActive[1])
        return;
    UpdateSceneUpkeep(dt);
    const TFrameInput& input = FrameInput();
    TScenePointer p;
    input.GetPointer(&p.x, &p.y);
    if (WaitForMisclickPenalty(dt) || !g_GuiFrame.appFocus)
        return;
    p.down = input.Down();
    UpdateCompletion(dt, p.down);
    // Timed states count down every frame the scene plays, whatever the frame does with the mouse and while
    // the tutorial's balloon waits: a frame that changed one runs no clicked action.
    const bool timedStateChanged = CountDownTimedStates(dt);
    PickPointedObject(p);
    // An early end of the update still takes this frame's button state, so that one press is one click.
    if (TakeObjectToInventory(p) || FollowWayToSubLocation(p)) {
        buttonWasDown = buttonHeld = p.down;
        return;
    }
    ApplyCreatedItemStates();
    // Drops on the scene: an item out of the inventory, a dragged scene object, or the click that takes
    // up an object of a combination. They come before the scenario actions and end the frame: after them,
    // the click that takes an object up ("ActiveDrag") would put it down again at once, and the click that
    // puts a dragged object down would also act on the object under it. (Timed states have already
    // counted down this frame.)
    if (UpdateDrops(p.x, p.y, p.buttonDown, p.combiCandidate)) {
        buttonWasDown = buttonHeld = p.down;
        return;
    }
    // An object whose sub-game plays in a mini-game window opens that window with the click.
    if (p.newClick && !p.overHud && OpenSubGameWindowOf(*this, p.object)) {
        FrameInput().click.Take(EClickOwner::Scene);
        buttonWasDown = buttonHeld = p.down;
        return;
    }
    RunSceneClick(p, timedStateChanged);
    UpdateSceneTimers(dt, p.down);
    // A click on nothing in the open scene leaves a mark where it landed; a click the play screen's widgets
    // held is no click on the scene.
    if (p.newClick && !p.object && !p.overHud && p.sceneOpen && !IsLayer2WidgetVisible("hint_splash") &&
        ShowsWrongClick() && !IsMouseOverHud() && !draggedObject)
        AddWrongClickMark(qelVector(p.x, p.y), false);
    timeSinceFind += dt;
    buttonHeld = p.down;
}

void CFindObject::UpdateSceneUpkeep(float dt) {
    UpdateWrongClickMarks(dt);
    // What the profile holds for this game's objects (sub-games finished, states that acted elsewhere).
    ApplyIteratedObjects();
    ApplyActivatedObjects();
    ApplyAcceptedObjects();
    timedObjects.clear();
    g_worldObjectManager.CollectObjectsWithoutHideMutex(timedObjects);
    if (endEmitter != -1)
        g_particleManager.UpdateEmitter(dt, endEmitter);
    if (gameEmitter != -1)
        g_particleManager.UpdateEmitter(dt, gameEmitter);
}

bool CFindObject::WaitForMisclickPenalty(float dt) {
    // The misclick penalty blocks the scene while it runs; once it is over (also when it lasted no time
    // at all) the mouse moves at its own speed again.
    if (!penaltyRunning)
        return false;
    penaltyTime -= dt;
    if (penaltyTime > 0.0f)
        return true;
    penaltyRunning = false;
    if (EngineRef qel = EngineRef::RunningOnly(); qel)
        qel->Input_SetMouseScale(1.0f);
    if (g_misclickEmitter != -1)
        g_particleManager.StopEmitter(g_misclickEmitter, true);
    return false;
}

void CFindObject::UpdateCompletion(float dt, bool down) {
    // Completion: the list is exhausted and nothing found is still on its way; with a current
    // sub-location the record's end effect plays first, until its time runs out or the player clicks.
    // Once over it stays over, so that the effect does not start again in the next frame.
    finished = IsListExhausted(true);
    completed = finished && g_worldObjectManager.freeObjects.empty();
    // A location view stays open while its objects still lead to unfinished sub-locations or sub-games.
    if (finished && record && record->Location && HasPendingActiveObjects(nullptr)) {
        finished = false;
        completed = false;
    }
    if (!completed || !g_PlayState.currentSubLocation || !record || endEmitterState == 2)
        return;
    if (endEmitterState == 0) {
        endEmitterState = 1;
        endEmitterTime = 0.0f;
        if (!record->particle_win.empty() && endEmitter == -1) {
            endEmitter = g_particleManager.CreateEmitter(record->particle_win.c_str());
            if (endEmitter != -1) {
                g_particleManager.SetEmitterPosition(endEmitter, record->pos_particle_win, false);
                g_particleManager.StartEmitter(endEmitter);
            }
        }
    }
    completed = false;
    endEmitterTime += dt;
    if (endEmitterTime > record->time_win || (down && !buttonHeld)) {
        completed = true;
        endEmitterState = 2;
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            if (TSavedGameState* saved = profile->progress.FindGameState(g_PlayState.currentSubLocationN))
                saved->done_flag = true;
    }
}

void CFindObject::PickPointedObject(TScenePointer& p) {
    const float x = p.x, y = p.y;
    CWorldObject* object = ObjectAtPoint(x, y, this, isSubGame && g_PlayState.windowOpen);
    p.buttonDown = p.down;
    for (const char* name : {"CloseMiniWindowBtn", "SkipMiniWindowBtn"})
        if (auto* button = dynamic_cast<CButton*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name));
            button && button->state == 2)
            p.buttonDown = false;
    if (IsLayer2WidgetVisible("dialog_dialogs"))
        p.buttonDown = false;
    if (p.down)
        gameEmitter = -1;

    // What the tutorial does not allow is not clickable; nor is an object that opens a sub-game while the
    // pointer rests on the button that shows the ways out.
    const THintStep* step = g_HintBehaviorManager.GetCurrentStep();
    if (object &&
        ((step && step->showTypeIndex == 35) || object->receiver_mutex > 0 || !IsObjectClickable(object)))
        object = nullptr;
    if (object && FindSubGameForObject(object, nullptr, nullptr) != -1 &&
        VisibleButtonHit(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "ShowMoveLocation"), x, y))
        object = nullptr;

    // The play screen's widgets hold the click; objects of the other search mode, objects under a showing
    // hint arrow and objects during the backdrop's fade are not clickable.
    p.overHud = IsPointOverHud(x, y) || IsPointInOpenMiniWindow(*this, x, y);
    if (g_GuiManager.layers[GUI_LAYER_ADVENTURE]) {
        CBaseGui* hit = nullptr;
        if (g_GuiManager.FindWidgetAtPointTop(x, y, GUI_LAYER_ADVENTURE, &hit) && hit)
            p.overHud = true;
    }
    if (p.overHud) {
        object = nullptr;
        cursor = 0;
    }
    if (object && object->click_type == (g_PlayState.freeSearchMode ? 2 : 1))
        object = nullptr;
    if (object && (arrowAlpha > 0.0f || (g_backdropAlpha > 0.0f && g_backdropAlpha < 255.0f)))
        object = nullptr;

    UpdateDebugControls(object);
    // An object of a combination is no click of its own, but a click takes it up to be combined.
    p.combiCandidate = GetTopDialog() == nullptr ? object : nullptr;
    if (object && object->combi_mutex > 0)
        object = nullptr;
    p.object = object;

    // A click that a widget or a dialog took is theirs alone, also when it closed the dialog in this frame's
    // update of the GUI, before this one: the room neither finds nor misses with it.
    p.clickForScene = FrameInput().click.ForScene();
    p.newClick = p.buttonDown && !buttonHeld && p.clickForScene;
    // A conversation that a click starts waits for that click's release; a tap's came in the frame of its
    // press, before the click moved the object on, so the next frame takes it as that release.
    p.tapReleasedBefore = tapClickLastFrame;
    tapClickLastFrame = p.newClick && FrameInput().Tapped();
}

bool CFindObject::TakeObjectToInventory(TScenePointer& p) {
    CWorldObject* object = p.object;
    if (object && p.buttonDown) {
        if (const TObjectDesc* desc = object->GetDesc()) {
            NoteClickedObjectName(desc->type);
            NoteObjectStateName(desc->type + ":" + std::to_string(object->state_index));
            g_notepadObjectNotes.insert(desc->type);
        }
    }
    if (!object || !p.newClick)
        return false;
    // A clicked hint target puts the hint out.
    for (auto& hint : hintParticles)
        if (hint && hint->GetPhase() != 0 && hint->GetObject() == object)
            hint->FadeOut(0.5f);
    if (const TObjectDesc* desc = object->GetDesc(); desc && !desc->general_object_name.empty()) {
        const qelVector from = WorldViewToScreen(object->GetPosition());
        FlyObjectToInventory(desc->general_object_name, this, &from, object->state_index, true, nullptr, 0,
                             false, true);
        g_worldObjectManager.RemoveObject(object, true);
        FrameInput().click.Take(EClickOwner::Scene);
        return true;
    }
    // The clicked object's state plays its click animation over it, whatever its action does.
    object->PlayClickAnim();
    return false;
}

bool CFindObject::FollowWayToSubLocation(TScenePointer& p) {
    // The inventory's background holds the pointer; elsewhere the record's cursor shows.
    if (p.object && VisibleButtonHit(GetInventoryBackground(), p.x, p.y))
        p.object = nullptr;
    if (!p.overHud) {
        const int recordCursor = record ? CCursorSet::FindCursor(record->game_cursor.c_str()) : -1;
        cursor = recordCursor < 0 ? 0 : recordCursor;
    }
    // An object leading to another sub-location shows the way-out cursor while that sub-location can be
    // played; a click on it asks the controller to go there.
    if (!p.object)
        return false;
    const int sub = FindSubLocationOfObject(p.object);
    if (sub == -1)
        return false;
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TSavedGameState* saved = profile ? profile->progress.FindGameState(sub) : nullptr;
    const bool enabled = IsSubLocationEnabled(sub, g_PlayState.currentLocation, nullptr);
    if (!((saved && !saved->done_flag) || (!saved && enabled)))
        return false;
    cursor = 6;
    if (!p.newClick || !enabled)
        return false;
    requestedSubLocation = sub;
    FrameInput().click.Take(EClickOwner::Scene);
    return true;
}

void CFindObject::RunSceneClick(TScenePointer& p, bool timedStateChanged) {
    CWorldObject* object = p.object;
    // While the tutorial's balloon waits for its OK button, clicked objects run no action of their own.
    CBaseGui* splash = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "hint_splash");
    CBaseGui* splashOk = splash ? splash->FindChild("button_ok") : nullptr;
    const bool balloonWaits = splash && splash->visible && splashOk && splashOk->visible;

    // A new click on an object of a find-and-open pair shows the pair's text where the pair puts it. The
    // prompt covers the scene, so the text of the object to find waits until the click has found it:
    // shown first, it would keep that object from ever being found by a click.
    const TBlockFindOpen* pair = nullptr;
    std::string pairText;
    if (p.newClick && object && !balloonWaits)
        pairText = GetFindOpenText(object, &pair);
    auto showPairText = [&] {
        if (!pairText.empty() && pair)
            if (IGamePresenter* presenter = GetGamePresenter()) {
                TPromt prompt;
                prompt.text = pairText;
                prompt.position = pair->dlg_pos;
                presenter->ShowClickPrompt(prompt);
            }
    };
    const bool textAfterClick = pair && pair->find == object->GetType();
    if (!textAfterClick)
        showPairText();

    // The click proper: a frame with the button down after one with it up, with no dialog over the scene.
    p.sceneOpen = GetTopDialog() == nullptr || GetOpenSubSubLocationDialog() != nullptr;

    // Scenario actions: the automatic states choose the frame's object, else it is the one clicked.
    bool actionRan = false;
    if (!balloonWaits) {
        bool automatic = false;
        CWorldObject* actionObject = RunActionScans(
            object, (FrameInput().released && p.clickForScene) || p.tapReleasedBefore, &automatic);
        if (!timedStateChanged)
            actionRan =
                DispatchObjectAction(actionObject, automatic, p.newClick && p.sceneOpen && !p.overHud) &&
                actionObject == object;
    }
    if (p.newClick && !p.overHud && p.sceneOpen) {
        if (object && object->hide_mutex_secret > 0) {
            std::set<CWorldObject*> hidden;
            g_worldObjectManager.CollectObjectsByHideMutex(object->hide_mutex_secret, hidden);
            for (CWorldObject* o : hidden) {
                o->hide_object_mutex = -1;
                o->StartScaleEffect();
            }
            TakeFoundObject(object, true, false, false);
            FrameInput().click.Take(EClickOwner::Scene);
        } else if (actionRan) {
            // The object's action took the click; a listed object that is still there is found as well.
            if (g_worldObjectManager.LookupLiveObject(object))
                TakeFoundObject(object, false, false, false);
        } else if (TakeClickedObject(object)) {
            // The game took the click: it leaves no trail.
            FrameInput().click.Take(EClickOwner::Scene);
        } else {
            OnMisclick();
        }
    } else if (p.newClick && p.overHud) {
        // The play screen's widgets hold the click, whether or not a button took it.
        FrameInput().click.Take(EClickOwner::Widget, "play screen");
    }
    if (textAfterClick)
        showPairText();
}

void CFindObject::UpdateSceneTimers(float dt, bool down) {
    comboTimer -= dt;
    if (comboTimer <= 0.0f)
        combo = 1;
    if (auto* text = dynamic_cast<CText*>(remainingWidget))
        text->SetText(FormatWString(L"%d", listedCount));
    buttonWasDown = down;
    FireTimePrompt(static_cast<float>(timeLimit - GetRemainingTime()));
    DropFinishedListEntries();

    // Effects tied to objects run on; a secret object whose timer runs out leaves the scene.
    for (auto& [tied, emitter] : g_worldObjectManager.objectEmitters)
        if (emitter != -1)
            g_particleManager.UpdateEmitter(dt, emitter);
    for (CWorldObject* o : timedObjects) {
        if (o->time_secret_last <= 0.0f || !g_worldObjectManager.LookupLiveObject(o))
            continue;
        o->time_secret_last = std::max(0.0f, o->time_secret_last - dt);
        if (o->time_secret_last == 0.0f)
            g_worldObjectManager.RemoveObject(o, true);
    }
    for (auto& [found, emitter] : foundObjectEmitters)
        if (emitter != -1)
            g_particleManager.UpdateEmitter(dt, emitter);
}
