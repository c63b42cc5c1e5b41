// Rotation around a pivot: the group round a clicked pivot, their next places, the glide and the test.
#include "minigames/pivot_rotation.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"

#include <cmath>

namespace {

// Input waits this long after the board is loaded (seconds of frame time).
constexpr float kStartGuard = 0.7f;
// Pieces closer than this to a pivot turn round it.
constexpr float kReach = 60.0f;

} // namespace

// The hint button is not part of the game, so its state is put back to 0 here.
CGameRotationAround::~CGameRotationAround() {
    SetHintButtonState(0);
}

std::string CGameRotationAround::SerializeState() {
    if (turnMode != Turning)
        return SerializeElementPositions();
    // SerializeElementPositions takes no list of targets, so the turning pieces stand on their
    // targets during the call and are put back afterwards. Without the way back the glide would
    // jump to its end.
    std::vector<qelVector> places;
    for (TTemplateElement* piece : group) {
        places.push_back(piece->position);
        piece->position = piece->homePosition;
    }
    std::string text = SerializeElementPositions();
    for (size_t k = 0; k < group.size(); ++k)
        group[k]->position = places[k];
    return text;
}

bool CGameRotationAround::DeserializeState(const std::string& text) {
    return DeserializeElementPositions(text, true, "rotation around a pivot");
}

bool CGameRotationAround::AssignTargets(const qelVector& centre,
                                        const std::vector<TTemplateElement*>& pieces) {
    // With exactly four pieces, four filled corners mean one piece in each. Two pieces in one
    // quarter, or one level with the centre on either axis, leave a corner null.
    if (pieces.size() != 4)
        return false;
    TTemplateElement* topLeft = nullptr;
    TTemplateElement* topRight = nullptr;
    TTemplateElement* bottomRight = nullptr;
    TTemplateElement* bottomLeft = nullptr;
    for (TTemplateElement* p : pieces) {
        const qelVector& at = p->position;
        if (at.x < centre.x && at.y < centre.y)
            topLeft = p;
        else if (at.x > centre.x && at.y < centre.y)
            topRight = p;
        else if (at.x > centre.x && at.y > centre.y)
            bottomRight = p;
        else if (at.x < centre.x && at.y > centre.y)
            bottomLeft = p;
    }
    if (!topLeft || !topRight || !bottomRight || !bottomLeft)
        return false;
    // Targets are read from position and written to homePosition, so no assignment spoils a later
    // one. With the flag set and the centre at (100,100), the piece at (80,80) heads for (120,80),
    // clockwise on the screen; otherwise it heads for (80,120).
    if (words.type_no_demo) {
        topLeft->homePosition = topRight->position;
        topRight->homePosition = bottomRight->position;
        bottomRight->homePosition = bottomLeft->position;
        bottomLeft->homePosition = topLeft->position;
    } else {
        topLeft->homePosition = bottomLeft->position;
        bottomLeft->homePosition = bottomRight->position;
        bottomRight->homePosition = topRight->position;
        topRight->homePosition = topLeft->position;
    }
    return true;
}

bool CGameRotationAround::AllPlaced() const {
    // The comparison has no tolerance, so a glide has to end precisely on homePosition for a piece
    // to count.
    for (const TTemplateElement& e : elements)
        if (e.mutex == kCounted && (e.position.x != e.need_position.x || e.position.y != e.need_position.y))
            return false;
    return true;
}

void CGameRotationAround::Update(float dt) {
    const bool pastGuard = PastStartGuard(dt, kStartGuard);
    if (IsAnyDialogOpen()) {
        ShowHintForSolved();
        return;
    }
    if (!pastGuard)
        return;
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
    ApplyElementCursor(under);
    if (turnMode == Idle && input.pressed && under && under->mutex == kPivot) {
        group.clear();
        for (TTemplateElement& e : elements) {
            const qelVector d = e.position - under->position;
            // Kinds up to 9, pivots among them, stay out of the group. A piece 40 right and 40
            // down is about 56.6 away and joins; one at 45 and 45 is about 63.6 away and does not.
            if (&e != under && e.mutex > 9 && std::hypot(d.x, d.y) < kReach)
                group.push_back(&e);
        }
        if (AssignTargets(under->position, group))
            turnMode = Turning;
    }
    // A separate test, not an else, so a turn begins to glide in the frame of its click.
    if (turnMode == Turning) {
        // The step is a percentage of 333: a step of 50 gives 166.5, and 0 means the full speed.
        const float speed = (words.step != 0.0f ? words.step / 100.0f : 1.0f) * 333.0f;
        bool moving = false;
        for (TTemplateElement* piece : group)
            if (StepPointTowards(piece->position, piece->homePosition, speed, dt))
                moving = true;
        // The board is tested once the whole group has arrived, not while some pieces still glide.
        if (!moving)
            turnMode = AllPlaced() ? Solved : Idle;
    }
    if (turnMode == Solved)
        solved = true;
    ShowHintForSolved();
}

void CGameRotationAround::Render() {
    for (TTemplateElement& e : elements)
        DrawElement(e, 0.0f, 1.0f);
}
