// The sliding tiles: the move rule on the swap puzzle's board and a shuffle that can be undone.
#include "minigames/sliding_tiles.h"

#include "engine/qel_sprite.h"
#include "media/sound_manager.h"
#include "support/geometry.h"

#include <algorithm>
#include <cstdlib>

// Keeps a sliding board solvable and lets only its blank trade places with a neighbour. BuildField
// shuffles, reads the arrangement as a cell-ordered list, tests its parity and repairs a failing
// board with one exchange before the sprites are placed. Later moves look the pieces up in the
// placed cells, and SwapPieces leaves the exchange itself to the field game.
bool IsSlidingBoardSolvable(const std::vector<int>& pieces, int columns) {
    const int count = static_cast<int>(pieces.size());
    if (columns <= 0 || count == 0)
        return true;
    const auto blank = std::find(pieces.begin(), pieces.end(), kSlidingBlank);
    if (blank == pieces.end()) {
        for (int i = 0; i < count; ++i)
            if (pieces[static_cast<size_t>(i)] != i)
                return false;
        return true;
    }
    // Parity of the permutation by counting the cycles of cell -> piece.
    std::vector<bool> seen(static_cast<size_t>(count), false);
    // A cycle of L pieces takes L - 1 exchanges: {1, 2, 0} is one cycle of three and adds 2.
    int transpositions = 0;
    for (int i = 0; i < count; ++i) {
        if (seen[static_cast<size_t>(i)])
            continue;
        int length = 0;
        // The range test ends the chain at a -1, which PiecesInCellOrder gives for a cell without
        // a piece.
        for (int k = i; k >= 0 && k < count && !seen[static_cast<size_t>(k)];
             k = pieces[static_cast<size_t>(k)]) {
            seen[static_cast<size_t>(k)] = true;
            ++length;
        }
        transpositions += length - 1;
    }
    // A slide is one exchange and moves the blank one cell, so both parities flip together. With
    // four columns and only 14 and 15 exchanged, the blank is at cell 14: distance 1, one
    // exchange, solvable.
    const int at = static_cast<int>(blank - pieces.begin());
    const int distance =
        std::abs(at % columns - kSlidingBlank % columns) + std::abs(at / columns - kSlidingBlank / columns);
    return transpositions % 2 == distance % 2;
}

std::vector<int> CTag::PiecesInCellOrder() const {
    const int n = PiecesPerSide(desc.field_data.segments);
    std::vector<int> pieces;
    for (int i = 0; i < n * n; ++i) {
        // Keys are {column, row}: cell 6 of a four-wide board is {2, 1}.
        auto it = arrangement.find({i % n, i / n});
        pieces.push_back(it == arrangement.end() ? -1 : it->second);
    }
    return pieces;
}

void CTag::BuildField() {
    cells.clear();
    ShuffleField(desc.field_data);
    const int n = PiecesPerSide(desc.field_data.segments);
    const std::vector<int> pieces = PiecesInCellOrder();
    if (n > 0 && std::find(pieces.begin(), pieces.end(), kSlidingBlank) != pieces.end() &&
        !IsSlidingBoardSolvable(pieces, n)) {
        // Exchanging two pieces other than the blank flips the permutation's parity.
        std::vector<TCellKey> others;
        for (const auto& [key, piece] : arrangement)
            if (piece != kSlidingBlank)
                others.push_back(key);
        if (others.size() >= 2)
            std::swap(arrangement[others[0]], arrangement[others[1]]);
    }
    // Placed last, so that the sprites show the repaired arrangement.
    PlaceAllPieceSprites();
}

int CTag::SwapPieces(int, int clickedPiece, const TMiniGameField& field) {
    g_SoundManager.PlaySound("mini_games_operations", false);
    if (clickedPiece == kSlidingBlank)
        return 0;
    const TCellKey none{-1, -1};
    TCellKey blank = none, clicked = none;
    for (const auto& [key, cell] : cells) {
        if (cell.piece == kSlidingBlank)
            blank = key;
        if (cell.piece == clickedPiece)
            clicked = key;
    }
    if (blank == none || clicked == none)
        return 0;
    // Cells {2, 3} and {3, 3} give 1 + 0 and may slide; a diagonal neighbour gives 1 + 1 and is
    // refused.
    const int dc = std::abs(blank.first - clicked.first);
    const int dr = std::abs(blank.second - clicked.second);
    if (dc + dr != 1)
        return 0;
    return CFieldMiniGame::SwapPieces(kSlidingBlank, clickedPiece, field);
}
