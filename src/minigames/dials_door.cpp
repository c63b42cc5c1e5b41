// The dials door: dials turned by dragging round their centres, or swapped by two clicks.
#include "minigames/dials_door.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"

#include <cmath>

namespace {
// Turns dials with the mouse or swaps the angles of two of them. State 1 follows a held dial, and
// its release sorts a turn from a click; the second click in a row leads to state 7, which moves
// both dials to their exchanged angles. Dial angles are kept in radians, while the description's
// starting and wanted angles are in degrees. The door is tested after a release or a finished
// swap, not during the movement.
constexpr float kPi = 3.1415927f;
constexpr float kDialFullTurn = 6.2831855f;

qelVector TurnedDial(const qelVector& v, float a) {
    return qelVector(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a));
}

float DirectionOf(const qelVector& v) {
    float a = std::atan2(v.y, v.x);
    if (a < 0.0f)
        a += kDialFullTurn;
    return a;
}
} // namespace

void NormalizeDialAngle(float& angle) {
    // Whole turns are dropped first, then the rest is cut to hundredths towards zero, and a
    // negative rest is lifted last. So 7.0 becomes 0.71, and -1.0 becomes about 5.28.
    const int k = static_cast<int>(angle / kDialFullTurn);
    angle = angle - 2.0f * static_cast<float>(k) * kPi;
    angle = static_cast<float>(static_cast<int>(angle * 100.0f)) / 100.0f;
    if (angle < 0.0f)
        angle += kDialFullTurn;
}

bool IsDialRight(float angle, int wanted, float lo, float hi) {
    // Cut to whole degrees, as the limits are. For wanted 0 with lo -10 and hi 10, an angle of 355
    // turns the limits into 350 and 370 and passes, while 5 is tested against -10 and 10 as they
    // stand.
    const int deg = static_cast<int>(angle * 180.0f / kPi);
    int low = static_cast<int>(static_cast<float>(wanted) + lo);
    int high = static_cast<int>(static_cast<float>(wanted) + hi);
    if (deg >= 271 && deg <= 359) {
        if (low < 0)
            low += 360;
        if (high >= 0 && high <= 89)
            high += 360;
    }
    return low <= deg && deg <= high;
}

CDoorAdel::~CDoorAdel() {
    SetHintButtonState(0);
}

bool CDoorAdel::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    dragged = firstCandidate = secondCandidate = nullptr;
    state = 0;
    for (TTemplateElement& e : elements)
        if (e.mutex == 0)
            e.current_angle = static_cast<float>(e.first_angle) * kPi / 180.0f;
    return loaded;
}

TTemplateElement* CDoorAdel::DialAtPoint(const qelVector& point) {
    const qelVector origin = BoardOrigin();
    // Goes backwards so that the later of two overlapping dials is taken.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        TTemplateElement& e = *it;
        if (e.mutex != 0)
            continue;
        // Turns the point back round the dial's centre so that the unturned picture can be tested.
        // On a dial turned a quarter, a point 10 to the right of the centre is tested at (0, -10).
        const qelVector local =
            TurnedDial(point - origin - e.position, -e.current_angle) + e.position + origin;
        if (ElementAtPoint(local, &e))
            return &e;
    }
    return nullptr;
}

bool CDoorAdel::AllDialsRight() const {
    if (words.points.empty())
        return false;
    // One tolerance for all dials: x is added to the wanted angle for the lower limit, y for the
    // upper.
    const qelVector range = words.points.front();
    for (const TTemplateElement& e : elements)
        if (e.mutex == 0 && !IsDialRight(e.current_angle, e.angles, range.x, range.y))
            return false;
    return true;
}

void CDoorAdel::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        const TMiniGameInput input = ReadMiniGameInput();
        mouse = input.mouse;
        ApplyElementCursor(DialAtPoint(mouse));
        const qelVector origin = BoardOrigin();
        if (state == 0 && input.held) {
            dragged = DialAtPoint(mouse);
            if (dragged) {
                state = 1;
                grab = mouse - dragged->position - origin;
                angleAtGrab = dragged->current_angle;
            }
        } else if (state == 1 && dragged) {
            const qelVector c = dragged->position;
            if (mouse != previousMouse) {
                float a1 = DirectionOf(mouse - origin - c);
                float a0 = DirectionOf(previousMouse - origin - c);
                // Crossing the zero direction would read as nearly a full turn. From 0.1 to 6.2,
                // a0 becomes about 6.38 and the step is 0.18 backwards instead of 6.1 forwards.
                if (a0 < 1.5707964f && a1 > 4.712389f)
                    a0 += kDialFullTurn;
                if (a1 < 1.5707964f && a0 > 4.712389f)
                    a1 += kDialFullTurn;
                lastStep = std::fabs(a1 - a0);
                if (a0 < a1) {
                    dragged->current_angle += lastStep;
                    // The grabbed point turns with the dial and keeps its distance from the
                    // centre.
                    grab = TurnedDial(grab, lastStep);
                } else if (a0 > a1) {
                    dragged->current_angle -= lastStep;
                    grab = TurnedDial(grab, -lastStep);
                }
                const qelVector held = grab + origin + c;
                // The corrected point replaces mouse and so ends up in previousMouse; otherwise
                // the correction would count as a movement in the next update.
                mouse = qelVector(static_cast<float>(static_cast<int>(held.x)),
                                  static_cast<float>(static_cast<int>(held.y)));
                MoveMiniGameMouse(mouse);
            }
            if (input.released) {
                bool swapping = false;
                // An unchanged angle means a click. The test must come before the angle is
                // normalized, as the rounding alone could look like a turn.
                if (dragged->current_angle != angleAtGrab) {
                    firstCandidate = secondCandidate = nullptr;
                } else if (!firstCandidate) {
                    firstCandidate = dragged;
                } else if (!secondCandidate) {
                    secondCandidate = dragged;
                    // Both targets are fixed before either dial moves. The same dial clicked twice
                    // also gets here, and state 7 then drops the swap.
                    firstCandidate->targetAngle = secondCandidate->current_angle;
                    secondCandidate->targetAngle = firstCandidate->current_angle;
                    grab = qelVector();
                    dragged = nullptr;
                    state = 7;
                    swapping = true;
                }
                if (!swapping) {
                    // Keeps repeated turning from building up beyond one turn, which IsDialRight
                    // does not reduce.
                    NormalizeDialAngle(dragged->current_angle);
                    state = 0;
                    solved = AllDialsRight();
                    grab = qelVector();
                    dragged = nullptr;
                }
            }
        } else if (state == 7) {
            const float speed = words.coeff_swap != 0.0f ? words.coeff_swap : 3.0f;
            if (firstCandidate == secondCandidate || !firstCandidate || !secondCandidate) {
                firstCandidate = secondCandidate = nullptr;
                state = 0;
            } else {
                // Both steps are made before the results are combined; inside one && the second
                // dial could wait for the first.
                const bool firstMoving =
                    StepValueTowards(firstCandidate->current_angle, firstCandidate->targetAngle, speed, dt);
                const bool secondMoving =
                    StepValueTowards(secondCandidate->current_angle, secondCandidate->targetAngle, speed, dt);
                if (!firstMoving && !secondMoving) {
                    firstCandidate->current_angle = firstCandidate->targetAngle;
                    secondCandidate->current_angle = secondCandidate->targetAngle;
                    state = 0;
                    firstCandidate = secondCandidate = nullptr;
                    solved = AllDialsRight();
                }
            }
        }
        previousMouse = mouse;
    }
    ShowHintForSolved();
}
