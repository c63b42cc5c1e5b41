// What a level of the mini-games mode is played with: the level's pieces stand in a line that the player
// sets in order while the level is prepared (two pieces change places), and a run carries them one after
// another, in that order, to the level's line of places. The run reaches the level's goal when every
// piece arrives at its own place and fails at the first piece that arrives at another.
#pragma once

#include "controller/location_sequence.h"

#include <string>
#include <vector>

class CMiniGamePieceRun {
public:
    enum Outcome : int { Failed = -1, Going = 0, Reached = 1 };
    // Seconds between two pieces of a run.
    static constexpr float kStepSeconds = 0.4f;

    // The level's pieces in the order the level sets them out; no run is going.
    void Reset(const std::vector<TMiniGamePiece>& levelPieces);
    // Puts the pieces in a saved order (piece numbers, one per line position); an order that is not each
    // piece once changes nothing. False when it was not taken.
    bool SetOrder(const std::vector<int>& pieceOrder);
    const std::vector<int>& Order() const { return order; }
    // Lets the pieces at two line positions change places while no run is going; false when nothing moved.
    bool Swap(int first, int second);

    // Starts a run from the first piece of the line.
    void Begin();
    // Moves the run on; the outcome once every piece arrived in its place (Reached) or one arrived at
    // another place (Failed), Going before and while no run is going. A level without pieces has no goal
    // of its own: its runs end only when its time runs out.
    int Advance(float dt);
    bool Running() const { return running; }
    // The pieces that arrived so far in this run.
    int Arrived() const { return arrived; }

    int Count() const { return static_cast<int>(order.size()); }
    // What the line shows at a position: the piece's name, and once it arrived whether it is in its place.
    std::wstring RowText(int position) const;

private:
    bool InPlace(int position) const;

    std::vector<TMiniGamePiece> pieces;
    std::vector<int> order;
    bool running = false;
    int arrived = 0;
    float clock = 0.0f;
};
