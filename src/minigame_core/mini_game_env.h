// What every mini-game reads from the frame and the location: the mouse and its buttons as the frame's
// input record holds them, the location's sprites by name, whether a dialog is open, the play screen's
// widgets, and the point and value steps that drive moves with the frame time.
#pragma once

#include "engine/qel_vector.h"
#include "gui/frame_input.h"

#include <functional>
#include <string>

class CBaseGui;
class qelSprite;

// The left button and the mouse (in picture coordinates) as one frame sees them.
struct TMiniGameInput {
    qelVector mouse;
    bool held = false;       // the button is down now
    bool pressed = false;    // it went down this frame
    bool released = false;   // it went up this frame
    bool rightHeld = false;  // the right button is down now
    int wheel = 0;           // the wheel's notches this frame
    bool escapeHeld = false; // the Escape key is down now
    bool ctrlHeld = false;   // a Ctrl key is down now
    bool taken = false;      // the button is down, or went up, in a click a widget or a dialog took
};

// The frame's input record of the mini-game being stepped: its adapter hands it down for the length of the
// step (TMiniGameInputScope). Null outside a step: a game stepped alone (by a test) reads every click as
// its own.
extern TFrameInput* g_MiniGameFrameInput;

class TMiniGameInputScope {
public:
    explicit TMiniGameInputScope(TFrameInput& input) : saved_(g_MiniGameFrameInput) {
        g_MiniGameFrameInput = &input;
    }
    ~TMiniGameInputScope() { g_MiniGameFrameInput = saved_; }
    TMiniGameInputScope(const TMiniGameInputScope&) = delete;
    TMiniGameInputScope& operator=(const TMiniGameInputScope&) = delete;

private:
    TFrameInput* saved_;
};

// Where the input comes from; null reads the frame's record (the shell never sets it, tests do).
using TMiniGameInputSource = std::function<TMiniGameInput()>;
extern TMiniGameInputSource g_MiniGameInputSource;
TMiniGameInput ReadMiniGameInput();
// Whether Ctrl is held, as ReadMiniGameInput answers it, without reading the rest of the frame's input (a
// drawing step that most frames leave at once needs only this).
bool ReadMiniGameCtrlHeld();

// Where a game's move of the mouse goes; null moves the engine's mouse (the shell never sets it, tests
// do).
using TMiniGameMouseMover = std::function<void(const qelVector& point)>;
extern TMiniGameMouseMover g_MiniGameMouseMover;
// Puts the mouse on a picture position.
void MoveMiniGameMouse(const qelVector& point);

// Where location sprites come from; null asks the world's object resources, then the location's.
using TMiniGameSpriteSource = std::function<qelSprite*(const std::string& name)>;
extern TMiniGameSpriteSource g_MiniGameSpriteSource;
// The location sprite of that name; null for an empty or unknown name.
qelSprite* FindMiniGameSprite(const std::string& name);

// Whether any dialog of the play screen is open (no mini-game update acts meanwhile).
bool IsAnyDialogOpen();

// A widget of the play screen (the adventure GUI layer), and a child of its "right_menu"; null when missing.
CBaseGui* PlayWidget(const char* name);
CBaseGui* RightMenuChild(const char* name);
void ShowWidget(CBaseGui* widget, bool visible, bool enabled);

// Plays a named sound once; nothing for an empty name.
void PlayMiniGameSound(const std::string& name);

// The debug request to finish a game: raised by the shell's debug key in cheat mode, lowered by the field
// game whose start acts on it (its objects go to their last states).
extern bool g_MiniGameDebugFinish;

// Whether the mini-game being stepped or drawn plays in a mini-game window (the adapter says so around
// each call). A game played as a scene of its own is not faded with a window.
extern bool g_MiniGameInWindow;

// The mini-window alpha (0..255) as an int, 255 for a game played as a scene of its own; and white at
// that alpha.
int MiniWindowAlpha();
unsigned MiniWindowColour(int alpha);

// Moves a point towards its target at speed units per second over dt; true while it is still on its way,
// false once it stands on the target (it snaps there when it arrives or would pass it).
bool StepPointTowards(qelVector& point, const qelVector& target, float speed, float dt);
// The same for one value.
bool StepValueTowards(float& value, float target, float speed, float dt);

// The mini-games' millisecond clock: the engine's frame timer, which moves on with every frame's time
// (the shell never sets the source, tests do).
using TMiniGameClock = std::function<unsigned()>;
extern TMiniGameClock g_MiniGameClock;
unsigned MiniGameClockMs();

// Writes one line to the engine log.
void MiniGameLog(const std::string& text);
