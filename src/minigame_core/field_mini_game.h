// CFieldMiniGame: a field of pieces on a square grid inside a mini-game window, the animated moves of
// pieces with their particle, the window's close and skip buttons, the place line, the top and inside
// views, and the field's saved state. The base of every puzzle mini-game.
#pragma once

#include "minigame_core/object_action_game.h"
#include "schemas/template_minigame.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class qelSprite;
struct TMiniGameFieldSerialize;

// The grid of a field description: n x n cells, n being the integer square root of segments, each cell
// width / n by height / n units, so a picture that is not square gives cells that are not square either.
// Piece i belongs in cell i (counted along the rows). The cut of the pieces, the cell under the mouse,
// the home test and the moves all use this one grid. All zero for a description that makes no grid (no
// segments, or cells smaller than one unit).
struct TFieldGrid {
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    qelVector position;

    // The top-left corner of a cell.
    qelVector CellCorner(int column, int row) const;
    // The cell index of (column, row), or -1 off the grid.
    int CellIndex(int column, int row) const;
};
TFieldGrid FieldGridOf(const TMiniGameField& field);

// The number of pieces along one side: the integer square root of segments (0 for none).
int PiecesPerSide(int segments);

// A cell (column, row), ordered by column, then row.
using TCellKey = std::pair<int, int>;

// Image kinds of a piece.
enum : int { kPieceInactive = 0, kPieceActive = 1, kPieceOver = 2 };

struct TFieldCell {
    int piece = -1;
    std::map<int, std::unique_ptr<qelSprite>> sprites;
    qelSprite* Sprite(int kind) const;
};

// One piece on its way from the cell it left to the cell it entered.
struct TPieceMove {
    qelSprite* sprite = nullptr; // belongs to the cell entry
    int piece = -1;
    qelVector start;
    qelVector current;
    qelVector target;
    int emitter = -1;
};

// The moves' speed when the game parameters do not name one, in units per second.
constexpr float kDefaultMoveSpeed = 500.0f;

class CFieldMiniGame : public CObjectActionGame {
public:
    CFieldMiniGame() = default;
    ~CFieldMiniGame() override;

    bool Init() override;
    bool InitCompleted() override;
    void Update(float dt) override;
    void Start(float dt) override;
    void Render() override;
    void RenderOwn() override { CObjectActionGame::Render(); }
    bool IsFinished() override { return solved; }
    bool CanClose() override { return CObjectActionGame::IsFinished(); }
    bool IsCompleted() override { return done; }
    bool LoadInitialState(TGame* record) override;
    bool IsSolved() override;
    bool SaveProgress(int) override;
    bool LoadSavedState2(TSavedGameState* state, bool flag) override;
    void SetCompleted(bool value) override { solved = value; }
    void SetFieldHidden(bool value) override { fieldHidden = value; }
    bool ForcesMiniWindowBackground() override { return true; }
    bool HasOwnRender() override { return !fieldHidden; }
    void HideField() override { fieldHidden = true; }
    // A field game keeps no list of objects to find: the search list on the toolbar stays its host's.
    bool UsesFindList() override { return false; }

    // The views: the record copied with its top (or inside) path as its path, loaded as a scene. A record
    // without that path loads nothing and answers false.
    bool LoadTopViewOf(TGame* record);
    bool LoadInsideViewOf(TGame* record);

    // Operations this class adds, in their order.
    virtual void BuildField() {}
    virtual int SwapPieces(int pieceA, int pieceB, const TMiniGameField& field);
    virtual std::string SerializeState();
    // Reads the saved cells into the arrangement, once SavedFieldFault finds nothing wrong with them.
    virtual bool DeserializeState(const std::string& text);
    // What is wrong with a saved list of cells, as the log line that refuses it; empty when it may be read.
    // Any list is read here; a game whose field must come back whole checks it.
    virtual std::string SavedFieldFault(const std::vector<TMiniGameFieldSerialize>&) const {
        return std::string();
    }
    // Stores SerializeState's text as the saved scene, state and resume texts; false when it gives none.
    bool SaveSerializedState(TSavedGameState& state);
    virtual void ClearMoveEffects();
    virtual bool IsShuffled() { return true; }
    virtual std::string GetAuxText() { return std::string(); }
    virtual void OnMoveEffectsFinished() {}

    // The image to draw for the game's window (a background sprite and where); false when none.
    virtual bool GetTargetSprite(qelSprite** sprite, qelVector* position);

    // The scrambled (or, without IsShuffled, the identity) arrangement of a description's pieces.
    void ShuffleField(const TMiniGameField& field);
    // Cuts each arranged cell's piece of the kind out of the source sprite's texture.
    void PlacePieceSprites(const TMiniGameField& field, int kind, qelSprite* source);
    // The cell under a point, or (-1, -1).
    TCellKey CellAtPoint(const TMiniGameField& field, float x, float y) const;
    // Advances the moves by dt (part of Update, callable alone).
    void AdvanceMoves(float dt);
    void RenderMoveEffects();
    // Whether the piece is in the move list while the moves have not all arrived.
    bool IsPieceMoving(int piece) const;
    // The game's progress counter in the profile (0 without a record).
    int ProgressCounter();
    void ApplyPreObjectLists();

    bool solved = false;
    // Move speed in units per second: the parameter "effect_coeff" is a speed of the point step's unit
    // (333 units per second each), an absent one keeps the default.
    float effectCoeff = kDefaultMoveSpeed;
    float moveProgress = 0.0f;
    std::map<TCellKey, TFieldCell> cells;
    std::map<TCellKey, int> arrangement;
    bool fieldHidden = true;
    bool movesFinished = false;
    std::string particle;
    std::vector<TPieceMove> moves;
    float effectDx = 0.0f;
    float effectDy = 0.0f;
};
