// The swap games: picks, glides and exchanges of the three games, and their saved states.
#include "minigames/swap_games.h"

#include "gui/hint_button.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/shared_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The range test comes first because the element may be null or come from elsewhere; the
// subtraction is only meaningful for an address inside the vector. Everything else gives -1, the
// same value the games use for "no pick".
int IndexIn(const std::vector<TTemplateElement>& elements, const TTemplateElement* element) {
    if (!element || elements.empty() || element < elements.data() ||
        element >= elements.data() + elements.size())
        return -1;
    return static_cast<int>(element - elements.data());
}

} // namespace

// ---- the counters ----

CSwapCounters::~CSwapCounters() {
    // The emitters belong to this game, which keeps only their handles; -1 marks one that was
    // never created and has nothing to destroy.
    for (int& effect : effects)
        if (effect != -1)
            g_particleManager.DestroyEmitter(effect);
}

bool CSwapCounters::Init() {
    CFieldMiniGame::Init();
    // Only a handle still at -1 is filled, so a repeated call makes no second emitter. Without a
    // name in user_particle2 both stay -1 and the glide runs without effects.
    for (int& effect : effects)
        if (effect == -1 && !words.user_particle2.empty())
            effect = g_particleManager.CreateEmitter(words.user_particle2.c_str());
    return true;
}

float CSwapCounters::GlideSpeed() const {
    // The result is in units a second: the default 1.5 gives 1.5 * 333 = 499.5, and a coeff_swap
    // of 2 gives 666.
    const float coeff = words.coeff_swap > 0.0f ? words.coeff_swap : kDefaultSwapCoeff;
    return coeff * 333.0f;
}

// Puts each emitter on its own counter: effects[0] follows the first pick and effects[1] the
// second. A pick without an element, or an effect that was not created, is passed over. The flag
// goes on to the particle manager: true when a glide starts, false for each frame drawn during it.
void CSwapCounters::PlaceEffects(bool moveParticles) {
    const int picks[2] = {firstPick, secondPick};
    for (int k = 0; k < 2; ++k) {
        const TTemplateElement* e = ElementAt(picks[k]);
        if (effects[k] != -1 && e)
            g_particleManager.SetEmitterPosition(
                effects[k], BoardOrigin() + e->position + words.user_particle_fx_delta, moveParticles);
    }
}

// Collects the two picks. The first call only stores the index; the second records both starting
// places and begins the glide, which Update then carries out. While secondPick is set, further
// activations are ignored, so the indices and origins of a running glide cannot change.
void CSwapCounters::OnElementActivated(int index) {
    TTemplateElement* e = ElementAt(index);
    if (secondPick != -1 || !e)
        return;
    ChangePressState(*e, kPressFinished);
    if (firstPick == -1) {
        firstPick = index;
        return;
    }
    // Both origins are fixed before either counter moves, since each one is the other's target.
    // Reading the live positions later would make the counters chase each other.
    firstOrigin = elements[static_cast<size_t>(firstPick)].position;
    secondOrigin = e->position;
    secondPick = index;
    gliding = true;
    // The effects are made here when the description was read after the game's start.
    for (int& effect : effects) {
        if (effect == -1 && !words.user_particle2.empty())
            effect = g_particleManager.CreateEmitter(words.user_particle2.c_str());
        if (effect != -1)
            g_particleManager.StartEmitter(effect);
    }
    PlaceEffects(true);
}

