// CStrangePuzzleGame: dragging, turning and snapping pieces, the idle flash, and the saved positions.
#include "minigames/strange_puzzle_game.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "games/trace_sink.h"
#include "gui/hint_button.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/shared_values.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"

#include <cmath>
#include <set>
#include <string>

// Runs a board of scattered pieces that are picked up, carried, turned and dropped near their
// places. Update starts a drag in one frame, moves the piece in later ones and ends it with a drop
// or a turn, with dragState and draggedElement carrying the drag between frames. Render draws the
// carried piece itself, after the template's drawing, which is told to leave it out. BlinkStep
// flashes displaced pieces when the description asks for it. A save holds the pieces' places in
// element order, and loading rebuilds the element list in that order. The destructor sets the hint
// button's state back to 0.
CStrangePuzzleGame::~CStrangePuzzleGame() {
    SetHintButtonState(0);
}

// The limit counts as placed: with a min_length of 10, a distance of exactly 10 is enough.
// BlinkStep uses the opposite test, so a placed piece never flashes.
bool CStrangePuzzleGame::IsPlaced(const TTemplateElement& element) {
    return DistanceFromPlace(element) <= element.min_length;
}

bool CStrangePuzzleGame::CheckSolved() {
    // A piece merely carried across its place must not finish the game.
    if (dragState != 0)
        return false;
    for (const TTemplateElement& element : elements)
        if (!IsPlaced(element))
            return false;
    return true;
}

bool CStrangePuzzleGame::OnElementReleased(int index) {
    const TTemplateElement* element = ElementAt(index);
    return element && IsPlaced(*element);
}

TTemplateElement* CStrangePuzzleGame::DraggableElementAtPoint(float x, float y) {
    const qelVector origin = BoardOrigin();
    // Later elements lie on top, so the search runs backwards.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        TTemplateElement& e = *it;
        if (e.mutex != 0)
            continue;
        // Instead of turning the picture, the point is turned the opposite way about the piece's
        // position. At an angle of 1.57, a point 10 to the right of the piece is tested as one
        // about 10 above it.
        const float c = std::cos(e.current_angle), s = std::sin(e.current_angle);
        const float dx = x - origin.x - e.position.x, dy = y - origin.y - e.position.y;
        const qelVector turned(c * dx + s * dy + e.position.x + origin.x,
                               c * dy - s * dx + e.position.y + origin.y);
        if (!ElementAtPoint(turned, &e))
            continue;
        // Exact equality works because DropDragged copies need_position when it snaps. Such a
        // piece is passed over and the search goes on to the ones beneath it.
        const bool upright =
            e.current_angle == 0.0f && e.position.x == e.need_position.x && e.position.y == e.need_position.y;
        if (!upright)
            return &e;
    }
    return nullptr;
}

void CStrangePuzzleGame::BlinkStep(float dt) {
    // Effects that started outside a countdown, the last flash among them, must end before a new
    // countdown begins.
    if (!runningEffects.empty() && !blinking)
        return;
    if (runningEffects.empty() && !blinking) {
        blinking = true;
        blinkTimer = 0.0f;
    }
    // The countdown stands still while a piece is dragged.
    if (dragState != 0)
        return;
    blinkTimer += dt;
    if (blinkTimer < blinkInterval)
        return;
    std::vector<TTemplateElement*> candidates;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (!it->sprites.empty() && DistanceFromPlace(*it) > it->min_length)
            candidates.push_back(&*it);
    // The timer stays run out, so the search is repeated each frame until a piece is displaced.
    if (candidates.empty())
        return;
    const int k = EngineRef()->Random_NextInt(0, static_cast<int>(candidates.size()) - 1);
    TTemplateElement& chosen = *candidates[static_cast<size_t>(k)];
    // The ordinary effect is the fallback when no highlight effect could be started.
    if (!StartElementHighlightEffect(BoardOrigin() + chosen.position, chosen))
        StartElementEffect(BoardOrigin() + chosen.position, chosen);
    blinkTimer = 0.0f;
    // Ends the countdown, so the next interval is counted from the end of this flash, not from its
    // start.
    blinking = false;
}

