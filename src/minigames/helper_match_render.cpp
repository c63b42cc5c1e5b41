// The helper match board's drawing: its background, help button, lamps, locks, gems and the hint.
#include "minigames/helper_match.h"

#include "engine/qel_sprite.h"
#include "engine/qel_vector.h"
#include "gui/base_gui.h"
#include "media/animation_manager.h"
#include "minigame_core/mini_game_env.h"
#include "support/draw_helpers.h"
#include "support/text_format.h"

#include <cstdint>

namespace {

// Draws the match board from back to front: background, help button and lit lamps, then the locks
// of all cells, the gems above them and the hint's pair on top. One colour, taken from the mini
// window's alpha, goes to the sprites drawn directly here, so they fade with the window. What each
// cell shows depends on its running animations first and on its still picture only when none of
// those plays.
constexpr float kHoverScale = 1.1f;

// An id of -1 stands for no animation, so it is tested before the manager is asked.
bool Playing(int id) {
    return id != -1 && g_AnimationManager.IsAnimationPlaying(id);
}

} // namespace

void CGameMatch3FromHidden::Render() {
    const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
    if (backgroundSprite) {
        const qelVector at = words.Puzzle.field_data.position + words.dynamic_border_local_position;
        DrawSpriteEx(backgroundSprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
    }
    if (helpButton)
        helpButton->Render();
    const qelVector field = words.Puzzle.field_data.position;
    for (size_t k = 0; k < lamps.elements.size(); ++k) {
        const TTemplateElement& lamp = elements[static_cast<size_t>(lamps.elements[k])];
        if (lamps.lit[k] && !lamp.sprites.empty() && lamp.sprites.front()) {
            const qelVector at = field + lamp.position;
            DrawSpriteEx(lamp.sprites.front(), at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
        }
    }
    const TTemplateElement* lock = lockElement != -1 ? &elements[static_cast<size_t>(lockElement)] : nullptr;
    for (const THelperMatchCell& cell : cells) {
        // The lock level is itself the sprite index: level 2 draws sprites[2], and a level with no
        // picture draws nothing.
        if (lock && cell.lockLevel >= 0 && cell.lockLevel < static_cast<int>(lock->sprites.size()) &&
            lock->sprites[static_cast<size_t>(cell.lockLevel)])
            DrawSpriteEx(lock->sprites[static_cast<size_t>(cell.lockLevel)], cell.position.x, cell.position.y,
                         0.0f, 1.0f, 0.0f, &colour);
        if (cell.lockBreakAnim != -1)
            g_AnimationManager.RenderAnimation(cell.lockBreakAnim, cell.position.x, cell.position.y, 0.0f);
    }
    // The gems get their own loop so that the lock of a later cell cannot cover a neighbour's gem.
    for (size_t i = 0; i < cells.size(); ++i) {
        const THelperMatchCell& cell = cells[i];
        const qelVector at = cell.chip.drawPosition;
        bool drawn = false;
        // The order is a priority: the first one playing stands in for the still picture and the
        // idle animation alike.
        for (int n : {kChipVanish, kChipSelected, kChipLanding})
            if (Playing(cell.chip.anims[static_cast<size_t>(n)])) {
                g_AnimationManager.RenderAnimation(cell.chip.anims[static_cast<size_t>(n)], at.x, at.y, 0.0f);
                drawn = true;
                break;
            }
        if (drawn)
            continue;
        if (qelSprite* picture = CellPicture(static_cast<int>(i))) {
            const float scale = static_cast<int>(i) == hoveredCell ? kHoverScale : 1.0f;
            const float w = picture->width;
            const float h = picture->height;
            // Half the growth is taken off each coordinate to keep the gem centred: 80 wide at 1.1
            // becomes 88 and starts 4 further left.
            DrawSpriteEx(picture, at.x - (scale * w - w) * 0.5f, at.y - (scale * h - h) * 0.5f, 0.0f, scale,
                         0.0f, &colour);
        }
        if (cell.chip.anims[kChipIdle] != -1)
            g_AnimationManager.RenderAnimation(cell.chip.anims[kChipIdle], at.x, at.y, 0.0f);
    }
    if (hint.shown)
        for (int i : {hint.a, hint.b}) {
            if (i < 0 || i >= static_cast<int>(cells.size()))
                continue;
            const qelVector at = cells[static_cast<size_t>(i)].position;
            if (hint.anim == -1) {
                // Without a hint animation the gem is redrawn at a new random scale each time,
                // which makes it tremble.
                if (qelSprite* picture = CellPicture(i))
                    DrawSpriteEx(picture, at.x, at.y, 0.0f, RandomFloat(0.9f, 1.1f), 0.0f, &colour);
            } else {
                // The animation takes its alpha as a float from 0 to 255, so it is cut from the
                // colour's top byte.
                const float alpha = static_cast<float>(colour >> 24);
                const float one = 1.0f;
                g_AnimationManager.RenderAnimation(hint.anim, at.x, at.y, 0.0f, &one, &alpha);
            }
        }
}
