// What the maze, the games of pieces on places, the notepad and the picture painted in stages tell the run
// trace: what the player has done so far, in a few words, followed by the hint button's state (the
// notepad, a viewer, gives none).
#include "games/trace_sink.h"
#include "minigame_core/progress_text.h"
#include "minigames/linked_places.h"
#include "minigames/notepad_games.h"
#include "minigames/reachable_places.h"
#include "minigames/rotating_maze.h"

// The board's angle in hundredths of a radian and the ball's place.
void CMaze::DescribeProgress(ITraceSink& sink) const {
    if (!board || !ball) {
        sink.Progress("maze", std::string());
        return;
    }
    sink.Progress("maze", "angle " + progress_text::Rounded(board->current_angle * 100.0f) + " ball " +
                              progress_text::Rounded(ball->position.x) + "," +
                              progress_text::Rounded(ball->position.y) + progress_text::Hint());
}

// The place number of each piece, and the selected piece (by its order among the pieces).
void CMotionElement::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    int k = 0;
    int chosen = -1;
    for (const TTemplateElement& e : elements) {
        if (IsPlace(e))
            continue;
        if (!text.empty())
            text += ' ';
        text += std::to_string(e.first_state);
        if (&e == selected)
            chosen = k;
        ++k;
    }
    if (chosen != -1)
        text += " selected " + std::to_string(chosen);
    sink.Progress("links", text + progress_text::Hint());
}

// The place each piece stands on (0 for none), then the places shown.
void CGamePutInPlace::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (const TTemplateElement& e : elements) {
        if (!IsPiece(&e))
            continue;
        int on = 0;
        for (const auto& [n, place] : placesByNumber)
            if (place->position == e.position) {
                on = n;
                break;
            }
        if (!text.empty())
            text += ' ';
        text += std::to_string(on);
    }
    std::string shown;
    for (const auto& [n, place] : placesByNumber) {
        if (!place->visible)
            continue;
        shown += ' ';
        shown += std::to_string(n);
    }
    if (!shown.empty())
        text += " shown" + shown;
    sink.Progress("reach", text + progress_text::Hint());
}

// The page shown and the press states of the previous and next buttons (3 when finished).
void CNotePadGame::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("notepad", "page " + std::to_string(pageIndex) + " buttons " +
                                 std::to_string(prevButton ? prevButton->press_state : -1) + " " +
                                 std::to_string(nextButton ? nextButton->press_state : -1));
}

// The stage and each part's press state (0 at rest, 1 under the pointer, 2 waiting for a later stage or
// being pressed, 3 painted).
void CPaletteFlower::DescribeProgress(ITraceSink& sink) const {
    std::string text = "stage " + std::to_string(stage);
    for (const TTemplateElement& e : elements) {
        text += ' ';
        text += std::to_string(e.press_state);
    }
    sink.Progress("painting", text + progress_text::Hint());
}