// Needs draggedElement to be set; the caller clears the drag afterwards, so OnPieceDropped still
// finds it. That hook runs whether or not the piece snapped.
void CStrangePuzzleGame::DropDragged() {
    TTemplateElement& e = *draggedElement;
    bool snapped = false;
    // The piece's picture overlaps its finished picture on its place within a tolerance of 20 units on
    // each axis, and it stands upright: it snaps.
    if (!e.sprites.empty() && !e.sprites_finished.empty() && e.sprites.front() &&
        e.sprites_finished.front()) {
        // Offsets of 20 and 15 snap; 21 on either axis does not.
        const bool near = std::fabs(e.position.x - e.need_position.x) <= kSnapTolerance &&
                          std::fabs(e.position.y - e.need_position.y) <= kSnapTolerance;
        // Cutting to hundredths lets through the tiny remainder that four turns of 1.57 less 6.28
        // can leave; a quarter turn gives 157 and fails.
        if (near && static_cast<int>(e.current_angle * 100.0f) == 0) {
            e.position = e.need_position;
            StartElementEffect(BoardOrigin() + e.position, e);
            PlayMiniGameSound(e.user_sound1);
            snapped = true;
        }
    }
    if (!snapped)
        PlayMiniGameSound(e.user_sound2);
    e.glow = false;
    OnPieceDropped();
}

