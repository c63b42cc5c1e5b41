// What the turning and sliding boards tell the run trace: each element's turn in degrees or each piece's
// place, what the game is doing, and the hint button's state.
#include "games/trace_sink.h"
#include "minigame_core/progress_text.h"
#include "minigames/pivot_rotation.h"
#include "minigames/rotate_discs.h"
#include "minigames/sliding_shields.h"
#include "minigames/stone_lines.h"
#include "minigames/turning_spheres.h"

#include <cmath>

// Each disc's turn, then the mode (0 idle, 2 turning, 7 settling).
void CGameRotateDisc::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements)
        text += progress_text::Degrees(e.current_angle) + " ";
    text += "mode " + std::to_string(turnMode) + progress_text::Hint();
    sink.Progress("discs", text);
}

// Each piece's place, then the mode (0 idle, 2 turning, 9 solved).
void CGameRotationAround::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements)
        if (e.mutex > 9)
            text += progress_text::Point(e.position) + " ";
    text += "mode " + std::to_string(turnMode) + progress_text::Hint();
    sink.Progress("pivot", text);
}

// Each piece's x, then whether the button is held after a press.
void CShield::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements)
        if (IsPiece(e))
            text += std::to_string(static_cast<int>(std::lround(e.position.x))) + " ";
    text += "press " + std::to_string(pressMode) + progress_text::Hint();
    sink.Progress("shields", text);
}

// Each stone's place, the lit lines (1 lit, 0 dark) and whether a stone is dragged.
void CStoneLines::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TStoneRecord& stone : stones)
        text += progress_text::Point(stone.position) + " ";
    text += "lit ";
    for (const TStoneLine& line : lines)
        text += line.lit ? "1" : "0";
    text += " drag " + std::to_string(dragMode);
    sink.Progress("stones", text);
}

// Each element's turn.
void CSphere::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!text.empty())
            text += ' ';
        text += progress_text::Degrees(e.current_angle);
    }
    sink.Progress("spheres", text);
}
