// What world objects ask of the game above them, as a narrow interface. (The world objects and match-3
// call the media managers directly.) The shell installs the real implementation; while none is installed
// the game calls do nothing and answer "none" (-1, null, false), which is also how the world behaves
// without a running game.
#pragma once

#include <string>

class CBaseGame;
class CWorldObject;
class qelSprite;
struct THidingObjectDesc;

// The open close-up window of a group of scene objects.
struct TSubLocationWindow {
    int group = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float zoom = 1.0f;
    float alpha = 255.0f;
};

// The running game, its controller, its dialogs and the profile, as far as world objects use them.
class IWorldGame {
public:
    virtual ~IWorldGame() = default;

    virtual CBaseGame* CurrentGame() { return nullptr; }
    virtual float GameZoom(CBaseGame* /*game*/) { return 1.0f; }
    virtual bool IsDraggedObject(const CWorldObject* /*object*/) { return false; }
    virtual bool IsSearchedObject(const THidingObjectDesc* /*desc*/) { return false; }
    virtual bool IsInVisibleSearchList(const THidingObjectDesc* /*desc*/) { return false; }
    virtual bool IsHiddenObjectGame() { return false; }
    virtual bool HasSubGameFor(const CWorldObject* /*object*/) { return false; }
    virtual bool IsSubGameObject(const CWorldObject* /*object*/) { return false; }
    virtual void OpenObjectCloseUp(CWorldObject* /*object*/) {}
    virtual bool FlyingItemsDone() { return true; }
    // Starts the flight of a collected object into the list of objects to find; false without a game.
    virtual bool StartCollectFlight(CWorldObject* /*object*/, qelSprite* /*sprite*/,
                                    const std::string& /*particle*/) {
        return false;
    }
    // A state with linked objects was activated: the list row of the description's name changes font.
    virtual void MarkLinkedObjectsRow(const std::string& /*nameDesc*/) {}
    // A state's second sprite was shown with a notebook page: the profile gets the page (counted from 0),
    // and the play screen shows that a page came (NotepadPageAdded).
    virtual void AddNotebookPage(int /*page*/) {}
    // A page was added to the current player's notepad: the play screen flashes its notepad button and
    // plays the notepad's particle.
    virtual void NotepadPageAdded() {}
    // Opens the hint dialog of the object with the description file; false when it cannot.
    virtual bool OpenHintObjectDialog(const std::string& /*descriptionFile*/) { return false; }
    // Awards a global object's achievement to the current profile; true when it was awarded.
    virtual bool AwardGlobalObject(const std::string& /*achievement*/) { return false; }
    // Removes and then adds a game task pair ("%d|%d") of the current profile.
    virtual void ChangeGameTasks(const std::string& /*remove*/, const std::string& /*add*/) {}

    // The controller.
    virtual void UpdateMoveLocationButton() {}
    virtual void StartViewShift(float /*amplitude*/) {}
    virtual void SetWorldActionRunning(bool /*running*/) {}
    virtual bool FreeSearchMode() { return false; }
    virtual CBaseGame* LastWindowGame() { return nullptr; }
    virtual bool UsesMiniWindowBackground() { return false; }
    virtual bool RenderingInWindow() { return false; }
    virtual float WindowAlpha() { return 255.0f; }

    // Dialogs and widgets.
    virtual bool IsDialogOpen() { return false; }
    virtual std::string TopDialogName() { return {}; }
    virtual bool GetOpenSubLocationWindow(TSubLocationWindow& /*window*/) { return false; }
    // Shows and enables (or hides and disables) "ButtonSkip" and "ButtonSkipToContinue".
    virtual void ShowSkipButtons(bool /*skip*/, bool /*skipToContinue*/) {}
    virtual void RenderSkipButtons() {}
    // Routes the skip buttons' clicks to the object's StopStateMovie and ContinueStateMovie.
    virtual void RegisterSkipHandlers(CWorldObject* /*object*/) {}
    virtual void UnregisterUserData(CWorldObject* /*object*/) {}
    virtual void SetInventoryFlag(bool /*flag*/) {}
    virtual bool IsHintSplashVisible() { return false; }
    virtual bool IsDialogEnabled(const char* /*name*/) { return false; }
};

// The installed game service; never null: without one a do-nothing instance stands in (no game is
// running).
IWorldGame& WorldGame();
// Installs (or, with null, removes) the game service; the caller keeps ownership.
void SetWorldGame(IWorldGame* game);

// Values the shell pushes down: the debug highlight switch and the type of the last activated object.
extern bool g_worldDebugHighlight;
extern std::string g_lastActivatedType;
