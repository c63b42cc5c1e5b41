// CGameController: runs one location of the adventure play. It loads the location, starts the games of
// its sub-locations with the stages around them, watches the running game for completion, switches games
// behind its fade, ends levels and the location, and releases everything when the adventure ends.
#pragma once

#include "controller/ambient_sounds.h"
#include "controller/global_object_counters.h"
#include "controller/notepad_button.h"
#include "controller/play_settings.h"
#include "controller/toolbar_lock.h"
#include "engine/qel_vector.h"
#include "gui/frame_input.h"
#include "media/black_blender.h"
#include "media/cursor_trail.h"
#include "support/draw_helpers.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CBaseGui;
class CSceneEditor;
class CWind;
class TProfile;
struct TRenderTargetEntry;
class IAdventureGame;
struct TControllerAdapters;
class qelSprite;
struct TGame;
struct TSubGameDesc;
struct TSavedGameState;
struct TSubLocation;
struct TLocationSequenceEntry;

enum EControllerState : int {
    StateStages = 0,
    StatePlaying = 2,
    StateKeepPlaying = 3,
    StateLevelEnd = 4,
    StateWindowFinishing = 5,
    StateAfterLevel = 6,
    StateResults = 7,
    StateOpenClickedGame = 10,
    StateOpenClickedSubLocation = 11,
    StateExitSplash = 13,
    StateNextLocation = 14,
    StateZoomIn = 15,
    StateEndComics = 16,
};

// Stage indices of a game's "game_behavior".
enum EStage : int {
    StageDialogBefore = 0,
    StageComics = 1,
    StageComicsGlobal = 2,
    StageGlobalMap = 3,
    StageGame = 4,
    StageDialogAfter = 5,
    StageDialogAfterGlobal = 6,
};

// The play screen's wind: made from the running game's record, stepped and drawn with the backdrop.
class CLocationWind : public IBackdropEffect {
public:
    CLocationWind();
    ~CLocationWind() override;
    void Update(float dt) override;
    void Render() override;
    std::unique_ptr<CWind> wind;
};

// The stage names, in index order.
extern const char* const kStageNames[7];

// One animated segment of the time display.
struct TTimerSegment {
    float x = 0.0f;
    float y = 0.0f;
    qelVector target;
    float speed = 0.0f;
    float alpha = 0.0f;
    int phase = 0; // 0 showing, 1 fading
    bool dead = false;
};

class CGameController : public CBlackBlender {
public:
    CGameController();
    ~CGameController();
    CGameController(const CGameController&) = delete;
    CGameController& operator=(const CGameController&) = delete;

    // Initialisation: the location to play, its load, the wiring of the play screen, the location map.
    void Init();
    // The phases of Init. The play screen's sprites, render targets, instruments and bubbles.
    void LoadPlayScreenResources();
    // The hint button's animation for the player's difficulty.
    void ChooseHintAnimation(const TProfile* profile);
    // The location to play: the one asked for, the saved game's (savedGame is cleared when the sequence
    // does not have it), else the first.
    const TLocationSequenceEntry* ChooseLocationEntry(const TProfile* profile, bool* savedGame);
    // A new game of the location: the players' time, the location's name, no sub-location states; saved.
    void StartLocationProgress(TProfile& profile);
    void SetUpToolbarAndCrucible(const TProfile* profile);
    void CreatePlayScreenEffects();
    bool LoadLocation(const std::string& location);
    // Registers the controller's callbacks on the play screen's widgets and on its own fade.
    void WireWidgets();

    int StartGame(int subLocationN, int gameN, bool resumeTime, bool restart, bool keepOtherGame,
                  bool checkFirstVisit);
    void BuildStageList(const TGame* record);
    void StartStages();
    void RunStage();
    void RunNextStage();
    void DropDialogStages();
    void OnStageDialogClosed();
    void OnHelpClosed();
    // "comics_dialog" closed: the stage that showed the comics ends, or the closing comics end the location.
    void OnComicsClosed();

    // One frame of the play, with the frame's input record: the controller and the games it steps take their
    // clicks on it.
    void Update(float dt, TFrameInput& input);

    void CheckGameCompleted();
    // Steps the current numbers to the next game that is not a sub-game; false (numbers unchanged past the
    // last good one) when a game number has no record.
    bool AdvanceToNextGame();
    bool IsLastGameLocationDone();
    void RequestNextLocation();

