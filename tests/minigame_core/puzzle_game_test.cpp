// The swap puzzle: grid geometry, seeded scrambling, swap results and their moves, the click-to-swap
// update with its combo and time bonus, and the description file's checks.
#include "gui/base_gui.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "minigame_core/mini_game_state.h"
#include "minigame_core/puzzle_game.h"
#include "minigames_fixture.h"
#include "profiles/player_progress.h"
#include "schemas/minigame_saves.h"
#include "schemas/scene_layout.h"
#include "support/geometry.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <set>

namespace {

// A 3 x 3 field of 30-unit cells at (100, 50).
TMiniGameField Field3x3() {
    TMiniGameField field;
    field.width = 90;
    field.height = 90;
    field.segments = 9;
    // The field lies away from (0, 0), so a mix-up of field and screen coordinates shows in the
    // tests.
    field.position = qelVector(100.0f, 50.0f);
    return field;
}

class PuzzleTest : public MiniGamesTest {
protected:
    void SetUp() override {
        MiniGamesTest::SetUp();
        game = std::make_unique<CPuzzleGame>();
        game->SetSceneRecord(&record);
        // The field is set directly, so these tests need no description file and begin from a
        // layout given to Arrange.
        game->desc.field_data = Field3x3();
    }
    // Lays the pieces out in cell-index order (cell i of a 3 x 3 grid holds pieces[i]).
    void Arrange(const std::vector<int>& pieces) {
        // The keys are (column, row), so entry 5 goes to column 2, row 1. A piece is home when its
        // number equals its cell index, which makes {0, 1, 2, ...} the solved layout.
        game->arrangement.clear();
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
            game->arrangement[{i % 3, i / 3}] = pieces[static_cast<size_t>(i)];
        // The old cells go before the sprites are placed, so nothing of an earlier layout is left
        // when a test arranges the field more than once.
        game->cells.clear();
        game->PlaceAllPieceSprites();
    }
    int PieceIn(int cellIndex) { return game->cells[{cellIndex % 3, cellIndex / 3}].piece; }
    // The centre of cell i of the field.
    qelVector Centre(int i) { return qelVector(100.0f + (i % 3) * 30 + 15, 50.0f + (i / 3) * 30 + 15); }