// Steps the base game, the emitters and then the glide. An open dialog freezes all three, and a
// glide resumes from where it stood because its whole state lies in the fields.
void CSwapCounters::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CTemplateMiniGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    for (int effect : effects)
        if (effect != -1)
            g_particleManager.UpdateEmitter(dt, effect);
    // A solved board keeps every counter in the finished state and leaves before the glide and the
    // dropping of a pick are handled.
    if (solved) {
        for (TTemplateElement& e : elements)
            e.press_state = kPressFinished;
        return;
    }
    if (gliding) {
        TTemplateElement* first = ElementAt(firstPick);
        TTemplateElement* second = ElementAt(secondPick);
        bool moving = false;
        // The step is called on the left of the ||, so both counters advance in every update. With
        // "moving ||" in front, the second would stand still until the first had arrived.
        if (first)
            moving = StepPointTowards(first->position, secondOrigin, GlideSpeed(), dt) || moving;
        if (second)
            moving = StepPointTowards(second->position, firstOrigin, GlideSpeed(), dt) || moving;
        if (!moving) {
            gliding = false;
            // Both counters leave the finished state before the picks are cleared. Once the
            // indices are -1 again, OnElementActivated accepts a new pair.
            for (TTemplateElement* e : {first, second})
                if (e)
                    ChangePressState(*e, kPressNormal);
            firstPick = secondPick = -1;
            // The emitters are stopped but not destroyed, so the handles stay valid and the next
            // glide starts the same ones again.
            for (int effect : effects)
                if (effect != -1)
                    g_particleManager.StopEmitter(effect, false);
        }
    } else if (input.held && firstPick != -1 &&
               IndexIn(elements, ElementAtPoint(input.mouse, nullptr)) == firstPick) {
        // Holding the button on the chosen counter drops the choice.
        ChangePressState(elements[static_cast<size_t>(firstPick)], kPressNormal);
        firstPick = -1;
    }
}

// The emitters are moved just before they are drawn, after Update has stepped the counters, so an
// effect does not lag a frame behind its counter. They are drawn after the board, with the
// window's own alpha.
void CSwapCounters::Render() {
    CStrangePuzzleGame::Render();
    if (gliding)
        PlaceEffects(false);
    const int alpha = MiniWindowAlpha();
    for (int effect : effects)
        if (effect != -1)
            g_particleManager.RenderEmitter(effect, &alpha, false);
}

std::string CSwapCounters::SerializeState() {
    // A set secondPick means a glide is under way, and firstPick is then set as well. Both
    // counters jump to their targets, so no halfway position is saved. The picks stay set, and the
    // next update that reaches the glide finds nothing left to move and ends it.
    if (secondPick != -1) {
        elements[static_cast<size_t>(firstPick)].position = secondOrigin;
        elements[static_cast<size_t>(secondPick)].position = firstOrigin;
    }
    TSerializeQelVectorArray record;
    for (const TTemplateElement& e : elements)
        record.qel_vec_array.push_back(e.position);
    return SerializeRecord(record);
}

bool CSwapCounters::DeserializeState(const std::string& text) {
    TSerializeQelVectorArray record;
    if (!DeserializeRecord(text, record, "a counters board"))
        return false;
    // The loop stops at the shorter of the two lists: a save with three positions for five
    // counters moves the first three and leaves the other two where they are.
    for (size_t k = 0; k < record.qel_vec_array.size() && k < elements.size(); ++k) {
        elements[k].position = record.qel_vec_array[k];
        elements[k].homePosition = record.qel_vec_array[k];
    }
    return true;
}

// ---- exchanged at once ----

bool CCollectRightGame::Init() {
    CFieldMiniGame::Init();
    return true;
}

// Runs the exchange as three modes: pick one, pick the other, glide. The positions trade places on
// the second click, while each homePosition catches up with its element's new position during the
// glide.
void CCollectRightGame::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CTemplateMiniGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    // A click is the change from released to held, so one long press cannot serve as both the
    // first and the second pick.
    const bool click = input.held && !prevHeld;
    switch (pickMode) {
    case 0:
        if (click) {
            active = IndexIn(elements, ElementAtPoint(input.mouse, nullptr));
            if (active != -1)
                pickMode = 1;
        }
        break;
    case 1:
        if (click) {
            const int s = IndexIn(elements, ElementAtPoint(input.mouse, nullptr));
            // Only a second, different element makes an exchange. A click on empty board or on the
            // picked element itself returns to idle, and in each case the pick is forgotten.
            if (s != -1 && s != active && active != -1) {
                std::swap(elements[static_cast<size_t>(active)].position,
                          elements[static_cast<size_t>(s)].position);
                glideFirst = active;
                glideSecond = s;
                pickMode = 2;
            } else {
                pickMode = 0;
            }
            active = -1;
        }
        break;
    case 2: {
        TTemplateElement* first = ElementAt(glideFirst);
        TTemplateElement* second = ElementAt(glideSecond);
        // If either index no longer names an element, the glide is given up instead of waiting for
        // a picture that cannot arrive.
        if (!first || !second) {
            pickMode = 0;
            break;
        }
        // The target is the element's own position, already exchanged, so no separate origins need
        // to be stored. Both steps are made before the result is tested, so both pictures move in
        // each update.
        bool moving = StepPointTowards(first->homePosition, first->position, 333.0f, dt);
        moving = StepPointTowards(second->homePosition, second->position, 333.0f, dt) || moving;
        if (!moving) {
            pickMode = 0;
            glideFirst = glideSecond = -1;
        }
        break;
    }
    default:
        break;
    }
    // This is recorded in every mode, so a button pressed during the glide and still held at its
    // end does not count as a fresh click.
    prevHeld = input.held;
}