    void OnGameFinished();
    void LeaveToMap();
    // A locked spot of the location map was clicked and the map faded out: at the next frame the map comes
    // back, asked to tell why the spot is locked and what opens it.
    void RequestWhyLocked() { whyLockedPending = true; }
    void ShowWhyLocked();
    void OnGlobalMapButton();
    void OnSkipButton();
    // Tells the player that the place is won and how to go on.
    void ShowPlaceDoneNotice();
    void ShowLevelEndSplash();
    void OnLevelEndSplashClosed(bool ok);
    // The last step of a game's end: a game marked "in_lab" opens the laboratory dialog, once per loaded
    // location and only for a player.
    void OpenLaboratoryAfterGame(bool gameInLaboratory);
    void ReplayGame();
    void RequestGameSwitch(bool immediate);
    void SwitchToClickedGame();
    void StartClickedSubLocation();
    // The player chose a game on the location map (the map dialog's choice).
    void OnLocationMapChosen(int chosenGameN, bool spotClicked = false);
    // The extras location map's choice (the map dialog closed with cancel after a choice).
    void OnExtrasMapChosen(const CBaseGui* dialog);
    // The right menu's switches between a hidden-object scene and its helper game, and between players.
    void OnSwitchToHelperGame();
    void OnSwitchToHiddenGame();
    // The helper's switch back in the right menu, the switch back to the scene hidden.
    void RestoreHelperSwitch();
    // Brings the helper's switch back once its window has closed without the switch back to the scene.
    void KeepHelperSwitchWithWindow();
    void OnPlayerButton1() { OnPlayerButton(0); }
    void OnPlayerButton2() { OnPlayerButton(1); }
    void RunPendingEndAction();
    void StoreCurrentGameState(bool saveSecond);
    void Release();

    void DestroyGames();
    // The running game's wind replaces the play screen's: none for an empty or undeclared name.
    void ReplaceWind(const std::string& name);
    // The inventory of a game started afresh: items of no special game kind go, the record's starting
    // items come.
    void DropUnkeptInventoryItems();
    void GiveStartInventory();
    // Loads ahead the particle effects the objects of sub-location 0's games can still show (their names,
    // each once, in the order the layouts and states give them).
    void PreloadSubLocationEffects();
    std::vector<std::string> SubLocationEffectNames() const;
    // What a finished game leaves in the profile: the unique names of the games played on the way
    // through the record, and the game's counts of found things merged into the profile's.
    void RecordFinishedGameNames(const TGame* record);
    void MergeFinishedGameCounters();
    // Gives back every reference still held on the objects' cached state sprites.
    void ReleaseStateSpriteCache();
    // The play screen's backdrop: the current game's background sprites, or nothing (its layers point
    // into the location's resources, so it is emptied before they go).
    void ShowBackgrounds();
    void EmptyBackdrop();
    void FlushAllPendingInventory();

    // Render passes.
    void RenderFade();
    void RenderCurrentGameAfter();
    void RenderGames();
    void RenderGamePass();
    void RenderOverScene();
    void Render();
    // The passes of Render, in their order: the games' effects, the notepad button's animation, the right
    // menu's counters and buttons drawn over the toolbar, the hint button's charge bar and effects, the
    // mini-window's close and skip buttons with the skip button's charge.
    void RenderGameEffects();
    void RenderFlights();
    void RenderNotepadAnimation();
    void RenderRightMenu();
    void RenderHintCharge();
    void RenderWindowButtons();
    // Counts the skip button's charge on and draws it over the button.
    void RenderSkipCharge(CBaseGui& skip);
    bool HasOpenGameWindows() const;
    void RenderMiniGameWindows();
    void RenderGlobalObjectCounters();
    void UpdateTimerSegments(float dt);

    // The per-frame services that run in every state, before the state's work.
    // False when the rest of the frame is skipped.
    bool UpdateServices(float dt, const TFrameInput& input);
    // A menu dialog ("exit_dialog", "menu_dialog", "setting_dialog") is enabled.
    bool IsMenuDialogOpen() const;

    // The mini-game windows of the current game (the window service does the work).
    bool OpenMiniGameWindow(int n, const TSubGameDesc* desc, bool keepOpen);
    void CloseMiniGameWindow();
    // Starts the record's after dialog in "dialog_dialogs"; false when it has none or the dialog is missing.
    bool ShowDialogAfter(TGame* record);
    void ApplyGameObjectLists(IAdventureGame* game, TGame* record);

    // The progress value of a game of the current sub-location (1 in free search, -1 unknown).
    int GetGameStateInProfile(int gameN) const;
    void IncrementGameCounterInProfile(int gameN);

