// The rules on laid boards: the run finder, resolution with score, layers, hard cells and rewards,
// single-cell clears, artefacts and pairs, one gravity step per orientation, spawning, the moves of
// every game type and the move hints.
#include "match3_fixture.h"

#include <functional>
#include <map>
#include <set>

namespace {

// Lays small boards written as rows of letters, calls one rule of the board by hand and compares
// what it left behind. A test sets a player or a difficulty, starts a game with StartRows, or with
// StartGame where it needs alpha cells, puts chips down with Lay, adjusts the board's fields if
// the case needs it and then calls the rule. Cells are numbered row by row from the top left, so
// on a board three wide cell 4 is the middle of the second row. Tests that run through a table
// take the game field away after each case, before the next one starts its own.
class Rules : public Match3Test {
protected:
    // Each string is a row of the board and each character a cell: in kinds the sort of cell (1
    // plain, 2 blocked, 3 hard, 5 wall, 6 gap, 8 trap), in iterations its number of layers. The
    // chip names come from objects as it stands at the call, so a test with chips of its own must
    // set objects first. The ASSERT leaves just this helper when the start fails; the calling test
    // runs on.
    void StartRows(const std::vector<std::string>& kinds, const std::vector<std::string>& iterations = {},
                   int type = kMatch3Classic) {
        LevelSpec spec;
        spec.kinds = kinds;
        spec.iterations = iterations;
        spec.objects = objects;
        ASSERT_TRUE(StartGame(LevelDesc(spec), type));
    }
    // Reduces the found lines to plain cell numbers, keeping the order of lines and of cells
    // within them, so a comparison also fails when the right runs come in another order.
    std::vector<std::vector<int>> LineCells() const {
        std::vector<std::vector<int>> out;
        for (const TMatchLine& line : board->match_lines) {
            std::vector<int> cells;
            for (const TMatchEntry& e : line)
                cells.push_back(e.cell);
            out.push_back(cells);
        }
        return out;
    }
    std::vector<std::string> objects = {"red", "green", "blue", "yellow"};
};

// The shortest run grows with the difficulty: three at 0, five at 2, six at 3. In rrrgggg the four
// greens win over the three reds before them; in rrrgrrr both runs have three, so the first stays;
// rrrrggg at difficulty 2 has no run of five and gives nothing.
TEST_F(Rules, TheFinderKeepsTheFirstLongestRunOfEachLine) {
    struct Case {
        const char* row;
        int difficulty;
        std::vector<std::vector<int>> lines;
    } cases[] = {
        {"rrrgggg", 0, {{3, 4, 5, 6}}},       {"rrrgrrr", 0, {{0, 1, 2}}}, {"rrgrrbb", 0, {}},
        {"rr.rrr.", 0, {{3, 4, 5}}},          {"rrrrggg", 2, {}},          {"rrrrrgg", 2, {{0, 1, 2, 3, 4}}},
        {"grrrrrr", 3, {{1, 2, 3, 4, 5, 6}}},
    };
    for (const Case& c : cases) {
        Difficulty(c.difficulty);
        StartRows({"1111111"});
        Lay({c.row});
        // The return value must agree with the list: true exactly when a line was recorded.
        EXPECT_EQ(board->FindMatches(), !c.lines.empty()) << c.row;
        EXPECT_EQ(LineCells(), c.lines) << c.row;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
    // No player: nothing is found.
    g_ProfileManager.Reset();
    StartRows({"111"});
    Lay({"rrr"});
    EXPECT_FALSE(board->FindMatches());
}

// On the L board column 0 gives cells 0, 3, 6 and the bottom row 6, 7, 8. Cell 6 is in both lines,
// so six entries clear five chips. The expected lists also fix the order of the lines: the column
// comes before the row in both shapes.
TEST_F(Rules, LAndTShapesAreResolvedInOnePassWithTheSharedCellClearedOnce) {
    MakeProfile(0);
    struct Case {
        const char* what;
        std::vector<std::string> chips;
        std::vector<std::vector<int>> lines;
        std::vector<std::string> after;
        // Progress per cell after the pass. A cell of a run stands at 2, and the shared cell is
        // also at 2, not 4, which shows that it was handled once.
        std::vector<int> progress;
    } cases[] = {
        {"L",
         {"rgb", "rbg", "rrr"},
         {{0, 3, 6}, {6, 7, 8}},
         {"*gb", "*bg", "***"},
         {2, 0, 0, 2, 0, 0, 2, 2, 2}},
        {"T",
         {"rrr", "grb", "brg"},
         {{1, 4, 7}, {0, 1, 2}},
         {"***", "g*b", "b*g"},
         {2, 2, 2, 0, 2, 0, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        StartRows({"111", "111", "111"});
        // The score counter and the sound log are global, not part of the board, so they are
        // emptied here to make the 260 points and five sounds below count this case alone.
        g_ScoreCounter.Reset();
        ForgetSounds();
        Lay(c.chips);
        ASSERT_TRUE(board->FindMatches()) << c.what;
        EXPECT_EQ(LineCells(), c.lines) << c.what;
        EXPECT_EQ(board->ResolveMatches(), 5) << c.what;
        EXPECT_EQ(Board(), c.after) << c.what;
        EXPECT_EQ(board->saved.accepted_counters, 5) << c.what;
        // Five chips at 50 make 250, and the two chips beyond the shortest run of three add 5
        // each, 260 in all. Counting the shared cell twice would give a higher sum.
        EXPECT_EQ(board->score, 5 * 50 + 2 * 5) << c.what;
        EXPECT_EQ(g_ScoreCounter.points, 260) << c.what;
        EXPECT_EQ(board->cell_progress, c.progress) << c.what;
        EXPECT_EQ(board->cascade_state, 3) << c.what;
        EXPECT_EQ(SoundsPlayed("accepted_counter"), 5) << c.what;
        // Found again on the next pass, the same runs are not resolved twice.
        ASSERT_TRUE(board->FindMatches()) << c.what;
        // The accepted chips still stand on their cells, so the finder reports their runs again;
        // the result counts newly accepted chips, hence 0, and the saved total stays at 5.
        EXPECT_EQ(board->ResolveMatches(), 0) << c.what;
        EXPECT_EQ(board->saved.accepted_counters, 5) << c.what;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

// The figures fit 50 for each chip and 5 more for each one beyond the shortest run. Five reds give
// 250 + 2 * 5 = 260 at difficulty 0, where three are enough, but a bare 250 at difficulty 2, where
// five are needed; seven reds there give 350 + 10 = 360.
TEST_F(Rules, ScoresFollowTheRunLengthAndTheDifficulty) {
    struct Case {
        int difficulty;
        const char* row;
        int points;
    } cases[] = {{0, "rrrgbyg", 150},
                 {0, "rrrrrgb", 260},
                 {2, "rrrrgby", 0},
                 {2, "rrrrrgb", 250},
                 {2, "rrrrrrr", 360}};
    for (const Case& c : cases) {
        Difficulty(c.difficulty);
        StartRows({"1111111"});
        Lay({c.row});
        // The result is not checked because one row, rrrrgby at difficulty 2, has no run;
        // resolving after an empty search must add no points.
        board->FindMatches();
        board->ResolveMatches();
        EXPECT_EQ(board->score, c.points) << c.row << " at difficulty " << c.difficulty;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

TEST_F(Rules, LayeredCellsLoseALayerAndHardCellsGetANewChip) {
    MakeProfile(0);
    // Blocked cell with two layers: the chip stays, shows the freed look and the cell loses a layer.
    StartRows({"1211"}, {"0200"});
    Lay({"rrrg"});
    ASSERT_TRUE(board->FindMatches());
    board->ResolveMatches();
    CMatch3WorldObject* blocked = board->ChipAtCell(1);
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(blocked->state, kChipBlockedFree);
    EXPECT_EQ(blocked->layers, 1);
    EXPECT_EQ(board->LayersLeft(1), 1);
    // The two plain chips bring 50 each, and the layer taken from the blocked cell brings 100 in
    // place of its chip's 50.
    EXPECT_EQ(board->score, 2 * 50 + 100);
    g_worldObjectManager.DestroyGameFields(board.get());

    // Hard cell: the chip is accepted, a new chip stands on the cell at once and the cell keeps its layer.
    StartRows({"1311"}, {"0100"});
    Lay({"rrrg"});
    // The pointer is taken before resolving because afterwards the cell answers with another chip.
    // The old object can still be read then: accepting a chip does not delete it at once.
    CMatch3WorldObject* hard = board->ChipAtCell(1);
    ASSERT_TRUE(board->FindMatches());
    board->ResolveMatches();
    EXPECT_EQ(hard->state, kChipAccepted);
    ASSERT_NE(board->ChipAtCell(1), nullptr);
    EXPECT_NE(board->ChipAtCell(1), hard);
    EXPECT_EQ(board->LayersLeft(1), 1);
    g_worldObjectManager.DestroyGameFields(board.get());

    // A wall cell's last layer, cleared alone: the chip stays on the cell, accepted, the layer is gone.
    StartRows({"5111"}, {"1000"});
    Lay({"rgby"});
    CMatch3WorldObject* wall = board->ChipAtCell(0);
    board->ClearCell(0, false);
    EXPECT_EQ(board->ChipAtCell(0), wall);
    EXPECT_EQ(wall->state, kChipAccepted);
    EXPECT_EQ(board->LayersLeft(0), 0);
    EXPECT_EQ(board->score, 100);
}

TEST_F(Rules, SingleClearsArtefactsAndPairs) {
    MakeProfile(0);
    // The gem is an artefact and the twins share a mutex number, which is what makes two of them a
    // pair. The names must also be in objects below, which StartRows hands to the level.
    WriteChips({{"red"},
                {"green"},
                {"blue"},
                {"yellow"},
                {.name = "gem", .artefact = true},
                {.name = "twin", .wall = true, .mutex = 7}});
    objects = {"red", "green", "blue", "yellow", "gem", "twin"};
    // Cell 0 is a trap with one layer. Lay leaves it empty so that the gem can be created there by
    // hand.
    StartRows({"8111", "1111"}, {"1000", "0000"});
    Lay({"..rg", "rgby"});
    CMatch3WorldObject* gem = board->CreateChip(0, "gem");
    ASSERT_NE(gem, nullptr);
    // Without force an artefact is left alone.
    board->ClearCell(0, false);
    EXPECT_EQ(board->ChipAtCell(0), gem);
    EXPECT_NE(gem->state, kChipAccepted);
    // Delivered on the trap it takes the trap's layer and is accepted.
    board->DeliverArtefacts();
    EXPECT_EQ(gem->state, kChipAccepted);
    EXPECT_EQ(board->LayersLeft(0), 0);
    // Delivery empties the slot at once, unlike the clear of the wall cell in the test above,
    // where the accepted chip stays on its cell. The gem is still readable through the pointer
    // kept here.
    EXPECT_EQ(board->ChipAtCell(0), nullptr);
    EXPECT_EQ(board->saved.accepted_counters, 1);

    // A plain clear accepts the chip and raises the cell.
    CMatch3WorldObject* red = board->ChipAtCell(2);
    board->ClearCell(2, false);
    EXPECT_EQ(red->state, kChipAccepted);
    // A single clear raises the cell by 1, whereas the cells of a resolved run in the L and T test
    // end at 2.
    EXPECT_EQ(board->cell_progress[2], 1);

    // Two twins side by side cancel.
    CMatch3WorldObject* a = board->CreateChip(4, "twin");
    CMatch3WorldObject* b = board->CreateChip(5, "twin");
    // An update of zero length runs the scene once without letting time pass, so the pairs are
    // looked for after the new twins have been through an update.
    g_worldObjectManager.Update(0.0f);
    board->ClearMutexPairs();
    EXPECT_EQ(a->state, kChipAccepted);
    EXPECT_EQ(b->state, kChipAccepted);
    // The blue chip beside the second twin is untouched: standing next to a cancelled pair is not
    // enough to be cleared.
    EXPECT_EQ(board->ChipAtCell(6)->state, kChipPlain);
}

// Orientation 0 falls down, 1 left, 2 up and 3 right. The cases fix an uneven rule: falling down
// or right, the whole line behind a hole moves in one step, while up or left just the chip next to
// the hole does. So rg.b to the right plans 0 to 1 and 1 to 2, but r.gb to the left plans 2 to 1
// and leaves the chip at 3 for a later step.
TEST_F(Rules, OneGravityStepPerOrientation) {
    MakeProfile(0);
    WriteChips({{"red"}, {"green"}, {"blue"}, {"yellow"}, {.name = "rock", .fallen_down = true}});
    objects = {"red", "green", "blue", "yellow", "rock"};
    struct Case {
        const char* what;
        std::vector<std::string> kinds, iterations, chips;
        int orientation;
        // Planned moves, from cell to cell. In the sideways case the hole is cell 5: above it lies
        // the gap at 2 and beside it the blocked cell 4, so the chip at 1 comes in aslant, giving
        // 1 to 5.
        std::map<int, int> falls;
        // Number of falling objects leaving the board. Such an object on the bottom row leaves
        // when a chip above can take its place in the same step; with an empty cell above, it
        // stays.
        int dropped;
    } cases[] = {
        {"down: a column falls together",
         {"111", "111", "111"},
         {},
         {"rgb", "ygr", "..."},
         0,
         {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}},
         0},
        {"up: only the chips next to the hole",
         {"111", "111", "111"},
         {},
         {"...", "rgb", "ygr"},
         2,
         {{3, 0}, {4, 1}, {5, 2}},
         0},
        {"left: the chip next to the hole", {"1111"}, {}, {"r.gb"}, 1, {{2, 1}}, 0},
        {"right: the row falls together", {"1111"}, {}, {"rg.b"}, 3, {{0, 1}, {1, 2}}, 0},
        {"sideways past a gap and a blocked cell",
         {"116", "121", "111"},
         {"000", "020", "000"},
         {"yr.", "yg.", "bry"},
         0,
         {{1, 5}},
         0},
        {"a falling object leaves the board", {"1", "1"}, {}, {"r", "p"}, 0, {{0, 1}}, 1},
        {"a falling object with nothing above stays", {"1", "1"}, {}, {".", "p"}, 0, {}, 0},
        {"a full board plans nothing", {"111", "111"}, {}, {"rgb", "ygr"}, 0, {}, 0},
        {"an empty gap takes no chip", {"111", "161"}, {}, {"rgb", "y.r"}, 0, {}, 0},
        {"an empty blocked cell with layers takes one", {"1", "2"}, {"0", "1"}, {"r", "."}, 0, {{0, 1}}, 0},
    };
    for (const Case& c : cases) {
        StartRows(c.kinds, c.iterations);
        Lay(c.chips);
        // Lay fills the rows the same way for every case; the orientation is set afterwards and
        // decides how PlanFalls reads them.
        board->orientation = c.orientation;
        EXPECT_EQ(board->PlanFalls(), !c.falls.empty()) << c.what;
        EXPECT_EQ(board->fall_moves, c.falls) << c.what;
        EXPECT_EQ(static_cast<int>(board->dropping_objects.size()), c.dropped) << c.what;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

// The planning passes over holes that no chip can fall into: under chips playing their end or held by
// layers. A hole with a chip free to fall above it, or aslant above it, is planned as before.
TEST_F(Rules, HolesUnderChipsThatCannotFallPlanNothingUntilAChipCanFall) {
    MakeProfile(0);
    struct Case {
        const char* what;
        std::vector<std::string> kinds, iterations, chips;
        std::vector<int> accepted;
        std::map<int, int> falls;
    } cases[] = {
        {"under a chip playing its end", {"1", "1", "1"}, {}, {"r", "g", "."}, {1}, {}},
        {"under a row playing its end", {"111", "111"}, {}, {"rgb", "..."}, {0, 1, 2}, {}},
        {"under a chip held by its layer", {"1", "2", "1"}, {"0", "1", "0"}, {"r", "g", "."}, {}, {}},
        {"the chip above has gone", {"1", "1", "1"}, {}, {"r", ".", "."}, {}, {{0, 1}}},
        {"beside a chip playing its end", {"111", "111"}, {}, {"rgb", "y.r"}, {0, 2}, {{1, 4}}},
        {"aslant past a chip held by its layer",
         {"121", "111"},
         {"010", "000"},
         {"rgb", "y.r"},
         {},
         {{0, 4}}},
    };
    for (const Case& c : cases) {
        StartRows(c.kinds, c.iterations);
        Lay(c.chips);
        // Setting the state directly keeps the chip in its slot, so the cell above the hole still
        // counts as taken although its chip cannot fall.
        for (int cell : c.accepted)
            board->chips[cell]->state = kChipAccepted;
        EXPECT_EQ(board->PlanFalls(), !c.falls.empty()) << c.what;
        EXPECT_EQ(board->fall_moves, c.falls) << c.what;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

// The finder skips its walk along the lines while the colours, the board and the shortest run are those
// of a search that found nothing; any change of one of them is searched again.
TEST_F(Rules, TheFinderSearchesAgainOnceAColourACellOrTheShortestRunChanges) {
    struct Case {
        const char* what;
        const char* row;
        int difficulty;
        // The cell put at half strength before the first search, or -1 for none. With cell 1 so
        // marked, rrrg has no run, because a chip on such a cell does not count.
        int halfStrengthCell;
        std::function<void(CMatch3&)> change;
        std::vector<std::vector<int>> lines;
    } cases[] = {
        {"a chip takes another colour",
         "rrgr",
         0,
         -1,
         [](CMatch3& b) { b.chips[2]->colour = 0; },
         {{0, 1, 2, 3}}},
        {"a shorter run is enough", "rrrg", 1, -1, [this](CMatch3&) { Difficulty(0); }, {{0, 1, 2}}},
        {"a longer run is needed", "rrrg", 0, -1, [this](CMatch3&) { Difficulty(1); }, {}},
        {"a half-strength cell comes back",
         "rrrg",
         0,
         1,
         [](CMatch3& b) { b.alpha_cells[1] = 0; },
         {{0, 1, 2}}},
        {"nothing changes", "rrgr", 0, -1, [](CMatch3&) {}, {}},
    };
    for (const Case& c : cases) {
        // Two of the changes below alter the difficulty themselves, so it has to be set again for
        // each case.
        Difficulty(c.difficulty);
        StartRows({"1111"});
        Lay({c.row});
        if (c.halfStrengthCell >= 0)
            board->alpha_cells[static_cast<size_t>(c.halfStrengthCell)] = 1;
        const bool before = board->FindMatches();
        EXPECT_EQ(board->FindMatches(), before) << c.what << ": asked again unchanged";
        // The change writes straight into the chip, the alpha cells or the difficulty and tells
        // the finder nothing; it has to see the difference by itself at the next search.
        c.change(*board);
        EXPECT_EQ(board->FindMatches(), !c.lines.empty()) << c.what;
        EXPECT_EQ(LineCells(), c.lines) << c.what;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

// The board forgets a chip that left the scene also when other chips entered it since its last look.
TEST_F(Rules, ChipsThatLeftTheSceneAreForgottenWhateverEnteredIt) {
    MakeProfile(0);
    struct Case {
        const char* what;
        bool removeOne;
        bool addOne;
    } cases[] = {
        {"one leaves", true, false},
        {"one enters", false, true},
        {"one leaves and one enters", true, true},
    };
    for (const Case& c : cases) {
        StartRows({"111"});
        Lay({"rg."});
        // This first look sets the state that the later one is compared with; without it the board
        // would have nothing to call unchanged.
        board->ForgetDeadChips();
        CMatch3WorldObject* red = board->chips[0];
        if (c.removeOne) {
            g_worldObjectManager.QueueDelete(red);
            // The update carries out the queued deletion. From here on red must not be read, so
            // the checks below look at the board's slots instead.
            g_worldObjectManager.Update(0.0f);
        }
        if (c.addOne) {
            ASSERT_NE(board->CreateChip(2, "blue"), nullptr) << c.what;
        }
        board->ForgetDeadChips();
        EXPECT_EQ(board->chips[0] == nullptr, c.removeOne) << c.what;
        EXPECT_NE(board->chips[1], nullptr) << c.what;
        EXPECT_EQ(board->chips[2] != nullptr, c.addOne) << c.what;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

// A slot given a chip that is in no field (as a slot restored from an older copy of the board could be) is
// forgotten also when nothing left the scene since the board's last look; the chips in the scene stay.
TEST_F(Rules, AChipOutsideTheSceneIsForgottenThoughNothingLeftIt) {
    MakeProfile(0);
    StartRows({"111"});
    Lay({"rg."});
    board->ForgetDeadChips();
    // This chip lives on the test's stack and is not handed to the object manager. The board must
    // let go of it before the test ends, or its slot would point at an object that is gone.
    CMatch3WorldObject outside;
    board->chips[2] = &outside;
    // The second look comes when nothing at all has changed, and must neither bring the stray chip
    // back nor drop the two real ones.
    for (int look = 0; look < 2; ++look) {
        board->ForgetDeadChips();
        EXPECT_EQ(board->chips[2], nullptr) << look;
        EXPECT_NE(board->chips[0], nullptr) << look;
        EXPECT_NE(board->chips[1], nullptr) << look;
    }
    g_worldObjectManager.DestroyGameFields(board.get());
}

// Falling down, chips enter in the top row and also at cell 6, right under the gap at 2, which
// cuts that column off from the top. Falling left they enter on the right edge, where just cell 11
// is free; cell 1 beyond the gap stays empty, so a gap does not open an entry there. With no_spawn
// set, nothing enters.
TEST_F(Rules, NewChipsEnterAtTheEdgeTheBoardFallsFrom) {
    MakeProfile(0);
    struct Case {
        int orientation;
        bool noSpawn;
        std::vector<std::string> filled;
    } cases[] = {
        {0, false, {"rr6r", "..rr", "...."}}, {2, false, {"..6r", "...r", "rrrr"}},
        {1, false, {"..6r", "...r", "...r"}}, {3, false, {"r.6r", "r..r", "r..."}},
        {0, true, {"..6r", "...r", "...."}},
    };
    for (const Case& c : cases) {
        StartRows({"1161", "1111", "1111"});
        Lay({"...r", "...r", "...."});
        board->orientation = c.orientation;
        board->no_spawn = c.noSpawn ? 1 : 0;
        board->SpawnChips();
        // Which colours come in is not part of this rule, so each chip letter is turned into r and
        // just the filled cells are compared. The 6 in the expected rows marks the gap for the
        // reader and is turned into an empty cell below.
        std::vector<std::string> laid = Board();
        for (std::string& row : laid)
            for (char& ch : row)
                if (ch != '.')
                    ch = 'r';
        std::vector<std::string> expected = c.filled;
        for (std::string& row : expected)
            for (char& ch : row)
                if (ch == '6')
                    ch = '.';
        EXPECT_EQ(laid, expected) << "orientation " << c.orientation;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

// A hint is two cells as column and row: for rrgr it is 2, 0 and 3, 0, since swapping them gives
// rrrg. Four times -1 means no hint. With no move on the board a restart is asked for as well;
// when the board is merely off the picture, a move exists but is not shown, so no restart follows.
TEST_F(Rules, HintsFindTheSwapThatCompletesAWindow) {
    struct Case {
        const char* what;
        int difficulty;
        std::vector<std::string> kinds, iterations, chips;
        float originX;
        std::vector<int> hint;
        bool restart;
    } cases[] = {
        {"A A B A", 0, {"1111"}, {}, {"rrgr"}, 100, {2, 0, 3, 0}, false},
        {"an empty cell", 0, {"1111"}, {}, {"rr.r"}, 100, {-1, -1, -1, -1}, true},
        {"partner on a blocked cell", 0, {"1112"}, {"0002"}, {"rrgr"}, 100, {-1, -1, -1, -1}, true},
        {"partner beside the line", 0, {"111", "111"}, {}, {"rrg", "bbr"}, 100, {2, 0, 2, 1}, false},
        {"no window at minimum six", 3, {"11111"}, {}, {"rrgrr"}, 100, {-1, -1, -1, -1}, true},
        {"off the picture", 0, {"1111"}, {}, {"rrgr"}, 2000, {-1, -1, -1, -1}, false},
    };
    for (const Case& c : cases) {
        Difficulty(c.difficulty);
        StartRows(c.kinds, c.iterations);
        board->level.Puzzle.field_data.position.x = c.originX;
        Lay(c.chips);
        // The flag starts as the opposite of the expected value, so the check passes only if
        // FindMoveHint writes it, whether to set or to clear it.
        board->restart_pending = !c.restart;
        board->FindMoveHint();
        EXPECT_EQ(std::vector<int>(board->prompt_cells.begin(), board->prompt_cells.end()), c.hint) << c.what;
        EXPECT_EQ(board->restart_pending, c.restart) << c.what;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

TEST_F(Rules, ChipsOnAlphaCellsMakeNoMove) {
    // Red, red, green, red: swapping the green chip with the last red makes a run, unless one of the four
    // cells is an alpha cell, whose chip is never in a run and cannot be picked up.
    struct Case {
        const char* what;
        std::string alpha;
        std::vector<int> hint;
    } cases[] = {
        {"no alpha cell", "0000", {2, 0, 3, 0}},
        {"a chip of the run on an alpha cell", "1000", {-1, -1, -1, -1}},
        {"the cell the red chip comes to", "0010", {-1, -1, -1, -1}},
        {"the red chip that would come", "0001", {-1, -1, -1, -1}},
    };
    MakeProfile(0);
    for (const Case& c : cases) {
        LevelSpec spec;
        spec.kinds = {"1111"};
        spec.alpha = {c.alpha};
        ASSERT_TRUE(StartGame(LevelDesc(spec)));
        Lay({"rrgr"});
        // No hint is expected exactly where no move is left, so the one value serves for the hint,
        // the restart flag and HasMoveLeft, which must agree.
        const bool move = c.hint[0] != -1;
        board->FindMoveHint();
        EXPECT_EQ(std::vector<int>(board->prompt_cells.begin(), board->prompt_cells.end()), c.hint) << c.what;
        EXPECT_EQ(board->restart_pending, !move) << c.what;
        EXPECT_EQ(board->HasMoveLeft(), move) << c.what;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

// At this difficulty a group needs four chips. The first board has three reds joined and pairs of
// green and blue, so there is no hint; the second puts a red under the third one, at column 2, row
// 1, and the four make a group although no straight line holds them.
TEST_F(Rules, GroupHintsNeedAGroupOfTheMinimumRun) {
    MakeProfile(1);
    StartRows({"11111", "11111"}, {}, kMatch3Group);
    Lay({"rrrgb", "gbygb"});
    board->FindMoveHint();
    EXPECT_TRUE(board->prompt_group.empty());
    EXPECT_TRUE(board->restart_pending);
    g_worldObjectManager.DestroyGameFields(board.get());
    StartRows({"11111", "11111"}, {}, kMatch3Group);
    Lay({"rrrgb", "gbrgb"});
    board->FindMoveHint();
    EXPECT_FALSE(board->restart_pending);
    // Collected in a set because the order in which the group's cells are listed does not matter
    // here.
    std::set<std::pair<int, int>> cells;
    for (const TPromptCells& entry : board->prompt_group)
        cells.insert({entry[0], entry[1]});
    EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {2, 1}}));
    // Stretch play gives no hint and never asks for a restart.
    board->game_type = kMatch3Stretch;
    // Cleared beforehand so that a restart asked for by the next call would show.
    board->restart_pending = false;
    board->FindMoveHint();
    EXPECT_FALSE(board->restart_pending);
    EXPECT_EQ(board->prompt_cells[0], -1);
}

} // namespace