void CStrangePuzzleGame::Update(float dt) {
    // An open dialog also holds back FinishUpdate, so the hint's time does not run down meanwhile.
    if (IsAnyDialogOpen()) {
        SetHintButtonState(solved ? 0 : 4);
        return;
    }
    if (words.blink_mg_objects_particle)
        BlinkStep(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    ApplyElementCursor(DraggableElementAtPoint(input.mouse.x, input.mouse.y));
    if (dragState == 0) {
        // Done only between drags, so a carried piece does not take its finished look while
        // passing over its place. A piece that is not held must be fully opaque first.
        for (TTemplateElement& e : elements)
            if (IsPlaced(e) && e.press_state != kPressFinished &&
                (e.press_state == kPressHeld || e.alpha >= 255.0f))
                ChangePressState(e, kPressFinished);
        if (input.pressed) {
            // A forced piece goes before whatever lies under the pointer.
            TTemplateElement* candidate =
                forcedElement ? forcedElement : DraggableElementAtPoint(input.mouse.x, input.mouse.y);
            if (candidate) {
                // Repeats the test of DraggableElementAtPoint because a forced piece has not gone
                // through it. Forgetting the forced piece lets the next press choose normally.
                if (candidate->current_angle == 0.0f && candidate->position.x == candidate->need_position.x &&
                    candidate->position.y == candidate->need_position.y) {
                    draggedElement = nullptr;
                    forcedElement = nullptr;
                } else {
                    draggedElement = candidate;
                    dragState = 1;
                    lastMouse = input.mouse;
                    dragStart = candidate->position;
                    // False when the press and its release arrive in the same update.
                    heldSincePick = !input.released;
                }
            }
        }
    } else if (draggedElement) {
        g_CursorSet.SelectCursor(0);
        TTemplateElement& e = *draggedElement;
        // With type_no_demo the piece moves only while the button is held; otherwise it follows
        // the pointer between clicks too.
        const bool follow = !words.type_no_demo || input.held;
        if (follow) {
            // Adding the motion, rather than setting the position, keeps the gripped point under
            // the pointer.
            e.position = e.position + (input.mouse - lastMouse);
            lastMouse = input.mouse;
        }
        // Without words a release ends the drag. With words and no type_no_demo, the next press
        // does, or the release after a real drag. With both, only the next press ends it.
        const bool r = input.released, p = input.pressed, w = !words.words.empty(), t = words.type_no_demo;
        // Where a piece is carried between clicks, one dragged there with the button held is dropped where
        // the button goes up, as a player dragging it expects: left on the pointer, it would land on
        // whatever the next click picks.
        const bool dragged = heldSincePick && (std::fabs(e.position.x - dragStart.x) > kDragSlack ||
                                               std::fabs(e.position.y - dragStart.y) > kDragSlack);
        // Cleared after "dragged" is worked out, so the release that ends the first hold still
        // counts and later ones do not.
        if (r)
            heldSincePick = false;
        bool ended = false;
        if (r && w && !t && dragged) {
            DropDragged();
            ended = true;
        } else if ((r && !w) || (p && w && t)) {
            // With type_no_demo, a piece that has not moved at all was clicked, not dragged, and
            // is turned instead of dropped.
            if (t && e.position.x == dragStart.x && e.position.y == dragStart.y) {
                // The angle runs 0, 1.57, 3.14, 4.71 and back to about 0; the limit of 6.27 lies
                // just under 6.28 to allow for rounding.
                e.current_angle += 1.57f;
                if (e.current_angle >= 6.27f)
                    e.current_angle -= 6.28f;
                PlayMiniGameSound(e.user_sound_rotate);
                dragStart = qelVector();
            } else {
                DropDragged();
            }
            ended = true;
        } else if (p && !t) {
            DropDragged();
            ended = true;
        }
        if (ended) {
            // Cleared only now, since DropDragged works on draggedElement.
            dragState = 0;
            draggedElement = nullptr;
            forcedElement = nullptr;
        }
    } else {
        // A drag whose piece was taken away, as DeserializeState does, falls back to idle here.
        dragState = 0;
    }
    FinishUpdate(dt);
}

void CStrangePuzzleGame::FinishUpdate(float dt) {
    hintTime -= dt;
    if (hintTime < 0.0f)
        for (int emitter : hintEmitters)
            if (emitter != -1)
                g_particleManager.StopEmitter(emitter, false);
    // Runs before the button is set, so the button follows the solved flag as this update leaves
    // it.
    CTemplateMiniGame::Update(dt);
    SetHintButtonState(solved ? 0 : 4);
}

void CStrangePuzzleGame::Render() {
    CFieldMiniGame::Render();
    CTemplateMiniGame::Render();
    const int alpha = MiniWindowAlpha();
    // The emitters are moved to their points before they are drawn.
    for (int i = 0; i < 2; ++i)
        if (hintEmitters[i] != -1)
            g_particleManager.SetEmitterPosition(hintEmitters[i], hintPoints[i], true);
    RenderHintEmitters(&alpha);
    if (!draggedElement)
        return;
    TTemplateElement& e = *draggedElement;
    // current_state picks the pressed picture; if there is none for that state, nothing is drawn
    // for the carried piece.
    const size_t state = static_cast<size_t>(e.current_state);
    qelSprite* picture = state < e.sprites_press.size() ? e.sprites_press[state] : nullptr;
    if (!picture)
        return;
    const uint32_t colour = MiniWindowColour(alpha);
    const qelVector at = BoardOrigin() + e.position;
    // The same picture, a tenth larger and with blend 0, goes underneath and shows as a rim. The
    // blend is put back because the sprite is drawn again right after.
    if (e.glow) {
        const int blend = picture->quad.blend;
        picture->quad.blend = 0;
        DrawSpriteEx(picture, at.x, at.y, e.current_angle, 1.1f, 0.0f, &colour);
        picture->quad.blend = blend;
    }
    DrawSpriteEx(picture, at.x, at.y, e.current_angle, 1.0f, 0.0f, &colour);
}

std::string CStrangePuzzleGame::SerializeState() {
    std::vector<TIntAndQelVector> record;
    for (const TTemplateElement& element : elements)
        record.push_back({element.index, element.position});
    return SerializeRecord(record);
}

// Builds a complete new list and replaces the elements only at the end, so a refused save leaves
// the board as it was.
bool CStrangePuzzleGame::DeserializeState(const std::string& text) {
    std::vector<TIntAndQelVector> record;
    if (!DeserializeRecord(text, record, "a drag-to-place puzzle"))
        return false;
    // Equal counts, no piece named twice and no unknown piece together ensure that each element is
    // restored exactly once.
    if (record.size() != elements.size()) {
        MiniGameLog(
            "A drag-to-place save holds another number of pieces than its description; it is not loaded");
        return false;
    }
    std::vector<TTemplateElement> rebuilt;
    std::set<int> named;
    for (const TIntAndQelVector& entry : record) {
        // Each piece once: a piece named twice would push another piece off the board.
        if (!named.insert(entry.value).second) {
            MiniGameLog("A drag-to-place save of \"" + descFile + "\" names the piece " +
                        std::to_string(entry.value) + " twice; it is not loaded");
            return false;
        }
        TTemplateElement* source = nullptr;
        for (TTemplateElement& element : elements)
            if (element.index == entry.value)
                source = &element;
        if (!source) {
            MiniGameLog("A drag-to-place save names a piece its description does not have; it is not loaded");
            return false;
        }
        // Copied, not moved, because a later entry may still refuse the save. Fields the save does
        // not hold keep their present values.
        TTemplateElement copy = *source;
        copy.position = entry.coord;
        copy.homePosition = entry.coord;
        // Upright on its exact place, the piece can no longer be picked up.
        if (copy.position.x == copy.need_position.x && copy.position.y == copy.need_position.y)
            copy.current_angle = 0.0f;
        rebuilt.push_back(std::move(copy));
    }
    // Both point into the list that is about to be replaced and would be left dangling.
    draggedElement = nullptr;
    forcedElement = nullptr;
    elements = std::move(rebuilt);
    return true;
}

// The run trace's line: each element's number and place.
void CStrangePuzzleGame::DescribeProgress(ITraceSink& sink) const {
    // Coordinates lose their fractions: piece 3 at (120.7, 45.2) is written as "3@120,45", with a
    // space between pieces.
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(e.index);
        text += '@';
        text += std::to_string(static_cast<int>(e.position.x));
        text += ',';
        text += std::to_string(static_cast<int>(e.position.y));
    }
    sink.Progress("drag", text);
}
