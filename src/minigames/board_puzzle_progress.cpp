// What the board puzzles and the jigsaw tell the run trace: what their player has done so far, in a few
// words, followed by the hint button's state.
#include "games/trace_sink.h"
#include "minigame_core/progress_text.h"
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

// The placed count, then each loose piece's quarter turns (4 upright), by its place in the picture.
void CClassicPuzzle::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    std::string text = "placed " + std::to_string(placed.size()) + " of " + std::to_string(pieces.size());
    for (const auto& [key, piece] : loose)
        values.push_back(piece.rotation);
    // With no loose piece the turns are left out, and the line ends after the placed count.
    if (!values.empty())
        text += " turns " + progress_text::Join(values);
    sink.Progress("jigsaw", text + progress_text::Hint());
}

// The word "entered" stands alone until something is entered; the space is added only when numbers
// follow it.
void CGameCombinationLock::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("lock", "entered" + std::string(entered.empty() ? "" : " ") + progress_text::Join(entered) +
                              progress_text::Hint());
}

// One state per bar in the order of the list, so a number's place in the line identifies its bar.
void CBarnGate::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    for (const TBar& bar : bars)
        values.push_back(bar.state);
    sink.Progress("gate", progress_text::Join(values) + progress_text::Hint());
}

// Uses the same truncating conversion as AllAnglesRight, so the numbers can be held directly
// against the targets: a piece turned by an eighth shows 44 here, too.
void CBasRelief::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    for (const TTemplateElement& e : elements)
        values.push_back(ReliefDegrees(e.current_angle));
    sink.Progress("relief", progress_text::Join(values) + progress_text::Hint());
}

// Reports the count of quarter turns, not the drawn angle. Update advances first_state only when a
// turn has finished, so a box in mid-turn still shows its old number.
void CGameBoxRotate::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    for (const TTemplateElement& e : elements)
        values.push_back(e.first_state);
    sink.Progress("boxes", progress_text::Join(values) + progress_text::Hint());
}

// Each card's shown picture (1 its back, 2 lit, 3 its face), "-" once it has left the board.
void CGameCard::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    // The comparison with the home position is exact, so a card reads "-" as soon as it has moved
    // at all.
    for (const TTemplateElement& e : elements)
        text += std::string(text.empty() ? "" : " ") +
                (e.position == e.homePosition ? std::to_string(e.shownState) : std::string("-"));
    sink.Progress("cards", text + progress_text::Hint());
}

// The numbers are not padded: five minutes past nine reads "9:5".
void CClock::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("clock", std::to_string(hour) + ":" + std::to_string(minute) + progress_text::Hint());
}

void CCollectorPuzzle::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements) {
        // Elements of kind 0 are left out, so a point's place in the line is not its element
        // index.
        if (e.mutex == 0)
            continue;
        // Tests the text rather than the index, so skipped elements at the front leave no leading
        // space.
        if (!text.empty())
            text += ' ';
        text += progress_text::Point(e.position);
    }
    sink.Progress("collector", text + progress_text::Hint());
}

// One pose index per joint, in the order of the joints.
void CDoll::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    for (const TJoint& joint : joints)
        values.push_back(static_cast<int>(joint.poseIndex));
    sink.Progress("doll", progress_text::Join(values) + progress_text::Hint());
}

// Lists only the elements of kind 0, in degrees rounded to the nearest. An eighth turn therefore
// reads 45 here, where the relief's truncating conversion gives 44.
void CDoorAdel::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    for (const TTemplateElement& e : elements)
        if (e.mutex == 0)
            values.push_back(static_cast<int>(std::lround(e.current_angle * 180.0f / 3.1415927f)));
    sink.Progress("dials", progress_text::Join(values) + progress_text::Hint());
}

// Sets the contacts collected in touched against the total; " waiting" is added in state 9, when
// the door is solved but its wait is still running.
void CDoorPolice::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("bars", "touched " + std::to_string(touched.size()) + " of " +
                              std::to_string(contactCount) + (state == 9 ? " waiting" : "") +
                              progress_text::Hint());
}

// One flag per element in list order, 1 while it is visible and 0 while it is hidden.
void CDoorGarden::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    for (const TTemplateElement& e : elements)
        values.push_back(e.visible ? 1 : 0);
    sink.Progress("garden", progress_text::Join(values) + progress_text::Hint());
}

// Gives the picture number each element shows at the moment, in list order.
void CGameEyes::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    for (const TTemplateElement& e : elements)
        values.push_back(e.shownState);
    sink.Progress("eyes", progress_text::Join(values) + progress_text::Hint());
}

// Built like the combination lock's line, with " wrong" after the entries for as long as
// errorShown is set.
void CKeys::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("keys", "entered" + std::string(entered.empty() ? "" : " ") + progress_text::Join(entered) +
                              (errorShown ? " wrong" : "") + progress_text::Hint());
}

