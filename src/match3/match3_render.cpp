// The match-3 board's drawing around its chips (the world-object manager draws the chips): the cell
// backgrounds with their layer counters, the bonus-cell and trap animations, the spend path's arrows, the
// hint, the gun; the gauges of the objects to find, the special-bonus sprites and the bursts; the borders
// and the tools' effect animations over the scene.
#include "gui/gui_env.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "minigames/mini_game_env.h"
#include "schemas/game_params.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

float Match3GaugePercent(int found, int needed) {
    // Nothing needed: the gauge has no share to show and stays empty.
    if (needed <= 0)
        return 0.0f;
    return std::min(100.0f, 100.0f * static_cast<float>(found) / static_cast<float>(needed));
}

TMatch3GaugeCrop Match3GaugeCrop(float tx, float ty, float tw, float th, float percent, bool across) {
    TMatch3GaugeCrop crop{tx, ty, tw, th, 0.0f, 0.0f};
    if (across) {
        crop.tw = tw * percent / 100.0f;
        return crop;
    }
    const float cut = (100.0f - percent) * th / 100.0f;
    crop.ty = ty + cut;
    crop.th = th - cut;
    crop.dy = cut;
    return crop;
}

int Match3BackgroundChoice(int kind, int layersLeft) {
    if (kind <= 0 || kind == kCellGap)
        return -1;
    if (kind == kCellLayered)
        return layersLeft >= 1 && layersLeft <= 5 ? layersLeft : -1;
    return 0;
}

const qelVector* Match3SpecialBonusPoint(const std::vector<qelVector>& points, int index) {
    if (index < 0 || index >= static_cast<int>(points.size()))
        return nullptr;
    return &points[static_cast<size_t>(index)];
}

namespace {

uint32_t AlphaColour(int alpha) {
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0xFFFFFFu;
}

} // namespace

void CMatch3::Render() {
    IWorldMedia& media = WorldMedia();
    const float ox = g_viewTransform.offsetX, oy = g_viewTransform.offsetY;
    const float w = CellWidth(), h = CellHeight();
    for (int cell = 0; cell < CellCount(); ++cell) {
        const qelVector centre = CellCentre(cell);
        if (HasPendingBonus(cell))
            media.RenderAnimation(bonus_cell_anims[static_cast<size_t>(cell)].animation, centre.x - ox,
                                  centre.y + oy, board_angle, board_scale, 255);
    }
    // The spend path: an arrow on the border between each chip of the path and the next one.
    if (arrow_spend_anim != -1)
        for (size_t i = 0; i + 1 < spend_path.size(); ++i) {
            int c1 = -1, r1 = -1, c2 = -1, r2 = -1;
            const int cell = CellOfChipIndex(spend_path[i]);
            if (cell < 0)
                continue;
            float a = 0.0f;
            if (CellOfChip(spend_path[i], &c1, &r1) && CellOfChip(spend_path[i + 1], &c2, &r2)) {
                if (r2 < r1)
                    a = -1.5707964f;
                else if (r2 > r1)
                    a = 1.5707964f;
                if (c2 < c1)
                    a = -3.1415927f;
                else if (c2 > c1)
                    a = 0.0f;
            }
            qelVector step(w / 2.0f * board_scale, 0.0f);
            step.Rotate(board_angle + a);
            const qelVector at = CellCentre(cell) + step;
            media.RenderAnimation(arrow_spend_anim, at.x - ox, at.y + oy, board_angle + a, board_scale, 255);
        }
    (void)h;
}

