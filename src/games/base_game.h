// CBaseGame: the interface through which the controller drives every game, and what every game shares:
// its record and parameter strings, play timers, the search list, the prompt and achievement triggers,
// the hint arrow and the window sprites of a mini-window.
#pragma once

#include "engine/qel_vector.h"
#include "gui/frame_input.h"
#include "schemas/locations.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CBaseGui;
class CBaseListBox;
class CParticleHint;
class CSpriteEffect;
class CWorldObject;
class ITraceSink;
class qelSprite;
struct THidingObjectDesc;
struct TSavedGameState;
struct TAchievementDesc;
struct TGlobalObject;

// One entry of a find list or of the search list: an object type and a count.
using TFindEntry = std::pair<std::string, int>;

// The parsed form of the "finds" parameter.
struct TFindLists {
    std::vector<TFindEntry> first;                          // tokens ending with '*'
    std::vector<TFindEntry> second;                         // every other counted token
    std::vector<std::pair<std::string, std::string>> third; // (type, extra text) of every counted token
};

// Splits a "finds" text into its lists (tokens "type[,extra]#count[*]" separated by '|').
TFindLists ParseFindsText(const std::string& finds);

// Cuts the counts of a search list down to at most `limit` units, one unit at a time from the end: the
// last entry with a count above 1 loses one; an entry with count 1 met first is removed; zeros are passed.
void TrimSearchListCounts(std::vector<TFindEntry>& list, int limit);

// Prompt trigger kinds and achievement trigger kinds (indexes into their name tables).
enum EPromptTrigger : int { PromptTime = 0, PromptFind = 1, PromptCount = 2 };
enum EAchievementTrigger : int {
    TriggerEnd = 0,
    TriggerFind = 1,
    TriggerAttentiveness = 2,
    TriggerFalseClicks = 3,
    TriggerFindsAll = 4,
    TriggerSpeed = 5
};
extern const char* const kPromptTriggerNames[3];
extern const char* const kAchievementTriggerNames[6];

// The class of a trophy name: 1 "medal", 2 "statue", 3 "wincup", 0 otherwise.
int TrophyClass(const std::string& name);

// What the games ask of the dialogs above them; the shell installs the dialogs' implementation.
class IGamePresenter {
public:
    virtual ~IGamePresenter() = default;
    // Fills and shows the prompt dialog; false when there is none.
    virtual bool ShowPrompt(const TPromt& prompt) = 0;
    // Fills and shows the second prompt dialog, the one that answers clicks on find-and-open pairs; false
    // when there is none.
    virtual bool ShowClickPrompt(const TPromt& prompt) = 0;
    // Queues an achievement pop-up.
    virtual void EnqueueAchievement(const TAchievementDesc& achievement) = 0;
    // Starts the particle effect of a found-object window (an achievement's effect name and offset);
    // nothing where the dialogs do not show one.
    virtual void StartFoundWindowEffect(CBaseGui* window, const std::string& effect,
                                        const qelVector& offset) = 0;
    // Starts the conversation of the file in the play screen's conversation dialog (the adventure layer's
    // widget the game found, of class "CDialogsDialog") at its first scene; false when it cannot.
    virtual bool StartConversation(CBaseGui* dialog, const std::string& file) = 0;
    // Loads an object's hint description file into the object hint dialog (the adventure layer's widget the
    // game found, of class "CHintObjectDialog"); false when it cannot. The game opens the dialog itself.
    virtual bool LoadObjectHint(CBaseGui* dialog, const std::string& file) = 0;
};
void SetGamePresenter(IGamePresenter* presenter);

// Whether the current player's emotion lies within the object's "min_emotion".."max_emotion"; false for a
// null object or one without description.
bool IsObjectInEmotionRange(CWorldObject* object);
IGamePresenter* GetGamePresenter();

// The number of virtual operations of the game interface.
constexpr int kBaseGameSlotCount = 76;

// An object on its way from the scene into the inventory (or the palette, or the notepad): the effect that
// carries its sprite, and what happens when it arrives.
struct TFlyingObject {
    TFlyingObject();
    ~TFlyingObject();
    TFlyingObject(const TFlyingObject&) = delete;
    TFlyingObject& operator=(const TFlyingObject&) = delete;

    // Whether the effect reports that it has arrived.
    bool HasArrived() const;

