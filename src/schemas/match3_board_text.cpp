// Reading the board texts of match-3 descriptions.
#include "schemas/match3_board_text.h"

#include "xmlbind/value_text.h"

namespace {

// The decimal integer read at position pos of text, or 0 past its end or without digits.
int NumberAt(const std::string& text, std::size_t pos) {
    // The zero start is the result for a position past the end, where nothing is parsed.
    int value = 0;
    if (pos < text.size()) {
        ParseValue<int>(text.c_str() + pos, &value);
    }
    return value;
}

} // namespace

std::vector<TMatch3BoardCell> ParseMatch3Board(const TMatch3BoardText& text) {
    std::vector<TMatch3BoardCell> cells;
    // pos counts blanks too, which keeps the other matrices aligned with "words".
    for (std::size_t pos = 0; pos < text.words.size(); ++pos) {
        if (text.words[pos] == ' ') {
            continue;
        }
        TMatch3BoardCell cell;
        cell.text_position = pos;
        // Parsing runs on from pos: "12 3" gives three cells, of kinds 12, 2 and 3.
        cell.kind = NumberAt(text.words, pos);
        cell.iterations = NumberAt(text.iterations_matrix, pos);
        cell.alpha = NumberAt(text.alpha_matrix, pos);
        cell.spec_obj = NumberAt(text.spec_obj_matrix, pos);
        cell.bonus = NumberAt(text.bonus_matrix, pos);
        // Tells a written 0 from a matrix that ended earlier.
        cell.has_fill = pos < text.matrix_fill.size();
        cell.fill = NumberAt(text.matrix_fill, pos);
        // Taken before the push, so it counts earlier cells without blanks: with width 3, index 4
        // lands in column 1, row 1.
        const int index = static_cast<int>(cells.size());
        if (text.width > 0) {
            cell.column = index % text.width;
            cell.row = index / text.width;
        } else {
            cell.column = index;
            cell.row = 0;
        }
        cells.push_back(cell);
    }
    return cells;
}
