// What the widgets read from the engine and the shell each frame (keys and timers; the mouse, its buttons
// and its wheel are the frame's input record of gui/frame_input.h, which the shell reads and hands down the
// update calls), the per-frame flags they share with the shell and the game controller, the global resource
// list, and the one place where widgets draw sprites and texts (so that a test can record what was drawn).
#pragma once

#include <cstdint>
#include <string>

class qelFont;
class qelResourceManager;
class qelSprite;

// Flags shared by the frame callback, the widgets and the game controller.
struct TGuiFrameState {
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

// A source of the "held now" state of keys; null reads the engine (which asks the window).
using TGuiHeldKeyQuery = bool (*)(int key);
extern TGuiHeldKeyQuery g_GuiHeldKeyQuery;

namespace gui {

// Keyboard keys by their virtual-key numbers. The mouse buttons are not read here: the frame's input
// record holds them (scripts/layer-check refuses a mouse read below the shell).
bool KeyPressed(int key);
bool KeyHeld(int key);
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
