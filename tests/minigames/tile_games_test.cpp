// The tile games: the board cut from the pictures, the slot under a point, the sliding fifteen's
// neighbours (the row ends wrap), slides and swaps played with clicks after the input pause, the shuffles,
// and the saved tile numbers with the damaged ones refused.
#include "engine/qel_sprite.h"
#include "minigame_core/board_puzzles_fixture.h"
#include "minigame_core/mini_game_state.h"
#include "minigames/tile_games.h"

#include <algorithm>
#include <numeric>

namespace {

// Builds boards of known size and order and plays them through clicks. Board makes a description,
// and Saved turns a list of piece numbers into state text, so a test can start from an exact order
// instead of a random shuffle. Ids reads the order back, and ClickSlot clicks one slot and runs
// the frames until the move is over. Clicks count only after PassStartGuard, so the tests that
// play restore their order first and then pass the pause.
class TileGamesTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        // The sizes give whole tiles: 300 x 100 cut 3 by 2 makes tiles of 100 x 50, and 400 x 400
        // cut 4 by 4 makes the 100 x 100 tiles ClickSlot counts on.
        for (const char* look : {"home", "away", "lit"}) {
            MakeSprite(std::string("wide_") + look, 300, 100);
            MakeSprite(std::string("square_") + look, 400, 400);
        }
    }
    static TWordsDesc Board(const std::string& picture, int columns, int rows, bool allLooks = true) {
        TWordsDesc desc;
        desc.Puzzle.inactive_image = picture + "_home";
        if (allLooks) {
            desc.Puzzle.active_image = picture + "_away";
            desc.Puzzle.over_image = picture + "_lit";
        }
        // Width and height are numbers of tiles here, not pixels.
        desc.Puzzle.field_data.width = columns;
        desc.Puzzle.field_data.height = rows;
        desc.Puzzle.back_position = qelVector(20, 10);
        return desc;
    }
    // The board's corner on the screen: the field at (100, 100) plus the back position (20, 10).
    static qelVector Corner() { return qelVector(120, 110); }
    // The position in the list is the slot and the value is the piece lying there, so a solved
    // board reads 0, 1, 2 and so on.
    static std::vector<int> Ids(const CTileBoardGame& game) {
        std::vector<int> ids;
        for (const TTileCell& tile : game.tiles)
            ids.push_back(tile.pieceId);
        return ids;
    }
    // The list is written as it is, without checks, which lets the tests make damaged records too.
    static std::string Saved(const std::vector<int>& ids) {
        TSerializeIntArray record;
        record.int_array = ids;
        return SerializeRecord(record);
    }
    // Clicks the middle of a slot of a board of 100 x 100 tiles and lets the slide finish.
    template <class Game> void ClickSlot(Game& game, int slot, int columns = 4) {
        // Slot 9 on four columns is column 1, row 2, so the click lands at (120 + 150, 110 + 250)
        // = (270, 360).
        Click(game, Corner().x + 100.0f * (slot % columns) + 50.0f,
              Corner().y + 100.0f * (slot / columns) + 50.0f);
        // Takes the mouse off the board, so that no tile is under it when a test compares the
        // pictures shown.
        Mouse(-50, -50);
        Frames(game, 40);
    }
};

TEST_F(TileGamesTest, TheBoardIsCutFromThePicturesInAllThreeLooks) {
    CGamePuzzle game;
    ASSERT_TRUE(LoadBoard(game, Board("wide", 3, 2)));
    ASSERT_EQ(game.tiles.size(), 6u);
    EXPECT_EQ(game.cellWidth, 100);
    EXPECT_EQ(game.cellHeight, 50);
    // Slot 4, for example, is column 1, row 1: it lies at (220, 160) and its picture is cut from
    // (100, 50). All three looks use the same cut, so a tile keeps its part of the image when its
    // look changes.
    for (int k = 0; k < 6; ++k) {
        const TTileCell& tile = game.tiles[static_cast<size_t>(k)];
        EXPECT_EQ(tile.slotIndex, k);
        EXPECT_EQ(tile.pieceId, k);
        EXPECT_EQ(tile.position, Corner() + qelVector(100.0f * (k % 3), 50.0f * (k / 3)));
        for (const auto& look : tile.sprites) {
            ASSERT_TRUE(look);
            EXPECT_EQ(look->width, 100.0f);
            EXPECT_EQ(look->height, 50.0f);
            EXPECT_EQ(look->tx, 100.0f * (k % 3));
            EXPECT_EQ(look->ty, 50.0f * (k / 3));
        }
        EXPECT_EQ(tile.currentSprite, tile.sprites[kTileHome].get());
    }
    EXPECT_TRUE(game.AllTilesHome());

    // A second load keeps the tiles as they lie.
    game.SwapTileSlots(0, 5);
    // The swap makes the order differ from a new board's; tiles built afresh would read 0 to 5
    // again.
    ASSERT_TRUE(game.LoadDescription(record.path));
    EXPECT_EQ(Ids(game), (std::vector<int>{5, 1, 2, 3, 4, 0}));
}

