// The board model of CMatch3: cell geometry with the board's turn, cell kinds and layers, the quarter
// turn, the scroll snap, and the look-ups of chips by cell.
#include "gui/gui_event_registry.h"
#include "gui/hint_button.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/profile_manager.h"
#include "support/view_transform.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kQuarterTurn = 1.5707964f;

// The board's turn as a cosine and sine, worked out again only when the angle changes: every chip's home
// is asked for on every frame.
struct TTurn {
    float angle = 0.0f;
    float c = 1.0f;
    float s = 0.0f;
    qelVector Apply(const qelVector& v, float a) {
        if (a != angle) {
            angle = a;
            c = std::cos(a);
            s = std::sin(a);
        }
        return qelVector(v.x * c - v.y * s, v.x * s + v.y * c);
    }
    void Take(float a) { Apply(qelVector(0.0f, 0.0f), a); }
};
thread_local TTurn g_turn;

} // namespace

CMatch3::CMatch3() = default;

CMatch3::~CMatch3() {
    // The chips belong to the world-object manager: the board's field goes with the game, and the game
    // forgets them; the animations of its bonus cells and layer changes are its own.
    g_worldObjectManager.DestroyGameFields(this);
    board_field = nullptr;
    cells.clear();
    chips.clear();
    hidden_objects.clear();
    for (TBonusCellAnim& entry : bonus_cell_anims)
        if (entry.animation != -1)
            g_AnimationManager.DeleteAnimation(&entry.animation, true);
    for (auto& [animation, cell] : layer_anims)
        if (animation != -1)
            g_AnimationManager.DeleteAnimation(&animation, true);
    // The type buttons call back into the game: no callback may outlive it.
    g_GuiEventRegistry.UnregisterUserData(this);
    for (int* id : {&arrow_spend_anim, &hint_anim, &divide_anim, &gun_anim, &trap_anim})
        if (*id != -1)
            g_AnimationManager.DeleteAnimation(id, true);
    g_particleManager.DestroyEmitter(back_fx_emitter);
    g_particleManager.DestroyEmitter(back_fx_up_emitter);
    for (TEffectAnim& effect : effect_anims)
        if (effect.animation != -1)
            g_AnimationManager.DeleteAnimation(&effect.animation, true);
    effect_anims.clear();
    for (int& emitter : burst_emitters)
        g_particleManager.DestroyEmitter(emitter);
    burst_emitters.clear();
    // The play screen's hint button comes back for the games after this one.
    ShowHintButton(true, true);
    // The game's own widgets go with it.
    for (CBaseGui* button : type_buttons)
        if (button)
            ShowWidget(button, false, false);
    if (CBaseGui* inventory = PlayWidget("inventory"))
        ShowWidget(inventory, false, false);
}

bool CMatch3::CellCorner(int cell, qelVector* out, bool any) const {
    if (!out || (!any && !IsInside(cell)) || columns <= 0)
        return false;
    *out = CellPlacement(false).Corner(cell % columns, cell / columns);
    return true;
}

qelVector CMatch3::TurnPivot() const {
    return qelVector(Origin().x + columns * CellWidth() * board_scale / 2.0f,
                     Origin().y + rows * CellHeight() * board_scale / 2.0f);
}

CMatch3::TCellPlacement CMatch3::CellPlacement(bool withHalf) const {
    // The board turns about its middle, so that a quarter turn either way keeps it where it stands; upright
    // it lies from the origin as before, at any scale.
    TCellPlacement p;
    p.pivot = TurnPivot();
    p.shift = qelVector(p.pivot.x - Origin().x, p.pivot.y - Origin().y);
    p.width = CellWidth();
    p.height = CellHeight();
    p.scale = board_scale;
    g_turn.Take(board_angle);
    p.cosine = g_turn.c;
    p.sine = g_turn.s;
    if (withHalf)
        p.half = g_turn.Apply(qelVector(CellWidth() * board_scale / 2.0f, CellHeight() * board_scale / 2.0f),
                              board_angle);
    return p;
}

qelVector CMatch3::CellCentre(int cell) const {
    if (columns <= 0) {
        // No board: the corner is left at the origin of the view, as before.
        qelVector corner;
        const TCellPlacement p = CellPlacement();
        return qelVector(corner.x + p.half.x, corner.y + p.half.y);
    }
    return CellPlacement().Centre(cell % columns, cell / columns);
}

int CMatch3::EffectiveKindAt(int column, int row) const {
    return EffectiveCellKind(CellIndex(column, row));
}

