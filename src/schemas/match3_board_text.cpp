// Reading the board texts of match-3 descriptions and the press-in-order sequence.
#include "schemas/match3_board_text.h"

namespace {

// The decimal integer read at position pos of text, or 0 past its end or without digits.
int NumberAt(const std::string& text, std::size_t pos) {
    int value = 0;
    if (pos < text.size()) {
        ParseValue<int>(text.c_str() + pos, &value);
    }
    return value;
}

} // namespace

std::vector<TMatch3BoardCell> ParseMatch3Board(const TMatch3BoardText& text) {
    std::vector<TMatch3BoardCell> cells;
    for (std::size_t pos = 0; pos < text.words.size(); ++pos) {
        if (text.words[pos] == ' ') {
            continue;
        }
        TMatch3BoardCell cell;
        cell.text_position = pos;
        cell.kind = NumberAt(text.words, pos);
        cell.iterations = NumberAt(text.iterations_matrix, pos);
        cell.alpha = NumberAt(text.alpha_matrix, pos);
        cell.spec_obj = NumberAt(text.spec_obj_matrix, pos);
        cell.bonus = NumberAt(text.bonus_matrix, pos);
        cell.has_fill = pos < text.matrix_fill.size();
        cell.fill = NumberAt(text.matrix_fill, pos);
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

TMatch3BoardText Match3BoardTextOf(const TWordsDesc& desc) {
    // Texts are UTF-8 in the file and the narrow encoding is UTF-8 here: no conversion is needed.
    TMatch3BoardText text;
    text.words = desc.words;
    text.iterations_matrix = desc.iterations_matrix;
    text.alpha_matrix = desc.alpha_matrix;
    text.spec_obj_matrix = desc.spec_obj_matrix;
    text.bonus_matrix = desc.bonus_matrix;
    text.matrix_fill = desc.matrix_fill;
    text.width = desc.width;
    return text;
}

std::vector<int> ParsePressOrder(const std::string& words) {
    std::vector<int> order;
    std::size_t start = 0;
    while (true) {
        std::size_t blank = words.find(' ', start);
        std::string piece =
            words.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        int value = 0;
        ParseValue<int>(piece.c_str(), &value);
        order.push_back(value);
        if (blank == std::string::npos) {
            break;
        }
        start = blank + 1;
    }
    return order;
}
