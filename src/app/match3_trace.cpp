// Trace text of the match-3 game.
#include "app/match3_trace.h"

#include "match3/match3_chip.h"
#include "match3/match3_game.h"

std::string Match3TraceText(CFieldMiniGame& game, std::string* kind) {
    auto* board = dynamic_cast<CMatch3*>(&game);
    if (!board)
        return std::string();
    *kind = "match3";
    // Each chip by the index of its kind in the level's object list, '.' for an empty cell and '*' for a
    // chip that is going; rows from the top, separated by '/'.
    std::string cells;
    for (int row = 0; row < board->rows; ++row) {
        if (row > 0)
            cells += '/';
        for (int column = 0; column < board->columns; ++column) {
            const CMatch3WorldObject* chip = board->ChipAtCell(board->CellIndex(column, row));
            cells += !chip                                    ? '.'
                     : chip->state == kChipAccepted           ? '*'
                     : chip->colour >= 0 && chip->colour < 10 ? static_cast<char>('0' + chip->colour)
                                                              : '?';
        }
    }
    return "phase " + std::to_string(board->board_phase) + " type " + std::to_string(board->game_type) +
           " turn " + std::to_string(board->orientation) + " score " + std::to_string(board->score) +
           " moves " + std::to_string(board->saved.current_clicks) +
           (board->collapsing ? " collapsing" : "") + " board " + cells;
}