// ---- neighbours exchanged along curves ----

qelVector CubicBezier(float t, const qelVector& p0, const qelVector& p1, const qelVector& p2,
                      const qelVector& p3) {
    // The four weights add up to 1 for any t. At t = 0 only p0 counts and at t = 1 only p3, so the
    // curve starts and ends exactly on those points; at t = 0.5 the weights are 0.125, 0.375,
    // 0.375 and 0.125.
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3.0f * t * u * u, c = 3.0f * t * t * u, d = t * t * t;
    return qelVector(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

// The hint button is not part of this object, so the state that ShowHintForSolved gave it is reset
// when the game goes away.
CGameSwapObject::~CGameSwapObject() {
    SetHintButtonState(0);
}

bool CGameSwapObject::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    // The picks are indices into the list that was just read, so they are dropped together with
    // any travel, whether or not the load succeeded.
    firstPick = secondPick = hovered = -1;
    swapMode = 0;
    progress = 0.0f;
    return loaded;
}

// Kinds 1 1 2 2 pass and 1 2 1 2 fail, because both the pairing and the order of the pairs count.
// With an odd number of elements the last one is not looked at, and a list of fewer than two
// passes.
bool CGameSwapObject::PairsMatch() const {
    const int pairs = static_cast<int>(elements.size()) / 2;
    for (int k = 1; k <= pairs; ++k)
        if (elements[static_cast<size_t>(2 * k - 2)].mutex != k ||
            elements[static_cast<size_t>(2 * k - 1)].mutex != k)
            return false;
    return true;
}

// Handles hover, picks and travel in that order, so the second pick and the first step of its
// travel fall in the same update. An open dialog stops all of this, but the hint button is still
// brought up to date.
void CGameSwapObject::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        // Input waits 0.3 s after the description's load.
        if (!PastStartGuard(dt, 0.3f))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
        const int e = IndexOf(under);
        ApplyElementCursor(under);
        if (under && under->mutex != 0 && under->shownState < 2)
            ShowElementState(under, 2);
        // The element the pointer has left goes back to state 1 unless it shows state 3, which
        // marks a pick and must outlast the hover.
        if (TTemplateElement* previous = ElementAt(hovered);
            previous && hovered != e && previous->shownState < 3)
            ShowElementState(previous, 1);
        hovered = e;
        if (swapMode == 0) {
            if (input.pressed && under && under->mutex != 0) {
                if (firstPick == -1)
                    firstPick = e;
                else if (secondPick == -1)
                    secondPick = e;
                ShowElementState(under, 3);
            }
            if (firstPick != -1 && secondPick != -1) {
                TTemplateElement& a = elements[static_cast<size_t>(firstPick)];
                TTemplateElement& b = elements[static_cast<size_t>(secondPick)];
                // Only elements next to each other in the list may trade, wherever they stand on
                // the board. Picking one element twice gives a difference of 0, so it drops the
                // choice too.
                if (std::abs(firstPick - secondPick) != 1) {
                    ShowElementState(&a, 1);
                    ShowElementState(&b, 1);
                    firstPick = secondPick = -1;
                } else {
                    // The lower index goes first, because it also selects the entry of
                    // words.points that shapes the path between the two slots.
                    if (firstPick > secondPick)
                        std::swap(firstPick, secondPick);
                    TTemplateElement& first = elements[static_cast<size_t>(firstPick)];
                    TTemplateElement& second = elements[static_cast<size_t>(secondPick)];
                    first.need_position = second.position;
                    second.need_position = first.position;
                    swapMode = 7;
                    ShowElementState(&first, 1);
                    ShowElementState(&second, 1);
                }
            }
        }
        if (swapMode == 7) {
            if (firstPick == -1 || secondPick == -1) {
                swapMode = 0;
            } else {
                TTemplateElement& first = elements[static_cast<size_t>(firstPick)];
                TTemplateElement& second = elements[static_cast<size_t>(secondPick)];
                // Progress runs from 0 to 1. With a coeff_swap of 0 the trip takes about one
                // second; a positive value adds a fixed share to every update, so 10 adds 0.01
                // each time.
                progress += dt + words.coeff_swap / 1000.0f;
                if (progress >= 1.0f) {
                    // Each element takes its target as its new resting place before the records
                    // trade list slots. Afterwards the list order matches the places again, which
                    // PairsMatch and the saved state rely on.
                    first.position = first.startPosition = first.need_position;
                    second.position = second.startPosition = second.need_position;
                    std::swap(first, second);
                    firstPick = secondPick = -1;
                    // The index now names the other element, so the hover is forgotten. swapMode
                    // stays 7 until the next update finds no picks and sets it to 0.
                    hovered = -1;
                    progress = 0.0f;
                    solved = PairsMatch();
                } else if (firstPick < static_cast<int>(words.points.size())) {
                    const qelVector mid((first.startPosition.x + second.startPosition.x) / 2.0f,
                                        (first.startPosition.y + second.startPosition.y) / 2.0f);
                    const qelVector o = words.points[static_cast<size_t>(firstPick)];
                    // The offset bends the two paths to opposite sides so they do not overlap.
                    // From (0,0) to (100,0) with o = (20,30), the first uses the control points
                    // (30,-30) and (70,-30), the second (70,30) and (30,30); halfway they are at
                    // (50,-22.5) and (50,22.5).
                    first.position = CubicBezier(progress, first.startPosition, mid - o,
                                                 qelVector(mid.x + o.x, mid.y - o.y), first.need_position);
                    second.position = CubicBezier(progress, second.startPosition, mid + o,
                                                  qelVector(mid.x - o.x, mid.y + o.y), second.need_position);
                    PlayMiniGameSound(first.user_sound1);
                }
            }
        }
    }
    ShowHintForSolved();
}