    std::unique_ptr<CSpriteEffect> effect;
    std::string type;
    bool intoInventory = false;
    bool newItem = false;
    int index = -1;
    bool offScreen = false;
    qelVector start;
    // A tool won on a match-3 board played in a mini-window lands in the board's own tool strip, not in the
    // scene's toolbar strip (the flight belongs to the scene's game all the same).
    bool intoToolStrip = false;
};

// The reward of the last collectable completed in play (run time only; the dialogs show it).
extern int g_lastCollectableReward;

// Objects in flight toward the inventory, counted over every game; never below 0.
extern int g_flightsInProgress;
// The type last put into the inventory by an arrival.
extern std::string g_lastPutType;

// Starts the flight of a scene object's sprite into its inventory slot. name: a type or an object name;
// start: where the flight starts (null: at the origin, without the start-position bookkeeping); sprite: a
// sprite that replaces the one the description names. Does nothing without a description.
void FlyObjectToInventory(const std::string& name, CBaseGame* game, const qelVector* start, int stateIndex,
                          bool useStateSprite, qelSprite* sprite, int unused, bool secondCounter,
                          bool countFlag);
// Starts the scale-and-fade of a picked-up object toward the palette "main_palette", counting the item
// like a flight into the inventory; spriteOverride replaces the description's sprite, scale 0 means 1.4,
// and without showSprite only the effect's particle flies.
void FlyObjectToPalette(const std::string& name, CBaseGame* game, const qelVector* start, int stateIndex,
                        bool useStateSprite, qelSprite* spriteOverride, float scale, bool secondCounter,
                        bool countFlag, bool showSprite);
// Starts the scale-and-fade of a note picked up in the scene toward the notepad button (target), owned by
// the current game; scale 0 means 1.4.
void FlyNoteToNotepad(CBaseGui* target, CWorldObject* object, CBaseGame* game, float scale);

// Whether a visible widget's own hit test takes a screen point (the widget asked at its screen position).
bool VisibleButtonHit(CBaseGui* button, float x, float y);

// The game types played as hidden-object scenes (every other type is a mini-game).
bool IsHiddenObjectGameType(int type);

class CBaseGame {
public:
    CBaseGame();
    CBaseGame(const CBaseGame&) = delete;
    CBaseGame& operator=(const CBaseGame&) = delete;

