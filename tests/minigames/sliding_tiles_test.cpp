// The sliding tiles: which clicks slide a piece into the blank, the solvable shuffle, the win on the last
// slide and the board kept through a save.
#include "minigame_core/minigames_fixture.h"
#include "minigames/sliding_tiles.h"
#include "profiles/player_progress.h"
#include "schemas/template_minigame.h"

#include <numeric>
#include <tinyxml.h>

namespace {

// A 4 x 4 field of 20-unit cells at (100, 50).
TMiniGameField Field4x4() {
    TMiniGameField field;
    field.width = 80;
    field.height = 80;
    // The count of all cells, not of one side: PiecesPerSide turns 16 into 4, so a cell is 80 / 4
    // = 20 units wide.
    field.segments = 16;
    field.position = qelVector(100.0f, 50.0f);
    return field;
}

// Piece i in cell i. Piece 15 serves as the blank, so a board of 9 made here has none.
std::vector<int> Solved(int count) {
    std::vector<int> pieces(static_cast<size_t>(count));
    std::iota(pieces.begin(), pieces.end(), 0);
    return pieces;
}

// Puts the field straight into the game's description and lays boards out by hand. Cells are
// numbered row by row from 0, and the maps are keyed column first: cell 9 of a 4 x 4 board is {1,
// 2}.
class SlidingTilesTest : public MiniGamesTest {
protected:
    void SetUp() override {
        MiniGamesTest::SetUp();
        game.SetSceneRecord(&record);
        game.desc.field_data = Field4x4();
    }
    // Lays the pieces out in cell order (cell i of an n x n grid holds pieces[i]).
    void Arrange(const std::vector<int>& pieces) {
        const int n = PiecesPerSide(game.desc.field_data.segments);
        game.arrangement.clear();
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
            game.arrangement[{i % n, i / n}] = pieces[static_cast<size_t>(i)];
        // Tests lay out several boards on one game, so cells and moves of the board before must go
        // first; otherwise old moves would be counted with the new ones.
        game.cells.clear();
        game.moves.clear();
        game.PlaceAllPieceSprites();
    }
    std::vector<int> Cells() {
        const int n = PiecesPerSide(game.desc.field_data.segments);
        std::vector<int> pieces;
        for (int i = 0; i < n * n; ++i)
            pieces.push_back(game.cells[{i % n, i / n}].piece);
        return pieces;
    }
    void ClickCell(int i) {
        const int n = PiecesPerSide(game.desc.field_data.segments);
        const float side = static_cast<float>(game.desc.field_data.width / n);
        // Aims at the cell's middle: cell 13 is column 1, row 3, so (130, 120). The corner (100,
        // 50) is written out again here and must change together with Field4x4.
        Click(game, 100.0f + (i % n) * side + side / 2, 50.0f + (i / n) * side + side / 2);
    }

    CTag game;
};

// A slide is one exchange and takes the blank one cell, so the number of exchanges and the blank's
// distance from home must both be odd or both be even. One exchange with the blank one cell off
// can be solved; one exchange with it at home, or two steps off diagonally, cannot. Without a
// blank the distance counts as 0.
TEST(SlidingBoardTest, SolvableBoardsFollowThePermutationAndTheBlanksDistance) {
    struct Case {
        const char* what;
        std::vector<int> pieces;
        int columns;
        bool solvable;
    } cases[] = {
        {"home", Solved(16), 4, true},
        {"blank slid left once", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14}, 4, true},
        {"blank slid up once", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 12, 13, 14, 11}, 4, true},
        {"two pieces exchanged", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 15}, 4, false},
        {"blank exchanged diagonally", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 11, 12, 13, 14, 10}, 4, false},
        {"5 x 5, blank slid right",
         [] {
             std::vector<int> p = Solved(25);
             std::swap(p[15], p[16]);
             return p;
         }(),
         5, true},
        {"5 x 5, two pieces exchanged",
         [] {
             std::vector<int> p = Solved(25);
             std::swap(p[0], p[1]);
             return p;
         }(),
         5, false},
        {"no blank, home", Solved(9), 3, true},
        {"no blank, shuffled", {1, 0, 2, 3, 4, 5, 6, 7, 8}, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSlidingBoardSolvable(c.pieces, c.columns), c.solvable) << c.what;
}

TEST_F(SlidingTilesTest, OnlyAPieceSharingASideWithTheBlankSlidesIntoIt) {
    // The blank in cell 5 (column 1, row 1).
    const std::vector<int> start = {0, 1, 2, 3, 4, 15, 6, 7, 8, 9, 10, 11, 12, 13, 14, 5};
    // Besides the four neighbours: 0 and 10 touch the blank only at a corner, 7 and 13 share its
    // row or column but lie two cells off, 5 is the blank itself.
    struct Case {
        int cell;
        bool moves;
    } cases[] = {{1, true},   {4, true},  {6, true},   {9, true},  {0, false},
                 {10, false}, {7, false}, {13, false}, {5, false}, {15, false}};
    for (const Case& c : cases) {
        Arrange(start);
        const int piece = start[static_cast<size_t>(c.cell)];
        // The second argument is a piece number, not a cell: for cell 15 it is 5.
        game.SwapPieces(-1, piece, game.desc.field_data);
        std::vector<int> expected = start;
        if (c.moves)
            std::swap(expected[5], expected[static_cast<size_t>(c.cell)]);
        EXPECT_EQ(Cells(), expected) << "cell " << c.cell;
        EXPECT_EQ(game.moves.size(), c.moves ? 2u : 0u) << "cell " << c.cell;
    }
}

