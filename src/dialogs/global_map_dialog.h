// The location map over the play screen: the rooms of the current location with a spot for each
// sub-location, its decoration chosen by the player's level, and the dialog that shows it and sends the
// player to the spot clicked.
#pragma once

#include "gui/xdialog.h"
#include "schemas/maps.h"

#include <string>
#include <vector>

class CText;

// The decoration of the location map by level, read from "Data/Scripts/Game/GlobalMap.xml".
extern TGlobalMapAdvanced GlobalMapAdvancedDesc;
extern const char* const GlobalMapDescPath;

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

// Reads a location's level sprites (root "map_level_sprites"); names leaving the data root, missing files
// and wrong roots give none (false).
bool LoadLevelSprites(const std::string& path, std::vector<TLevelSprite>& out);

// A stored room number the rooms do not hold becomes room 0.
int ClampGlobalRoom(int room, int roomCount);

// The run-time state of one spot of the current room.
struct TGlobalMapSpotState {
    bool enabled = false;
    bool startGameRecorded = false;
    bool emotionOk = true;
    bool finished = false;
};

enum EGlobalMapLook { LOOK_GENERAL = 0, LOOK_OVER = 1, LOOK_INACTIVE = 2 };
EGlobalMapLook LocationLook(const TGlobalMapSpotState& state, bool hovered);

// What a click on a spot does.
enum EGlobalMapClick {
    CLICK_NONE,          // no spot under the point
    CLICK_TRAVEL,        // the chosen spot becomes the spot's number (or its game for a match-3 spot)
    CLICK_SHOW_WHY,      // disabled by progress: the game controller tells why
    CLICK_HELP_DISABLED, // disabled by emotion: the help text with the disable caption
    CLICK_HELP_FINISHED, // already finished: the help text with the finish caption
};
EGlobalMapClick ClassifySpotClick(const TGlobalMapSpotState& state);

// The spot of the room whose rectangle (relative to its position) holds the point, -1 when none.
int LocationAtPoint(const TGlobalMapDesc& room, const qelVector& point);

class CGlobalMapHidingDialog : public CXDialog {
public:
    CGlobalMapHidingDialog() = default;
    CGlobalMapHidingDialog(const CGlobalMapHidingDialog&) = default;
    CGlobalMapHidingDialog& operator=(const CGlobalMapHidingDialog&) = default;
    ~CGlobalMapHidingDialog() override = default;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;
    virtual bool IsGlobalMapLocations() { return false; }

    // Shows a room with the given state for each of its spots (one per spot, missing ones default).
    void SetRoom(const TGlobalMapDesc& room, std::vector<TGlobalMapSpotState> spots);
    // The click on a point of the map: answers the action taken, and for travel sets the chosen spot.
    EGlobalMapClick ClickAt(const qelVector& point, int* spot = nullptr);

    int chosenSpot = -1;
    int hoveredDisabledSpot = -1;
    bool closeWithOk = false;
    bool closedByCancel = false;
    bool mouseWasDown = false;
    TGlobalMapDesc room;
    std::vector<TGlobalMapSpotState> spotStates;
    std::vector<TLevelSprite> levelSprites;

protected:
    virtual void OnSpotChosen(const TGlobalMapSub&) {}
    void ShowHelp(const std::string& caption, const std::string& text);

    CText* descName = nullptr;
};

// The map used for replays: it remembers the spot chosen as its target.
class CGlobalMapLocations : public CGlobalMapHidingDialog {
public:
    CGlobalMapLocations() = default;
    CGlobalMapLocations(const CGlobalMapLocations&) = default;
    CGlobalMapLocations& operator=(const CGlobalMapLocations&) = default;
    ~CGlobalMapLocations() override = default;

    const std::string& GetTargetLocationName() const { return targetName; }
    int GetTargetSubLocation() const { return targetSubLocation; }
    int GetTargetGame() const { return targetGame; }

protected:
    void OnSpotChosen(const TGlobalMapSub& spot) override;

private:
    std::string targetName;
    int targetSubLocation = -1;
    int targetGame = -1;
};