    // Notepad button, tutorial gate, ambient sounds, global-object counters, toolbar lock, screen shake.
    void FlashNotepadButton();
    // Starts the notepad's particle, when the play screen has one.
    void PlayNotepadParticle();
    void OpenNotepad();
    void ShowNotepadReadingButton();
    bool IsButtonAllowed(const CBaseGui* button);
    void UpdateAmbientSounds(float dt);
    void StopAmbientSounds();
    bool LoadGlobalObjectCounters(const char* path);
    void SaveGlobalObjectCounters();
    void CountGlobalObjectFind(const std::string& name);
    void LockToolbar(bool lock);
    // Spawns the click trail when a click went up that reached the scene and nothing took.
    void UpdateClickTrail(const TFrameInput& input);
    void StartViewShift(float amplitude);
    // Enables the play screen's "ShowMoveLocation" button while a way into another location view is open
    // and in view (CanShowMoveLocations), else disables it.
    void UpdateMoveLocationButton();

    std::string MakeGameKey() const;

    // The play screen's player look and buttons.
    void ApplyPlayerLook();
    void SelectPlayerButton(bool second);
    // Where both players play: the location has a block for each, and the current game's sub-location names
    // the second block ("player_index" 1).
    bool BothPlayersPlayHere() const;
    // The player buttons show (and take clicks) only where both players play and the toolbar is not locked.
    void ShowPlayerButtons();
    void SetBonusToolButtonsState(bool on);

    // The last result of the location load (for the scenes and tests).
    bool locationLoaded = false;

    // Members of the play.
    IAdventureGame* windowGame = nullptr;
    CBaseGui* rightMenu = nullptr;
    bool completionCheckPending = false;
    bool playerSwitched = false;
    float levelEndTimer = 0.0f;
    // The level last won, as its end began: the level-end window shows these values when it opens after
    // the game itself has gone (the location's last room, whose end leaves no game current).
    struct TWonLevel {
        bool set = false;
        int points = 0;
        float elapsed = 0.0f;
        float timeLimit = 0.0f;
    } wonLevel;
    // Set while a won level ends without its level-end window.
    bool levelEndUntold = false;
    // Seconds until a won place's notice is told over the puzzle that won it: the player first sees the
    // finished puzzle whole (0: none waiting).
    float doneNoticeIn = 0.0f;
    static constexpr float kFinishedPuzzleSeconds = 1.0f;
    // The map faded out after a locked spot's click (RequestWhyLocked).
    bool whyLockedPending = false;
    bool cameFromLevelEnd = false;
    bool afterDialogStarted = false;
    bool skipReturnRecord = false;
    bool showDialogOnClick = false;
    bool fadeInOnIntro = true;
    int state = StateStages;
    bool exitSplashClosing = false;
    int clickedSubGameN = -1;
    int clickedSubLocationN = -1;
    std::deque<int> stageQueue;
    int currentStage = -1;
    bool cameFromMap = false;
    bool mapRequested = false;
    bool preloadOnStart = false;
    bool resultsPending = false;
    bool noFadeAfterDialog = false;
    float zoomDelay = 0.0f;
    float zoomSpeed = 0.0f;
    bool keepPlayingAfterStart = false;
    float windowDimAlpha = 0.0f;
    std::vector<qelSprite*> backgrounds;
    // The sprites the game parameter "Bubbles" names, in its order (those the main resources lack left out).
    std::vector<qelSprite*> bubbleSprites;

    // The services of the play, each behind its own small interface over the world, GUI and profile.
    CNotepadButton notepad;
    CAmbientSounds ambient;
    CGlobalObjectCounters globalObjectFinds;
    CViewShift viewShift;
    CToolbarLock toolbarLock;
    std::unique_ptr<CSceneEditor> sceneEditor;
    // The effect left where a click reached the scene and nothing took it; made with the play screen.
    std::unique_ptr<CCursorTrail> cursorTrail;
    std::vector<TTimerSegment> timerSegments;
    // Per-window skip values of the current game (whole seconds, whole percent) by game number, and the
    // host games whose window rewards were handed out.
    std::map<int, std::pair<int, int>> windowSkipValues;
    std::set<int> rewardedHosts;
    int notepadEntryCount = -1;
    int savedTutorialStep = 0;
    float idleTimer = 0.0f;
    bool mouseWasHeld = false;
    // The after-level pick-up's click lock as it stood when the frame began: a click that closes the
    // pick-up in this frame does not reach the scene either.
    bool clicksHeld = false;
    bool hintAnimFinished = false;
    int scaleParticle = -1;
    int notepadParticle = -1;
    int menuParticle = -1;
    int hintReadyParticle = -1;
    int hintChargingParticle = -1;
    qelSprite* spriteHintGray = nullptr;
    qelSprite* spriteHintGreen = nullptr;
    qelSprite* spriteHintText = nullptr;
    qelSprite* spriteTimeGreen = nullptr;
    qelSprite* spriteTimeYellow = nullptr;
    qelSprite* spriteTimeOver = nullptr;
    qelSprite* spriteSkipBack = nullptr;
    qelSprite* spriteSkipLine = nullptr;
    // The render target of scene switches and the counters' render target (null when absent).
    static constexpr const char* kSwitchTargetName = "ScenesSwitchRT";
    TRenderTargetEntry* switchTarget = nullptr;
    TRenderTargetEntry* counterTarget = nullptr;