int CMatch3::LayerIndex(int cell, bool noLayer) const {
    if (noLayer || !IsInside(cell))
        return 0;
    const int kind = cells[cell];
    if (kind < kCellBlocked || kind > kCellWall)
        return 0;
    return std::max(LayersLeft(cell) - 1, 0);
}

int CMatch3::ClearedStateOfKind(int kind) {
    switch (kind) {
    case kCellPlain:
        return kChipAccepted;
    case kCellBlocked:
    case kCellWall:
        return kChipBlockedFree;
    case kCellHardBlocked:
        return kChipBlockedNoImageFree;
    default:
        return kChipPlain;
    }
}

int CMatch3::BaseStateOfKind(int kind) {
    if (kind == kCellBlocked || kind == kCellWall)
        return kChipBlock;
    if (kind == kCellHardBlocked)
        return kChipBlockNoImage;
    return kChipPlain;
}

bool CMatch3::HasSpecialChipKind(int cell) const {
    if (!IsInside(cell))
        return false;
    const int kind = cells[cell];
    return kind == kCellBlocked || kind == kCellHardBlocked || kind == kCellWall || kind == kCellFalling ||
           kind == kCellArtefact;
}

void CMatch3::RotateBoard(bool counter) {
    g_SoundManager.PlaySound("rotate_field", false);
    if (!counter) {
        target_angle += kQuarterTurn;
        orientation = (orientation + 3) % 4;
    } else {
        target_angle -= kQuarterTurn;
        orientation = (orientation + 1) % 4;
    }
    rotation_left = std::fabs(target_angle - board_angle);
}

bool CMatch3::GetScrollSnap(qelVector* out) {
    return GetScrollSnap(g_viewTransform.offsetX, g_viewTransform.offsetY, g_viewScroller.velocity.x,
                         g_viewScroller.velocity.y, out);
}

bool CMatch3::GetScrollSnap(float sx, float sy, float vx, float vy, qelVector* out) const {
    const float w = CellWidth(), h = CellHeight();
    // Cells without a size make no grid to snap to.
    if (!out || w <= 0.0f || h <= 0.0f)
        return false;
    bool snapped = false;
    const float gx = w * std::trunc(sx / w);
    if (sx != gx) {
        out->x = vx > 0.0f ? w - std::fabs(gx - sx) : gx - sx;
        snapped = true;
    }
    const float gy = h * std::trunc(sy / h);
    if (sy == gy)
        return snapped;
    out->y = vy < 0.0f ? std::fabs(gy - sy) - h : gy - sy;
    return true;
}

void CMatch3::ForgetSelectedChip(CMatch3WorldObject* chip) {
    if (chip && selected_chip == chip)
        selected_chip = nullptr;
    if (chip && hover_chip == chip)
        hover_chip = nullptr;
    if (chip && swap_chip_a == chip)
        swap_chip_a = nullptr;
    if (chip && swap_chip_b == chip)
        swap_chip_b = nullptr;
    // The board keeps no reference to a chip that is going away (one pass over the board's chips).
    for (CMatch3WorldObject*& c : chips) {
        if (c == chip)
            c = nullptr;
        else if (c && c->carried == chip)
            c->carried = nullptr;
    }
    for (CMatch3WorldObject*& c : hidden_objects)
        if (c == chip)
            c = nullptr;
    std::erase(group_chips, chip);
    std::erase(spend_path, chip);
    std::erase(dropping_objects, chip);
    special_bonus_counted.erase(chip);
}

int CMatch3::CellOfChipIndex(const CMatch3WorldObject* chip) const {
    if (!chip)
        return -1;
    for (int i = 0; i < static_cast<int>(chips.size()); ++i)
        if (chips[i] == chip)
            return i;
    return -1;
}

bool CMatch3::CellOfChip(const CMatch3WorldObject* chip, int* column, int* row) const {
    const int cell = CellOfChipIndex(chip);
    if (!IsInside(cell) || columns <= 0)
        return false;
    if (column)
        *column = cell % columns;
    if (row)
        *row = cell / columns;
    return true;
}

int CMatch3::KindIndexOfName(const std::string& name) const {
    for (int i = 0; i < static_cast<int>(level.random_objects.size()); ++i)
        if (level.random_objects[i] == name)
            return i;
    return -1;
}

bool CMatch3::HasProfile() const {
    return g_ProfileManager.GetCurrentProfile() != nullptr;
}

int CMatch3::MinimumRun() const {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    return 3 + (profile ? std::clamp(profile->settings.difficulty, 0, 3) : 0);
}