    // ---- the virtual operations, in their fixed order (every game class keeps it) ----
    virtual ~CBaseGame();
    virtual bool Init();
    virtual bool IsMatch3Game() { return false; }
    virtual bool InitCompleted() { return true; }
    virtual void Update(float dt);
    virtual void UpdateEffects(float dt);
    virtual void SetAlpha(float value) { alpha = value; }
    // One frame with the frame's input record, which the game reads through FrameInput() while its Update
    // runs: it acts on a click only while the click is free or the scene's, and takes it when it acts.
    void Step(float dt, TFrameInput& input);
    // The record of the frame being stepped; a game updated without one (a test's) keeps a record of its
    // own, begun by its Update from the frame's mouse, whose click no widget or dialog takes.
    TFrameInput& FrameInput() { return frameInput_ ? *frameInput_ : ownInput_; }
    virtual void Start(float) {}
    virtual void Render();
    virtual void RenderOwn() {}
    virtual void RenderAfter() {}
    virtual void RenderEffects() {}
    virtual void RenderWindowOverlay();
    virtual void RenderWindowBackground();
    virtual void RenderNextLocationText() {}
    virtual bool IsFinished() = 0;
    virtual bool CanClose() { return true; }
    virtual bool IsCompleted() = 0;
    virtual bool HasResults() = 0;
    virtual bool LoadInitialState(TGame* record) = 0;
    virtual bool LoadInsideView(int) { return false; }
    virtual void RenderArrow();
    virtual bool HandleKeys() { return false; }
    virtual void ShowArrowAtMouse(bool hide);
    // The score a special object's description earns in this game; false when the game gives none.
    virtual bool GetObjectScore(const THidingObjectDesc*, int*) { return false; }
    virtual void RenderOverScene() {}
    virtual bool GetTargetObject(int, int) { return false; }
    virtual std::string GetFirstBackground();
    virtual bool IsSolved() { return false; }
    virtual bool LoadTopView(int) { return false; }
    virtual void Restart() {}
    virtual void OnTemplateButton() {}
    virtual void ResetPositions() {}
    virtual void RotateField(int) {}
    virtual int GetRemainingTime();
    virtual void SetRemainingTime(int) {}
    virtual bool SaveState(TSavedGameState& state) = 0;
    virtual bool SaveProgress(int) { return false; }
    virtual bool SaveSecondState(TSavedGameState*) { return true; }
    virtual bool LoadSavedState(TSavedGameState* state, bool fromOpening) = 0;
    virtual bool LoadSavedState2(TSavedGameState*, bool) { return false; }
    virtual bool RendersWorldObjectsAfter() { return false; }
    virtual CWorldObject* ObjectAtPoint(float x, float y, CBaseGame* game, bool flag);
    virtual CWorldObject* ObjectAtPoint(float x, float y, CBaseGame* game);
    virtual void UseHint() {}
    virtual bool IsInVisibleSearchList(const THidingObjectDesc* desc);
    virtual bool IsSearchedObject(const THidingObjectDesc*) { return false; }
    virtual void SetCompleted(bool) {}
    virtual bool IsMouseOverGameWindow();
    virtual void RefreshWorldObjects() {}
    virtual std::string GetProgressText() { return std::string(); }
    virtual void SetSceneRecord(TGame* value) { record = value; }
    virtual bool IsIdle() { return true; }
    virtual void SetFieldHidden(bool) {}
    virtual bool ForcesMiniWindowBackground() { return false; }
    virtual void CollectUsedObjectIds(std::set<int>*) {}
    virtual void OnSubGameFinished(int) {}
    virtual void ApplyObjectState(CWorldObject*) {}
    virtual void ReservedOperation() {}
    virtual bool HasOwnRender() { return false; }
    virtual bool ResetsCompletionOnOpen() { return false; }
    virtual void HideField() {}
    virtual void RenderDebugObjectList() {}
    virtual void RenderAttachedSprites();
    // The correction that puts a scrolled view back onto the game's grid (written into out); false when
    // the game has none.
    virtual bool GetScrollSnap(qelVector*) { return false; }
    virtual void ShowMoveLocations() {}
    virtual bool TakeNextListedObject() { return false; }
    virtual bool CanUseInventory(int) { return true; }
    virtual bool IsBusy() { return false; }
    virtual void BuildSearchList();
    virtual bool HasObjectsNamed(const std::string& type);
    virtual void FillSearchListLine(const THidingObjectDesc* desc, CBaseListBox* list, int count);
    virtual bool CountObjectsNamed(const THidingObjectDesc* desc, int* count, CBaseGame* game);
    virtual int GetFoundCount(const THidingObjectDesc* desc);
    virtual int GetVisibleListLength() { return visibleListLength; }
    // What the run trace follows of this game: its kind and state, told to the sink. Each game class that
    // has a line in the trace writes it beside its own code; the base describes nothing.
    virtual void DescribeProgress(ITraceSink&) const {}

    // ---- operations for the controller, the widgets and the game classes ----
    std::string GetParam(const char* key) const;
    int GetParamInt(const char* key) const;
    int GetGameNumber() const;
    int GetPlayTimeSeconds() const { return static_cast<int>(totalTime); }
    // Whether a screen point lies over the toolbar, the menu buttons, the palette or a dialog of the play
    // screen: such a click belongs to the GUI, not to the scene.
    bool IsPointOverHud(float x, float y);
    // The inventory slot the description of the type asks for, -1 for a type without description.
    int GetInventorySlotOfType(const std::string& type);
    int GetSpecialGameKind() const;
    // Whether a mini-window draws its own background: a game whose record names an inside or top view
    // (not while its top view was never opened, nor once solved with an inside view), or that forces it.
    bool UsesMiniWindowBackground();
    bool IsHiddenObjectScene() const;
    // Deletes every flying object, back to front.
    void DeleteListWidgets();
    // Puts an arrived flight into the inventory widget and removes it from the flying objects; false
    // without an inventory widget.
    bool PutIntoInventory(TFlyingObject* flight);
    // Puts every flight still on its way into the inventory at once.
    void LandAllFlights();
    // Draws every flying object at its current position (the controller's front pass, over the toolbar).
    void RenderFlights();
    // Whether every sub-location of the current location is done in the current profile.
    bool IsLocationCompleted();
    void AssignProgressList(const std::vector<TPromt>& list);
    // Draws both hint emitters (the alpha limit passed on, null for none) in the scene's view.
    void RenderHintEmitters(const int* alphaLimit);

