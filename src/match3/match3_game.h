// CMatch3: the match-3 game's board and rules. The board is a rectangle of cells held as flat per-cell
// vectors (kind, layers, bonuses, special objects) with a chip object standing on each cell; this class
// reads the level description and fills the board, saves and restores its progress, finds and resolves
// runs, lets chips fall in the board's orientation and spawns new ones, plays the moves of the four
// pointer game types, counts the objects to find, tests the nine win conditions and finds move hints.
#pragma once

#include "controller/game_factory.h"
#include "engine/qel_vector.h"
#include "match3/match3_chip_table.h"
#include "match3/match3_fall_plan.h"
#include "match3/match3_records.h"
#include "minigame_core/puzzle_game.h"
#include "schemas/minigame_saves.h"
#include "schemas/template_minigame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CBaseGui;
class CMatch3WorldObject;
class CMultiElement;
class qelSprite;
struct TActiveWorldField;
struct THidingObjectDesc;
struct TMiniGameInput;

// The match-3 games of this library by type number, as RegisterMatch3GameTypes enters them in the factory.
std::span<const TGameTypeEntry> Match3GameTypes();
// Registers the match-3 games of this library by type number into the controller's factory.
void RegisterMatch3GameTypes();

// A hinted move: the cell whose chip moves and the cell it swaps with (column, row each; -1 when none).
using TPromptCells = std::array<int, 4>;

