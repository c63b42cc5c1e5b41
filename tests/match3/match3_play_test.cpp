// Whole games on the real world-object manager with a seeded generator, a fixed frame time and a scripted
// mouse: swaps, groups, paths and line drags as the player makes them, boards that settle in every
// orientation, and one level won under each win condition.
#include "match3_fixture.h"

#include <set>

namespace {

// A 4 x 4 board without runs; swapping (0,1) with (1,1) makes a green column run in column 1.
const std::vector<std::string> kQuiet = {"rgby", "gbyr", "rgby", "byrg"};

class Play : public Match3Test {
protected:
    void StartQuiet(int type = kMatch3Classic, const std::vector<std::string>& chipsLaid = kQuiet) {
        LevelSpec spec;
        spec.kinds = {"1111", "1111", "1111", "1111"};
        ASSERT_TRUE(StartGame(LevelDesc(spec), type));
        Lay(chipsLaid);
    }
    // Every real cell holds a chip at rest on its centre, and no run is left.
    void ExpectFullQuietBoard(const std::string& what) {
        for (int cell = 0; cell < board->CellCount(); ++cell) {
            if (board->cells[cell] != kCellPlain)
                continue;
            const CMatch3WorldObject* chip = board->ChipAtCell(cell);
            ASSERT_NE(chip, nullptr) << what << " cell " << cell;
            const qelVector home = board->CellCentre(cell);
            EXPECT_NEAR(chip->position.x, home.x, 0.01) << what << " cell " << cell;
            EXPECT_NEAR(chip->position.y, home.y, 0.01) << what << " cell " << cell;
        }
        EXPECT_FALSE(board->FindMatches()) << what;
        board->match_lines.clear();
    }
};

TEST_F(Play, ASwapThatMakesARunClearsItAndTheBoardRefills) {
    MakeProfile(0);
    StartQuiet();
    DragSwap(0, 1, 1, 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(board->saved.current_clicks, 1);
    EXPECT_EQ(SoundsPlayed("swap_counter"), 1);
    EXPECT_GE(board->saved.accepted_counters, 3);
    EXPECT_GE(board->score, 150 + 15);
    ExpectFullQuietBoard("after the swap");
}

TEST_F(Play, ASwapWithoutARunGoesBackUnlessMovesAreLimited) {
    struct Case {
        int limit;
        std::vector<std::string> after;
        int swapSounds;
    } cases[] = {{0, kQuiet, 2}, {10, {"ggby", "rbyr", "rgby", "byrg"}, 1}};
    for (const Case& c : cases) {
        Difficulty(0);
        StartQuiet();
        board->click_limit = c.limit;
        ForgetSounds();
        DragSwap(0, 0, 0, 1);
        ASSERT_TRUE(Settle()) << c.limit;
        EXPECT_EQ(Board(), c.after) << c.limit;
        EXPECT_EQ(board->saved.current_clicks, 1) << c.limit;
        EXPECT_EQ(SoundsPlayed("swap_counter"), c.swapSounds) << c.limit;
        EXPECT_FALSE(board->HasResults()) << c.limit;
        board->click_limit = c.limit == 0 ? 0 : 1;
        Frame(false);
        EXPECT_EQ(board->HasResults(), c.limit != 0) << "the moves of a limited level are used up";
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

TEST_F(Play, SelectionDiagonalsAndLayeredCells) {
    MakeProfile(0);
    StartQuiet();
    // Pressing the selected chip again drops the selection; input waits for the button to be up twice.
    Mouse(CentreOf(0, 0));
    Frame(false);
    Frame(true);
    Frame(true);
    Frame(false);
    EXPECT_EQ(board->selected_chip, board->ChipAtCell(0));
    Frame(true);
    EXPECT_EQ(board->selected_chip, nullptr);
    EXPECT_EQ(board->swap_state, 5);
    Frame(true);
    EXPECT_EQ(board->selected_chip, nullptr);
    Frame(false);
    Frame(false);
    EXPECT_EQ(board->swap_state, 0);
    // A drag onto a diagonal neighbour selects that chip instead.
    DragSwap(0, 0, 1, 1);
    EXPECT_EQ(board->selected_chip, board->ChipAtCell(5));
    EXPECT_EQ(board->swap_state, 0);
    EXPECT_EQ(Board(), kQuiet);
}

TEST_F(Play, GroupsResolveOnReleaseAndEveryGroupIsResolvedAgainLater) {
    MakeProfile(1);
    StartQuiet(kMatch3Group, {"rrrg", "gbyb", "rgbb", "byrb"});
    // A group of three under the minimum of four: nothing lights up, the click still counts.
    Mouse(CentreOf(0, 0));
    Frame(false);
    EXPECT_EQ(board->group_chips.size(), 3u);
    EXPECT_NE(board->ChipAtCell(0)->state, kChipOver);
    Frame(true);
    Frame(false);
    EXPECT_EQ(board->saved.current_clicks, 1);
    EXPECT_EQ(board->saved.accepted_counters, 0);
    // A group of four lights up and goes on release, counted twice.
    Mouse(CentreOf(3, 2));
    Frame(false);
    EXPECT_EQ(board->ChipAtCell(board->CellIndex(3, 3))->state, kChipOver);
    Frame(true);
    Frame(false);
    EXPECT_EQ(board->saved.current_clicks, 3);
    EXPECT_EQ(board->saved.accepted_counters, 4);
    ASSERT_TRUE(Settle());
    // The same kinds on the same cells are taken again by a later group.
    Lay({"rrrg", "gbyb", "rgbb", "byrb"});
    Mouse(CentreOf(3, 2));
    Frame(false);
    Frame(true);
    Frame(false);
    EXPECT_EQ(board->saved.accepted_counters, 8);
}

TEST_F(Play, NewChipsOfAKindWhereARunOfThatKindWentAreResolvedToo) {
    // Runs are found on every frame while the chips of the last one play their end, so the resolved
    // pairs are not emptied in between: new chips of the same kind on the same cells still make a run.
    MakeProfile(0);
    StartQuiet(kMatch3Classic, {"rrrg", "gbyr", "rgby", "byrg"});
    Frame(false);
    EXPECT_EQ(Board()[0], "***g");
    Lay({"rrrg", "gbyr", "rgby", "byrg"});
    ASSERT_TRUE(Settle());
    ExpectFullQuietBoard("after the second run");
    EXPECT_GE(board->saved.accepted_counters, 6);
}

TEST_F(Play, PathsAreDrawnOverLikeNeighboursCutBackAndSpentOnRelease) {
    MakeProfile(0);
    StartQuiet(kMatch3Spend, {"rrrb", "gbrr", "rgbb", "byrg"});
    Mouse(CentreOf(0, 0));
    Frame(false);
    Frame(true);
    EXPECT_EQ(board->spend_path.size(), 1u);
    Mouse(CentreOf(1, 0));
    Frame(true);
    Mouse(CentreOf(2, 0));
    Frame(true);
    Mouse(CentreOf(2, 1));
    Frame(true);
    EXPECT_EQ(board->spend_path.size(), 4u);
    // Back over its own chips the path is cut.
    Mouse(CentreOf(2, 0));
    Frame(true);
    EXPECT_EQ(board->spend_path.size(), 3u);
    // A chip of another kind is not taken.
    Mouse(CentreOf(3, 0));
    Frame(true);
    EXPECT_EQ(board->spend_path.size(), 3u);
    Frame(false);
    Frame(false);
    EXPECT_TRUE(board->spend_path.empty());
    EXPECT_EQ(board->saved.accepted_counters, 3);
    EXPECT_EQ(board->saved.current_clicks, 1);
    // A path of one chip spends nothing.
    ASSERT_TRUE(Settle());
    const int accepted = board->saved.accepted_counters;
    Mouse(CentreOf(3, 3));
    Frame(false);
    Frame(true);
    Frame(false);
    Frame(false);
    EXPECT_EQ(board->saved.accepted_counters, accepted);
}

TEST_F(Play, LinesAreDraggedAlongThemselvesAndSlideBackWithoutARun) {
    MakeProfile(0);
    // Row 1 dragged one cell left makes no run; one cell right brings a green between column 1's greens.
    StartQuiet(kMatch3Stretch, {"rgby", "gyrg", "rgby", "byrg"});
    const std::vector<std::string> start = Board();
    auto drag = [&](float step) {
        Mouse(CentreOf(1, 1));
        Frame(false);
        Frame(true);
        for (int i = 1; i <= 4; ++i) {
            Mouse(qelVector(CentreOf(1, 1).x + step * i, CentreOf(1, 1).y));
            Frame(true);
        }
    };
    // A movement of 8 units or less starts nothing.
    Mouse(CentreOf(1, 1));
    Frame(false);
    Frame(true);
    Mouse(qelVector(CentreOf(1, 1).x + 6.0f, CentreOf(1, 1).y));
    Frame(true);
    EXPECT_EQ(board->drag_state, 0);
    Frame(false);

    drag(-10.0f);
    EXPECT_EQ(board->drag_state, 1);
    EXPECT_EQ(Board()[1], "yrgg");
    EXPECT_TRUE(board->group_chips.empty());
    Frame(false);
    EXPECT_EQ(board->drag_state, 3);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Board(), start);
    EXPECT_EQ(board->saved.current_clicks, 1);

    drag(10.0f);
    EXPECT_EQ(Board()[1], "ggyr");
    EXPECT_EQ(board->group_chips.size(), 3u);
    Frame(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(board->saved.current_clicks, 2);
    EXPECT_GE(board->saved.accepted_counters, 3);
    ExpectFullQuietBoard("after the drag");
    // A row holding an empty cell cannot be dragged.
    board->chips[board->CellIndex(3, 2)] = nullptr;
    EXPECT_FALSE(board->IsLineDraggable(1, 0, 2));
    EXPECT_TRUE(board->IsLineDraggable(1, 0, 1));
}

TEST_F(Play, ScriptedGamesSettleInEveryOrientation) {
    MakeProfile(0);
    for (int orientation = 0; orientation < 4; ++orientation) {
        engine->Random_SetSeed(100 + orientation);
        LevelSpec spec;
        spec.kinds = {"111111", "111111", "111111", "111611", "111111", "111111"};
        ASSERT_TRUE(StartGame(LevelDesc(spec)));
        board->FillBoard();
        board->orientation = orientation;
        ASSERT_TRUE(Settle()) << orientation;
        int moves = 0;
        for (; moves < 6; ++moves) {
            board->FindMoveHint();
            if (board->restart_pending)
                break;
            const TPromptCells hint = board->prompt_cells;
            ASSERT_NE(hint[0], -1) << orientation;
            const int before = board->saved.accepted_counters;
            DragSwap(hint[0], hint[1], hint[2], hint[3]);
            ASSERT_TRUE(Settle()) << "orientation " << orientation << " move " << moves;
            EXPECT_GT(board->saved.accepted_counters, before) << "orientation " << orientation;
            ExpectFullQuietBoard("orientation " + std::to_string(orientation));
        }
        EXPECT_GT(moves, 0) << orientation;
        EXPECT_EQ(board->ChipAtCell(board->CellIndex(3, 3)), nullptr);
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

TEST_F(Play, EachWinConditionIsWonOnAQuietBoard) {
    MakeProfile(0);
    WriteChips({{"red"},
                {"green"},
                {"blue"},
                {"yellow"},
                {.name = "rock", .fallen_down = true},
                {.name = "twin", .wall = true, .mutex = 7}});
    struct Case {
        const char* name;
        int param;
        std::vector<std::string> kinds, iterations, bonus, chipsLaid;
        std::vector<TFindEntry> finds;
        bool swap;
    } cases[] = {
        {"scores", 150, {}, {}, {}, kQuiet, {}, true},
        {"clear_cells",
         0,
         {"1111", "1111", "1411", "1111"},
         {"0000", "0000", "0100", "0000"},
         {},
         kQuiet,
         {},
         true},
        {"clear_cells_casual",
         0,
         {"1111", "1111", "1411", "1112"},
         {"0000", "0000", "0100", "0002"},
         {},
         kQuiet,
         {},
         true},
        {"find_objects", 0, {}, {}, {}, kQuiet, {{"green", 3}}, true},
        {"accepted_cells_cnt", 3, {}, {}, {}, kQuiet, {}, true},
        {"fallen_cells", 0, {}, {}, {}, {"rgby", "gbyr", "rgby", "pyrg"}, {}, false},
        {"pair_cells", 0, {}, {}, {}, {"qgby", "gqyr", "rgby", "byrg"}, {}, true},
        {"find_bonus", 0, {}, {}, {"0000", "0100", "0000", "0000"}, kQuiet, {}, true},
        {"solve_all_problems",
         0,
         {"1111", "1111", "1411", "1111"},
         {"0000", "0000", "0100", "0000"},
         {"0000", "0100", "0000", "0000"},
         kQuiet,
         {},
         true},
    };
    for (const Case& c : cases) {
        engine->Random_SetSeed(7);
        LevelSpec spec;
        spec.kinds = c.kinds.empty() ? std::vector<std::string>{"1111", "1111", "1111", "1111"} : c.kinds;
        spec.iterations = c.iterations;
        spec.bonus = c.bonus;
        spec.objects = {"red", "green", "blue", "yellow", "rock", "twin"};
        TWordsDesc d = LevelDesc(spec);
        TBonusDesc bonus;
        bonus.index = 1;
        bonus.type = 0;
        bonus.param1 = "10";
        d.bonuses_desc_array.push_back(bonus);
        ASSERT_TRUE(StartGame(d));
        board->win_condition = Match3WinConditionIndex(c.name);
        board->win_param = c.param;
        ASSERT_GE(board->win_condition, 0) << c.name;
        board->findLists[1] = c.finds;
        board->BuildFindCounters();
        g_ScoreCounter.Reset();
        Lay(c.chipsLaid);
        board->TestWinCondition();
        EXPECT_FALSE(board->IsCompleted()) << c.name << " before the move";
        if (c.swap) {
            ASSERT_TRUE(Settle()) << c.name;
            EXPECT_FALSE(board->IsCompleted()) << c.name << " on the quiet start";
            DragSwap(0, 1, 1, 1);
        }
        ASSERT_TRUE(Settle()) << c.name;
        EXPECT_TRUE(board->IsCompleted()) << c.name;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

TEST_F(Play, NoWinWhileARunWaitsOrASwapRuns) {
    MakeProfile(0);
    StartQuiet();
    board->win_condition = Match3WinConditionIndex("accepted_cells_cnt");
    board->win_param = 0;
    Lay({"rrrb", "gbyr", "rgby", "byrg"});
    board->TestWinCondition();
    EXPECT_FALSE(board->IsCompleted()) << "a run waits";
    Lay(kQuiet);
    board->swap_state = 1;
    board->TestWinCondition();
    EXPECT_FALSE(board->IsCompleted()) << "a swap runs";
    board->swap_state = 0;
    board->TestWinCondition();
    EXPECT_TRUE(board->IsCompleted());
    // Won on a quiet board, the level stays won while the board played on makes a run or a swap runs.
    Lay({"rrrb", "gbyr", "rgby", "byrg"});
    board->swap_state = 1;
    board->TestWinCondition();
    EXPECT_TRUE(board->IsCompleted()) << "a won level stays won";
    board->swap_state = 0;
    EXPECT_EQ(Match3WinConditionIndex("Scores"), -1);
    board->solved = false;
    board->win_condition = -1;
    board->TestWinCondition();
    EXPECT_FALSE(board->IsCompleted());
}

} // namespace
