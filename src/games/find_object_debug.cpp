// CFindObject: the developer's tools over a hidden-object scene (with the "cheats_on" switch): stepping
// the state of the object under the mouse, the object debug overlay and the lists of the location's games
// that switch play to another game.
#include "games/find_object.h"

#include "controller/play_state.h"
#include "engine/qel_font.h"
#include "engine/qel_resource_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "support/text_format.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object.h"

#include <string>
#include <vector>

bool g_objectDebugOverlay = false;
bool g_debugListActive[2] = {false, false};

namespace {

// Where the two lists stand and how tall a line is.
constexpr float kListX[2] = {20.0f, 340.0f};
constexpr float kListTop = 60.0f;
constexpr float kListWidth = 300.0f;
constexpr float kLineHeight = 20.0f;

} // namespace

void CFindObject::UpdateDebugControls(CWorldObject* object) {
    if (auto* control =
            dynamic_cast<CText*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "game_state_control"))) {
        control->SetVisible(true);
        control->SetText(FormatWString(L"State Control Enable: %ls", g_GuiFrame.cheatsOn ? L"On" : L"Off"));
    }

    if (g_GuiFrame.cheatsOn && object) {
        const TObjectDesc* desc = object->GetDesc();
        const int last = desc ? static_cast<int>(desc->states.size()) - 1 : -1;
        if (gui::KeyPressed(34) && object->state_index > 0) {
            // One state back; SetState keeps the state it left as the object's previous state.
            object->SetState(object->state_index - 1);
        } else if (gui::KeyPressed(33) && object->state_index < last) {
            // Activating a state plays it and moves the object on to the next one.
            object->ActivateState();
        }
    }

    key189Held = gui::KeyHeld(189);
    key187Held = gui::KeyHeld(187);
    if (g_GuiFrame.cheatsOn && gui::KeyPressed(121))
        g_objectDebugOverlay = !g_objectDebugOverlay;

    if (CBaseGui* widget = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "game_obj_state")) {
        widget->SetVisible(object != nullptr);
        if (auto* text = dynamic_cast<CText*>(widget)) {
            if (g_objectDebugOverlay && object) {
                const TObjectDesc* desc = object->GetDesc();
                const std::wstring name = WidenUtf8(desc ? desc->name : std::string());
                const std::wstring type = WidenUtf8(desc ? desc->type : std::string());
                text->SetText(FormatWString(
                    L"Object : %ls Current State: %d Is Enabled: %d desc: %ls Game Num: %d", name.c_str(),
                    object->state_index, object->enabled ? 1 : 0, type.c_str(), record ? record->n : -1));
            } else {
                text->SetText(L"");
            }
        }
    }
}

void CFindObject::RenderDebugObjectList() {
    g_debugListActive[0] = g_debugListActive[1] = false;
    if (!g_objectDebugOverlay || !g_PlayState.currentSubLocation)
        return;
    std::vector<const TGame*> lists[2];
    for (const TGame& game : g_PlayState.currentSubLocation->Games)
        lists[IsHiddenObjectGameType(game.game_type) ? 0 : 1].push_back(&game);

    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    qelFont* font = g_GuiGlobalResources ? g_GuiGlobalResources->GetFont("fnt_cm_obj_dialog") : nullptr;
    static const wchar_t* const kTitles[2] = {L"HO Scenes", L"Mini Games"};
    for (int i = 0; i < 2; ++i) {
        const float x = kListX[i];
        float y = kListTop;
        if (font)
            gui::DrawText(font, x, y, 0, FormatWString(L"%ls", kTitles[i]));
        const float bottom = kListTop + kLineHeight * static_cast<float>(lists[i].size() + 1);
        const bool overList = mx >= x && mx < x + kListWidth && my >= kListTop && my < bottom;
        g_debugListActive[i] = overList;
        for (const TGame* game : lists[i]) {
            y += kLineHeight;
            const std::wstring name = WidenUtf8(game->game_name);
            if (font)
                gui::DrawText(font, x, y, 0, FormatWString(L"N = %d %ls", game->n, name.c_str()));
            // A click on a line asks the controller to play that game.
            if (overList && my >= y && my < y + kLineHeight && g_GuiManager.Mouse().pressed)
                requestedNextGame = game->n;
        }
    }
}
