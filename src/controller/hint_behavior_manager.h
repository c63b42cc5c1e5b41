// The tutorial: a script of step sequences ("hint_behavior") whose steps wait for an event of the play,
// show a balloon and end on a second event; the event notes the play writes for one frame; the button
// gating while a step is shown.
#pragma once

#include "schemas/conversations.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CBaseGui;
class qelResourceManager;
class qelSprite;

// What happened during the current frame. Written by the GUI, the games, the world objects and the
// controller; read and (mostly) cleared by the tutorial's update.
struct TTutorialNotes {
    std::set<std::string> openedDialogs;
    std::set<std::string> closedDialogs;
    std::set<std::string> pressedButtons;
    std::string takenObject;
    std::string useTarget;
    std::string clickedObject;
    std::string usedInventoryItem;
    std::string objectStateName;
    std::string givenInventoryObject;
    std::string activeObjectClick;
    std::string activatedObjectType;
    std::string inventoryIcon;
    std::string combineDragObject;
    std::string clickDragObject;
    int playedGameN = -1;
    int lastOpenedWindowN = -1;
    int lastClosedWindowN = -1;
    bool levelAccepted = false;
    bool firstPairGame = false;
    bool firstFallenGame = false;
    bool firstNotebookEntry = false;
    bool firstHiddenAccept = false;
    bool inventoryOpened = false;
    bool paletteCreated = false;
    bool brushPainted = false;
    bool firstPaint = false;
    bool notebookClosed = false;
};

extern TTutorialNotes g_TutorialNotes;

// The condition tested last (type index -1: none) with its parameters. While it is "FIND_OBJ", a click
// outside a mini-game window does not close it; the search-list button reads it too.
struct TTutorialCheck {
    int event = -1;
    std::string param1;
    std::string param2;
    std::string param5;
};

extern TTutorialCheck g_TutorialCheck;

void NoteUsedInventoryItem(std::string name);
void NoteTakenObjectName(std::string name);
void NoteUseTargetName(std::string name);
void NoteClickedObjectName(std::string name);
void NoteObjectStateName(std::string name);
// "NotepadBtnReading" is noted as "NotepadBtn".
void NoteButtonPressed(std::string name);
void NoteDialogOpened(std::string name);
void NoteDialogClosed(std::string name);

// Event type indexes that other code tests.
enum ETutorialEvent : int {
    TutorialEventTime = 2,
    TutorialEventChoiceButtons = 3,
    TutorialEventButtonClick = 6,
    TutorialEventAcceptLevel = 7,
    TutorialEventOk = 9,
    TutorialEventTimeMod = 10,
    TutorialEventFindObject = 13,
    TutorialEventGiveInventoryObject = 20,
    TutorialEventInventoryOpen = 22,
    TutorialEventStartGame = 24,
    TutorialEventCount = 42,
};

// Events the tutorial fires on channel 1 of the GUI event registry.
enum : int { TutorialFireBlockDone = 6, TutorialFireStopped = 7 };

// One step with its run-time values.
struct THintStep {
    TStepHint desc;
    int showTypeIndex = -1;
    int closeTypeIndex = -1;
    bool shown = false;
    float stepTimer = 0.0f;
    float closeTimer = 0.0f;
    qelSprite* backSprite = nullptr;
    qelSprite* imageSprite = nullptr;
    qelSprite* arrowSprite = nullptr;
};

struct THintBlock {
    std::vector<THintStep> steps;
    int currentStep = 0;
};

// What the tutorial asks of the screen, the profile, the running game and the world. The controller
// installs an implementation over the GUI, the profile and the world objects; tests install fakes.
// Every answer defaults to "nothing there".
class ITutorialHost {
public:
    virtual ~ITutorialHost() = default;

    // The balloon "hint_splash".
    virtual bool HasBalloon() { return false; }
    // Resets the balloon's arrow values and closes it (a script is being loaded).
    virtual void ResetBalloon() {}
    // Shows (copies the step's look in, opens the toolbar when asked, opens, plays "hint_activate") or hides
    // (locks the toolbar again when it was opened, closes, enables the notepad button) the balloon.
    virtual void ShowBalloon(const THintStep& /*step*/, bool /*show*/) {}
    virtual void CloseBalloon() {}
    virtual bool IsPointerOutsideBalloon() { return false; }
    // Whether the widget is the control of that name inside the balloon's own interface.
    virtual bool IsBalloonControl(const CBaseGui* /*widget*/, const std::string& /*name*/) { return false; }

    // Widgets of the play screen by name.
    virtual bool IsWidgetEnabled(const char* /*name*/) { return false; }
    virtual bool IsWidgetVisible(const char* /*name*/) { return false; }
    virtual void EnableWidget(const char* /*name*/) {}
    // Whether the GUI saw a click on a button of that name this frame.
    virtual bool WasButtonClicked(const std::string& /*name*/) { return false; }