void CMatch3::RenderAfter() {
    const int alpha = appearing || collapsing ? MiniWindowAlpha() : 255;
    const uint32_t colour =
        AlphaColour(g_MiniGameInWindow ? std::min(static_cast<int>(board_alpha), alpha) : alpha);
    const float ox = g_viewTransform.offsetX, oy = g_viewTransform.offsetY;
    qelSprite* back = FindMiniGameSprite(level.back_counter_spt);
    qelSprite* checks[5] = {
        FindMiniGameSprite(level.back_counter_check_spt1), FindMiniGameSprite(level.back_counter_check_spt2),
        FindMiniGameSprite(level.back_counter_check_spt3), FindMiniGameSprite(level.back_counter_check_spt4),
        FindMiniGameSprite(level.back_counter_check_spt5)};
    for (int cell = 0; cell < CellCount(); ++cell) {
        qelVector corner;
        if (!CellCorner(cell, &corner, false))
            continue;
        // A cell whose alpha is set lets its chip show through at half strength at most.
        if (CMatch3WorldObject* chip = chips[static_cast<size_t>(cell)])
            if (board_phase == 0 && !InResults() && drag_state != 1 && !drag_cells.count(cell) &&
                alpha_cells[static_cast<size_t>(cell)] != 0)
                chip->alpha = std::min(chip->alpha, 128.0f);
        const int choice = Match3BackgroundChoice(EffectiveCellKind(cell), LayersLeft(cell));
        qelSprite* sprite = choice < 0 ? nullptr : choice == 0 ? back : checks[choice - 1];
        if (sprite)
            gui::DrawSpriteEx(sprite, corner.x - ox, corner.y + oy, board_angle, board_scale, 0.0f, &colour);
    }
}

void CMatch3::RenderEffects() {
    // The gauges of the objects to find fill from the bottom upwards (the second game's from the left).
    for (const TCellCounterGui& slot : level.find_counters_interface_pos) {
        auto found = finds.find(slot.counter_type);
        const TObjectDesc* desc = g_worldObjectManager.GetDesc(slot.counter_type.c_str());
        if (found == finds.end() || !desc)
            continue;
        const float p = Match3GaugePercent(found->second.found, found->second.needed);
        const uint32_t opaque = 0xFFFFFFFFu;
        if (desc->left_gui_back_ptr)
            gui::DrawSpriteEx(desc->left_gui_back_ptr, slot.position.x, slot.position.y, 0.0f, 1.0f, 0.0f,
                              &opaque);
        if (qelSprite* fill = desc->left_gui_norm_ptr) {
            const float tx = fill->tx, ty = fill->ty, tw = fill->width, th = fill->height;
            const TMatch3GaugeCrop crop = Match3GaugeCrop(tx, ty, tw, th, p, second_rules);
            if (crop.tw > 0.0f && crop.th > 0.0f) {
                fill->SetTextureRect(crop.tx, crop.ty, crop.tw, crop.th);
                gui::DrawSpriteEx(fill, slot.position.x + crop.dx, slot.position.y + crop.dy, 0.0f, 1.0f,
                                  0.0f, &opaque);
                fill->SetTextureRect(tx, ty, tw, th);
            }
        }
    }
    for (const TBonusesSpecArray& rule : level.bonus_special_array) {
        qelSprite* sprite = FindMiniGameSprite(rule.no_active_cell_spt);
        // The special bonus's sprite stands at the inventory point its index names, when there is one.
        const qelVector* at =
            Match3SpecialBonusPoint(g_GameParams.inventory_elements_shift, rule.no_active_cell_index);
        if (sprite && at)
            gui::DrawSpriteEx(sprite, at->x, at->y, 0.0f, 1.0f, 0.0f, nullptr);
    }
    IWorldMedia& media = WorldMedia();
    for (int emitter : burst_emitters)
        media.RenderEmitter(emitter, 255);
}

void CMatch3::RenderOverScene() {
    const float ox = g_viewTransform.offsetX, oy = g_viewTransform.offsetY;
    const uint32_t opaque = 0xFFFFFFFFu;
    if (dynamic_border_sprite)
        gui::DrawSpriteEx(dynamic_border_sprite, level.dynamic_border_local_position.x - ox,
                          level.dynamic_border_local_position.y + oy, board_angle, 1.0f, 0.0f, &opaque);
    IWorldMedia& media = WorldMedia();
    for (const TEffectAnim& effect : effect_anims) {
        qelVector at;
        const qelVector from(effect.x, effect.y);
        g_viewTransform.ViewToScreen(&at, &from);
        media.RenderAnimation(effect.animation, at.x, at.y, 0.0f, 1.0f, 255);
    }
    if (border_sprite)
        gui::DrawSpriteEx(border_sprite, level.border_local_position.x, level.border_local_position.y,
                          board_angle, 1.0f, 0.0f, &opaque);
}