TEST_F(SlidingTilesTest, AClickSlidesAtOnceScoresNothingAndMovesAPieceAwayFromItsOwnCell) {
    // The swap scores are not zero, so the 0 points expected below show that slides are left out
    // of the scoring.
    game.parameters = {"click_score:10", "double_swap_bonus:5", "best_time:100", "best_bonus:1000"};
    game.Init();
    // The blank in cell 14: piece 13 (home) and piece 10 (home) may both leave their cells.
    Arrange({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14});
    ClickCell(13);
    EXPECT_EQ(Cells(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 13, 14}));
    EXPECT_EQ(game.selected, -1) << "no selection step";
    // The first slide left the blank in cell 13, so the piece right above it, in cell 9, can move
    // now.
    ClickCell(9);
    EXPECT_EQ(Cells(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 10, 11, 12, 9, 13, 14}));
    EXPECT_EQ(g_ScoreCounter.points, 0) << "slides earn no swap score";
    EXPECT_FALSE(game.IsFinished());
}

TEST_F(SlidingTilesTest, TheLastSlideSolvesTheBoardAndEarnsTheTimeBonus) {
    game.parameters = {"best_time:100", "best_bonus:1000"};
    game.Init();
    Arrange({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14});
    Frame(game, false);
    EXPECT_FALSE(game.solved);
    EXPECT_FALSE(game.IsFinished());
    // A click on a piece that is not next to the blank changes nothing.
    ClickCell(12);
    EXPECT_FALSE(game.IsFinished());
    // Piece 14 lies in cell 15 with the blank to its left in cell 14; this one slide brings both
    // home.
    ClickCell(15);
    EXPECT_TRUE(game.IsFinished());
    EXPECT_EQ(g_ScoreCounter.points, 1000);
    Frame(game, false);
    EXPECT_TRUE(game.solved);
    EXPECT_TRUE(game.IsCompleted());
}

TEST_F(SlidingTilesTest, EveryShuffledBoardCanBeSlidHome) {
    int flipped = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        engine->Random_SetSeed(seed);
        game.ShuffleField(game.desc.field_data);
        flipped += IsSlidingBoardSolvable(game.PiecesInCellOrder(), 4) ? 0 : 1;
        // The same seed again, so BuildField starts from the same random numbers as the plain
        // shuffle just judged.
        engine->Random_SetSeed(seed);
        game.BuildField();
        const std::vector<int> pieces = Cells();
        EXPECT_TRUE(IsSlidingBoardSolvable(pieces, 4)) << "seed " << seed;
        // Solvability alone would not show a lost or doubled piece; sorted, the board must give 0
        // to 15 once each.
        std::vector<int> sorted = pieces;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Solved(16)) << "seed " << seed;
    }
    // Needs at least one unsolvable plain shuffle among the 40 seeds, or the checks on BuildField
    // would pass even if it did no more than shuffle.
    EXPECT_GT(flipped, 0) << "some plain shuffles could not be slid home";
}

// The blank stays piece 15 on a larger board, though the last piece is 24. Its home is cell 15, at
// the start of the fourth row, and sliding piece 16 right into cell 16 brings it there.
TEST_F(SlidingTilesTest, ABoardOfTwentyFiveCellsSlidesAroundPieceFifteen) {
    TMiniGameField field = Field4x4();
    field.width = 100;
    field.height = 100;
    field.segments = 25;
    game.desc.field_data = field;
    std::vector<int> start = Solved(25);
    std::swap(start[15], start[16]); // the blank in cell 16, piece 16 in cell 15
    Arrange(start);
    ClickCell(15);
    EXPECT_TRUE(game.IsFinished());
}

TEST_F(SlidingTilesTest, ASavedBoardComesBackAsItWasLeft) {
    TiXmlDocument document;
    auto* root = new TiXmlElement("Puzzle");
    WriteXmlStruct(*root, game.desc);
    // The document owns the element from here on and deletes it.
    document.LinkEndChild(root);
    std::filesystem::create_directories(this->root / "Data");
    ASSERT_TRUE(document.SaveFile((this->root / "Data/tag.xml").c_str()));
    record.path = "Data/tag.xml";
    const std::vector<int> left = {4, 1, 2, 3, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14};
    Arrange(left);
    TSavedGameState state;
    state.game_path = record.path;
    ASSERT_TRUE(game.SaveState(state));
    CTag restored;
    // The test gives this second game no field of its own, only the record and the saved state,
    // which both name the file written above.
    restored.SetSceneRecord(&record);
    ASSERT_TRUE(restored.LoadSavedState(&state, true));
    std::vector<int> pieces;
    for (int i = 0; i < 16; ++i)
        pieces.push_back(restored.cells[{i % 4, i / 4}].piece);
    EXPECT_EQ(pieces, left);
}

} // namespace
