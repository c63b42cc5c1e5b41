// The match-3 board's drawing around its chips (the world-object manager draws the chips, before the
// board's own pass): the wrapped chips of a dragged line, the bonus-cell and trap animations, the spend
// path's arrows, the divide arrow and the gun; the cell backgrounds with their layer counters, the layer
// changes and the hint under the chips, with the Ctrl peek's alphas; the gauges of the objects to find,
// the special-bonus sprites and the bursts; the borders, the tools' effect animations and the screen-edge
// scroll arrows over the scene, and the game's answer to the inventory strip's key question.
#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "gui/gui_env.h"
#include "gui/gui_services.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "schemas/game_params.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

bool Match3KeysBusy(bool leftHeld, bool onScrollEdge, bool rightHeld) {
    return (leftHeld && onScrollEdge) || rightHeld;
}

int Match3BoardAlpha(bool inWindow, bool appearingOrCollapsing, float boardAlpha, int windowAlpha) {
    if (inWindow)
        return std::clamp(std::min(static_cast<int>(boardAlpha), windowAlpha), 0, 255);
    if (appearingOrCollapsing)
        return std::clamp(windowAlpha, 0, 255);
    return 255;
}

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

// The alpha cap the emitters are drawn with: none, each particle keeps its own alpha.
constexpr int kOpaqueAlpha = 255;

uint32_t AlphaColour(int alpha) {
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0xFFFFFFu;
}

constexpr float kPi = 3.1415927f;

void SetClip(int x, int y, int w, int h) {
    if (EngineRef qel; qel) {
        qel->Gfx_SetClipRect(x, y, w, h);
    }
}

qelVector Turned(const qelVector& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return qelVector(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The view offset that board positions are drawn minus.
qelVector Drawn(const qelVector& at) {
    return qelVector(at.x - g_viewTransform.offsetX, at.y + g_viewTransform.offsetY);
}

// Draws an animation instance (none for -1) at the point, turned, scaled and with the alpha given.
void DrawAnimation(int id, float x, float y, float rotation, float scale, int alpha) {
    const float drawAlpha = static_cast<float>(alpha);
    g_AnimationManager.RenderAnimation(id, x, y, rotation, &scale, &drawAlpha);
}

} // namespace

void CMatch3::Render() {
    RenderBoardBody();
    g_particleManager.RenderEmitter(back_fx_up_emitter, &kOpaqueAlpha, true);
}

qelVector CMatch3::GunPosition(float mouseX) {
    const float w = CellWidth(), h = CellHeight();
    if (columns <= 0 || rows <= 0)
        return gun_position;
    // The bottom row's cells as they stand unturned.
    const float turned = board_angle;
    board_angle = 0.0f;
    qelVector first, last;
    const bool ok =
        CellCorner(columns * (rows - 1), &first, true) && CellCorner(columns * rows - 1, &last, true);
    board_angle = turned;
    if (!ok)
        return gun_position;
    const qelVector left(first.x + w / 2.0f, first.y + h / 2.0f);
    const qelVector right(last.x + w / 2.0f, last.y + h / 2.0f);
    qelVector at;
    at.y = left.y + level.gun_delta_pos.y;
    float x = std::clamp(mouseX, left.x, std::max(left.x, right.x));
    int column = -1, row = -1;
    if (PointToCell(qelVector(x, left.y), &column, &row, false)) {
        qelVector corner;
        if (CellCorner(CellIndex(column, row), &corner, false))
            x = corner.x;
        at.x = x + w / 2.0f;
    } else {
        at.x = x;
    }
    return at;
}

void CMatch3::RenderBoardBody() {
    const float s = board_scale, theta = board_angle;
    const float w = CellWidth();
    if (drag_state >= 1 && drag_state <= 3)
        RenderWrappedChips();
    for (int cell = 0; cell < CellCount(); ++cell) {
        // A trap shows while it has layers left; it fades in with the board.
        const bool bonus = HasPendingBonus(cell);
        const bool trap =
            cells[static_cast<size_t>(cell)] == kCellTrap && LayersLeft(cell) > 0 && trap_anim != -1;
        // Most cells draw nothing here: their place is only worked out for those that do.
        if (!bonus && !trap)
            continue;
        const qelVector at = Drawn(CellCentre(cell));
        if (bonus)
            DrawAnimation(bonus_cell_anims[static_cast<size_t>(cell)].animation, at.x, at.y, theta, s, 255);
        if (trap)
            DrawAnimation(trap_anim, at.x, at.y, theta, s, appearing ? static_cast<int>(board_alpha) : 255);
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
                    a = -kPi / 2.0f;
                else if (r2 > r1)
                    a = kPi / 2.0f;
                if (c2 < c1)
                    a = -kPi;
                else if (c2 > c1)
                    a = 0.0f;
            }
            const qelVector at = Drawn(CellCentre(cell) + Turned(qelVector(w / 2.0f * s, 0.0f), theta + a));
            DrawAnimation(arrow_spend_anim, at.x, at.y, theta + a, s, 255);
        }
    if (divide_anim != -1) {
        const qelVector at = Drawn(level.arroy_pos);
        DrawAnimation(divide_anim, at.x, at.y, level.arroy_rotation, s, static_cast<int>(divide_alpha));
    }
    if (game_type == kMatch3Gun) {
        gun_position = GunPosition(ReadMiniGameInput().mouse.x);
        if (gun_chip && !gun_firing)
            gun_chip->SetPosition(gun_position.x + level.gun_delta_pos_kernel.x,
                                  gun_position.y + level.gun_delta_pos_kernel.y);
        const qelVector at = Drawn(gun_position);
        DrawAnimation(gun_anim, at.x, at.y, 0.0f, 1.0f, 255);
    }
}

