// Frame input, location sprites, widgets, sounds and move steps of the mini-games.
#include "minigame_core/mini_game_env.h"

#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "media/sound_manager.h"
#include "support/view_transform.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cmath>

TFrameInput* g_MiniGameFrameInput = nullptr;
TMiniGameInputSource g_MiniGameInputSource;
TMiniGameSpriteSource g_MiniGameSpriteSource;

TMiniGameInput ReadMiniGameInput() {
    if (g_MiniGameInputSource)
        return g_MiniGameInputSource();
    // The record the adapter handed down for the step, else the frame's (a game drawn, or stepped alone).
    const TPointerInput& mouse = g_MiniGameFrameInput ? *g_MiniGameFrameInput : g_GuiManager.Mouse();
    TMiniGameInput input;
    mouse.GetPointer(&input.mouse.x, &input.mouse.y);
    // A click that a widget or a dialog took is theirs alone, from its press to its release, also when it
    // closed the dialog in this frame's update of the GUI, before the game's; so is a press made while a
    // dialog that holds the clicks is open, which the dialog takes in its own update. The in-game menu's
    // button back to the main menu does not also press the board piece under it as the room is left and
    // saved.
    const std::vector<CXDialog*>& dialogs = g_GuiManager.openDialogs;
    const bool dialogHolds = !dialogs.empty() && dialogs.back() != GetOpenSubSubLocationDialog();
    const bool clickForScene = !g_MiniGameFrameInput || g_MiniGameFrameInput->click.ForScene();
    const bool forBoard = clickForScene && !dialogHolds;
    input.held = forBoard && mouse.Down();
    input.pressed = forBoard && mouse.pressed;
    input.released = forBoard && mouse.released;
    input.taken = !forBoard && (mouse.Down() || mouse.released);
    input.rightHeld = mouse.rightHeld;
    input.ctrlHeld = gui::KeyHeld(0x11);
    input.wheel = mouse.wheel;
    input.escapeHeld = gui::KeyHeld(27);
    return input;
}

bool ReadMiniGameCtrlHeld() {
    if (g_MiniGameInputSource)
        return g_MiniGameInputSource().ctrlHeld;
    return gui::KeyHeld(0x11);
}

TMiniGameMouseMover g_MiniGameMouseMover;
TMiniGameClock g_MiniGameClock;

unsigned MiniGameClockMs() {
    if (g_MiniGameClock)
        return g_MiniGameClock();
    return static_cast<unsigned>(gui::TimerTime(0) * 1000.0f);
}

void MoveMiniGameMouse(const qelVector& point) {
    if (g_MiniGameMouseMover) {
        g_MiniGameMouseMover(point);
        return;
    }
    // A pointer already on the point is left alone: a warp makes a window event of its own, and a game that
    // holds the pointer on a moving part asks for one every frame.
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    if (mx == point.x && my == point.y)
        return;
    float x = point.x;
    float y = point.y;
    SetVirtualMousePos(&x, &y);
}

qelSprite* FindMiniGameSprite(const std::string& name) {
    if (name.empty())
        return nullptr;
    if (g_MiniGameSpriteSource)
        return g_MiniGameSpriteSource(name);
    if (qelSprite* sprite = g_worldObjectManager.GetLocationSprite(name.c_str()))
        return sprite;
    return g_PlayState.locationResources ? g_PlayState.locationResources->GetSprite(name.c_str()) : nullptr;
}

bool IsAnyDialogOpen() {
    return !g_GuiManager.openDialogs.empty();
}

CBaseGui* PlayWidget(const char* name) {
    return g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name);
}

CBaseGui* RightMenuChild(const char* name) {
    CBaseGui* menu = PlayWidget("right_menu");
    return menu ? menu->FindChild(name) : nullptr;
}

void ShowWidget(CBaseGui* widget, bool visible, bool enabled) {
    if (!widget)
        return;
    widget->SetVisible(visible);
    widget->SetEnabled(enabled);
}

void PlayMiniGameSound(const std::string& name) {
    if (!name.empty())
        g_SoundManager.PlaySound(name.c_str(), false);
}

bool g_MiniGameDebugFinish = false;
bool g_MiniGameInWindow = true;

int MiniWindowAlpha() {
    if (!g_MiniGameInWindow)
        return 255;
    return std::clamp(static_cast<int>(g_PlayState.windowAlpha), 0, 255);
}

unsigned MiniWindowColour(int alpha) {
    return (static_cast<unsigned>(std::clamp(alpha, 0, 255)) << 24) | 0xFFFFFFu;
}

bool StepPointTowards(qelVector& point, const qelVector& target, float speed, float dt) {
    const float dx = target.x - point.x;
    const float dy = target.y - point.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float step = speed * dt;
    if (length < 0.001f || step >= length) {
        point = target;
        return false;
    }
    point.x += dx / length * step;
    point.y += dy / length * step;
    return true;
}

bool StepValueTowards(float& value, float target, float speed, float dt) {
    const float step = speed * dt;
    if (std::fabs(target - value) <= step) {
        value = target;
        return false;
    }
    value += target > value ? step : -step;
    return true;
}

void MiniGameLog(const std::string& text) {
    gui::WriteLog(text);
}
