// The play state the controller shares with the games, the dialogs, the world objects and the scenes: one
// object that lives for the whole run, made once with every member at its starting value.
#pragma once

#include "engine/qel_vector.h"
#include "schemas/locations.h"
#include "support/view_transform.h"

#include <memory>
#include <string>

class CWorldObject;
class IAdventureGame;
class qelResourceManager;

// The scene's draw offset is the view transform's scroll offset, not a copy of it: reading it reads the
// view, writing it scrolls the view that sprites, particles and the backdrop are all drawn through.
class TDrawOffset {
public:
    TDrawOffset(float& offsetX, float& offsetY) : x(offsetX), y(offsetY) {}
    TDrawOffset(const TDrawOffset&) = delete;
    // Assigning one offset to another copies the position; each keeps the view it refers to.
    TDrawOffset& operator=(const TDrawOffset& other) {
        x = other.x;
        y = other.y;
        return *this;
    }
    TDrawOffset& operator=(const qelVector& offset) {
        x = offset.x;
        y = offset.y;
        return *this;
    }
    operator qelVector() const { return qelVector(x, y); }

    float& x;
    float& y;
};

// What the extras gallery chose to replay: a location of the sequence, its sub-location and game, and for
// a puzzle the game whose window it opens in (-1 none). Read once the replay is taken over (modes 3, 4).
struct TExtraReplay {
    std::string location;
    int subLocation = -1;
    int game = -1;
    int parentGame = -1;
};

struct TPlayState {
    TLocation currentLocation;
    std::unique_ptr<qelResourceManager> locationResources;
    int currentSubLocationN = -1;
    int currentGameN = -1;
    TSubLocation* currentSubLocation = nullptr;
    // Set by the game when a click opens an object's close-up, until that click's button is up again: the
    // click that opened it is no click outside it.
    bool closeUpClick = false;
    // The object whose conversation is showing: once the object's conversation dialog has closed, the
    // controller lets the running game show the object's close-up and moves the object to its next state.
    CWorldObject* pendingCloseUpObject = nullptr;
    IAdventureGame* currentGame = nullptr;
    TGame* currentGameDesc = nullptr;
    TGame* stageGameDesc = nullptr;
    IAdventureGame* otherPlayerGame = nullptr;
    float gameFadeAlpha = 255.0f;
    TDrawOffset drawOffset{g_viewTransform.offsetX, g_viewTransform.offsetY};
    qelVector otherPlayerDrawOffset;
    qelVector zoomTarget;
    bool zoomOnOpen = false;
    int pendingEndAction = 0;
    float hintChargeTimer = 0.0f;
    int hintAnimation = -1;
    bool freeSearchMode = false;
    int extraPlayMode = 0;
    TExtraReplay extraReplay;
    int currentPlayer = 0;
    bool adventureReady = false;
    bool gamePaused = false;
    bool toolbarLocked = false;
    bool standaloneInventory = false;
    // The location map's splash countdown runs: the map shows its hint overlay meanwhile.
    bool mapSplashRunning = false;
    // The player left a room for the main menu through the in-game menu: the location map that opens when
    // the adventure is entered again waits for the player's choice, also while that room is unfinished
    // (elsewhere, outside the map mode, the map passes straight back into a started room). A choice on the
    // map clears it.
    bool mapWaitsForChoice = false;
    bool playerSwitchPending = false;
    bool returningFromSubGame = false;
    bool switchingGames = false;
    bool recordAchievements = false;
    bool keepSubGameViews = true;
    bool skipSwitchFade = false;
    qelVector pendingOriginShift;
    bool releaseInProgress = false;
    bool windowOpen = false;
    float windowAlpha = 0.0f;
    float windowCloseDelay = 0.0f;
    float skipWaitTimer = 0.0f;
    float skipChargePercent = 0.0f;
    // The name of the location to play next (set when a location ends); empty when none.
    std::string pendingLocationName;
    // The level score's bonus (the level score itself is the score counter's running points).
    int levelScoreBonus = 0;
    // True while a window game's after-drawing and world objects are drawn.
    bool renderingInWindow = false;
    // The name of a global object found this frame, counted by the controller's next update; empty when
    // none.
    std::string pendingGlobalObjectFind;
};

extern TPlayState g_PlayState;
