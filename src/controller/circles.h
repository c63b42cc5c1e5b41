// The circles of the play screen: blinking light slots and the open-circle slots where the match-3 games
// send their counters, read from the circles description; and the object lists a finished game hands to
// its bookkeeping.
#pragma once

#include "engine/qel_vector.h"
#include "schemas/puzzles.h"

#include <set>
#include <vector>

struct TActivateObj;
struct TGame;

constexpr const char* kCirclesFile = "data/Scripts/Game/Circles.xml";

struct TCircleSlot {
    int animation = -1;
    qelVector pos;
    int state = 1; // 0 lit, 1 dark
    float timer = 0.0f;
    float alpha = 255.0f;
    bool shown = true;
    bool free = false;
};

class CCircles {
public:
    // Reads the description (disk, else the file-system module) and replaces the slots; false for an empty
    // path, an unreadable file or another root, which keep the old slots. The open delay restarts always.
    bool Load(const char* path);
    void Clear();
    // dialogOpen: a dialog of the GUI is open (the open circles then wait).
    void Update(float dt, bool dialogOpen);
    // The open circles shown; those whose index is among the used ids are taken.
    void PrepareOpenCircles(const std::set<int>& usedIds);
    bool GetOpenPosition(int i, qelVector* out) const;

    TCirclesDesc desc;
    std::vector<TCircleSlot> lights1;
    std::vector<TCircleSlot> lights2;
    std::vector<TCircleSlot> open;
    float openDelay = 3.0f;

private:
    void AddSlots(const std::vector<qelVector>& positions, const std::string& animation,
                  std::vector<TCircleSlot>& slots);
    void UpdateLights(std::vector<TCircleSlot>& slots, float dt);
};

extern CCircles g_Circles;

// For the match-3 games: "Open_Pos"[i] plus "counters_delta"; false (out untouched) outside the list.
bool GetCircleOpenPosition(int i, qelVector* out);

// What a game's bookkeeping takes of its record's object lists when the game is finished. The game classes
// implement it beside their game interface.
class IGameObjectLists {
public:
    virtual ~IGameObjectLists() = default;
    virtual void AddActivatedObject(int gameN, const TActivateObj& object) = 0;
    virtual void AddIteratedObject(int gameN, const TActivateObj& object, int specialIter) = 0;
    virtual void AddAcceptedObject(int gameN, const TActivateObj& object) = 0;
};

// Hands the record's "activated_objects", "iterated_objects" and "accepted_objects" to the game in order,
// then empties the three lists (a second call does nothing). Nothing without a game or a record.
void ApplyGameObjectLists(IGameObjectLists* game, TGame* record);
