// The sliding shields: pieces dragged or driven by their buttons within the window's limits, snapped on
// release, and the exact solved test.
#include "minigames/sliding_shields.h"

#include "engine/qel_sprite.h"
#include "gui/hint_button.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"

#include <cmath>

namespace {

// A button drives its piece this far in every update it is held.
constexpr float kButtonStep = 2.0f;

// Exact comparison works because a snapped piece is given need_position itself, not a value
// computed near it.
bool SamePlace(const qelVector& a, const qelVector& b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

CShield::~CShield() {
    SetHintButtonState(0);
}

bool CShield::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    // Emitters are made here for pieces only, and an id other than -1 is kept, so none is created
    // twice for the same element.
    for (TTemplateElement& e : elements)
        if (IsPiece(e) && e.particle_fx_id == -1 && !e.particle_fx.empty())
            e.particle_fx_id = g_particleManager.CreateEmitter(e.particle_fx.c_str());
    grabRect = qelRect();
    // The first point holds the two x limits and the second the two y limits, so points (200, 500)
    // and (100, 300) span x 200 to 500 and y 100 to 300 before the origin is added. With fewer
    // than two points the rectangle stays empty and no piece can be grabbed.
    if (words.points.size() >= 2) {
        const qelVector origin = BoardOrigin();
        grabRect = qelRect(words.points[0].x + origin.x, words.points[1].x + origin.y,
                           words.points[0].y + origin.x, words.points[1].y + origin.y);
    }
    pressMode = 0;
    hoveredButton = grabbedPiece = nullptr;
    return loaded;
}

bool CShield::DeserializeState(const std::string& text) {
    if (!DeserializeElementPositions(text, true, "sliding shields"))
        return false;
    // Gives pieces that were saved in place the same look a snap on release gives them.
    for (TTemplateElement& e : elements)
        if (SamePlace(e.position, e.need_position))
            SetElementState(e, LookPressed);
    return true;
}

TTemplateElement* CShield::FindPiece(int number) {
    for (TTemplateElement& e : elements)
        if (e.mutex == number)
            return &e;
    return nullptr;
}

// Searches from the end of the list, so where elements overlap the later one wins. Elements that
// are neither piece nor button are passed over.
TTemplateElement* CShield::ShieldAt(const qelVector& point) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if ((IsPiece(*it) || IsButton(*it)) && ElementAtPoint(point, &*it))
            return &*it;
    return nullptr;
}

bool CShield::InsideWindow(const qelVector& point) const {
    return !grabRect.clean && grabRect.TestPoint(point.x, point.y);
}

// A piece numbered n is driven by the buttons 100n + 100 (left) and 100n + 101 (right); piece 2
// has 300 and 301. Each is disabled when the piece stands at that button's end. The exact
// comparisons hold because Update clamps the piece to these same expressions.
void CShield::UpdateButtons(TTemplateElement& piece) {
    const qelSprite* sprite = ShownSprite(piece);
    if (!sprite || words.points.empty())
        return;
    const float width = sprite->width;
    const qelVector limits = words.points.front();
    for (TTemplateElement& e : elements) {
        if (e.mutex == 100 * piece.mutex + 100)
            SetElementState(e, piece.position.x == limits.y - width ? LookDisabled : LookNormal);
        else if (e.mutex == 100 * piece.mutex + 101)
            SetElementState(e, piece.position.x == limits.x ? LookDisabled : LookNormal);
    }
}

bool CShield::AllPiecesPlaced() const {
    for (const TTemplateElement& e : elements)
        if (IsPiece(e) && !SamePlace(e.position, e.need_position))
            return false;
    return true;
}

// Undoes the button numbering by integer division: 300 and 301 both give piece 2. A grabbed piece
// takes precedence over a hovered button.
TTemplateElement* CShield::DrivenPiece() {
    TTemplateElement* piece = hoveredButton ? FindPiece((hoveredButton->mutex - 100) / 100) : nullptr;
    return grabbedPiece ? grabbedPiece : piece;
}

