// The tool on a table and the boiler: a tool dragged in small steps over the table's picture (the mouse
// put back onto it after each step, the next step measured from there even when the display ignores the
// move), items it clears or that send it back, the goal rectangle; ingredients carried into the boiler,
// counted in a row, with their steams, and nothing saved.
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/boiler_game.h"
#include "minigames/tool_table.h"

namespace {

// The tests use the load order as indexes: 0 is the table, 1 the crumb, 2 the reset button and 3
// the tool. The mouse moves the game asks for are recorded in a list, and each test sets the next
// mouse position itself.
class ToolTableTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        // The table: 200 x 100 with a gap at x 100..109 from y 0 to 69 (passable below).
        MakeSprite("table", 200, 100, [](int x, int y) { return !(x >= 100 && x < 110 && y < 70); });
        MakeSprite("tool", 10, 10);
        MakeSprite("tool_rest", 10, 10);
        MakeSprite("tool_held", 10, 10);
        MakeSprite("crumb", 10, 10);
        MakeSprite("reset", 20, 20);
        // The callback is global and holds a pointer to this fixture, so TearDown must clear it
        // before the fixture is destroyed.
        g_MiniGameMouseMover = [this](const qelVector& p) { moved.push_back(p); };
    }
    void TearDown() override {
        g_MiniGameMouseMover = nullptr;
        BoardPuzzleTest::TearDown();
    }
    // The flag chooses what touching an item does: true clears the item, false sends the tool back
    // to its start. goalPoints may be at most 2, the number of corners listed here; with 1 there
    // is no rectangle to reach.
    bool LoadTable(CTable& game, bool clearing, int goalPoints = 2) {
        TWordsDesc desc;
        desc.type_no_demo = clearing;
        const std::vector<qelVector> goal = {{150, 30}, {190, 70}};
        desc.points.assign(goal.begin(), goal.begin() + goalPoints);
        // The mutex number gives an element its part: 0 the table, 1 the tool, 2 an item, 3 the
        // reset button. The tool gets three pictures, as its look changes when it is held and when
        // it is let go.
        auto add = [&](const char* look, qelVector at, int mutex) {
            TSpriteStates e = Element({look}, at);
            if (mutex == 1)
                e.States = {"tool", "tool_rest", "tool_held"};
            e.mutex = mutex;
            desc.Sprites_Desc_States.push_back(e);
        };
        add("table", {0, 0}, 0);
        add("crumb", {60, 80}, 2);
        add("reset", {300, 0}, 3);
        // The tool must stay fourth, because Drag and the tests address it as elements[3].
        add("tool", {10, 40}, 1);
        return LoadBoard(game, desc);
    }
    // Takes the tool 8 units right and down of its corner and drags it by the steps, one a frame, the
    // mouse following only what the test does (the display ignores the game's moves).
    void Drag(CTable& game, const std::vector<qelVector>& steps, bool release = true) {
        // The mouse position is the board's origin plus the tool's corner plus 8, so for a tool at
        // (10, 40) it is the origin plus (18, 48).
        qelVector at = qelVector(kOrigin, kOrigin) + game.elements[3].position + qelVector(8, 8);
        Mouse(at.x, at.y);
        // One frame with the button up comes before the press, so the press counts as a new one.
        Frame(game, false);
        Frame(game, true);
        // The steps add up from the point of the press. While the tool follows each one, this is
        // also the point where the game last put the mouse; after a refused step the two differ,
        // and tests then continue from moved.back().
        for (const qelVector& step : steps) {
            at = at + step;
            Mouse(at.x, at.y);
            Frame(game, true);
        }
        if (release)
            Frame(game, false);
    }
    static std::vector<qelVector> Repeat(qelVector step, int n) { return std::vector<qelVector>(n, step); }

    std::vector<qelVector> moved;
};

TEST_F(ToolTableTest, TheTableIsHiddenAndTheLastToolIsTheOneDragged) {
    CTable game;
    ASSERT_TRUE(LoadTable(game, false));
    // The table's picture serves as the area the tool may move on, so its element is found by
    // index yet not shown.
    EXPECT_EQ(game.tableArea, 0);
    EXPECT_EQ(game.tool, 3);
    EXPECT_FALSE(game.elements[0].visible);
    EXPECT_TRUE(game.elements[3].visible);
    // LoadTable gives no step length, so the default is expected.
    EXPECT_EQ(game.Step(), kDefaultToolStep);
}

