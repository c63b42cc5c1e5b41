// The location map over the play screen: the rooms of the current location with a spot for each
// sub-location, its decoration chosen by the player's level, and the dialog that shows it and sends the
// player to the spot clicked.
#pragma once

#include "gui/xdialog.h"
#include "media/black_blender.h"
#include "schemas/locations.h"
#include "schemas/maps.h"

#include <string>
#include <vector>

class CText;
class CVarlinMovie;
class qelFont;
class qelResourceManager;
class qelSprite;
struct TPlayerProgress;

// The decoration of the location map by level, read from "Data/Scripts/Game/GlobalMap.xml".
extern TGlobalMapAdvanced GlobalMapAdvancedDesc;
extern const char* const GlobalMapDescPath;
// A copy of the room the location map shows.
extern TGlobalMapDesc CurrentGlobalRoom;
// The cheat mode's debug unlock: while it is on, every spot of the map may be entered. The shell keeps it
// equal to its debug toggle every frame; it stays off without cheats.
extern bool g_GlobalMapDebugUnlock;

// Reads the decoration; a missing file or one whose root is not "Global_Map_Desc" leaves it empty (false).
bool LoadGlobalMapDesc(const std::string& path = GlobalMapDescPath);
// The first element with min_level <= level <= max_level, null when none matches.
const TElementGlobalMap* FindGlobalMapElement(const std::vector<TElementGlobalMap>& elements, int level);
// The level's text: the first element's text when the player has no state for the sub-location, empty when
// none matches or while a game other than match-3 runs.
std::wstring GetGlobalMapLevelText(int level, bool hasState, bool otherGameRunning);
std::string GetGlobalMapMovieName(int level, bool hasState);
// The arrow's position for the level, (-1000, -1000) when no element matches.
qelVector GetGlobalMapArrowPos(int level);
// The background sprite name for the level, else the room's own.
std::string GetGlobalMapBackgroundName(int level, const TGlobalMapDesc& room);

// The player's level on the map: the current game kept for the player in the state of the last
// sub-location played; -1 (and hasState false) when the progress has no state for it.
int GetGlobalMapLevel(const TPlayerProgress& progress, int player, bool* hasState);

// Reads a location's level sprites (root "map_level_sprites"); names leaving the data root, missing files
// and wrong roots give none (false).
bool LoadLevelSprites(const std::string& path, std::vector<TLevelSprite>& out);

// A stored room number the rooms do not hold becomes room 0.
int ClampGlobalRoom(int room, int roomCount);

// The looks of a spot, in the order of its record.
enum EGlobalMapLook { LOOK_GENERAL = 0, LOOK_OVER = 1, LOOK_INACTIVE = 2, LOOK_NO_FINISHED = 3 };

// The run-time state of one spot of the current room.
struct TGlobalMapSpotState {
    bool enabled = false;
    bool startGameRecorded = false;
    bool emotionOk = true;
    bool finished = false;
    // The caption shown while the pointer is over the spot, and the extra text after it.
    std::wstring description;
    std::wstring extraText;
    qelSprite* looks[4] = {};
    qelFont* fonts[4] = {};
};

EGlobalMapLook LocationLook(const TGlobalMapSpotState& state, bool hovered);

// The states of a room's spots from the current profile's progress and the location's conditions (the
// condition table is rebuilt for the location; the player is the controller's current one). Without a
// profile every spot is disabled.
std::vector<TGlobalMapSpotState> ComputeSpotStates(const TGlobalMapDesc& room, const TLocation& location);

// What a click on a spot does.
enum EGlobalMapClick {
    CLICK_NONE,          // no spot under the point
    CLICK_TRAVEL,        // the chosen spot becomes the spot's number (or its game for a match-3 spot)
    CLICK_SHOW_WHY,      // disabled by progress: the game controller tells why
    CLICK_HELP_DISABLED, // disabled by emotion: the help text with the disable caption
    CLICK_HELP_FINISHED, // already finished: the help text with the finish caption
};
EGlobalMapClick ClassifySpotClick(const TGlobalMapSpotState& state);

// Whether the game a match-3 spot starts has a record kept for it: the text stored under the spot's start
// game in the state of the spot's sub-location.
bool IsSpotGameRecorded(const TGlobalMapSub& spot, const TPlayerProgress& progress);
// Erases that record; true when there was one.
bool EraseSpotGameRecord(const TGlobalMapSub& spot, TPlayerProgress& progress);

// The spot of the room whose rectangle (relative to its position) holds the point, -1 when none.
int LocationAtPoint(const TGlobalMapDesc& room, const qelVector& point);

class CGlobalMapHidingDialog : public CXDialog {
public:
    CGlobalMapHidingDialog() = default;
    CGlobalMapHidingDialog(const CGlobalMapHidingDialog&) = default;
    CGlobalMapHidingDialog& operator=(const CGlobalMapHidingDialog&) = default;
    ~CGlobalMapHidingDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;

