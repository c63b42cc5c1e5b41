// The narrow interface through which widgets reach the game above them: the tutorial, the current game,
// world objects and cursors. The shell installs its adapter at start-up; while the pointer is null every
// call does nothing and every query answers as if there were no game. (The widgets play their media on
// the media managers directly.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBaseGui;
class qelSprite;

class IGuiGame {
public:
    virtual ~IGuiGame() = default;

    // Tutorial.
    virtual bool IsButtonAllowed(CBaseGui* widget) = 0;
    virtual void NoteButtonPressed(const std::string& uniqueName) = 0;
    virtual void NoteDialogOpened(const std::string& uniqueName) = 0;
    virtual void NoteDialogClosed(const std::string& uniqueName) = 0;

    // The game being played: its type (0-71), or -1 when none is being played.
    virtual int CurrentGameType() = 0;
    // Whether the current game is a spot-the-difference game (its rows are not drawn by list boxes).
    virtual bool IsSpotDifferenceGame() = 0;

    // Cursors of the shell's cursor set; the index also becomes the running game's cursor.
    virtual int FindCursor(const char* name) = 0;
    virtual void SelectCursor(int index) = 0;

    // World objects: a sprite of the current location's resources, and the two names of a world object
    // handed to a list row as its value.
    virtual qelSprite* GetLocationSprite(const char* name) = 0;
    virtual std::string GetWorldObjectName(intptr_t object) = 0;
    virtual std::string GetWorldObjectTagName(intptr_t object) = 0;
};

// Installed by the shell (and by tests); null until it is.
extern IGuiGame* g_GuiGame;

// Null-safe forms of the calls widgets make.
namespace gui {

bool IsButtonAllowed(CBaseGui* widget);
void NoteButtonPressed(const std::string& uniqueName);
void NoteDialogOpened(const std::string& uniqueName);
void NoteDialogClosed(const std::string& uniqueName);
int CurrentGameType();
bool IsSpotDifferenceGame();
int FindCursor(const char* name);
void SelectCursor(int index);
qelSprite* GetLocationSprite(const char* name);
std::string GetWorldObjectName(intptr_t object);
std::string GetWorldObjectTagName(intptr_t object);

} // namespace gui