TEST_F(TileGamesTest, ABoardThatMakesNoTilesIsRefused) {
    // Besides zero and negative counts, 301 columns on a picture 300 wide and 101 rows on one 100
    // high leave less than one pixel for a tile.
    const struct { int columns, rows; } cases[] = {{0, 2}, {3, 0}, {-1, 2}, {301, 1}, {3, 101}};
    for (const auto& c : cases) {
        CGameNewTag game;
        EXPECT_FALSE(LoadBoard(game, Board("wide", c.columns, c.rows))) << c.columns << " x " << c.rows;
        EXPECT_TRUE(game.tiles.empty());
        // The point would be inside the first tile of a proper board. With no tiles the lookup
        // must answer -1 and not depend on a tile size.
        EXPECT_EQ(game.TileSlotAtPoint(Corner() + qelVector(1, 1)), -1);
    }
    // Without the home picture nothing is built, and that is no fault of the description.
    CGameNewTag none;
    TWordsDesc desc = Board("wide", 3, 2);
    desc.Puzzle.inactive_image = "missing";
    // A 3 by 2 board has no blank for the fifteen either, yet the load succeeds, so the missing
    // picture settles the matter before the blank is asked for.
    EXPECT_TRUE(LoadBoard(none, desc));
    EXPECT_TRUE(none.tiles.empty());
}

TEST_F(TileGamesTest, AFifteenWithoutItsBlankTileIsRefusedAndThePictureSwapTakesAnySize) {
    CaptureLog();
    const struct {
        // The blank is piece 15, so the fifteen needs at least 16 tiles: 3 x 3, 2 x 2 and 4 x 3
        // make 9, 4 and 12 and are refused, while 4 x 4 and 4 x 5 make 16 and 20.
        int columns, rows;
        bool loads;
    } cases[] = {{3, 3, false}, {2, 2, false}, {4, 3, false}, {4, 4, true}, {4, 5, true}};
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.columns) + " x " + std::to_string(c.rows);
        CGameNewTag fifteen;
        EXPECT_EQ(LoadBoard(fifteen, Board("square", c.columns, c.rows)), c.loads) << size;
        EXPECT_EQ(fifteen.TileCount(), c.loads ? c.columns * c.rows : 0) << size;
        EXPECT_EQ(fifteen.FindBlankSlot() != -1, c.loads) << size;
        // The size is part of the text searched for, so a message logged for an earlier board does
        // not count for this one.
        const bool logged = CapturedLog().find("The sliding fifteen \"" + record.path + "\" has a board of " +
                                               size) != std::string::npos;
        EXPECT_EQ(logged, !c.loads) << size << "\n" << CapturedLog();
        CGamePuzzle swap;
        EXPECT_TRUE(LoadBoard(swap, Board("square", c.columns, c.rows))) << size;
        EXPECT_EQ(swap.TileCount(), c.columns * c.rows) << size;
    }
}

