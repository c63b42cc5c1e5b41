// Pieces moved between linked places: a click sends a piece to the first free place its place links to.
#include "minigames/linked_places.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/minigame_saves.h"

#include <algorithm>
#include <cstdlib>

// Slides pieces between places along one-way lists of links. Loading turns each link text into
// numbers and gives each piece the number of the place under it. Which place a piece stands on is
// found by comparing positions exactly, so the link and free-place tests depend on pieces resting
// precisely on places. A click in Update sets the piece's goal and its new place number at once;
// the position follows over later frames, and the board is judged on arrival.
std::vector<int> ParseLinkedNumbers(const std::string& text) {
    std::vector<int> numbers;
    size_t from = 0;
    // "3|7|" gives 3 and 7, "3|7" gives only 3, and "|5|" gives 0 and 5.
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', from)) {
        numbers.push_back(static_cast<int>(std::strtol(text.substr(from, bar - from).c_str(), nullptr, 10)));
        from = bar + 1;
    }
    return numbers;
}

CMotionElement::~CMotionElement() {
    SetHintButtonState(0);
}

bool CMotionElement::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    // The pointer refers into elements, which loading fills anew, so no selection or slide may
    // outlast a load.
    selected = nullptr;
    moveMode = kIdle;
    for (TTemplateElement& e : elements)
        e.neighbor_numbers = ParseLinkedNumbers(e.neighbors);
    // Each piece takes the number of the place it stands on.
    for (TTemplateElement& e : elements)
        if (!IsPlace(e))
            if (TTemplateElement* place = PlaceAt(e.position))
                e.first_state = place->first_state;
    return loaded;
}

TTemplateElement* CMotionElement::PlaceAt(const qelVector& point) {
    for (TTemplateElement& e : elements)
        if (IsPlace(e) && e.position == point)
            return &e;
    return nullptr;
}

// A piece that stands on no place has no links, so it can be selected but not moved.
bool CMotionElement::IsLinked(const TTemplateElement& piece, int n) {
    const TTemplateElement* place = PlaceAt(piece.position);
    return place && std::find(place->neighbor_numbers.begin(), place->neighbor_numbers.end(), n) !=
                        place->neighbor_numbers.end();
}

bool CMotionElement::IsPlaceFree(const TTemplateElement& place) const {
    if (!IsPlace(place))
        return false;
    // The selected piece still stands on its own place while a goal is sought, so that place
    // counts as taken.
    for (const TTemplateElement& e : elements)
        if (!IsPlace(e) && e.position == place.position)
            return false;
    return true;
}

// True also when there are no pieces at all.
bool CMotionElement::AllPiecesHome() const {
    for (const TTemplateElement& e : elements)
        if (!IsPlace(e) && e.first_state != e.need_state)
            return false;
    return true;
}

void CMotionElement::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        if (!PastStartGuard(dt, kInputPause))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        // Pictures 1 and 2 are set back to plain each frame before the piece under the mouse is
        // raised to 2. Picture 3 is left alone, so the selection stays visible.
        for (TTemplateElement& e : elements)
            if (!e.sprites.empty() && (e.shownState == 1 || e.shownState == 2))
                ShowElementState(&e, 1);
        TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
        ApplyElementCursor(under);
        if (under && !IsPlace(*under) && under->shownState <= 2)
            ShowElementState(under, 2);
        if (moveMode == kIdle && input.pressed && under && !IsPlace(*under)) {
            // A piece with no free linked place stays selected without moving, so an earlier
            // selection may still need its plain picture back.
            if (selected)
                ShowElementState(selected, 1);
            selected = under;
            ShowElementState(selected, 3);
            for (TTemplateElement& place : elements) {
                if (IsPlaceFree(place) && IsLinked(*selected, place.first_state)) {
                    PlayMiniGameSound(selected->user_sound1);
                    moveMode = kSliding;
                    selected->homePosition = place.position;
                    // The number changes before the piece arrives, so solved is worked out only
                    // when the slide ends.
                    selected->first_state = place.first_state;
                    break;
                }
            }
        }
        if (moveMode == kSliding && selected &&
            !StepPointTowards(selected->position, selected->homePosition, kSlideSpeed, dt)) {
            // The exact place position is copied because PlaceAt compares without tolerance; a
            // small remainder would leave the piece on no place.
            selected->position = selected->homePosition;
            moveMode = kIdle;
            solved = AllPiecesHome();
            ShowElementState(selected, 1);
            selected = nullptr;
        }
    }
    ShowHintForSolved();
}

std::string CMotionElement::SerializeState() {
    // A piece still sliding is written where it is going.
    TBoardPositionsSave record;
    // A point halfway along a slide lies on no place, and DeserializeState would refuse the whole
    // save for it.
    for (const TTemplateElement& e : elements)
        record.qel_vec_array.push_back(moveMode == kSliding && &e == selected ? e.homePosition : e.position);
    return SerializeRecord(record);
}

bool CMotionElement::DeserializeState(const std::string& text) {
    TBoardPositionsSave record;
    if (!DeserializeRecord(text, record, "linked places"))
        return false;
    // The pieces' place numbers follow from where they stand. Pieces only ever stop on places, so a saved
    // piece on no place, other than where the description put it, is damage.
    std::vector<int> numbers(elements.size());
    // This pass only works out numbers and checks them, so a refused save leaves the board as it
    // was. It also looks places up before any saved position is written. An element beyond the end
    // of a short record keeps its present position.
    for (size_t k = 0; k < elements.size(); ++k) {
        const qelVector at = k < record.qel_vec_array.size() ? record.qel_vec_array[k] : elements[k].position;
        numbers[k] = elements[k].first_state;
        if (IsPlace(elements[k]))
            continue;
        const TTemplateElement* place = PlaceAt(at);
        if (!place && at == elements[k].position)
            continue;
        if (!place) {
            MiniGameLog("A saved piece of linked places stands on no place; the saved game is not used");
            return false;
        }
        numbers[k] = place->first_state;
    }
    for (size_t k = 0; k < elements.size(); ++k) {
        if (k < record.qel_vec_array.size()) {
            elements[k].position = record.qel_vec_array[k];
            // homePosition is the goal of a slide, so it is moved along with the position.
            elements[k].homePosition = record.qel_vec_array[k];
        }
        elements[k].first_state = numbers[k];
    }
    solved = AllPiecesHome();
    return true;
}
