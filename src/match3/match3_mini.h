// CMatch3Mini: the second match-3 game (type 51). It plays the first game's boards, levels, saved state and
// chips with rules of its own: the run length follows the player's play mode, new chips come from the
// whole object list, a run through a corner counts its corner chip twice, the chips glide in from the
// picture's corners and fade in, falls run a thousand times faster until the board first rests, the tools
// come out of the toolbar's inventory and clear at once, and the whole game stands still while a dialog
// is open. Its state of play is one number (PlayState): the swap legs and the cascade never overlap.
#pragma once

#include "match3/match3_game.h"

#include <vector>

class CMatch3Mini : public CMatch3 {
public:
    CMatch3Mini();

    bool IsIdle() override { return PlayState() == 0; }
    // The board takes no keys and has no scroll arrows: the mouse is never busy with it.
    bool HandleKeys() override { return CBaseGame::HandleKeys(); }
    bool Init() override;

    // 0 idle (input is taken), 1 a swap under way, 2 a swap going back, 3 looking for falls, 4 falls moving.
    int PlayState() const { return swap_state != 0 ? swap_state : cascade_state; }

    // ---- set-up and frame ----
    // The frame step is the first game's, with these differences: the whole game stands still under any
    // dialog; it has no board effects of the first game's kind, no early Ctrl peek (the peek runs once, in
    // the play), no gun spawn period; a used tool waits for a board at rest, and the board looked at again
    // starts no cascade in that frame; the frame ends by setting the hint button.
    bool FrameHeldByDialog() override;
    void UpdateBoardEffects(float) override {}
    void PeekBeforeTools(float, bool) override {}
    bool ToolResolvesNow() const override;
    void AfterBoardRecheck(float, bool) override {}
    void CountSpawnPeriod(float) override {}
    void FinishFrame(float dt) override;
    void PlaceChipsAtStart() override { PlaceChipsAtCorners(); }
    // Puts every chip, unseen, on the picture corner of its quarter of the board.
    void PlaceChipsAtCorners();
    // Moves the chips of the board (or the old board) towards the picture corner on their side of the
    // board's middle; true when every chip is within maxDistance of its corner.
    bool DrainChips(float maxDistance, bool oldBoard, bool fade, float dt) override;
    // The falling chips' speed: slowed to a hundredth while Z is held in a cheat run.
    float FallSpeed(bool aslant) const override;
    // The board's step: while the board turns only the input pass; else the input pass, a swap leg or a
    // cascade step.
    void StepBoard(float dt) override;

    // ---- rules ----
    int MinimumRun() const override;
    bool CollectSpecialBonus(const std::string& typeName, const qelVector& position) override;

    // ---- move hints ----
    void FindMoveHint() override;
    void FindGroupHint() override;
    // The directions of a cell's neighbours, in the order they are tried.
    enum EDirection : int { kNoDirection = -1, kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
    // Adds the swaps of the cell (a, b) with a neighbour holding a chip of the kind (but the two skipped
    // directions); true when one was added.
    bool TryPromptNeighbours(int a, int b, std::vector<TPromptCells>& list, int kind, int skip1, int skip2);
    bool IsPromptCell(int column, int row) const;
    // row * columns + column; -1 outside the board unless unchecked.
    int CellIndexOrNone(int column, int row, bool unchecked) const;
    // The kind of the chip at the cell; -1 for no chip or a point outside the board.
    int ChipKindAt(int column, int row) const;

    // ---- bonus tools ----
    // Objects the player collects here fly into the play screen's own strip, the inventory of match-3
    // play; the toolbar's strip, which this game's tools are dragged from, is built again from the player's
    // list at Init and after a flight has landed (once no drag out of it is under way), so that it offers
    // what the player holds.
    void UpdateEffects(float dt) override;
    void RefreshToolInventory();
    // The toolbar's Panel button ("InventoryBtn2") opens the strip and closes it again. Match-3 play keeps
    // the toolbar's own button for the play screen's strip, so this game answers the button itself; the
    // toolbar's list and description, which stand in the strip's place, make way for it.
    void ToggleToolStrip();
    // Slides the toolbar's list and description to their places out of sight.
    void MoveToolbarViewsAway(bool instant);
    CMultiElement* ToolInventory() override;
    void CollectToolCells(const THidingObjectDesc* tool, const qelVector& point,
                          std::map<CMatch3WorldObject*, int>& taken, std::set<int>& layerCells) override;
    bool ReleaseBonusTool(const qelVector& point) override;
    // Whether the screen point lies on a solid pixel of the board's border.
    bool IsOverBorder(const qelVector& point) const;

private:
    // A flight has landed since the toolbar's strip was last built.
    bool tool_strip_stale_ = false;
    // One pass of the hint walk along a row (alongRow) or down a column.
    void PromptPass(int line, bool alongRow, std::vector<TPromptCells>& list);
};
