// The sliding collector: pieces dragged along their rails to their targets.
#include "minigames/collector_puzzle.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"

#include <cmath>

namespace {
// Drags pieces along straight rails and snaps them onto their targets. On each mouse move Update
// projects the grabbed point onto the rail's line, then keeps the result only if IsOnRail accepts
// it. Letting go decides between snapping and staying, and only then is the whole board tested.
// Rails, positions and targets are in board coordinates, while the mouse and grabOffset are taken
// on the screen.
float Distance(const qelVector& a, const qelVector& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

CCollectorPuzzle::~CCollectorPuzzle() {
    SetHintButtonState(0);
}

bool CCollectorPuzzle::IsOnRail(const TTemplateElement* element) {
    if (!element)
        return false;
    const qelVector& a = element->particle_fx_delta;
    const qelVector& b = element->particle_fx_highlight_delta;
    // The detour over the point is as long as the rail when the point lies on it and grows off it.
    // On a rail of 100, a point 0.4 past the end gives 0.8 and passes; one 1 past gives 2 and
    // fails.
    return Distance(a, element->position) + Distance(element->position, b) - Distance(a, b) < 1.0f;
}

bool CCollectorPuzzle::IsAtTarget(const TTemplateElement& element) {
    // Exact comparison works because a snap copies need_position itself.
    return element.position == element.need_position;
}

qelVector CCollectorPuzzle::ProjectOnRail(const TTemplateElement& element, const qelVector& p) {
    const qelVector& a = element.particle_fx_delta;
    const qelVector& b = element.particle_fx_highlight_delta;
    const float length = Distance(a, b);
    if (length <= 0.0f)
        return a;
    const qelVector u((b.x - a.x) / length, (b.y - a.y) / length);
    // The distance along the rail is not clamped to its ends. With a rail from (0, 0) to (100, 0),
    // p (130, 40) gives (130, 0), which the caller must turn down through IsOnRail.
    const float along = u.x * (p.x - a.x) + u.y * (p.y - a.y);
    return qelVector(a.x + u.x * along, a.y + u.y * along);
}

bool CCollectorPuzzle::AllPiecesPlaced() const {
    for (const TTemplateElement& e : elements)
        if (e.mutex != 0 && !IsAtTarget(e))
            return false;
    return true;
}

void CCollectorPuzzle::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        if (!PastStartGuard(dt, 0.7f))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        TTemplateElement* piece = KindElementAtPoint(input.mouse);
        ApplyElementCursor(piece);
        if (dragState == 0) {
            if (input.pressed && piece) {
                dragged = piece;
                dragState = 5;
                // Remembers where the piece was grabbed so that its centre does not jump to the
                // mouse.
                grabOffset = input.mouse - (piece->position + BoardOrigin());
                ShowElementState(piece, 2);
            }
        } else if (dragState == 5 && dragged) {
            if (!input.held) {
                // The element's min_length serves as its snapping distance.
                if (Distance(dragged->position, dragged->need_position) <= dragged->min_length) {
                    dragged->position = dragged->need_position;
                    ShowElementState(dragged, 3);
                } else {
                    ShowElementState(dragged, 1);
                }
                dragged = nullptr;
                dragState = 0;
                solved = AllPiecesPlaced();
                grabOffset = qelVector();
            } else if (input.mouse != previousMouse) {
                // The rail is in board coordinates: the grabbed point is taken there too.
                const qelVector moved = ProjectOnRail(*dragged, input.mouse - grabOffset - BoardOrigin());
                // A move past the rail's end is undone whole: the piece stays at its last accepted
                // position.
                const qelVector kept = dragged->position;
                dragged->position = moved;
                if (!IsOnRail(dragged))
                    dragged->position = kept;
            }
        }
        previousMouse = input.mouse;
    }
    ShowHintForSolved();
}

void CCollectorPuzzle::Render() {
    CFieldMiniGame::Render();
    for (TTemplateElement& e : elements)
        if (e.visible)
            DrawElement(e, 0.0f, 1.0f);
}

bool CCollectorPuzzle::DeserializeState(const std::string& text) {
    if (!DeserializeElementPositions(text, false, "a collector puzzle"))
        return false;
    // The placed look follows from the restored position, the same state 3 a snap gives.
    for (TTemplateElement& e : elements)
        if (IsAtTarget(e))
            SetElementState(e, 3);
    return true;
}