    // Search list.
    void BuildFindList(const std::string& finds);
    int RefillSearchList();
    void DropFinishedListEntries();

    // Progress bookkeeping.
    void SetPromptKey(const std::string& prefix, int subLocation, int game);
    void LoadPromptTriggers(const std::string& text);
    void LoadAchievementTriggers(const std::string& text);
    void FireTimePrompt(float elapsed);
    void FireFindPrompt(const std::string& name);
    void FireCountPrompt(int finds);
    void ShowPrompt(const std::string& name);
    bool FireBehaviorTrigger(int kind);
    // The achievement a trigger kind would award now (empty when none); FireBehaviorTrigger awards it.
    std::string ChooseBehaviorAward(int kind) const;
    bool AwardAchievement(const std::string& name, int dialog);
    // A part of a collectable was found: the profile keeps it, and the adventure layer's
    // "find_global_obj_dialog" tells the player (the whole set pays the collectable's reward).
    void OnCollectablePartFound(const TGlobalObject& collectable, const THidingObjectDesc& part);
    void AddActivatedObject(int gameN, const std::string& type);
    void AddAcceptedObject(int gameN, const std::string& type);
    void AddIteratedObject(int gameN, const std::string& type, int count);

    // ---- shared fields ----
    float hintTime = 3.0f;
    std::unique_ptr<CParticleHint> hintParticles[2];
    int hintEmitters[2] = {-1, -1};
    float zoom = 1.0f;
    std::map<std::string, int> foundCounts;
    int timeLimit = 0;
    int money = 0;
    int gameState = -1;
    float elapsedTime = 0.0f;
    float fractionalTimeLimit = 0.0f;
    float totalTime = 0.0f;
    std::vector<std::unique_ptr<TFlyingObject>> flyingObjects;
    bool openedFromInventory = false;
    qelSprite* windowExtraSprite = nullptr;
    int requestedNextGame = -1;
    int requestedSubLocation = -1;
    // A scene object asked the controller to go on to the next location.
    bool nextLocationRequested = false;
    int arrowAnimation = -1;
    float arrowAlpha = 0.0f;
    qelVector arrowPosition;
    float arrowAngle = 0.0f;
    bool isSubGame = false;
    float alpha = 255.0f;
    int quickFinds = 0;
    int assistedFinds = 0;
    std::set<std::string> awardedTrophies;
    int hintStep = 0;
    int parkedHintStep = -1;
    std::map<int, int> subGameHintSteps;
    std::string hintPathNames[2];
    float skipWait = 0.0f;
    float skipProgress = 0.0f;
    std::map<int, int> savedSkipWaits;
    std::map<int, int> savedSkipProgress;
    TGame* record = nullptr;
    std::vector<qelSprite*> layerSprites;
    qelVector windowPosition;
    qelSprite* backgroundSprite = nullptr;
    qelSprite* maskSprite = nullptr;
    qelSprite* overlaySprite = nullptr;
    qelSprite* altOverlaySprite = nullptr;
    qelSprite* altBackgroundSprite = nullptr;
    std::vector<std::string> parameters;
    int score = 0;
    std::vector<TFindEntry> findLists[2];
    std::vector<std::pair<std::string, std::string>> findExtras;
    CBaseListBox* listWidget = nullptr;
    CBaseGui* remainingWidget = nullptr;
    std::map<int, std::map<std::string, std::string>> promptTriggers;
    std::map<int, std::map<std::pair<std::string, std::string>, std::string>> achievementTriggers;
    std::vector<TPromt> prompts;
    std::set<int> promptedSeconds;
    int listedCount = 0;
    std::string descriptionKey;
    CBaseGui* rightMenu = nullptr;
    std::vector<TSubGameDesc> subGames;
    int findCount = 100;
    int visibleListLength = 20;
    std::vector<TFindEntry> searchList;
    int misclickRun = 0;
    int misclicks = 0;
    std::vector<std::string> promptQueue;
    int foundInList = 0;
    std::string promptKeyPrefix;
    int promptSubLocation = 0;
    int promptGame = 0;

private:
    // The record Step hands over for the length of the frame; the game's own while it is null.
    TFrameInput* frameInput_ = nullptr;
    TFrameInput ownInput_;
};

// The type of the game's last find, shown with the accept particle in the search list.
extern std::string g_lastFoundType;
