// Trace texts of the turning and sliding boards.
#include "app/turning_games_trace.h"

#include "gui/hint_button.h"
#include "minigames/pivot_rotation.h"
#include "minigames/rotate_discs.h"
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
    } else if (auto* spheres = dynamic_cast<CSphere*>(&game)) {
        // Each element's turn.
        *kind = "spheres";
        for (const TTemplateElement& e : spheres->elements)
            text += (text.empty() ? "" : " ") + Degrees(e.current_angle);
    }
    return text;
}
