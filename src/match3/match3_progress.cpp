// What the match-3 game tells the run trace: its board phase, game type, quarter turns, score, moves,
// whether the board collapses, whether it rests waiting for the player, the gun's loaded chip, the layers
// left by cell, the bonuses still hidden by cell, the second game's fade-in and hint button, and the chips
// by cell.
#include "games/trace_sink.h"
#include "gui/hint_button.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"

#include <algorithm>

void CMatch3::DescribeProgress(ITraceSink& sink) const {
    const CMatch3* board = this;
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
    // The layers left on each cell, by rows as the chips.
    std::string layers;
    for (int row = 0; row < board->rows; ++row) {
        if (row > 0)
            layers += '/';
        for (int column = 0; column < board->columns; ++column)
            layers += static_cast<char>('0' + std::min(9, board->LayersLeft(board->CellIndex(column, row))));
    }
    // The bonuses still hidden under their cells: '1', else '0'.
    std::string bonuses;
    for (int row = 0; row < board->rows; ++row) {
        if (row > 0)
            bonuses += '/';
        for (int column = 0; column < board->columns; ++column) {
            const int cell = board->CellIndex(column, row);
            const bool hidden = cell >= 0 && cell < static_cast<int>(board->bonus_cells.size()) &&
                                cell < static_cast<int>(board->bonus_progress.size()) &&
                                board->bonus_cells[cell] != 0 && board->bonus_progress[cell] != 1 &&
                                board->bonus_progress[cell] != 2;
            bonuses += hidden ? '1' : '0';
        }
    }
    // The alpha cells, whose chips are never in a run and cannot be picked up: '1', else '0'.
    std::string alpha;
    for (int row = 0; row < board->rows; ++row) {
        if (row > 0)
            alpha += '/';
        for (int column = 0; column < board->columns; ++column)
            alpha += board->IsAlphaCell(board->CellIndex(column, row)) ? '1' : '0';
    }
    // At rest: in play, and nothing moves, falls, swaps, turns, waits to be cleared or is in hand, so the
    // board waits for the player.
    const bool rest = board->board_phase == kBoardPlay && board->cascade_state == 0 &&
                      board->swap_state == 0 && board->drag_state == 0 && !board->chips_moving &&
                      board->dropping_objects.empty() && board->fall_moves.empty() &&
                      board->pending_chip_clears.empty() && board->pending_layer_clears.empty() &&
                      board->board_angle == board->target_angle && !board->gun_firing &&
                      !board->chips_rising && !board->tool_desc;
    // The gun's loaded chip by the index of its kind, '-' for none.
    const CMatch3WorldObject* gun = board->gun_chip;
    const std::string loaded = gun && gun->colour >= 0 && gun->colour < 10
                                   ? std::string(1, static_cast<char>('0' + gun->colour))
                                   : "-";
    // The second game: its chips' fade-in and the hint button's look, which it sets on every frame.
    const std::string second = board->second_rules
                                   ? " fade " + std::to_string(static_cast<int>(board->chip_alpha)) +
                                         " hint " + std::to_string(GetHintButtonState())
                                   : std::string();
    sink.Progress("match3",
                  "phase " + std::to_string(board->board_phase) + " type " +
                      std::to_string(board->game_type) + " turn " + std::to_string(board->orientation) +
                      " score " + std::to_string(board->score) + " moves " +
                      std::to_string(board->saved.current_clicks) + (board->collapsing ? " collapsing" : "") +
                      (rest ? " rest" : "") + " gun " + loaded + " layers " + layers + " bonus " + bonuses +
                      " alpha " + alpha + second + " board " + cells);
}