class CMatch3 : public CPuzzleGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    CMatch3();
    ~CMatch3() override;

    bool IsMatch3Game() override { return true; }
    bool IsFinished() override { return IsCompleted(); }
    bool IsIdle() override { return swap_state == 0; }
    // The second match-3 game (type 51) plays by its own rules where the two differ.
    bool second_rules = false;
    // A level with a move limit has results to show once its moves are used up.
    bool HasResults() override { return out_of_clicks; }
    bool LoadInitialState(TGame* record) override;
    bool LoadSavedState(TSavedGameState* state, bool fromOpening) override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool LoadDescription(const std::string& file) override;
    void BuildSearchList() override { BuildFindCounters(); }
    void RotateField(int counter) override { RotateBoard(counter != 0); }
    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    void RenderAfter() override;
    void RenderEffects() override;
    void RenderOverScene() override;
    // Whether the mouse is busy with the screen-edge scroll arrows (left button held on one) or the right
    // button is held (the level's cursor is shown then); the inventory strip forgets its button state.
    bool HandleKeys() override;
    void Restart() override { OnGameTypeButton(nullptr); }
    void CollectUsedObjectIds(std::set<int>* ids) override;

    // ---- set-up and type switch ----
    // Switches to the type of the pressed type button (null: restart with the current type) and rebuilds
    // the board: the old one drains, the new one is generated.
    void OnGameTypeButton(CBaseGui* source);
    // Deals the new board of a type switch or restart: dealt again, a few times at most, while the deal
    // leaves no move.
    void DealPlayableBoard();
    // Takes the chips of a deal that was not kept off the board and out of the scene.
    void DiscardDealtChips();
    // The type number of a type button's name, -1 for another name.
    static int TypeOfButtonName(const std::string& name);
    // Puts every chip on a random point of the start circle and records its home.
    void PlaceChipsOnStartCircle();
    // Where the chips of a new board start: on the start circle.
    virtual void PlaceChipsAtStart() { PlaceChipsOnStartCircle(); }
    // Whether the level is over (won, or out of moves): the level end's results run.
    bool InResults() const { return solved || out_of_clicks; }
    // The player's stored type choice slot (null without a current player).
    int* StoredTypeChoice() const;

    // ---- frame ----
    // The frame step, in its phases. Each phase that may end the frame returns true when it does.
    void UpdateFrameWidgets(float dt);
    // The fly-in, or the phases of a board being replaced.
    bool UpdateBoardPhase(float dt);
    // The level's course: tutorials, the restart splash, the results collapse, the click limit, the layer
    // animations and the chips a shuffle left to settle.
    bool UpdateLevelProgress(float dt);
    // A used tool or a board marked to be looked at again, and the frame a shuffle ends.
    bool ResolveUsedTool(float dt, bool held);
    // The play proper: turn, gun, prompt, runs, the board's step and the end of the frame.
    void PlayBoardFrame(float dt, const TMiniGameInput& input);
    // Hooks of the frame step, where the second game plays by its own rules.
    // Whether an open dialog holds the whole frame.
    virtual bool FrameHeldByDialog();
    // The board's own effects at the start of a frame: hint button, ambient emitters, effect animations,
    // uncovered objects and the clears waiting for their animations.
    virtual void UpdateBoardEffects(float dt);
    // The Ctrl peek's run before the tools are looked at.
    virtual void PeekBeforeTools(float dt, bool ctrl);
    // Whether a used tool is resolved in this frame's state of play.
    virtual bool ToolResolvesNow() const;
    // What follows a board looked at again that holds no run and has nothing moving.
    virtual void AfterBoardRecheck(float dt, bool held);
    // The gun board's spawn period.
    virtual void CountSpawnPeriod(float dt);
    // The end of a frame that did not turn the board.
    virtual void FinishFrame(float dt);
    bool UpdateAppearAnimation(float dt);
    void UpdateEffectAnimations(float dt);
    void ApplyPendingClears();
    void UpdateClickTexts();
    void UpdateLevelEnd(float dt);
    bool UpdateFlyIn(float dt);
    // Moves the chips of the board (or of the old board) towards the exit below the picture; true when
    // every chip is within maxDistance of it.
    virtual bool DrainChips(float maxDistance, bool oldBoard, bool fade, float dt);
    void PlaceNewChipsOnOld();
    bool CrossFadeChips(float dt);
    void RemoveOldChips();
    // The results collapse; true while it holds the frame.
    bool UpdateResultsCollapse(float dt);
    // The type switch's phases 1 to 3 (drain, cross-fade, settle); true while one of them holds the frame.
    bool UpdateRebuild(float dt);
    // The chips shuffled by a tool settle before play goes on; true while they hold the frame.
    bool SettleShuffledChips(float dt);
    // Enables the type buttons while the board is played.
    void UpdateTypeButtons();
    void UpdateRotationButtons();
    void UpdatePrompt(float dt);
    // Creates the level's board animations (hint, divide arrow, gun, trap) and its two ambient emitters.
    void CreateBoardEffects();
    // The two ambient emitters start once their time has come and are advanced every frame.
    void UpdateBackEffects(float dt);
    // The Ctrl peek: while Ctrl is held the chips fade out to show the cells under them; otherwise they
    // come back.
    void UpdateCtrlPeek(float dt, bool ctrl);
    // Advances the bonus-cell, trap, divide-arrow and hint animations, and the divide arrow's show and
    // hide cycle.
    void UpdateBoardAnimations(float dt);
    // Advances the layer-change animations and deletes the ones that ended.
    void UpdateLayerAnimations(float dt);
    // Opens "restart_splash" when no move was left (not in a level with a move limit).
    void UpdateRestartSplash(float dt);
    // The tutorial cards of the game type and of the inventory's current object, each once per player.
    void ShowGameTypeTutorial();
    void ShowInventoryTutorial();
    // The objects under the cells' layers follow their cells' chips.
    void SyncHiddenObjects();
    // Objects of the board's fields drawn above layer 1 that lie over a cell with no layers left (and are
    // not blocked or accepted) are handed to the object manager, which removes them; the board forgets
    // them as hidden objects. Chips standing on the board, the gun's chip and dropping chips are never
    // taken: their layer alone does not tell them apart.
    void AdoptUncoveredObjects();
    // Removes the stray objects of the board's fields (objects that are not chips of the board) lying
    // exactly on a chip, unless either is accepted or the object was placed under a layer by the filling;
    // not while a line is dragged or chips are still moving home.
    void RemoveStackedObjects();
    // The first start of a level of pairs or of fallen chips raises the tutorial's trigger for it, once per
    // player.
    void RaiseLevelTutorialTriggers();

    // ---- drawing ----
    // The board's own drawing under the chips: the wrapped chips of a dragged line, the bonus-cell and
    // trap animations, the spend path's arrows, the divide arrow and the gun.
    void RenderBoardBody();
    // Where the gun stands: over the middle of the bottom-row cell nearest the mouse x.
    qelVector GunPosition(float mouseX);
    // The wrapped chips of a dragged line: a chip whose leading edge has left the line's far end is drawn
    // in two parts, the one still on the board and the one that has come back in at the other end.
    void RenderWrappedChips();
    // Draws the chip where it stands, clipped to the board's rectangle; false when nothing was drawn.
    bool RenderChipCropped(CMatch3WorldObject* chip);
    // The board's rectangle in the picture (scene coordinates, turned with the board).
    bool BoardRect(qelVector* low, qelVector* high) const;
    void RenderScrollEdges();
    bool IsMouseOnScrollEdge();

    // ---- bonus tools ----
    // One frame of tool handling; true while an inventory object is dragged over the game.
    bool UseBonusTool();
    // The cells of the square around the point (radius cells each way): chips into the map, chip-less
    // cells with layers to clear into the set; true when a chip was taken.
    bool CollectRadiusCells(const qelVector& point, int radius, std::map<CMatch3WorldObject*, int>& taken,
                            std::set<int>& layerCells);
    static bool IsToolProof(const THidingObjectDesc* desc);
    bool HasLayersToClear(int cell) const;
    // Works out what the tool takes with the cursor at the point.
    virtual void CollectToolCells(const THidingObjectDesc* tool, const qelVector& point,
                                  std::map<CMatch3WorldObject*, int>& taken, std::set<int>& layerCells);
    // The release of the dragged tool at the point: it acts or is refused; true when it was used up.
    virtual bool ReleaseBonusTool(const qelVector& point);
    // Whether the tool clears the chips it takes (bomb, rocket, destroyer, tri), and its sound.
    static bool IsClearingTool(const std::string& type);
    void PlayClearingToolSound(const std::string& type);
    // The colour shuffle: the taken chips change places in random pairs.
    void ShuffleToolChips();
    // The inventory strip the tools are dragged from (null: no tools).
    virtual CMultiElement* ToolInventory();
    // Takes exactly one item of the tool's name out of the current player's inventory.
    bool ConsumeBonusTool();
    void PlayToolEffect(const THidingObjectDesc* tool, const qelVector& point);
    void ResetToolChip(CMatch3WorldObject* chip, int cell);

    // ---- gun ----
    void UpdateGun(float dt);
    // Takes the gun's chip out of the scene.
    void DeleteGunChip();
    void SpawnGunChip();
    bool CanFireGun();
    // Whether the pointer is over a widget of the play screen (GUI layer 2), where a press is the
    // widget's and never a shot.
    bool IsMouseOverWidget(const qelVector& mouse);
    void UpdateGunShot(float dt);
    void RiseChips();

    // ---- board model ----
    int CellCount() const { return static_cast<int>(cells.size()); }
    bool IsInside(int cell) const { return cell >= 0 && cell < CellCount(); }
    // The board helpers below are asked for every cell on every frame (the finder, the fall planning and
    // the settle test scan the whole board): they are defined here so that they inline.
    int CellIndex(int column, int row) const {
        if (column < 0 || row < 0 || column >= columns || row >= rows)
            return -1;
        const int cell = row * columns + column;
        return cell < CellCount() ? cell : -1;
    }
    qelVector Origin() const { return level.Puzzle.field_data.position; }
    float CellWidth() const { return static_cast<float>(level.width_segment); }
    float CellHeight() const { return static_cast<float>(level.height_segment); }
    // The corner of the cell nearest the board origin, turned with the board; false for a cell outside
    // the board unless any is set.
    bool CellCorner(int cell, qelVector* out, bool any) const;
    // The point the board turns about: its middle at the current scale.
    qelVector TurnPivot() const;
    // Where a chip of the cell stands: the corner plus the turned half cell.
    qelVector CellCentre(int cell) const;
    // The board's pivot, scale and turn taken once for a pass over many cells: Corner and Centre give
    // what CellCorner (any cell) and CellCentre give while the board stands as it stood when taken.
    struct TCellPlacement {
        qelVector pivot, shift, half;
        float width = 0.0f, height = 0.0f, scale = 1.0f, cosine = 1.0f, sine = 0.0f;
        qelVector Corner(int column, int row) const {
            const qelVector local(static_cast<float>(column) * width * scale - shift.x,
                                  static_cast<float>(row) * height * scale - shift.y);
            return qelVector(pivot.x + (local.x * cosine - local.y * sine),
                             pivot.y + (local.x * sine + local.y * cosine));
        }
        qelVector Centre(int column, int row) const {
            const qelVector corner = Corner(column, row);
            return qelVector(corner.x + half.x, corner.y + half.y);
        }
    };
    // Without withHalf the placement gives corners only.
    TCellPlacement CellPlacement(bool withHalf = true) const;
    int LayersLeft(int cell) const {
        if (!IsInside(cell))
            return 0;
        const int kind = cells[cell];
        if (kind <= 0 || kind == kCellGap)
            return 0;
        return std::max(cell_iterations[cell] - cell_progress[cell], 0);
    }
    int EffectiveCellKind(int cell) const {
        if (!IsInside(cell))
            return -1;
        const int kind = cells[cell];
        if (kind >= kCellBlocked && kind <= kCellWall)
            return LayersLeft(cell) > 0 ? kind : kCellPlain;
        if (kind >= kCellFalling && kind <= kCellArtefact)
            return kCellPlain;
        return kind;
    }
    int EffectiveKindAt(int column, int row) const;
    bool IsLayeredCell(int cell) const {
        const int kind = EffectiveCellKind(cell);
        return kind == kCellBlocked || kind == kCellHardBlocked || kind == kCellWall;
    }
    int LayerIndex(int cell, bool noLayer = false) const;
    static int ClearedStateOfKind(int kind);
    static int BaseStateOfKind(int kind);
    bool HasSpecialChipKind(int cell) const;
    // Starts a quarter turn (counter: anticlockwise on the screen).
    void RotateBoard(bool counter);
    // The correction that puts the scrolled view back onto the cell grid, from the view scroller's offset
    // and speed; false, out untouched, when neither axis needs one or the cells have no size.
    bool GetScrollSnap(qelVector* out) override;
    // The same correction for view offsets sx, sy and scroll speed vx, vy.
    bool GetScrollSnap(float sx, float sy, float vx, float vy, qelVector* out) const;
    void ForgetSelectedChip(CMatch3WorldObject* chip);
    // A cell whose "alpha_matrix" value is set: its chip is never in a run and cannot be picked up.
    bool IsAlphaCell(int cell) const {
        return IsInside(cell) && cell < static_cast<int>(alpha_cells.size()) && alpha_cells[cell] != 0;
    }
    CMatch3WorldObject* ChipAtCell(int cell) const {
        return IsInside(cell) && cell < static_cast<int>(chips.size()) ? chips[cell] : nullptr;
    }
    int CellOfChipIndex(const CMatch3WorldObject* chip) const;
    bool CellOfChip(const CMatch3WorldObject* chip, int* column, int* row) const;
    int KindIndexOfName(const std::string& name) const;
    virtual int MinimumRun() const;
    bool HasProfile() const;

    // ---- level and filling ----
    // Reads the six texts into the per-cell vectors; false (with a log line, vectors emptied) for a level
    // whose matrices are shorter than its cells need or whose cells do not make whole rows.
    bool ParseBoardMatrices(const std::string& words, const std::string& iterations, const std::string& bonus,
                            const std::string& alpha, const std::string& special, const std::string& fill);
    void FillBoard();
    void AssignSpecialChips(std::vector<int>& colours, std::vector<int>& kinds);
    bool ObjectsForCellKind(std::vector<std::string>& names, int kind) const;
    bool CanPlaceWithoutMatch(const std::vector<int>& colours, int cell, int colour) const;
    bool SpecialCounterAtCell(int cell, std::string& name) const;
    bool SpecialObjectAtCell(int cell, std::string& name) const;
    bool IsCountedObject(const THidingObjectDesc* desc) const;
    // The object-list indexes a plain cell may draw from for the current difficulty.
    std::vector<int> PlainCandidates() const;
    void AttachBonusCellEffect(CMatch3WorldObject* chip);
    void RandomizeChipStartDelay(CMatch3WorldObject* chip);
    bool GetObjectScore(const THidingObjectDesc* desc, int* score) override;
    // Creates a chip on a cell: of the named object, or of a random plain kind; null when none can be made.
    CMatch3WorldObject* CreateChip(int cell, const std::string& name = std::string());

    // ---- saved state ----
    void CollectChipColours(std::vector<int>& out) const;

    // ---- matching and clearing ----
    bool FindMatches();
    int ResolveMatches();
    // Forgets the resolved pairs whose cell no longer holds a chip playing its "accepted" end.
    void ForgetResolvedPairsOfGoneChips();
    void ClearCell(int cell, bool force);
    void SetChipState(int cell, CMatch3WorldObject* chip, int stateNumber, int layerIndex);
    void DeliverArtefacts();
    void ClearMutexPairs();
    void ErodeHardCells();
    void RevealCellBonus(int cell);
    bool CollectCellBonus(int cell);
    bool HasPendingBonus(int cell) const {
        return IsInside(cell) && cell < static_cast<int>(bonus_cell_anims.size()) &&
               bonus_cell_anims[cell].pending;
    }
    virtual bool CollectSpecialBonus(const std::string& typeName, const qelVector& position);
    // The special-bonus rule that gives the inventory object for chips of the type; null when none does.
    const TBonusesSpecArray* FindSpecialBonusRule(const std::string& inventoryType,
                                                  const std::string& chipType) const;
    void StartLayerAnimation(int cell);
    void AddScore(int points);

    // ---- gravity, spawning and cascades ----
    bool PlanFalls();
    // Whether the board holds what a fall needs (a cell a chip can land on, or a chip that drops off the
    // far edge); false means PlanFalls plans nothing and changes nothing.
    bool MayPlanFalls() const;
    void PlanCellFall(int column, int row);
    bool TryFall(int source, int target);
    void ApplyFalls();
    // Moves the falling chips one step towards their targets; true while any is still on its way.
    bool MoveFallingChips(float dt);
    // The falling chips' speed (units a second); a chip that falls aslant goes the square root of two
    // faster. Z slows the falls to a hundredth, only in a cheat run.
    virtual float FallSpeed(bool aslant) const;
    void SpawnChips();
    bool SpawnAtEdgeCell(int column, int row);
    // False in gun play while no row is owed: the board then neither falls nor takes new chips.
    bool GunRowsOwed() const;
    // Whether spawning would put a chip on some empty cell of the entry edge now.
    bool NeedsSpawn() const;
    void UpdateCascade(float dt);
    bool IsCellFalling(int cell) const { return fall_moves.count(cell) > 0; }
    bool IsChipFalling(const CMatch3WorldObject* chip) const;
    bool MoveChipsHome(float dt);
    // Drops the entries of chips that are gone.
    void ForgetDeadChips();

    // ---- moves ----
    bool PointToCell(const qelVector& point, int* column, int* row, bool noBounds);
    int CellAtPoint(const qelVector& point);
    CMatch3WorldObject* ChipAtPoint(const qelVector& point, int* cell);
    bool AreCellsAdjacent(int column1, int column2, int row1, int row2) const;
    bool AreCellIndicesAdjacent(int a, int b) const;
    bool AreChipsAdjacent(const CMatch3WorldObject* a, const CMatch3WorldObject* b) const;
    // The input pass: the hovered chip, the type's hover (group, spend path, stretched line), the press
    // or the held pointer, then the board's settling.
    void HandleInput(bool accept);
    // The chip under the pointer that may be hovered (null when none, or one the border covers).
    CMatch3WorldObject* HoveredChip(const qelVector& mouse, int* hoverCell);
    // Group play: the group under the pointer is highlighted when it is long enough.
    void HoverGroup(CMatch3WorldObject* hover, CMatch3WorldObject* previous, int m);
    // Spend play: a press starts the path, the hovered chip extends or shortens it.
    void ExtendSpendPath(CMatch3WorldObject* hover, int hoverCell, bool held, int m);
    // Spend play: the released path is resolved when it is long enough.
    void ReleaseSpendPath(int m);
    // A new press on the selected chip lets it go; true when it did, which ends the input pass.
    bool LetSelectedChipGo(bool held, CMatch3WorldObject* hover);
    // The pointer held from an earlier frame: a cell's bonus (true: the pass ends), the classic selection
    // and swap, the group's click.
    bool TakeHeldPointer(bool held, CMatch3WorldObject* hover, int hoverCell, const qelVector& mouse, int m);
    void SelectOrSwapChip(CMatch3WorldObject* hover, int hoverCell, int pointerCell);
    // The selected chip steps into the empty neighbouring cell under the pointer, if it may; it is let go.
    void StepSelectedChipInto(int pointerCell);
    // After the input: new chips, falls of a board at rest, hard cells and the win test.
    void SettleAfterInput(bool accept, bool moving);
    void StartChipSwap(CMatch3WorldObject* a, CMatch3WorldObject* b);
    void AdvanceSwap(float dt);
    void HighlightChip(CMatch3WorldObject* chip);
    void RestoreBaseState(CMatch3WorldObject* chip);
    void ClearGroupHighlight(std::vector<CMatch3WorldObject*>& group);
    void FloodFillGroup(CMatch3WorldObject* start, std::vector<CMatch3WorldObject*>& group, bool strict);
    void ClearPath();
    void DropPathEntry(size_t position);
    int PathIndexOf(const CMatch3WorldObject* chip) const;
    void ResolveGroup(const std::vector<CMatch3WorldObject*>& group);
    bool IsLineDraggable(int axis, int column, int row) const;
    void StretchSection(bool held, const qelVector& mouse);
    // Puts the dragged line's chips where the line's movement carries them (wrapping from one end to the
    // other past the cells that hold no chip) and enters each on the cell it now covers most.
    void PlaceDraggedLine();
    // The rules of a frame run at their own places among its steps: first pairs cancel (in gun play the
    // chips rise instead) and the chips dropped off the far edge fall on; later the runs the board holds
    // are resolved; last the board's own step. Whoever drives the board a frame at a time calls them in
    // this order.
    void CancelPairsOrRiseChips();
    // Chips dropped off the far edge fall straight down out of the picture (to y 1000) and go there.
    void DropFallenObjects(float dt);
    // Classic play, and stretch play while no line is held or dragged: the runs on the board are resolved;
    // a board without runs forgets the pairs it resolved.
    void ResolveAutomaticRuns(bool held);
    // The board's own step: while the board turns, only the input pass (its chips follow the turn); else
    // the move, the swap legs or the cascade, with the frame time dt.
    virtual void StepBoard(float dt);
    // The end of every board step: the move limit and the button's state are noted.
    void FinishRuleStep(bool held);
    // Whether nothing moves, falls, swaps or waits to be resolved.
    bool IsSettled();

    // ---- win conditions and objects to find ----
    bool AreCellsCleared(bool bonusOnly, bool casual) const;
    bool HasFallingChips() const;
    bool HasPairChips() const;
    bool AllObjectsFound() const;
    void TestWinCondition();
    void BuildFindCounters();
    // The find slots of the objects to find stand on the open circles of their indexes.
    void SetupFindCounters();
    void CountFoundType(const std::string& type);

    // ---- move hints ----
    void ResetPrompt();
    virtual void FindMoveHint();
    bool IsMoveOnScreen(const TPromptCells& candidate) const;
    virtual void FindGroupHint();
    bool IsGroupVisible(const std::vector<CMatch3WorldObject*>& group) const;
    // Every swap that completes a run (the classic hint's candidates), wherever it lies on the picture.
    void CollectSwapHints(std::vector<TPromptCells>& candidates);
    // The cells of the strict group of like chips that holds the chip, without those that cannot be taken.
    std::vector<CMatch3WorldObject*> TakeableGroup(CMatch3WorldObject* chip);
    // Whether the board as it stands leaves the player a move of the current type: what the hint finds
    // before it asks for a restart (the stretch and gun types never run out of moves).
    bool HasMoveLeft();
    bool IsScreenPointFree(const qelVector& point) const;

    // The level description.
    TWordsDesc level;
    int columns = 0;
    int rows = 0;

    // Per-cell vectors, one entry per cell (cell = row * columns + column).
    std::vector<int> cells;
    std::vector<int> fill_cells;
    std::vector<int> cell_iterations;
    std::vector<int> cell_progress;
    std::vector<int> bonus_cells;
    std::vector<int> bonus_progress;
    std::vector<TBonusCellAnim> bonus_cell_anims;
    std::vector<int> alpha_cells;
    std::vector<int> spec_obj_cells;
    // The chip on each cell and the special object under each cell's layers (null for none).
    std::vector<CMatch3WorldObject*> chips;
    std::vector<CMatch3WorldObject*> hidden_objects;
    // The chips and hidden objects as the last dead-chip pass left them (all in the scene then), and the
    // object manager's field membership stamp at that pass.
    std::vector<const CMatch3WorldObject*> live_checked_chips;
    std::vector<const CMatch3WorldObject*> live_checked_hidden;
    uint64_t live_checked_stamp = ~0ull;
    // The board's chips by address for the passes over its fields' objects.
    TChipTable chip_table;
    // What the last walk over the board's fields saw when every object in them was one of the board's
    // chips: the fields' membership stamp, the chip table's generation and the fields the game owned.
    // While all three are as they were, a walk would pass over every object again.
    struct TOnlyChips {
        bool valid = false;
        uint64_t stamp = 0;
        uint64_t generation = 0;
        std::vector<const void*> fields;
    } only_chips;
    // Whether the fields the game owns hold nothing but its chips, as the last walk found; then
    // NoteOnlyChips records a walk that found so.
    bool FieldsHoldOnlyChips();
    void NoteOnlyChips(bool onlyChips);
    std::set<int> hard_cells;
    std::set<std::string> counted_names;
    TActiveWorldField* board_field = nullptr;

    // Geometry.
    float board_scale = 1.0f;
    float board_angle = 0.0f;
    float target_angle = 0.0f;
    float rotation_left = 0.0f;
    int orientation = 0;
    float cell_width_f = 13.0f;
    qelVector last_local_point;

    // Level parameters and scores.
    int game_type = kMatch3Classic;
    int win_condition = -1;
    int win_param = 0;
    int no_spawn = 0;
    int click_limit = -1;
    int spawn_rows = 0;
    int bonus_score_coeff = 5;
    int one_counter_score = 50;
    int retry_score_coeff = 15;
    float speed_factor = 1.0f;
    float drain_speed = 1.0f;
    bool board_ready = true;
    bool stop_chip_emitters = false;

    // Saved state.
    TMatch3Serialize saved;
    bool restored = false;
    bool loaded_from_save = false;

    // Objects to find.
    std::map<std::string, TFindCounter> finds;

    // Matching and clearing.
    std::vector<TMatchLine> match_lines;
    // The run finder's colour of every cell (-1 where a run breaks), kept between frames for its room.
    std::vector<int> run_colours;
    // The input of the frame being updated, read once by Update for all its steps; null outside Update,
    // where a step reads the input itself.
    const TMiniGameInput* frame_input = nullptr;
    TMiniGameInput FrameInput() const;
    // What the run finder's last walk over run_colours was asked and whether it found nothing.
    struct TQuietSearch {
        bool nothingFound = false;
        int shortest = 0;
        int columns = 0;
        int rows = 0;
    } quiet_search;
    std::set<std::pair<int, int>> resolved_keys;
    std::set<CMatch3WorldObject*> special_bonus_counted;
    std::vector<std::pair<int, int>> layer_anims; // (animation, cell) of the running layer changes

    // Gravity and cascades.
    TFallMoves fall_moves;
    TCellSet fall_targets;
    int cascade_state = 0;
    std::vector<CMatch3WorldObject*> dropping_objects;

    // Moves.
    CMatch3WorldObject* hover_chip = nullptr;
    CMatch3WorldObject* selected_chip = nullptr;
    bool mouse_was_held = false;
    int swap_state = 0;
    CMatch3WorldObject* swap_chip_a = nullptr;
    CMatch3WorldObject* swap_chip_b = nullptr;
    qelVector swap_home_a;
    qelVector swap_home_b;
    float swap_speed = 0.7f;
    float swap_slowdown = 1.0f;
    int streak = 0;
    std::vector<CMatch3WorldObject*> group_chips;
    std::vector<CMatch3WorldObject*> spend_path;
    int drag_state = 0;
    int drag_axis = 0;
    int drag_line = 0;
    qelVector drag_offset;
    qelVector swap_mouse;
    int drag_cell = -1;
    std::set<int> drag_cells;
    // The dragged line: the cells that can hold a chip, in line order, and the chips that stood on them
    // when the drag started; drag_offset.x is the line's movement along itself.
    std::vector<int> drag_line_cells;
    std::vector<CMatch3WorldObject*> drag_line_chips;
    float chip_alpha = 255.0f;
    bool recheck_board = false;
    bool chips_moving = false;
    bool snap_moves = true;
    bool out_of_clicks = false;
    float divide_alpha = 0.0f;
    // The frame time of the running step, for the moves made inside HandleInput.
    float frame_dt = 1.0f / 60.0f;

    // Move hints.
    TPromptCells prompt_cells{-1, -1, -1, -1};
    std::vector<TPromptCells> prompt_group;
    float prompt_delay = 0.0f;
    float prompt_life = 0.0f;
    bool prompt_shown = false;
    bool restart_pending = false;
    qelSprite* border_sprite = nullptr;
    qelSprite* dynamic_border_sprite = nullptr;

    // Set-up.
    bool disable_rotate = false;
    std::string bonus_artefact;
    std::array<CBaseGui*, 5> type_buttons{};
    int arrow_spend_anim = -1;

    // Frame.
    // An EMatch3BoardPhase.
    int board_phase = kBoardFlyIn;
    bool appearing = true;
    float appear_delay = 0.0f;
    int appear_phase = 0;
    float board_alpha = 0.0f;
    float level_end_delay = 1.5f;
    bool artefact_given = false;
    float collapse_delay = 1.2f;
    float collapse_hold = 0.5f;
    bool collapsing = false;
    bool in_results_last = false;
    std::vector<qelVector> fly_in_homes;
    // The chips of the board being replaced, by cell, then its hidden objects.
    std::vector<CMatch3WorldObject*> old_chips;
    std::vector<TEffectAnim> effect_anims;
    std::map<CMatch3WorldObject*, int> pending_chip_clears;
    std::set<int> pending_layer_clears;
    std::vector<int> burst_emitters;
    float peek_alpha = 255.0f;
    // The frame time of the last update, for the peek's recovery in the drawing.
    float last_dt = 0.0f;

    // Board animations and ambient effects.
    int hint_anim = -1;
    int divide_anim = -1;
    int gun_anim = -1;
    int trap_anim = -1;
    int back_fx_emitter = -1;
    int back_fx_up_emitter = -1;
    float back_fx_time = 0.0f;
    float back_fx_up_time = 0.0f;
    float divide_delay = 10.0f;
    float divide_life = 0.0f;
    bool divide_shown = false;
    float tutorial_delay = 1.8f;
    // The cursor the level's "cursor" names, chosen while the right button is held.
    int cursor_index = -1;
    float restart_countdown = 0.0f;

    // Bonus tools.
    const THidingObjectDesc* tool_desc = nullptr;
    std::string tool_name;
    std::map<CMatch3WorldObject*, int> tool_cells;
    std::set<int> tool_layer_cells;
    bool tool_was_dragged = false;

    // Gun.
    CMatch3WorldObject* gun_chip = nullptr;
    bool gun_firing = false;
    bool gun_loaded = false;
    float gun_reload_time = 0.0f;
    bool chips_rising = false;
    float spawn_period = 1000.0f;
    qelVector gun_position;
};

// Lends the input read at the start of an Update to the steps of that Update.
class TFrameInputScope {
public:
    TFrameInputScope(CMatch3* game, const TMiniGameInput& input) : game_(game), previous_(game->frame_input) {
        game_->frame_input = &input;
    }
    ~TFrameInputScope() { game_->frame_input = previous_; }
    TFrameInputScope(const TFrameInputScope&) = delete;
    TFrameInputScope& operator=(const TFrameInputScope&) = delete;

private:
    CMatch3* game_;
    const TMiniGameInput* previous_;
};