    // The games this controller owns: the current one and the one fading out.
    std::unique_ptr<IAdventureGame> ownedCurrentGame;
    std::unique_ptr<IAdventureGame> ownedOtherGame;
    CLocationWind locationWind;

private:
    // The steps of a game start, in their order.
    void ClearScreenForStart();
    int DropGamesForStart(bool keepOtherGame);
    TProfile* PrepareProfileForStart(int subLocationN, int gameN, bool resumeTime);
    bool TakesOverFields(TSubLocation& sub, const TGame& record) const;
    bool CreateStartedGame(TGame& record, int subLocationN, bool handOver);
    void SetUpPlayButtons(const TGame& record);
    void TakeOverProgressLists(const TGame& record, int subLocationN);
    bool RestoreStartedGame(TGame& record, int subLocationN, const std::string& savedText, bool resumeTime,
                            bool restart, bool* fresh);
    void RecordReturnGame(int subLocationN, int prevGameN);
    bool TakeOverGameCounters(int subLocationN, bool fresh);
    void RestoreDrawOffset(int subLocationN);
    void ShowLevelCaption();
    void AbandonStart(TGame& record, int subLocationN);
    void SetUpStartedScene(TGame& record);
    void RunStartStages(TGame& record, TSubLocation& sub, bool fresh, bool resumeTime, bool restart);
    void ApplyStartInventory(bool fresh);
    void RecordStartInProfile(TGame& record, TSubLocation& sub, bool restart);
    void StartDefaultGame(TGame& record, int subLocationN, bool ownEntry, bool resumeTime, bool restart,
                          bool checkFirstVisit);
    void FinishStart(const TGame& record);
    void ShowMenuChild(const char* name, bool shown);

    void SetCurrentGame(std::unique_ptr<IAdventureGame> game);
    void DropCurrentGame();
    void DropOtherGame();
    void UpdatePlaying(float dt, TFrameInput& input);
    void UpdateLevelEnd(float dt, TFrameInput& input);
    void UpdateNextLocation(float dt);
    void UpdateZoomIn(float dt, TFrameInput& input);
    void UpdateAfterLevel(float dt);
    void UpdateWindowGames(float dt, TFrameInput& input);
    // A click outside an open window game closes its window (not one opened to stay open).
    void HandleWindowOutsideClick(IAdventureGame* game, const TGame* record, TFrameInput& input);
    // Whether the pointer is over the exit mask of a window game's record (showing the way-out arrow).
    bool CheckExitMaskHover(IAdventureGame* game, const TGame* record);
    void UpdateHintCharge(float dt);
    void InstallServices();
    void ReleaseServices();
    void UninstallServices();
    void UpdateCounters();
    int ResolveGameFromProgress(int subLocationN);
    bool IsStoredAsWon(int subLocationN, int gameN) const;
    void CrossFade(float dt);
    void StartBlackFade(float speed);
    void ReportMissingGame(int gameN);
    void ForgetInsideViewsOfFinishedSubGame();
    void OnPlayerButton(int player);
    // The game a switch to the player goes to: the one the profile remembers for him, or the game his block
    // starts with while none is remembered; -1 when the current sub-location has no such game.
    int GameOfPlayer(int player) const;
    // Where both players play, each wins a game of his own there: the game just won is marked won in the
    // profile; true while the other player's game is not won yet (the sub-location then plays on).
    bool MarkPlayersGameWon();
    // Where both players play, the other player's game when it is not marked won; null otherwise.
    const TGame* OtherPlayersGameLeft() const;

    std::unique_ptr<TControllerAdapters> adapters;
    // The games whose default game is being started, so a chain that leads back is caught.
    std::set<int> defaultGameChain;
};