TEST_F(ToolTableTest, TheToolFollowsSmallStepsFromWhereTheGamePutTheMouse) {
    CTable game;
    ASSERT_TRUE(LoadTable(game, false));
    Drag(game, Repeat({3, 0}, 10), false);
    EXPECT_EQ(game.dragMode, 1);
    EXPECT_EQ(game.cursor, -1) << "the cursor is hidden while dragging";
    EXPECT_EQ(game.elements[3].shownState, 2) << "the held look";
    // Ten steps of 3 take the tool from x 10 to 40.
    EXPECT_EQ(game.elements[3].position, qelVector(40, 40));
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back(), qelVector(kOrigin + 48, kOrigin + 48))
        << "the mouse goes back where it took the tool";
    // A step of the step's length or more is dropped; the next small one counts from there.
    Mouse(kOrigin + 48 + 12, kOrigin + 48);
    // The jump of 12 is too long and leaves the tool in place, but the mouse's new position
    // becomes the point the next step is measured from.
    Frame(game, true);
    EXPECT_EQ(game.elements[3].position, qelVector(40, 40));
    Mouse(kOrigin + 48 + 12 + 2.5f, kOrigin + 48);
    Frame(game, true);
    // The step of 2.5 leads to 42.5, which is cut to 42. Measured from the old point it would have
    // been 14.5 and dropped as well.
    EXPECT_EQ(game.elements[3].position, qelVector(42, 40)) << "cut to whole units";
    Frame(game, false);
    EXPECT_EQ(game.dragMode, 0);
    EXPECT_EQ(game.cursor, 0);
    EXPECT_EQ(game.elements[3].shownState, 1) << "the resting look";
}

TEST_F(ToolTableTest, TheToolMovesOnlyOntoTheTable) {
    CTable game;
    ASSERT_TRUE(LoadTable(game, false));
    // Right along y 40 into the gap at x 100: the tool stops at the last point before it.
    Drag(game, Repeat({5, 0}, 20), false);
    // Seventeen steps of 5 bring the tool's corner from x 10 to 95. The next would put it at x
    // 100, inside the gap, and is refused although part of the tool's picture already lies over
    // the gap.
    EXPECT_EQ(game.elements[3].position, qelVector(95, 40));
    EXPECT_EQ(moved.back(), qelVector(kOrigin + 103, kOrigin + 48)) << "the mouse is still put onto the tool";
    // Down below the gap, across, and up into the goal.
    for (const qelVector& step : {qelVector(0, 5), qelVector(5, 0), qelVector(0, -5)}) {
        // Six steps of 5 make 30 units each way: down to y 70, the first row where the gap is
        // closed, across to x 125, and back up to y 40. Each step starts from the point where the
        // game last put the mouse.
        for (int i = 0; i < 6; ++i) {
            const qelVector at = moved.back() + step;
            Mouse(at.x, at.y);
            Frame(game, true);
        }
    }
    EXPECT_EQ(game.elements[3].position, qelVector(125, 40));
    // At x 125 the tool is still left of the goal, which begins at x 150.
    EXPECT_FALSE(game.solved);
}

// GoalReached is called directly on a placed tool. The rectangle includes its left and top edges
// and excludes the right and bottom ones: 150 <= x < 190 and 30 <= y < 70. Items left on the table
// count against the goal only in the clearing kind of game.
TEST_F(ToolTableTest, TheGoalIsReachedInsideItsRectangleWithEveryItemCleared) {
    struct Case {
        const char* what;
        qelVector tool;
        bool clearing;
        bool itemShown;
        int points;
        bool reached;
    } cases[] = {
        {"inside", {160, 50}, false, true, 2, true},
        {"on the first corner", {150, 30}, false, true, 2, true},
        {"on the right edge", {190, 50}, false, true, 2, false},
        {"on the bottom edge", {160, 70}, false, true, 2, false},
        {"one short of the edges", {189, 69}, false, true, 2, true},
        {"an item left", {160, 50}, true, true, 2, false},
        {"every item cleared", {160, 50}, true, false, 2, true},
        {"one point only", {160, 50}, false, true, 1, false},
    };
    for (const Case& c : cases) {
        CTable game;
        ASSERT_TRUE(LoadTable(game, c.clearing, c.points));
        game.elements[3].position = c.tool;
        game.elements[1].visible = c.itemShown;
        EXPECT_EQ(game.GoalReached(), c.reached) << c.what;
    }
}