bool CMatch3::BoardRect(qelVector* low, qelVector* high) const {
    if (columns <= 0 || rows <= 0 || CellCount() == 0)
        return false;
    const float hw = CellWidth() / 2.0f * board_scale, hh = CellHeight() / 2.0f * board_scale;
    bool any = false;
    for (int cell : {0, columns - 1, columns * (rows - 1), columns * rows - 1}) {
        if (!IsInside(cell))
            continue;
        const qelVector centre = CellCentre(cell);
        for (const qelVector& corner :
             {qelVector(-hw, -hh), qelVector(hw, -hh), qelVector(-hw, hh), qelVector(hw, hh)}) {
            const qelVector p = centre + Turned(corner, board_angle);
            if (!any) {
                *low = *high = p;
                any = true;
            }
            low->x = std::min(low->x, p.x);
            low->y = std::min(low->y, p.y);
            high->x = std::max(high->x, p.x);
            high->y = std::max(high->y, p.y);
        }
    }
    return any;
}

bool CMatch3::RenderChipCropped(CMatch3WorldObject* chip) {
    qelVector low, high;
    if (!chip || !BoardRect(&low, &high))
        return false;
    qelVector a, b;
    const qelVector l = Drawn(low), h = Drawn(high);
    g_viewTransform.ViewToScreen(&a, &l);
    g_viewTransform.ViewToScreen(&b, &h);
    SetClip(static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
            std::max(1, static_cast<int>(std::ceil(b.x - a.x))),
            std::max(1, static_cast<int>(std::ceil(b.y - a.y))));
    chip->draw_self = true;
    chip->Render();
    chip->draw_self = false;
    SetClip(0, 0, 0, 0);
    return true;
}

void CMatch3::RenderWrappedChips() {
    const int n = static_cast<int>(drag_line_cells.size());
    const float size = (drag_axis == 1 ? CellWidth() : CellHeight()) * board_scale;
    for (size_t i = 0; i < drag_line_chips.size(); ++i) {
        CMatch3WorldObject* chip = drag_line_chips[i];
        if (!chip || !g_worldObjectManager.ContainsObject(chip))
            continue;
        bool wrapped = false;
        if (n > 0 && size > 0.0f) {
            const qelVector unit =
                Turned(drag_axis == 1 ? qelVector(1.0f, 0.0f) : qelVector(0.0f, 1.0f), board_angle);
            const qelVector first = CellCentre(drag_line_cells.front());
            const qelVector last = CellCentre(drag_line_cells.back());
            const qelVector p = chip->position;
            // How far the chip has gone past the last cell's middle, along the line.
            const float past = (p.x - last.x) * unit.x + (p.y - last.y) * unit.y;
            if (past > 0.01f && past < size) {
                // The leading part comes back in one cell before the first one, as far again.
                const qelVector back(first.x - unit.x * (size - past), first.y - unit.y * (size - past));
                chip->draw_effect = false;
                chip->alpha = 255.0f;
                chip->SetPosition(back.x, back.y);
                RenderChipCropped(chip);
                chip->SetPosition(p.x, p.y);
                RenderChipCropped(chip);
                chip->drawn_by_board = true;
                wrapped = true;
            }
        }
        if (!wrapped && chip->was_drawn_by_board) {
            // The first frame after the wrap: the objects' drawing skipped the chip, so the board draws it.
            chip->draw_effect = true;
            chip->alpha = 255.0f;
            chip->draw_self = true;
            chip->Render();
            chip->draw_self = false;
            chip->was_drawn_by_board = false;
        }
    }
}

