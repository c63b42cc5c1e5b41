// The bas-relief: kinds of pieces turning together by eighth turns.
#include "minigames/bas_relief.h"

#include "minigame_core/mini_game_env.h"
#include "schemas/minigame_saves.h"

namespace {
// Keeps the relief's pieces at angles in radians that change only in whole steps. A press in
// Update finds the piece under the mouse and has RotateKind turn its kind, plus a second kind if
// it names one. Render then compares the angles with their targets and sets solved, which the hint
// code in Update acts on. Saving writes the angles in element order, and loading reads them back
// by the same order.
constexpr float kReliefFullTurn = 6.2831855f;
}

int ReliefDegrees(float angle) {
    const int hundredths = static_cast<int>(angle * 100.0f);
    int degrees = static_cast<int>(static_cast<double>(hundredths) * 1.8 / 3.14);
    if (degrees >= 360)
        degrees -= 360;
    return degrees;
}

bool CBasRelief::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    held = nullptr;
    for (TTemplateElement& e : elements)
        e.current_angle = static_cast<float>(e.first_angle) * 3.1415927f / 180.0f;
    return loaded;
}

void CBasRelief::RotateKind(int kind) {
    if (kind > static_cast<int>(elements.size()))
        return;
    for (TTemplateElement& e : elements) {
        if (e.mutex != kind)
            continue;
        float& angle = e.current_angle;
        if (e.rotate != 0.0f) {
            angle -= step;
            // Backward turns are folded up by a full turn, so angles stay from 0 up to a full
            // turn.
            if (angle < 0.0f)
                angle += kReliefFullTurn;
        } else {
            angle += step;
        }
        // Also catches a tiny negative rounding error, which the line above lifts to exactly a
        // full turn; here it becomes 0.
        if (angle >= kReliefFullTurn)
            angle -= kReliefFullTurn;
    }
}

bool CBasRelief::AllAnglesRight() const {
    for (const TTemplateElement& e : elements)
        if (ReliefDegrees(e.current_angle) != e.angles)
            return false;
    return true;
}

void CBasRelief::Update(float dt) {
    if (IsAnyDialogOpen() || !PastStartGuard(dt, 0.0f)) {
        ShowHintForSolved();
        return;
    }
    CTemplateMiniGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    ApplyElementCursor(ElementAtPoint(input.mouse, nullptr));
    if (input.pressed && !held) {
        held = ElementAtPoint(input.mouse, nullptr);
        if (held) {
            RotateKind(held->mutex);
            // 0 means no second kind; naming the clicked kind itself turns it twice.
            if (held->need_state != 0)
                RotateKind(held->need_state);
        }
        held = nullptr;
    }
    ShowHintForSolved();
}

void CBasRelief::Render() {
    CBoardPuzzle::Render();
    solved = AllAnglesRight();
}

std::string CBasRelief::SerializeState() {
    std::vector<float> angles;
    for (const TTemplateElement& e : elements)
        angles.push_back(e.current_angle);
    return SerializeElementPositions(angles);
}

// Positions move the pieces and their homes; the angles, when the text has them, turn the pieces as they
// were left (a text without them leaves the starting angles).
bool CBasRelief::DeserializeState(const std::string& text) {
    TBoardPositionsSave record;
    if (!DeserializeElementPositions(text, true, "a bas-relief", &record))
        return false;
    // Stops at the shorter of the two lists, so a text with fewer angles leaves the remaining
    // pieces as they are.
    for (size_t k = 0; k < record.float_array.size() && k < elements.size(); ++k)
        elements[k].current_angle = record.float_array[k];
    solved = AllAnglesRight();
    return true;
}
