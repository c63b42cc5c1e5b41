// CFindObject: construction, Init, finding and missing, completion and the misclick penalty of the
// difficulties.
#include "games/find_object.h"

#include "controller/hint_behavior_manager.h"
#include "controller/hint_particle.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "engine/engine_ref.h"
#include "games/game_adapter.h"
#include "games/sub_location_conditions.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "gui/toolbar_panel.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "profiles/achievements.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/cursor_set.h"
#include "support/text_format.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_actions.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdlib>

// Shared by all games and outliving each of them, which is why Init stops a leftover effect; -1
// means there is none.
int g_misclickEmitter = -1;
qelVector g_misclickEffectPosition;

// Leaves out untouched for an unknown difficulty, and OnMisclick then starts no penalty.
bool GetMisclickPenalty(int difficulty, TMisclickPenalty& out) {
    const TGameParams& p = g_GameParams;
    switch (difficulty) {
    case 0:
        out = {p.max_false_clicks, p.false_clicks_fx, p.false_clicks_fx_pos, p.time_blocked_false_clicks,
               p.speed_cursor_coeff};
        return true;
    case 1:
        out = {p.level_normal_max_clicks, p.level_normal_clicks_fx, p.level_normal_clicks_fx_pos,
               p.level_normal_time_blocked_clicks, p.level_normal_speed_cursor_coeff};
        return true;
    case 2:
        out = {p.level_hard_max_clicks, p.level_hard_clicks_fx, p.level_hard_clicks_fx_pos,
               p.level_hard_time_blocked_clicks, p.level_hard_speed_cursor_coeff};
        return true;
    default:
        return false;
    }
}

CFindObject::CFindObject() = default;

bool g_hintInProgress = false;

CFindObject::~CFindObject() {
    // The registered callbacks carry this object as their user data, so they must go before it
    // does.
    g_GuiEventRegistry.UnregisterUserData(this);

    if (endEmitter != -1)
        g_particleManager.DestroyEmitter(endEmitter);
    for (auto& [object, emitter] : foundObjectEmitters)
        g_particleManager.DestroyEmitter(emitter);
    foundObjectEmitters.clear();
    g_worldObjectManager.RemoveGameObjectEmitters(this);
    g_worldObjectManager.DestroyGameFields(this);
}

bool CFindObject::Init() {
    BuildSubLocationConditions(g_PlayState.currentLocation);
    CBaseGame::Init();
    g_CursorSet.SelectCursor(0);
    if (!rightMenu)
        return false;
    // An item the inventory strip lets go of over the scene is the one in hand.
    g_GuiEventRegistry.RegisterAnySource(GUI_CHANNEL_WIDGETS, GUI_EVENT_ELEMENT_DROPPED, this,
                                         [](void* source, void* game) {
                                             // The registration accepts any source, so the handler
                                             // itself must drop events that do not come from the
                                             // inventory widget.
                                             if (source && source == GetInventoryWidget())
                                                 static_cast<CFindObject*>(game)->OnInventoryCombine();
                                         });
    RegisterCloseUpCallbacks();
    for (auto& list : findLists)
        std::sort(list.begin(), list.end());
    completed = false;
    takeAwayTimePerFalseClick = static_cast<float>(GetParamInt("take_away_time_false_clicks"));
    timePerClick = static_cast<float>(GetParamInt("time_per_click"));
    clickScore = GetParamInt("click_score");
    findsText = GetParam("finds");
    findSerial = 0;
    if (g_PlayState.freeSearchMode) {
        for (const char* name : {"remaining_obj", "HidingBackGround_add_ex", "HidingBackGround_add_re"})
            if (CBaseGui* w = rightMenu->FindChild(name))
                w->SetVisible(false);
        if (CBaseGui* w = rightMenu->FindChild("ButtonMap")) {
            w->SetVisible(false);
            w->enabled = false;
        }
    }
    // The parts of collectables the player already holds leave the scene.
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        g_worldObjectManager.QueueTakenObjects(profile->progress.found_global_objects);
    if (CBaseGui* w = rightMenu->FindChild("place_desc"))
        w->SetVisible(false);
    // A game without things to find, opened in a mini-game window over the scene, plays on its own
    // objects: the toolbar's search list stays the scene's, which would otherwise read its list as found
    // and end when the window closes.
    const bool listOfItsOwn = !findsText.empty() || GameOf(g_MiniGameWindows.lastWindowGame) != this;
    // forceFindList overrides only UsesFindList; a game without a list of its own still builds
    // none.
    if ((UsesFindList() || forceFindList) && listOfItsOwn)
        BuildFindList(findsText);
    elapsedTime = 0.0f;
    searchListMode = -1;
    RefreshWorldObjects();
    AttachFindOpenEmitters();
    // A button already down when the scene starts is recorded as held, so that press does not look
    // like one begun in this scene.
    buttonHeld = g_GuiManager.Mouse().Down();
    buttonWasDown = buttonHeld;
    tapClickLastFrame = false;
    // The first hint effect's arrival gives the search list back.
    if (hintParticles[0])
        g_GuiEventRegistry.Register(1, HintEventEnded, hintParticles[0].get(), this, [](void*, void* game) {
            static_cast<CFindObject*>(game)->OnSearchListButton();
        });
    if (g_misclickEmitter != -1)
        g_particleManager.StopEmitter(g_misclickEmitter, true);
    return true;
}

