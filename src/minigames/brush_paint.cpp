// Painting targets with a brush.
#include "minigames/brush_paint.h"

#include "games/trace_sink.h"
#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/progress_text.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "world/sprite_overlap.h"

namespace {
// Runs a painting board as a machine with two states. While idle, a press on a brush takes it in
// hand; while carrying, the brush follows the mouse and each press asks FindPaintTarget what its
// paint overlaps. A hit recolours either the target or the brush, and a miss puts the brush back
// and judges the board. A colour is just the index of the shown picture, so Update, Render, the
// overlap test and the judging share that one number. An open dialog halts play but not the hint
// button.
constexpr float kInputPause = 0.7f;
constexpr float kOverlapAlpha = 0.2f;

// The element's picture of that number, null when it has none.
qelSprite* Picture(const TTemplateElement& e, int n) {
    return n >= 0 && n < static_cast<int>(e.sprites.size()) ? e.sprites[static_cast<size_t>(n)] : nullptr;
}
} // namespace

CGamePaint::~CGamePaint() {
    SetHintButtonState(0);
}

bool CGamePaint::Init() {
    return CFieldMiniGame::Init();
}

TTemplateElement* CGamePaint::FindPaintTarget(TTemplateElement* brush) {
    if (!brush)
        return nullptr;
    const int colour = ColourOf(*brush);
    if (colour < 0 || colour >= static_cast<int>(brush->sprites.size()))
        return nullptr;
    // A clean brush, colour 0, is tested with picture 1, so it can reach a pot before it carries
    // paint. A brush without that picture reaches nothing.
    qelSprite* reach = Picture(*brush, colour == 0 ? 1 : colour);
    if (!reach)
        return nullptr;
    const qelVector origin = BoardOrigin();
    // Render draws in list order, so walking backwards finds the topmost overlapping picture
    // first.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        TTemplateElement& e = *it;
        if (e.mutex == 0 || &e == brush)
            continue;
        qelSprite* shown = Picture(e, ColourOf(e));
        if (shown && TestSpritesOverlapPixels(shown, origin.x + e.position.x, origin.y + e.position.y, reach,
                                              origin.x + brush->position.x, origin.y + brush->position.y,
                                              kOverlapAlpha))
            return &e;
    }
    return nullptr;
}

bool CGamePaint::AllTargetsPainted() const {
    // Pots and brushes are skipped; a board without targets counts as painted.
    for (const TTemplateElement& e : elements)
        if (e.mutex >= kFirstTarget && ColourOf(e) != e.need_state)
            return false;
    return true;
}

void CGamePaint::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        // Returning here also skips the hint refresh at the end.
        if (!PastStartGuard(dt, kInputPause))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        const qelVector m = input.mouse;
        if (paintMode == PaintIdle) {
            TTemplateElement* b = KindElementAtPoint(m);
            ApplyElementCursor(b);
            if (input.pressed && !carriedBrush && b && b->mutex == kBrush) {
                carriedBrush = b;
                paintMode = PaintCarrying;
                // Keeps the brush from jumping to the mouse: with the mouse at x 320, the origin
                // at 100 and the brush at 200 the offset is 20, and carrying gives 320 - 100 - 20
                // = 200 again.
                grabOffset = m - b->position - BoardOrigin();
                // Hidden from the element loop in Render, which draws the carried brush separately
                // on top.
                b->visible = false;
            }
        } else if (paintMode == PaintCarrying && carriedBrush) {
            cursor = -1;
            g_CursorSet.SelectCursor(-1);
            TTemplateElement& brush = *carriedBrush;
            brush.position = m - BoardOrigin() - grabOffset;
            if (input.pressed) {
                // A pot's kind is the colour it gives: kind 3 sets the brush to picture 3, if the
                // brush has at least four pictures. A colour the target has no picture for leaves
                // it unchanged.
                if (TTemplateElement* t = FindPaintTarget(&brush)) {
                    const int sprites = static_cast<int>(t->sprites.size());
                    if (t->mutex >= kFirstTarget && ColourOf(brush) < sprites)
                        t->shownState = ColourOf(brush);
                    else if (t->mutex >= 1 && t->mutex < kFirstTarget &&
                             t->mutex < static_cast<int>(brush.sprites.size()))
                        brush.shownState = t->mutex;
                } else {
                    solved = AllTargetsPainted();
                    paintMode = PaintIdle;
                    grabOffset = qelVector();
                    brush.shownState = 0;
                    brush.visible = true;
                    // The brush returns to its wanted position, not to where it was lifted.
                    brush.position = brush.need_position;
                    carriedBrush = nullptr;
                }
            }
        }
    }
    ShowHintForSolved();
}

void CGamePaint::Render() {
    const qelVector origin = BoardOrigin();
    const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
    for (const TTemplateElement& e : elements) {
        qelSprite* shown = e.visible ? Picture(e, ColourOf(e)) : nullptr;
        if (shown)
            DrawSpriteEx(shown, origin.x + e.position.x, origin.y + e.position.y, 0.0f, 1.0f, 0.0f, &colour);
    }
    if (carriedBrush && !carriedBrush->sprites.empty()) {
        const qelVector at = origin + carriedBrush->position;
        // Picture 0 is the brush itself; the paint picture goes over it at the same place.
        DrawSpriteEx(carriedBrush->sprites[0], at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
        if (ColourOf(*carriedBrush) > 0)
            if (qelSprite* paint = Picture(*carriedBrush, ColourOf(*carriedBrush)))
                DrawSpriteEx(paint, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
    }
}

// The run trace's line: each element's colour, and whether a brush is in hand.
void CGamePaint::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(ColourOf(e));
    }
    sink.Progress("paint", text + (carriedBrush ? " carried" : "") + progress_text::Hint());
}
