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
#include "minigames/energy_chain.h"
#include "minigames/eyes_game.h"
#include "minigames/garden_door.h"
#include "minigames/gather_columns.h"
#include "minigames/gear_train.h"
#include "minigames/height_control.h"
#include "minigames/jointed_doll.h"
#include "minigames/key_code_lock.h"
#include "minigames/levers_game.h"
#include "minigames/lift_game.h"
#include "minigames/link_points.h"
#include "minigames/locker_games.h"
#include "minigames/painted_flower.h"
#include "minigames/ring_fitting.h"

#include <cmath>

namespace {

// Turns the present state of a board puzzle into one short line of trace text and names the game's
// kind. BoardPuzzleText finds the game's class by trying one dynamic_cast after another, and hands
// a game it does not match to SwitchBoardText, which tries a further set of classes on the same
// text buffer. The matching branch sets the kind and builds its text from the game's fields, with
// Join and Point formatting the numbers. The hint button's state goes on last, for recognised
// games only.
template <class T> std::string Join(const std::vector<T>& values) {
    std::string text;
    for (const T& v : values)
        text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
}

// Rounds each coordinate to the nearest whole number, halves away from zero, so (12.6, -3.5) gives
// "13,-4"; the cast alone would cut 12.6 down to 12.
std::string Point(const qelVector& p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}

// The texts of the boards of switches, sliders, gears and chains; false for another game.
bool SwitchBoardText(CFieldMiniGame& game, std::string* kind, std::string* out) {
    std::vector<int> values;
    // Several branches append to this text and use its emptiness to decide on a separator, so the
    // caller must pass in an empty string.
    std::string& text = *out;
    // A cast also succeeds for a class derived from the one named. A new game class that derives
    // from one in this chain must be tested ahead of it, or the base's branch takes it.
    if (auto* eyes = dynamic_cast<CGameEyes*>(&game)) {
        *kind = "eyes";
        for (const TTemplateElement& e : eyes->elements)
            values.push_back(e.shownState);
        text = Join(values);
    } else if (auto* keys = dynamic_cast<CKeys*>(&game)) {
        *kind = "keys";
        // The separator depends on the entered list: 1 and 2 with the error showing give "entered
        // 1 2 wrong", while an empty list gives just "entered" with no trailing space.
        text = "entered" + std::string(keys->entered.empty() ? "" : " ") + Join(keys->entered) +
               (keys->errorShown ? " wrong" : "");
    } else if (auto* heights = dynamic_cast<CHeightControlGame*>(&game)) {
        *kind = "heights";
        // Each slider's height and its look (3 placed).
        for (const TTemplateElement& e : heights->elements)
            text += (text.empty() ? "" : " ") + std::to_string(static_cast<int>(std::lround(e.position.y))) +
                    ":" + std::to_string(e.shownState);
    } else if (auto* gather = dynamic_cast<CGameGatherColumn*>(&game)) {
        *kind = "gather";
        for (const TTemplateElement& e : gather->elements)
            text += (text.empty() ? "" : " ") + Point(e.position);
    } else if (auto* locker = dynamic_cast<CLocker*>(&game)) {
        *kind = "locker";
        // Only elements with mutex 1 are reported, in element order, as 1 when visible and 0 when
        // hidden.
        for (const TTemplateElement& e : locker->elements)
            if (e.mutex == 1)
                values.push_back(e.visible ? 1 : 0);
        text = Join(values);
    } else if (auto* gate = dynamic_cast<CLockGate*>(&game)) {
        *kind = "lockgate";
        for (const TTemplateElement& e : gate->elements)
            if (e.mutex == 1 || e.mutex == 2)
                values.push_back(CLockGate::Degrees(e.current_angle));
        text = Join(values);
    } else if (auto* gears = dynamic_cast<CGears*>(&game)) {
        *kind = "gears";
        // The spot each gear stands on (by its place among the spots), "-" off the spots.
        for (const TTemplateElement& e : gears->elements) {
            if (e.mutex != 0)
                continue;
            // Stays "-" unless a spot below matches, so every gear yields one entry and the
            // entries keep the order of the gears.
            std::string on = "-";
            // There is no early exit: should two spots share the gear's position, the later one is
            // reported. The number is the index in spots, not the element's: with spots {7, 9}, a
            // gear standing on element 9 gives "1".
            for (size_t i = 0; i < gears->spots.size(); ++i) {
                const int spot = gears->spots[i];
                // A spot is an index into elements. The range test must come before the position
                // is read, since a negative or too large value would index outside the vector;
                // such a spot is passed over.
                if (spot >= 0 && spot < static_cast<int>(gears->elements.size()) &&
                    gears->elements[static_cast<size_t>(spot)].position == e.position)
                    on = std::to_string(i);
            }
            text += (text.empty() ? "" : " ") + on;
        }
    } else if (auto* lift = dynamic_cast<CLift*>(&game)) {
        *kind = "lift";
        // Either pointer may be null, in which case "-" takes the place of its point: a handle at
        // 10,20 without a car, once solved, gives "handle 10,20 car - up".
        text = "handle " + (lift->handle ? Point(lift->handle->position) : std::string("-")) + " car " +
               (lift->car ? Point(lift->car->position) : std::string("-")) + (lift->solved ? " up" : "");
    } else if (auto* levers = dynamic_cast<CGameLevers*>(&game)) {
        *kind = "levers";
        for (const TTemplateElement& e : levers->elements)
            if (CGameLevers::IsTarget(e))
                values.push_back(e.shownState);
        text = Join(values);
    } else if (auto* links = dynamic_cast<CLinkPointGame*>(&game)) {
        *kind = "links";
        // The points of each drawn line, and the sparks of wrong clicks still shown.
        for (const std::vector<qelVector>& line : links->lines)
            values.push_back(static_cast<int>(line.size()));
        text = "lines " + Join(values) + " sparks " + std::to_string(links->sparks.size());
    } else if (auto* rings = dynamic_cast<CGameInsertShapeInPoint*>(&game)) {
        *kind = "rings";
        int covered = 0, shapes = 0;
        // Elements with mutex 1 make up the total, and those of them whose accept_good_state is
        // set count as covered.
        for (const TTemplateElement& e : rings->elements)
            if (e.mutex == 1) {
                ++shapes;
                covered += e.accept_good_state ? 1 : 0;
            }
        text = "covered " + std::to_string(covered) + " of " + std::to_string(shapes);
        // The centre is the first point of the ring. A ring without points is skipped, because
        // front() on an empty vector is undefined.
        for (const CGameInsertShapeInPoint::TRing& ring : rings->rings)
            if (!ring.points.empty())
                text += " centre " + Point(ring.points.front().position);
    } else if (auto* energy = dynamic_cast<CEnergyChain*>(&game)) {
        *kind = "energy";
        // Each piece's picture, then the lit joints.
        int lit = 0;
        for (const TTemplateElement& e : energy->elements) {
            if (e.mutex == CEnergyChain::kPiece)
                values.push_back(e.current_state);
            if (e.mutex == CEnergyChain::kConnector && e.current_state == 1)
                ++lit;
        }
        // The count is added after the loop, so the pieces come first however pieces and
        // connectors are mixed in elements: pieces 2, 0 and 1 with three lit connectors give "2 0
        // 1 lit 3".
        text = Join(values) + " lit " + std::to_string(lit);
    } else if (auto* flower = dynamic_cast<CFlower*>(&game)) {
        *kind = "flower";
        // The ring being painted, then each petal's look.
        for (const TTemplateElement& e : flower->elements)
            if (CFlower::IsPetal(e))
                values.push_back(CFlower::ShownLook(e));
        text = "ring " + std::to_string(flower->stage) + " " + Join(values);
    } else {
        // Neither kind nor out has been written at this point, so the caller keeps both as it
        // passed them.
        return false;
    }
    return true;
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
        // The turns are left out once no piece is loose; with two loose pieces the text may read
        // "placed 22 of 24 turns 4 1".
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
        // The minute is not padded with a zero: five past nine reads "9:5".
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
        // Only elements with mutex 0 are reported. Their angle goes from radians to the nearest
        // whole degree, so 1.5707964 gives 90. It is not wrapped to one turn: a full turn reads
        // 360, and a negative angle stays negative.
        for (const TTemplateElement& e : dials->elements)
            if (e.mutex == 0)
                values.push_back(static_cast<int>(std::lround(e.current_angle * 180.0f / 3.1415927f)));
        text = Join(values);
    } else if (auto* bars = dynamic_cast<CDoorPolice*>(&game)) {
        *kind = "bars";
        // State 9 is the one that adds " waiting" after the counts.
        text = "touched " + std::to_string(bars->touched.size()) + " of " +
               std::to_string(bars->contactCount) + (bars->state == 9 ? " waiting" : "");
    } else if (auto* garden = dynamic_cast<CDoorGarden*>(&game)) {
        *kind = "garden";
        for (const TTemplateElement& e : garden->elements)
            values.push_back(e.visible ? 1 : 0);
        text = Join(values);
    } else if (!SwitchBoardText(game, kind, &text)) {
        // No class matched in either function. The text is still empty and goes back without the
        // hint suffix, so an empty result marks a game that has no trace.
        return text;
    }
    return text + " hint " + std::to_string(GetHintButtonState());
}