TEST_F(TileGamesTest, TheSlotUnderAPoint) {
    CGamePuzzle game;
    ASSERT_TRUE(LoadBoard(game, Board("wide", 3, 2)));
    // A tile owns its left and top edge but not its right and bottom one: x = 100 is already slot
    // 1 and x = 300 is off the board. The values of -0.5 guard against rounding towards zero,
    // which would put them in the first column or row.
    const struct {
        float x, y;
        int slot;
    } cases[] = {{0, 0, 0},    {99.9f, 49.9f, 0}, {100, 0, 1},     {299, 99, 5}, {300, 0, -1},
                 {0, 100, -1}, {-0.5f, 10, -1},   {10, -0.5f, -1}, {150, 60, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(game.TileSlotAtPoint(Corner() + qelVector(c.x, c.y)), c.slot) << c.x << "," << c.y;
}

TEST_F(TileGamesTest, TheBlanksNeighboursWrapAtTheRowEnds) {
    CGameNewTag game;
    ASSERT_TRUE(LoadBoard(game, Board("square", 4, 4)));
    // Neighbours are one slot or one row of four away by number alone. For a blank in 4 that gives
    // 3 and 5, 0 and 8, although 3 ends the row above. For 15, slots 16 and 19 fall off the board.
    const struct {
        int blank;
        std::vector<int> next;
    } cases[] = {{4, {0, 3, 5, 8}}, {15, {11, 14}}, {0, {1, 4}}, {7, {3, 6, 8, 11}}};
    for (const auto& c : cases) {
        std::vector<int> ids(16);
        std::iota(ids.begin(), ids.end(), 0);
        // Piece 15 goes to the wanted slot and the piece from there to the last slot. For 15 this
        // changes nothing and the board is the solved one.
        std::swap(ids[static_cast<size_t>(c.blank)], ids[15]);
        ASSERT_TRUE(game.DeserializeState(Saved(ids)));
        EXPECT_EQ(game.FindBlankSlot(), c.blank);
        std::vector<int> next;
        // Runs past both ends of the board, so that slots which do not exist are shown to be
        // refused.
        for (int d = -2; d < 20; ++d)
            if (game.IsNextToBlank(d))
                next.push_back(d);
        EXPECT_EQ(next, c.next) << "blank in " << c.blank;
    }
}

TEST_F(TileGamesTest, ATileNextToTheBlankSlidesIntoIt) {
    CGameNewTag game;
    ASSERT_TRUE(LoadBoard(game, Board("square", 4, 4)));
    std::vector<int> ids(16);
    std::iota(ids.begin(), ids.end(), 0);
    std::swap(ids[4], ids[15]); // the blank in slot 4, tile 4 in the last slot
    ASSERT_TRUE(game.DeserializeState(Saved(ids)));
    // Without this the clicks below would fall into the input pause and be ignored.
    PassStartGuard(game);

    // The end of the first row slides into the start of the second.
    ClickSlot(game, 3);
    std::vector<int> want = ids;
    std::swap(want[3], want[4]);
    EXPECT_EQ(Ids(game), want);
    EXPECT_EQ(game.tiles[3].position, Corner() + qelVector(300, 0)) << "slots keep their places";
    EXPECT_EQ(game.tiles[4].position, Corner() + qelVector(0, 100));
    // The blank itself and a tile two slots away do nothing.
    ClickSlot(game, 3);
    // The blank is now in slot 3, so slot 5 is two away and in another column.
    ClickSlot(game, 5);
    EXPECT_EQ(Ids(game), want);
    // The tile that came from slot 3 slides back, which restores the starting order. Tile 4 is
    // still in the last slot, so the board is not completed.
    ClickSlot(game, 4);
    EXPECT_EQ(Ids(game), ids);
    EXPECT_FALSE(game.IsCompleted());
}

TEST_F(TileGamesTest, TheLastSlideSolvesTheBoardAndInputWaitsForThePause) {
    CGameNewTag game;
    ASSERT_TRUE(LoadBoard(game, Board("square", 4, 4)));
    std::vector<int> ids(16);
    std::iota(ids.begin(), ids.end(), 0);
    // One slide from solved: the blank is in slot 14 and tile 14 in slot 15.
    std::swap(ids[14], ids[15]);
    ASSERT_TRUE(game.DeserializeState(Saved(ids)));
    // Within the input pause a click does nothing.
    Click(game, Corner().x + 350, Corner().y + 350);
    // The click was in slot 15, the same slot that solves the board below, so only the pause can
    // explain that nothing moved.
    Frames(game, 10);
    EXPECT_EQ(Ids(game), ids);
    PassStartGuard(game);
    ClickSlot(game, 15);
    EXPECT_TRUE(game.AllTilesHome());
    EXPECT_TRUE(game.IsCompleted());
}

TEST_F(TileGamesTest, TwoClickedTilesSwapAndASecondClickOnTheSelectedOneLetsItGo) {
    CGamePuzzle game;
    ASSERT_TRUE(LoadBoard(game, Board("square", 4, 4)));
    std::vector<int> ids(16);
    std::iota(ids.begin(), ids.end(), 0);
    // A single exchange of slots 0 and 9 solves this board.
    std::swap(ids[0], ids[9]);
    ASSERT_TRUE(game.DeserializeState(Saved(ids)));
    PassStartGuard(game);

    ClickSlot(game, 9);
    // firstSlot holds the selected slot while the game waits for the second click, and -1 when
    // nothing is selected.
    EXPECT_EQ(game.firstSlot, 9);
    ClickSlot(game, 9);
    EXPECT_EQ(game.firstSlot, -1) << "let go";
    EXPECT_EQ(Ids(game), ids);
    // Piece 0 lies in slot 9, so once let go the tile returns to its away look, not the home one.
    EXPECT_EQ(game.tiles[9].currentSprite, game.tiles[9].sprites[kTileAway].get());

    ClickSlot(game, 9);
    ClickSlot(game, 0);
    EXPECT_TRUE(game.AllTilesHome());
    EXPECT_TRUE(game.IsCompleted());
    EXPECT_EQ(game.tiles[0].currentSprite, game.tiles[0].sprites[kTileHome].get());
    EXPECT_EQ(game.tiles[0].position, Corner());
}

TEST_F(TileGamesTest, TheSwapShuffleLeavesNoTileHomeOnEveryBoardSize) {
    for (int columns : {1, 2, 3, 4}) {
        for (int rows : {1, 2}) {
            CGamePuzzle game;
            ASSERT_TRUE(LoadBoard(game, Board("wide", columns, rows)));
            game.ShuffleTiles();
            std::vector<int> ids = Ids(game);
            std::vector<int> sorted = ids;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> all(ids.size());
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(sorted, all) << "still each tile once";
            const int n = columns * rows;
            // A board of one tile is left out, because its only tile has nowhere else to go.
            for (int k = 0; k < n && n > 1; ++k) {
                EXPECT_NE(ids[static_cast<size_t>(k)], k) << columns << " x " << rows;
                EXPECT_EQ(game.tiles[static_cast<size_t>(k)].currentSprite,
                          game.tiles[static_cast<size_t>(k)].sprites[kTileAway].get());
            }
        }
    }
    // The sliding fifteen's shuffle ends on any board that has its blank too.
    for (int columns : {4, 5}) {
        CGameNewTag game;
        ASSERT_TRUE(LoadBoard(game, Board("square", columns, columns)));
        game.ShuffleTiles();
        // Only the count is checked, as the order is random. The main point is that ShuffleTiles
        // returns at all; one that never ended would hang the test here.
        EXPECT_EQ(game.tiles.size(), static_cast<size_t>(columns * columns));
    }
}

TEST_F(TileGamesTest, SavedTileNumbersRoundTripAndDamagedOnesAreRefused) {
    CGamePuzzle game;
    ASSERT_TRUE(LoadBoard(game, Board("wide", 3, 2)));
    // Shuffled first, so that the restored order cannot pass by being that of a new board.
    game.ShuffleTiles();
    CGamePuzzle restored;
    EXPECT_TRUE(Restore(game, restored));
    EXPECT_EQ(Ids(restored), Ids(game));
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(restored.tiles[k].sprites[kTileHome]->tx,
                  100.0f * static_cast<float>(restored.tiles[k].pieceId % 3))
            << "each tile keeps its own picture";

    // Tiles 1 and 0 in slots 0 and 1, shown away from home.
    CGamePuzzle fresh;
    ASSERT_TRUE(LoadBoard(fresh, Board("wide", 3, 2)));
    ASSERT_TRUE(fresh.DeserializeState(Saved({1, 0, 2, 3, 4, 5})));
    EXPECT_EQ(Ids(fresh), (std::vector<int>{1, 0, 2, 3, 4, 5}));
    EXPECT_EQ(fresh.tiles[0].currentSprite, fresh.tiles[0].sprites[kTileAway].get());
    // Slot 0 holds piece 1, whose part of the picture starts at 100; the look follows the piece
    // while the position follows the slot.
    EXPECT_EQ(fresh.tiles[0].currentSprite->tx, 100.0f);
    EXPECT_EQ(fresh.tiles[2].currentSprite, fresh.tiles[2].sprites[kTileHome].get());
    EXPECT_EQ(fresh.tiles[1].position, Corner() + qelVector(100, 0));

    const std::string decl = "<?xml version=\"1.0\" ?>";
    // In turn: a number past the last piece, a negative one, a piece given twice, a list too
    // short, one too long, text that is no XML, and a record without numbers.
    for (const std::string& text :
         {Saved({0, 1, 2, 3, 4, 6}), Saved({0, 1, 2, 3, 4, -1}), Saved({0, 0, 2, 3, 4, 5}), Saved({1, 0}),
          Saved({0, 1, 2, 3, 4, 5, 6}), std::string("garbage"), decl + "<Serialise/>"}) {
        EXPECT_FALSE(fresh.DeserializeState(text)) << text;
        // A refused text must leave every tile where it was, so the whole list has to be checked
        // before the first tile changes.
        EXPECT_EQ(Ids(fresh), (std::vector<int>{1, 0, 2, 3, 4, 5})) << text;
    }
    // An empty text starts a new board: shuffled, and not reported as restored.
    EXPECT_FALSE(fresh.DeserializeState(""));
    // The order before was {1, 0, 2, 3, 4, 5} with four tiles at home, so finding none at home
    // shows that the board really was shuffled.
    for (size_t k = 0; k < 6; ++k)
        EXPECT_NE(fresh.tiles[k].pieceId, static_cast<int>(k));
}

} // namespace