TEST_F(ToolTableTest, AnItemIsClearedOrSendsTheToolBack) {
    for (bool clearing : {false, true}) {
        CTable game;
        ASSERT_TRUE(LoadTable(game, clearing));
        // Down to y 80, then right onto the crumb at (60, 80).
        Drag(game, Repeat({0, 5}, 8), false);
        ASSERT_EQ(game.elements[3].position, qelVector(10, 80));
        // Ten steps of 5 take the tool from x 10 to 60, exactly onto the crumb's corner.
        for (int i = 0; i < 10; ++i) {
            const qelVector at = moved.back() + qelVector(5, 0);
            Mouse(at.x, at.y);
            Frame(game, true);
        }
        if (clearing) {
            EXPECT_FALSE(game.elements[1].visible);
            EXPECT_EQ(game.elements[3].position, qelVector(60, 80));
        } else {
            EXPECT_TRUE(game.elements[1].visible);
            // The whole way is undone, the part down to y 80 included, not just the step that
            // touched the crumb.
            EXPECT_EQ(game.elements[3].position, qelVector(10, 40)) << "back at its start";
        }
    }
}

TEST_F(ToolTableTest, ClearingTheLastItemInTheGoalSolvesAndTheResetButtonSendsTheToolBack) {
    CTable game;
    ASSERT_TRUE(LoadTable(game, true));
    // Tool and crumb both lie inside the goal rectangle, so the crumb that is left is the one
    // thing that keeps the game unsolved.
    game.elements[1].position = {170, 60};
    game.elements[3].position = {160, 60};
    // Without steps this just takes the tool and keeps the button down.
    Drag(game, {}, false);
    EXPECT_FALSE(game.solved);
    for (int i = 0; i < 2; ++i) {
        // If the game has not moved the mouse yet, the first step is worked out by hand: the
        // tool's corner at (160, 60), plus 8 for the grip, plus 5 to the right, gives (173, 68).
        const qelVector at =
            moved.empty() ? qelVector(kOrigin + 173, kOrigin + 68) : moved.back() + qelVector(5, 0);
        Mouse(at.x, at.y);
        Frame(game, true);
    }
    EXPECT_FALSE(game.elements[1].visible);
    // The second step reaches (170, 60), clears the crumb and is still inside the rectangle, so
    // the game is solved without leaving the goal and entering it again.
    EXPECT_TRUE(game.solved);
    // The button is let go first, so that the press on the reset button is a new click.
    Frame(game, false);
    // The reset button puts the tool back at its start; the solved flag is not tested again.
    Mouse(kOrigin + 310, kOrigin + 10);
    Frame(game, true);
    EXPECT_EQ(game.elements[3].position, qelVector(10, 40));
    EXPECT_TRUE(game.solved);
}

TEST_F(ToolTableTest, TheToolsPlaceComesBackFromASave) {
    CTable game;
    ASSERT_TRUE(LoadTable(game, false));
    Drag(game, Repeat({3, 3}, 4));
    // Four steps of (3, 3) add 12 to each coordinate of the start (10, 40).
    ASSERT_EQ(game.elements[3].position, qelVector(22, 52));
    CTable restored;
    ASSERT_TRUE(Restore(game, restored));
    EXPECT_EQ(restored.elements[3].position, qelVector(22, 52));
    // The tool's index has to be right in the restored game too, or its place could not be used
    // for dragging.
    EXPECT_EQ(restored.tool, 3);
    EXPECT_FALSE(restored.solved);
}