bool CFindObject::IsCompleted() {
    // A location view outside free search reports neither completion nor finish, although both
    // flags are still kept up to date inside the class.
    if (record && record->Location && !g_PlayState.freeSearchMode)
        return false;
    return completed;
}

bool CFindObject::IsFinished() {
    if (record && record->Location && !g_PlayState.freeSearchMode)
        return false;
    return finished;
}

void CFindObject::SetRemainingTime(int seconds) {
    // Time is stored as elapsed seconds: with a limit of 600, 450 remaining seconds become 150
    // elapsed.
    elapsedTime = static_cast<float>(timeLimit - seconds);
}

bool CFindObject::IsSearchedObject(const THidingObjectDesc* desc) {
    if (!desc)
        return false;
    for (const auto& [type, extra] : findExtras)
        if (type == desc->type)
            return true;
    return false;
}

std::string CFindObject::GetProgressText() {
    // Shows found against total: 12 to find with 5 still listed reads "(7/12)".
    return FormatString("(%d/%d)", findCount - listedCount, findCount);
}

bool CFindObject::HasObjectsOfType(const std::string& type) {
    std::vector<CWorldObject*> found;
    return g_worldObjectManager.CollectObjectsByType(type, found, this) && !found.empty();
}

// Counts the active rows still to find. With onlyPresent, a row whose type has no object in this
// game's scene does not count, so the list may be exhausted while rows still show. A missing list
// widget gives false, while an empty list gives true.
bool CFindObject::IsListExhausted(bool onlyPresent) {
    if (!listWidget)
        return false;
    int count = 0;
    for (const CListBoxBaseElement& row : listWidget->rows) {
        if (!row.active)
            continue;
        if (onlyPresent && !HasObjectsOfType(row.tag))
            continue;
        ++count;
    }
    return count == 0;
}

void CFindObject::CountFoundType(const std::string& type) {
    // Marks the type as found without an object, money or score. TakeNextListedObject skips types
    // that have an entry here.
    ++foundCounts[type];
    RefillSearchList();
}

void CFindObject::OnObjectFound(CWorldObject* object) {
    // Objects without a hide mutex (-1) add neither to the found counts nor to the money.
    if (!object || object->hide_object_mutex == -1)
        return;
    TObjectDesc* desc = object->GetDesc();
    if (!desc)
        return;
    ++foundCounts[desc->type];
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        profile->progress.money += desc->money;
    FireBehaviorTrigger(TriggerFindsAll);
}

