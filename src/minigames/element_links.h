// Index lists written into a board element's text members: numbers separated by "|".
#pragma once

#include <string>
#include <vector>

// Each piece between "|" separators (and the last piece) read as a decimal integer; a piece that is no
// number reads as 0. An empty text gives an empty list.
std::vector<int> ParseIndexList(const std::string& text);