// Ingredient k is 20 x 20 and lies at (40k, 100), so the clicks that pick it up aim 10 units into
// it. The tests read the wanted ingredient from the game each time, as it may change after a drop.
class BoilerTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("herb", 20, 20);
        MakeSprite("herb_icon", 10, 10);
        MakeSprite("herb_drop", 10, 10);
        // The boiler's mask lies over the field: a pot at x 200..299, y 0..59.
        MakeSprite("boiler", 300, 60, [](int x, int) { return x >= 200; });
    }
    // The mask has no position of its own here and is laid over the field from its origin. The
    // short steam time lets a test wait for the end of the steam in a few frames.
    bool LoadBoiler(CAddsCorrect& game, int ingredients, int maxCount = 3) {
        TWordsDesc desc;
        desc.max_count = maxCount;
        desc.mask_boiler = "boiler";
        desc.steam_time = 0.5f;
        for (int k = 0; k < ingredients; ++k) {
            TSpriteStates e = Element({"herb"}, {40.0f * static_cast<float>(k), 100});
            e.icon_spt = "herb_icon";
            e.drop_spt = "herb_drop";
            desc.Sprites_Desc_States.push_back(e);
        }
        return LoadBoard(game, desc);
    }
    // Picks ingredient k up and clicks over the boiler (or at the point given), then the update after.
    void Carry(CAddsCorrect& game, int k, qelVector drop = qelVector(kOrigin + 250, kOrigin + 30)) {
        Click(game, kOrigin + 40.0f * static_cast<float>(k) + 10, kOrigin + 110);
        Click(game, drop.x, drop.y);
    }
    // Gives the ingredient after the wanted one, wrapping round: 2 gives 0. It differs from the
    // wanted one only when three ingredients are loaded.
    int Wrong(const CAddsCorrect& game) const { return (game.required + 1) % 3; }
};

TEST_F(BoilerTest, RightIngredientsInARowSolveAndAWrongOneStartsTheCountAgain) {
    // A fixed seed makes the random choice of ingredients the same on each run.
    engine->Random_SetSeed(11);
    CAddsCorrect game;
    ASSERT_TRUE(LoadBoiler(game, 3));
    // Checked before use, since the value serves as an ingredient's index from here on.
    ASSERT_GE(game.required, 0);
    ASSERT_LT(game.required, 3);
    Carry(game, game.required);
    EXPECT_EQ(game.rightCount, 1);
    EXPECT_EQ(game.steamMode, 1) << "the right steam is asked for";
    Frame(game, false);
    // Modes 1 and 2 are requests; the next update takes up the request for the right steam and
    // moves on to 3.
    EXPECT_EQ(game.steamMode, 3);
    Carry(game, game.required);
    EXPECT_EQ(game.rightCount, 2);
    Carry(game, Wrong(game));
    // The wrong ingredient throws away both right ones, so three more in a row are needed.
    EXPECT_EQ(game.rightCount, 0);
    EXPECT_EQ(game.steamMode, 2) << "the wrong steam is asked for";
    EXPECT_FALSE(game.solved);
    for (int n = 1; n <= 3; ++n) {
        // Tested before each drop, so the game may not count as solved until the third one is in.
        EXPECT_FALSE(game.solved) << n;
        Carry(game, game.required);
        EXPECT_EQ(game.rightCount, n);
    }
    EXPECT_TRUE(game.solved);
}

TEST_F(BoilerTest, TheDropIsDecidedAnUpdateAfterTheClickOverTheBoiler) {
    engine->Random_SetSeed(5);
    CAddsCorrect game;
    ASSERT_TRUE(LoadBoiler(game, 3));
    // Kept in a variable because the drop below may choose another ingredient.
    const int asked = game.required;
    Click(game, kOrigin + 40.0f * static_cast<float>(asked) + 10, kOrigin + 110);
    EXPECT_EQ(game.carryMode, 1);
    EXPECT_EQ(game.carried, asked);
    EXPECT_EQ(game.cursor, -1) << "the cursor is hidden while carrying";
    Mouse(kOrigin + 250, kOrigin + 30);
    // The press over the boiler just marks the drop with mode 2; the count stays at 0 until the
    // next update decides it.
    Frame(game, true);
    EXPECT_EQ(game.carryMode, 2);
    EXPECT_EQ(game.rightCount, 0);
    Frame(game, false);
    EXPECT_EQ(game.carryMode, 0);
    EXPECT_EQ(game.rightCount, 1);
    EXPECT_EQ(game.carried, -1);
    EXPECT_EQ(game.cursor, -1) << "still hidden until an element's cursor is applied";
    // The steam runs its time, then the default steam comes back.
    Frames(game, 20, false, 0.05f);
    EXPECT_EQ(game.steamMode, 0);
}

