// Trace texts of the board puzzles.
#include "app/board_puzzle_trace.h"

#include "gui/hint_button.h"
#include "minigames/barn_gate.h"
#include "minigames/bars_door.h"
#include "minigames/bas_relief.h"
#include "minigames/box_rotate.h"
#include "minigames/card_pairs.h"
#include "minigames/classic_puzzle.h"
#include "minigames/clock_game.h"
#include "minigames/collector_puzzle.h"
#include "minigames/combination_lock.h"
#include "minigames/dials_door.h"
#include "minigames/garden_door.h"
#include "minigames/jointed_doll.h"

#include <cmath>

namespace {

template <class T> std::string Join(const std::vector<T>& values) {
    std::string text;
    for (const T& v : values)
        text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
}

std::string Point(const qelVector& p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}

} // namespace

std::string BoardPuzzleText(CFieldMiniGame& game, std::string* kind) {
    std::vector<int> values;
    std::string text;
    if (auto* jigsaw = dynamic_cast<CClassicPuzzle*>(&game)) {
        *kind = "jigsaw";
        // The placed count, then each loose piece's quarter turns (4 upright), by its place in the picture.
        text = "placed " + std::to_string(jigsaw->placed.size()) + " of " +
               std::to_string(jigsaw->pieces.size());
        for (const auto& [key, piece] : jigsaw->loose)
            values.push_back(piece.rotation);
        if (!values.empty())
            text += " turns " + Join(values);
    } else if (auto* lock = dynamic_cast<CGameCombinationLock*>(&game)) {
        *kind = "lock";
        text = "entered" + std::string(lock->entered.empty() ? "" : " ") + Join(lock->entered);
    } else if (auto* gate = dynamic_cast<CBarnGate*>(&game)) {
        *kind = "gate";
        for (const CBarnGate::TBar& bar : gate->bars)
            values.push_back(bar.state);
        text = Join(values);
    } else if (auto* relief = dynamic_cast<CBasRelief*>(&game)) {
        *kind = "relief";
        for (const TTemplateElement& e : relief->elements)
            values.push_back(ReliefDegrees(e.current_angle));
        text = Join(values);
    } else if (auto* boxes = dynamic_cast<CGameBoxRotate*>(&game)) {
        *kind = "boxes";
        for (const TTemplateElement& e : boxes->elements)
            values.push_back(e.first_state);
        text = Join(values);
    } else if (auto* cards = dynamic_cast<CGameCard*>(&game)) {
        *kind = "cards";
        // Each card's shown picture (1 its back, 2 lit, 3 its face), "-" once it has left the board.
        for (const TTemplateElement& e : cards->elements)
            text += std::string(text.empty() ? "" : " ") +
                    (e.position == e.homePosition ? std::to_string(e.shownState) : std::string("-"));
    } else if (auto* clock = dynamic_cast<CClock*>(&game)) {
        *kind = "clock";
        text = std::to_string(clock->hour) + ":" + std::to_string(clock->minute);
    } else if (auto* collector = dynamic_cast<CCollectorPuzzle*>(&game)) {
        *kind = "collector";
        for (const TTemplateElement& e : collector->elements)
            if (e.mutex != 0)
                text += (text.empty() ? "" : " ") + Point(e.position);
    } else if (auto* doll = dynamic_cast<CDoll*>(&game)) {
        *kind = "doll";
        for (const CDoll::TJoint& joint : doll->joints)
            values.push_back(static_cast<int>(joint.poseIndex));
        text = Join(values);
    } else if (auto* dials = dynamic_cast<CDoorAdel*>(&game)) {
        *kind = "dials";
        for (const TTemplateElement& e : dials->elements)
            if (e.mutex == 0)
                values.push_back(static_cast<int>(std::lround(e.current_angle * 180.0f / 3.1415927f)));
        text = Join(values);
    } else if (auto* bars = dynamic_cast<CDoorPolice*>(&game)) {
        *kind = "bars";
        text = "touched " + std::to_string(bars->touched.size()) + " of " +
               std::to_string(bars->contactCount) + (bars->state == 9 ? " waiting" : "");
    } else if (auto* garden = dynamic_cast<CDoorGarden*>(&game)) {
        *kind = "garden";
        for (const TTemplateElement& e : garden->elements)
            values.push_back(e.visible ? 1 : 0);
        text = Join(values);
    } else {
        return text;
    }
    return text + " hint " + std::to_string(GetHintButtonState());
}
