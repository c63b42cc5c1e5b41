// The combination lock: presses checked against the code, buttons sliding in and back out.
#include "minigames/combination_lock.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"

#include <cstdlib>

// Reads a code, takes button presses one at a time and slides the buttons in and out. A press
// records the button's mutex and starts its slide; the entry is judged only once the slide has
// ended. Both directions run through state 5, where moving holds the element indices under way and
// targets their ends. While anything moves, presses are ignored.
std::vector<int> ParseLockCode(const std::string& text) {
    std::vector<int> code;
    if (text.empty())
        return code;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        const std::string piece =
            text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // strtol stops at the first character that is no digit, so "12|x" gives 12 and 0.
        code.push_back(static_cast<int>(std::strtol(piece.c_str(), nullptr, 10)));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return code;
}

CGameCombinationLock::~CGameCombinationLock() {
    SetHintButtonState(0);
}

bool CGameCombinationLock::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    // Without a code the lock could never open: such a description is refused.
    if (code.empty())
        code = ParseLockCode(words.words);
    if (code.empty()) {
        MiniGameLog("A combination lock without a code in \"words\" cannot be opened; " + file +
                    " is not loaded");
        return false;
    }
    // One target per element, under the same index, as moving refers to both lists by it.
    targets.assign(elements.size(), qelVector());
    for (size_t i = 0; i < elements.size(); ++i) {
        TTemplateElement& e = elements[i];
        // A button with a non-zero first_state starts pushed in. It is not counted in entered, but
        // a wrong press sends it out with the others.
        if (e.mutex != 0 && e.first_state != 0)
            e.position = e.need_position;
        targets[i] = e.position;
    }
    moving.clear();
    entered.clear();
    state = 0;
    return true;
}

bool CGameCombinationLock::CodeMatches() const {
    // Compares only as far as has been entered, so a correct beginning counts as a match. With
    // code 3, 1, 4 the entry 3, 1 passes and 3, 4 fails; the caller checks the length for
    // completeness.
    for (size_t i = 0; i < entered.size() && i < code.size(); ++i)
        if (entered[i] != code[i])
            return false;
    return true;
}

void CGameCombinationLock::Update(float dt) {
    if (IsAnyDialogOpen() || !PastStartGuard(dt, 0.7f)) {
        ShowHintForSolved();
        return;
    }
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* e = ElementAtPoint(input.mouse, nullptr);
    ApplyElementCursor(e);
    if (state == 0) {
        if (input.pressed && e && e->mutex != 0) {
            const int i = IndexOf(e);
            state = 5;
            targets[static_cast<size_t>(i)] = e->need_position;
            moving.push_back(i);
            entered.push_back(e->mutex);
        }
    } else if (state == 5) {
        // The step is a percentage of 333: 50 gives 166.5, and 0 means the full speed.
        const float speed = (words.step != 0.0f ? words.step * 0.01f : 1.0f) * 333.0f;
        for (size_t k = 0; k < moving.size();) {
            const size_t i = static_cast<size_t>(moving[k]);
            // Erasing brings the next index to k, so k advances only when nothing was removed.
            if (!StepPointTowards(elements[i].position, targets[i], speed, dt))
                moving.erase(moving.begin() + static_cast<long>(k));
            else
                ++k;
        }
        if (moving.empty()) {
            if (!CodeMatches()) {
                for (size_t i = 0; i < elements.size(); ++i) {
                    TTemplateElement& b = elements[i];
                    if (b.mutex != 0 && b.position == b.need_position) {
                        // The state stays 5, so the same loop carries the buttons home. With
                        // entered emptied, CodeMatches then holds and the shorter length leads
                        // back to state 0.
                        targets[i] = b.homePosition;
                        moving.push_back(static_cast<int>(i));
                    }
                }
                entered.clear();
                // With no button to send back there is no slide to wait for.
                if (moving.empty())
                    state = 0;
            } else if (entered.size() == code.size()) {
                // State 5 is kept, so an opened lock takes no more presses.
                solved = true;
            } else {
                state = 0;
            }
        }
    }
    ShowHintForSolved();
}

void CGameCombinationLock::Render() {
    CFieldMiniGame::Render();
    for (TTemplateElement& e : elements)
        if (e.visible)
            DrawElement(e, 0.0f, 1.0f);
}

std::string CGameCombinationLock::SerializeState() {
    TSerializeIntArray record;
    record.int_array.assign(elements.size(), 0);
    return SerializeRecord(record);
}

// The lock keeps no progress: a restored lock starts from its description, so reading a saved text
// restores nothing and answers false (a damaged text is logged as any other).
bool CGameCombinationLock::DeserializeState(const std::string& text) {
    TSerializeIntArray record;
    DeserializeRecord(text, record, "a combination lock");
    return false;
}
