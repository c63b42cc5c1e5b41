// What the widgets read from the engine and the shell each frame (buttons, keys, wheel, timers; the mouse
// in picture coordinates comes from the view transform's GetVirtualMousePos), the per-frame flags they
// share with the shell and the game controller, the global resource list, and the one place where widgets
// draw sprites and texts (so that a test can record what was drawn).
#pragma once

#include <cstdint>
#include <set>
#include <string>

class qelFont;
class qelResourceManager;
class qelSprite;

// Who took a click.
enum class EClickOwner {
    None,   // nobody yet
    Widget, // a button, a check box or an inventory strip
    Dialog, // the top open dialog: while one is open, every click made on the screen is its own
    Scene,  // the game controller or its game, which acted on the click in the room
};

// The left button's click, from its press to its release, and the one owner that took it. The frame
// callback begins every frame with it; the GUI updates before the scene, so the widgets and the top dialog
// take a click before the game controller and its games see it. The first owner keeps the click until the
// frame after the button went up; whoever acts on a click takes it first, and acts only when it is free or
// already its own.
class TFrameClick {
public:
    // The start of a frame, with the left button's edges in it: a press starts a new click, and so does
    // the first frame after a release.
    void BeginFrame(bool pressed, bool released) {
        if (pressed || ended_)
            Clear();
        ended_ = released;
    }
    // Takes the click for the owner (the name tells who, for a reader of the state); true when the click is
    // now the owner's, false when another owner has it.
    bool Take(EClickOwner owner, const std::string& name = std::string()) {
        if (owner_ == EClickOwner::None) {
            owner_ = owner;
            takenBy_ = name;
        }
        return owner_ == owner;
    }
    bool Free() const { return owner_ == EClickOwner::None; }
    // The room may act on the click: nobody took it, or the room did.
    bool ForScene() const { return owner_ == EClickOwner::None || owner_ == EClickOwner::Scene; }
    EClickOwner Owner() const { return owner_; }
    const std::string& TakenBy() const { return takenBy_; }
    // No click at all (a new run, a test's first frame).
    void Clear() {
        owner_ = EClickOwner::None;
        takenBy_.clear();
        ended_ = false;
    }

private:
    EClickOwner owner_ = EClickOwner::None;
    std::string takenBy_;
    // The button went up in the frame before.
    bool ended_ = false;
};

// Flags shared by the frame callback, the widgets and the game controller.
struct TGuiFrameState {
    // Unique names of the buttons clicked this frame; the frame callback empties it after every frame.
    std::set<std::string> clickedButtons;
    // The frame's click and who took it.
    TFrameClick click;
    // Cleared at the start of every frame; set by a button under the pointer.
    bool pointerOverButton = false;
    // Set by every dialog close; read and cleared by the game controller.
    bool dialogClosed = false;
    // Dialogs play their opening sound only while it is set (cleared while a location loads).
    bool dialogSound = true;
    // The "cheats_on" command-line word.
    bool cheatsOn = false;
    // The application focus: movies advance only while it is set.
    bool appFocus = true;
};

extern TGuiFrameState g_GuiFrame;

// The resource list built from "Data/main.res"; the shell sets it at start-up (fonts, highlight sprites).
extern qelResourceManager* g_GuiGlobalResources;

// One drawing made by a widget, as a test sees it.
struct TGuiDrawRecord {
    enum Kind { Sprite, Text };
    Kind kind = Sprite;
    const qelSprite* sprite = nullptr;
    const qelFont* font = nullptr;
    std::wstring text;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float hscale = 1.0f;
    float vscale = 1.0f;
    uint32_t colour = 0;
    int align = 0;
    int stopIndex = -1;
};

class IGuiDrawRecorder {
public:
    virtual ~IGuiDrawRecorder() = default;
    virtual void OnDraw(const TGuiDrawRecord& record) = 0;
};

// A recorder sees every drawing; the drawing still goes to the engine.
extern IGuiDrawRecorder* g_GuiDrawRecorder;

// A source of the "held now" state of keys and buttons; null reads the engine (which asks the window).
using TGuiHeldKeyQuery = bool (*)(int key);
extern TGuiHeldKeyQuery g_GuiHeldKeyQuery;

namespace gui {

// The left button is 1.
bool KeyPressed(int key);
bool KeyReleased(int key);
bool KeyHeld(int key);
// Held now, or pressed in this frame. Code that takes a click from the held state it saw in the last frame
// reads this, so that a tap (pressed and let go between two frames, never seen held) is down for its frame
// and up in the next; code that drags while the button is held reads KeyHeld.
bool KeyDown(int key);
// Pressed and let go again within this frame: both edges came from the event queue, and the key is up now.
bool Tapped(int key);
int GetWheel();
float TimerDelta(int timer);
float TimerTime(int timer);
int RandomInt(int min, int max);
// Appends one line to the engine log ("%s" of the text: the text is never read as a format).
void WriteLog(const std::string& text);

// Draws a sprite about its hot spot with rotation and scale (a vertical scale of 0 means the horizontal
// one); a given colour replaces the sprite's colour for this drawing only.
void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                  const uint32_t* colour);
// Draws a text with a font (see qelFont::Render); returns nothing, the pen position goes to penX, penY.
void DrawText(qelFont* font, float x, float y, int align, const wchar_t* text, int stopIndex = -1,
              int stopAlpha = -1, float* penX = nullptr, float* penY = nullptr);

// The sprite's colour (its first corner).
uint32_t SpriteColour(const qelSprite* sprite);
// Whether the sprite is set at the point, taken in the sprite's own pixels (with boundsOnly: whether the
// point lies inside the sprite).
bool TestSpritePixelAt(const qelSprite* sprite, float x, float y, bool boundsOnly);

// Reads the common numeric forms of property texts: leading digits, no digits reads as 0.
int ToInt(const std::string& text);
float ToFloat(const std::string& text);

} // namespace gui
