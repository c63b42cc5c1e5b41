// CMemoryGame (game type 16): pairs of scene objects dealt face down into a grid. A press turns an object
// over (it shows its second look); two turned objects of the same type leave the board and score 100, an
// earlier one of another type turns back. Solved when no object is left. The board's objects belong to a
// world field of the game's own; the saved state names each remaining object's type and cell.
#pragma once

#include "minigame_core/find_words.h"

#include <string>
#include <vector>

class CWorldObject;
struct TMemoryCellSave;

class CMemoryGame : public CFindWords {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CMemoryGame() override;

    void Update(float dt) override;
    void Render() override { CBaseGame::Render(); }
    bool LoadInitialState(TGame* record) override;
    bool LoadSavedState(TSavedGameState* state, bool fromOpening) override;
    bool IsFinished() override { return solved; }
    bool IsCompleted() override { return solved; }
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    // The board's objects are drawn with the scene's world objects, after the window's background.
    bool RendersWorldObjectsAfter() override { return true; }

    // Deals the description's pairs at random into the cells, or puts the saved objects back into their
    // cells; every object is then placed on the grid.
    void BuildBoard(const std::vector<TMemoryCellSave>* saved);
    // Every object on the board shows its first look again.
    void TurnAllBack();
    // Takes the object off the board: its cell empties and it leaves its field with its collect effect.
    void RemoveCellObject(CWorldObject* object);
    // Whether two objects are of the same type (their descriptions' "type").
    static bool Matches(const CWorldObject* a, const CWorldObject* b);
    // Whether the object shows its second (turned) look.
    static bool IsTurned(const CWorldObject* object);
    static void SetTurned(CWorldObject* object, bool turned);
    // The number of cells that still hold an object.
    int ObjectsLeft() const;

    std::vector<CWorldObject*> cells;
    bool mouseWasDown = false;
    CWorldObject* selectedCell = nullptr;
};
