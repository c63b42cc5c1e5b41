// The second match-3 game (type 51) where it plays differently from the first: chips that start at the
// picture's corners and fade in, fast first falls, runs whose length follows the play mode, corner chips
// counted twice, hard cells at the edge wearing away, layered cells that take no falling chip, its move
// hints, its type switch, its drain, its tools from the toolbar's inventory, its hint button and its
// standing still under a dialog.
#include "match3_fixture.h"

#include "fixtures/game_screen.h"
#include "gui/button.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/inventory.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "match3/match3_mini.h"
#include "profiles/player_progress.h"

#include <cmath>
#include <map>
#include <set>

namespace {

class Mini : public Match3Test {
protected:
    std::unique_ptr<CMatch3> MakeGame() override { return std::make_unique<CMatch3Mini>(); }
    CMatch3Mini& Game() { return *static_cast<CMatch3Mini*>(board.get()); }

    void TearDown() override {
        g_GuiHeldKeyQuery = nullptr;
        g_GuiFrame.cheatsOn = false;
        ResetHintButton();
        g_GuiManager.Reset();
        g_GuiGame = nullptr;
        ResetGameScreen();
        Match3Test::TearDown();
    }
    // The current player, made the first time, playing in the play mode.
    TProfile* PlayMode(int mode) {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (!profile)
            profile = MakeProfile(0);
        profile->settings.play_mode = mode;
        return profile;
    }
    void StartRows(const std::vector<std::string>& kinds, const std::vector<std::string>& iterations = {},
                   int type = kMatch3Classic) {
        LevelSpec spec;
        spec.kinds = kinds;
        spec.iterations = iterations;
        ASSERT_TRUE(StartGame(LevelDesc(spec), type));
    }
    // A game set up as the controller does: parameters, description, Init.
    void InitGame(const std::vector<std::string>& params, const std::vector<std::string>& kinds,
                  const std::vector<std::string>& iterations = {}) {
        if (!g_ProfileManager.GetCurrentProfile())
            PlayMode(0);
        StartRows(kinds, iterations);
        board->parameters = params;
        ASSERT_TRUE(board->Init());
    }
    // Frames until every chip stands on its cell at full alpha and nothing is under way.
    bool UntilAtRest(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            bool rest = !board->appearing && board->board_phase == 0 && Game().PlayState() == 0;
            for (int cell = 0; cell < board->CellCount() && rest; ++cell)
                if (const CMatch3WorldObject* chip = board->chips[cell])
                    rest =
                        (chip->position - board->CellCentre(cell)).Length() < 0.01f && chip->alpha == 255.0f;
            if (rest)
                return true;
            Play(1);
        }
        return false;
    }
    TInventoryItemList& Items() {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        return profile->progress.GetInventoryState(profile->progress.player_index).items;
    }
    static THidingObjectDesc Tool(const std::string& type, int radius) {
        THidingObjectDesc d;
        d.name = type;
        d.type = type;
        d.radius_effect = radius;
        return d;
    }
    // Drops the tool on the point as a release does: what it takes, then the release.
    bool Drop(THidingObjectDesc& tool, const qelVector& at) {
        board->tool_desc = &tool;
        board->tool_name = tool.name;
        board->CollectToolCells(&tool, at, board->tool_cells, board->tool_layer_cells);
        return board->ReleaseBonusTool(at);
    }
};

TEST_F(Mini, ChipsStartUnseenAtThePictureCornersOfTheirQuarterAndGlideHome) {
    struct Case {
        int columns, rows;
        std::vector<std::pair<int, qelVector>> starts;
    } cases[] = {
        {8,
         6,
         {{3, qelVector(-10.0f, -10.0f)}, {4, qelVector(1034.0f, -10.0f)}, {24, qelVector(-10.0f, 1034.0f)}}},
        {7,
         2,
         {{2, qelVector(-10.0f, -10.0f)},
          {3, qelVector(1034.0f, -10.0f)},
          {13, qelVector(1034.0f, 1034.0f)}}},
    };
    for (const Case& c : cases) {
        InitGame({"game_accept:scores", "game_accept_param:100000"},
                 std::vector<std::string>(c.rows, std::string(c.columns, '1')));
        EXPECT_EQ(board->board_phase, 0) << "no fly-in phase";
        EXPECT_EQ(board->speed_factor, 1000.0f);
        EXPECT_EQ(board->peek_alpha, 0.0f);
        for (const auto& [cell, at] : c.starts) {
            ASSERT_NE(board->chips[cell], nullptr) << c.columns << " cell " << cell;
            EXPECT_EQ(board->chips[cell]->position.x, at.x) << c.columns << " cell " << cell;
            EXPECT_EQ(board->chips[cell]->position.y, at.y) << c.columns << " cell " << cell;
        }
        for (const CMatch3WorldObject* chip : board->chips)
            EXPECT_EQ(chip->alpha, 0.0f);
        g_worldObjectManager.DestroyGameFields(board.get());
    }
    // The board appears after 0.6 s; the chips glide to their cells and fade in, and the fast falls end
    // once the board rests.
    InitGame({"game_accept:scores", "game_accept_param:100000"}, std::vector<std::string>(4, "1111"));
    Play(15, 0.02f);
    EXPECT_EQ(board->board_scale, 0.0f) << "0.3 s: the board has not appeared yet";
    ASSERT_TRUE(UntilAtRest());
    EXPECT_EQ(board->speed_factor, 1.0f);
}

