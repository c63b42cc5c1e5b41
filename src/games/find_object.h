// CFindObject: the hidden-object game (game type 0) and the base of every other game class: finding and
// missing with combo scoring and the misclick penalty, completion, the per-frame click test, the saved
// "Scene" state and the choice of a hint target.
#pragma once

#include "games/base_game.h"
#include "games/hint_arrows.h"

#include <map>
#include <set>
#include <string>

class CWorldObject;
struct THOObject;
struct THOScene;
struct TObjectDesc;
struct TStateHidingObjDesc;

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

struct TBlockFindOpen;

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
    bool SaveState(TSavedGameState& state) override;
    bool SaveSecondState(TSavedGameState* state) override;
    bool LoadSavedState(TSavedGameState* state, bool fromOpening) override;
    bool RendersWorldObjectsAfter() override { return true; }
    void UseHint() override;
    bool IsSearchedObject(const THidingObjectDesc* desc) override;
    void SetCompleted(bool value) override { completed = value; }
    std::string GetProgressText() override;
    bool TakeNextListedObject() override;
    // An arrow at each way into another location view of the sub-location whose opening object stands
    // in the entry's state (views already completed are left out); an arrow already there is revived.
    void ShowMoveLocations() override;
    bool CanUseInventory(int) override;
    void RenderEffects() override;
    void RenderAttachedSprites() override;
    bool IsBusy() override { return draggedObject != nullptr || busyMarker != 0; }

    // Operations this class adds, in their order.
    virtual void OnSearchListButton();
    virtual void OnInitialStateLoaded() {}
    virtual bool UsesFindList() { return true; }
    virtual void OnObjectFound(CWorldObject* object);
    virtual void FocusOnObject(int) {}
    virtual bool ShowsWrongClick() { return true; }
    virtual void OnObjectMarked(CWorldObject*) {}
    virtual CWorldObject* FindHintTargetNearCentre(int* second);
    virtual CWorldObject* FindHintTarget(CWorldObject** second, int gameN);
    virtual int GetHintAlpha() { return 255; }
    // A click on the scene that hit the object: the object is found when the game takes it; false leaves
    // the click a miss.
    virtual bool TakeClickedObject(CWorldObject* object) {
        return TakeFoundObject(object, false, false, false);
    }
    // The world object to be used next, which the hint points at when it names one; none here.
    virtual CWorldObject* ClickObject() { return nullptr; }

    // Finding and missing.
    bool TakeFoundObject(CWorldObject* object, bool force, bool composite, bool assisted);
    // A click that found nothing: counts toward the penalty of the current difficulty.
    void OnMisclick();
    void CountFoundType(const std::string& type);
    bool IsListExhausted(bool onlyPresent);
    bool HasObjectsOfType(const std::string& type);
    // Whether the current tutorial step lets the player click the object (null: a click on nothing).
    bool IsObjectClickable(CWorldObject* object);
    // The centre of the hint button, where the hint effects start; (-1, -1) without the button.
    qelVector HintStartPoint();

    // Queries over the game's own objects (the objects of the fields the world-object manager holds for
    // this game).
    CWorldObject* FindObjectByType(const std::string& type);
    CWorldObject* FindObjectByReceiverMutex(int value);
    // Whether any object of any field is busy.
    static bool AnyWorldObjectBusy();
    // The sub-game that a click on the object opens (its "clk_object" is the object's type and its
    // "state" the object's state index): its game number, with its window look and entry; -1 when none,
    // for a null object and in free-search mode.
    int FindSubGameForObject(CWorldObject* object, const TSubGameBlock** block, const TSubGameDesc** subGame);
    // The sub-location the first sub-game entry of the object's type leads to; -1 when none.
    int FindSubLocationOfObject(CWorldObject* object);
    // Whether an object of the game still opens a sub-location or a sub-game the player has not
    // finished; each such object goes into the set when one is given.
    bool HasPendingActiveObjects(std::set<CWorldObject*>* out);
    // Appends this game's objects that still offer the player something, each once: a sub-game trigger
    // whose game is still to be played outside a mini-window, an enabled object whose state takes it into
    // the inventory, clicks it, starts a conversation or counts it for another game, and an object whose
    // state accepts an item the inventory holds in full. Nothing without a current sub-location.
    void CollectActiveObjects(std::vector<CWorldObject*>& out);
    // Whether a placed object (its description type, state and disabled flag) of game n still offers the
    // player something: an action of its state, an item it takes that the inventory holds in full, or a
    // sub-game of the sub-location its click opens that is still to be played. cursorOnly tells whether
    // the last sub-game trigger looked at opens a location view the player enters with a plain click.
    bool IsObjectStillActive(const THidingObjectDesc& desc, const THOObject& placed,
                             const std::vector<TSubGameDesc>& subGames, int gameN, bool* cursorOnly);
    // A live object of this game that offers nothing but the location view its click opens.
    bool IsPlacedObjectActive(CWorldObject* object);
    // Whether the game a sub-game opens still has work, judged from its layout while a hint looks for
    // its target; false outside a hint's lookup.
    bool IsGameStillActive(const TGame* game);
    // Whether a placed object of game n's layout still offers the player something.
    bool LayoutHasActiveObject(const THOScene& layout, int gameN);
    void RefreshWorldObjects() override;
    // Starts the particle of every find/open block of the record over the first object still to find.
    void AttachFindOpenEmitters();
    // The text a click on the object earns from the record's find-and-open pairs: the pair's text for the
    // object to find, for the object it opens once that is found, and the "not yet" text while it is not;
    // empty when no pair names the object or the pair has no such text. The pair is given back in block.
    std::string GetFindOpenText(CWorldObject* object, const TBlockFindOpen** block = nullptr);
    // Wrong-click marks: a short flash of "spt_wrong_click" where a click found nothing. A mark is added only
    // on touch builds ("ios_test"), lowered by "DragObjectTouchYOffset" when touchOffset is set.
    void AddWrongClickMark(const qelVector& point, bool touchOffset);
    void UpdateWrongClickMarks(float dt);
    void RenderWrongClickMarks();
    // The state-control cheat and the object debug overlay over the object under the mouse (null: none).
    void UpdateDebugControls(CWorldObject* object);
    void RenderDebugObjectList() override;
    // Hint arrows: one more arrow (every other one first stops being active when clearOthers is set); the
    // arrow to the first sub-game trigger in view that only waits for the cursor; their fade and drawing.
    void AddHintArrow(const qelVector& position, float angle, bool clearOthers);
    void AddSubGameTriggerArrow();
    void UpdateHintArrows(float dt);
    void RenderHintArrows();
    // The objects named in a ";"-separated text (following their own "linked_objects" once more); a name
    // without any object becomes the inventory text. False when nothing is named or found.
    bool ResolveLinkedObjects(const std::string& text, CWorldObject** object, CWorldObject** second,
                              std::string* inventoryText);
    // The object of this game that opens the first game of the sub-location (directly or through further
    // sub-games) that still has work; found tells whether there is such a game.
    CWorldObject* FindHintInOtherGames(bool* found);
    CWorldObject* FindHintInGameTree(int gameN, std::set<int>& visited, bool* found);
    // The layout of game n of the current sub-location: its saved layout when the profile holds one, else
    // its scene file.
    bool LoadGameLayoutForHint(int gameN, THOScene& layout);
    // Two inventory elements that combine: the inventory shows its own hint on them; false when no pair.
    bool ShowInventoryCombinationHint();
    // The inventory panel opened by a hint: the inventory in front, the list remembered.
    void OpenInventoryForHint();
    // The player-button effect of a hint with nothing to point at.
    void StartPlayerButtonHint();
    // The automatic view scroll: to the middle of a wide picture and back, slowing down near its target.
    void StartHalfScroll();
    void UpdateViewScroll(float dt);

    // Drops on the scene. UpdateDrops runs in the update after the ways to other sub-locations: it puts
    // down a dragged scene object or an item from the inventory, or takes up the clicked object when it
    // combines with another (candidate: the object under the pointer before combining objects are left
    // out of the click); true when the frame's update ends there.
    bool UpdateDrops(float x, float y, bool down, CWorldObject* candidate);
    void DropActiveDragObject(float x, float y);
    void DropCombiObject(float x, float y);
    // The object a dragged scene object is put down on: another object of a combination whose picture it
    // meets, else the dragged object itself when put back on its own place; null when neither.
    CWorldObject* FindCombiDropTarget(float x, float y);
    // The first object whose current state accepts the item and whose click mask meets the item dragged
    // out of the inventory; null when none.
    CWorldObject* FindInventoryDropTarget(const std::string& name);
    void DropInventoryObject(float x, float y);
    void UseInventoryObject(CWorldObject* target, const std::string& name, float x, float y);
    // A drop that met no object accepting the item: it goes back, with a mark and the wrong-use sound.
    // A drop that nothing takes: the refusal text of the object it fell on (when it names one) shows in the
    // object balloon, and the item goes back to its slot with a mark and a sound.
    void MissInventoryDrop(float x, float y, CWorldObject* target);
    // The refusal text of the drop: the target's, else that of the first object the dragged item overlaps.
    std::string FindFalseDropText(CWorldObject* target);
    // Lets the inventory take drops again unless a later state of the target, or of another object of the
    // game, still asks for the item.
    void ReleaseItemIfUnneeded(CWorldObject* target, const std::string& name);
    // The inventory's drop event: an item let go on another element of the strip that it combines with
    // starts their combination (both fade, the element it was let go on becoming the result); any other
    // released item becomes the one in hand.
    void OnInventoryCombine();
    // The object two inventory items make together: one's "inventory_combi" names the other's type, and
    // that one's "combi_result" (else the other's) names a described object. Empty when they do not combine.
    static std::string FindInventoryCombination(const std::string& picked, const std::string& other);
    // The dragged scene object at the pointer, or on its way back to its place.
    void RenderDraggedObject();

    // The close-up "Get_Object": shows the close-up description's picture (the object's own when the
    // description names none) with its title and text and hides the object; false when the dialog is
    // missing, switched off by the game parameters, or there is nothing to show. Closing it takes the
    // object (or, for a description alone, flies its picture) into the inventory.
    bool ShowObjectCloseUp(CWorldObject* object);
    void CloseObjectCloseUp();
    void TakeCloseUpObject();
    void OnCloseUpImageClicked();
    void RegisterCloseUpCallbacks();

    // Object states and sub-game results: what happens when an object's current state takes effect, when
    // a sub-game opened from the scene is finished, and how the profile's stored progress goes back onto
    // the objects.
    void ApplyObjectState(CWorldObject* object) override;
    void OnSubGameFinished(int gameN) override;
    // Applies the lists of one state of the description; nothing for an index outside its states.
    void ApplyStateActivations(const THidingObjectDesc* desc, int stateIndex);
    void ApplyIteratedObjects();
    // The first carried item whose state acts on its making ("CombineObjOnCreate") applies that state's
    // lists and moves on to its next state, so each such state acts once.
    void ApplyCreatedItemStates();
    void ApplyActivatedObjects();
    void ApplyAcceptedObjects();

    // Timed states ("WaitTime"): each counts down from its "mode_param" seconds while it is current, every
    // frame the game updates, and moves its object on when the time is up. True when one did this frame.
    bool CountDownTimedStates(float dt);
    // Scenario actions: the scans of automatic states, which choose the frame's object (the object under
    // the mouse when none does), and the dispatch of that object's action. automatic tells whether a scan
    // chose it without a click.
    CWorldObject* RunActionScans(CWorldObject* object, bool released, bool* automatic);
    // True when an action ran for the object.
    bool DispatchObjectAction(CWorldObject* object, bool automatic, bool newClick);
    // The actions by kind, each true when it ran. The object goes to the inventory (through its close-up
    // where there is one).
    bool TakeObjectAction(CWorldObject* object, TStateHidingObjDesc& state, TObjectDesc& desc);
    // A click that moves the object on ("Click"), takes it out of the scene ("ActiveAny") or picks it up to
    // be dragged ("ActiveDrag").
    bool ActivateObjectAction(CWorldObject* object, int action, const TObjectDesc& desc);
    // The object's hint balloon, and the conversation the object starts.
    bool OpenObjectHintAction(CWorldObject* object, TStateHidingObjDesc& state);
    bool StartConversationAction(CWorldObject* object, TStateHidingObjDesc& state);
    // The next location, the sprite swap, the movies and the view scroll.
    bool PlayObjectAction(CWorldObject* object, int action);
    // The palette, a brush and a paint.
    bool PaletteObjectAction(CWorldObject* object, int action, TStateHidingObjDesc& state, TObjectDesc& desc);
    // The crucible, a note for the notepad and the extras; nothing for any other action.
    bool HandOverObjectAction(CWorldObject* object, int action, TStateHidingObjDesc& state,
                              const TObjectDesc& desc);

    // The phases of the frame's update, in their order. The pointer of the frame as the phases see it:
    // where it is, whether the button is down (and down for the scene: not on the mini-window's buttons
    // or under a conversation), the object it may act on, and whether this is a new click for the scene.
    struct TScenePointer {
        float x = 0.0f, y = 0.0f;
        bool down = false;
        bool buttonDown = false;
        bool overHud = false;
        bool clickForScene = false;
        bool newClick = false;
        bool tapReleasedBefore = false;
        // Whether no dialog covered the scene when the click was taken (before the actions ran).
        bool sceneOpen = false;
        CWorldObject* object = nullptr;
        // The object under the pointer before objects of a combination were left out.
        CWorldObject* combiCandidate = nullptr;
    };
    // Wrong-click marks, the profile's stored object progress, the secret objects' list and the game's
    // two effects.
    void UpdateSceneUpkeep(float dt);
    // True while the misclick penalty holds the scene.
    bool WaitForMisclickPenalty(float dt);
    // Finished and completed, with the record's end effect before completion in a sub-location.
    void UpdateCompletion(float dt, bool down);
    // The object under the pointer that the click may act on, and the kind of the frame's click.
    void PickPointedObject(TScenePointer& p);
    // Notes the pressed object; a new click puts a hint on it out and takes an object that goes to the
    // inventory under a general name (true: the frame ends), or plays the object's click animation.
    bool TakeObjectToInventory(TScenePointer& p);
    // The scene's cursor; a new click on an object leading to a playable sub-location asks for it (true:
    // the frame ends).
    bool FollowWayToSubLocation(TScenePointer& p);
    // The click on the scene: the find-and-open text, the scenario actions, and then a secret, an action's
    // find, a found object or a miss.
    void RunSceneClick(TScenePointer& p, bool timedStateChanged);
    // The combo's timer, the remaining count, the time prompt, the list's finished entries, the effects of
    // objects and the secret objects' timers.
    void UpdateSceneTimers(float dt, bool down);
    // The frame's "mode_param" file of an action, refused (with a log line) when it leaves the data root.
    static bool IsActionFileAllowed(const std::string& file);
    // Gives a button the look of its sprites: normal, over, pressed, pressed again and an optional fifth
    // (disabled); the button's rectangle becomes the first sprite's. Nothing without the first sprite.
    static bool BuildButtonLook(CBaseGui* button, qelSprite* normal, qelSprite* over, qelSprite* pressed,
                                qelSprite* pressedAgain, qelSprite* fifth);

    bool forceFindList = false;
    // The object (or only the description) the close-up shows, and where its picture stands on the screen.
    CWorldObject* closeUpObject = nullptr;
    const TObjectDesc* closeUpDesc = nullptr;
    qelVector closeUpPosition;
    CWorldObject* draggedObject = nullptr;
    // Where a dragged scene object was taken (pointer minus object position) and where it is drawn.
    qelVector dragOffset;
    qelVector dragPosition;
    // Marks of wrong drops are left out while set; the next find counts a combination.
    bool wrongClickMarksOff = false;
    bool combinedFind = false;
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
    // The objects that still open an unfinished sub-location or sub-game (RefreshWorldObjects).
    std::set<CWorldObject*> pendingActiveObjects;

    float penaltyTime = 0.0f;
    bool penaltyRunning = false;
    std::string findsText;
    // The hint: its targets and whether the last hint flew.
    CWorldObject* hintTarget = nullptr;
    CWorldObject* hintSecondTarget = nullptr;
    std::string hintInventoryText;
    bool hintShowFlight = false;
    bool hintLookupRunning = false;
    // The hint points at the crucible; an arrow took the place of the flight, and for how long.
    bool crucibleHint = false;
    bool hintArrowShown = false;
    float hintArrowLifetime = 0.0f;
    bool hintsHidden = false;
    std::vector<THintArrow> hintArrows;
    TOwnedAnimation hintArrowAnimation;
    TOwnedEmitter hintPlayerEmitter;
    // 1 while the list of objects to find is swapped out for the inventory during a hint, else -1.
    int searchListMode = -1;
    // The mouse rests on an object leading to another location; the alpha of its text.
    bool overNextLocation = false;
    float nextLocationTextAlpha = 0.0f;
    // The drag animation over a dragged scene object, and a dragged object flying back home.
    bool dragAnimationShown = false;
    TOwnedAnimation dragAnimation;
    bool dragReturning = false;
    // The automatic view scroll: 1 while it runs, the view offset it moves to and its current speed.
    int viewScrollState = 0;
    qelVector scrollTarget;
    float scrollSpeed = 0.0f;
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
    // The object whose conversation waits for a released click, and whether that click came.
    CWorldObject* pendingConversation = nullptr;
    bool conversationArmed = false;
    // The last frame's click was a tap: its release came in that frame, with its press.
    bool tapClickLastFrame = false;

private:
    // False, with a log line naming the scene, when the scene just made lacks objects its layout places
    // or shows an object whose picture is missing.
    bool ScenePlayable(int unmadeObjects, const std::string& source);
};

// The types of the scene objects clicked in play, for the notepad's page of objects.
extern std::set<std::string> g_notepadObjectNotes;

// Set when a hint starts; cleared when an arrow takes the hint's place.
extern bool g_hintInProgress;

// The name of the inventory item in hand: set when the inventory strip lets go of a dragged item, emptied
// once the scene has used or refused it.
extern std::string g_inventoryObjectInHand;
// The close-ups open now.
extern int g_openCloseUps;

// The object debug overlay (key 121 switches it with cheats on), and the two debug lists of the location's
// games (hidden-object scenes, mini-games), each set while the pointer rests on it so that the scene under
// it takes no click.
extern bool g_objectDebugOverlay;
extern bool g_debugListActive[2];
// Whether a hint with nothing to point at may show the way out of the mini-window game.
extern bool g_hintExitArrowAllowed;

// The global misclick penalty emitter and where it plays.
extern int g_misclickEmitter;
extern qelVector g_misclickEffectPosition;