// Works as a small press cycle: pressMode goes to 1 when a press lands on an enabled element, the
// driven piece moves while the button is held, and the release snaps it, tests the board and
// returns to 0. hoveredButton follows the mouse throughout, while grabbedPiece stays fixed until
// the release, so a drag goes on even when the mouse leaves the piece.
void CShield::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        const TMiniGameInput input = ReadMiniGameInput();
        const qelVector mouse = input.mouse;
        const float dx = mouse.x - lastMouse.x;
        TTemplateElement* e = ShieldAt(mouse);
        bool overButton = false;
        if (e) {
            // A piece showing outside the window cannot be grabbed there, so it gets no cursor
            // either.
            if (e->mutex <= 0 || e->mutex >= 100 || InsideWindow(mouse))
                ApplyElementCursor(e);
            if (IsButton(*e) && e->shownState != LookDisabled) {
                hoveredButton = e;
                SetElementState(*e, LookHovered);
                overButton = true;
            }
        }
        if (!overButton) {
            // A disabled button keeps its look; resetting it to normal would make it appear usable
            // at the end of its travel.
            if (hoveredButton && hoveredButton->shownState != LookDisabled)
                SetElementState(*hoveredButton, LookNormal);
            hoveredButton = nullptr;
        }
        if (pressMode == 0 && input.held && e && e->shownState != LookDisabled) {
            if (IsPiece(*e) && InsideWindow(mouse)) {
                grabbedPiece = e;
                SetElementState(*e, LookHovered);
            }
            PlayMiniGameSound(e->user_sound1);
            pressMode = 1;
        }
        if (pressMode == 1 && input.held) {
            TTemplateElement* piece = DrivenPiece();
            const qelSprite* sprite = piece ? ShownSprite(*piece) : nullptr;
            if (piece && sprite && !words.points.empty()) {
                const qelVector limits = words.points.front();
                const float width = sprite->width;
                const float left = piece->position.x - sprite->hotX;
                float step = kButtonStep;
                // The button's last two digits are its direction: 0 moves left, 1 moves right.
                // Without a button, -1 means no move unless the drag below sets one.
                int direction = hoveredButton ? hoveredButton->mutex % 100 : -1;
                if (grabbedPiece && dx > 0.0f) {
                    step = dx;
                    direction = 1;
                } else if (grabbedPiece && dx < 0.0f) {
                    step = -dx;
                    direction = 0;
                }
                // The piece has to keep covering the window, so its left edge may not pass
                // limits.x going right, nor its right edge limits.y going left. With limits (200,
                // 500), a width of 400 and a hot spot at 0, position.x runs from 100 to 200. A
                // step that would overshoot lands on the limit.
                if (direction == 1) {
                    if (limits.x >= left + step) {
                        piece->position.x += step;
                        PlayMiniGameSound(piece->user_sound2);
                    } else {
                        piece->position.x = limits.x;
                    }
                } else if (direction == 0) {
                    if (limits.y <= left + width - step) {
                        piece->position.x -= step;
                        PlayMiniGameSound(piece->user_sound2);
                    } else {
                        piece->position.x = limits.y - width;
                    }
                }
                // Runs before the pressed look is set, because it resets the piece's buttons to
                // normal or disabled; a button that has just reached its end then stays disabled.
                UpdateButtons(*piece);
                if (hoveredButton && hoveredButton->shownState != LookDisabled)
                    SetElementState(*hoveredButton, LookPressed);
            }
        }
        if (pressMode == 1 && input.released) {
            if (TTemplateElement* piece = DrivenPiece()) {
                const qelVector off = piece->position - piece->need_position;
                // The distance must be strictly below min_length: with 10, a piece 9 away snaps
                // and one exactly 10 away does not.
                if (piece->min_length > std::hypot(off.x, off.y)) {
                    piece->position = piece->need_position;
                    if (piece->particle_fx_id != -1) {
                        g_particleManager.SetEmitterPosition(piece->particle_fx_id,
                                                             BoardOrigin() + piece->particle_fx_delta, true);
                        g_particleManager.StartEmitter(piece->particle_fx_id);
                    }
                    SetElementState(*piece, LookPressed);
                } else {
                    SetElementState(*piece, LookNormal);
                }
            }
            pressMode = 0;
            // Tested after the snap, which is what makes the exact position comparison succeed.
            solved = AllPiecesPlaced();
            // Cleared after DrivenPiece has been used, so the next press starts without a leftover
            // piece.
            hoveredButton = grabbedPiece = nullptr;
        }
        lastMouse = mouse;
        for (TTemplateElement& element : elements)
            if (element.particle_fx_id != -1)
                g_particleManager.UpdateEmitter(dt, element.particle_fx_id);
    }
    ShowHintForSolved();
}

// Effects are drawn after all elements and so lie over them, faded with the window's alpha.
void CShield::Render() {
    RenderTurnedElements();
    const int alpha = MiniWindowAlpha();
    for (TTemplateElement& e : elements)
        if (e.particle_fx_id != -1)
            g_particleManager.RenderEmitter(e.particle_fx_id, &alpha, false);
}