    // Builds the map of a location: its current room for the player, the spots' states and looks, the
    // decoration of the player's level. Nothing without a resource pack or a current profile.
    void SetupForLocation(const TLocation& location, qelResourceManager* pack);
    // Switches the play screen's panel between map mode and play mode.
    void SetMapMode(bool on);
    // Shows a room with the given state for each of its spots (one per spot, missing ones default).
    void SetRoom(const TGlobalMapDesc& room, std::vector<TGlobalMapSpotState> spots);
    // The click on a point of the map: answers the action taken, and for travel sets the chosen spot.
    EGlobalMapClick ClickAt(const qelVector& point, int* spot = nullptr);
    // The game the player chose (what the controller starts when the map closes with OK), -1 for none.
    int GetChosenGame() const { return chosenGame; }
    // The fade reached black: the map closes (or the player travels on).
    void OnFadeDone();
    // The map's menu button: the map closes without a choice and the main menu follows.
    void OnMapMenu();
    // The end-of-location dialog closed: the player block's closing comics, then the travel on.
    void ShowEndComics();
    void OnEndComicsClosed();
    // The fade out after which the player leaves for the next location.
    void StartTravel();
    // Whether every sub-location of the mapped location is done in the current player's progress.
    bool EveryRoomDone() const;
    // Whether the room the player played last has ended (its spot marked finished): the map then waits
    // for a choice instead of passing straight back into it.
    bool PlayedLastHasEnded() const;
    // Every room of the location done: the end-of-location dialog opens over the map with the player's
    // score and play time; its closing leads through the closing comics to the travel on.
    void OpenEndOfLocation();
    // Darkens the map and points at the current location (the current-location animation and the hint
    // sprite drawn over the darkening); off removes it at once.
    void SetHintOverlay(bool on);

    int chosenSpot = -1;
    int chosenGame = -1;
    int hoveredDisabledSpot = -1;
    int currentRoom = 0;
    bool closeWithOk = false;
    bool closedByCancel = false;
    bool mouseWasDown = false;
    // A press queued in the frame the map opened in: it belongs to what opened the map.
    bool pressOfOpenFrame = false;
    bool travel = false;
    bool locationComplete = false;
    bool menuRequested = false;
    // 2 while the closing comics show.
    int comicsState = 0;
    bool hintOverlay = false;
    // What the help card says about the locked spot last clicked, and whether it opens once the map, brought
    // back by the controller (its "tell_why_locked" property), has faded in.
    std::string lockedCaption;
    std::string lockedText;
    bool tellWhyLocked = false;
    // The controller's map splash as last seen: the overlay follows its changes.
    bool splashSeen = false;
    // The darkening's alpha, moving towards 128 while the overlay is on.
    float hintOverlayAlpha = 0.0f;
    CBlackBlender fade;
    TLocation location;
    TGlobalMapDesc room;
    std::vector<TGlobalMapSpotState> spotStates;
    std::vector<bool> transitionEnabled;
    // Particle effects of the room's ways and of its spots' transitions (-1 where none).
    std::vector<int> wayEmitters;
    std::vector<int> spotEmitters;
    std::vector<TLevelSprite> levelSprites;

protected:
    virtual void OnSpotChosen(const TGlobalMapSub&) {}
    // Whether a spot's choice closes the map with OK (the play screen's map); the locations map hands its
    // choice on by closing as cancelled.
    virtual bool ChoiceClosesWithOk() const { return true; }
    void ShowHelp(const std::string& caption, const std::string& text);
    // A sprite or font of the map: the location's pack first, then the map's own layout resources.
    qelSprite* MapSprite(const std::string& name);
    qelFont* MapFont(const std::string& name);
    bool TakeTransitionClick(const qelVector& point);
    // The state of a spot as it counts now: every spot is enabled while the debug unlock is on.
    TGlobalMapSpotState EffectiveSpotState(size_t index) const;
    // Where the current-location animation is drawn: the spot of the last sub-location played plus the
    // animation's offset; false when the room has no such spot.
    bool CurrentLocationPos(qelVector* pos) const;
    void DestroyEmitters();

    qelResourceManager* pack = nullptr;
    CText* descName = nullptr;
    CText* levelName = nullptr;
    CBaseGui* mainBackground = nullptr;
    CBaseGui* hudPanel = nullptr;
    qelSprite* finishSprite = nullptr;
    qelSprite* hintSprite = nullptr;
    // Draws the hint overlay's darkening.
    CBlackBlender hintShade;
    CVarlinMovie* levelMovie = nullptr;
    int hintAnimation = -1;
    int arrowAnimation = -1;
    int currentAnimation = -1;
    int hovered = -1;
};

// The map used for replays: it remembers the spot chosen as its target.
class CGlobalMapLocations : public CGlobalMapHidingDialog {
public:
    CGlobalMapLocations() = default;
    CGlobalMapLocations(const CGlobalMapLocations&) = default;
    CGlobalMapLocations& operator=(const CGlobalMapLocations&) = default;
    ~CGlobalMapLocations() override = default;

    // A replay chosen in the extras (play modes 1 and 2) is taken over by the map shown for it (modes 3
    // and 4): the map holds the replay's location, sub-location, game and the puzzle's game as its target
    // and closes as cancelled, which starts the replay.
    void Update(float dt) override;
    // In free play the map shows the room of the location sequence, each spot naming its location.
    void Open() override;
    // Makes the room the current one with its background; in free play every spot may be chosen again,
    // none counts as finished.
    void SetupRoom(const TGlobalMapDesc& room, qelResourceManager* resources);

    const std::string& GetTargetLocationName() const { return targetName; }
    int GetTargetSubLocation() const { return targetSubLocation; }
    int GetTargetGame() const { return targetGame; }

protected:
    void OnSpotChosen(const TGlobalMapSub& spot) override;
    bool ChoiceClosesWithOk() const override { return false; }

private:
    std::string targetName;
    int targetSubLocation = -1;
    int targetGame = -1;
};
