// Trace texts of the turning and sliding boards.
#include "app/turning_games_trace.h"

#include "gui/hint_button.h"
#include "minigames/pivot_rotation.h"
#include "minigames/rotate_discs.h"
#include "minigames/sliding_shields.h"
#include "minigames/stone_lines.h"
#include "minigames/turning_spheres.h"

#include <cmath>

namespace {

std::string Degrees(float radians) {
    return std::to_string(static_cast<int>(std::lround(radians * 180.0 / M_PI)));
}

std::string Point(const qelVector& p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}

std::string Hint() {
    return " hint " + std::to_string(GetHintButtonState());
}

} // namespace

std::string TurningGamesText(CFieldMiniGame& game, std::string* kind) {
    std::string text;
    if (auto* discs = dynamic_cast<CGameRotateDisc*>(&game)) {
        // Each disc's turn, then the mode (0 idle, 2 turning, 7 settling).
        *kind = "discs";
        for (const TTemplateElement& e : discs->elements)
            text += Degrees(e.current_angle) + " ";
        text += "mode " + std::to_string(discs->turnMode) + Hint();
    } else if (auto* pivot = dynamic_cast<CGameRotationAround*>(&game)) {
        // Each piece's place, then the mode (0 idle, 2 turning, 9 solved).
        *kind = "pivot";
        for (const TTemplateElement& e : pivot->elements)
            if (e.mutex > 9)
                text += Point(e.position) + " ";
        text += "mode " + std::to_string(pivot->turnMode) + Hint();
    } else if (auto* shields = dynamic_cast<CShield*>(&game)) {
        // Each piece's x, then whether the button is held after a press.
        *kind = "shields";
        for (const TTemplateElement& e : shields->elements)
            if (CShield::IsPiece(e))
                text += std::to_string(static_cast<int>(std::lround(e.position.x))) + " ";
        text += "press " + std::to_string(shields->pressMode) + Hint();
    } else if (auto* stones = dynamic_cast<CStoneLines*>(&game)) {
        // Each stone's place, the lit lines (1 lit, 0 dark) and whether a stone is dragged.
        *kind = "stones";
        for (const CStoneLines::TStoneRecord& stone : stones->stones)
            text += Point(stone.position) + " ";
        text += "lit ";
        for (const CStoneLines::TStoneLine& line : stones->lines)
            text += line.lit ? "1" : "0";
        text += " drag " + std::to_string(stones->dragMode);
    } else if (auto* spheres = dynamic_cast<CSphere*>(&game)) {
        // Each element's turn.
        *kind = "spheres";
        for (const TTemplateElement& e : spheres->elements)
            text += (text.empty() ? "" : " ") + Degrees(e.current_angle);
    }
    return text;
}
