// Index lists of the board elements.
#include "minigames/element_links.h"

#include <cstdlib>

// Splits a text at its bars into integers, keeping the place of each piece: "4||7" gives 4, 0, 7,
// and a bar at the end adds a last 0.
std::vector<int> ParseIndexList(const std::string& text) {
    std::vector<int> out;
    if (text.empty())
        return out;
    size_t from = 0;
    while (true) {
        const size_t bar = text.find('|', from);
        const std::string piece =
            text.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        out.push_back(static_cast<int>(std::strtol(piece.c_str(), nullptr, 10)));
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    return out;
}