    // The profile: its tutorial option and the tutorial-running flag.
    virtual bool HasProfile() { return false; }
    virtual bool TutorialOption() { return false; }
    virtual bool TutorialRunning() { return false; }
    virtual void SetTutorialRunning(bool /*running*/) {}
    virtual bool InventoryHasItem(const std::string& /*name*/) { return false; }
    virtual bool CrucibleInProfile() { return false; }
    virtual bool CrucibleDragging() { return false; }

    // The running game and its saved tutorial step; whether the level-end state runs.
    virtual bool HasCurrentGame() { return false; }
    virtual int GetSavedTutorialStep() { return 0; }
    virtual void SetSavedTutorialStep(int /*step*/) {}
    virtual bool LevelEndRunning() { return false; }

    // World objects: whether one of the description type has effect state 0; the state and the previous
    // state of the first object of a name (false when there is none).
    virtual bool AnyObjectOfTypeWithEffectState0(const std::string& /*type*/) { return false; }
    virtual bool FindObjectStates(const std::string& /*name*/, int& /*state*/, int& /*previous*/) {
        return false;
    }

    // Input of this frame.
    virtual bool LeftButtonHeld() { return false; }
    virtual bool LeftButtonReleased() { return false; }

    // Channel 1 of the GUI event registry, with the manager as source.
    virtual void Fire(int /*event*/) {}

    // The balloon's sprites by name from the script's resources (null when missing).
    virtual qelSprite* FindSprite(qelResourceManager* /*resources*/, const std::string& /*name*/) {
        return nullptr;
    }
};

// The balloon "hint_splash" as the tutorial drives it. The dialogs layer installs it at start-up; while
// none is installed the tutorial has no balloon.
class ITutorialBalloon {
public:
    virtual ~ITutorialBalloon() = default;
    // Whether the play screen has the balloon.
    virtual bool Exists() = 0;
    // Resets the arrow values and closes the balloon (a script is being loaded).
    virtual void Reset() = 0;
    // Copies the step's look and the localised text in and opens the balloon; waitsForButtons: only its
    // buttons end the step.
    virtual void Show(const THintStep& step, const std::wstring& text, bool waitsForButtons) = 0;
    // Closes the balloon (with OK).
    virtual void Hide() = 0;
    // Whether a point of the picture lies on the balloon's background.
    virtual bool ContainsPoint(float x, float y) = 0;
    // Whether the widget is the control of that name inside the balloon.
    virtual bool IsControl(const CBaseGui* widget, const std::string& name) = 0;
};

void SetTutorialBalloon(ITutorialBalloon* balloon);
// The installed balloon, or null.
ITutorialBalloon* GetTutorialBalloon();

class CHintBehaviorManager {
public:
    CHintBehaviorManager();
    ~CHintBehaviorManager();
    CHintBehaviorManager(const CHintBehaviorManager&) = delete;
    CHintBehaviorManager& operator=(const CHintBehaviorManager&) = delete;

    // The name's index in the event table (exact comparison); -1 when it is not there.
    static int GetEventTypeIndex(const std::string& name);

    // Replaces the script; false (no blocks) for a missing balloon, empty names, an unreadable script or
    // another root.
    bool Load(const char* path, const char* resourceScript);
    // The script parsed from text (the resources are opened on the resource script as for a file).
    bool LoadText(const std::string& text, const char* resourceScript);

    void Update(float dt);
    THintStep* GetCurrentStep();
    bool IsButtonAllowed(const CBaseGui* button);
    bool AdvanceStep();
    void OnStepAnswer(int kind);
    // The balloon's buttons: "button_ok", "button_yes", "button_no", "button_skip".
    void OnBalloonButton(const std::string& name);

    // The blocks of the script (tests and the per-window copies read them).
    std::vector<THintBlock>& Blocks() { return blocks; }
    bool advancePending = false;

    // Back to the starting state: no script, no host.
    void Reset();
    void SetHost(ITutorialHost* newHost) { host = newHost; }
    ITutorialHost& Host();

private:
    bool Prepare();
    bool Finish(const char* resourceScript);
    bool IsStepAlreadyDone(const THintStep& step) const;
    bool CheckStep(THintStep& step, float dt);
    bool CheckCondition(int type, THintStep& step, const std::string& p1, const std::string& p2,
                        const std::string& p3, float dt);
    bool EtOkHolds(const THintStep& step);
    void ShowStepDialog(THintStep& step, bool show);

    std::vector<THintBlock> blocks;
    std::unique_ptr<qelResourceManager> resources;
    ITutorialHost* host = nullptr;
};

extern CHintBehaviorManager g_HintBehaviorManager;
