// CMultiElement drawing: the clipped strip of elements with backlight, fill, hover, captions and highlight,
// then the overlays (element info, drag effect, particles, hint and return effects).
#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "media/particle_manager.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/shell_state.h"
#include "support/view_transform.h"

#include <algorithm>

namespace {

// Does nothing when no engine reference can be obtained. Coordinates are passed on unscaled, so a
// caller has to convert them to screen pixels first.
void SetClip(int x, int y, int w, int h) {
    if (EngineRef qel; qel) {
        qel->Gfx_SetClipRect(x, y, w, h);
    }
}

// Draws the bottom percent of a sprite's picture at (x, y): the top of its texture rectangle is cut away
// and the picture moves down by the cut, then the rectangle and blend mode come back.
void DrawFilled(qelSprite* sprite, float x, float y, float percent, uint32_t colour) {
    // Read before the rectangle is changed, because the sprite outlives this call: without the
    // restore below, the next frame would start from the already cut rectangle and cut it again.
    const float tx = sprite->tx, ty = sprite->ty, w = sprite->width, h = sprite->height;
    const int blend = sprite->quad.blend;
    // The clamp keeps the cut between 0 and h. With h = 80 and percent = 25 the cut is 60, so the
    // lowest 20 rows are drawn 60 further down, where they sit in the full picture. At 100 or more
    // the cut is 0 and the rectangle is left alone.
    const float cut = h * (100.0f - std::clamp(percent, 0.0f, 100.0f)) / 100.0f;
    if (cut > 0.0f)
        sprite->SetTextureRect(tx, ty + cut, w, h - cut);
    sprite->quad.blend = 6;
    gui::DrawSpriteEx(sprite, x, y + cut, 0.0f, 1.0f, 0.0f, &colour);
    if (cut > 0.0f)
        sprite->SetTextureRect(tx, ty, w, h);
    sprite->quad.blend = blend;
}

} // namespace

