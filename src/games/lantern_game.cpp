/*
 * Darkens a hidden-object scene by laying one greatly enlarged sprite over it, centred on the
 * mouse. Init fetches the sprite and settings after the base start, Update adds a cursor choice to
 * the base update, and RenderEffects reads the mouse afresh, so the light is placed by the mouse
 * at drawing time.
 */
#include "games/lantern_game.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "schemas/game_params.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/shell_state.h"
#include "support/view_transform.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdint>

bool CFindObjectLantern::Init() {
    CFindObject::Init();
    lanternSprite = g_GuiGlobalResources ? g_GuiGlobalResources->GetSprite("spt_lantern") : nullptr;
    hintAlpha = GetParamInt("hint_alpha");
    lanternX = static_cast<float>(g_screenWidth) * 0.5f;
    lanternY = static_cast<float>(g_screenHeight) * 0.5f;
    return true;
}

void CFindObjectLantern::Update(float dt) {
    CFindObject::Update(dt);
    if (!g_worldObjectManager.FindFieldAt(0.0f, 0.0f, this))
        g_CursorSet.SelectCursor(0);
}

void CFindObjectLantern::RenderEffects() {
    CFindObject::RenderEffects();
    g_GuiManager.Mouse().GetPointer(&lanternX, &lanternY);
    if (lanternSprite) {
        // Clamped so it fits the top byte of the colour: 300 becomes 255, and 128 gives
        // 0x80FFFFFF.
        const int a = std::clamp(g_GameParams.finding_with_lantern_alpha, 0, 255);
        const uint32_t colour = (static_cast<uint32_t>(a) << 24) | 0xFFFFFFu;
        // Centred on the mouse whatever the sprite's hot spot.
        const float x = lanternX + (lanternSprite->hotX - lanternSprite->width * 0.5f) * kLanternScale;
        const float y = lanternY + (lanternSprite->hotY - lanternSprite->height * 0.5f) * kLanternScale;
        DrawSpriteEx(lanternSprite, x, y, 0.0f, kLanternScale, kLanternScale, &colour);
    }
    if (rightMenu)
        if (CBaseGui* cover = rightMenu->FindChild("HidingBackGround")) {
            const qelVector at = cover->position;
            // The child's position counts from the menu, so drawing it alone needs the menu's own
            // added. It is put back afterwards, or the offset would grow with each drawing.
            cover->position = qelVector(at.x + rightMenu->position.x, at.y + rightMenu->position.y);
            cover->Render();
            cover->position = at;
        }
}