// Takes an object out of the scene as a find: decides whether it may be taken, pays the score,
// records the find, removes the object and then works out whether the game is over. A false return
// comes before any of these changes, so the caller may treat the click as a miss.
bool CFindObject::TakeFoundObject(CWorldObject* object, bool force, bool composite, bool assisted) {
    if (!object)
        return false;
    TObjectDesc* desc = object->GetDesc();
    const TGlobalObjectRecord* global = nullptr;
    bool accepted = force;
    if (!accepted) {
        // Combination objects, and in free search decor or undescribed ones, skip the list and
        // collectable rules. They can pass only the last rule, which asks for a described,
        // non-decor object without a hide mutex.
        bool toLastRule = object->combi_mutex > 0 || ((!desc || desc->decor) && g_PlayState.freeSearchMode);
        if (!toLastRule) {
            if (desc && IsInVisibleSearchList(desc) && object->GetInventoryObj().empty())
                accepted = true;
            else if ((global = g_worldObjectManager.FindGlobalObjectOf(object)) != nullptr)
                accepted = true;
        }
        if (!accepted)
            accepted = object->hide_object_mutex == -1 && desc && !desc->decor;
    }
    if (!accepted)
        return false;
    // The lookup above is reached only when the list rule fails, so forced and listed finds need
    // it here for the score factor and the collectable handling.
    if (!global)
        global = g_worldObjectManager.FindGlobalObjectOf(object);

    // The entry is erased along with its emitter; otherwise the map would keep a stale object
    // pointer and the destructor would destroy the same emitter again.
    if (auto it = foundObjectEmitters.find(object); it != foundObjectEmitters.end()) {
        g_particleManager.StopEmitter(it->second, true);
        g_particleManager.DestroyEmitter(it->second);
        foundObjectEmitters.erase(it);
    }
    int scoreFactor = 1;
    if (global)
        scoreFactor = 5;
    else
        g_SoundManager.PlaySound(composite ? "find_composite_object" : "find_object", false);
    draggedObject = nullptr;

    // Combo: a find within the combo window adds one multiple of the click score.
    if (comboTimer <= 0.0f)
        combo = 1;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // Once the time has run out, points are paid only to a profile that has relax mode off.
    if (GetRemainingTime() > 0 || (profile && !profile->settings.relax_mode)) {
        // An object without a hide mutex pays its own bonus. Otherwise, with a click score of 100,
        // three quick finds pay 100, 200 and 300, and a collectable found third pays 1500.
        int points = object->hide_object_mutex == -1 ? object->bonus_score : combo * clickScore * scoreFactor;
        score += points;
        g_ScoreCounter.AddPoints(points, true);
    }
    if (desc && desc->part_of_global_obj && profile)
        profile->progress.global_object_names.insert(desc->type);
    if (TStateHidingObjDesc* state = object->GetCurrentState(); state && !state->sound_fx.empty())
        g_SoundManager.PlaySound(state->sound_fx.c_str(), false);
    OnObjectFound(object);
    std::string type = desc ? desc->type : std::string();
    NoteClickedObjectName(type);
    FireFindPrompt(type);
    // An assisted find is counted at any speed, an unaided one only within 20 seconds of the
    // previous find; a slower unaided find enters neither count.
    if (timeSinceFind <= 20.0f) {
        if (assisted)
            ++assistedFinds;
        else
            ++quickFinds;
    } else if (assisted) {
        ++assistedFinds;
    }
    timeSinceFind = 0.0f;
    ++findSerial;
    FireCountPrompt(findSerial);
    // Raised after scoring, so it applies to the next find; if the timer has run out by then, the
    // combo starts again at 1.
    ++combo;
    comboTimer = timePerClick;

    g_worldObjectManager.RemoveObject(object, desc && desc->accept_no_effect);
    OnObjectMarked(object);
    // A find breaks the run of misses, so only misses in a row lead to a penalty.
    misclickRun = 0;
    g_lastFoundType = type;
    if (CToolbarPanel* panel = GetToolbarPanel())
        panel->SwitchToObjectList();
    RefillSearchList();

    // A location view stays open while objects still lead to unfinished sub-locations or sub-games.
    const bool locationPending = record && record->Location && HasPendingActiveObjects(nullptr);
    // Remembered so that the saved done flag and the end triggers below fire on the change to
    // finished, not on each later find.
    bool wasFinished = finished;
    // Completion is stricter than finishing: the manager's freeObjects must be empty as well. A
    // game can therefore be finished but not yet completed.
    completed = listWidget && IsListExhausted(true) && g_worldObjectManager.freeObjects.empty();
    if (locationPending)
        completed = false;
    finished = IsListExhausted(true) && !locationPending;
    if (finished && !wasFinished) {
        if (profile)
            if (TSavedGameState* state = profile->progress.FindGameState(g_PlayState.currentSubLocationN))
                state->done_flag = true;
        for (int kind : {TriggerEnd, TriggerAttentiveness, TriggerFalseClicks, TriggerSpeed})
            FireBehaviorTrigger(kind);
    }
    // Runs after both flags are settled, so the handler sees the state that this find produced.
    if (global && desc)
        OnCollectablePartFound(*global, *desc);
    if (finished)
        RefreshWorldObjects();
    return true;
}

