// The eyes: a click opens an eye and applies its close and open lists on the next update.
#include "minigames/eyes_game.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/shared_values.h"
#include "schemas/sprite_groups.h"

// Runs a board of two-faced elements as a small state machine. LoadDescription turns two text
// fields of an element into the index lists it closes and opens; a press in Update opens the
// clicked eye and stores its index, and a following update applies that eye's lists. When AllOpen
// then holds, the state moves to kSolved and a later update sets solved. A record holds just the
// shown states, from which DeserializeState finds the solved state again.
CGameEyes::~CGameEyes() {
    SetHintButtonState(0);
}

bool CGameEyes::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    for (TTemplateElement& e : elements) {
        e.firstList = ParseElementNumbers(e.drop_spt);
        e.secondList = ParseElementNumbers(e.neighbors);
    }
    state = kWaiting;
    clicked = -1;
    return true;
}

// True for a board with no elements too, which is why DeserializeState tests for an empty board
// first.
bool CGameEyes::AllOpen() const {
    for (const TTemplateElement& e : elements)
        if (e.shownState != 2)
            return false;
    return true;
}

void CGameEyes::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        // Each click restarts the guard: the next one is taken 0.3 s later.
        if (!PastStartGuard(dt, 0.3f))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
        ApplyElementCursor(under);
        if (state == kWaiting) {
            if (input.pressed && under && under->shownState != 2) {
                SetElementState(*under, 2);
                clicked = IndexOf(under);
                state = kApplying;
            }
        } else if (state == kApplying) {
            if (clicked >= 0 && clicked < static_cast<int>(elements.size())) {
                const TTemplateElement& eye = elements[static_cast<size_t>(clicked)];
                const std::vector<int> closes = eye.firstList;
                const std::vector<int> opens = eye.secondList;
                // Closing comes before opening, so an eye named in both lists ends open; an eye
                // that names itself in its close list alone shuts again after the click.
                for (int i : closes)
                    if (i >= 0 && i < static_cast<int>(elements.size()))
                        SetElementState(elements[static_cast<size_t>(i)], 1);
                for (int i : opens)
                    if (i >= 0 && i < static_cast<int>(elements.size()))
                        SetElementState(elements[static_cast<size_t>(i)], 2);
            }
            state = kWaiting;
            clicked = -1;
            // The guard runs again from zero, so the kSolved branch too is reached no sooner than
            // 0.3 s after the lists are applied.
            sinceLoad = 0.0f;
            if (AllOpen())
                state = kSolved;
        } else if (state == kSolved) {
            solved = true;
        }
    }
    ShowHintForSolved();
}

std::string CGameEyes::SerializeState() {
    TSerializeIntArray record;
    for (const TTemplateElement& e : elements)
        record.int_array.push_back(e.shownState);
    return SerializeRecord(record);
}

bool CGameEyes::DeserializeState(const std::string& text) {
    TSerializeIntArray record;
    if (!DeserializeRecord(text, record, "the eyes"))
        return false;
    // A saved state past an element's pictures leaves it as the board shows it.
    for (size_t i = 0; i < record.int_array.size() && i < elements.size(); ++i)
        SetElementState(elements[i], record.int_array[i]);
    // solved itself is set by the next update that gets past the guard.
    if (state == kWaiting && !elements.empty() && AllOpen())
        state = kSolved;
    return true;
}
