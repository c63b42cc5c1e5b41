/*
 * Shows part of a hidden-object scene through a lens at the mouse, using an off-screen copy of the
 * scene. Each lens's Init calls StartLens, which takes the render target; Update works out a cut
 * from the mouse and draws the scene there, and the later screen drawing works the cut out again
 * and puts that piece on the screen. The scene's own drawing serves both passes, and the rendering
 * flag tells them apart.
 */
#include "games/lens_games.h"

#include "engine/engine_ref.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "media/rt_list.h"
#include "scenes/scene_manager.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/shell_state.h"
#include "support/view_transform.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

// ---- the lens ------------------------------------------------------------------------------------------

CLensFinding::~CLensFinding() {
    // Only a use that was really taken is given back, so uses stay balanced when StartLens never
    // ran or got no target.
    if (holdsTarget)
        g_RenderTargetList.ReleaseTarget(kTargetName);
}

TRenderTargetEntry* CLensFinding::Target() const {
    return holdsTarget ? g_RenderTargetList.FindTarget(kTargetName) : nullptr;
}

bool CLensFinding::StartLens() {
    CFindObject::Init();
    width = static_cast<float>(GetParamInt("width"));
    height = static_cast<float>(GetParamInt("height"));
    dx = static_cast<float>(GetParamInt("dx"));
    dy = static_cast<float>(GetParamInt("dy"));
    // A repeated start keeps the use it already has, since the destructor gives back just one.
    if (!holdsTarget)
        holdsTarget = g_RenderTargetList.AcquireTarget(kTargetName, g_screenWidth, g_screenHeight) != nullptr;
    return true;
}

bool CLensFinding::DialogOpen() {
    return !g_GuiManager.openDialogs.empty();
}

void CLensFinding::DrawSceneIntoTarget(const TLensCut& cut) {
    TRenderTargetEntry* entry = Target();
    if (!entry || !entry->target)
        return;
    EngineRef qel;
    if (!qel || !qel->Gfx_BeginScene(entry->target))
        return;
    qel->Gfx_Clear(0xFF000000u);
    // The scene is drawn only where the cut reads it: the cut's rectangle in the target's texels, widened
    // by two for the filter's neighbours at its edges and fractional corners. Filling the whole target, of
    // which the lens shows a small part, costs the software renderer a full screen's pixels every update.
    if (entry->sprite && cut.srcW > 0.0f && cut.srcH > 0.0f) {
        const qelSprite* sprite = entry->sprite.get();
        // With tx 0, srcX 100.5 and srcW 200 the columns run from 100 - 2 = 98 to 301 + 2 = 303.
        const float left = std::floor(sprite->tx + cut.srcX) - 2.0f;
        const float top = std::floor(sprite->ty + cut.srcY) - 2.0f;
        const float right = std::ceil(sprite->tx + cut.srcX + cut.srcW) + 2.0f;
        const float bottom = std::ceil(sprite->ty + cut.srcY + cut.srcH) + 2.0f;
        // Past the target's right and bottom the engine cuts the rectangle down itself.
        const int x0 = static_cast<int>(std::max(left, 0.0f)), y0 = static_cast<int>(std::max(top, 0.0f));
        const int x1 = static_cast<int>(right), y1 = static_cast<int>(bottom);
        if (x1 > x0 && y1 > y0)
            qel->Gfx_SetClipRect(x0, y0, x1 - x0, y1 - y0);
    }
    // Drawing the scene comes back into this game's own drawing, where the lens code returns early
    // while the flag is up. It has to be down again before the screen is drawn, or no lens would
    // appear.
    rendering = true;
    g_DeferredDraws.backdrop.Render(false);
    g_SceneManager.RenderMiddle();
    g_SceneManager.RenderGame();
    rendering = false;
    qel->Gfx_SetClipRect();
    qel->Gfx_EndScene();
}

void CLensFinding::DrawCut(const TLensCut& cut) {
    TRenderTargetEntry* entry = Target();
    if (!entry || !entry->sprite)
        return;
    qelSprite* sprite = entry->sprite.get();
    // Alpha blending without depth writes; set at every use, since a restore makes the sprite again.
    sprite->quad.blend = BLEND_ALPHABLEND;
    // The sprite is shared through the target's entry, and both this cut and the clip rectangle in
    // DrawSceneIntoTarget count from its tx and ty. Left on the cut, it would make the next one
    // start from an already shifted corner.
    const float x0 = sprite->tx, y0 = sprite->ty, w0 = sprite->width, h0 = sprite->height;
    sprite->SetTextureRect(x0 + cut.srcX, y0 + cut.srcY, cut.srcW, cut.srcH);
    DrawSpriteEx(sprite, cut.x, cut.y, 0.0f, cut.scale, cut.scale);
    sprite->SetTextureRect(x0, y0, w0, h0);
}

