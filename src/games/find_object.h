// CFindObject: the hidden-object game (game type 0) and the base of every other game class: finding and
// missing with combo scoring and the misclick penalty, completion, the per-frame click test, the saved
// "Scene" state and the choice of a hint target.
#pragma once

#include "games/base_game.h"

#include <map>
#include <set>
#include <string>

class CWorldObject;

// The misclick penalty of a difficulty: how many misses in a row start it, its effect, where the effect
// plays, how long the mouse is blocked and how fast it moves meanwhile.
struct TMisclickPenalty {
    int threshold = 0;
    std::string effect;
    qelVector effectPosition;
    float time = 0.0f;
    float mouseScale = 1.0f;
};

// The penalty row of a difficulty (0 easy, 1 normal, 2 hard); false for any other value.
bool GetMisclickPenalty(int difficulty, TMisclickPenalty& out);

class CFindObject : public CBaseGame {
public:
    CFindObject();
    ~CFindObject() override;

    bool Init() override;
    void Update(float dt) override;
    void UpdateEffects(float dt) override;
    void Render() override;
    bool IsFinished() override;
    bool IsCompleted() override;
    bool HasResults() override { return false; }
    bool LoadInitialState(TGame* record) override;
    // IsPointOverHud at the mouse position.
    bool IsMouseOverHud();
    bool IsSolved() override { return IsFinished(); }
    void SetRemainingTime(int seconds) override;
    bool SaveState(TSavedGameState* state) override;
    bool SaveSecondState(TSavedGameState* state) override;
    bool LoadSavedState(TSavedGameState* state, bool fromOpening) override;
    bool RendersWorldObjectsAfter() override { return true; }
    void UseHint() override;
    bool IsSearchedObject(const THidingObjectDesc* desc) override;
    void SetCompleted(bool value) override { completed = value; }
    std::string GetProgressText() override;
    bool TakeNextListedObject() override;
    bool CanUseInventory(int) override;
    void RenderEffects() override;
    void RenderAttachedSprites() override;
    bool IsBusy() override { return draggedObject != nullptr || busyMarker != 0; }

    // Operations this class adds, in their order.
    virtual void OnSearchListButton() {}
    virtual void OnInitialStateLoaded() {}
    virtual bool UsesFindList() { return true; }
    virtual void OnObjectFound(CWorldObject* object);
    virtual void FocusOnObject(int) {}
    virtual bool ShowsWrongClick() { return true; }
    virtual void OnObjectMarked(CWorldObject*) {}
    virtual CWorldObject* FindHintTargetNearCentre(int* second);
    virtual CWorldObject* FindHintTarget(CWorldObject** second, int gameN);
    virtual int GetHintAlpha() { return 255; }

    // Finding and missing.
    bool TakeFoundObject(CWorldObject* object, bool force, bool composite, bool assisted);
    // A click that found nothing: counts toward the penalty of the current difficulty.
    void OnMisclick();
    void CountFoundType(const std::string& type);
    bool IsListExhausted(bool onlyPresent);
    bool HasObjectsOfType(const std::string& type);
    // The click handling of one frame at a point: the object under it is taken or the click is a miss.
    // Answers whether an object was taken.
    bool ClickAt(float x, float y);
    // The click on a scene object that its current state sends somewhere else than the search list
    // ("ToInventory": it flies into the inventory and leaves the scene). True when the click was used.
    bool RunClickAction(CWorldObject* object);
    // Whether the current tutorial step lets the player click the object (null: a click on nothing).
    bool IsObjectClickable(CWorldObject* object);
    // The centre of the hint button, where the hint effects start; (-1, -1) without the button.
    qelVector HintStartPoint();
    // Wrong-click marks: a short flash of "spt_wrong_click" where a click found nothing. A mark is added only
    // on touch builds ("ios_test"), lowered by "DragObjectTouchYOffset" when touchOffset is set.
    void AddWrongClickMark(const qelVector& point, bool touchOffset);
    void UpdateWrongClickMarks(float dt);
    void RenderWrongClickMarks();
    // The state-control cheat and the object debug overlay over the object under the mouse (null: none).
    void UpdateDebugControls(CWorldObject* object);
    void RenderDebugObjectList() override;

    bool forceFindList = false;
    CWorldObject* draggedObject = nullptr;
    bool completed = false;
    bool finished = false;
    int cursor = 0;
    bool buttonWasDown = false;
    bool buttonHeld = false;
    float timePerClick = 0.0f;
    float comboTimer = 0.0f;
    int clickScore = 1;
    int combo = 0;
    int findSerial = 0;
    int busyMarker = 0;
    float takeAwayTimePerFalseClick = 0.0f;
    std::map<CWorldObject*, int> foundObjectEmitters;
    float timeSinceFind = 0.0f;
    float penaltyTime = 0.0f;
    bool penaltyRunning = false;
    std::string findsText;
    // The hint: its targets and whether the last hint flew.
    CWorldObject* hintTarget = nullptr;
    CWorldObject* hintSecondTarget = nullptr;
    std::string hintInventoryText;
    bool hintShowFlight = false;
    bool hintLookupRunning = false;
    // The location-end effect of the record: 0 not started, 1 running, 2 over.
    int endEmitterState = 0;
    float endEmitterTime = 0.0f;
    int endEmitter = -1;
    // A mark of a click on nothing: grows to full alpha, holds, then fades out.
    struct TWrongClickMark {
        qelSprite* sprite = nullptr;
        bool growing = true;
        float alpha = 1.0f;
        float age = 0.0f;
        float holdTime = 0.5f;
        float speed = 1250.0f;
        float x = 0.0f;
        float y = 0.0f;
    };
    std::vector<TWrongClickMark> wrongClickMarks;
    // The game's own effect (drawn with a dragged object); -1 none.
    int gameEmitter = -1;
    bool key189Held = false;
    bool key187Held = false;
    // The objects without a hide mutex, rebuilt every frame: their secret timers run down.
    std::set<CWorldObject*> timedObjects;
};

// Set when a hint starts; cleared when an arrow takes the hint's place.
extern bool g_hintInProgress;

// The state-control cheat (keys 33 and 34 step the object under the mouse, key 121 switches the overlay),
// the object debug overlay, and the two debug lists of the location's games (hidden-object scenes,
// mini-games), each set while the pointer rests on it so that the scene under it takes no click.
extern bool g_stateControlCheat;
extern bool g_objectDebugOverlay;
extern bool g_debugListActive[2];

// The global misclick penalty emitter and where it plays.
extern int g_misclickEmitter;
extern qelVector g_misclickEffectPosition;
