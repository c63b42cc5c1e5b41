// The board texts of a match-3 description: cells from "words" and the per-cell numbers of the other
// matrices at the same character positions.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One cell of a match-3 board as its description writes it.
struct TMatch3BoardCell {
    int kind = 0;
    int iterations = 0; // "iterations_matrix": layer count
    int alpha = 0;      // "alpha_matrix"
    int spec_obj = 0;   // "spec_obj_matrix": a special object's index
    int bonus = 0;      // "bonus_matrix": a bonus's index
    bool has_fill = false;
    int fill = 0; // "matrix_fill", only where has_fill
    int column = 0;
    int row = 0;
    std::size_t text_position = 0; // character position in "words"
};

// The board texts of one description, in the form the board is built from.
struct TMatch3BoardText {
    std::string words;
    std::string iterations_matrix;
    std::string alpha_matrix;
    std::string spec_obj_matrix;
    std::string bonus_matrix;
    std::string matrix_fill;
    int width = 0;
};

// Every character of "words" other than a blank makes a cell, numbered in text order; each number is
// the decimal integer read at that position (white space skipped, optional sign, digits; none reads 0).
// Cell i lies in column i mod width and row i div width. A matrix shorter than "words" gives 0 past its
// end; "matrix_fill" gives no fill there. A width below 1 puts every cell on row 0.
std::vector<TMatch3BoardCell> ParseMatch3Board(const TMatch3BoardText& text);
