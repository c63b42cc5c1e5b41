// Engine reads, frame flags and the drawing seam of the widgets.
#include "gui/gui_env.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_font.h"
#include "engine/qel_sprite.h"
#include "support/pixel_mask.h"

#include <cstdlib>

// Wraps the engine's keys, timers, random numbers and log for the widgets, and gives sprites and
// texts one drawing path. Engine reads take a fresh EngineRef and fall back to a neutral value
// without an engine: false, 0 or the lower bound of the range. A drawing is reported to
// g_GuiDrawRecorder first, if one is set, and then rendered.
TGuiFrameState g_GuiFrame;
qelResourceManager* g_GuiGlobalResources = nullptr;
IGuiDrawRecorder* g_GuiDrawRecorder = nullptr;
TGuiHeldKeyQuery g_GuiHeldKeyQuery = nullptr;

namespace gui {

bool KeyPressed(int key) {
    EngineRef qel;
    return qel && qel->Input_KeyPressed(key);
}

bool KeyHeld(int key) {
    // A set query replaces the engine entirely, so held keys can be answered without one;
    // KeyPressed has no such override.
    if (g_GuiHeldKeyQuery)
        return g_GuiHeldKeyQuery(key);
    EngineRef qel;
    return qel && qel->Input_KeyHeld(key);
}

float TimerDelta(int timer) {
    EngineRef qel;
    return qel ? qel->Timer_GetDelta(timer) : 0.0f;
}

float TimerTime(int timer) {
    EngineRef qel;
    return qel ? qel->Timer_GetTime(timer) : 0.0f;
}

int RandomInt(int min, int max) {
    EngineRef qel;
    return qel ? qel->Random_NextInt(min, max) : min;
}

void WriteLog(const std::string& text) {
    if (EngineRef qel; qel)
        qel->System_WriteLog("%s", text.c_str());
}

void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                  const uint32_t* colour) {
    if (!sprite)
        return;
    if (g_GuiDrawRecorder) {
        TGuiDrawRecord record;
        record.kind = TGuiDrawRecord::Sprite;
        record.sprite = sprite;
        record.x = x;
        record.y = y;
        record.rotation = rotation;
        record.hscale = hscale;
        // The record holds the resolved scale: hscale 2 with vscale 0 is recorded as 2 by 2, while
        // RenderEx gets the 0 as passed.
        record.vscale = vscale == 0.0f ? hscale : vscale;
        record.colour = colour ? *colour : SpriteColour(sprite);
        g_GuiDrawRecorder->OnDraw(record);
    }
    if (!colour) {
        sprite->RenderEx(x, y, rotation, hscale, vscale);
        return;
    }
    // SetColor changes the sprite itself, so the corner colours are saved separately and put back
    // after rendering. Restoring a single colour would flatten a sprite whose corners differ.
    uint32_t saved[4];
    for (int i = 0; i < 4; ++i)
        saved[i] = sprite->quad.v[i].col;
    sprite->SetColor(*colour);
    sprite->RenderEx(x, y, rotation, hscale, vscale);
    for (int i = 0; i < 4; ++i)
        sprite->quad.v[i].col = saved[i];
}

void DrawText(qelFont* font, float x, float y, int align, const wchar_t* text, int stopIndex, int stopAlpha,
              float* penX, float* penY) {
    if (!font || !text)
        return;
    if (g_GuiDrawRecorder) {
        TGuiDrawRecord record;
        record.kind = TGuiDrawRecord::Text;
        record.font = font;
        record.text = text;
        record.x = x;
        record.y = y;
        record.hscale = font->scale;
        record.vscale = font->scale;
        record.colour = font->colour;
        record.align = align;
        record.stopIndex = stopIndex;
        g_GuiDrawRecorder->OnDraw(record);
    }
    font->Render(x, y, align, text, stopIndex, stopAlpha, penX, penY);
}

uint32_t SpriteColour(const qelSprite* sprite) {
    return sprite ? sprite->quad.v[0].col : 0u;
}

// The point is in the sprite's own pixels: outside its rectangle nothing is hit, and inside it the
// texture is tested at the matching pixel of the sprite's rectangle, so sprites that share a texture
// answer only for their own part of it.
bool TestSpritePixelAt(const qelSprite* sprite, float x, float y, bool boundsOnly) {
    // The far edges are exclusive: a sprite 32 wide accepts x from 0 up to, but not including, 32.
    // With tx, ty at (64, 0), the point (5, 3) tests texture pixel (69, 3).
    if (!sprite || x < 0.0f || y < 0.0f || x >= sprite->width || y >= sprite->height)
        return false;
    return TestSpritePixel(sprite, qelVector(sprite->tx + x, sprite->ty + y), 0.0f, 0.0f, boundsOnly);
}

int ToInt(const std::string& text) {
    // A sign is accepted and trailing text ignored, so "-12px" reads as -12. The number must fit
    // an int, as atoi defines no result beyond that.
    return std::atoi(text.c_str());
}

float ToFloat(const std::string& text) {
    // The decimal mark follows the C locale: where that is a comma, "1.5" reads as 1.
    return static_cast<float>(std::atof(text.c_str()));
}

} // namespace gui