// A miss does not count while an object is dragged, a penalty runs, a dialog is open, the mouse is
// over the HUD, the list is missing or empty, or in free search.
void CFindObject::OnMisclick() {
    if (draggedObject || !listWidget || listWidget->rows.empty() || penaltyTime > 0.0f ||
        g_PlayState.freeSearchMode || GetTopDialog() != nullptr || IsMouseOverHud())
        return;
    // misclickRun goes back to 0 after a find or a penalty, while misclicks is not reset by
    // either.
    ++misclickRun;
    ++misclicks;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    TMisclickPenalty row;
    if (!profile || !GetMisclickPenalty(profile->settings.difficulty, row))
        return;
    // With a threshold of 5, four misses in a row return here and the fifth starts the penalty.
    if (misclickRun < row.threshold)
        return;
    // One penalty effect at a time: the previous penalty's emitter goes before the new one is made, so
    // that a player who keeps missing does not pile up an emitter per penalty.
    g_particleManager.DestroyEmitter(g_misclickEmitter);
    g_misclickEmitter = g_particleManager.CreateEmitter(row.effect.c_str());
    g_misclickEffectPosition = row.effectPosition;
    penaltyTime = row.time;
    penaltyRunning = true;
    // The mouse scale needs a running engine. Without one, the penalty time set above still holds.
    if (EngineRef qel = EngineRef::RunningOnly(); qel)
        qel->Input_SetMouseScale(row.mouseScale);
    if (g_misclickEmitter != -1) {
        g_particleManager.StopEmitter(g_misclickEmitter, true);
        g_particleManager.StartEmitter(g_misclickEmitter);
    }
    // The next penalty needs the full number of misses again.
    misclickRun = 0;
}

// Refuses while the inventory is opening for an object or a scene object is being dragged. A
// widget that is not a CInventory casts to null, leaving only the drag to check.
bool CFindObject::CanUseInventory(int) {
    if (auto* inventory = dynamic_cast<CInventory*>(GetInventoryWidget());
        inventory && inventory->openState == INVENTORY_OPENING_FOR_OBJECT)
        return false;
    return draggedObject == nullptr;
}

bool CFindObject::TakeNextListedObject() {
    std::string type;
    // Picks the first type of findLists[1] that has no found count and whose searchList entry has
    // a nonzero second value.
    for (const TFindEntry& e : findLists[1]) {
        if (foundCounts.count(e.first))
            continue;
        for (const TFindEntry& s : searchList)
            if (s.first == e.first && s.second != 0) {
                type = e.first;
                break;
            }
        if (!type.empty())
            break;
    }
    if (type.empty())
        return false;
    std::vector<CWorldObject*> objects;
    g_worldObjectManager.CollectObjectsByType(type, objects, this);
    for (CWorldObject* o : objects) {
        // An object with states is first brought to its last state, with the objects its second-to-last
        // state links to.
        const TObjectDesc* desc = o->GetDesc();
        if (desc && desc->states.size() >= 2) {
            const std::string& linked = desc->states[desc->states.size() - 2].linked_objects;
            // Walks the names between semicolons and skips empty ones: "a;;b" gives "a", then
            // nothing, then "b". At the last name find returns npos, which min turns into the
            // length, so start moves past the end and the loop stops.
            for (size_t start = 0; start <= linked.size();) {
                const size_t end = std::min(linked.find(';', start), linked.size());
                if (end > start)
                    if (CWorldObject* other = FindObjectByType(linked.substr(start, end - start)))
                        other->ActivateState();
                start = end + 1;
            }
            o->ActivateState();
        }
        // Every collected object of the type is taken. The force flag skips the acceptance rules,
        // and the last argument counts each as an assisted find.
        TakeFoundObject(o, true, false, true);
    }
    return true;
}