TEST_F(Mini, TheRunLengthFollowsThePlayModeAndTheBonusIsPaidAboveThree) {
    struct Case {
        int mode;
        const char* row;
        bool found;
        int points;
    } cases[] = {
        {0, "rrrgbyg", true, 150}, {1, "rrrgbyg", false, 0},  {1, "rrrrgby", true, 4 * 50 + 5},
        {2, "rrrrgby", false, 0},  {2, "rrrrrgb", true, 260}, {0, "rrrrrgb", true, 5 * 50 + 2 * 5},
    };
    for (const Case& c : cases) {
        PlayMode(c.mode);
        StartRows({"1111111"});
        Lay({c.row});
        EXPECT_EQ(board->MinimumRun(), 3 + c.mode);
        EXPECT_EQ(board->FindMatches(), c.found) << c.row << " in mode " << c.mode;
        board->ResolveMatches();
        EXPECT_EQ(board->score, c.points) << c.row << " in mode " << c.mode;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

TEST_F(Mini, ACornerSharedByTwoRunsCountsForEach) {
    PlayMode(0);
    board.reset();
    LevelSpec spec;
    spec.kinds = {"111", "111", "111"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    board->finds["red"] = TFindCounter{0, 10};
    Lay({"rgb", "rbg", "rrr"});
    ASSERT_TRUE(board->FindMatches());
    board->ResolveMatches();
    EXPECT_EQ(board->score, 6 * 50 + 3 * 5);
    EXPECT_EQ(board->saved.accepted_counters, 6);
    EXPECT_EQ(board->finds["red"].found, 6) << "the corner chip is found twice";
    EXPECT_EQ(Game().PlayState(), 3) << "the falls are looked for next";
}

TEST_F(Mini, ARunScoresOnceHoweverLongItsChipsTakeToVanish) {
    // The chips of a resolved run stand on their cells, accepted, until their last animation ends (a chip
    // on a layered cell shows the layer it lost); the frames meanwhile must not find and pay the run
    // again. No chip spawns, so nothing else can score.
    struct Case {
        std::vector<std::string> kinds, layers, chips;
        int points;
        int counted; // accepted and found: the corner chip of an L counts for each of its runs
        int chipsGone;
        int layersLeft; // of the first cell
    } cases[] = {
        {{"1111111"}, {}, {"rrrgbyg"}, 3 * 50, 3, 3, 0},
        {{"111", "111", "111"}, {}, {"rgb", "rbg", "rrr"}, 6 * 50 + 3 * 5, 6, 5, 0},
        {{"2111111"}, {"2000000"}, {"rrrgbyg"}, 2 * 50 + 100, 2, 2, 1},
    };
    PlayMode(0);
    for (const Case& c : cases)
        for (float vanish : {0.05f, 0.4f}) {
            animations.SetLength(vanish);
            StartRows(c.kinds, c.layers);
            board->no_spawn = 1;
            board->finds["red"] = TFindCounter{0, 10};
            Lay(c.chips);
            int vanishingFrames = 0;
            for (int frame = 0; frame < 120; ++frame) {
                Frame(false);
                vanishingFrames += AnyAccepted() ? 1 : 0;
            }
            const std::string what = c.chips.back() + " vanishing in " + std::to_string(vanish) + " s";
            EXPECT_GE(vanishingFrames, vanish > 0.1f ? 10 : 1) << what << ": the chips vanish over frames";
            EXPECT_FALSE(AnyAccepted()) << what;
            EXPECT_EQ(board->score, c.points) << what;
            EXPECT_EQ(board->saved.accepted_counters, c.counted) << what;
            EXPECT_EQ(board->finds["red"].found, c.counted) << what;
            int left = 0;
            for (const CMatch3WorldObject* chip : board->chips)
                left += chip ? 1 : 0;
            EXPECT_EQ(left, board->CellCount() - c.chipsGone) << what;
            EXPECT_EQ(board->LayersLeft(0), c.layersLeft) << what;
            g_worldObjectManager.DestroyGameFields(board.get());
        }
}

TEST_F(Mini, HardCellsAtTheEdgeWearAwayAndLayeredCellsTakeNoFallingChip) {
    PlayMode(0);
    // A hard cell in the corner whose plain neighbours are all ahead of it loses a layer; one neighbour
    // behind it keeps it as it is.
    for (int behind : {-1, 4}) {
        StartRows({"311", "111"}, {"200", "000"});
        board->FillBoard();
        for (int cell = 1; cell < board->CellCount(); ++cell)
            board->cell_progress[cell] = cell == behind ? 0 : 1;
        board->ErodeHardCells();
        EXPECT_EQ(board->cell_progress[0], behind == -1 ? 1 : 0) << behind;
        g_worldObjectManager.DestroyGameFields(board.get());
    }

    // An empty kind-2 cell with layers left below a chip: the chip stays where it is.
    StartRows({"1", "2", "1"}, {"0", "1", "0"});
    Lay({"r", ".", "."});
    EXPECT_FALSE(board->PlanFalls());
    EXPECT_TRUE(board->fall_moves.empty());
}

TEST_F(Mini, BlockedCellsSeparateRunsWhileTheFirstFallsAreFast) {
    PlayMode(0);
    StartRows({"11211"}, {"00100"});
    board->FillBoard();
    Lay({"rrrgb"});
    for (float factor : {1000.0f, 1.0f}) {
        board->speed_factor = factor;
        EXPECT_EQ(board->FindMatches(), factor == 1.0f) << factor;
        board->match_lines.clear();
    }
}

TEST_F(Mini, HintsLookForRunsOfThreeOnly) {
    // Two red chips side by side and a red one above the cell to their right: that cell's chip swaps with
    // the one above it.
    PlayMode(0);
    StartRows({"1111", "1111"});
    Lay({"gbrg", "rryb"});
    std::vector<TPromptCells> list;
    Game().FindMoveHint();
    EXPECT_EQ(board->prompt_cells, (TPromptCells{2, 1, 2, 0}));
    EXPECT_FALSE(board->restart_pending);
    // A gap of one between two like chips: the middle cell swaps with a like chip above or below it.
    EXPECT_TRUE(Game().TryPromptNeighbours(1, 1, list, board->ChipAtCell(1)->colour, CMatch3Mini::kLeft,
                                           CMatch3Mini::kRight));
    g_worldObjectManager.DestroyGameFields(board.get());

    // A board without a move asks for a restart in every mode; in modes 1 and 2 no hint is shown, and a
    // board with a move of the mode's run length asks for no restart.
    struct Case {
        int mode;
        std::vector<std::string> kinds, chips;
        bool restart;
    } cases[] = {
        {0, {"111", "111"}, {"rgb", "gbr"}, true}, {1, {"111", "111"}, {"rgb", "gbr"}, true},
        {2, {"111", "111"}, {"rgb", "gbr"}, true}, {1, {"11111"}, {"rrrgr"}, false},
        {2, {"11111"}, {"rrrgr"}, true},           {2, {"111111"}, {"rrrrgr"}, false},
    };
    for (const Case& c : cases) {
        PlayMode(c.mode);
        StartRows(c.kinds);
        Lay(c.chips);
        board->restart_pending = !c.restart;
        Game().FindMoveHint();
        EXPECT_EQ(board->prompt_cells, (TPromptCells{-1, -1, -1, -1})) << c.mode << " " << c.chips[0];
        EXPECT_EQ(board->restart_pending, c.restart) << c.mode << " " << c.chips[0];
        g_worldObjectManager.DestroyGameFields(board.get());
    }
    // Group play: a group of the run length is hinted cell by cell; with none, a restart is asked.
    PlayMode(0);
    StartRows({"111", "111"}, {}, kMatch3Group);
    Lay({"rrb", "grg"});
    Game().FindMoveHint();
    EXPECT_EQ(board->prompt_group.size(), 3u);
    EXPECT_FALSE(board->restart_pending);
    Lay({"rgb", "gbr"});
    Game().FindMoveHint();
    EXPECT_TRUE(board->prompt_group.empty());
    EXPECT_TRUE(board->restart_pending);
}

TEST_F(Mini, HintsTakeNoChipOnAnAlphaCell) {
    // Red, red, green, red: the green chip swaps with the last red, unless one of the four cells is an
    // alpha cell, whose chip is never in a run and cannot be picked up.
    struct Case {
        const char* what;
        std::string alpha;
        TPromptCells hint;
    } cases[] = {
        {"no alpha cell", "0000", {2, 0, 3, 0}},
        {"a chip of the run on an alpha cell", "1000", {-1, -1, -1, -1}},
        {"the cell the red chip comes to", "0010", {-1, -1, -1, -1}},
        {"the red chip that would come", "0001", {-1, -1, -1, -1}},
    };
    PlayMode(0);
    for (const Case& c : cases) {
        LevelSpec spec;
        spec.kinds = {"1111"};
        spec.alpha = {c.alpha};
        ASSERT_TRUE(StartGame(LevelDesc(spec)));
        Lay({"rrgr"});
        Game().FindMoveHint();
        EXPECT_EQ(board->prompt_cells, c.hint) << c.what;
        EXPECT_EQ(board->restart_pending, c.hint[0] == -1) << c.what;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

TEST_F(Mini, PressingTheSelectedChipAgainKeepsItSelected) {
    PlayMode(0);
    StartRows({"111", "111", "111"});
    Lay({"rgb", "gbr", "brg"});
    board->speed_factor = 1.0f;
    Mouse(CentreOf(1, 1));
    Frame(false);
    Frame(true);
    Frame(false);
    CMatch3WorldObject* chip = board->ChipAtCell(board->CellIndex(1, 1));
    ASSERT_EQ(board->selected_chip, chip);
    Frame(true);
    Frame(false);
    EXPECT_EQ(board->selected_chip, chip);
    EXPECT_NE(board->swap_state, 5);
}

TEST_F(Mini, AClickThatAWidgetTakesBeforeItsReleaseSelectsNoChip) {
    PlayMode(0);
    StartRows({"111", "111", "111"});
    Lay({"rgb", "gbr", "brg"});
    board->speed_factor = 1.0f;
    struct Case {
        bool taken;
        bool selected;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        board->selected_chip = nullptr;
        Mouse(CentreOf(1, 1));
        Frame(false);
        // The board sees the press.
        Frame(true);
        // A widget over the board takes the click: from there on the board reads the button up, and the
        // release is not the board's.
        input.taken = c.taken;
        Frame(false);
        Frame(false);
        input.taken = false;
        EXPECT_EQ(board->selected_chip != nullptr, c.selected) << (c.taken ? "taken" : "the board's own");
    }
}

TEST_F(Mini, ALevelOfClearedCasualCellsIsWonOnceItsLayersAreGone) {
    PlayMode(0);
    InitGame({"game_accept:clear_cells_casual"}, {"141", "111"}, {"010", "000"});
    ASSERT_TRUE(UntilAtRest());
    EXPECT_FALSE(board->solved);
    board->cell_progress[1] = 1;
    Play(3);
    EXPECT_TRUE(board->solved);
}

TEST_F(Mini, UnderADialogNothingMovesOn) {
    InitGame({"game_accept:scores", "game_accept_param:100000"}, std::vector<std::string>(4, "1111"));
    // Two seconds in: the board has appeared, its chips glide in and fade in.
    Play(60);
    ASSERT_FALSE(board->appearing);
    ASSERT_GT(board->chip_alpha, 0.0f);
    ASSERT_LT(board->chip_alpha, 255.0f);
    CXDialog dialog;
    g_GuiManager.openDialogs.push_back(&dialog);
    std::vector<qelVector> at;
    for (const CMatch3WorldObject* chip : board->chips)
        at.push_back(chip->position);
    const float scale = board->board_scale, alpha = board->chip_alpha;
    const float prompt = board->prompt_delay, time = board->totalTime;
    const int phase = board->board_phase, state = Game().PlayState();
    for (int i = 0; i < 30; ++i)
        board->Update(1.0f / 30.0f);
    EXPECT_EQ(board->board_scale, scale);
    EXPECT_EQ(board->chip_alpha, alpha);
    EXPECT_EQ(board->prompt_delay, prompt);
    EXPECT_EQ(board->totalTime, time);
    EXPECT_EQ(board->board_phase, phase);
    EXPECT_EQ(Game().PlayState(), state);
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_EQ(board->chips[i]->position, at[i]) << i;
    g_GuiManager.openDialogs.clear();
    Play(1);
    EXPECT_NE(board->totalTime, time) << "once the dialog closes the game goes on";
    EXPECT_GT(board->chip_alpha, alpha);
    EXPECT_NE(board->chips[15]->position, at[15]) << "the chip from the far corner is still on its way";
}

TEST_F(Mini, TheHintButtonIsOffUntilTheLevelIsSolved) {
    g_GuiManager.Reset();
    auto* toolbar = new CToolbarPanel();
    toolbar->name = "toolbar_panel";
    CInterface children;
    auto* button = new CButton();
    button->name = "ButtonHint";
    children.controls.push_back(button);
    toolbar->AttachChildInterface(99, &children);
    g_GuiManager.layers[2]->controls.push_back(toolbar);
    BindHintButton();
    ASSERT_EQ(GetHintButton(), button);
    for (bool setting : {true, false}) {
        TProfile* profile = PlayMode(0);
        profile->settings.hint_button = setting;
        InitGame({"game_accept:scores", "game_accept_param:100000"}, {"111", "111"});
        ASSERT_TRUE(UntilAtRest());
        EXPECT_EQ(GetHintButtonState(), 4) << setting;
        board->solved = true;
        Play(1);
        EXPECT_EQ(GetHintButtonState(), setting ? 0 : 4) << setting;
        g_worldObjectManager.DestroyGameFields(board.get());
    }
    ResetHintButton();
    g_GuiManager.Reset();
}

TEST_F(Mini, ZSlowsTheFallsOnlyInACheatRun) {
    PlayMode(0);
    StartRows({"1", "1", "1"});
    Lay({"r", ".", "."});
    board->speed_factor = 1.0f;
    struct Case {
        bool cheats, z;
        float step;
    } cases[] = {{false, false, 1.1f * 333.0f * 0.05f},
                 {false, true, 1.1f * 333.0f * 0.05f},
                 {true, false, 1.1f * 333.0f * 0.05f},
                 {true, true, 0.01f * 333.0f * 0.05f}};
    for (const Case& c : cases) {
        static bool zHeld;
        zHeld = c.z;
        g_GuiHeldKeyQuery = [](int key) { return key == 90 && zHeld; };
        g_GuiFrame.cheatsOn = c.cheats;
        CMatch3WorldObject* chip = board->ChipAtCell(0);
        chip->SetPosition(board->CellCentre(0).x, board->CellCentre(0).y);
        ASSERT_TRUE(board->PlanFalls());
        const float before = chip->position.y;
        EXPECT_TRUE(board->MoveFallingChips(0.05f));
        EXPECT_NEAR(chip->position.y - before, c.step, 0.01f) << c.cheats << " " << c.z;
    }
}

TEST_F(Mini, ChipsDrainToThePictureCornerOnTheirSideOfTheBoardsMiddle) {
    InitGame({"game_accept:scores", "game_accept_param:100000"}, {"1111", "1111"});
    ASSERT_TRUE(UntilAtRest());
    // The board's middle lies two cells right and one down of its corner.
    const qelVector middle(board->Origin().x + 2.0f * board->CellWidth(),
                           board->Origin().y + board->CellHeight());
    std::vector<qelVector> from;
    for (const CMatch3WorldObject* chip : board->chips)
        from.push_back(chip->position);
    board->DrainChips(0.0f, false, false, 0.02f);
    for (size_t i = 0; i < from.size(); ++i) {
        const qelVector moved = board->chips[i]->position - from[i];
        EXPECT_EQ(moved.x < 0.0f, from[i].x <= middle.x) << "cell " << i;
        EXPECT_EQ(moved.y < 0.0f, from[i].y <= middle.y) << "cell " << i;
    }
    bool near = false;
    for (int i = 0; i < 200 && !near; ++i)
        near = board->DrainChips(1.0f, false, false, 0.05f);
    EXPECT_TRUE(near);
    EXPECT_EQ(board->chips[0]->position, qelVector(-30.0f, -30.0f));
    EXPECT_EQ(board->chips[7]->position, qelVector(1030.0f, 800.0f));
}

TEST_F(Mini, PressingTheCurrentTypesButtonRebuildsTheBoard) {
    InitGame({"game_type:0", "game_accept:scores", "game_accept_param:100000"}, {"111", "111"});
    ASSERT_TRUE(UntilAtRest());
    board->saved.current_clicks = 3;
    board->restored = true;
    CBaseGui classic;
    classic.name = "classic_btn";
    board->OnGameTypeButton(&classic);
    EXPECT_EQ(board->board_phase, 1);
    EXPECT_EQ(board->saved.current_clicks, 0);
    EXPECT_TRUE(board->restored) << "the restored flag keeps its value";
    ASSERT_TRUE(UntilAtRest(2000));
    EXPECT_TRUE(board->old_chips.empty());
}

TEST_F(Mini, TheWholeObjectListFillsTheBoardAndASavedEmptyCellGetsAChip) {
    MakeProfile(3);
    StartRows({"11111", "11111", "11111", "11111"});
    board->level.random_objects = {"red", "green", "blue", "yellow", "purple"};
    board->FillBoard();
    std::set<int> kinds;
    for (const CMatch3WorldObject* chip : board->chips)
        kinds.insert(chip->colour);
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4})) << "difficulty 3 leaves every object to draw";
    board->restored = true;
    board->saved.objects_matrix.assign(20, 1);
    board->saved.objects_matrix[7] = -1;
    board->FillBoard();
    ASSERT_NE(board->chips[7], nullptr);
    EXPECT_EQ(board->chips[0]->colour, 1);
}

TEST_F(Mini, ASpecialBonusEntryGivesItsMaxAsTheObjectsScore) {
    PlayMode(0);
    StartRows({"111"});
    TBonusesSpecArray rule;
    rule.type_bonus = "red";
    rule.max = 40;
    rule.no_active_collect = true;
    rule.no_active_cell_spt = "spt_any";
    board->level.bonus_special_array = {rule};
    THidingObjectDesc red;
    red.name = "red";
    red.type = "other";
    int score = 0;
    CBaseGame* game = board.get();
    EXPECT_TRUE(game->GetObjectScore(&red, &score));
    EXPECT_EQ(score, 40);
    red.name = "green";
    EXPECT_FALSE(game->GetObjectScore(&red, &score));
}

TEST_F(Mini, TheGaugeFillsAcrossFromItsLeftEdge) {
    struct Case {
        float percent;
        bool across;
        TMatch3GaugeCrop crop;
    } cases[] = {
        {75.0f, true, {10.0f, 20.0f, 30.0f, 40.0f, 0.0f, 0.0f}},
        {0.0f, true, {10.0f, 20.0f, 0.0f, 40.0f, 0.0f, 0.0f}},
        {100.0f, true, {10.0f, 20.0f, 40.0f, 40.0f, 0.0f, 0.0f}},
        {75.0f, false, {10.0f, 30.0f, 40.0f, 30.0f, 0.0f, 10.0f}},
        {0.0f, false, {10.0f, 60.0f, 40.0f, 0.0f, 0.0f, 40.0f}},
    };
    for (const Case& c : cases) {
        const TMatch3GaugeCrop crop = Match3GaugeCrop(10.0f, 20.0f, 40.0f, 40.0f, c.percent, c.across);
        EXPECT_EQ(crop.tx, c.crop.tx) << c.percent << c.across;
        EXPECT_EQ(crop.ty, c.crop.ty) << c.percent << c.across;
        EXPECT_EQ(crop.tw, c.crop.tw) << c.percent << c.across;
        EXPECT_EQ(crop.th, c.crop.th) << c.percent << c.across;
        EXPECT_EQ(crop.dx, c.crop.dx) << c.percent << c.across;
        EXPECT_EQ(crop.dy, c.crop.dy) << c.percent << c.across;
    }
}

TEST_F(Mini, ToolsClearAtOnceAndTakeExactlyOneItem) {
    PlayMode(0);
    // A bomb of radius 1 over five plain chips and a layered cell without a chip: the chips go in the
    // frame of the release and pay their points; the layer stays.
    StartRows({"1111", "1411", "1111"}, {"0000", "0100", "0000"});
    Lay({"rgb.", "y.gr", "...."});
    Items().AddItem("bomb", -1, 3, 0, -1);
    Items().push_back(Items().back());
    Items().back().count = 2;
    THidingObjectDesc bomb = Tool("bomb", 1);
    g_ScoreCounter.Reset();
    EXPECT_TRUE(Drop(bomb, CentreOf(1, 0)));
    EXPECT_EQ(board->ChipAtCell(0), nullptr);
    EXPECT_EQ(board->ChipAtCell(1), nullptr);
    EXPECT_EQ(board->ChipAtCell(2), nullptr);
    EXPECT_EQ(board->ChipAtCell(4), nullptr);
    EXPECT_EQ(board->ChipAtCell(6), nullptr);
    EXPECT_NE(board->ChipAtCell(7), nullptr) << "outside the bomb's square";
    EXPECT_EQ(board->score, 5 * 50) << "one_counter_score for each chip";
    EXPECT_EQ(board->LayersLeft(5), 1) << "a cell without a chip keeps its layers";
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_EQ(Items()[0].count, 2) << "exactly one item of the stack";
    EXPECT_EQ(Items()[1].count, 2);
    EXPECT_EQ(board->tool_desc, nullptr);
    // A rocket over an empty cell takes nothing and keeps its item.
    Items().AddItem("rocket", -1, 1, 0, -1);
    THidingObjectDesc rocket = Tool("rocket", 0);
    EXPECT_FALSE(Drop(rocket, CentreOf(1, 1)));
    EXPECT_NE(FindNamedCounter(Items(), "rocket"), nullptr);
    EXPECT_NE(board->ChipAtCell(7), nullptr);
    EXPECT_EQ(board->score, 5 * 50);
    g_worldObjectManager.DestroyGameFields(board.get());

    // "tri" takes the chips of the kind under the cursor on plain and kind-4 cells only.
    StartRows({"1142", "1111"}, {"0001", "0000"});
    Lay({"rgrr", "rbyg"});
    THidingObjectDesc tri = Tool("tri", 0);
    std::map<CMatch3WorldObject*, int> taken;
    std::set<int> layers;
    board->CollectToolCells(&tri, CentreOf(0, 0), taken, layers);
    std::set<int> cells;
    for (const auto& [chip, cell] : taken)
        cells.insert(cell);
    EXPECT_EQ(cells, (std::set<int>{0, 2, 4}));
    EXPECT_TRUE(layers.empty());
    for (const auto& [chip, cell] : taken)
        board->ResetToolChip(chip, cell);
    // The colour shuffle takes every chip on a plain or kind-4 cell, falling or not.
    THidingObjectDesc shuffle = Tool("color_destroy", 0);
    board->fall_moves.Set(4, 5);
    taken.clear();
    board->CollectToolCells(&shuffle, CentreOf(0, 0), taken, layers);
    EXPECT_EQ(taken.size(), 7u);
    for (const auto& [chip, cell] : taken)
        board->ResetToolChip(chip, cell);
    board->fall_moves.clear();
    // Without the toolbar's inventory there are no tools to drag.
    EXPECT_EQ(Game().ToolInventory(), nullptr);
    EXPECT_FALSE(board->UseBonusTool());
}

// As in the first game, the click that drops the shuffle tool ends its frame and is not also taken as a
// move once the chips have settled: on a board of one colour a group under the cursor would go.
TEST_F(Mini, TheClickThatDropsTheShuffleIsNotAlsoAMove) {
    PlayMode(0);
    auto* toolbar = new CBaseGui;
    toolbar->name = "toolbar_panel";
    CInterface children;
    auto* inventory = new CInventory;
    inventory->name = "inventory";
    children.controls.push_back(inventory);
    toolbar->AttachChildInterface(99, &children);
    g_GuiManager.layers[2]->controls.push_back(toolbar);
    InitGame({"game_type:1", "game_accept:scores", "game_accept_param:100000"}, {"111", "111"});
    ASSERT_TRUE(UntilAtRest());
    Lay({"rrr", "rrr"});
    Items().AddItem("color_destroy", -1, 1, 0, -1);
    THidingObjectDesc shuffle = Tool("color_destroy", 0);
    board->tool_desc = &shuffle;
    board->tool_name = "color_destroy";
    board->CollectToolCells(&shuffle, CentreOf(1, 1), board->tool_cells, board->tool_layer_cells);
    ASSERT_EQ(board->tool_cells.size(), 6u);
    input.mouse = CentreOf(1, 1);
    input.held = input.pressed = true;
    Play(1);
    input.held = input.pressed = false;
    input.released = true;
    Play(1);
    input.released = false;
    EXPECT_EQ(board->tool_desc, nullptr) << "the tool was used";
    Play(60);
    EXPECT_EQ(Board(), (std::vector<std::string>{"rrr", "rrr"})) << "no chip taken";
    EXPECT_EQ(board->score, 0);
    board.reset();
    g_GuiManager.Reset();
}

TEST_F(Mini, TheToolbarsInventoryGivesTheTools) {
    PlayMode(0);
    g_GuiManager.Reset();
    auto* toolbar = new CBaseGui;
    toolbar->name = "toolbar_panel";
    CInterface children;
    auto* inventory = new CInventory;
    inventory->name = "inventory";
    children.controls.push_back(inventory);
    toolbar->AttachChildInterface(99, &children);
    g_GuiManager.layers[2]->controls.push_back(toolbar);
    StartRows({"111"});
    EXPECT_EQ(Game().ToolInventory(), inventory);
    g_GuiManager.Reset();
}

// Match-3 play has an inventory strip of its own on the play screen, and what the player collects flies
// there; the tools of this game are dragged out of the toolbar's strip. That strip offers a tool held when
// the level opens, and one collected in play as soon as its flight has landed; while the player drags a tool
// out of it, it is left as it is until the drag is over.
TEST_F(Mini, TheToolbarsStripOffersTheToolsHeldAndThoseCollectedInPlay) {
    PlayMode(0);
    struct Screen : IGameScreenServices {
        std::map<std::string, THidingObjectDesc> tools;
        const THidingObjectDesc* GetDescByType(const std::string& type) override {
            const auto found = tools.find(type);
            return found == tools.end() ? nullptr : &found->second;
        }
    } screen;
    // Every tool's picture: a strip makes no element for an object without one.
    struct Pictures : CursorGame {
        qelSprite icon{0, 0.0f, 0.0f, 48.0f, 48.0f};
        qelSprite* GetLocationSprite(const char* name) override {
            return std::string(name) == "spt_tool" ? &icon : nullptr;
        }
    } pictures;
    for (const char* name : {"bomb", "rocket"}) {
        screen.tools[name].name = name;
        screen.tools[name].type = name;
        screen.tools[name].sprite_icon = "spt_tool";
    }
    g_GuiGame = &pictures;
    g_GameScreenServices = &screen;
    g_GameScreen.separateInventory = true;
    g_GuiManager.Reset();
    auto* playStrip = new CInventory;
    playStrip->name = "inventory";
    g_GuiManager.layers[2]->controls.push_back(playStrip);
    auto* toolbar = new CBaseGui;
    toolbar->name = "toolbar_panel";
    CInterface children;
    auto* strip = new CInventory;
    strip->name = "inventory";
    children.controls.push_back(strip);
    toolbar->AttachChildInterface(99, &children);
    g_GuiManager.layers[2]->controls.push_back(toolbar);
    ASSERT_EQ(GetInventoryWidget(), playStrip) << "collected objects fly to the play screen's strip";

    Items().AddItem("rocket", -1, 1, 0, -1);
    InitGame({"game_accept:scores", "game_accept_param:100000"}, {"111", "111"});
    ASSERT_EQ(Game().ToolInventory(), strip);
    EXPECT_NE(strip->FindElementIndex("rocket"), -1) << "a tool held when the level opens";
    EXPECT_EQ(strip->FindElementIndex("bomb"), -1);

    // A bomb collected in play: counted at the start of its flight, offered once it has landed.
    auto land = [&] {
        Items().AddItem("bomb", -1, 1, 0, -1);
        auto flight = std::make_unique<TFlyingObject>();
        flight->type = "bomb";
        flight->newItem = true;
        flight->intoInventory = true;
        board->flyingObjects.push_back(std::move(flight));
        board->UpdateEffects(1.0f / 30.0f);
        ASSERT_TRUE(board->flyingObjects.empty()) << "the flight has landed";
    };
    land();
    EXPECT_NE(strip->FindElementIndex("bomb"), -1) << "the bomb collected in play";
    EXPECT_NE(strip->FindElementIndex("rocket"), -1);

    // Another one lands while the rocket is being dragged out: the strip waits for the drag to end.
    Items().RemoveItemForced("bomb");
    strip->RebuildItems();
    ASSERT_EQ(strip->FindElementIndex("bomb"), -1);
    strip->dragState = DRAG_DRAGGING;
    land();
    board->UpdateEffects(1.0f / 30.0f);
    EXPECT_EQ(strip->FindElementIndex("bomb"), -1) << "not under a drag";
    strip->dragState = DRAG_IDLE;
    board->UpdateEffects(1.0f / 30.0f);
    EXPECT_NE(strip->FindElementIndex("bomb"), -1) << "once the drag is over";

    board.reset();
    g_GuiManager.Reset();
}

// The toolbar's Panel button brings the strip of this game's tools up and takes it down again. The toolbar's
// description and list stand in the strip's place: they make way for it, also when a pick-up brings the
// description up while the strip is up.
TEST_F(Mini, ThePanelButtonBringsTheToolbarsStripUpAndTheViewsInItsPlaceMakeWay) {
    PlayMode(0);
    g_GuiManager.Reset();
    auto* toolbar = new CToolbarPanel;
    toolbar->name = "toolbar_panel";
    CInterface children;
    // Each view is down, at its second place 130 below its home.
    auto view = [&children](CBaseGui* widget, const char* name) {
        widget->name = name;
        widget->home = qelVector(140.0f, 664.0f);
        widget->secondOffset = qelVector(0.0f, 130.0f);
        widget->position = widget->home + widget->secondOffset;
        children.controls.push_back(widget);
        return widget;
    };
    CBaseGui* strip = view(new CInventory, "inventory");
    CBaseGui* list = view(new CBaseGui, "list_game");
    CBaseGui* desc = view(new CBaseGui, "desc_panel");
    auto* panelButton = new CButton;
    panelButton->name = "InventoryBtn2";
    children.controls.push_back(panelButton);
    toolbar->AttachChildInterface(99, &children);
    g_GuiManager.layers[2]->controls.push_back(toolbar);
    InitGame({"game_accept:scores", "game_accept_param:100000"}, {"111", "111"});
    ASSERT_EQ(Game().ToolInventory(), strip);
    // The views slide by the engine's frame time, which stands still here: a view is moved to where its
    // slide ends by hand, and a slide under way is read from its state (1 going down, 2 coming up).
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            board->UpdateEffects(1.0f / 30.0f);
    };
    auto arrive = [](CBaseGui* widget, bool up) {
        widget->position = up ? widget->home : widget->home + widget->secondOffset;
        widget->slideState = 0;
    };
    frames(5);
    EXPECT_TRUE(strip->IsAtSecondPos() && strip->slideState == 0) << "down until the button is pressed";

    arrive(list, true);
    g_GuiEventRegistry.Fire(0, 0, panelButton);
    EXPECT_EQ(strip->slideState, 2) << "the strip comes up";
    EXPECT_EQ(list->slideState, 1) << "the list makes way";
    arrive(strip, true);
    arrive(list, false);
    // A pick-up brings the description up: it goes again.
    arrive(desc, true);
    frames(1);
    EXPECT_EQ(desc->slideState, 1) << "the description makes way";
    arrive(desc, false);

    g_GuiEventRegistry.Fire(0, 0, panelButton);
    EXPECT_EQ(strip->slideState, 1) << "the strip goes down again";
    arrive(strip, false);
    arrive(desc, true);
    frames(1);
    EXPECT_EQ(desc->slideState, 0) << "with the strip down the description may stay";

    board.reset();
    g_GuiManager.Reset();
}

TEST_F(Mini, ASpecialChipServesInventoryObjectsUntilOneIsHeldToItsMax) {
    TProfile* profile = PlayMode(0);
    WriteChips({{"red"}, {"green"}, {"blue"}, {"yellow"}, {"basket"}, {"crate"}});
    g_GameParams.match3_elements_objects_inventory = {"basket", "crate"};
    LevelSpec spec;
    spec.kinds = {"111"};
    TWordsDesc d = LevelDesc(spec);
    for (const char* object : {"basket", "crate"}) {
        TBonusesSpecArray rule;
        rule.type_init = "red";
        rule.type_bonus = object;
        rule.max = 3;
        d.bonus_special_array.push_back(rule);
    }
    ASSERT_TRUE(StartGame(d));
    TInventoryState& inventory = profile->progress.GetInventoryState(profile->progress.player_index);
    inventory.items.AddItem("basket", -1, 1, 0, -1);
    TInventoryItem* basket = FindNamedCounter(inventory.items, "basket");
    ASSERT_NE(basket, nullptr);
    struct Case {
        int count, pending;
        bool served;
    } cases[] = {{1, 0, true}, {2, 0, true}, {2, 1, false}, {3, 0, false}};
    for (const Case& c : cases) {
        basket->count = c.count;
        basket->pending = c.pending;
        // Held to its max, the first object ends the walk: the second is not served either.
        EXPECT_EQ(board->CollectSpecialBonus("red", qelVector(0, 0)), c.served)
            << c.count << "+" << c.pending;
        EXPECT_EQ(basket->count, c.count) << "the counter is left as it is";
        EXPECT_EQ(basket->pending, c.pending);
    }
    EXPECT_FALSE(board->CollectSpecialBonus("green", qelVector(0, 0))) << "no rule for green";
    EXPECT_FALSE(board->CollectSpecialBonus("nothing", qelVector(0, 0))) << "no such chip";
    g_GameParams.match3_elements_objects_inventory.clear();
}

TEST_F(Mini, TheKeysAreNeverBusyWithTheBoard) {
    PlayMode(0);
    StartRows({"111"});
    for (bool left : {false, true})
        for (bool right : {false, true}) {
            input.held = left;
            input.rightHeld = right;
            input.mouse = qelVector(1.0f, 1.0f);
            EXPECT_FALSE(board->HandleKeys()) << left << right;
        }
}

} // namespace
