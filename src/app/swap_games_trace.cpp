// Trace texts of the swap room's games.
#include "app/swap_games_trace.h"

#include "gui/hint_button.h"
#include "minigames/boiler_game.h"
#include "minigames/magic_circles.h"
#include "minigames/swap_games.h"
#include "minigames/tool_table.h"

#include <cmath>

namespace {

// Turns the state of a swap-room game into one line of text by finding its concrete class and
// reading that class's public fields. The casts are tried in turn and the first match sets the
// kind and the body; the shared ending then adds the hint button's state. Positions are rounded to
// whole numbers, so tiny differences in the floats do not alter the text.
std::string Point(const qelVector& p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}

template <class Game> std::string Places(const Game& game) {
    // A space goes before each entry except the first, so elements at (10.4, 20.6) and (3.5, 7.0)
    // give "10,21 4,7".
    std::string text;
    for (const TTemplateElement& e : game.elements)
        text += (text.empty() ? "" : " ") + Point(e.position);
    return text;
}

} // namespace

std::string SwapGamesText(CFieldMiniGame& game, std::string* kind) {
    std::string text;
    // The kind is written through the pointer without a test, so it must not be null.
    if (auto* counters = dynamic_cast<CSwapCounters*>(&game)) {
        *kind = "counters";
        text = Places(*counters);
    } else if (auto* exchange = dynamic_cast<CCollectRightGame*>(&game)) {
        *kind = "exchange";
        text = Places(*exchange);
    } else if (auto* pairs = dynamic_cast<CGameSwapObject*>(&game)) {
        *kind = "pairs";
        for (const TTemplateElement& e : pairs->elements)
            text += (text.empty() ? "" : " ") + std::to_string(e.mutex);
    } else if (auto* circles = dynamic_cast<CMagicCircles*>(&game)) {
        *kind = circles->IsSuper() ? "linked" : "circles";
        // Angles are written as whole hundredths: 1.5708 becomes 157.
        for (const TTemplateElement& e : circles->elements)
            text += (text.empty() ? "" : " ") +
                    std::to_string(static_cast<int>(std::lround(e.current_angle * 100.0f)));
        text += " mode " + std::to_string(circles->turnMode);
    } else if (auto* table = dynamic_cast<CTable*>(&game)) {
        *kind = "table";
        // The lookup may give null, in which case the text says "none" instead of a place.
        const TTemplateElement* tool = table->ElementAt(table->tool);
        int items = 0;
        // The condition covers both tests: an element counts when its mutex is 2 and it is
        // visible, and hidden ones add 0.
        for (const TTemplateElement& e : table->elements)
            items += e.mutex == 2 && e.visible ? 1 : 0;
        text = "tool " + (tool ? Point(tool->position) : std::string("none")) + " items " +
               std::to_string(items);
    } else if (auto* boiler = dynamic_cast<CAddsCorrect*>(&game)) {
        *kind = "boiler";
        text = "asks " + std::to_string(boiler->required) + " count " + std::to_string(boiler->rightCount) +
               " carry " + std::to_string(boiler->carryMode);
    } else {
        // Any other game leaves before the hint is added. The kind is not written on this path and
        // keeps what the caller put in it.
        return text;
    }
    return text + " hint " + std::to_string(GetHintButtonState());
}
