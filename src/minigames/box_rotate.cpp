// The rotating boxes: lift, quarter turn and settle of a box with its outer neighbours.
#include "minigames/box_rotate.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"

namespace {
// Turns a clicked box together with its neighbours on the side of the nearer edges. BoxTurnGroup
// picks the indices, CollectTurnGroup sets their target angles, and Update takes the group through
// lifting (phase 3), turning (2) and settling (4) before it is idle again (0). Clicks count only
// in phase 0, so a group never changes while it moves. Each box keeps its quarter turns in
// first_state and is right when this equals need_state.
constexpr float kQuarter = 1.57f;
}

std::vector<int> BoxTurnGroup(int i, int count) {
    // Four rows are assumed, and w is both the row length and the row limit below. With 16 boxes w
    // is 4: box 5 turns with 4 and 1, box 10 with 11 and 14, and corner 0 alone.
    const int w = count / 4;
    std::vector<int> group;
    if (w <= 0 || i < 0 || i >= count)
        return group;
    const int half = w / 2;
    const int r = i / w;
    const int c = i % w;
    group.push_back(i);
    if (c < half) {
        if (c - 1 >= 0)
            group.push_back(i - 1);
    } else if (c + 1 < w) {
        group.push_back(i + 1);
    }
    if (r < half) {
        if (r - 1 >= 0)
            group.push_back((r - 1) * w + c);
    } else if (r + 1 < w) {
        group.push_back((r + 1) * w + c);
    }
    // A board that is not W x W may name a row past its boxes.
    std::erase_if(group, [count](int k) { return k >= count; });
    return group;
}

CGameBoxRotate::~CGameBoxRotate() {
    SetHintButtonState(0);
}

bool CGameBoxRotate::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    group.clear();
    phase = 0;
    for (TTemplateElement& e : elements) {
        e.scale = 1.0f;
        e.current_angle = static_cast<float>(e.first_state) * kQuarter;
    }
    return loaded;
}

void CGameBoxRotate::CollectTurnGroup(int element) {
    // A negative index is treated as box 0. The indices returned lie within the board, so the
    // callers use them unchecked.
    group = BoxTurnGroup(element < 0 ? 0 : element, static_cast<int>(elements.size()));
    for (int k : group) {
        TTemplateElement& e = elements[static_cast<size_t>(k)];
        e.targetAngle = e.current_angle + kQuarter;
    }
}

void CGameBoxRotate::UpdateBoxSprites() {
    for (TTemplateElement& e : elements) {
        // A right box with only two pictures falls through to state 1 and looks like the others.
        if (e.first_state == e.need_state && e.sprites.size() >= 3)
            SetElementState(e, 2);
        else if (e.sprites.size() >= 2)
            SetElementState(e, 1);
    }
}

bool CGameBoxRotate::AllBoxesRight() const {
    for (const TTemplateElement& e : elements)
        if (e.first_state != e.need_state)
            return false;
    return true;
}

void CGameBoxRotate::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        if (!PastStartGuard(dt, 0.7f))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
        ApplyElementCursor(under);
        bool over = true;
        switch (phase) {
        case 0:
            if (input.pressed && under) {
                phase = 3;
                CollectTurnGroup(IndexOf(under));
            }
            break;
        case 3:
            for (int k : group) {
                TTemplateElement& e = elements[static_cast<size_t>(k)];
                // The scale grows by a fixed amount per update, whatever dt is, so the lift takes
                // about ten updates.
                if (e.scale < 1.1f) {
                    over = false;
                    e.scale += 0.01f;
                    PlayMiniGameSound(e.user_sound1);
                }
            }
            if (over)
                phase = 2;
            break;
        case 2:
            for (int k : group) {
                TTemplateElement& e = elements[static_cast<size_t>(k)];
                // Steps of 0.0523 pass 1.57 on the 31st (30 give 1.569), so the angle is then set
                // back to the exact target and no overshoot builds up over many turns. The boxes
                // start together and take equal steps, so they finish in the same update and each
                // state advances once.
                if (e.targetAngle <= e.current_angle) {
                    e.current_angle = e.targetAngle;
                    e.first_state = e.first_state + 1 > 3 ? 0 : e.first_state + 1;
                } else {
                    over = false;
                    e.current_angle += 0.0523f;
                    PlayMiniGameSound(e.user_sound_rotate);
                }
            }
            if (over) {
                phase = 4;
                // Judged once per turn, after all states in the group have advanced and before the
                // boxes settle.
                solved = AllBoxesRight();
            }
            break;
        case 4:
            for (int k : group) {
                TTemplateElement& e = elements[static_cast<size_t>(k)];
                // Shrinks until just below 1, then sets the exact size, so the group ends without
                // a rounding remainder.
                if (e.scale < 1.0f) {
                    e.scale = 1.0f;
                } else {
                    over = false;
                    e.scale -= 0.01f;
                    PlayMiniGameSound(e.user_sound2);
                }
            }
            if (over) {
                // The pictures change only after settling, so a box turned into place shows it
                // once it is down.
                UpdateBoxSprites();
                phase = 0;
                group.clear();
            }
            break;
        default:
            break;
        }
    }
    ShowHintForSolved();
}

void CGameBoxRotate::Render() {
    CFieldMiniGame::Render();
    for (TTemplateElement& e : elements)
        DrawElement(e, e.current_angle, e.scale);
    // Draws the moving boxes a second time on top, as a box later in the list would otherwise
    // cover the edges of an enlarged one.
    for (int k : group)
        DrawElement(elements[static_cast<size_t>(k)], elements[static_cast<size_t>(k)].current_angle,
                    elements[static_cast<size_t>(k)].scale);
}

bool CGameBoxRotate::DeserializeState(const std::string& text) {
    TSerializeIntArray record;
    if (!DeserializeRecord(text, record, "a box board"))
        return false;
    for (size_t i = 0; i < record.int_array.size() && i < elements.size(); ++i) {
        elements[i].first_state = record.int_array[i];
        // The angle is rebuilt from the saved state, so a box saved with state 2 returns at 3.14.
        elements[i].current_angle = static_cast<float>(record.int_array[i]) * kQuarter;
    }
    UpdateBoxSprites();
    return true;
}
