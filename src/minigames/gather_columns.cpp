// The gather columns: near tokens swap places by gliding; kinds lined up in columns, in order, win.
#include "minigames/gather_columns.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"

#include <cmath>

// Swaps two picked tokens by letting them glide to each other's place, then tests the board.
// Update shows look 2 for a token under the mouse and 3 for a picked one, collects firstPick and
// secondPick while in kPicking, and moves both tokens in kGliding. Kind 0 elements never become
// picks. The test in ColumnsAligned compares x values exactly, which works because a swap
// exchanges whole positions.
CGameGatherColumn::~CGameGatherColumn() {
    SetHintButtonState(0);
}

bool CGameGatherColumn::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    // A zero factor would leave swapped tokens standing still, as Update multiplies it by six for
    // the speed; 100 gives 600 units a second.
    if (words.coeff_swap == 0.0f)
        words.coeff_swap = 100.0f;
    state = kPicking;
    firstPick = secondPick = hovered = -1;
    return true;
}

bool CGameGatherColumn::ColumnsAligned() const {
    float previousColumn = 0.0f;
    for (int kind = 1; kind <= words.max_count; ++kind) {
        float column = 0.0f;
        for (const TTemplateElement& e : elements) {
            if (e.mutex != kind)
                continue;
            // A token at x 0 leaves the column unfixed: the next token of the kind fixes it.
            if (column == 0.0f)
                column = e.position.x;
            if (e.position.x != column)
                return false;
        }
        // Columns may not go back to the left: kind 1 at x 40 and kind 2 at x 90 pass, the reverse
        // fails since 40 < 90.
        if (column < previousColumn)
            return false;
        previousColumn = column;
    }
    return true;
}

void CGameGatherColumn::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        if (!PastStartGuard(dt, 0.3f))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
        ApplyElementCursor(under);
        TTemplateElement* token = under && under->mutex != 0 ? under : nullptr;
        const int at = IndexOf(token);
        if (token && token->shownState < 2)
            ShowElementState(token, 2);
        // Look 3 is left alone here, so a picked token stays marked when the mouse moves off it.
        if (hovered != -1 && hovered != at && elements[static_cast<size_t>(hovered)].shownState < 3)
            ShowElementState(&elements[static_cast<size_t>(hovered)], 1);
        hovered = at;
        if (state == kPicking) {
            if (input.pressed && token) {
                if (firstPick == -1) {
                    firstPick = at;
                    ShowElementState(token, 3);
                } else if (secondPick == -1) {
                    secondPick = at;
                    ShowElementState(token, 3);
                }
            }
            if (firstPick != -1 && secondPick != -1) {
                TTemplateElement& a = elements[static_cast<size_t>(firstPick)];
                TTemplateElement& b = elements[static_cast<size_t>(secondPick)];
                const qelVector d = a.position - b.position;
                // With step 60, tokens 30 across and 40 down from each other are 50 apart and
                // swap; 50 across and 40 down make about 64, too far, and the second token becomes
                // the first pick.
                if (firstPick == secondPick || std::hypot(d.x, d.y) > words.step) {
                    ShowElementState(&a, 1);
                    firstPick = secondPick;
                    secondPick = -1;
                } else {
                    a.need_position = b.position;
                    b.need_position = a.position;
                    ShowElementState(&a, 1);
                    ShowElementState(&b, 1);
                    state = kGliding;
                }
            }
        } else if (state == kGliding) {
            if (firstPick != -1 && secondPick != -1) {
                TTemplateElement& a = elements[static_cast<size_t>(firstPick)];
                TTemplateElement& b = elements[static_cast<size_t>(secondPick)];
                // The glide speed: the description's factor times six board units a second.
                const float speed = words.coeff_swap * 6.0f;
                const bool aMoving = StepPointTowards(a.position, a.need_position, speed, dt);
                const bool bMoving = StepPointTowards(b.position, b.need_position, speed, dt);
                if (!aMoving && !bMoving) {
                    // Both picks at -1 send the next update through the else branch, which reopens
                    // picking.
                    firstPick = secondPick = -1;
                    solved = ColumnsAligned();
                }
            } else {
                state = kPicking;
            }
        }
    }
    ShowHintForSolved();
}
