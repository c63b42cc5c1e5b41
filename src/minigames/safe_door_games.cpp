// The safe and door puzzles: turning elements through their pictures, and swapping chosen pairs.
#include "minigames/safe_door_games.h"

#include "engine/qel_sprite.h"
#include "games/trace_sink.h"
#include "gui/base_gui.h"
#include "gui/hint_button.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/shared_values.h"
#include "support/draw_helpers.h"

// Runs two click puzzles over a shared element list. In the first, a fresh press advances an
// element's current_state, which is compared with its need_state; a right state also starts a
// particle effect. In the second, two presses choose elements, which glide to each other's
// positions and then trade list slots, so a slot's index stands for a place on the board and
// need_state is read as the wanted index. The second class sets solved itself when a swap ends and
// does not run the base update. Both stop their input and motion while a dialog is open.
COpenSafeGame::~COpenSafeGame() {
    SetHintButtonState(0);
}

bool COpenSafeGame::LoadDescription(const std::string& file) {
    const bool loaded = CTemplateMiniGame::LoadDescription(file);
    // Play starts from the described first state, the same value DeserializeState accepts even
    // when it names no picture.
    for (TTemplateElement& element : elements)
        element.current_state = element.first_state;
    return loaded;
}

// An empty element list counts as solved.
bool COpenSafeGame::CheckSolved() {
    for (const TTemplateElement& element : elements)
        if (element.current_state != element.need_state)
            return false;
    return true;
}

void COpenSafeGame::Update(float dt) {
    if (IsAnyDialogOpen()) {
        SetHintButtonState(solved ? 0 : 4);
        return;
    }
    const TMiniGameInput input = ReadMiniGameInput();
    const bool down = input.held;
    TTemplateElement* e = ElementAtPoint(input.mouse, nullptr);
    ApplyElementCursor(e);
    // buttonWasDown turns a held button into a single step per press. An element with
    // accept_good_state locks once it shows its wanted state; without that flag it can be turned
    // past it again.
    if (e && !solved && down && !buttonWasDown && CanCycleElement(e) &&
        !(e->accept_good_state && e->current_state == e->need_state)) {
        const int names = static_cast<int>(e->States.size());
        // Wraps after the last state: with 4 states, 3 goes to 0. An element without states stays
        // at 0, which also keeps the modulo from dividing by zero.
        e->current_state = names > 0 ? (e->current_state + 1) % names : 0;
        const bool right = e->current_state == e->need_state;
        PlayMiniGameSound(right ? e->user_sound2 : e->user_sound1);
        if (right) {
            // The emitter is created on the first right turn and kept for later ones; -1 marks an
            // element without one. The id is tested again below because creation is skipped when
            // no effect is named.
            if (e->particle_fx_id == -1 && !e->particle_fx.empty())
                e->particle_fx_id = g_particleManager.CreateEmitter(e->particle_fx.c_str());
            if (e->particle_fx_id != -1) {
                g_particleManager.StartEmitter(e->particle_fx_id);
                e->effectTime = 2.0f;
            }
        }
    }
    for (TTemplateElement& element : elements) {
        if (element.particle_fx_id == -1)
            continue;
        g_particleManager.UpdateEmitter(dt, element.particle_fx_id);
        // Set in every update, so the effect follows the element and the board origin.
        g_particleManager.SetEmitterPosition(
            element.particle_fx_id, BoardOrigin() + element.position + element.particle_fx_delta, true);
        // Counts down from the 2.0 set by a right turn; another right turn before it runs out
        // starts the count again.
        element.effectTime -= dt;
        if (element.effectTime < 0.0f)
            g_particleManager.StopEmitter(element.particle_fx_id, false);
    }
    if (solved && checkButton) {
        checkButton->SetVisible(false);
        checkButton->SetEnabled(false);
    }
    // Must come after the press test above, which needs the value from the previous update.
    buttonWasDown = down;
    CTemplateMiniGame::Update(dt);
    SetHintButtonState(solved ? 0 : 4);
}

void COpenSafeGame::Render() {
    CFieldMiniGame::Render();
    CTemplateMiniGame::Render();
    int alpha = MiniWindowAlpha();
    for (TTemplateElement& element : elements)
        if (element.particle_fx_id != -1)
            g_particleManager.RenderEmitter(element.particle_fx_id, &alpha, false);
}

std::string COpenSafeGame::SerializeState() {
    TSerializeIntArray record;
    // States are stored by position in the list without any name, so a save fits only a
    // description that keeps its elements in the same order.
    for (const TTemplateElement& element : elements)
        record.int_array.push_back(element.current_state);
    return SerializeRecord(record);
}

