// What the swap room's games tell the run trace: the counters' and exchanged elements' places, the kinds
// of the pairs in list order, the rings' angles in hundredths, the tool's place with the items left, the
// boiler's request and count, each followed by the hint button's state.
#include "games/trace_sink.h"
#include "minigame_core/progress_text.h"
#include "minigames/boiler_game.h"
#include "minigames/magic_circles.h"
#include "minigames/swap_games.h"
#include "minigames/tool_table.h"

#include <cmath>

namespace {

std::string Places(const std::vector<TTemplateElement>& elements) {
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!text.empty())
            text += ' ';
        text += progress_text::Point(e.position);
    }
    return text;
}

} // namespace

void CSwapCounters::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("counters", Places(elements) + progress_text::Hint());
}

void CCollectRightGame::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("exchange", Places(elements) + progress_text::Hint());
}

void CGameSwapObject::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(e.mutex);
    }
    sink.Progress("pairs", text + progress_text::Hint());
}

void CMagicCircles::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(static_cast<int>(std::lround(e.current_angle * 100.0f)));
    }
    text += " mode " + std::to_string(turnMode);
    sink.Progress(IsSuper() ? "linked" : "circles", text + progress_text::Hint());
}

void CTable::DescribeProgress(ITraceSink& sink) const {
    const TTemplateElement* toolElement = ElementAt(tool);
    int items = 0;
    for (const TTemplateElement& e : elements)
        items += e.mutex == 2 && e.visible ? 1 : 0;
    sink.Progress(
        "table", "tool " + (toolElement ? progress_text::Point(toolElement->position) : std::string("none")) +
                     " items " + std::to_string(items) + progress_text::Hint());
}

void CAddsCorrect::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("boiler", "asks " + std::to_string(required) + " count " + std::to_string(rightCount) +
                                " carry " + std::to_string(carryMode) + progress_text::Hint());
}
