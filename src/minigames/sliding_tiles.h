// CTag (game type 10): the sliding tiles on the swap puzzle's board. Piece 15 is the blank; a click on a
// piece next to it (not diagonally) slides that piece into the blank's cell. There is no selection step
// and moves earn no swap score; the board, its drawing, the completion test and the time bonus are the
// swap puzzle's.
#pragma once

#include "minigame_core/puzzle_game.h"

// The piece that stands for the blank cell, on boards of any size.
constexpr int kSlidingBlank = 15;

// Whether cell-ordered pieces (cell i of a columns-wide board holds pieces[i]) can be slid home: the
// permutation's parity must match the parity of the blank's distance from its own cell. A board without
// the blank piece cannot move at all and counts as solvable only when every piece is home.
bool IsSlidingBoardSolvable(const std::vector<int>& pieces, int columns);

class CTag : public CPuzzleGame {
public:
    // The swap puzzle's board, made solvable: a shuffle that no sliding could undo has two of its pieces
    // (neither the blank) exchanged.
    void BuildField() override;
    // Slides the clicked piece into the blank's cell when the two cells share a side; the number of
    // pieces then on their own cells, or 0 for no move. The selected piece plays no part.
    int SwapPieces(int selectedPiece, int clickedPiece, const TMiniGameField& field) override;
    bool IsPieceMisplaced(int, int) override { return true; }
    bool CanSwapWithSelected(int) override { return true; }
    bool ScoresSwaps() override { return false; }

    // The arrangement's pieces in cell order.
    std::vector<int> PiecesInCellOrder() const;
};