bool CGameSwapObject::DeserializeState(const std::string& text) {
    TSerializeIntArray record;
    if (!DeserializeRecord(text, record, "a swap board"))
        return false;
    if (record.int_array.size() != elements.size()) {
        MiniGameLog(
            "A swap board's save holds another number of elements than its description; it is not loaded");
        return false;
    }
    // Slot k keeps its place and takes the element whose own value is saved k-th.
    std::vector<TTemplateElement> placed;
    // Marks the elements already handed out, so that equal first_state values are given to
    // different slots and no element is placed twice.
    std::vector<bool> taken(elements.size(), false);
    for (size_t k = 0; k < elements.size(); ++k) {
        size_t found = elements.size();
        for (size_t i = 0; i < elements.size() && found == elements.size(); ++i)
            if (!taken[i] && elements[i].first_state == record.int_array[k])
                found = i;
        if (found == elements.size()) {
            MiniGameLog(
                "A swap board's save names an element its description does not have; it is not loaded");
            return false;
        }
        taken[found] = true;
        TTemplateElement e = elements[found];
        // The place comes from slot k and everything else from the found element. With first_state
        // values 1 2 3 and a save of 2 1 3, slot 0 gets the second element at the first one's
        // place.
        e.position = e.startPosition = e.homePosition = elements[k].position;
        e.need_position = elements[k].need_position;
        placed.push_back(std::move(e));
    }
    // The list is replaced only after every slot has found its element, so each refusal above
    // leaves the board as it was.
    elements = std::move(placed);
    firstPick = secondPick = hovered = -1;
    swapMode = 0;
    progress = 0.0f;
    solved = PairsMatch();
    return true;
}
