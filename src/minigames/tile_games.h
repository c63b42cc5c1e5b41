// The tile games: a picture cut into a grid of tiles, each belonging in one slot. In the sliding fifteen
// (game type 57) tile 15 is the blank and a tile next to it slides into its slot; in the picture swap
// (game type 55) two clicked tiles slide into each other's slots. Both are solved when every tile is home
// and keep their tiles, not the template's elements.
#pragma once

#include "engine/qel_sprite.h"
#include "minigame_core/board_puzzle.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// The looks of a tile, cut from the description's three pictures.
enum : int { kTileHome = 0, kTileAway = 1, kTileLit = 2 };

// One slot of the board and the tile now in it. The tile's looks belong to it and go where it goes.
struct TTileCell {
    std::array<std::unique_ptr<qelSprite>, 3> sprites;
    qelVector position; // the slot's top-left corner on the screen
    int slotIndex = 0;
    int pieceId = 0; // the slot the tile belongs in
    int spriteIndex = 0;
    qelSprite* currentSprite = nullptr;
    qelVector slideTarget;

    // Shows look n when the tile has it.
    void ShowSprite(int n);
};

class CTileBoardGame : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    // The tile in each slot and the hint button's state: the board as the run trace shows it.
    std::string TilesProgressText() const;
    ~CTileBoardGame() override;

    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    bool LoadDescription(const std::string& file) override;
    // A new game starts from a shuffled board.
    void BuildField() override { ShuffleTiles(); }
    // Every tile's number, in slot order.
    std::string SerializeState() override;
    // An empty text shuffles a new board (and answers false); otherwise the saved numbers must be a
    // permutation of the board's slots, else nothing changes and the answer is false.
    bool DeserializeState(const std::string& text) override;

    virtual void ShuffleTiles() = 0;
    // A click on slot d while no tiles slide.
    virtual void OnSlotClicked(int d) = 0;
    // Whether the slot's tile is drawn (the sliding fifteen leaves out its blank).
    virtual bool DrawsTile(const TTileCell&) const { return true; }
    // Sounds of a slide frame and of a finished swap.
    virtual void OnSlideFrame() {}
    virtual void OnSwapDone() {}

    // The home look for a tile in its own slot, the away look otherwise.
    void RefreshTileLook(int slot);
    // Two slots exchange their tiles (the slots keep their places); nothing for one slot or a bad one.
    void SwapTileSlots(int a, int b);
    int TileSlotAtPoint(const qelVector& point) const;
    bool AllTilesHome() const;
    // The board's top-left corner on the screen.
    qelVector TileOrigin() const { return BoardOrigin() + words.Puzzle.back_position; }
    int TileCount() const { return static_cast<int>(tiles.size()); }
    // Starts the slide of the two move slots into each other's places.
    void StartSlide();

    std::vector<TTileCell> tiles;
    int slideMode = 0;
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int firstSlot = -1;
    int secondSlot = -1;
    int hoveredSlot = -1;

protected:
    static constexpr int kSliding = 7;
    // The tiles of a fresh board, made again from the description's pictures.
    bool BuildTiles();
};

class CGameNewTag : public CTileBoardGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    static constexpr int kBlank = 15;

    // A board without tile 15 has no blank to slide into: it is refused with a log line.
    bool LoadDescription(const std::string& file) override;
    void ShuffleTiles() override;
    void OnSlotClicked(int d) override;
    bool DrawsTile(const TTileCell& cell) const override { return cell.pieceId != kBlank; }

    int FindBlankSlot() const;
    // Slots four apart or one apart are neighbours; the last slot of a row neighbours the next row's
    // first, so every arrangement can be brought home.
    bool IsNextToBlank(int d) const;
};

class CGamePuzzle : public CTileBoardGame {
public:
    // Swaps random pairs until no tile is home; a board of fewer than two tiles is left as it is.
    void ShuffleTiles() override;
    void OnSlotClicked(int d) override;
    void OnSlideFrame() override;
    void OnSwapDone() override;
};