void CMatch3::RenderAfter() {
    g_particleManager.RenderEmitter(back_fx_emitter, &kOpaqueAlpha, true);
    const uint32_t colour = AlphaColour(
        Match3BoardAlpha(g_MiniGameInWindow, appearing || collapsing, board_alpha, MiniWindowAlpha()));
    const float s = board_scale, theta = board_angle;
    qelSprite* back = FindMiniGameSprite(level.back_counter_spt);
    qelSprite* checks[5] = {
        FindMiniGameSprite(level.back_counter_check_spt1), FindMiniGameSprite(level.back_counter_check_spt2),
        FindMiniGameSprite(level.back_counter_check_spt3), FindMiniGameSprite(level.back_counter_check_spt4),
        FindMiniGameSprite(level.back_counter_check_spt5)};
    // Ctrl alone decides whether this frame has work here; the rest of the input is read only when it has.
    const bool ctrlHeld = ReadMiniGameCtrlHeld();
    const bool anySprite =
        back || std::any_of(std::begin(checks), std::end(checks), [](auto* c) { return c; });
    // Whether the peek's alphas may be handed to the chips at all this frame.
    const bool chipAlphas = !ctrlHeld && !InResults() && board_phase == kBoardPlay && drag_state != 1;
    const bool hints = prompt_shown && hint_anim != -1;
    // The first game's chips take the peek's alpha on every frame of play (outside a peek too, so an
    // alpha left over from elsewhere does not stay); the second game fades its chips in with alphas of
    // its own and leaves them alone here. Without that work and nothing to draw, the walk is skipped.
    const bool chipsTakePeek = !second_rules && chipAlphas;
    const bool peekAtStart = !second_rules && (ctrlHeld || peek_alpha < 255.0f);
    if (!peekAtStart && !chipsTakePeek && !anySprite && !hints && layer_anims.empty())
        return;
    const TMiniGameInput input = ReadMiniGameInput();
    const TCellPlacement place = CellPlacement();
    // The cells in order, their column and row counted along (no division per cell).
    for (int cell = 0, nextColumn = 0, nextRow = 0; cell < CellCount() && columns > 0; ++cell) {
        const int column = nextColumn, row = nextRow;
        if (++nextColumn == columns) {
            nextColumn = 0;
            ++nextRow;
        }
        // The Ctrl peek comes back while Ctrl is up: once per cell, so a bigger board recovers faster.
        // Without a peek the chips keep their own alphas.
        // (The second game fades its chips in with these alphas of its own.)
        const bool peeking = !second_rules && (ctrlHeld || peek_alpha < 255.0f);
        if (peeking && !ctrlHeld) {
            StepValueTowards(peek_alpha, 255.0f, 2.0f, last_dt);
            if (!input.held)
                chip_alpha = peek_alpha;
        }
        // A cell whose alpha is set lets its chip show through at half strength at most.
        const bool halfCell = alpha_cells[static_cast<size_t>(cell)] != 0;
        if (chipsTakePeek)
            if (CMatch3WorldObject* chip = chips[static_cast<size_t>(cell)];
                chip && !drag_cells.count(cell)) {
                int v = static_cast<int>(peek_alpha);
                if (halfCell)
                    v = std::min(128, v);
                chip->alpha = static_cast<float>(v);
            }
        // Most cells draw nothing of their own (no background sprite, no layer change, no hint): their
        // place is worked out only for those that do.
        qelSprite* sprite = nullptr;
        if (anySprite) {
            const int choice = Match3BackgroundChoice(EffectiveCellKind(cell), LayersLeft(cell));
            sprite = choice < 0 ? nullptr : choice == 0 ? back : checks[choice - 1];
        }
        bool hinted = false;
        if (hints) {
            hinted = (prompt_cells[0] == column && prompt_cells[1] == row) ||
                     (prompt_cells[2] == column && prompt_cells[3] == row);
            for (const TPromptCells& entry : prompt_group)
                hinted = hinted || (entry[0] == column && entry[1] == row);
        }
        if (!sprite && !hinted && layer_anims.empty())
            continue;
        const qelVector at = Drawn(place.Corner(column, row));
        if (sprite)
            gui::DrawSpriteEx(sprite, at.x, at.y, theta, s, 0.0f, &colour);
        for (const auto& [animation, animCell] : layer_anims)
            if (animCell == cell)
                DrawAnimation(animation, at.x, at.y, theta, s, 255);
        if (hinted)
            DrawAnimation(hint_anim, at.x, at.y, theta, s, 255);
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
    // The bursts fade with the board.
    const int alpha =
        Match3BoardAlpha(g_MiniGameInWindow, appearing || collapsing, board_alpha, MiniWindowAlpha());
    for (int emitter : burst_emitters)
        g_particleManager.RenderEmitter(emitter, &alpha, true);
}

void CMatch3::RenderOverScene() {
    const float ox = g_viewTransform.offsetX, oy = g_viewTransform.offsetY;
    const uint32_t opaque = 0xFFFFFFFFu;
    if (dynamic_border_sprite)
        gui::DrawSpriteEx(dynamic_border_sprite, level.dynamic_border_local_position.x - ox,
                          level.dynamic_border_local_position.y + oy, board_angle, 1.0f, 0.0f, &opaque);
    for (const TEffectAnim& effect : effect_anims) {
        qelVector at;
        const qelVector from(effect.x, effect.y);
        g_viewTransform.ViewToScreen(&at, &from);
        DrawAnimation(effect.animation, at.x, at.y, 0.0f, 1.0f, 255);
    }
    if (border_sprite)
        gui::DrawSpriteEx(border_sprite, level.border_local_position.x, level.border_local_position.y,
                          board_angle, 1.0f, 0.0f, &opaque);
    RenderScrollEdges();
}

namespace {

// One screen-edge scroll arrow: its point, its sprites and whether the view can still scroll its way.
struct TEdgeArrow {
    const qelVector* point;
    qelSprite* sprite;
    qelSprite* pressed;
    bool (*canScroll)();
};

std::array<TEdgeArrow, 4> EdgeArrows() {
    TEdgeFieldMask& m = g_GameParams.edge_field_mask;
    return {{{&m.pos_left, m.left_sprite, m.left_sprite_on, &CanScrollLeft},
             {&m.pos_right, m.right_sprite, m.right_sprite_on, &CanScrollRight},
             {&m.pos_top, m.top_sprite, m.top_sprite_on, &CanScrollUp},
             {&m.pos_bottom, m.bottom_sprite, m.bottom_sprite_on, &CanScrollDown}}};
}

bool SolidUnder(const TEdgeArrow& arrow, const qelVector& mouse) {
    return arrow.sprite &&
           gui::TestSpritePixelAt(arrow.sprite, mouse.x - arrow.point->x, mouse.y - arrow.point->y, false);
}

} // namespace

void CMatch3::RenderScrollEdges() {
    const TMiniGameInput input = ReadMiniGameInput();
    for (const TEdgeArrow& arrow : EdgeArrows()) {
        const bool can = arrow.canScroll();
        qelSprite* sprite =
            input.held && can && SolidUnder(arrow, input.mouse) ? arrow.pressed : arrow.sprite;
        // An arrow whose way is closed shows at half strength.
        const uint32_t colour = can ? 0xFFFFFFFFu : 0x80FFFFFFu;
        if (sprite)
            gui::DrawSpriteEx(sprite, arrow.point->x, arrow.point->y, 0.0f, 1.0f, 0.0f, &colour);
    }
}

bool CMatch3::IsMouseOnScrollEdge() {
    const qelVector mouse = ReadMiniGameInput().mouse;
    for (const TEdgeArrow& arrow : EdgeArrows())
        if (SolidUnder(arrow, mouse))
            return true;
    return false;
}

bool CMatch3::HandleKeys() {
    const TMiniGameInput input = ReadMiniGameInput();
    const bool onEdge = input.held && IsMouseOnScrollEdge();
    if (!Match3KeysBusy(input.held, onEdge, input.rightHeld))
        return false;
    if (!onEdge && !level.cursor.empty()) {
        cursor_index = gui::FindCursor(level.cursor.c_str());
        gui::SelectCursor(cursor_index);
    }
    return true;
}
