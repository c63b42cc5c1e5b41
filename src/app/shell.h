// The application shell: start-up, the engine's callbacks, the window-size and screen-scale rules, the
// Escape key, the debug keys of the cheat mode, and shutdown.
#pragma once

#include "gui/frame_input.h"
#include "support/view_transform.h"

#include <string>

class IShellGui;

// --- entry phases ---
// The exit code of a run whose input script (QEL_INPUT_SCRIPT) or display sizes (QEL_DESKTOP_SIZE,
// QEL_WINDOW_SIZE) cannot be read.
constexpr int kExitBadInputScript = 2;
// The exit code of a run that could not start (no window, a missing module, a missing file it needs):
// shutdown still runs; the reason was shown (a message box, or one line on the terminal without a display)
// and logged.
constexpr int kExitStartFailed = 3;
// Start-up without a window; 0 to go on, -1 to end at once (another instance runs), kExitBadInputScript to
// end at once. Whatever it made is released before it answers other than 0.
int AppMain(const char* commandLine);
// Engine initialisation, media managers, the first scene and the frame loop. False, with the reason in
// one line (already shown to the player and logged), when the run could not start.
bool AppRun(std::string* reason);
// Every class the controller's factory makes by game type and the layouts make by class name: the games,
// mini-games, match-3 game and chips, the dialogs and the play screen's widgets.
void RegisterClassTables();
// Releases everything start-up made, in order.
void AppShutdown();
// After shutdown: "clean", or the list of what start-up made and shutdown left behind.
std::string ShutdownReport();

// --- engine callbacks ---
bool OnFrame();
bool OnRender();
bool OnFocusLost();
bool OnFocusGained();
bool OnGfxRestore();
bool OnBeforeDeviceRestore();

// What the shell draws over the loading screen from the loading thread (bars and cursor); installed into
// the scenes' services at start-up.
class ILoadingOverlay;
ILoadingOverlay* ShellLoadingOverlay();
// A script's "shot": the picture the next frame draws is saved into QEL_SCREENSHOT_DIR as
// "frame<N>.jpg", and "shot frame<N>.jpg (frame F)" is printed on standard output (nothing without the
// folder). Installed into the input scripts with SetScriptShotSaver.
void SaveScriptShot();

// --- window size and screen scale ---
struct TWindowSize {
    int width = 0;
    int height = 0;
};
// The window-size rule: the picture size (1280 x 800 wide, else the parameters' size; 1024 x 768 when those
// are 0) when a profile plays windowed, else the desktop size.
TWindowSize WindowSizeRule(bool haveProfile, bool fullScreen, bool wideScreen, int paramWidth,
                           int paramHeight, int desktopWidth, int desktopHeight);
// The picture size for the current profile's wide-screen setting; 0 x 0 without a profile (the parameters'
// size with 1024 x 768 for 0).
TWindowSize PictureSize(bool haveProfile, bool wideScreen, int paramWidth, int paramHeight);
// Full-screen mapping of a pw x ph picture onto a sw x sh screen.
struct TFullScreenScale {
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    TBarRect leftBar;
    TBarRect rightBar;
    float dx = 0.0f; // the engine transform's horizontal shift, screen pixels
};
TFullScreenScale ComputeFullScreenScale(float pw, float ph, float sw, float sh);
// The screen a full-screen picture is scaled onto: while the engine is in full-screen mode the window's
// size as the system gave it (a window manager may give another size than the desktop's, and without one a
// window keeps its size through the switch), else the desktop size.
TWindowSize FullScreenArea();
void ApplyWindowSize();
void ApplyScreenScale();
// Reads a size "<width>x<height>" (whole numbers from 1 to 16384); false for anything else.
bool ReadSizeWord(const char* text, int* width, int* height);
// The desktop and window sizes an unattended run gives instead of the system's (QEL_DESKTOP_SIZE,
// QEL_WINDOW_SIZE); false with a message naming the variable when one is set but cannot be read.
bool ReadRunDisplaySizes(std::string* error);
void GetDisplaySize(int* width, int* height);

// --- Escape ---
enum class EscapeAction {
    None,
    ClosedDialog,
    OpenedExitDialog,
    OpenedMenuDialog,
    ClosedSettings,
    MainMenu,
    EndRun
};
bool IsEscapeDialogOpen(IShellGui& gui);
// Closes the first open escape dialog; true when one was closed.
bool CloseEscapeDialog(IShellGui& gui);
// What Escape does on the current GUI layer (the scene request and the end of the run are left to the
// caller).
EscapeAction HandleEscape(IShellGui& gui);

// --- command words ---
struct TCommandWords {
    bool advancedLog = false;
    bool cheats = false;
    bool noVfs = false;
    bool fastHint = false;
    bool forceFullScreen = false;
};
TCommandWords ReadCommandWords(const char* commandLine);

// --- exit page and profile folder ---
// Opens the http or https address named by an internet-shortcut file ("URL=" line) with the desktop's
// opener; anything else is ignored. Returns the address opened, empty when none.
std::string OpenExitUrl(const char* fileName);
// The http or https address of an internet-shortcut file's first "URL=" line; empty for anything else.
std::string ReadExitUrl(const char* fileName);
// Deletes a folder tree only when it lies strictly below root (no links followed); false otherwise.
bool DeleteFolderTree(const std::string& folder, const std::string& root);

// --- cheat mode ---
struct TDebugFlags {
    bool F4 = false, F5 = false, F2 = false, L = true, M = false;
    bool toggleTab = false, toggleF7 = false, toggleF8 = false, toggleF = false, toggleA = false;
    bool showFps = false;
    bool keyHeld = false;
};
extern TDebugFlags g_debug;
// The debug keys of one frame; altF tells whether the frame's input struck Alt+F (an F key event that came
// with Alt held), however short the press.
void UpdateDebugOverlay(bool altF);
void UpdateWidgetEditing();

// --- shell state read by other parts of the shell and its tests ---
struct TShellState {
    bool interfaceReady = true;
    bool interfaceReadyRequest = true;
    bool active = true;
    bool frameStarted = true;
    int requestedCursor = 0;
    float dimValue = 0.0f;
    bool resolutionWarningShown = false;
    bool systemCursorShown = true;
    int currentCursorAnim = -1;
    int currentCursorEmitter = -1;
    bool screenshotRequest = false;
    bool runStarted = false;
    bool cheats = false;
    bool advancedLog = false;
    bool fastHint = false;
    bool quitRequested = false;
    int desktopWidth = 1024;
    int desktopHeight = 768;
    int cursorAnimId = -1;
    std::string editedWidget;
    // The frame's input record: OnFrame begins it every frame from the engine's mouse, hands it to the GUI's
    // update, then to the scenes', and installs it as the run's record (FramePointer) for what runs outside
    // those calls.
    TFrameInput input;
};
extern TShellState g_shell;

// The single-instance lock's file name for a game: "qel-" and the game's technical name from its parameters
// (characters other than letters, digits, '-', '_' and '.' become '_'; "game" when it is empty), so games
// on this engine do not stop each other.
std::string InstanceLockName(const std::string& gameName);

// The game's folder in the user data folder (made when missing); logs and screenshots go there.
std::string ShellDataFolder();
