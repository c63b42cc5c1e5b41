// The tutorial's step logic: loading a script, the 42 event conditions, the per-frame run of every block,
// the balloon and the button gating.
#include "controller/hint_behavior_manager.h"

#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "gui/base_gui.h"
#include "schemas/conversations.h"
#include "support/data_xml.h"
#include "support/xml_loader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

// Runs the tutorial's steps from events that the play leaves in a shared set of notes. The Note
// functions write them, and Update tests them against the current step of each block: a step is
// waited for, shown in the balloon, then ended in favour of the next. Loading turns a script into
// blocks, resolves event and sprite names, and restores the first block's saved step. Screen and
// profile are reached through the host, so a load succeeds only once one with a balloon is set.
// Update clears most notes at its end, so an event must be noted before the Update that should see
// it.
TTutorialNotes g_TutorialNotes;
TTutorialCheck g_TutorialCheck;
CHintBehaviorManager g_HintBehaviorManager;

namespace {

// Whole numbers and seconds written in a step's parameters; text that is not a number reads as 0.
int ParamInt(const std::string& text) {
    // strtol sets errno only on failure, so an old ERANGE would otherwise spoil a good number. The
    // range test also covers platforms where long is wider than int: "3000000000" gives 0 instead
    // of a cut-off value, while "12abc" gives 12.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > INT32_MAX || value < INT32_MIN)
        return 0;
    return static_cast<int>(value);
}

float ParamFloat(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

// The timed rules of the first-play flags: the timer runs only while the flag is set.
bool TimedFlag(bool& flag, THintStep& step, const std::string& p1, float dt) {
    // The timer is tested before dt is added, so the rule holds one call after the time is
    // reached: with p1 "1" and dt 0.5 the first two calls count to 1.0 and the third returns true.
    // That call also clears the flag, so the rule holds once per setting of it.
    if (!flag)
        return false;
    if (step.stepTimer >= ParamFloat(p1)) {
        flag = false;
        step.stepTimer = 0.0f;
        return true;
    }
    step.stepTimer += dt;
    return false;
}

} // namespace

// The single-name notes keep only the last name written before the next Update; an earlier one in
// the same frame is lost.
void NoteUsedInventoryItem(std::string name) {
    g_TutorialNotes.usedInventoryItem = std::move(name);
}
void NoteTakenObjectName(std::string name) {
    g_TutorialNotes.takenObject = std::move(name);
}
void NoteUseTargetName(std::string name) {
    g_TutorialNotes.useTarget = std::move(name);
}
void NoteClickedObjectName(std::string name) {
    g_TutorialNotes.clickedObject = std::move(name);
}
void NoteObjectStateName(std::string name) {
    g_TutorialNotes.objectStateName = std::move(name);
}
// The two notepad buttons share one name here, so the replacement has to come before the insert
// for scripts to match either of them. Pressed buttons and dialogs are sets, so several in one
// frame are all kept.
void NoteButtonPressed(std::string name) {
    if (name == "NotepadBtnReading")
        name = "NotepadBtn";
    g_TutorialNotes.pressedButtons.insert(std::move(name));
}
void NoteDialogOpened(std::string name) {
    g_TutorialNotes.openedDialogs.insert(std::move(name));
}
void NoteDialogClosed(std::string name) {
    g_TutorialNotes.closedDialogs.insert(std::move(name));
}

CHintBehaviorManager::CHintBehaviorManager() = default;
// Defaulted here and not in the header because the unique_ptr to qelResourceManager needs the
// complete type to delete it, and the header only declares that class.
CHintBehaviorManager::~CHintBehaviorManager() = default;

// Without an installed host a shared default one answers "nothing there", so callers need no null
// test.
ITutorialHost& CHintBehaviorManager::Host() {
    static ITutorialHost none;
    return host ? *host : none;
}

void CHintBehaviorManager::Reset() {
    // The steps hold plain sprite pointers looked up in the resources, so blocks and resources
    // have to go together. The host is only forgotten, not deleted.
    blocks.clear();
    resources.reset();
    advancePending = false;
    host = nullptr;
}

// The event-type names are the hint scripts' own table, kept with their binding declarations.
int CHintBehaviorManager::GetEventTypeIndex(const std::string& name) {
    return HintEventTypeFromName(name);
}

// Drops the old script before it asks for the balloon, so a failed load does not leave the
// previous tutorial running.
bool CHintBehaviorManager::Prepare() {
    resources.reset();
    blocks.clear();
    advancePending = false;
    if (!Host().HasBalloon())
        return false;
    Host().ResetBalloon();
    return true;
}

bool CHintBehaviorManager::Load(const char* path, const char* resourceScript) {
    // The file's text goes the way of a text handed over; a file that cannot be read loads nothing.
    std::string text;
    if (!path || !*path || !ReadDataBytes(path, text)) {
        Prepare();
        return false;
    }
    return LoadText(text, resourceScript);
}

// Prepare comes before the check of the resource script, so even a call with an empty name removes
// the old blocks. The parsed script is local, which lets its steps be moved into blocks; each gets
// fresh run-time values: not shown, timers at zero.
bool CHintBehaviorManager::LoadText(const std::string& text, const char* resourceScript) {
    if (!Prepare())
        return false;
    if (!resourceScript || !*resourceScript)
        return false;
    THintBehavior script;
    if (!XmlRecordRead(XmlRecordFromText(text, "hint_behavior", script)))
        return false;
    for (TBlockHint& block : script.Blocks) {
        THintBlock& out = blocks.emplace_back();
        for (TStepHint& step : block.steps)
            out.steps.push_back(THintStep{std::move(step)});
    }
    return Finish(resourceScript);
}

// Resolves the event names once, so the per-frame test is a switch on integers. A name that is not
// in the table becomes -1, for which CheckCondition returns false: a step with such a show type
// does not appear.
bool CHintBehaviorManager::Finish(const char* resourceScript) {
    resources = std::make_unique<qelResourceManager>(resourceScript);
    if (!blocks.empty() && Host().HasProfile()) {
        if (!Host().HasCurrentGame())
            return false;
        blocks.front().currentStep = Host().GetSavedTutorialStep();
    }
    for (THintBlock& block : blocks) {
        for (THintStep& step : block.steps) {
            step.showTypeIndex = GetEventTypeIndex(step.desc.type_action);
            step.closeTypeIndex = GetEventTypeIndex(step.desc.close_type);
            step.backSprite = Host().FindSprite(resources.get(), step.desc.hint_desc.back_spt);
            step.imageSprite = Host().FindSprite(resources.get(), step.desc.hint_desc.image_spt);
            step.arrowSprite = Host().FindSprite(resources.get(), step.desc.hint_desc.array_spt);
        }
    }
    return true;
}

// Returns the first block's step that is still to do; a block whose index has reached its end is
// passed over. A negative index counts as 0, as in Update.
THintStep* CHintBehaviorManager::GetCurrentStep() {
    if (!Host().HasProfile() || !Host().TutorialOption())
        return nullptr;
    for (THintBlock& block : blocks) {
        const int index = std::max(block.currentStep, 0);
        if (index < static_cast<int>(block.steps.size()))
            return &block.steps[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

// Moves the first block only, and without a range test: an index past the end is harmless because
// Update and GetCurrentStep compare it with the number of steps.
bool CHintBehaviorManager::AdvanceStep() {
    if (blocks.empty())
        return false;
    ++blocks.front().currentStep;
    return true;
}

// Kinds 0 and 1 keep the tutorial running; 2 and 3 stop it, and only 2 gives the notepad button
// back. Any other kind leaves the running flag alone but still ends the step.
void CHintBehaviorManager::OnStepAnswer(int kind) {
    if (kind == 2 || kind == 3) {
        Host().SetTutorialRunning(false);
        Host().Fire(TutorialFireStopped);
        if (kind == 2)
            Host().EnableWidget("NotepadBtn");
    } else if (kind == 0 || kind == 1) {
        Host().SetTutorialRunning(true);
    }
    AdvanceStep();
    Host().CloseBalloon();
}

void CHintBehaviorManager::OnBalloonButton(const std::string& name) {
    if (name == "button_ok" || name == "button_yes") {
        Host().SetTutorialRunning(true);
    } else if (name == "button_no") {
        Host().SetTutorialRunning(false);
        Host().Fire(TutorialFireStopped);
        Host().EnableWidget("NotepadBtn");
    } else if (name == "button_skip") {
        Host().SetTutorialRunning(false);
        Host().Fire(TutorialFireStopped);
    } else {
        // Any other control must not end the step, so this returns before the advance and the
        // closing of the balloon.
        return;
    }
    AdvanceStep();
    Host().CloseBalloon();
}

// Refuses a button only while the tutorial runs and a step is shown. Let through are buttons
// marked to be ignored, those the step lists, the one whose click or inventory opening ends the
// step, and the balloon's own controls when the step ends on OK.
bool CHintBehaviorManager::IsButtonAllowed(const CBaseGui* button) {
    ITutorialHost& h = Host();
    if (!h.HasProfile() || !h.TutorialOption() || !h.TutorialRunning() || !button)
        return true;
    THintStep* step = GetCurrentStep();
    if (!step || !step->shown || button->tutorialIgnore)
        return true;
    const std::vector<std::string>& allowed = step->desc.hint_desc.allow_disabled;
    if (std::find(allowed.begin(), allowed.end(), button->name) != allowed.end())
        return true;
    const int closing = step->closeTypeIndex;
    if ((closing == TutorialEventButtonClick || closing == TutorialEventInventoryOpen) &&
        step->desc.param2 == button->name)
        return true;
    if (closing == TutorialEventOk && h.IsBalloonControl(button, button->name))
        return true;
    return false;
}

// Asked by Update before a step is shown: if its closing event has just happened, the step is
// skipped instead of asking for something the player has already done.
bool CHintBehaviorManager::IsStepAlreadyDone(const THintStep& step) const {
    const std::string& p1 = step.desc.param2;
    switch (step.closeTypeIndex) {
    case TutorialEventFindObject:
        return p1 == g_TutorialNotes.clickedObject;
    case TutorialEventGiveInventoryObject:
        return p1 == g_TutorialNotes.givenInventoryObject;
    case TutorialEventStartGame:
        return ParamInt(p1) == g_TutorialNotes.playedGameN;
    default:
        return false;
    }
}

// Holds once no object of the type in param13 is left in effect state 0. It needs a shown step and
// a type, so it cannot serve as a show condition.
bool CHintBehaviorManager::EtOkHolds(const THintStep& step) {
    return step.shown && !step.desc.param13.empty() &&
           !Host().AnyObjectOfTypeWithEffectState0(step.desc.param13);
}

// One test serves both halves of a step: before showing it uses the show type with param1, param3
// and param6, afterwards the close type with param2, param4 and param7. Which half applies depends
// on step.shown, so Update must keep that flag right between calls.
bool CHintBehaviorManager::CheckStep(THintStep& step, float dt) {
    const TStepHint& d = step.desc;
    const int type = step.shown ? step.closeTypeIndex : step.showTypeIndex;
    const std::string& p1 = step.shown ? d.param2 : d.param1;
    const std::string& p2 = step.shown ? d.param4 : d.param3;
    const std::string& p3 = step.shown ? d.param7 : d.param6;
    // Recorded before the early returns below, so other code can see what the step waits for even
    // while a dialog holds it up.
    g_TutorialCheck.event = type;
    g_TutorialCheck.param1 = p1;
    g_TutorialCheck.param2 = p2;
    g_TutorialCheck.param5 = d.param5;

    if (Host().IsWidgetEnabled("exit_splash") && type != TutorialEventAcceptLevel)
        return false;
    if (Host().IsWidgetEnabled("laboratory_dialog") && !d.hint_desc.upper_gui)
        return false;
    // The timeout ends a shown step whatever its close event. It must be exceeded, not just
    // reached: time_close 1 with dt 0.5 closes on the third frame. Frames held up by the dialogs
    // above do not count.
    if (step.shown && d.hint_desc.time_close > 0.0f) {
        step.closeTimer += dt;
        if (d.hint_desc.time_close < step.closeTimer)
            return true;
    }
    return CheckCondition(type, step, p1, p2, p3, dt);
}

bool CHintBehaviorManager::CheckCondition(int type, THintStep& step, const std::string& p1,
                                          const std::string& p2, const std::string& p3, float dt) {
    TTutorialNotes& n = g_TutorialNotes;
    ITutorialHost& h = Host();
    switch (type) {
    case 0:
        return n.openedDialogs.count(p1) > 0;
    case 1:
        return n.closedDialogs.count(p1) > 0;
    case 2:
        if (step.stepTimer >= ParamFloat(p1)) {
            step.stepTimer = 0.0f;
            return true;
        }
        step.stepTimer += dt;
        return false;
    case 6:
        return n.pressedButtons.count(p1) > 0 || h.WasButtonClicked(p1);
    case 7:
        return n.levelAccepted;
    case 9:
        return EtOkHolds(step);
    case 10:
        return true;
    case 11:
        if (n.takenObject == p1)
            return true;
        // Using the object on the target named by p2 ends the step as well, but asks Update to
        // move the first block one step further.
        if (n.useTarget == p2 || EtOkHolds(step)) {
            advancePending = true;
            return true;
        }
        return false;
    case 12:
        return n.useTarget == p1;
    case 13:
        return n.clickedObject == p1 || EtOkHolds(step);
    case 14:
        return TimedFlag(n.firstPairGame, step, p1, dt);
    case 15:
        return TimedFlag(n.firstFallenGame, step, p1, dt);
    case 16:
        return n.usedInventoryItem == p1;
    case 17:
        return h.InventoryHasItem(p1);
    case 18:
        return TimedFlag(n.firstNotebookEntry, step, p1, dt);
    case 19:
        return n.firstHiddenAccept;
    case 20:
        if (n.givenInventoryObject == p1) {
            h.EnableWidget("SearchListBtn");
            return true;
        }
        return false;
    case 21:
        return h.LeftButtonReleased();
    case 22:
        return n.inventoryOpened;
    case 23:
        return n.activeObjectClick == p1;
    // Holds when the sub-game has already been passed, or when its window has just been opened.
    // With p1 "3" and p2 "1", an entry of game 3 and state 0 whose click object is in state 2 is
    // enough; entries of a state above 1 are not looked at.
    case 24: {
        const int game = ParamInt(p1);
        const int state = ParamInt(p2);
        if (g_PlayState.currentGameDesc) {
            for (const TSubGameDesc& entry : g_PlayState.currentGameDesc->subgames) {
                if (entry.game != game || entry.state > state)
                    continue;
                int objectState = 0, previous = 0;
                if (h.FindObjectStates(entry.clk_object, objectState, previous) && objectState > state)
                    return true;
            }
        }
        return n.lastOpenedWindowN != -1 && n.lastOpenedWindowN == game;
    }
    case 25: {
        int objectState = 0, previous = 0;
        // An object that is not found, or is already past the state, counts as done, so the step
        // does not wait for it.
        if (!h.FindObjectStates(p1, objectState, previous) || objectState > ParamInt(p2))
            return true;
        return n.activatedObjectType == p1;
    }
    case 26:
        return n.paletteCreated;
    case 27:
        return n.combineDragObject == p1;
    case 28: {
        int objectState = 0, previous = 0;
        if (!h.FindObjectStates(p1, objectState, previous))
            return true;
        return previous == ParamInt(p2) && objectState == ParamInt(p3);
    }
    case 29:
        return n.brushPainted;
    case 30:
        return n.firstPaint;
    case 31:
        // This note outlives the frame, as Update does not clear it; the step that matches it uses
        // it up.
        if (n.inventoryIcon == p1) {
            n.inventoryIcon.clear();
            return true;
        }
        return false;
    case 32:
        return n.lastClosedWindowN != -1 && n.lastClosedWindowN == ParamInt(p1);
    case 33:
        return n.notebookClosed;
    case 34:
        return n.clickDragObject == p1 || (n.playedGameN != -1 && n.playedGameN == ParamInt(p1));
    case 35:
        return n.playedGameN != -1 && n.playedGameN == ParamInt(p1);
    case 39:
        if (n.objectStateName == p1)
            return true;
        // A name that does not match is dropped by the test itself, since Update leaves this note
        // alone. A matching one stays until a later test fails.
        n.objectStateName.clear();
        return false;
    case 40:
        return h.CrucibleInProfile();
    case 41:
        return h.CrucibleDragging();
    default:
        return false;
    }
}

void CHintBehaviorManager::ShowStepDialog(THintStep& step, bool show) {
    if (!Host().HasBalloon())
        return;
    Host().ShowBalloon(step, show);
}

void CHintBehaviorManager::Update(float dt) {
    ITutorialHost& h = Host();
    g_TutorialCheck = TTutorialCheck{};
    // These returns come before the notes are cleared, so events noted meanwhile wait for the next
    // full run. The level end blocks the tutorial except while "exit_splash" is enabled, the one
    // case in which CheckStep lets only the accept-level event through.
    if (g_PlayState.freeSearchMode || h.IsWidgetEnabled("tutorial_splash") ||
        h.IsWidgetEnabled("tutorial_hint_splash") ||
        (h.LevelEndRunning() && !h.IsWidgetEnabled("exit_splash")) || h.IsWidgetVisible("comics_dialog") ||
        h.IsWidgetVisible("dialog_dialogs") || h.IsWidgetVisible("dialog_dialogs_obj") || !h.HasProfile() ||
        !h.TutorialOption() || !h.HasCurrentGame())
        return;

    h.SetSavedTutorialStep(0);
    for (THintBlock& block : blocks) {
        if (block.currentStep < 0)
            block.currentStep = 0;
        const int count = static_cast<int>(block.steps.size());
        if (count > 0 && block.currentStep < count) {
            THintStep& o = block.steps[static_cast<std::size_t>(block.currentStep)];
            // With the tutorial stopped, steps not marked special_offline are passed over one per
            // block and frame.
            if (!h.TutorialRunning() && !o.desc.special_offline) {
                ++block.currentStep;
            } else if (!o.shown) {
                if (IsStepAlreadyDone(o)) {
                    ++block.currentStep;
                } else {
                    o.shown = CheckStep(o, dt);
                    if (o.shown) {
                        // The delay runs only on frames where the show condition holds. With
                        // sleep_step 0.25 and dt 0.125 the balloon opens on the third such frame,
                        // when the rest falls below zero. Until then shown goes back to false, or
                        // the next CheckStep would test the close condition.
                        o.desc.sleep_step -= dt;
                        if (o.desc.sleep_step < 0.0f)
                            ShowStepDialog(o, true);
                        else
                            o.shown = false;
                    }
                }
            } else {
                const bool choice = o.closeTypeIndex == TutorialEventChoiceButtons;
                // CheckStep stands first so that the recorded condition and the close timer are
                // kept up for choice steps too. Those do not end here, even on a timeout; the
                // answer handlers advance them.
                if (CheckStep(o, dt) && !choice) {
                    g_TutorialCheck.event = -1;
                    ShowStepDialog(o, false);
                    ++block.currentStep;
                } else if (o.showTypeIndex == TutorialEventTimeMod && advancePending) {
                    ShowStepDialog(o, false);
                    ++block.currentStep;
                } else if (o.desc.hint_desc.hiding_policy == 1 && h.LeftButtonHeld() && h.HasBalloon() &&
                           h.IsPointerOutsideBalloon()) {
                    if (!choice)
                        g_TutorialCheck.event = -1;
                    ShowStepDialog(o, false);
                    ++block.currentStep;
                }
            }
            // Reached only on the frame in which the index arrives at the end, because a finished
            // block fails the range test above from then on.
            if (block.currentStep == count)
                h.Fire(TutorialFireBlockDone);
        }
        h.SetSavedTutorialStep(block.currentStep);
    }

    // Cleared after all blocks have run, so each of them can see the same frame's events. Left
    // alone are objectStateName, inventoryIcon, firstPairGame, firstFallenGame and
    // firstNotebookEntry, which their conditions use up.
    TTutorialNotes& n = g_TutorialNotes;
    n.openedDialogs.clear();
    n.closedDialogs.clear();
    n.pressedButtons.clear();
    n.takenObject.clear();
    n.useTarget.clear();
    n.clickedObject.clear();
    n.usedInventoryItem.clear();
    n.givenInventoryObject.clear();
    n.activeObjectClick.clear();
    n.activatedObjectType.clear();
    n.combineDragObject.clear();
    n.clickDragObject.clear();
    n.playedGameN = -1;
    n.lastOpenedWindowN = -1;
    n.lastClosedWindowN = -1;
    n.levelAccepted = false;
    n.firstHiddenAccept = false;
    n.inventoryOpened = false;
    n.paletteCreated = false;
    n.brushPainted = false;
    n.firstPaint = false;
    n.notebookClosed = false;

    // Adds the extra step asked for by event 11. If that step closed at index 2 of the first
    // block, the loop made it 3 and this makes it 4, so the step between is skipped.
    if (advancePending) {
        AdvanceStep();
        advancePending = false;
    }
}

namespace {
ITutorialBalloon* g_tutorialBalloon = nullptr;
} // namespace

// The pointer is kept without ownership: the balloon must outlive its use here, or be replaced by
// null first.
void SetTutorialBalloon(ITutorialBalloon* balloon) {
    g_tutorialBalloon = balloon;
}

ITutorialBalloon* GetTutorialBalloon() {
    return g_tutorialBalloon;
}
