// Pieces moved to reachable places: the free places a selected piece can reach are shown and one is
// clicked.
#include "minigames/reachable_places.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"

#include <cstdlib>

// Moves pieces over a graph of numbered places whose links are parsed once, at loading. Where a
// piece stands is held only in its position, and occupancy is worked out again by exact comparison
// with the places after each load, restore or finished selection. A press on a piece floods the
// graph from its place and makes the free places visible; the next press moves the piece or drops
// it, hides the places and tests for the solution. The number map and the selection point into the
// element list, so they are reset whenever a description is loaded.
std::vector<int> ParseReachNumbers(const std::string& text) {
    std::vector<int> numbers;
    size_t from = 0;
    while (from <= text.size()) {
        size_t bar = text.find('|', from);
        if (bar == std::string::npos)
            bar = text.size();
        // For "3||12" the empty piece between the bars is skipped and the result is 3 and 12; an
        // empty text gives no numbers.
        if (bar > from)
            numbers.push_back(
                static_cast<int>(std::strtol(text.substr(from, bar - from).c_str(), nullptr, 10)));
        from = bar + 1;
    }
    return numbers;
}

CGamePutInPlace::~CGamePutInPlace() {
    SetHintButtonState(0);
}

bool CGamePutInPlace::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    putMode = kIdle;
    selected = nullptr;
    hovered = nullptr;
    placesByNumber.clear();
    for (TTemplateElement& e : elements) {
        if (!IsPlace(&e))
            continue;
        e.neighbor_numbers = ParseReachNumbers(e.neighbors);
        e.visible = false;
        // When two places share a number, the later one takes it.
        placesByNumber[e.mutex] = &e;
    }
    // Which places are taken follows from where the pieces stand, not from the description's flags.
    UpdateOccupancy();
    return loaded;
}

TTemplateElement* CGamePutInPlace::ElementAtPointForMode(const qelVector& point) {
    // The search runs from the last element to the first, so the later of two overlapping elements
    // wins.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        TTemplateElement* e = &*it;
        const bool wanted = putMode == kIdle ? IsPiece(e) : putMode == kSelected && IsPlace(e);
        if (wanted && ElementAtPoint(point, e))
            return e;
    }
    return nullptr;
}

void CGamePutInPlace::UpdateOccupancy() {
    occupied.clear();
    for (auto& [n, place] : placesByNumber) {
        place->visible = false;
        for (const TTemplateElement& e : elements)
            if (IsPiece(&e) && e.position == place->position)
                occupied.insert(n);
    }
}

bool CGamePutInPlace::AllPiecesOnTarget() const {
    for (const TTemplateElement& e : elements)
        if (IsPiece(&e) && e.position != e.need_position)
            return false;
    return true;
}

void CGamePutInPlace::ShowReachablePlaces(int n, std::set<int>& visited) {
    // The links may form loops; the numbers already visited end the recursion.
    if (!visited.insert(n).second)
        return;
    auto place = placesByNumber.find(n);
    // An unknown number or an occupied place ends this branch. In a chain 1, 2, 3 with a piece on
    // 2, a walk from 1 does not show 3 unless another link leads there.
    if (place == placesByNumber.end() || occupied.count(n))
        return;
    place->second->visible = true;
    for (int next : place->second->neighbor_numbers)
        ShowReachablePlaces(next, visited);
}

void CGamePutInPlace::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        if (!PastStartGuard(dt, kInputPause))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        TTemplateElement* under = ElementAtPointForMode(input.mouse);
        ApplyElementCursor(under);
        // The limit keeps a selected piece, in look 3, from falling back to the hover look; the
        // next test likewise spares it when the mouse leaves.
        if (under && under->mutex != 0 && under->shownState < 2)
            ShowElementState(under, 2);
        if (hovered && hovered != under && hovered->mutex != 0 && hovered->shownState < 3)
            ShowElementState(hovered, 1);
        hovered = under;
        if (putMode == kIdle && input.pressed && IsPiece(under)) {
            selected = under;
            putMode = kSelected;
            hovered = nullptr;
            ShowElementState(selected, 3);
            PlayMiniGameSound(selected->user_sound1);
            for (auto& [n, place] : placesByNumber) {
                if (place->position != selected->position)
                    continue;
                std::set<int> visited;
                // The walk begins at the neighbours, since the piece's own place is occupied by
                // the piece itself and would stop it at once. One visited set serves all the
                // links.
                for (int next : place->neighbor_numbers)
                    ShowReachablePlaces(next, visited);
                break;
            }
        } else if (putMode == kSelected && input.pressed) {
            if (IsPlace(under) && under->visible && selected) {
                // The place's exact position is copied, which the comparison in UpdateOccupancy
                // depends on.
                selected->position = under->position;
                PlayMiniGameSound(selected->user_sound2);
            }
            for (auto& [n, place] : placesByNumber)
                place->visible = false;
            if (selected)
                ShowElementState(selected, 1);
            selected = nullptr;
            putMode = kIdle;
            solved = AllPiecesOnTarget();
            // The piece may have left one place and taken another, so occupancy has to be renewed
            // before the next selection.
            UpdateOccupancy();
        }
    }
    ShowHintForSolved();
}

bool CGamePutInPlace::DeserializeState(const std::string& text) {
    const bool read = DeserializeElementPositions(text, false, "reachable places");
    // Restored pieces may stand on other places than the description gave them.
    UpdateOccupancy();
    if (read)
        solved = AllPiecesOnTarget();
    return read;
}
