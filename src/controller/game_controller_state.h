// The play-state values the controller shares with the games, the dialogs, the world objects and the
// scenes; they live for the whole run. ResetPlayState brings every one back to its starting value.
#pragma once

#include "engine/qel_vector.h"
#include "schemas/locations.h"

#include <memory>
#include <string>

class CWorldObject;
class IAdventureGame;
class qelResourceManager;

extern TLocation currentLocation;
extern std::unique_ptr<qelResourceManager> locationResources;
extern int currentSubLocationN;
extern int currentGameN;
extern TSubLocation* currentSubLocation;
extern IAdventureGame* currentGame;
extern TGame* currentGameDesc;
extern TGame* stageGameDesc;
extern IAdventureGame* otherPlayerGame;
extern float gameFadeAlpha;
// Set by the game when a click opens an object's close-up, until that click's button is up again: the
// click that opened it is no click outside it.
extern bool g_closeUpClick;
// The object whose conversation is showing: once the object's conversation dialog has closed, the
// controller lets the running game show the object's close-up and moves the object to its next state.
extern CWorldObject* pendingCloseUpObject;
// The scene's draw offset is the view transform's scroll offset, not a copy of it: reading it reads the
// view, writing it scrolls the view that sprites, particles and the backdrop are all drawn through.
class TDrawOffset {
public:
    TDrawOffset(float& offsetX, float& offsetY) : x(offsetX), y(offsetY) {}
    TDrawOffset(const TDrawOffset&) = delete;
    TDrawOffset& operator=(const TDrawOffset&) = delete;
    TDrawOffset& operator=(const qelVector& offset) {
        x = offset.x;
        y = offset.y;
        return *this;
    }
    operator qelVector() const { return qelVector(x, y); }

    float& x;
    float& y;
};
extern TDrawOffset drawOffset;
extern qelVector otherPlayerDrawOffset;
extern qelVector zoomTarget;
extern bool zoomOnOpen;
extern int pendingEndAction;
extern float hintChargeTimer;
// The charge time after which the hint is ready again: the profile's recharge time after the first wait.
float HintChargeThreshold();
extern int hintAnimation;
extern bool freeSearchMode;
// The location map's splash countdown runs: the map shows its hint overlay meanwhile.
extern bool mapSplashRunning;
// The player left a room for the main menu through the in-game menu: the location map that opens when the
// adventure is entered again waits for the player's choice, also while that room is unfinished (elsewhere,
// outside the map mode, the map passes straight back into a started room). A choice on the map clears it.
extern bool mapWaitsForChoice;
extern int extraPlayMode;
// What the extras gallery chose to replay: a location of the sequence, its sub-location and game, and for
// a puzzle the game whose window it opens in (-1 none). Read once the replay is taken over (modes 3, 4).
struct TExtraReplay {
    std::string location;
    int subLocation = -1;
    int game = -1;
    int parentGame = -1;
};
extern TExtraReplay g_extraReplay;
extern int currentPlayer;
extern bool adventureReady;
extern bool gamePaused;
extern bool toolbarLocked;
extern bool standaloneInventory;
extern bool playerSwitchPending;
extern bool returningFromSubGame;
extern bool switchingGames;
extern bool recordAchievements;
extern bool keepSubGameViews;
extern bool skipSwitchFade;
extern qelVector pendingOriginShift;
extern bool releaseInProgress;
extern bool windowOpen;
extern float windowAlpha;
extern float windowCloseDelay;
extern float skipWaitTimer;
extern float skipChargePercent;
// The name of the location to play next (set when a location ends); empty when none.
extern std::string pendingLocationName;
// The level score's bonus (the level score itself is the score counter's running points).
extern int levelScoreBonus;
// True while a window game's after-drawing and world objects are drawn.
extern bool renderingInWindow;
// The name of a global object found this frame, counted by the controller's next update; empty when none.
extern std::string pendingGlobalObjectFind;

void ResetPlayState();
