// The pieces of a mini-games-mode level, their order and the run that carries them to their places.
#include "scenes/mini_game_pieces.h"

#include "support/text_format.h"

#include <algorithm>

// Plays a line of pieces as a permutation of indices checked against a clock. Reset copies the
// pieces and lays out the order 0, 1, 2 and so on; SetOrder and Swap rearrange only the indices,
// so InPlace can look pieces up unchecked. After Begin, Advance counts arrivals until one
// mismatches or all match.
void CMiniGamePieceRun::Reset(const std::vector<TMiniGamePiece>& levelPieces) {
    pieces = levelPieces;
    order.clear();
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        order.push_back(i);
    running = false;
    arrived = 0;
    clock = 0.0f;
}

bool CMiniGamePieceRun::SetOrder(const std::vector<int>& pieceOrder) {
    if (pieceOrder.size() != pieces.size())
        return false;
    // With equal sizes, no index out of range and none repeated, every piece must occur once.
    std::vector<bool> seen(pieces.size(), false);
    for (int piece : pieceOrder) {
        if (piece < 0 || piece >= static_cast<int>(pieces.size()) || seen[static_cast<size_t>(piece)])
            return false;
        seen[static_cast<size_t>(piece)] = true;
    }
    order = pieceOrder;
    return true;
}

bool CMiniGamePieceRun::Swap(int first, int second) {
    if (running || first == second || first < 0 || second < 0 || first >= Count() || second >= Count())
        return false;
    std::swap(order[static_cast<size_t>(first)], order[static_cast<size_t>(second)]);
    return true;
}

void CMiniGamePieceRun::Begin() {
    running = true;
    arrived = 0;
    clock = 0.0f;
}

bool CMiniGamePieceRun::InPlace(int position) const {
    return pieces[static_cast<size_t>(order[static_cast<size_t>(position)])].place == position;
}

int CMiniGamePieceRun::Advance(float dt) {
    // Without pieces, 0 of 0 arrived would count as Reached at once.
    if (!running || pieces.empty())
        return Going;
    clock += dt;
    // Each step brings the next piece of the line to the place at its own position.
    while (clock >= kStepSeconds && arrived < Count()) {
        // The remainder carries over: a dt of 1.0 from zero lands two pieces and leaves about 0.2.
        clock -= kStepSeconds;
        ++arrived;
        if (!InPlace(arrived - 1)) {
            running = false;
            return Failed;
        }
    }
    if (arrived < Count())
        return Going;
    running = false;
    return Reached;
}

std::wstring CMiniGamePieceRun::RowText(int position) const {
    if (position < 0 || position >= Count())
        return {};
    std::wstring text = WidenUtf8(pieces[static_cast<size_t>(order[static_cast<size_t>(position)])].name);
    // The count outlives the run, so the marks stay until Begin or Reset.
    if (position < arrived)
        text += InPlace(position) ? L": in place" : L": wrong place";
    return text;
}