// ---- the glass -----------------------------------------------------------------------------------------

bool CGlassFinding::Init() {
    StartLens();
    const std::string name = GetParam("glass");
    glassSprite =
        g_GuiGlobalResources && !name.empty() ? g_GuiGlobalResources->GetSprite(name.c_str()) : nullptr;
    return true;
}

void CGlassFinding::Update(float dt) {
    // An open dialog halts the base update too, whereas CLupaFinding goes on updating under a
    // dialog and only drops its lens.
    if (DialogOpen())
        return;
    CFindObject::Update(dt);
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    cursor = g_worldObjectManager.FindFieldAt(mx, my, this) ? -1 : 0;
    g_CursorSet.SelectCursor(cursor);
    DrawSceneIntoTarget(CutAt(mx, my));
}

// Source and destination are the same point, so the window lies over its own place in the scene:
// with mx 400, width 200 and dx 0 both start at 300. dx and dy move the two together.
CLensFinding::TLensCut CGlassFinding::CutAt(float mx, float my) const {
    TLensCut cut;
    cut.srcX = mx - width / 2 + dx;
    cut.srcY = my - height / 2 + dy;
    cut.srcW = width;
    cut.srcH = height;
    cut.x = mx - width / 2 + dx;
    cut.y = my - height / 2 + dy;
    cut.scale = 1.0f;
    return cut;
}

void CGlassFinding::Render() {
    CFindObject::Render();
    if (rendering || DialogOpen())
        return;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    if (!g_worldObjectManager.FindFieldAt(mx, my, this))
        return;
    cursor = -1;
    g_CursorSet.SelectCursor(-1);
    if (!Target())
        return;
    DrawCut(CutAt(mx, my));
    if (glassSprite) {
        const uint32_t colour = (static_cast<uint32_t>(glassAlpha) << 24) | 0xFFFFFFu;
        DrawSpriteEx(glassSprite, mx, my, 0.0f, 1.0f, 1.0f, &colour);
    }
}

// ---- the magnifier -------------------------------------------------------------------------------------

bool CLupaFinding::Init() {
    StartLens();
    lupaSprite = g_GuiGlobalResources ? g_GuiGlobalResources->GetSprite("spt_lupa") : nullptr;
    radius = static_cast<float>(GetParamInt("radius"));
    // A real number; none (or no number) is 0, which draws nothing.
    const std::string text = GetParam("scale");
    scale = text.empty() ? 0.0f : std::strtof(text.c_str(), nullptr);
    return true;
}

void CLupaFinding::Update(float dt) {
    CFindObject::Update(dt);
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    // Over an object the lens gives way to the normal cursor. RenderEffects repeats these three
    // tests so that picture and cursor agree.
    const bool lens =
        g_worldObjectManager.FindFieldAt(mx, my, this) && !ObjectAtPoint(mx, my, this) && !DialogOpen();
    g_CursorSet.SelectCursor(lens ? -1 : 0);
    DrawSceneIntoTarget(CutAt(mx, my));
}

// The source is the lens size divided by the scale, and dx and dy are divided too, so that the
// scene point under the mouse stays under it. With mx 400, width 200, dx 100 and scale 2 the cut
// starts at 350, is 100 wide and is drawn from 300: scene column 400 lands at 300 + (400 - 350) *
// 2 = 400.
CLensFinding::TLensCut CLupaFinding::CutAt(float mx, float my) const {
    TLensCut cut;
    const float s = scale;
    // Without a scale the cut is empty and drawn at scale 0: nothing shows.
    cut.srcW = s != 0.0f ? width / s : 0.0f;
    cut.srcH = s != 0.0f ? height / s : 0.0f;
    cut.srcX = mx - cut.srcW + (s != 0.0f ? dx / s : 0.0f);
    cut.srcY = my - cut.srcH + (s != 0.0f ? dy / s : 0.0f);
    cut.x = mx - width + dx;
    cut.y = my - height + dy;
    cut.scale = s;
    return cut;
}

void CLupaFinding::RenderEffects() {
    CFindObject::RenderEffects();
    if (rendering || DialogOpen())
        return;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    if (!g_worldObjectManager.FindFieldAt(mx, my, this) || ObjectAtPoint(mx, my, this))
        return;
    g_CursorSet.SelectCursor(-1);
    if (!Target())
        return;
    DrawCut(CutAt(mx, my));
    if (lupaSprite)
        DrawSpriteEx(lupaSprite, mx, my, 0.0f, 1.0f, 1.0f);
}