// Each slider's height and its look (3 placed).
void CHeightControlGame::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!text.empty())
            text += ' ';
        // Rounded to the nearest whole unit and joined to the look by a colon: a slider at y 211.6
        // with look 3 reads "212:3".
        text += std::to_string(static_cast<int>(std::lround(e.position.y)));
        text += ':';
        text += std::to_string(e.shownState);
    }
    sink.Progress("heights", text + progress_text::Hint());
}

// Lists the position of every element without a filter, so here a point's place in the line is its
// element index.
void CGameGatherColumn::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!text.empty())
            text += ' ';
        text += progress_text::Point(e.position);
    }
    sink.Progress("gather", text + progress_text::Hint());
}

// Only elements of kind 1 are reported, as 1 for visible and 0 for hidden; the places count those
// elements alone.
void CLocker::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    for (const TTemplateElement& e : elements)
        if (e.mutex == 1)
            values.push_back(e.visible ? 1 : 0);
    sink.Progress("locker", progress_text::Join(values) + progress_text::Hint());
}

// Kinds 1 and 2 are mixed in one list in element order, not grouped by kind.
void CLockGate::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    for (const TTemplateElement& e : elements)
        if (e.mutex == 1 || e.mutex == 2)
            values.push_back(Degrees(e.current_angle));
    sink.Progress("lockgate", progress_text::Join(values) + progress_text::Hint());
}

// The spot each gear stands on (by its place among the spots), "-" off the spots.
void CGears::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements) {
        // Only elements of kind 0 are treated as gears here.
        if (e.mutex != 0)
            continue;
        std::string on = "-";
        for (size_t i = 0; i < spots.size(); ++i) {
            // spots holds element indices, so the value is checked against the element range
            // before it is used.
            const int spot = spots[i];
            if (spot >= 0 && spot < static_cast<int>(elements.size()) &&
                elements[static_cast<size_t>(spot)].position == e.position)
                on = std::to_string(i);
        }
        text += (text.empty() ? "" : " ") + on;
    }
    sink.Progress("gears", text + progress_text::Hint());
}

// The handle and the car are pointers that may be null; "-" then stands in for the point.
void CLift::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("lift", "handle " + (handle ? progress_text::Point(handle->position) : std::string("-")) +
                              " car " + (car ? progress_text::Point(car->position) : std::string("-")) +
                              (solved ? " up" : "") + progress_text::Hint());
}

// Only the elements that IsTarget accepts are listed, so the places count targets rather than all
// elements.
void CGameLevers::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    for (const TTemplateElement& e : elements)
        if (IsTarget(e))
            values.push_back(e.shownState);
    sink.Progress("levers", progress_text::Join(values) + progress_text::Hint());
}

// The points of each drawn line, and the sparks of wrong clicks still shown.
void CLinkPointGame::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    // A line is reported by its number of points, so one that is being extended shows a growing
    // number.
    for (const std::vector<qelVector>& line : lines)
        values.push_back(static_cast<int>(line.size()));
    sink.Progress("links", "lines " + progress_text::Join(values) + " sparks " +
                               std::to_string(sparks.size()) + progress_text::Hint());
}

void CGameInsertShapeInPoint::DescribeProgress(ITraceSink& sink) const {
    int covered = 0, shapes = 0;
    for (const TTemplateElement& e : elements)
        if (e.mutex == 1) {
            // Both counts are taken inside the same kind test, so covered can never exceed shapes.
            ++shapes;
            covered += e.accept_good_state ? 1 : 0;
        }
    std::string text = "covered " + std::to_string(covered) + " of " + std::to_string(shapes);
    for (const TRing& ring : rings)
        if (!ring.points.empty())
            text += " centre " + progress_text::Point(ring.points.front().position);
    sink.Progress("rings", text + progress_text::Hint());
}

// Each piece's picture, then the lit joints.
void CEnergyChain::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    int lit = 0;
    // One pass serves both results: pieces add their picture to the list, while connectors are
    // only counted, and only in state 1.
    for (const TTemplateElement& e : elements) {
        if (e.mutex == kPiece)
            values.push_back(e.current_state);
        if (e.mutex == kConnector && e.current_state == 1)
            ++lit;
    }
    sink.Progress("energy",
                  progress_text::Join(values) + " lit " + std::to_string(lit) + progress_text::Hint());
}

// The ring being painted, then each petal's look.
void CFlower::DescribeProgress(ITraceSink& sink) const {
    std::vector<int> values;
    // Elements that are not petals are passed over, so the looks are numbered by petal.
    for (const TTemplateElement& e : elements)
        if (IsPetal(e))
            values.push_back(ShownLook(e));
    sink.Progress("flower", "ring " + std::to_string(stage) + " " + progress_text::Join(values) +
                                progress_text::Hint());
}