bool COpenSafeGame::DeserializeState(const std::string& text) {
    TSerializeIntArray record;
    if (!DeserializeRecord(text, record, "a dial puzzle"))
        return false;
    // A saved picture index must name one of the element's pictures, or be the element's first picture as
    // its description gives it (the puzzle starts there and saves it even when the description names a
    // picture the element does not have): a save that does neither is refused.
    for (size_t k = 0; k < record.int_array.size() && k < elements.size(); ++k) {
        const int value = record.int_array[k];
        if ((value < 0 || value >= static_cast<int>(elements[k].States.size())) &&
            value != elements[k].first_state) {
            MiniGameLog("A dial puzzle save names a picture its element does not have; it is not loaded");
            return false;
        }
    }
    // Applied in a second pass, after every value has been checked, so a refused save leaves the
    // puzzle untouched. If the record is shorter than the list, the remaining elements keep their
    // state; surplus values are ignored.
    for (size_t k = 0; k < record.int_array.size() && k < elements.size(); ++k)
        elements[k].current_state = record.int_array[k];
    return true;
}

COpenDoorGame::~COpenDoorGame() {
    SetHintButtonState(0);
}

// Relies on the swap in Update, which moves whole elements between slots while each slot keeps its
// place on the board. Three elements with need_state 0, 1, 2 in that order are solved.
bool COpenDoorGame::AllInPlace() const {
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].need_state != static_cast<int>(i))
            return false;
    return true;
}

void COpenDoorGame::Update(float dt) {
    if (IsAnyDialogOpen()) {
        SetHintButtonState(solved ? 0 : 4);
        return;
    }
    // Clears last frame's hover look before the hit test sets it again. A shownState of 3 marks a
    // chosen element, which must keep its look until the swap ends or the choice is dropped.
    for (TTemplateElement& element : elements)
        if (element.sprites.size() >= 3 && element.shownState != 3) {
            SetElementState(element, 1);
            element.shownState = 0;
        }
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* e = ElementAtPoint(input.mouse, nullptr);
    ApplyElementCursor(e);
    TTemplateElement* first = ElementAt(firstChosen);
    TTemplateElement* second = ElementAt(secondChosen);
    // While moving is 7 the glide takes this branch, so presses are ignored until both elements
    // have arrived.
    if (moving == 7 && first && second) {
        // A step of 0 in the description counts as 1; a step of 2 gives a speed of 666.
        const float speed = (words.step != 0.0f ? words.step : 1.0f) * 333.0f;
        // Both calls are made before either result is tested; joining them with a logical operator
        // could skip the second element's move.
        const bool firstMoving = StepPointTowards(first->position, firstTarget, speed, dt);
        const bool secondMoving = StepPointTowards(second->position, secondTarget, speed, dt);
        if (!firstMoving && !secondMoving) {
            first->shownState = 0;
            second->shownState = 0;
            // The elements have reached each other's positions, so trading slots makes the list
            // order match the board again. The pointers still name the slots: first now refers to
            // the element that was chosen second.
            std::swap(*first, *second);
            PlayMiniGameSound(first->user_sound2);
            firstChosen = secondChosen = -1;
            solved = AllInPlace();
            moving = 0;
        }
    } else if (e) {
        const int index = static_cast<int>(e - elements.data());
        if (input.pressed) {
            // Elements with fewer than four pictures keep the picture they show.
            if (e->sprites.size() >= 4) {
                SetElementState(*e, 3);
            }
            // Set by hand because elements with fewer pictures skip the call above but must still
            // be marked as chosen.
            e->shownState = 3;
            PlayMiniGameSound(e->user_sound1);
            if (firstChosen == -1)
                firstChosen = index;
            else
                secondChosen = index;
            if (firstChosen != -1 && secondChosen != -1) {
                // Pressing the chosen element again drops the choice.
                if (firstChosen == secondChosen) {
                    e->shownState = 0;
                    firstChosen = secondChosen = -1;
                } else {
                    // Both targets are taken before anything moves, since the glide overwrites the
                    // positions they come from.
                    firstTarget = elements[static_cast<size_t>(secondChosen)].position;
                    secondTarget = elements[static_cast<size_t>(firstChosen)].position;
                    moving = 7;
                }
            }
        } else if (e->shownState < 3 && e->sprites.size() >= 3) {
            SetElementState(*e, 2);
        }
    }
    SetHintButtonState(solved ? 0 : 4);
}

// Elements without a first sprite are passed over, and the particle effects of the inherited
// Render are not drawn here.
void COpenDoorGame::Render() {
    const int alpha = MiniWindowAlpha();
    const uint32_t colour = MiniWindowColour(alpha);
    for (TTemplateElement& element : elements) {
        if (!element.visible || element.sprites.empty() || !element.sprites.front())
            continue;
        const qelVector at = BoardOrigin() + element.position;
        DrawSpriteEx(element.sprites.front(), at.x, at.y, element.current_angle, element.scale, element.scale,
                     &colour);
    }
}

// The run trace's line of the safe: each dial's position.
void COpenSafeGame::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(e.current_state);
    }
    sink.Progress("safe", text);
}

// The run trace's line of the door: the place each of its panels wants, by place.
void COpenDoorGame::DescribeProgress(ITraceSink& sink) const {
    // A solved board of three reads "0 1 2", because each need_state then equals its index.
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(e.need_state);
    }
    sink.Progress("door", text);
}