    std::unique_ptr<CPuzzleGame> game;
};

TEST(FieldGridTest, TheGridIsTheSquareRootOfThePiecesOnEachSideWithCellsCutFromThePicture) {
    // The side is the root of the piece count and the cell is the picture divided by it: 90 x 60
    // with 9 pieces gives 3 a side and cells of 30 x 20. A field with no pieces, a side of 0 or
    // below, or cells under one unit (3 / 10 = 0) gives a grid of zeros.
    struct Case {
        int width, height, segments, columns, rows, cellWidth, cellHeight;
    } cases[] = {
        {90, 90, 9, 3, 3, 30, 30},     {90, 60, 9, 3, 3, 30, 20},  {200, 100, 4, 2, 2, 100, 50},
        {100, 100, 1, 1, 1, 100, 100}, {100, 100, 0, 0, 0, 0, 0},  {0, 100, 4, 0, 0, 0, 0},
        {3, 3, 100, 0, 0, 0, 0},       {100, -100, 4, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TMiniGameField field;
        field.width = c.width;
        field.height = c.height;
        field.segments = c.segments;
        field.position = qelVector(7.0f, 9.0f);
        const TFieldGrid grid = FieldGridOf(field);
        const std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + "/" + std::to_string(c.segments);
        EXPECT_EQ(grid.columns, c.columns) << what;
        EXPECT_EQ(grid.rows, c.rows) << what;
        EXPECT_EQ(grid.cellWidth, c.cellWidth) << what;
        EXPECT_EQ(grid.cellHeight, c.cellHeight) << what;
        if (c.columns > 0) {
            EXPECT_EQ(grid.CellCorner(1, c.rows - 1),
                      qelVector(7.0f + c.cellWidth, 9.0f + static_cast<float>((c.rows - 1) * c.cellHeight)))
                << what;
            // The last cell carries the last piece number, in a 3 x 3 grid 2 * 3 + 2 = 8.
            EXPECT_EQ(grid.CellIndex(c.columns - 1, c.rows - 1), c.segments - 1) << what;
        }
        // The column just past the right edge has no index. On an empty grid that is column 0, so
        // such a grid has no valid cell at all.
        EXPECT_EQ(grid.CellIndex(c.columns, 0), -1) << what;
    }
    EXPECT_EQ(PiecesPerSide(16), 4);
    // The root is rounded down, so 15 pieces give a side of 3 and fill only 9 cells.
    EXPECT_EQ(PiecesPerSide(15), 3);
    EXPECT_EQ(PiecesPerSide(0), 0);
    // 46340 squared is 2147395600, the largest square an int can hold. The square of 46341 is past
    // the int range, so the largest int must still answer 46340 without overflowing on the way.
    EXPECT_EQ(PiecesPerSide(2147395600), 46340);
    EXPECT_EQ(PiecesPerSide(2147483647), 46340);
}

TEST_F(PuzzleTest, CellAtPointFindsTheCellUnderAPointAndNothingOutside) {
    // A cell owns its left and top edge but not its right and bottom one: x = 129.9 is column 0
    // and x = 130 is column 1. The field follows the same rule, so 190 and 140, its far edges,
    // already lie outside and answer (-1, -1).
    struct Case {
        float x, y;
        int column, row;
    } cases[] = {{100, 50, 0, 0},    {129.9f, 79.9f, 0, 0}, {130, 50, 1, 0},   {189, 139, 2, 2},
                 {190, 100, -1, -1}, {99, 60, -1, -1},      {150, 49, -1, -1}, {150, 140, -1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(game->CellAtPoint(game->desc.field_data, c.x, c.y), TCellKey(c.column, c.row))
            << c.x << "," << c.y;
}

TEST_F(PuzzleTest, ShuffleWithTheSameSeedGivesTheSameDerangement) {
    std::vector<std::map<TCellKey, int>> runs;
    for (int seed : {7, 7, 8}) {
        // The seed is set right before each shuffle, so the draws of the run before have no
        // influence on this one.
        engine->Random_SetSeed(seed);
        game->ShuffleField(game->desc.field_data);
        // A copy is kept, since the next shuffle lays the same game's field out anew.
        runs.push_back(game->arrangement);
        // Every piece lies in exactly one cell, and none starts in its own.
        std::set<int> pieces;
        for (const auto& [cell, piece] : game->arrangement) {
            pieces.insert(piece);
            // A cell's index is also the number of the piece that belongs there, so equality would
            // mean a piece starting at home.
            EXPECT_NE(GridCellToIndex(cell.first, cell.second, 3, 3), piece) << "seed " << seed;
        }
        EXPECT_EQ(pieces, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "seed " << seed;
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Different seeds may in general give the same layout; this holds for the seeds 7 and 8 on
    // nine pieces.
    EXPECT_NE(runs[0], runs[2]);
}

TEST_F(PuzzleTest, WithoutShufflingEveryPieceStartsHomeAndOnePieceIsSolvedAtOnce) {
    class Unshuffled : public CPuzzleGame {
    public:
        // ShuffleField asks this virtual method, so a derived game can turn the scrambling off.
        bool IsShuffled() override { return false; }
    } plain;
    plain.ShuffleField(Field3x3());
    for (const auto& [cell, piece] : plain.arrangement)
        EXPECT_EQ(GridCellToIndex(cell.first, cell.second, 3, 3), piece);
    // The loop above would also pass on an empty arrangement, so the count is checked on its own.
    EXPECT_EQ(plain.arrangement.size(), 9u);

    TMiniGameField single = Field3x3();
    // A single piece has no cell but its own, so no scrambling can move it away from home,
    // although this game does shuffle.
    single.segments = 1;
    game->desc.field_data = single;
    game->BuildField();
    ASSERT_EQ(game->cells.size(), 1u);
    // IsFinished already answers from the layout before any update, while the solved flag is
    // checked only after a frame has run.
    EXPECT_TRUE(game->IsFinished());
    Frame(*game, false);
    EXPECT_TRUE(game->solved);
}

TEST_F(PuzzleTest, SwapAnswersHowManyPiecesLandHomeAndAnimatesBoth) {
    // The answer counts just the two swapped pieces. In the second case cells 0, 1 and 2 hold 1, 2
    // and 0: swapping 1 and 0 brings piece 0 to cell 0, its home, and piece 1 to cell 2, which
    // gives 1.
    struct Case {
        std::vector<int> pieces;
        int a, b, home;
    } cases[] = {
        {{1, 0, 2, 3, 4, 5, 6, 7, 8}, 1, 0, 2}, // both land home
        {{1, 2, 0, 3, 4, 5, 6, 7, 8}, 1, 0, 1}, // piece 0 lands home, piece 1 does not
        {{4, 3, 2, 1, 0, 5, 6, 7, 8}, 4, 3, 0}, // neither lands home
    };
    for (const Case& c : cases) {
        Arrange(c.pieces);
        // Looks a piece up in the case's table and not in the game, so it gives the cell from
        // before the swap even after the swap is done.
        const auto cellOf = [&](int piece) {
            for (int i = 0; i < 9; ++i)
                if (c.pieces[static_cast<size_t>(i)] == piece)
                    return i;
            return -1;
        };
        const int fromA = cellOf(c.a), fromB = cellOf(c.b);
        EXPECT_EQ(game->SwapPieces(c.a, c.b, game->desc.field_data), c.home) << c.a << "<->" << c.b;
        EXPECT_EQ(PieceIn(fromA), c.b);
        EXPECT_EQ(PieceIn(fromB), c.a);
        ASSERT_EQ(game->moves.size(), 2u);
        const TFieldGrid grid = FieldGridOf(game->desc.field_data);
        // The first move belongs to the second argument: piece b starts at its old cell and
        // travels to the one piece a has left. The second move is piece a going the other way.
        EXPECT_EQ(game->moves[0].piece, c.b);
        EXPECT_EQ(game->moves[0].start, grid.CellCorner(fromB % 3, fromB / 3));
        EXPECT_EQ(game->moves[0].target, grid.CellCorner(fromA % 3, fromA / 3));
        EXPECT_EQ(game->moves[1].piece, c.a);
        EXPECT_EQ(game->moves[1].target, grid.CellCorner(fromB % 3, fromB / 3));
    }
    // A piece that lies in no cell changes nothing.
    Arrange({1, 0, 2, 3, 4, 5, 6, 7, 8});
    // The answer 0 also stands for a swap that brings no piece home, so a caller can tell a
    // refused swap only by the unchanged field and the empty move list.
    EXPECT_EQ(game->SwapPieces(1, 42, game->desc.field_data), 0);
    EXPECT_EQ(PieceIn(0), 1);
    // The last swap of the loop left two moves in the list, so they must be gone by the time the
    // refused swap returns.
    EXPECT_TRUE(game->moves.empty());
}

TEST_F(PuzzleTest, MovesTravelAtTheirSpeedAndAreClearedOnceArrived) {
    class Counting : public CPuzzleGame {
    public:
        // The hook counts its calls, which shows that it runs once for the whole list and not once
        // for each piece.
        void OnMoveEffectsFinished() override { ++finishedCalls; }
        int finishedCalls = 0;
    } counting;
    counting.SetSceneRecord(&record);
    counting.desc.field_data = Field3x3();
    // Two filled cells are enough here, since a swap only needs the cells of its two pieces.
    counting.arrangement = {{{0, 0}, 1}, {{1, 0}, 0}};
    counting.PlaceAllPieceSprites();
    // An empty move list never reports an end.
    counting.AdvanceMoves(0.1f);
    EXPECT_EQ(counting.finishedCalls, 0);
    counting.SwapPieces(1, 0, counting.desc.field_data);
    EXPECT_FLOAT_EQ(counting.effectCoeff, kDefaultMoveSpeed) << "no parameter: the default speed";
    // 30 units at 500 units a second: under way after 0.02 s, there after 0.06 s more.
    counting.AdvanceMoves(0.02f);
    // The first move is piece 0, which starts at x = 130 and heads for 100. In 0.02 s it covers
    // 500 * 0.02 = 10 units.
    EXPECT_NEAR(counting.moves[0].current.x, 130.0f - 10.0f, 0.01f);
    // Progress is kept in percent: 10 of 30 units is 33.3.
    EXPECT_NEAR(counting.moveProgress, 100.0f / 3.0f, 0.1f);
    EXPECT_EQ(counting.finishedCalls, 0);
    EXPECT_TRUE(counting.IsPieceMoving(0));
    // Together 0.08 s would carry a piece 40 units over a way of 30, so the step overshoots and
    // must still count as one arrival.
    counting.AdvanceMoves(0.06f);
    EXPECT_EQ(counting.finishedCalls, 1);
    EXPECT_TRUE(counting.moves.empty()) << "no emitter keeps the list";
    EXPECT_FALSE(counting.IsPieceMoving(0));
}

TEST_F(PuzzleTest, EffectCoeffParameterIsAPointStepSpeed) {
    game->parameters = {"effect_coeff:1.5"};
    game->Init();
    // The parameter is multiplied by 333, so 1.5 gives 499.5 units a second. That is close to the
    // default of 500, but the float comparison still tells them apart.
    EXPECT_FLOAT_EQ(game->effectCoeff, 1.5f * 333.0f);
    CPuzzleGame other;
    other.Init();
    EXPECT_FLOAT_EQ(other.effectCoeff, kDefaultMoveSpeed);
}

TEST_F(PuzzleTest, ClicksSelectSwapAndScoreWithTheCombo) {
    game->parameters = {"click_score:10",  "double_swap_bonus:5",  "time_per_click:2",      "best_time:100",
                        "best_bonus:1000", "second_best_time:200", "second_best_bonus:500", "no_bonus:7"};
    game->Init();
    // Pieces 0 and 1 have changed places, and so have 5 and 6, so two right swaps solve the field.
    Arrange({1, 0, 2, 3, 4, 6, 5, 7, 8});
    // A home piece cannot be hovered or selected.
    Click(*game, Centre(2).x, Centre(2).y);
    // Cell 2 holds its own piece 2, so the click is ignored; -1 stands for no selection.
    EXPECT_EQ(game->selected, -1);
    // The first click selects, a click on the same piece lets it go, a click again selects it.
    Click(*game, Centre(0).x, Centre(0).y);
    // The selection is the number of the piece and not of the cell: cell 0 holds piece 1.
    EXPECT_EQ(game->selected, 1);
    Click(*game, Centre(0).x, Centre(0).y);
    EXPECT_EQ(game->selected, -1);
    Click(*game, Centre(0).x, Centre(0).y);
    // Both home: the combo grows first, the bonus is added, then the combo grows again.
    Click(*game, Centre(1).x, Centre(1).y);
    EXPECT_EQ(PieceIn(0), 0);
    EXPECT_EQ(PieceIn(1), 1);
    // The combo goes from 1 to 2 before scoring, so the swap earns 2 * 10, plus 5 for two pieces
    // landing home at once. The bonus then lifts the combo to 3.
    EXPECT_EQ(g_ScoreCounter.points, 2 * 10 + 5);
    EXPECT_EQ(game->combo, 3);
    EXPECT_EQ(game->selected, -1);
    // The next swap within the combo time scores with the raised combo and finishes the puzzle.
    Click(*game, Centre(5).x, Centre(5).y);
    Click(*game, Centre(6).x, Centre(6).y);
    EXPECT_TRUE(game->IsFinished());
    // Finishing at 0 s earns the best bonus (the comparisons are strict: below best_time).
    EXPECT_EQ(g_ScoreCounter.points, 25 + 4 * 10 + 5 + 1000);
    // Once the combo time runs out the combo starts over.
    for (int i = 0; i < 3; ++i)
        Frame(*game, false, 1.0f);
    EXPECT_EQ(game->combo, 1);
}

TEST_F(PuzzleTest, FinishingExactlyAtTheBestTimeEarnsTheSecondBonus) {
    game->parameters = {"best_time:5", "best_bonus:1000", "second_best_time:10", "second_best_bonus:500",
                        "no_bonus:7"};
    game->Init();
    Arrange({1, 0, 2, 3, 4, 5, 6, 7, 8});
    // The clock is set by hand instead of being played up to. A time of 5 is not below best_time 5
    // but is below second_best_time 10, so the second bonus applies.
    game->totalTime = 5.0f;
    Click(*game, Centre(0).x, Centre(0).y);
    Click(*game, Centre(1).x, Centre(1).y);
    EXPECT_TRUE(game->IsFinished());
    // No click_score or double_swap_bonus is given, so the swap adds nothing and the 500 is the
    // time bonus alone.
    EXPECT_EQ(g_ScoreCounter.points, 500);
}

TEST_F(PuzzleTest, DescriptionFileIsReadOnlyInsideTheDataFolderWithItsExactRoot) {
    const std::string puzzle =
        "<Puzzle><field_data><width>90</width><height>90</height><segments>9</segments>"
        "<position><x>1</x><y>2</y></position></field_data></Puzzle>";
    WriteFile("Data/p.xml", puzzle);
    // The root differs from the right one only in the case of its first letter, so names are
    // compared exactly.
    WriteFile("Data/wrong_root.xml", "<puzzle/>");
    WriteFile("Data/broken.xml", "<Puzzle><field_data>");
    // The folder must exist so that inner/../Data/p.xml leads to a real file. The refusal then
    // comes from the form of the path and not from a missing file; the absolute path of the last
    // case also names a file that is there.
    std::filesystem::create_directories(root / "inner");
    struct Case {
        std::string path;
        bool loads;
    } cases[] = {{"Data/p.xml", true},
                 {"Data/wrong_root.xml", false},
                 {"Data/broken.xml", false},
                 {"Data/missing.xml", false},
                 {"", false},
                 {"inner/../Data/p.xml", false},
                 {(root / "Data/p.xml").string(), false}};
    for (const Case& c : cases) {
        CPuzzleGame fresh;
        EXPECT_EQ(fresh.LoadDescription(c.path), c.loads) << c.path;
        // A fresh game has no pieces, so 0 after a failed load shows that nothing was read into
        // it.
        EXPECT_EQ(fresh.desc.field_data.segments, c.loads ? 9 : 0) << c.path;
    }
    record.path = "Data/wrong_root.xml";
    // SetUp gave this game a valid field, so the failed load must also keep it from building cells
    // out of that one.
    EXPECT_FALSE(game->LoadInitialState(&record));
    EXPECT_TRUE(game->cells.empty()) << "nothing to swap";
}

} // namespace

namespace {

TEST_F(PuzzleTest, AnItemWaitingForTheStripRebuildsTheToolbarsInventoryOnce) {
    // The play screen's toolbar with its inventory strip, which still shows an element the player's list
    // no longer holds.
    g_GuiManager.Reset();
    auto* toolbar = new CBaseGui;
    toolbar->name = "toolbar_panel";
    CInterface children;
    auto* inventory = new CInventory;
    // The game gets no pointer to the strip and has to reach it through the manager, so the panel
    // and the strip carry the names they have on the play screen.
    inventory->name = "inventory";
    children.controls.push_back(inventory);
    toolbar->AttachChildInterface(99, &children);
    g_GuiManager.layers[2]->controls.push_back(toolbar);
    game->desc.field_data = Field3x3();
    Arrange({1, 0, 2, 3, 4, 5, 6, 7, 8});
    qelSprite* icon = MakeSprite("old_key_icon", 8, 8);
    struct Step {
        const char* pending;
        int elementsAfter;
    };
    // With no name waiting the strip is left alone and keeps its element. With one waiting it is
    // rebuilt from the player's list, which does not hold old_key, so the element goes. The third
    // step shows that the rebuild is not repeated.
    for (const Step& step : {Step{"", 1}, Step{"coin", 0}, Step{"", 1}}) {
        // True in the first step, and again in the third, because the rebuild of the second step
        // emptied the strip.
        if (inventory->GetElementCount() == 0) {
            TMultiElementFrame frame;
            frame.normal = icon;
            inventory->AddElement(frame, "old_key", -1, "", "", 1, true, false, 0, -1);
        }
        inventory->pendingRefreshName = step.pending;
        game->Update(0.02f);
        EXPECT_EQ(inventory->GetElementCount(), step.elementsAfter) << "waiting: \"" << step.pending << "\"";
        // The update clears the waiting name, so the next frame does not rebuild the strip again.
        EXPECT_TRUE(inventory->pendingRefreshName.empty());
    }
    // The strip's element may still point to the icon, which the fixture frees in TearDown, so the
    // toolbar goes first.
    g_GuiManager.Reset();
}

} // namespace

namespace {

TEST_F(PuzzleTest, TheDebugFinishRequestPutsTheStartingGamesObjectsInTheirLastStates) {
    // A location object of three states; one lies in a field of this game, one in another game's field.
    const std::string state = "<state><sprite>lid.png</sprite></state>";
    WriteFile("o/lid.xml", "<Object><name>lid</name><name_desc>lid</name_desc><type>lid</type><states>" +
                               state + state + state +
                               "</states><sprite>lid.png</sprite><layer>1</layer></Object>");
    WriteFile("loc/Objects.xml", "<Objects><Object>o/lid.xml</Object></Objects>");
    WriteFile("loc/Objects.res", "");
    g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    // A second game that is never started; it only serves as the owner of the other field.
    CPuzzleGame other;
    TActiveWorldField* own = g_worldObjectManager.AddField(TWorldField{}, game.get());
    TActiveWorldField* foreign = g_worldObjectManager.AddField(TWorldField{}, &other);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(foreign, nullptr);
    CWorldObject* mine = g_worldObjectManager.CreateObject("lid", 0, own, 0, false);
    CWorldObject* theirs = g_worldObjectManager.CreateObject("lid", 0, foreign, 0, false);
    ASSERT_NE(g_worldObjectManager.GetDesc("lid"), nullptr);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    struct Step {
        bool requested;
        int mineAfter;
    };
    // Three states make 2 the last index. The third step makes no request and expects 2 again:
    // Start lowered the flag, and it does not put the object back to its first state.
    for (const Step& step : {Step{false, 0}, Step{true, 2}, Step{false, 2}}) {
        g_MiniGameDebugFinish = step.requested;
        game->Start(0.0f);
        EXPECT_EQ(mine->state_index, step.mineAfter) << (step.requested ? "requested" : "not requested");
        // Both objects share one description, so only the owner of their field sets them apart.
        EXPECT_EQ(theirs->state_index, 0) << "another game's object stays";
        EXPECT_FALSE(g_MiniGameDebugFinish) << "the request is lowered";
    }
    // The global manager was given a field for the local game other, so it is emptied before that
    // game goes out of scope.
    g_worldObjectManager.Reset();
}

} // namespace

namespace {

// A picture of 90 x 60 units cut into 3 x 3 pieces of 30 x 20 at (100, 50).
class WidePuzzleTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        // The base SetUp has put in the square field, so only the height changes: 60 / 3 makes the
        // cells 20 high while they stay 30 wide.
        game->desc.field_data.height = 60;
        MakeSprite("wide", 90, 60);
        // The picture is looked up by name in the fixture's sprites, so it must be made before
        // Arrange places the pieces.
        game->desc.inactive_image = "wide";
    }
    // The pieces cut from the picture go before the engine does.
    void TearDown() override {
        // Google Test destroys the fixture's members after TearDown, so without this the game
        // would outlive the engine and the sprites.
        game.reset();
        PuzzleTest::TearDown();
    }
    qelVector WideCentre(int i) { return qelVector(100.0f + (i % 3) * 30 + 15, 50.0f + (i / 3) * 20 + 10); }
};

TEST_F(WidePuzzleTest, EveryPieceOfANonSquarePictureHasOneHomeCellAndThePuzzleEnds) {
    // The cells under points, the pieces cut from the picture and the moves all follow the 30 x 20 cells.
    const struct {
        float x, y;
        int column, row;
    } points[] = {
        {100, 50, 0, 0}, {129.9f, 69.9f, 0, 0}, {130, 70, 1, 1}, {189, 109, 2, 2}, {150, 110, -1, -1}};
    for (const auto& p : points)
        EXPECT_EQ(game->CellAtPoint(game->desc.field_data, p.x, p.y), TCellKey(p.column, p.row))
            << p.x << "," << p.y;
    // Only the last two pieces are exchanged: cell 7 holds piece 8 and cell 8 holds piece 7.
    Arrange({0, 1, 2, 3, 4, 5, 6, 8, 7});
    const qelSprite* eight = game->cells[{1, 2}].Sprite(kPieceInactive);
    ASSERT_NE(eight, nullptr);
    // The part of the picture follows the piece's home and not the cell it lies in: piece 8
    // belongs to column 2, row 2, so it is cut at (2 * 30, 2 * 20).
    EXPECT_EQ(qelVector(eight->tx, eight->ty), qelVector(60.0f, 40.0f));
    EXPECT_EQ(qelVector(eight->width, eight->height), qelVector(30.0f, 20.0f));
    EXPECT_EQ(game->PiecesHome(), 7);
    EXPECT_FALSE(game->IsFinished());

    Click(*game, WideCentre(7).x, WideCentre(7).y);
    EXPECT_EQ(game->selected, 8);
    Click(*game, WideCentre(8).x, WideCentre(8).y);
    // The two frames of a click last about 0.033 s, less than the 0.06 s a 30-unit move takes at
    // the default speed, so the moves are still in the list.
    ASSERT_EQ(game->moves.size(), 2u);
    // The first move is that of piece 7, the second one clicked: it leaves cell 8 at (100 + 60, 50
    // + 40) for cell 7.
    EXPECT_EQ(game->moves[0].start, qelVector(160.0f, 90.0f));
    EXPECT_EQ(game->moves[0].target, qelVector(130.0f, 90.0f));
    // The pieces change cells at once and the moves only animate it, so the puzzle is finished
    // while they still travel.
    EXPECT_TRUE(game->IsFinished()) << "all nine pieces are home";
    Frame(*game, false);
    EXPECT_TRUE(game->solved);
    EXPECT_EQ(game->PiecesHome(), 9);
    EXPECT_EQ(game->GetProgressText(), "(9/9)");
}

TEST_F(PuzzleTest, APieceCountThatFillsNoSquareGridIsRefused) {
    CaptureLog();
    // Ten pieces would give a side of 3 and so 9 cells, leaving one piece with no place. Only a
    // square number fills its grid.
    const struct {
        int segments;
        bool loads;
    } cases[] = {{1, true},  {4, true},  {9, true},   {16, true},
                 {2, false}, {8, false}, {10, false}, {30, false}};
    for (const auto& c : cases) {
        const std::string name = "Data/p" + std::to_string(c.segments) + ".xml";
        WriteFile(name, "<Puzzle><field_data><width>120</width><height>120</height><segments>" +
                            std::to_string(c.segments) + "</segments></field_data></Puzzle>");
        CPuzzleGame fresh;
        record.path = name;
        fresh.SetSceneRecord(&record);
        EXPECT_EQ(fresh.LoadInitialState(&record), c.loads) << c.segments;
        EXPECT_EQ(fresh.cells.size(), c.loads ? static_cast<size_t>(c.segments) : 0u) << c.segments;
        // The log grows over all cases, so the search includes the quoted file name, which differs
        // from case to case.
        const bool logged = CapturedLog().find("\"" + name + "\" has " + std::to_string(c.segments) +
                                               " pieces") != std::string::npos;
        // This works both ways: a refused count must be logged and an accepted one must not be.
        EXPECT_EQ(logged, !c.loads) << c.segments << "\n" << CapturedLog();
    }
}

TEST_F(PuzzleTest, ASavedFieldThatIsNotAPermutationOfTheGridIsRefusedWithNothingChanged) {
    CaptureLog();
    WriteFile("Data/p.xml", "<Puzzle><field_data><width>90</width><height>90</height><segments>9</segments>"
                            "<position><x>100</x><y>50</y></position></field_data></Puzzle>");
    record.path = "Data/p.xml";
    // A field in cell order, with the changes of each case applied.
    const auto field = [](std::vector<TMiniGameFieldSerialize> changes, size_t keep = 9) {
        std::vector<TMiniGameFieldSerialize> cells;
        for (int i = 0; i < 9; ++i)
            cells.push_back({i % 3, i / 3, (i + 1) % 9});
        for (const TMiniGameFieldSerialize& change : changes)
            cells[static_cast<size_t>(change.y * 3 + change.x)] = change;
        // Cutting the list to 8 drops the last cell, (2, 2).
        cells.resize(keep);
        return cells;
    };
    const struct {
        const char* what;
        std::vector<TMiniGameFieldSerialize> cells;
        const char* logged;
    } cases[] = {
        {"a permutation", field({}), nullptr},
        {"a piece twice", field({{2, 2, 1}}), "puts the piece 1 in two cells"},
        {"a piece past the grid", field({{2, 2, 9}}), "puts the piece 9 in (2, 2)"},
        {"a negative piece", field({{2, 2, -1}}), "puts the piece -1 in (2, 2)"},
        {"a cell left out", field({}, 8), "holds 8 of its 9 cells"},
        {"a cell off the grid",
         [&] {
             auto cells = field({});
             // Set by hand, because the helper uses the coordinates to find the entry: (3, 2)
             // would give index 9, past the end of the list.
             cells[8].x = 3;
             return cells;
         }(),
         "names the cell (3, 2), which lies off its grid"},
        {"a cell twice",
         [&] {
             auto cells = field({});
             // The tenth entry repeats both the cell and the piece of the first, and the list is
             // too long as well; the expected message names the repeated cell.
             cells.push_back(cells[0]);
             return cells;
         }(),
         "names the cell (0, 0) twice"},
    };
    for (const auto& c : cases) {
        CPuzzleGame fresh;
        fresh.SetSceneRecord(&record);
        ASSERT_TRUE(fresh.LoadInitialState(&record));
        // Loading the initial state has laid out a field of its own. This copy of it shows whether
        // a refused save changed a part of it before the bad cell was met.
        const std::map<TCellKey, int> before = fresh.arrangement;
        TSavedGameState state;
        state.game_path = record.path;
        state.scene_text = SerializeRecord(c.cells);
        const bool loaded = fresh.LoadSavedState(&state, true);
        EXPECT_EQ(loaded, c.logged == nullptr) << c.what;
        if (c.logged) {
            EXPECT_EQ(fresh.arrangement, before) << c.what;
            // The log is not emptied between cases, so the match relies on each case expecting a
            // different text.
            EXPECT_NE(
                CapturedLog().find(std::string("The saved field of the puzzle \"Data/p.xml\" ") + c.logged),
                std::string::npos)
                << c.what << "\n"
                << CapturedLog();
        } else {
            // The pieces must lie just as the save gives them, in place of the initial layout.
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(fresh.cells[TCellKey(i % 3, i / 3)].piece, (i + 1) % 9) << c.what;
        }
    }
}

} // namespace
