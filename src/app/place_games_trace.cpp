// Trace texts of the maze, of the games of pieces on places, of the notepad and of the picture painted in
// stages.
#include "app/place_games_trace.h"

#include "gui/hint_button.h"
#include "minigames/linked_places.h"
#include "minigames/notepad_games.h"
#include "minigames/reachable_places.h"
#include "minigames/rotating_maze.h"

#include <cmath>

namespace {

std::string Rounded(float v) {
    return std::to_string(static_cast<int>(std::lround(v)));
}

} // namespace

std::string PlaceGameText(CFieldMiniGame& game, std::string* kind) {
    std::string text;
    if (auto* maze = dynamic_cast<CMaze*>(&game)) {
        // The board's angle in hundredths of a radian and the ball's place.
        *kind = "maze";
        if (!maze->board || !maze->ball)
            return text;
        text = "angle " + Rounded(maze->board->current_angle * 100.0f) + " ball " +
               Rounded(maze->ball->position.x) + "," + Rounded(maze->ball->position.y);
    } else if (auto* links = dynamic_cast<CMotionElement*>(&game)) {
        // The place number of each piece, and the selected piece (by its order among the pieces).
        *kind = "links";
        int k = 0;
        int selected = -1;
        for (const TTemplateElement& e : links->elements) {
            if (CMotionElement::IsPlace(e))
                continue;
            text += (text.empty() ? "" : " ") + std::to_string(e.first_state);
            if (&e == links->selected)
                selected = k;
            ++k;
        }
        if (selected != -1)
            text += " selected " + std::to_string(selected);
    } else if (auto* reach = dynamic_cast<CGamePutInPlace*>(&game)) {
        // The place each piece stands on (0 for none), then the places shown.
        *kind = "reach";
        for (const TTemplateElement& e : reach->elements) {
            if (!CGamePutInPlace::IsPiece(&e))
                continue;
            int on = 0;
            for (const auto& [n, place] : reach->placesByNumber)
                if (place->position == e.position) {
                    on = n;
                    break;
                }
            text += (text.empty() ? "" : " ") + std::to_string(on);
        }
        std::string shown;
        for (const auto& [n, place] : reach->placesByNumber)
            if (place->visible)
                shown += " " + std::to_string(n);
        if (!shown.empty())
            text += " shown" + shown;
    } else if (auto* notepad = dynamic_cast<CNotePadGame*>(&game)) {
        // The page shown and the press states of the previous and next buttons (3 when finished).
        *kind = "notepad";
        text = "page " + std::to_string(notepad->pageIndex) + " buttons " +
               std::to_string(notepad->prevButton ? notepad->prevButton->press_state : -1) + " " +
               std::to_string(notepad->nextButton ? notepad->nextButton->press_state : -1);
        return text;
    } else if (auto* painting = dynamic_cast<CPaletteFlower*>(&game)) {
        // The stage and each part's press state (0 at rest, 1 under the pointer, 2 waiting for a later
        // stage or being pressed, 3 painted).
        *kind = "painting";
        text = "stage " + std::to_string(painting->stage);
        for (const TTemplateElement& e : painting->elements)
            text += " " + std::to_string(e.press_state);
    } else {
        return text;
    }
    return text + " hint " + std::to_string(GetHintButtonState());
}