void CMultiElement::Render() {
    const int count = static_cast<int>(elements.size());
    // The selection is a plain index, so it can point past the end once the list has shrunk; it is
    // dropped here before anything below uses it.
    if (selectedIndex >= count)
        selectedIndex = -1;
    CBaseGui::Render();

    // A pressed element keeps the highlight even when the cursor has moved off it; the mouse
    // position counts only while nothing is pressed.
    const int highlighted = pressedIndex != -1 ? pressedIndex : GetElementAtMouse();
    CBaseGui* inventory = GetInventoryWidget();
    CBaseGui* backlightWidget = inventory ? inventory->FindChild("backlight_inventory_element") : nullptr;
    qelSprite* backlight = backlightWidget ? backlightWidget->GetCurrentSprite() : nullptr;

    // Comes before the strip's clip rectangle is set, so that rectangle does not cut the dragged
    // picture.
    RenderDragItem();

    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        const float x = position.x + hotSpot.x;
        const float y = position.y + hotSpot.y;
        // Elements are placed in picture coordinates but the clip needs screen pixels. A 1024x768
        // picture on a 1920x1080 screen gives r = 1.40625 and a side bar of (1920 - 1440) / 2 =
        // 240, so x = 100 becomes 140 + 240 = 380. The height test also guards the division.
        if (profile->settings.full_screen && g_screenScale.lastPictureHeight > 0.0f && g_screenHeight > 0) {
            const float r = static_cast<float>(g_screenHeight) / g_screenScale.lastPictureHeight;
            const float bar = (static_cast<float>(g_screenWidth) - g_screenScale.lastPictureWidth * r) / 2.0f;
            SetClip(static_cast<int>(x * r) + static_cast<int>(bar), static_cast<int>(y * r),
                    static_cast<int>(clipWidth * r), static_cast<int>(clipHeight * r));
        } else {
            SetClip(static_cast<int>(x), static_cast<int>(y), static_cast<int>(clipWidth),
                    static_cast<int>(clipHeight));
        }
    }

    // An empty list gives -1 here, which skips the whole loop.
    int first = std::min(scrollIndex, count - 1);
    if (count > 0 && first >= 0) {
        // One more element on each side is drawn when several are visible, so that the neighbours
        // sliding in during a scroll are already there and the clip trims them. With first = 2 and
        // maxVisible = 3 the loop covers 1 to 5.
        const int extra = maxVisible > 1 ? 1 : 0;
        CBaseGui* back = inventory ? inventory->FindChild("back_inv") : nullptr;
        const bool dimHidden = !dimDraggedSlot || g_GameParams.smooth_increase_invobject;
        for (int i = first - extra; i <= first + maxVisible + extra - 1; ++i) {
            if (i < 0 || i >= count)
                continue;
            TMultiElementItem& item = elements[static_cast<size_t>(i)];
            int a = back ? back->alpha : alpha;
            // An alpha remembered under the element's name overrides the common one, which lets
            // single elements fade while the rest of the strip stays as it is.
            if (auto it = rememberedAlphas.find(item.name); it != rememberedAlphas.end())
                a = static_cast<int>(it->second);
            qelVector p = position + hotSpot;
            if (UsesStripLayout())
                p = p + StripOffset(i, first) + scrollOffset;
            // Drawn under the element and before its own offset is added, so it shows through as
            // the element's alpha drops.
            if (item.name == targetName && resultSprite) {
                const uint32_t white = 0xFFFFFFFFu;
                gui::DrawSpriteEx(resultSprite, p.x, p.y, 0.0f, 1.0f, 0.0f, &white);
            }
            qelVector offset;
            GetElementOffset(i, &offset);
            p = p + offset;
            // Alpha sits in the top byte: a = 200 gives 0xC8FFFFFF. The clamp stops an
            // out-of-range value from spoiling the packed colour.
            uint32_t c = (static_cast<uint32_t>(std::clamp(a, 0, 255)) << 24) | 0x00FFFFFFu;
            // This replaces the alpha in c entirely: 0 hides the backlight and the picture, 0x80
            // leaves them half transparent. The back sprite, caption and highlight take their
            // alpha from a instead and are not dimmed.
            if ((i == highlighted && !hoverFirst) || i == selectedIndex)
                c = dimHidden ? 0x00FFFFFFu : 0x80FFFFFFu;
            if (backlight)
                gui::DrawSpriteEx(backlight, p.x, p.y, 0.0f, 1.0f, 0.0f, &c);
            if (item.backSprite) {
                const uint32_t bc = (static_cast<uint32_t>(std::clamp(a, 0, 255)) << 24) | (c & 0x00FFFFFFu);
                const int blend = item.backSprite->quad.blend;
                item.backSprite->quad.blend = 6;
                gui::DrawSpriteEx(item.backSprite, p.x, p.y, 0.0f, 1.0f, 0.0f, &bc);
                item.backSprite->quad.blend = blend;
            }
            const float percent = GetElementFillPercent(i);
            for (TMultiElementFrame& frame : item.frames) {
                // The hint emitters are only moved here, to follow their elements through a
                // scroll; RenderOverlays draws them later, outside the strip's clip.
                if (hintTime >= 0.0f && (i == hintIndexes[0] || i == hintIndexes[1])) {
                    const qelVector hp(p.x + hintX, p.y + hintY);
                    g_particleManager.SetEmitterPosition(hintEffects[i == hintIndexes[0] ? 0 : 1], hp, false);
                }
                qelSprite* sprite = i == highlighted && frame.hover ? frame.hover : frame.normal;
                // A frame without a picture also skips its caption, its highlight and the item's
                // effect.
                if (!sprite)
                    continue;
                DrawFilled(sprite, p.x, p.y, percent, c);
                // One text object serves all captions, so alpha, text and position must be set
                // again before each render.
                if (captionTemplate) {
                    captionTemplate->SetAlpha(a);
                    captionTemplate->SetText(frame.caption);
                    captionTemplate->MoveTo(p.x + frame.captionX, p.y + frame.captionY);
                    captionTemplate->Render();
                }
                if (frame.highlight) {
                    // The highlight is never more opaque than its element: a = 120 with
                    // highlightAlpha = 200 gives 120.
                    const int ha = std::min(a, static_cast<int>(frame.highlightAlpha));
                    const uint32_t hc =
                        (static_cast<uint32_t>(std::clamp(ha, 0, 255)) << 24) | (c & 0x00FFFFFFu);
                    const int blend = frame.highlight->quad.blend;
                    frame.highlight->quad.blend = 6;
                    gui::DrawSpriteEx(frame.highlight, p.x, p.y, 0.0f, 1.0f, 0.0f, &hc);
                    frame.highlight->quad.blend = blend;
                }
                if (item.effect != -1) {
                    g_particleManager.SetEmitterPosition(item.effect, p, false);
                    g_particleManager.RenderEmitter(item.effect, nullptr, false);
                }
            }
            if (ServesMatch3Board())
                RenderElementInfo(i, p);
        }
    }
    // The strip's rectangle must not stay in force here, since the overlays are placed by the
    // widget's edge and may reach beyond the strip.
    SetClip(0, 0, 0, 0);
    RenderOverlays();
}

// Runs at the end of Render and relies on it having dropped a stale selection. Info and drag
// effect need a visible widget and an element with a picture, while the particles, hint and return
// effects are drawn regardless.
void CMultiElement::RenderOverlays() {
    const int count = static_cast<int>(elements.size());
    if (visible) {
        const int index = selectedIndex != -1 ? selectedIndex : GetElementAtMouse();
        if (index >= 0 && index < count && !elements[static_cast<size_t>(index)].frames.empty() &&
            elements[static_cast<size_t>(index)].frames.front().normal) {
            qelSprite* sprite = elements[static_cast<size_t>(index)].frames.front().normal;
            // The anchor is the middle of the picture along the strip's axis and the widget's own
            // edge across it. With position.x = 100, hotSpot.x = 10, a sprite 60 wide, segments of
            // 70, index 4 and scrollIndex 2, x is 100 + 10 + 30 + 140 = 280 when no scroll is
            // running.
            const float steps = static_cast<float>(index - scrollIndex);
            qelVector point;
            if (horizontal)
                point = {position.x + hotSpot.x + sprite->width / 2.0f + steps * segmentWidth +
                             scrollOffset.x,
                         position.y};
            else
                point = {position.x, position.y + hotSpot.y + sprite->height / 2.0f + steps * segmentHeight +
                                         scrollOffset.y};
            // Toolbar buttons under the cursor suppress only the info; the drag effect of a
            // selected element is still drawn.
            if (!IsOverToolbarButtons())
                RenderElementInfo(index, point);
            if (selectedIndex != -1)
                RenderDragEffect(point);
        }
    }
    RenderElementParticles();
    for (int effect : hintEffects)
        if (g_particleManager.IsEmitterActive(effect))
            g_particleManager.RenderEmitter(effect, nullptr, false);
    g_particleManager.RenderEmitter(returnEffect, nullptr, false);
}
