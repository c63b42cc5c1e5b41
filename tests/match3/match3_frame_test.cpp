// The match-3 game as it is set up and played frame by frame: the level parameters and their defaults,
// the types offered by "skip_types", the player's stored type, the type switch that drains and rebuilds
// the board, the fly-in, the results collapse, the turn's scale curve, the bonus tools, the gun and the
// drawing's guards.
#include "match3_fixture.h"

#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "profiles/player_progress.h"

#include <cmath>
#include <map>

namespace {

// Fixture for the frame tests. It adds to Match3Test a start that goes the whole way through Init,
// plus short ways to reach the profile's stored type, the player's items and the number of chips
// on the board.
class Frame : public Match3Test {
protected:
    // A game of an 6 x 6 plain board, set up as the controller does: parameters, description, Init.
    void InitGame(const std::vector<std::string>& params, const std::vector<std::string>& kinds = {},
                  const std::vector<std::string>& iterations = {}) {
        // A profile is made only when there is none, so a second InitGame in one test meets the
        // type and items that the first one left in the profile.
        if (!g_ProfileManager.GetCurrentProfile())
            MakeProfile(0);
        LevelSpec spec;
        // With no kinds given the board is six rows of six plain cells. Iterations give the number
        // of layers per cell, as digits in the same layout as kinds.
        spec.kinds = kinds.empty() ? std::vector<std::string>(6, "111111") : kinds;
        spec.iterations = iterations;
        // A failed ASSERT here leaves InitGame but not the test that called it, so the calling
        // test runs on with a board that was not set up.
        ASSERT_TRUE(StartGame(LevelDesc(spec)));
        // The parameters go in after StartGame has made the board and before Init, since the type
        // and win condition the tests expect after Init come from them.
        board->parameters = params;
        ASSERT_TRUE(board->Init());
    }
    // Points at the type kept in the profile, not a copy, so a test reading it again after a
    // switch sees the new value. The tests check it for null before the first read.
    int* Stored() { return board->StoredTypeChoice(); }
    // A reference to the active player's own list, so adding or editing entries through it changes
    // what the board finds when a tool is used. It needs a current profile.
    TInventoryItemList& Items() {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        return profile->progress.GetInventoryState(profile->progress.player_index).items;
    }
    // Name and type get the same text. The tests put that text in the inventory and in tool_name
    // as well, which is how a used tool is matched with its item.
    THidingObjectDesc Tool(const std::string& type, int radius) {
        THidingObjectDesc d;
        d.name = type;
        d.type = type;
        d.radius_effect = radius;
        return d;
    }
    // Cells without a chip hold null in board->chips, so the size of that vector is the number of
    // cells and the chips have to be counted one by one.
    int ChipCount() const {
        int n = 0;
        for (auto* chip : board->chips)
            n += chip != nullptr;
        return n;
    }
};

// Each case lists the keys a level gives and the whole set of parameters expected from them. Every
// field is compared, so a key that disturbs a field it does not own is caught too.
TEST_F(Frame, ParametersTakeTheirDefaultsWhenMissingOrZero) {
    struct Case {
        std::map<std::string, std::string> given;
        TMatch3Params expected;
    };
    // Starts from the default parameters and changes just the fields a case is about. The expected
    // values therefore follow the defaults if those are ever changed.
    auto with = [](auto change) {
        TMatch3Params p;
        change(p);
        return p;
    };
    // Zero counts as missing for the click limit and the three score values, while -2 is kept. "
    // 7" reads as 7 despite its space, "x" falls back to the default, and so do the unknown word
    // "score" and the type 9.
    const Case cases[] = {
        {{}, TMatch3Params()},
        {{{"click_limit", "0"}}, TMatch3Params()},
        {{{"click_limit", "12"}}, with([](TMatch3Params& p) { p.click_limit = 12; })},
        {{{"bonus_score_coeff", "0"}, {"one_counter_score", "0"}, {"retry_score_coeff", "0"}},
         TMatch3Params()},
        {{{"bonus_score_coeff", "-2"}, {"one_counter_score", " 7"}, {"retry_score_coeff", "x"}},
         with([](TMatch3Params& p) {
             p.bonus_score_coeff = -2;
             p.one_counter_score = 7;
         })},
        {{{"game_accept", "scores"}, {"game_accept_param", "150"}}, with([](TMatch3Params& p) {
             // The word "scores" selects win condition 0, and game_accept_param then carries the
             // score to reach, here 150.
             p.win_condition = 0;
             p.win_param = 150;
         })},
        {{{"game_accept", "score"}}, TMatch3Params()},
        {{{"game_type", "3"}, {"disable_rotate", "1"}, {"no_spawn", "2"}}, with([](TMatch3Params& p) {
             p.game_type = 3;
             p.disable_rotate = true;
             p.no_spawn = 2;
         })},
        {{{"game_type", "9"}}, TMatch3Params()},
        {{{"bonus_artefact", "bomb"}}, with([](TMatch3Params& p) { p.bonus_artefact = "bomb"; })},
    };
    for (const Case& c : cases) {
        // The reader asks for each key through this callback. A key the level lacks comes back as
        // an empty string, so missing and empty are the same thing to it.
        const TMatch3Params p = ReadMatch3Params([&](const char* key) {
            auto it = c.given.find(key);
            return it == c.given.end() ? std::string() : it->second;
        });
        // The map is sorted, so the label is the first key by alphabet and not the first one
        // written. The case with game_type 3 is reported as "disable_rotate".
        const std::string label = c.given.empty() ? std::string("nothing") : c.given.begin()->first;
        EXPECT_EQ(p.win_condition, c.expected.win_condition) << label;
        EXPECT_EQ(p.win_param, c.expected.win_param) << label;
        EXPECT_EQ(p.game_type, c.expected.game_type) << label;
        EXPECT_EQ(p.no_spawn, c.expected.no_spawn) << label;
        EXPECT_EQ(p.click_limit, c.expected.click_limit) << label;
        EXPECT_EQ(p.bonus_artefact, c.expected.bonus_artefact) << label;
        EXPECT_EQ(p.bonus_score_coeff, c.expected.bonus_score_coeff) << label;
        EXPECT_EQ(p.one_counter_score, c.expected.one_counter_score) << label;
        EXPECT_EQ(p.retry_score_coeff, c.expected.retry_score_coeff) << label;
        EXPECT_EQ(p.disable_rotate, c.expected.disable_rotate) << label;
    }
}

// A type is offered when its flag in exists is true and its name is not in the skip text, whose
// names may be parted by commas or spaces. Skipping "classic,spend" leaves 1 and 3, so classic is
// 0, group 1, spend 2 and stretch 3. The gun has no flag in the array and does not appear in a
// result.
TEST_F(Frame, SkipTypesLeaveTheOtherPointerTypesAndNeverTheGun) {
    struct Case {
        const char* skip;
        std::array<bool, 4> exists;
        // The offered types in rising order. An empty list is a valid answer, given when all four
        // are skipped.
        std::vector<int> offered;
    } cases[] = {
        {"", {true, true, true, true}, {0, 1, 2, 3}},
        {"classic,spend", {true, true, true, true}, {1, 3}},
        {"group stretch", {true, true, true, true}, {0, 2}},
        {"", {true, false, true, false}, {0, 2}},
        {"classic,group,spend,stretch", {true, true, true, true}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfferedMatch3Types(c.skip, c.exists), c.offered) << c.skip;
}

// Two starts share one profile. The first asks for type 3 and stores it; the second asks for type
// 1 and must still play 3.
TEST_F(Frame, TheFirstStartStoresTheTypeAndLaterStartsKeepTheStoredOne) {
    InitGame({"game_type:3"});
    EXPECT_EQ(board->game_type, kMatch3Stretch);
    ASSERT_NE(Stored(), nullptr);
    EXPECT_EQ(*Stored(), kMatch3Stretch);
    // The next start of any level plays the stored type, whatever its parameter says.
    g_worldObjectManager.DestroyGameFields(board.get());
    InitGame({"game_type:1"});
    EXPECT_EQ(board->game_type, kMatch3Stretch);
    EXPECT_EQ(board->click_limit, 0) << "no click_limit: no limit, not -1";
}

// Right after Init the chips stand on a circle of radius 512 around the point (512, 384), and
// fly_in_homes holds one entry for each of the 36 cells. When play begins the list is empty and
// each chip is opaque on its own cell.
TEST_F(Frame, TheStartCircleSendsEveryChipOutAndTheFlyInBringsItHome) {
    InitGame({"game_accept:scores"});
    ASSERT_EQ(board->fly_in_homes.size(), 36u);
    for (auto* chip : board->chips) {
        ASSERT_NE(chip, nullptr);
        EXPECT_NEAR((chip->position - qelVector(512.0f, 384.0f)).Length(), 512.0f, 0.5f);
    }
    ASSERT_TRUE(UntilPlaying());
    EXPECT_TRUE(board->board_ready);
    EXPECT_TRUE(board->fly_in_homes.empty());
    for (int cell = 0; cell < board->CellCount(); ++cell) {
        const qelVector home = board->CellCentre(cell);
        EXPECT_NEAR(board->chips[cell]->position.x, home.x, 0.01f) << cell;
        EXPECT_NEAR(board->chips[cell]->position.y, home.y, 0.01f) << cell;
        EXPECT_EQ(board->chips[cell]->alpha, 255.0f) << cell;
    }
}

// The clicks, scores and layers are first set to values other than zero, so the zeros checked
// after the switch prove a reset and not just an untouched start.
TEST_F(Frame, ATypeSwitchDrainsTheOldBoardAndStartsAFreshOne) {
    // The four cells of kind 4 in the third row carry three layers each. The other cells are
    // plain.
    InitGame({"game_type:0", "game_accept:scores"},
             {"111111", "111111", "144441", "111111", "111111", "111111"},
             {"000000", "000000", "033330", "000000", "000000", "000000"});
    ASSERT_TRUE(UntilPlaying());
    board->saved.current_clicks = 4;
    board->score = 300;
    g_ScoreCounter.points = 300;
    // Two of this cell's three layers count as removed. Progress counts upwards, so going back to
    // 0 is what brings the layers back.
    board->cell_progress[board->CellIndex(1, 2)] = 2;
    // Kept to recognise the old chips later. After the drain these pointers are used just as keys
    // for ContainsObject and must not be dereferenced, because the chips are gone by then.
    const std::vector<CMatch3WorldObject*> before = board->chips;
    // The handler tells the buttons apart by their name, so a bare control named "group_btn"
    // stands for the real button.
    CBaseGui group;
    group.name = "group_btn";
    board->OnGameTypeButton(&group);
    EXPECT_EQ(board->game_type, kMatch3Group);
    EXPECT_EQ(*Stored(), kMatch3Group);
    // Phase 1 is the time in which the old board drains. The phase is 0 again once play goes on.
    EXPECT_EQ(board->board_phase, 1);
    EXPECT_EQ(board->saved.current_clicks, 0);
    EXPECT_EQ(board->score, 0);
    EXPECT_EQ(g_ScoreCounter.points, 0);
    EXPECT_EQ(board->cell_progress[board->CellIndex(1, 2)], 0) << "every layer comes back";
    // All the old chips move to old_chips, from where they leave the picture, while the new board
    // is already in place for the checks above.
    EXPECT_EQ(board->old_chips.size(), before.size());
    ASSERT_TRUE(UntilPlaying(2000));
    for (CMatch3WorldObject* old : before)
        EXPECT_FALSE(g_worldObjectManager.ContainsObject(old)) << "the old board's chips are gone";
    EXPECT_EQ(ChipCount(), 36);
    for (int cell = 0; cell < board->CellCount(); ++cell)
        EXPECT_EQ(board->chips[cell]->position.x, board->CellCentre(cell).x) << cell;
    // Pressing the button of the type being played does nothing; a restart keeps the type and rebuilds.
    board->OnGameTypeButton(&group);
    EXPECT_EQ(board->board_phase, 0);
    board->Restart();
    EXPECT_EQ(board->game_type, kMatch3Group);
    EXPECT_EQ(board->board_phase, 1);
}

// A restart does the same reset as a type switch but keeps the type. The object counters also go
// back to nothing found, with the number needed unchanged.
TEST_F(Frame, ARestartBringsBackTheLayersAndClearsTheCountersOfTheLevel) {
    InitGame({"game_type:0", "game_accept:find_objects"},
             {"111111", "111111", "144441", "111111", "111111", "111111"},
             {"000000", "000000", "033330", "000000", "000000", "000000"});
    // InitGame was given no finds text here, so the list is written by hand and the counters are
    // built from it.
    board->findLists[0] = {{"red", 3}};
    board->BuildFindCounters();
    ASSERT_TRUE(UntilPlaying());
    // This must come before finds["red"] is used, because indexing the map would quietly create
    // the entry and hide a counter that was never built.
    ASSERT_EQ(board->finds.count("red"), 1u);
    board->finds["red"].found = 2;
    board->saved.current_clicks = 7;
    board->score = 250;
    g_ScoreCounter.points = 250;
    // All three layers of this cell are used up, so the three layers found after the restart can
    // come just from the reset.
    board->cell_progress[board->CellIndex(2, 2)] = 3;
    board->restart_pending = true;
    const std::vector<CMatch3WorldObject*> before = board->chips;
    board->Restart();
    EXPECT_EQ(board->game_type, kMatch3Classic);
    EXPECT_EQ(*Stored(), kMatch3Classic);
    EXPECT_EQ(board->board_phase, 1);
    EXPECT_FALSE(board->restart_pending);
    EXPECT_EQ(board->saved.current_clicks, 0);
    EXPECT_EQ(board->score, 0);
    EXPECT_EQ(g_ScoreCounter.points, 0);
    EXPECT_EQ(board->finds["red"].found, 0);
    EXPECT_EQ(board->finds["red"].needed, 3);
    for (int cell = 0; cell < board->CellCount(); ++cell)
        EXPECT_EQ(board->cell_progress[cell], 0) << cell;
    EXPECT_EQ(board->LayersLeft(board->CellIndex(2, 2)), 3);
    EXPECT_TRUE(board->HasMoveLeft());
    ASSERT_TRUE(UntilPlaying(2000));
    for (CMatch3WorldObject* old : before)
        EXPECT_FALSE(g_worldObjectManager.ContainsObject(old)) << "the dead board's chips are gone";
    EXPECT_EQ(ChipCount(), 36);
}

// Restart has to deal until the board offers a move, yet must come back when no deal can offer
// one. Two cells are too few for a classic move, so that case checks that the search ends.
TEST_F(Frame, ARestartDealsABoardWithAMoveAndGivesUpOnABoardThatCanHoldNone) {
    struct Case {
        const char* what;
        int type;
        std::vector<std::string> kinds;
        std::vector<std::string> objects;
        bool canHoldAMove;
    } cases[] = {
        {"classic, three colours on three by three",
         kMatch3Classic,
         {"111", "111", "111"},
         {"red", "green", "blue"},
         true},
        {"groups, four colours on three by three",
         kMatch3Group,
         {"111", "111", "111"},
         {"red", "green", "blue", "yellow"},
         true},
        {"classic, two cells", kMatch3Classic, {"11"}, {"red", "green"}, false},
    };
    MakeProfile(0);
    for (const Case& c : cases) {
        LevelSpec spec;
        spec.kinds = c.kinds;
        spec.objects = c.objects;
        ASSERT_TRUE(StartGame(LevelDesc(spec), c.type));
        board->FillBoard();
        g_worldObjectManager.Update(0.0f);
        // Counts the plain deals that came out without a move. If there were none, a Restart that
        // deals just once would pass this test as well.
        int deadDeals = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            // A plain deal from the seed, then a restart from the same seed.
            engine->Random_SetSeed(seed);
            // The chips of the previous round go first, so that the plain deal fills an empty
            // board.
            board->DiscardDealtChips();
            board->FillBoard();
            deadDeals += !board->HasMoveLeft();
            // Setting the seed again makes the restart begin from the same random numbers as the
            // plain deal. For a seed whose plain deal was dead, Restart has to do more than repeat
            // that deal.
            engine->Random_SetSeed(seed);
            board->Restart();
            EXPECT_EQ(board->HasMoveLeft(), c.canHoldAMove) << c.what << ", seed " << seed;
            EXPECT_EQ(board->game_type, c.type) << c.what;
            // Takes the previous chips away at once instead of playing the drain. Otherwise they
            // would still be among the game's objects and upset the count below.
            board->RemoveOldChips();
            g_worldObjectManager.Update(0.0f);
            // The deals not kept leave nothing behind: the game's objects are the board's chips.
            EXPECT_EQ(static_cast<int>(g_worldObjectManager.ObjectsOf(board.get()).size()), ChipCount())
                << c.what << ", seed " << seed;
        }
        EXPECT_GT(deadDeals, 0) << c.what << ": the boards of the table are often dealt without a move";
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

// The win is set by hand and the score to reach is far out of range, so the moment the results
// begin is known to the frame and the delays can be counted from it.
TEST_F(Frame, TheResultsPlayOnForAWhileThenTheBoardDrainsAndCollapses) {
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilPlaying());
    const float dt = 0.1f;
    board->solved = true;
    Play(1, dt);
    // The wait is set in this frame and not yet reduced by it. Eleven more frames use up 1.1 of
    // the 1.2 seconds, which is why the board must still stand after them.
    EXPECT_FLOAT_EQ(board->collapse_delay, 1.2f) << "the first frame of the results sets the wait";
    Play(11, dt);
    EXPECT_FALSE(board->collapsing);
    EXPECT_NEAR(board->chips[0]->position.y, board->CellCentre(0).y, 0.01f) << "still in play after 1.1 s";
    // The level-end reward waits 1.5 s from the first frame of the results.
    Play(2, dt);
    EXPECT_FALSE(board->artefact_given) << "1.4 s into the results";
    Play(2, dt);
    EXPECT_TRUE(board->artefact_given) << "1.6 s into the results";
    // Counts the frames until the collapse begins. The cap of 200 frames, 20 seconds at this step,
    // turns a collapse that never comes into a failure instead of an endless loop.
    int frames = 0;
    while (!board->collapsing && frames < 200) {
        Play(1, dt);
        ++frames;
    }
    ASSERT_TRUE(board->collapsing);
    EXPECT_GT(frames, 5) << "the chips drain before the board shrinks";
    // Two seconds of collapse must be enough for scale and alpha to arrive at exactly zero, with
    // no small remainder left.
    Play(20, dt);
    EXPECT_EQ(board->board_scale, 0.0f);
    EXPECT_EQ(board->board_alpha, 0.0f);
}

TEST_F(Frame, TheBoardShrinksToHalfSizeInTheMiddleOfATurn) {
    const float q = 1.5707964f;
    struct Case {
        float left;
        float total;
        float scale;
    } cases[] = {
        {0.0f, 0.0f, 1.0f},          {q, q, 1.0f},          {q / 2.0f, q, 0.5f}, {q / 4.0f, q, 0.75f},
        {3.0f * q / 4.0f, q, 0.75f}, {-q / 4.0f, q, 0.75f}, {0.0f, q, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Match3TurnScale(c.left, c.total), c.scale, 1e-5f) << c.left << " of " << c.total;
    // In play: a quarter turn passes through half size and ends upright at full size with input blocked.
    InitGame({"game_accept:scores"});
    ASSERT_TRUE(UntilPlaying());
    board->RotateBoard(false);
    float smallest = 1.0f;
    // A quarter turn has to be over within 60 steps of a sixtieth of a second. The limit keeps a
    // turn that never ends from hanging the test.
    for (int i = 0; i < 60 && board->board_angle != board->target_angle; ++i) {
        Play(1, 1.0f / 60.0f);
        smallest = std::min(smallest, board->board_scale);
    }
    EXPECT_EQ(board->board_angle, board->target_angle);
    // The frames need not fall exactly on the middle of the turn, so the smallest size seen may
    // lie a little above one half.
    EXPECT_LT(smallest, 0.55f);
    // One more frame after the angle has arrived, so that the scale is checked once the turn is
    // finished and settled at full size.
    Play(1);
    EXPECT_EQ(board->board_scale, 1.0f);
}

// Runs, mutex pairs, dropped chips and the pointer are all handled during a turn, but the filling
// of gaps is held back until the angle reaches its target. The test puts one example of each on
// the board and turns it.
TEST_F(Frame, WhileTheBoardTurnsRunsAndPairsGoDroppedChipsFallAndTheInputPassRunsButNotTheCascade) {
    MakeProfile(0);
    // The fifth chip is a wall with a mutex number. Two of them side by side cancel each other,
    // although two chips would not make a run.
    WriteChips({{"red"}, {"green"}, {"blue"}, {"yellow"}, {.name = "twin", .wall = true, .mutex = 7}});
    LevelSpec spec;
    spec.kinds = std::vector<std::string>(6, "111111");
    spec.objects = {"red", "green", "blue", "yellow", "twin"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    board->parameters = {"game_accept:scores", "game_accept_param:100000"};
    ASSERT_TRUE(board->Init());
    ASSERT_TRUE(UntilPlaying());
    // A run of red on the top row and two twins side by side on the bottom row; a chip dropped off the
    // board on its way out of the picture.
    Lay({"rrrgby", "gbygby", "bygbyg", "ygbygb", "gbygby", "bygbpp"});
    // CreateChip puts its new chip on the cell it is given. The chip that stood there is
    // remembered and put back, so the new one belongs to no cell and lives just in
    // dropping_objects.
    CMatch3WorldObject* const onCell = board->chips[0];
    CMatch3WorldObject* dropped = board->CreateChip(0, "red");
    ASSERT_NE(dropped, nullptr);
    board->chips[0] = onCell;
    dropped->SetPosition(50.0f, 900.0f);
    board->dropping_objects.push_back(dropped);
    g_worldObjectManager.Update(0.0f);
    // Taken before the turn starts, because the chips are to be checked by pointer while their
    // cells are being cleared. Indexes 34 and 35 are the last two cells of the bottom row, which
    // starts at 30.
    const std::vector<CMatch3WorldObject*> run = {board->chips[0], board->chips[1], board->chips[2]};
    const std::vector<CMatch3WorldObject*> twins = {board->chips[34], board->chips[35]};
    for (CMatch3WorldObject* chip : run)
        ASSERT_NE(chip, nullptr);

    board->RotateBoard(false);
    Play(1);
    ASSERT_NE(board->board_angle, board->target_angle) << "the board still turns";
    // The pointer over a chip of the turning board: the input pass takes it as the chip under the pointer.
    const int middle = board->CellIndex(2, 3);
    // CellCentre follows the turning board, so the pointer is set after the first frame of the
    // turn and not from the upright layout.
    Mouse(board->CellCentre(middle));
    const float before = dropped->position.y;
    Play(1);
    ASSERT_NE(board->board_angle, board->target_angle) << "the board still turns";
    for (CMatch3WorldObject* chip : run)
        EXPECT_EQ(chip->state, kChipAccepted) << "the run is taken while the board turns";
    for (CMatch3WorldObject* chip : twins)
        EXPECT_EQ(chip->state, kChipAccepted) << "the pair cancels while the board turns";
    EXPECT_GT(dropped->position.y, before) << "the dropped chip falls on";
    EXPECT_EQ(board->hover_chip, board->chips[middle]) << "the input pass runs";
    EXPECT_NE(board->hover_chip, nullptr);
    // The cascade waits for the turn to end: the chips below the top row, where new chips come in, stand
    // on their turning cells.
    for (int i = 0; i < 60 && board->board_angle != board->target_angle; ++i) {
        Play(1);
        // The frame that completes the turn may already start the cascade, so the positions are
        // not checked after it.
        if (board->board_angle == board->target_angle)
            break;
        // Cells are numbered row by row, so starting at the number of columns skips exactly the
        // top row.
        for (int cell = board->columns; cell < board->CellCount(); ++cell) {
            if (const CMatch3WorldObject* chip = board->chips[cell]) {
                EXPECT_LT((chip->position - board->CellCentre(cell)).Length(), 0.5f) << cell;
            }
        }
    }
    ASSERT_EQ(board->board_angle, board->target_angle);
    // Then the board fills again.
    auto full = [this] {
        for (const std::string& row : Board())
            if (row.find_first_of(".*") != std::string::npos)
                return false;
        return true;
    };
    for (int i = 0; i < 300 && !full(); ++i)
        Play(1);
    EXPECT_TRUE(full());
}

// Tools work in two steps: CollectToolCells gathers the chips and layer cells under the tool, and
// ReleaseBonusTool then uses the tool on them and takes one item from the inventory, or refuses
// the drop.
TEST_F(Frame, ToolsTakeTheirCellsAndAreUsedUpOneItemAtATime) {
    InitGame({"game_accept:scores"}, {"111111", "111111", "111111", "111111", "111111", "111111"});
    ASSERT_TRUE(UntilPlaying());
    Lay({"rgbyrg", "gbyrgb", "byrgby", "yrgbyr", "rgbyrg", "gbyrgb"});
    const qelVector middle = CentreOf(2, 2);
    struct Case {
        const char* type;
        int radius;
        int orientation;
        std::vector<int> cells;
    } cases[] = {
        {"bomb", 0, 0, {board->CellIndex(2, 2)}},
        {"bomb",
         1,
         0,
         {board->CellIndex(1, 1), board->CellIndex(2, 1), board->CellIndex(3, 1), board->CellIndex(1, 2),
          board->CellIndex(2, 2), board->CellIndex(3, 2), board->CellIndex(1, 3), board->CellIndex(2, 3),
          board->CellIndex(3, 3)}},
        {"rocket",
         0,
         0,
         {board->CellIndex(0, 2), board->CellIndex(1, 2), board->CellIndex(2, 2), board->CellIndex(3, 2),
          board->CellIndex(4, 2), board->CellIndex(5, 2)}},
        {"destroyer", 0, 0, {}},
        {"unknown", 0, 0, {}},
    };
    for (const Case& c : cases) {
        THidingObjectDesc tool = Tool(c.type, c.radius);
        board->orientation = c.orientation;
        std::map<CMatch3WorldObject*, int> taken;
        std::set<int> layers;
        board->CollectToolCells(&tool, middle, taken, layers);
        std::vector<int> cells;
        for (const auto& [chip, cell] : taken)
            cells.push_back(cell);
        // The map is ordered by chip address, which differs from run to run, so the cells must be
        // sorted before they can be compared.
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(cells, c.cells) << c.type << " " << c.radius;
        // Collecting a chip changes its state. It is undone here so that the next case starts from
        // the same board.
        for (const auto& [chip, cell] : taken)
            board->ResetToolChip(chip, cell);
    }
    // "tri" takes every chip of the kind under the cursor.
    THidingObjectDesc tri = Tool("tri", 0);
    std::map<CMatch3WorldObject*, int> taken;
    std::set<int> layers;
    board->CollectToolCells(&tri, middle, taken, layers);
    ASSERT_FALSE(taken.empty());
    for (const auto& [chip, cell] : taken)
        EXPECT_EQ(chip->colour, board->ChipAtCell(board->CellIndex(2, 2))->colour);
    // The pattern laid above has nine chips of the colour at (2, 2): two each in rows 0, 3 and 4
    // and one each in rows 1, 2 and 5.
    EXPECT_EQ(taken.size(), 9u);

    // A stack of three bombs and a second entry of the same name: one use takes exactly one item.
    Items().AddItem("bomb", -1, 3, 0, -1);
    // The copy has the same name, so a use that went through all matching entries would lower
    // both. The counts go from 3 and 2 to 2 and 2, which shows that just the first entry was
    // touched.
    Items().push_back(Items().back());
    Items().back().count = 2;
    THidingObjectDesc bomb = Tool("bomb", 0);
    board->tool_desc = &bomb;
    board->tool_name = "bomb";
    // This time the board's own containers are filled and not local ones, because ReleaseBonusTool
    // works on those.
    board->CollectToolCells(&bomb, middle, board->tool_cells, board->tool_layer_cells);
    EXPECT_TRUE(board->ReleaseBonusTool(middle));
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_EQ(Items()[0].count, 2);
    EXPECT_EQ(Items()[1].count, 2);
    EXPECT_EQ(board->pending_chip_clears.size(), 1u);
    // A drop that takes nothing is refused and keeps the item.
    THidingObjectDesc destroyer = Tool("destroyer", 0);
    Items().AddItem("destroyer", -1, 1, 0, -1);
    board->tool_desc = &destroyer;
    board->tool_name = "destroyer";
    board->CollectToolCells(&destroyer, middle, board->tool_cells, board->tool_layer_cells);
    // Refusing the drop still puts the tool down: tool_desc is cleared, while the item stays in
    // the inventory.
    EXPECT_FALSE(board->ReleaseBonusTool(middle));
    EXPECT_NE(FindNamedCounter(Items(), "destroyer"), nullptr);
    EXPECT_EQ(board->tool_desc, nullptr);
}

// The rocket takes a line across the screen, so the orientation decides whether that is a row or a
// column of the board. A cell without a chip still counts while it has layers left.
TEST_F(Frame, TheRocketFollowsTheTurnAndSkipsCellsWithNothingToTake) {
    InitGame({"game_accept:scores", "game_accept_param:100000"}, {"1111", "1441", "1441", "1111"},
             {"0000", "0220", "0220", "0000"});
    ASSERT_TRUE(UntilPlaying());
    Lay({"rgby", "g..r", "b..g", "yrgb"});
    THidingObjectDesc rocket = Tool("rocket", 0);
    for (int orientation : {0, 1}) {
        board->orientation = orientation;
        std::map<CMatch3WorldObject*, int> taken;
        std::set<int> layers;
        board->CollectToolCells(&rocket, CentreOf(1, 1), taken, layers);
        std::set<int> chipCells;
        for (const auto& [chip, cell] : taken)
            chipCells.insert(cell);
        // Upright, the line through (1, 1) is row 1, with chips at both ends and two layered cells
        // between them. At orientation 1 it is column 1, with the same pattern from top to bottom.
        if (orientation == 0) {
            EXPECT_EQ(chipCells, (std::set<int>{board->CellIndex(0, 1), board->CellIndex(3, 1)}));
            EXPECT_EQ(layers, (std::set<int>{board->CellIndex(1, 1), board->CellIndex(2, 1)}));
        } else {
            EXPECT_EQ(chipCells, (std::set<int>{board->CellIndex(1, 0), board->CellIndex(1, 3)}));
            EXPECT_EQ(layers, (std::set<int>{board->CellIndex(1, 1), board->CellIndex(1, 2)}));
        }
        for (const auto& [chip, cell] : taken)
            board->ResetToolChip(chip, cell);
    }
    // Once their layers are gone the empty cells give the rocket nothing, along a row or a column.
    for (int column : {1, 2})
        for (int row : {1, 2})
            board->cell_progress[board->CellIndex(column, row)] = 2;
    for (int orientation : {0, 1}) {
        board->orientation = orientation;
        std::map<CMatch3WorldObject*, int> taken;
        std::set<int> layers;
        board->CollectToolCells(&rocket, CentreOf(1, 1), taken, layers);
        EXPECT_TRUE(layers.empty()) << orientation;
        EXPECT_EQ(taken.size(), 2u) << orientation;
        for (const auto& [chip, cell] : taken)
            board->ResetToolChip(chip, cell);
    }
    // On a board really turned by its buttons' quarter turns, the rocket takes the cells that stand in
    // one row on the screen with the cell under the cursor, whichever way the board was turned.
    board->orientation = 0;
    Lay({"rgby", "gbyr", "rgby", "gbyr"});
    // The board has no move: no prompt may look for one and ask for a restart while it turns.
    board->prompt_delay = 1000.0f;
    // The turns run one after another from orientation 0. Turning with false steps back by one,
    // from 0 round to 3, and each true steps forward to 0, 1 and 2, so all four orientations are
    // tried.
    struct Turn {
        bool counter;
        int orientation;
    } turns[] = {{false, 3}, {true, 0}, {true, 1}, {true, 2}};
    for (const Turn& turn : turns) {
        board->RotateBoard(turn.counter);
        for (int i = 0; i < 120 && board->board_angle != board->target_angle; ++i)
            Play(1, 1.0f / 60.0f);
        Play(1);
        ASSERT_EQ(board->board_angle, board->target_angle);
        ASSERT_EQ(board->orientation, turn.orientation);
        // Worked out anew after every turn, because the same cell then stands at another place on
        // the screen.
        const qelVector cursor = CentreOf(1, 2);
        std::map<CMatch3WorldObject*, int> taken;
        std::set<int> layers;
        board->CollectToolCells(&rocket, cursor, taken, layers);
        EXPECT_EQ(taken.size(), 4u) << turn.orientation;
        for (const auto& [chip, cell] : taken) {
            // Checking the height on the screen instead of a list of cells lets one test serve all
            // four orientations, rows and columns alike.
            EXPECT_NEAR(board->CellCentre(cell).y, cursor.y, 0.5f) << turn.orientation << " cell " << cell;
            board->ResetToolChip(chip, cell);
        }
    }
}

// Radius 1 around the middle of a 3 x 3 board covers cells 0 to 8, and the expected layers are 1
// to 7. The call returns false although layers were collected, so its result must not be read as
// "nothing gathered".
TEST_F(Frame, ARadiusToolNeverTakesTheLayerOfTheFirstOrLastCell) {
    InitGame({"game_accept:scores"}, {"444", "444", "444"}, {"111", "111", "111"});
    ASSERT_TRUE(UntilPlaying());
    Lay({"...", "...", "..."});
    std::map<CMatch3WorldObject*, int> taken;
    std::set<int> layers;
    EXPECT_FALSE(board->CollectRadiusCells(CentreOf(1, 1), 1, taken, layers));
    EXPECT_EQ(layers, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

// The shuffle exchanges chips in pairs. Three chips make one pair and one chip left over, so
// exactly one must still be on its cell.
TEST_F(Frame, AColourShuffleOfAnOddCountLeavesOneChipOnItsCell) {
    InitGame({"game_accept:scores"}, {"111"});
    ASSERT_TRUE(UntilPlaying());
    Lay({"rgb"});
    const std::vector<CMatch3WorldObject*> before = board->chips;
    THidingObjectDesc shuffle = Tool("color_destroy", 0);
    Items().AddItem("color_destroy", -1, 1, 0, -1);
    board->tool_desc = &shuffle;
    board->tool_name = "color_destroy";
    board->CollectToolCells(&shuffle, CentreOf(1, 0), board->tool_cells, board->tool_layer_cells);
    ASSERT_EQ(board->tool_cells.size(), 3u);
    EXPECT_TRUE(board->ReleaseBonusTool(CentreOf(1, 0)));
    int stayed = 0;
    std::set<CMatch3WorldObject*> all(board->chips.begin(), board->chips.end());
    // Comparing the chips as sets ignores their order. It shows that none was deleted, created or
    // placed twice.
    EXPECT_EQ(all, std::set<CMatch3WorldObject*>(before.begin(), before.end())) << "the same chips, moved";
    for (size_t i = 0; i < before.size(); ++i)
        stayed += board->chips[i] == before[i];
    EXPECT_EQ(stayed, 1);
    EXPECT_EQ(FindNamedCounter(Items(), "color_destroy"), nullptr);
}

// The click that drops the shuffle tool ends its frame: the chips glide to their new cells, and the same
// release is not also taken as a move. On a board of one colour a group under the cursor would be taken.
TEST_F(Frame, TheClickThatDropsTheShuffleIsNotAlsoAMove) {
    // The inventory strip is put into the global GUI manager before the game starts. The end of
    // the test resets that manager, so the strip does not stay for later tests.
    auto* strip = new CMultiElement;
    strip->name = "inventory";
    g_GuiManager.layers[2]->controls.push_back(strip);
    InitGame({"game_type:1", "game_accept:scores", "game_accept_param:100000"}, {"111", "111"});
    ASSERT_TRUE(UntilPlaying());
    Lay({"rrr", "rrr"});
    Items().AddItem("color_destroy", -1, 1, 0, -1);
    THidingObjectDesc shuffle = Tool("color_destroy", 0);
    board->tool_desc = &shuffle;
    board->tool_name = "color_destroy";
    board->CollectToolCells(&shuffle, CentreOf(1, 1), board->tool_cells, board->tool_layer_cells);
    ASSERT_EQ(board->tool_cells.size(), 6u);
    // The strip has let the tool go; the button goes down on the board and comes up.
    input.mouse = CentreOf(1, 1);
    // The click takes two frames, one with the button going down and one with it coming up. The
    // tool is used in the second, the same frame in which a group move would be taken.
    input.held = input.pressed = true;
    Play(1);
    input.held = input.pressed = false;
    input.released = true;
    Play(1);
    // The test sets the input flags by hand, so the release must be cleared or the 60 frames that
    // follow could each see it as a new one.
    input.released = false;
    EXPECT_EQ(board->tool_desc, nullptr) << "the tool was used";
    EXPECT_EQ(FindNamedCounter(Items(), "color_destroy"), nullptr);
    Play(60);
    EXPECT_EQ(Board(), (std::vector<std::string>{"rrr", "rrr"})) << "no chip taken";
    // The colours alone cannot show that chips changed places on a board of one colour. The score
    // at zero adds that no group was taken and paid for.
    EXPECT_EQ(board->score, 0);
    board.reset();
    g_GuiManager.Reset();
}

// The text "red#3" asks for three red objects. The finds are reported by hand, so the test depends
// on the counting alone: two of three leave the level open, the third solves it.
TEST_F(Frame, ALevelThatAsksForObjectsIsWonOnlyOnceTheyAreFound) {
    InitGame({"game_accept:find_objects", "finds:red#3"});
    ASSERT_EQ(board->finds.size(), 1u) << "the level's objects come from its finds text";
    EXPECT_EQ(board->finds["red"].needed, 3);
    EXPECT_EQ(board->finds["red"].found, 0);
    ASSERT_TRUE(UntilPlaying());
    Play(30);
    EXPECT_FALSE(board->solved) << "nothing found yet";
    board->CountFoundType("red");
    board->CountFoundType("red");
    Play(5);
    EXPECT_FALSE(board->solved);
    board->CountFoundType("red");
    Play(5);
    EXPECT_TRUE(board->solved);
}

// The gun level: its first rows come in at the top edge and the board then stands, fed only by the gun; a
// fired chip that joins two like chips takes them; once a spawn period has gone by, one more row comes in
// at the top and pushes the board down.
TEST_F(Frame, AGunBoardTakesItsFirstRowsThenWhatTheGunFiresAndARowEachPeriod) {
    MakeProfile(0);
    LevelSpec spec;
    spec.kinds = std::vector<std::string>(6, "111111");
    TWordsDesc d = LevelDesc(spec);
    // Three rows come in at the start, and the 20 second period is long enough for the shot to be
    // fired and settled before the next row arrives.
    d.gun_default_strings = 3;
    d.time_gun_spawn = 0.1f;
    d.time_spawn_period = 20.0f;
    ASSERT_TRUE(StartGame(d));
    board->parameters = {"game_type:4", "game_accept:scores", "game_accept_param:100000",
                         "skip_types:classic,group,spend,stretch"};
    ASSERT_TRUE(board->Init());
    ASSERT_EQ(board->game_type, kMatch3Gun);
    ASSERT_TRUE(UntilPlaying());
    Play(150);
    const std::vector<std::string> rows = Board();
    // One comparison checks both halves: rows 0 to 2 must have no gap, and rows 3 to 5 must have
    // at least one.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(rows[r].find('.') == std::string::npos, r < 3) << "row " << r << ": " << rows[r];
    Play(150);
    EXPECT_EQ(Board(), rows) << "nothing falls or comes in while the gun waits";
    ASSERT_NE(board->gun_chip, nullptr);
    EXPECT_EQ(board->cascade_state, 0);

    // The two lowest chips of the first column take the colour of the gun's chip, and the top one a colour
    // neither the gun's nor its right neighbour's; fired under that column it lands below them and the
    // three go.
    const int colour = board->gun_chip->colour;
    for (int r : {1, 2})
        board->ChipAtCell(board->CellIndex(0, r))->colour = colour;
    CMatch3WorldObject* top = board->ChipAtCell(board->CellIndex(0, 0));
    const int beside = board->ChipAtCell(board->CellIndex(1, 0))->colour;
    // Picks the lowest colour that is neither of the two. With the gun at 0 and the neighbour at 1
    // it stops at 2, so it never goes past 2 and the level needs at least three colours, which the
    // ASSERT confirms. A top chip like the gun's would go with the others, and one like its
    // neighbour might join a run in the top row.
    top->colour = 0;
    while (top->colour == colour || top->colour == beside)
        ++top->colour;
    ASSERT_LT(top->colour, static_cast<int>(board->level.random_objects.size()));
    const int before = g_ScoreCounter.points;
    // The x of the first column aims the shot. The press lasts a single frame, so one chip is
    // fired.
    input.mouse = qelVector(CentreOf(0, 5).x, 400.0f);
    input.pressed = input.held = true;
    Play(1);
    input.pressed = input.held = false;
    EXPECT_TRUE(board->gun_firing);
    Play(60);
    EXPECT_FALSE(board->gun_firing);
    EXPECT_EQ(g_ScoreCounter.points - before, 150);
    const std::vector<std::string> after = Board();
    EXPECT_NE(after[0][0], '.') << "the column's top chip stays";
    for (int r = 1; r < 6; ++r)
        EXPECT_EQ(after[r][0], '.') << r;
    // Dropping the first character leaves out the column that was shot at. The other five must
    // match the record made before the shot.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(after[r].substr(1), rows[r].substr(1)) << "the other columns as they were";

    // Twenty seconds into play: a new top row, and everything one row lower.
    Play(300);
    const std::vector<std::string> pushed = Board();
    EXPECT_EQ(pushed[0].find('.'), std::string::npos) << pushed[0];
    // The column's one remaining chip is pushed from row 0 to row 1, so below it the column is
    // empty from row 2 on.
    EXPECT_EQ(pushed[1][0], after[0][0]);
    for (int r = 2; r < 6; ++r)
        EXPECT_EQ(pushed[r][0], '.') << r;
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(pushed[r + 1].substr(1), after[r].substr(1)) << r;
    // These frames stay within the second period, so another row here would mean that the timer
    // was not started afresh.
    Play(60);
    EXPECT_EQ(Board(), pushed) << "one row for the period";
}

// An ordinary board is switched to the gun by hand and UpdateGunShot is called directly, so
// nothing but the flight of the shot is played. At x = 40 the chip passes beside the board, and
// the shot must end with gun_chip cleared.
TEST_F(Frame, AGunChipThatLeavesThePictureIsDeleted) {
    InitGame({"game_accept:scores"}, {"111", "111"});
    ASSERT_TRUE(UntilPlaying());
    board->game_type = kMatch3Gun;
    board->SpawnGunChip();
    CMatch3WorldObject* shot = board->gun_chip;
    ASSERT_NE(shot, nullptr);
    // Fired beside the board: nothing stops it before the top of the picture.
    shot->SetPosition(40.0f, 300.0f);
    board->gun_firing = true;
    for (int i = 0; i < 200 && board->gun_firing; ++i)
        board->UpdateGunShot(1.0f / 30.0f);
    EXPECT_FALSE(board->gun_firing);
    EXPECT_EQ(board->gun_chip, nullptr);
    // An update with no time passing lets the manager finish the removal before it is asked about
    // the chip. The pointer is used just for that question.
    g_worldObjectManager.Update(0.0f);
    EXPECT_FALSE(g_worldObjectManager.ContainsObject(shot));
}

// Helpers of the drawing code are given values outside their range and must answer with a harmless
// value: a percentage within 0 to 100, the choice -1, or a null pointer.
TEST_F(Frame, TheDrawingGuardsItsIndexesAndShares) {
    struct Gauge {
        int found;
        int needed;
        float percent;
    } gauges[] = {{0, 4, 0.0f}, {2, 4, 50.0f}, {5, 4, 100.0f}, {0, 0, 0.0f}, {3, 0, 0.0f}};
    for (const Gauge& g : gauges)
        EXPECT_EQ(Match3GaugePercent(g.found, g.needed), g.percent) << g.found << "/" << g.needed;
    struct Back {
        int kind;
        int layers;
        int choice;
    } backs[] = {{0, 0, -1},           {-1, 0, -1},          {kCellGap, 0, -1},
                 {kCellPlain, 0, 0},   {kCellLayered, 3, 3}, {kCellLayered, 6, -1},
                 {kCellLayered, 1, 1}, {kCellWall, 0, 0},    {kCellTrap, 2, 0}};
    for (const Back& b : backs)
        EXPECT_EQ(Match3BackgroundChoice(b.kind, b.layers), b.choice) << b.kind << " " << b.layers;
    const std::vector<qelVector> points = {qelVector(1.0f, 2.0f), qelVector(3.0f, 4.0f)};
    // The result points into the caller's vector and is not a copy, so it is valid only as long as
    // that vector lives unchanged. An index equal to the size is already outside.
    EXPECT_EQ(Match3SpecialBonusPoint(points, 1), &points[1]);
    EXPECT_EQ(Match3SpecialBonusPoint(points, 2), nullptr);
    EXPECT_EQ(Match3SpecialBonusPoint(points, -1), nullptr);
    EXPECT_EQ(Match3SpecialBonusPoint({}, 0), nullptr);
}

} // namespace