TEST_F(BoilerTest, AnIngredientDroppedBesideTheBoilerGoesBackWithoutEffect) {
    engine->Random_SetSeed(3);
    CAddsCorrect game;
    ASSERT_TRUE(LoadBoiler(game, 3));
    // The point (150, 30) lies within the mask's 300 x 60 picture but left of x 200, where the pot
    // begins, so it is the filled pixels that decide and not the picture's box.
    Carry(game, game.required, qelVector(kOrigin + 150, kOrigin + 30));
    EXPECT_EQ(game.carryMode, 0);
    EXPECT_EQ(game.carried, -1);
    EXPECT_EQ(game.rightCount, 0);
    EXPECT_EQ(game.steamMode, 0);
}

TEST_F(BoilerTest, WithoutIngredientsNothingIsAskedFor) {
    CAddsCorrect game;
    ASSERT_TRUE(LoadBoiler(game, 0));
    // With nothing to choose from, -1 means that no ingredient is wanted. The restart and the
    // count below must both keep it there and not pick an index from an empty list.
    EXPECT_EQ(game.required, -1);
    game.RestartCount();
    EXPECT_EQ(game.required, -1);
    game.CountRight();
    EXPECT_EQ(game.required, -1);
    EXPECT_FALSE(game.IsRequired(0));
    Click(game, kOrigin + 250, kOrigin + 30);
    EXPECT_EQ(game.carryMode, 0);
}

TEST_F(BoilerTest, ABoilerWithoutACountToReachIsRefusedAndNeverWon) {
    CaptureLog();
    // 0 and -3 are refused, and 1 is the smallest count that is accepted.
    for (int maxCount : {0, -3, 1}) {
        CAddsCorrect game;
        const bool taken = maxCount > 0;
        EXPECT_EQ(LoadBoiler(game, 3, maxCount), taken) << maxCount;
        const std::string line =
            "The boiler \"" + record.path + "\" asks for " + std::to_string(maxCount) + " right ingredients";
        // The line must be in the log when the board is refused and absent when it is taken.
        EXPECT_EQ(CapturedLog().find(line) != std::string::npos, !taken) << maxCount << "\n" << CapturedLog();
        // An update runs even on a refused board: a count of 0 would already equal a goal of 0,
        // and that must not win the game.
        Frame(game, false);
        EXPECT_FALSE(game.solved) << maxCount << ": nothing went into the boiler yet";
    }
}

TEST_F(BoilerTest, NothingIsSavedAndARestoredGameStartsItsCountAgain) {
    engine->Random_SetSeed(7);
    CAddsCorrect game;
    ASSERT_TRUE(LoadBoiler(game, 3));
    Carry(game, game.required);
    ASSERT_EQ(game.rightCount, 1);
    TSavedGameState state;
    state.game_path = record.path;
    // A marker text: if SaveState wrote anything into the record's scene text, it would be lost.
    state.scene_text = "kept";
    EXPECT_FALSE(game.SaveState(state));
    EXPECT_EQ(state.scene_text, "kept") << "the record is left as it was";
    CAddsCorrect restored;
    restored.SetSceneRecord(&record);
    // The load reports that nothing was restored, yet the game is ready to play: an ingredient is
    // wanted and the count starts at 0.
    EXPECT_FALSE(restored.LoadSavedState(&state, true));
    EXPECT_EQ(restored.rightCount, 0);
    EXPECT_GE(restored.required, 0);
    EXPECT_FALSE(restored.solved);
}

} // namespace
